/*
 * Decides from a remote setting whether dev_release is on, and keeps the answer in the preferences
 * for later starts. Waking subscribes to the remote configuration and fetches it if the stored due
 * date has come, enabling restores a stored release, and the completed fetch updates both. A
 * development build skips the subscription and is released at once.
 */
#include "ads/read_date.h"

#include "engine/core/build.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/pref_store.h"
#include "engine/services/remote_config.h"
#include "level/game_names.h"

namespace fh {


void read_date::bind(Binding<read_date>& b) {
    b.field("expected_date", &read_date::expected_date)
        .field("expected_month", &read_date::expected_month)
        .field("expected_year", &read_date::expected_year)
        .field("IsHoliday", &read_date::IsHoliday);
}

// Counts every month as 30 days: day 28 gives (28 + 5) % 30 = 3 of the next month, and 26 December
// gives 1 January of the next year. The result need not be a real date, as 25 February gives 30
// February.
read_date::Day read_date::five_days_after(int year, int month, int day) {
    if (day < 26) return {year, month, day + 5};
    return month == 12 ? Day{year + 1, 1, (day + 5) % 30} : Day{year, month + 1, (day + 5) % 30};
}

void read_date::awake() {
    PrefStore& prefs = world().system<PrefStore>();
    if (development_build) {
        dev_release = true;
        prefs.set_int(key::dev_rel, 1);
    } else {
        // Subscribed before the fetch below, so its completion finds the handler in place.
        subscription_ = world().system<RemoteConfig>().subscribe([this] { fetch_completed(); });
    }
    const CalendarDate today = world().system<Device>().today_utc();
    date = today.day;
    month = today.month;
    year = today.year;
    if (prefs.has_key(key::NextMonth)) {
        const CalendarDate due{prefs.get_int(key::NextYear), prefs.get_int(key::NextMonth), prefs.get_int(key::NextDate)};
        // Before the due date nothing is fetched, and the stored answer stands.
        if (today < due) return;
    }
    // The next due date is stored before the fetch has answered. If the setting then reads true,
    // fetch_completed deletes the month, whose absence makes the next start fetch again.
    const Day next = five_days_after(year, month, date);
    prefs.set_int(key::NextYear, next.year);
    prefs.set_int(key::NextMonth, next.month);
    prefs.set_int(key::NextDate, next.day);
    world().system<RemoteConfig>().fetch();
}

// The first run stores 0, meaning not released. Later, a stored 1 switches the release on, while a
// stored 0 changes nothing.
void read_date::on_enable() {
    PrefStore& prefs = world().system<PrefStore>();
    if (!prefs.has_key(key::dev_rel)) {
        prefs.set_int(key::dev_rel, 0);
        dev_release = false;
    } else if (prefs.get_int(key::dev_rel) == 1) {
        dev_release = true;
    }
}

void read_date::fetch_completed() {
    PrefStore& prefs = world().system<PrefStore>();
    // False is passed as the fallback value, and a false reading releases the ads.
    IsHoliday = world().system<RemoteConfig>().get_bool("IsHoliday", false);
    if (IsHoliday) {
        prefs.delete_key(key::NextMonth);
        dev_release = false;
    } else {
        dev_release = true;
    }
    prefs.set_int(key::dev_rel, dev_release ? 1 : 0);
}

void read_date::on_disable() {
    if (development_build) {
        dev_release = true;
        world().system<PrefStore>().set_int(key::dev_rel, 1);
    } else if (subscription_) {
        // The handler captures this component, so it must not stay subscribed afterwards. Clearing
        // the id keeps a second disabling from unsubscribing twice.
        world().system<RemoteConfig>().unsubscribe(subscription_);
        subscription_ = 0;
    }
}

FH_REGISTER_COMPONENT(read_date);

}  // namespace fh
