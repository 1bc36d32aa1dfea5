/*
 * Completes its own link fields from the settings, then publishes the chosen platform's links in
 * process-wide statics. This runs on waking and again on start, and the component that ran last
 * determines what is read.
 */
#include "ads/links.h"

#include "engine/core/world.h"
#include "engine/services/settings.h"

namespace fh {


void links::bind(Binding<links>& b) {
    b.field("plate_form", &links::plate_form)
        .field("android_app_link", &links::android_app_link)
        .field("android_more_games", &links::android_more_games)
        .field("amazon_app_link", &links::amazon_app_link)
        .field("amazon_more_games", &links::amazon_more_games)
        .field("ios_rate_app", &links::ios_rate_app)
        .field("ios_more_app", &links::ios_more_app);
}

void links::fill() {
    if (const Settings* s = world().find_system<Settings>()) {
        // Each pair holds a member's address, so writing through it changes the component itself.
        // A field already filled in the scene keeps its value.
        for (auto [field, key] : {std::pair{&android_app_link, "links.android_app_link"},
                                  {&android_more_games, "links.android_more_games"},
                                  {&amazon_app_link, "links.amazon_app_link"},
                                  {&amazon_more_games, "links.amazon_more_games"},
                                  {&ios_rate_app, "links.ios_rate_app"},
                                  {&ios_more_app, "links.ios_more_app"}})
            if (field->empty()) *field = s->get_string(key);
        // These two do not depend on the platform and have no field to override them; without
        // settings they keep their former values.
        more_games_link1 = s->get_string("links.more_games_link1");
        privacy_link = s->get_string("links.privacy_link");
    }
    const bool amazon = plate_form == game_for::amazon;
    rate_us_link = amazon ? amazon_app_link : android_app_link;
    more_games_link = amazon ? amazon_more_games : android_more_games;
}

FH_REGISTER_COMPONENT(links);

}  // namespace fh
