/*
 * Turns one button into either a rating link or a more-games link, depending on a stored answer
 * where 0 means declined. The look is set on start and on each enabling, while the link is chosen
 * at the click.
 */
#include "ads/rate_us_check.h"

#include "ads/links.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "engine/services/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_names.h"

namespace fh {

void rate_us_check::bind(Binding<rate_us_check>& b) {
    b.field("text", &rate_us_check::text)
        .field("icon", &rate_us_check::icon)
        .field("rate_us", &rate_us_check::rate_us)
        .field("more_Games", &rate_us_check::more_Games);
    b.op<&rate_us_check::call_listner>("call_listner").op<&rate_us_check::rebind>("rebind");
}

void rate_us_check::rebind() {
    if (Button* button = get_component<Button>()) {
        // Rebinding happens repeatedly, so old listeners go first; otherwise one click would open
        // the page several times.
        button->remove_all_listeners();
        button->add_listener([this] { call_listner(); });
    }
    const bool declined = world().system<PrefStore>().get_int(key::yes_no_rate_us) == 0;
    if (declined)
        if (Image* i = icon.get()) i->sprite = more_Games;
    // Its caption says where it leads.
    if (Text* t = text.get()) t->set_key(declined ? more_games_key : rate_key);
}

void rate_us_check::call_listner() {
    // Read again here so that an answer given since the last rebind decides which page opens.
    const bool declined = world().system<PrefStore>().get_int(key::yes_no_rate_us) == 0;
    world().system<LinkOpener>().open(declined ? links::more_games_link.value() : links::rate_us_link.value());
}

FH_REGISTER_COMPONENT(rate_us_check);

}  // namespace fh
