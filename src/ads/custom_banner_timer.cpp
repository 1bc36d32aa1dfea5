/*
 * Runs the icon banner as one endless routine that draws a game, fills the bar and waits. Enabling
 * loads the game lists and joins the ads manager's two banner events; disabling leaves them.
 * Called records that a rotation is running, so repeated show requests are harmless, and
 * stop_rotation clears it together with the routine. The slot drawn last is kept in rand, which
 * open_link uses to pick the store page.
 */
#include "ads/custom_banner_timer.h"

#include "ads/ad_manager.h"
#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/promoted_games.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_names.h"

namespace fh {

namespace {
constexpr float banner_seconds = 4;
}  // namespace

void custom_banner_timer::bind(Binding<custom_banner_timer>& b) {
    using C = custom_banner_timer;
    b.field("MyTextFile", &C::MyTextFile)
        .field("banner_obj", &C::banner_obj)
        .field("icon", &C::icon)
        .field("game_name", &C::game_name)
        .field("game_images", &C::game_images)
        .field("game_names", &C::game_names)
        .field("games_links", &C::games_links)
        .field("CanShowCustomBanner", &C::CanShowCustomBanner);
    b.op<&C::on_btn_banner>("on_btn_banner")
        .op<&C::close_btn_banner>("close_btn_banner")
        .op<&C::disable_all>("disable_all")
        .op<&C::open_link>("open_link");
}

void custom_banner_timer::awake() {
    game_object().set_tag(tag::custom_banner_timer);
    ads_obj = world().find_with_tag(tag::ads_obj);
}

void custom_banner_timer::on_enable() {
    PromotedGames games{game_images, game_names, games_links};
    // The packaged games are read first so that downloaded ones can be laid over them, and both
    // steps come before the first draw below.
    read_packaged_games(world(), MyTextFile, games);
    server_script = find_server_script(world());
    // The handlers capture this and are registered under it, so on_disable must remove them under
    // the same key.
    AdManager::On_Hide_Custom_Banner->add(this, [this] { close_btn_banner(); });
    AdManager::On_Show_Custom_Banner->add(this, [this] { on_btn_banner(); });
    merge_downloaded_games(server_script.get(), games);
    if (CanShowCustomBanner) on_btn_banner();
}

void custom_banner_timer::start() {
    if (!ads_allowed(world())) stop_rotation();
}

void custom_banner_timer::on_disable() {
    // Left set, this would make on_btn_banner return early after the next enable and no rotation
    // would start.
    Called = false;
    AdManager::On_Hide_Custom_Banner->remove(this);
    AdManager::On_Show_Custom_Banner->remove(this);
}

// Without the ads object (a level started on its own) there is no promotion to run.
void custom_banner_timer::on_btn_banner() {
    if (!ads_obj.get()) ads_obj = world().find_with_tag(tag::ads_obj);
    if (!ads_allowed(world()) || !CanShowCustomBanner || !ads_obj.get()) {
        stop_rotation();
        return;
    }
    // BannerHandlerScript calls this repeatedly while no network banner is up. Without this return
    // each call would restart the routine and change the game before its 4 seconds had passed.
    if (Called) return;
    Called = true;
    stop_all_routines();
    start_routine(rotation());
}

void custom_banner_timer::close_btn_banner() { disable_all(); }

void custom_banner_timer::stop_rotation() {
    Called = false;
    // The routine ends before the bar is hidden, because its next pass would switch the bar on
    // again.
    stop_all_routines();
    disable_all();
}

void custom_banner_timer::disable_all() {
    if (GameObject* banner = banner_obj.get()) banner->set_active(false);
    else if (development_build) log_line("Banner obj not assigned");
}

void custom_banner_timer::open_link() {
    // A rand of 0 means nothing has been drawn yet, and slot 0 holds no game, so a press then
    // opens nothing.
    if (rand > 0 && std::size_t(rand) < games_links.size()) world().system<LinkOpener>().open(games_links[std::size_t(rand)]);
}

Routine custom_banner_timer::rotation() {
    while (true) {
        if (GameObject* banner = banner_obj.get()) {
            banner->set_active(true);
            // When every slot is this game's own page there is nothing to promote: the bar
            // keeps what it showed.
            if (const int k = draw_promoted_game(world(), games_links); k > 0) {
                rand = k;
                if (picture_exists(world(), game_images[std::size_t(k)])) {
                    if (Image* i = icon.get()) i->sprite = game_images[std::size_t(k)];
                    if (Text* t = game_name.get()) t->set_text(game_names[std::size_t(k)]);
                }
            }
        } else if (development_build) {
            log_line("Banner obj not assigned");
        }
        // The wait stands outside the banner test so that a missing banner object also pauses
        // here; otherwise the loop would never yield.
        co_await wait_seconds(banner_seconds);
    }
}

FH_REGISTER_COMPONENT(custom_banner_timer);

}  // namespace fh
