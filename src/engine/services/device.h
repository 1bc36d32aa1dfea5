#pragma once
// What the game asks of the device around play: network reachability, today's UTC date, the
// app's identifier and a request to quit. `--offline` and `--today` set the first two for a
// run, so tests and tools can play any day without a network.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"

namespace fh {

struct CalendarDate {
    int year = 1970, month = 1, day = 1;
    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// "YYYY-MM-DD" with a real day of a real month; nullopt otherwise.
std::optional<CalendarDate> parse_calendar_date(std::string_view text);

class Device : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    bool network_reachable() const { return reachable_; }
    void set_network_reachable(bool on) { reachable_ = on; }

    // The fixed date when one is set, else the system clock's UTC date.
    CalendarDate today_utc() const;
    void set_today(std::optional<CalendarDate> date) { today_ = date; }

    const std::string& app_identifier() const { return app_identifier_; }
    void set_app_identifier(std::string id) { app_identifier_ = std::move(id); }

    // The front end ends the run at the end of the frame that asked.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    bool reachable_ = true;
    std::optional<CalendarDate> today_;
    std::string app_identifier_ = "com.fernhollow.sniper";
    bool quit_requested_ = false;
};

}  // namespace fh
