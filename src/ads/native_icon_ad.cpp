/*
 * Shows promoted games in turn on an icon and opens the store page of the one on show. Enabling
 * the object builds the three lists, packaged entries first and downloaded ones over them, and
 * then starts the rotation routine. The routine records its current slot in rand, which
 * open_link() reads on a press. Disabling stops the routine, so enabling again starts with fresh
 * lists and a single rotation.
 */
#include "ads/native_icon_ad.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/promoted_games.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "engine/services/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fh {

namespace {
constexpr float icon_seconds = 3;
}

void native_icon_ad::bind(Binding<native_icon_ad>& b) {
    using N = native_icon_ad;
    b.field("MyTextFile", &N::MyTextFile)
        .field("icon", &N::icon)
        .field("game_name", &N::game_name)
        .field("game_images", &N::game_images)
        .field("game_names", &N::game_names)
        .field("games_links", &N::games_links);
    b.op<&N::open_link>("open_link").op<&N::open_sponsored_link>("open_sponsored_link");
}

void native_icon_ad::on_enable() {
    if (!ads_allowed(world())) {
        game_object().set_active(false);
        return;
    }
    if (!find_server_script(world())) return;  // no ads object, no promotion
    // The struct holds references, so the two calls below fill this component's own lists.
    PromotedGames games{game_images, game_names, games_links};
    read_packaged_games(world(), MyTextFile, games);
    server_script = find_server_script(world());
    merge_downloaded_games(server_script.get(), games);
    start_routine(rotation());
}

void native_icon_ad::open_link() {
    // Slot 0 is unused and rand starts at 0, so a press before the first draw opens nothing.
    if (rand > 0 && std::size_t(rand) < games_links.size()) world().system<LinkOpener>().open(games_links[std::size_t(rand)]);
}

void native_icon_ad::open_sponsored_link() {
    if (const Settings* s = world().find_system<Settings>()) world().system<LinkOpener>().open(s->get_string("ads.privacy_url"));
}

Routine native_icon_ad::rotation() {
    while (true) {
        const int k = draw_promoted_game(world(), games_links);
        // No eligible game, or a missing picture for the drawn one, ends the rotation until the
        // object is enabled again; rand then still names the previous game.
        if (k == 0 || !picture_exists(world(), game_images[std::size_t(k)])) co_return;
        rand = k;
        if (Image* i = icon.get()) {
            i->sprite = game_images[std::size_t(k)];
            if (Text* t = game_name.get()) t->set_text(game_names[std::size_t(k)]);
        } else if (development_build) {
            log_line("Icon or game name " + game_object().name() + " is not assigned");
        }
        co_await wait_seconds(icon_seconds);
    }
}

FH_REGISTER_COMPONENT(native_icon_ad);

}  // namespace fh
