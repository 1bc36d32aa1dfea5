#include "app/flow_pilot.h"

#include "app/level_shortcut.h"
#include "app/ui_fingers.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "level/game_names.h"

namespace fh {
namespace {

constexpr int menu_finger = 211;
// A player takes a moment to read each screen.
constexpr double seconds_between_taps = 0.4;
constexpr int chapters = 4;
constexpr int levels_per_chapter = 21;

bool shown(World& world, const std::string& path) {
    const GameObject* o = world.find(path);
    return o && o->active_in_hierarchy();
}

}  // namespace

FlowPilot::FlowPilot(PilotSkill skill, std::uint64_t seed) : skill_(skill), seed_(seed) {}
FlowPilot::~FlowPilot() = default;

bool FlowPilot::tap_if_shown(World& world, const std::string& path) {
    return shown(world, path) && tap_element(world, path, menu_finger);
}

void FlowPilot::drive(World& world) {
    const SceneManager& scenes = world.system<SceneManager>();
    if (scenes.loads() != scene_loads_) {
        scene_loads_ = scenes.loads();
        level_pilot_.reset();
        if (scenes.active_scene() == scene::level) {
            level_pilot_ = std::make_unique<Pilot>(skill_, seed_ + scene_loads_);
            chapter_bound_ = chapters + 1;
        }
        next_tap_ = world.time().real + seconds_between_taps;
    }
    if (answer_ads(world)) {
        // An ad over a level's start panel may have taken the start tap: once it is gone the
        // level's player starts again from the panel.
        if (level_pilot_ && find_start_control(world)) level_pilot_ = std::make_unique<Pilot>(skill_, seed_ + scene_loads_);
        return;
    }
    if (level_pilot_) {
        if (!answer_level_prompt(world)) level_pilot_->drive(world);
        return;
    }
    if (world.time().real < next_tap_) return;
    if (press_menu(world)) next_tap_ = world.time().real + seconds_between_taps;
}

// An ad over the screen: the pilot sits through the ads network's (it closes itself) and
// closes the game's own promotion. True while one is up.
bool FlowPilot::answer_ads(World& world) {
    if (shown(world, "/ads_network/fullscreen")) return true;
    for (const char* promotion : {"/HUD/promo_interstitial/picture", "/Canvas/promo_interstitial/picture"}) {
        if (!shown(world, promotion)) continue;
        if (world.time().real >= next_tap_ && tap_if_shown(world, std::string(promotion) + "/close_button"))
            next_tap_ = world.time().real + seconds_between_taps;
        return true;
    }
    return false;
}

// The questions a level may put over its result: the pilot declines to rate or share and
// takes the coins it is told about. True while one is up.
bool FlowPilot::answer_level_prompt(World& world) {
    static const char* const answers[][2] = {
        {"/HUD/rate_us_check_panel", "/HUD/rate_us_check_panel/no_button"},
        {"/HUD/share_us_panel", "/HUD/share_us_panel/close_button"},
        {"/HUD/share_added_coins", "/HUD/share_added_coins/ok_button"},
        {"/HUD/doubled_panel", "/HUD/doubled_panel/ok_button"},
    };
    for (const auto& [prompt, answer] : answers) {
        if (!shown(world, prompt)) continue;
        if (world.time().real >= next_tap_ && tap_if_shown(world, answer))
            next_tap_ = world.time().real + seconds_between_taps;
        return true;
    }
    return false;
}

// The newest chapter shown unlocked, and in its grid the highest level shown unlocked; a
// chapter whose levels are all still locked sends the pilot back to the one before.
bool FlowPilot::press_menu(World& world) {
    const std::string c = "/Canvas/";
    if (tap_if_shown(world, c + "consent_dialog/agree_button")) return true;
    if (shown(world, c + "loading_panel")) return false;
    if (shown(world, c + "languages_panel"))
        for (int page = 1; page <= 8; ++page)
            for (int lang = 1; lang <= 16; ++lang)
                if (tap_if_shown(world, c + "languages_panel/page_" + std::to_string(page) + "/lang_" + std::to_string(lang)))
                    return true;
    if (tap_if_shown(world, c + "rate_us_panel/stay_button")) return true;
    if (tap_if_shown(world, c + "main_menu_panel/play_button")) return true;
    if (tap_if_shown(world, c + "Weapon_Selection/next_button")) return true;
    if (shown(world, c + "mission_selection_panel")) {
        for (int chapter = chapter_bound_ - 1; chapter >= 1; --chapter)
            if (tap_if_shown(world, c + "mission_selection_panel/chapter_" + std::to_string(chapter) + "/unlocked")) {
                chapter_pressed_ = chapter;
                return true;
            }
        return false;
    }
    if (shown(world, c + "level_selection_panel")) {
        for (int level = levels_per_chapter; level >= 1; --level)
            if (tap_if_shown(world, c + "level_selection_panel/grid/level_" + std::to_string(level) + "/unlocked"))
                return true;
        // Nothing to play in this chapter yet (opened directly, it is the chapter of the level
        // that comes next): back to the chapters, and an earlier one.
        chapter_bound_ = chapter_pressed_ > 0 ? chapter_pressed_ : chapter_bound_ - 1;
        chapter_pressed_ = 0;
        return tap_if_shown(world, c + "level_selection_panel/back_button");
    }
    return false;
}

}  // namespace fh
