/*
 * Runs the main menu: it picks the first panel, moves between panels, starts levels and saves the
 * settings. awake seeds the saved data, start reads it and then calls choose_first_panel, and from
 * there the bound operations drive everything, mostly by hiding one panel and showing another. A
 * level starts through start_level, whether from a grid button or from Direct_play, and ends in
 * play_level handing the level scene to the loading panel. The choices travel in statics of
 * GameManager and GameManager1, and IsCameDirect tells the level grid whether to choose the
 * chapter itself.
 */
#include "menus/main_menu_1.h"

#include <algorithm>

#include "ads/links.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/link_opener.h"
#include "engine/services/localization.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/first_run_prefs.h"
#include "level/game_data.h"
#include "level/game_helpers.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"
#include "level/game_names.h"
#include "menus/level_unlocked_handler.h"
#include "menus/guns.h"
#include "menus/level_selection_locking.h"
#include "menus/mission_sel_locking.h"

namespace fh {
namespace {
// INTERSTITIALTYPE values of the ads object.
constexpr int settings_interstitial = 0;
constexpr int exit_interstitial = 1;
// "yes_no_rate_us" before the like-the-game question has been answered.
constexpr int not_asked = -1;


}  // namespace

void main_menu_1::bind(Binding<main_menu_1>& b) {
    b.field("Lang", &main_menu_1::Lang)
        .field("main_menu_panel", &main_menu_1::main_menu_panel)
        .field("setting_menu_panel", &main_menu_1::setting_menu_panel)
        .field("mission_selection_panel", &main_menu_1::mission_selection_panel)
        .field("level_selection_panel", &main_menu_1::level_selection_panel)
        .field("Weapon_Selection", &main_menu_1::Weapon_Selection)
        .field("store_panel", &main_menu_1::store_panel)
        .field("nec_panel", &main_menu_1::nec_panel)
        .field("rate_us_panel", &main_menu_1::rate_us_panel)
        .field("want_to_rate", &main_menu_1::want_to_rate)
        .field("languages_panel", &main_menu_1::languages_panel)
        .field("loading_panel", &main_menu_1::loading_panel)
        .field("direct_play_label", &main_menu_1::direct_play_label);
    // level_btn_pressed has two overloads, so the cast selects the one that takes the button
    // object; the one that takes a number is not bound under this name.
    b.op<&main_menu_1::play_btn_presssed>("play_btn_presssed")
        .op<&main_menu_1::WeaponSelectionPressed>("WeaponSelectionPressed")
        .op<&main_menu_1::hunting_btn>("hunting_btn")
        .op<&main_menu_1::setting_btn_pressed>("setting_btn_pressed")
        .op<&main_menu_1::back_of_setting_pressed>("back_of_setting_pressed")
        .op<&main_menu_1::back_of_mission_pressed>("back_of_mission_pressed")
        .op<&main_menu_1::mission_btn_pressed>("mission_btn_pressed")
        .op<&main_menu_1::open_level_selection>("open_level_selection")
        .op<&main_menu_1::back_of_level_grid_pressed>("back_of_level_grid_pressed")
        .op<&main_menu_1::back_of_level_selection_pressed>("back_of_level_selection_pressed")
        .op<&main_menu_1::back_of_rate_us_pressed>("back_of_rate_us_pressed")
        .op<static_cast<void (main_menu_1::*)(GameObject*)>(&main_menu_1::level_btn_pressed)>("level_btn_pressed")
        .op<&main_menu_1::Direct_play>("Direct_play")
        .op<&main_menu_1::exit>("exit")
        .op<&main_menu_1::yes_or_no>("yes_or_no")
        .op<&main_menu_1::quit_btn_pressed>("quit_btn_pressed")
        .op<&main_menu_1::show_pop_up>("show_pop_up")
        .op<&main_menu_1::locked_btn>("locked_btn")
        .op<&main_menu_1::rate_us_btn_pressed>("rate_us_btn_pressed")
        .op<&main_menu_1::more_game_pressed>("more_game_pressed")
        .op<&main_menu_1::privacy>("privacy")
        .op<&main_menu_1::share_game>(op::share_game)
        .op<&main_menu_1::store_open>("store_open")
        .op<&main_menu_1::nec_open>("nec_open")
        .op<&main_menu_1::music_clicked>("music_clicked")
        .op<&main_menu_1::sound_clicked>("sound_clicked")
        .op<&main_menu_1::language_change>("language_change")
        .op<&main_menu_1::language_selection_panel>("language_selection_panel")
        .op<&main_menu_1::language_has_been_changed>("language_has_been_changed")
        .op<&main_menu_1::back_of_language_pressed>("back_of_language_pressed")
        .op<&main_menu_1::show_ad_with_date_checker>("show_ad_with_date_checker")
        .op<&main_menu_1::show_ad_without_date_checker>("show_ad_without_date_checker");
}

// ---- creation and first frame ----

void main_menu_1::set_player_prefs() {
    // The fh:: prefix is needed, because inside the class the plain name finds this member, which
    // takes no arguments.
    fh::set_player_prefs(world().system<PrefStore>(), FirstRunDefaults::main_menu());
    refresh_value_displays(world());
}

void main_menu_1::awake() {
    set_player_prefs();
    world().system<Screen>().target_frame_rate = 60;
    IsCameDirect = false;
}

void main_menu_1::start() {
    PrefStore& prefs = world().system<PrefStore>();
    ads_obj = world().find_with_tag(tag::ads_obj);
    // A first run starts both volumes at half, in the saved data and in the live setting alike.
    struct VolumeDefault {
        std::string_view key;
        // A reference, so the loop below writes straight into the GameManager1 static.
        float& live;
    };
    for (const VolumeDefault& volume : {VolumeDefault{key::sound_value, GameManager1::sound_volume},
                                        VolumeDefault{key::music_value, GameManager1::music_volume}})
        if (!prefs.has_key(volume.key)) {
            prefs.set_float(volume.key, 0.5f);
            volume.live = 0.5f;
        }
    isMusicMute = prefs.get_string(key::Music) == "yes";
    isSoundMute = prefs.get_string(key::Audio) == "yes";
    if (!prefs.has_key(key::lang_int)) {
        prefs.set_int(key::lang_int, 1);
        GameManager1::lang_tick = 1;
    }
    // Read back in every case, so lang_tick follows the saved value on later runs too. It has to
    // be set before choose_first_panel, which uses it as an index into Lang.
    GameManager1::lang_tick = prefs.get_int(key::lang_int);
    if (!prefs.has_key(key::levels_unlocked)) prefs.set_int(key::levels_unlocked, 1);
    levels_unlocked = prefs.get_int(key::levels_unlocked);
    choose_first_panel();
    // Shows the same level that Direct_play would start, since both ask direct_play_level.
    if (Text* label = direct_play_label.get()) label->set_text(std::to_string(direct_play_level()));
    Screen& screen = world().system<Screen>();
    screen.sleep_timeout = -1;
    screen.orientation = ScreenOrientation::AutoRotation;
    // awake refreshed the displays before the defaults above were written, so they are refreshed
    // again.
    refresh_value_displays(world());
}

void main_menu_1::choose_first_panel() {
    PrefStore& prefs = world().system<PrefStore>();
    // A request that works once: the flag is cleared here so that the next visit to the menu opens
    // normally. IsCameDirect is set before the level panel is shown, because the grid's on_enable
    // reads it to choose the newest level's chapter.
    if (GameManager1::make_weapon_selection) {
        IsCameDirect = true;
        GameManager1::make_weapon_selection = false;
        set_shown(main_menu_panel, false);
        set_shown(level_selection_panel, true);
        return;
    }
    IsCameDirect = false;
    // Only the presence of the key counts here, not its value; it marks that the language question
    // has been put before.
    if (prefs.has_key(key::language_selected)) {
        set_shown(languages_panel, false);
        set_shown(main_menu_panel, true);
        return;
    }
    // Written before the panel is shown, so the question comes up on its own just once, even if
    // the player leaves it without choosing.
    prefs.set_int(key::language_selected, 1);
    if (languages_panel.get()) {
        set_shown(languages_panel, true);
        set_shown(main_menu_panel, false);
        return;
    }
    set_shown(main_menu_panel, true);
    const int tick = GameManager1::lang_tick;
    // lang_tick comes from saved data, so it is checked against the list before it is used as an
    // index.
    if (tick >= 0 && tick < static_cast<int>(Lang.size())) set_shown(Lang[static_cast<std::size_t>(tick)], true);
}

void main_menu_1::sound(Name message) { play_ui_sound(world(), message); }

void main_menu_1::swap(const ObjectRef& off, const ObjectRef& on, Name message) {
    set_shown(off, false);
    set_shown(on, true);
    sound(message);
}

// ---- panels ----

void main_menu_1::play_btn_presssed() { swap(main_menu_panel, Weapon_Selection, msg::Click); }

void main_menu_1::WeaponSelectionPressed() { play_btn_presssed(); }

// Hides both panels it can be reached from, so it works whichever of the two is open.
void main_menu_1::hunting_btn() {
    set_shown(level_selection_panel, false);
    set_shown(main_menu_panel, false);
    set_shown(Weapon_Selection, true);
    sound(msg::Click);
}

void main_menu_1::setting_btn_pressed() {
    show_ad_with_date_checker(settings_interstitial);
    swap(main_menu_panel, setting_menu_panel, msg::Click);
}

void main_menu_1::back_of_setting_pressed() { swap(setting_menu_panel, main_menu_panel, msg::Click); }

void main_menu_1::back_of_mission_pressed() { swap(mission_selection_panel, main_menu_panel, msg::Click); }

void main_menu_1::mission_btn_pressed(int mission_no1) {
    // Cleared so that the grid keeps the chapter chosen here; while it is true, on_enable of
    // level_selection_locking replaces ChapterNum with the newest level's chapter. This has to
    // happen before open_level_selection shows the grid. The number counts from 1, as the grid
    // subtracts 1 from it.
    IsCameDirect = false;
    GameManager::ChapterNum = mission_no1;
}

void main_menu_1::open_level_selection() { swap(mission_selection_panel, level_selection_panel, msg::Click); }

// The grid has two ways back: this one leads to the missions, back_of_level_selection_pressed to
// the weapons.
void main_menu_1::back_of_level_grid_pressed() {
    swap(level_selection_panel, mission_selection_panel, msg::play_back_sound);
}

void main_menu_1::back_of_level_selection_pressed() { swap(level_selection_panel, Weapon_Selection, msg::Click); }

void main_menu_1::back_of_rate_us_pressed() { swap(rate_us_panel, main_menu_panel, msg::play_back_sound); }

// ---- starting a level ----

void main_menu_1::level_btn_pressed(int level_no_pressed) {
    level_no = level_no_pressed + 15 * mission_no;
    GameManager::level_no = level_no;
    // Nothing is loaded on this path; it records the level and moves on to the weapon screen.
    set_shown(level_selection_panel, false);
    set_shown(Weapon_Selection, true);
    sound(msg::Click);
}

void main_menu_1::level_btn_pressed(GameObject* button) {
    const LevelUnlockedHandler* handler = button ? button->get_component<LevelUnlockedHandler>() : nullptr;
    if (!handler) {
        log_line("a level button has no LevelUnlockedHandler");
        return;
    }
    start_level(handler->MyLevel);
}

// Returns false for a level without a layout, before any weapon, chapter or panel has been
// changed, so a refused level leaves the menu's state as it was.
bool main_menu_1::start_level(int my_level) {
    if (!level_selection_locking::layout_exists(world(), my_level)) {
        log_line("level " + std::to_string(my_level) + " cannot be played: there is no " +
                 level_selection_locking::layout_file(my_level));
        return false;
    }
    take_an_owned_weapon();
    const int per_chapter = mission_sel_locking::levels_in_mission;
    // Rounds up to a chapter counted from 1: with 21 levels to a chapter, level 21 gives 41 / 21 =
    // 1 and level 22 gives 42 / 21 = 2. Set before play_level, because the load starts there.
    GameManager::ChapterNum = (my_level + per_chapter - 1) / per_chapter;
    level_no = my_level + 15 * mission_no;
    GameManager::level_no = level_no;
    set_shown(level_selection_panel, false);
    play_level(level_no);
    return true;
}

// A weapon goes into a level only when it is owned. A selection saved by an older version
// (whose NEXT took a locked weapon along) falls back to weapon 1, the one every player owns.
void main_menu_1::take_an_owned_weapon() {
    game_data* data = game_data::Instance(world());
    const int taken = data->ist_weapon_no();
    if (world().system<PrefStore>().get_int(key::weapons_unlocked(taken)) != 0) return;
    log_line("weapon " + std::to_string(taken) + " is not owned: the level gets weapon 1");
    // The fallback replaces the stored selection and not just this level's weapon. Weapon 1 is the
    // one that guns::set_player_prefs marks as owned by default.
    data->set_ist_weapon_no(1);
}

// Straight into the newest level. Its chapter is set as a level button sets it, so the level
// comes up in its own chapter's scenery.
void main_menu_1::Direct_play(int) {
    set_shown(main_menu_panel, false);
    start_level(direct_play_level());
}

// Past the last level made (or the last of the game) the newest playable one is continued.
int main_menu_1::direct_play_level() const {
    const int last = mission_sel_locking::levels_in_mission * mission_sel_locking::missions;
    // Progress can run past the last level of the game, and it can be 0, so it is held between 1
    // and last before layouts are looked for. With 40 unlocked and layouts only up to 30, the loop
    // walks down to 30.
    int level = std::clamp(world().system<PrefStore>().get_int(key::levels_unlocked), 1, last);
    while (level > 1 && !level_selection_locking::layout_exists(world(), level)) --level;
    return level;
}

void main_menu_1::play_level(int) {
    if (GameObject* loading = loading_panel.get()) {
        // Activating the panel runs loading_text::on_enable, which clears its loaded flag, so it
        // comes before the message that starts the load. The level number is not passed on;
        // start_level has already put it in GameManager::level_no.
        loading->set_active(true);
        loading->send_message(msg::start_loading, std::string(scene::level));
    } else {
        log_line("main_menu_1 has no loading panel");
    }
    sound(msg::Click);
}

// ---- leaving, rating, shops ----

void main_menu_1::exit() {
    // Leaving does not quit yet: it opens the rating panel, and the program ends from
    // quit_btn_pressed or from answer 0 in yes_or_no.
    show_ad_with_date_checker(exit_interstitial);
    swap(main_menu_panel, rate_us_panel, msg::play_back_sound);
}

void main_menu_1::yes_or_no(int temp) {
    PrefStore& prefs = world().system<PrefStore>();
    // Answer 0 is saved and quits, answer 1 is saved and opens the rating panel, and any other
    // number only plays the click. Either saved answer differs from not_asked, so quit_btn_pressed
    // does not ask again.
    if (temp == 0) {
        set_shown(want_to_rate, false);
        prefs.set_int(key::yes_no_rate_us, 0);
        world().system<Device>().request_quit();
    } else if (temp == 1) {
        set_shown(want_to_rate, false);
        prefs.set_int(key::yes_no_rate_us, 1);
        set_shown(rate_us_panel, true);
    }
    sound(msg::Click);
}

void main_menu_1::quit_btn_pressed() {
    const bool asked = world().system<PrefStore>().get_int(key::yes_no_rate_us) != not_asked;
    // Without a want_to_rate panel there is nothing to ask with, so the quit goes ahead at once.
    if (asked || !want_to_rate.get()) {
        set_shown(rate_us_panel, false);
        world().system<Device>().request_quit();
        sound(msg::Click);
        return;
    }
    swap(rate_us_panel, want_to_rate, msg::Click);
}

void main_menu_1::show_pop_up() { set_shown(rate_us_panel, true); }

void main_menu_1::locked_btn() { sound(msg::locked); }

// The store, more-games and privacy addresses come from the scene's `links` (filled from
// data/settings.json); the opener refuses anything that is not a plain web address.
void main_menu_1::open_link(const std::string& url, const char* what) {
    // what is used only in the log line, to tell which of the links is empty.
    if (url.empty()) {
        log_line(std::string("no link is set for ") + what);
        return;
    }
    world().system<LinkOpener>().open(url);
}

void main_menu_1::rate_us_btn_pressed() { open_link(links::rate_us_link.value(), "rating"); }
void main_menu_1::more_game_pressed() { open_link(links::more_games_link.value(), "more games"); }
void main_menu_1::privacy() { open_link(links::privacy_link.value(), "privacy"); }

// Sharing goes through the platform's share component where the build has one.
void main_menu_1::share_game() { call_on_all_named(world(), "Share", op::share_game); }

// The shop returns to the last of the open panels, in the order given.
void main_menu_1::open_over(const ObjectRef& shop, Name shop_tag, std::initializer_list<const ObjectRef*> from) {
    // Checked before any panel is hidden, so a scene without this shop keeps its present panel on
    // screen.
    if (!shop.get()) {
        log_line("main_menu_1 has no " + std::string(shop_tag.str()) + " panel");
        return;
    }
    set_shown(shop, true);
    GameObject* receiver = world().find_with_tag(shop_tag);
    for (const ObjectRef* panel : from) {
        // Panels that are not showing are skipped, so they are neither hidden nor offered as the
        // way back. If the level grid and the weapon screen are both open, the receiver is sent
        // the grid first and then the weapon screen, and both are hidden.
        if (!is_shown(*panel)) continue;
        if (receiver) receiver->send_message(msg::set_prev_panel, *panel);
        set_shown(*panel, false);
    }
    sound(msg::Click);
}

void main_menu_1::store_open() {
    // Each shop lists the other among its panels, so one can be opened over the other and hides
    // it.
    open_over(store_panel, tag::store,
              {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &Weapon_Selection, &nec_panel});
}

void main_menu_1::nec_open() {
    open_over(nec_panel, tag::nec,
              {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &Weapon_Selection,
               &mission_selection_panel, &store_panel});
}

// ---- settings and language ----

// Music and sound mute the same way: the flag, its static copy, the saved answer ("yes" when
// muted) and the saved volume (0 when muted, back to its default when not).
void main_menu_1::toggle_mute(bool& mute, bool& shared, std::string_view answer_key, std::string_view volume_key,
                              float volume, GameObject* button, Name swap) {
    sound(msg::Click);
    PrefStore& prefs = world().system<PrefStore>();
    // Flipped first, because everything below follows the new state. For music, one click saves
    // "yes" and 0, and the next saves "no" and 0.5.
    mute = !mute;
    shared = mute;
    prefs.set_string(answer_key, mute ? "yes" : "no");
    prefs.set_float(volume_key, mute ? 0.f : volume);
    // swap is the message name passed in, which hides the member function of the same name inside
    // this method.
    if (button) button->send_message(swap);
}

void main_menu_1::music_clicked(GameObject* button_clicked) {
    toggle_mute(isMusicMute, GameManager1::isMusicMute, key::Music, key::music_value, 0.5f, button_clicked, msg::sprite_swap);
}

// The volume from before the mute is not kept: sound comes back at 0.8 and music at 0.5, whatever
// was saved earlier.
void main_menu_1::sound_clicked(GameObject* sound_btnClicked) {
    toggle_mute(isSoundMute, GameManager1::isSoundMute, key::Audio, key::sound_value, 0.8f, sound_btnClicked, msg::sprite_swap2);
}

// Only opens the panel; the language itself changes in language_selection_panel.
void main_menu_1::language_change() {
    set_shown(languages_panel, true);
    set_shown(main_menu_panel, false);
    sound(msg::Click);
}

// The language buttons pass the language's place in the list of string tables.
void main_menu_1::language_selection_panel(int lang_id) {
    // The same key is the mark that choose_first_panel looks for, so a choice made here also keeps
    // the question from opening at the next start.
    world().system<PrefStore>().set_int(key::language_selected, lang_id);
    world().system<Localization>().set_language_index(lang_id);
    set_shown(languages_panel, false);
    set_shown(main_menu_panel, true);
    sound(msg::Click);
}

// Leaves the language as it is.
void main_menu_1::back_of_language_pressed() { swap(languages_panel, main_menu_panel, msg::play_back_sound); }

void main_menu_1::language_has_been_changed(int) {
    // Saves the value already in GameManager1::lang_tick and ignores the argument, so lang_tick
    // has to be set before this is called.
    world().system<PrefStore>().set_int(key::LangNum, GameManager1::lang_tick);
    set_shown(languages_panel, false);
    set_shown(main_menu_panel, true);
    sound(msg::Click);
}

// ---- interstitials ----

void main_menu_1::show_ad_with_date_checker(int type) { request_interstitial(type, true); }
void main_menu_1::show_ad_without_date_checker(int type) { request_interstitial(type, false); }

void main_menu_1::request_interstitial(int type, bool date_check) {
    // A scene without an ads object makes this do nothing, so the panel changes that follow a
    // request go ahead either way. The fh:: prefix reaches the free function, which this member's
    // name would otherwise hide.
    if (GameObject* ads = ads_obj.get()) fh::request_interstitial(*ads, type, date_check);
}

FH_REGISTER_COMPONENT(main_menu_1);

}  // namespace fh
