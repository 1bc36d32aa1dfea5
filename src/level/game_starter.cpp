/*
 * Builds a level and holds it frozen until play is started. Waking shows the chapter's
 * environment, settles the level number, places that level's layout and spawns its creatures into
 * BirdsList, while enabling sets the time scale to 0. The first update writes the goal text, and
 * start_the_game later restores time, starts the clock and, unless the level has compulsory kills,
 * the egg run. The level number, chapter and remaining time live in GameManager's static values,
 * so they must be set before this component wakes or be written by it here.
 */
#include "level/game_starter.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "creatures/bird_movement_1.h"
#include "creatures/creature_links.h"
#include "creatures/enemy_spawner.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/localization.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/array_start_pos.h"
#include "level/game_helpers.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/set_time_scale.h"
#include "weapon/bullet.h"


namespace fh {

namespace {

// The ad placement of the level start, as the ads object numbers its interstitials.
constexpr int level_start_interstitial = 2;

// Chapters past the third share the last environment.
int environment_for_chapter(int chapter) { return chapter >= 1 && chapter <= 3 ? chapter : 4; }

}  // namespace

// Configuration fields and named operations are bound here; runtime state such as BirdsList and
// level_no is left out.
void game_starter::bind(Binding<game_starter>& b) {
    b.field("GuiScript", &game_starter::GuiScript)
        .field("ingame_music", &game_starter::ingame_music)
        .field("env_to_open", &game_starter::env_to_open)
        .field("play_it_is", &game_starter::play_it_is)
        .field("prefabs_enemy_objs", &game_starter::prefabs_enemy_objs)
        .field("env_array", &game_starter::env_array)
        .field("env_array_pos", &game_starter::env_array_pos)
        .field("level_show_text", &game_starter::level_show_text)
        .field("goal_text", &game_starter::goal_text)
        .field("start_panel", &game_starter::start_panel)
        .field("start_objs", &game_starter::start_objs)
        .field("Second_per_bird", &game_starter::Second_per_bird);
    b.op<&game_starter::start_the_game>("start_the_game")
        .op<&game_starter::SpawnChasingEnemies>("SpawnChasingEnemies")
        .op<&game_starter::MakAllLionsGoBack>("MakAllLionsGoBack")
        .op<&game_starter::level_spawn>("level_spawn")
        .op<&game_starter::show_ad_without_date_checker>("show_ad_without_date_checker")
        .op<&game_starter::show_ad_with_date_checker>("show_ad_with_date_checker")
        .op<&game_starter::Show_Banner>("Show_Banner")
        .op<&game_starter::Hide_Banner>("Hide_Banner");
}

void game_starter::awake() {
    if (!ingame_music) log_line("game_starter has no ingame_music");
    // Runs ahead of the play_it_is check, so the environment is shown even when no level gets
    // built.
    open_chapter_environment();
    player = world().find_with_tag(tag::Player);
    if (play_it_is) return;
    level_no = checked_level_no();

    // An empty slot builds nothing and leaves Time_to_over as it was.
    const TemplateRef layout = env_array[level_no];
    if (!layout) return;
    GameObject* env = place_layout(layout);
    pos_script = env->get_component<array_start_pos>();
    const array_start_pos* script = pos_script.get();
    if (!script) {
        log_line("level layout has no array_start_pos");
        return;
    }
    // Assigned, not added, so it must happen before anything extends the clock: 6 seconds per bird
    // and 10 elements give 60. The count covers every listed element, including those that
    // spawn_creatures skips.
    GameManager::Time_to_over = Second_per_bird * static_cast<int>(script->level_elements.size());
    trace(world(), "level_built",
          {{"level", std::int64_t(level_no)},
           {"chapter", std::int64_t(GameManager::ChapterNum)},
           {"elements", std::int64_t(script->level_elements.size())},
           {"time_to_over", std::int64_t(GameManager::Time_to_over)}});
    spawn_creatures(*script, [&](GameObject& bird) {
        if (auto* movement = bird.get_component<bird_movement_1>()) movement->pickingPoint = script->PickingPoint;
        BirdsList.push_back(bird.ref());
    });
}

void game_starter::open_chapter_environment() {
    for (const ObjectRef& env : env_to_open) set_shown(env, false);
    // The chapter number doubles as the index: chapter 2 shows entry 2, chapter 7 shows entry 4.
    // Entry 0 is never shown, and an index past the end leaves every environment hidden.
    const std::size_t shown = static_cast<std::size_t>(environment_for_chapter(GameManager::ChapterNum));
    if (shown < env_to_open.size()) set_shown(env_to_open[shown], true);
}

// Returns a number that is a valid index into env_array and writes it back to GameManager, so both
// agree. With 11 slots, 1 to 10 pass, 0 quietly becomes 1, and 11 is logged and becomes 1.
int game_starter::checked_level_no() {
    int number = GameManager::level_no;
    if (number == 0) number = 1;
    // Layout 0 is never used, so a level number below 1 is as wrong as one past the end.
    if (number < 1 || number >= static_cast<int>(env_array.size())) {
        log_line("level number is greater than what we have made");
        number = 1;
    }
    GameManager::level_no = number;
    // Matters when the array has fewer than two slots: an empty one grows to two null entries, so
    // indexing with 1 stays in bounds and the caller finds no layout.
    if (static_cast<int>(env_array.size()) <= number) env_array.resize(static_cast<std::size_t>(number) + 1);
    return number;
}

// Reads the pose through level_no, which must be set first. A missing pose falls back to the
// origin with no rotation, so the result is never null.
GameObject* game_starter::place_layout(const TemplateRef& layout) {
    const std::size_t at = static_cast<std::size_t>(level_no);
    GameObject* pose = at < env_array_pos.size() ? env_array_pos[at].get() : nullptr;
    if (!pose) log_line("no position for the level layout; placed at the origin");
    const vec3 position = pose ? pose->transform().position() : vec3(0);
    const quat rotation = pose ? pose->transform().rotation() : identity_rotation;
    return &world().instantiate(*layout, position, rotation);
}

template <class F>
void game_starter::spawn_creatures(const array_start_pos& layout, F&& on_spawn) {
    // Counts creatures made, not elements read, so a skipped code uses up no position. If the
    // second of three codes is invalid, the third creature stands at position 1 and the next free
    // index is 2.
    std::size_t spawned = 0;
    for (const int code : layout.level_elements) {
        if (code < 0 || code >= static_cast<int>(prefabs_enemy_objs.size()) || !prefabs_enemy_objs[code]) {
            log_line("see your input regarding generation of the enemies");
            continue;
        }
        GameObject* spot = spawned < layout.array_enemy_pos.size() ? layout.array_enemy_pos[spawned].get() : nullptr;
        if (!spot) {
            log_line("level layout has no spawn position for element " + std::to_string(spawned));
            // Ends the whole spawn, since later elements would look up this same missing position.
            return;
        }
        GameObject& bird = world().instantiate(*prefabs_enemy_objs[code], spot->transform().position(), identity_rotation);
        // Runs before the spawn index is sent, so the caller's setup is already in place when the
        // creature receives it.
        on_spawn(bird);
        if (code == 0) bird.send_message(msg::my_spawn_id, static_cast<int>(spawned));
        ++spawned;
    }
}

void game_starter::on_enable() {
    GameObject* hud = world().find_with_tag(tag::ingamegui);
    gui_script = hud ? hud->get_component<InGameGUI>() : nullptr;
    if (InGameGUI* gui = gui_script.get()) gui->Mode = -1;
    // Only the first enable freezes time; enabling the component again during play must not stop
    // the game.
    if (is_game_started) return;
    is_game_started = true;
    set_time_scale(world(), 0);
}

void game_starter::start() {
    // Has to come before the ad request below, which does nothing while ads_obj is empty.
    ads_obj = world().find_with_tag(tag::ads_obj);
    GameManager::level_start_count += 1;
    if (InGameGUI* gui = gui_script.get()) gui->Mode = -1;
    // Hidden until start_the_game shows them again.
    for (const ObjectRef& o : start_objs) set_shown(o, false);
    if (Text* label = level_show_text.get()) label->set_text(std::to_string(level_no));
    if (GameManager::level_no != 1) show_ad_without_date_checker(level_start_interstitial);
}

// On the first frame, once every component has started: the wave spawner adds its waves'
// time to the clock in its own start.
void game_starter::update() {
    if (goal_shown) return;
    goal_shown = true;
    show_goal();
}

// One line per thing the level asks for: the soldiers' waves, the charging creatures to stop,
// the wandering ones to shoot, and the time there is for it.
void game_starter::show_goal() {
    Text* label = goal_text.get();
    if (!label) return;
    Localization& loc = world().system<Localization>();
    std::string lines;
    const auto line = [&](std::string_view key, int count) {
        // A zero count adds no line, so the panel lists only what this level really asks for.
        if (count > 0) lines += loc.format(key, {std::to_string(count)}) + "\n";
    };
    const auto* spawner = component_on_tagged<enemy_spawner>(world(), tag::enemy_spawner);
    const auto level = static_cast<std::size_t>(level_no);
    // A missing spawner or a level beyond its table counts as zero waves, which drops the line.
    line("goal_waves", spawner && level < spawner->number_of_waves.size() ? spawner->number_of_waves[level] : 0);
    line("goal_charging", array_start_pos::EnemiesToKillInThisLevel);
    line("goal_wandering", array_start_pos::EnmeisToKilledIdle);
    // Added whatever the counts are; 365 seconds reads as "6:05".
    lines += loc.format("goal_time", {GameManager::clock_text(GameManager::Time_to_over)});
    label->set_text(std::move(lines));
}

void game_starter::start_the_game() {
    Bullet::is_golden_bullet = false;
    // The start panel's banner driver stops swapping banners once play starts.
    if (GameObject* panel = start_panel.get())
        if (Component* driver = component_named(*panel, "BannerHandlerScript")) driver->call(op::clear_check);
    // Further calls stop here, after only clearing the golden bullet flag and calling the panel's
    // driver. Time, routines and the clock are therefore started once.
    if (once_called) return;
    once_called = true;
    // Undoes the zero scale set in on_enable.
    set_time_scale(world(), 1);
    InGameGUI* gui = gui_script.get();
    if (gui) gui->Mode = 0;
    trace(world(), "play_started");
    if (GameObject* tut = world().find_with_tag(tag::tut_manager))
        tut->send_message(msg::custom_start);
    else
        log_line("tut_manager not found");
    // The routine is started on this component, not on the GUI that supplies it.
    if (gui) start_routine(gui->permit_to_fire());
    for (const ObjectRef& o : start_objs) set_shown(o, true);
    // Tests that the key exists, not its value, so any stored value keeps Tut00 from being shown
    // here.
    if (gui && !world().system<PrefStore>().has_key(key::FirstLevelTut)) set_shown(gui->Tut00, true);
    // With compulsory kills the run is not started here; SpawnChasingEnemies can start it by name.
    if (!array_start_pos::CupulsoryToKill) start_egg_run();
    // The clock starts with play, once: a second press of start must not start a second one.
    if (GameObject* hud = gui ? &gui->game_object() : world().find_with_tag(tag::ingamegui))
        if (auto* manager = hud->get_component<GameManager>()) manager->Start_time_counter();
    set_shown(start_panel, false);
    if (Camera* cam = Camera::main(world())) cam->game_object().send_message(msg::play_click_sound);
}

// The manager supplies the routine but this component runs it. Each call starts another run, so
// callers decide how many there are.
void game_starter::start_egg_run() {
    GameObject* hud = world().find_with_tag(tag::ingamegui);
    GameManager* manager = hud ? hud->get_component<GameManager>() : nullptr;
    if (manager)
        start_routine(manager->GoForEgg());
    else
        log_line("game_starter found no GameManager for the egg run");
}

void game_starter::SpawnChasingEnemies() { start_egg_run(); }

void game_starter::MakAllLionsGoBack() {
    log_line("GoingBackPlease");
    // Fleeing does not change the list, but copy it: a creature may leave it while we walk.
    const std::vector<ObjectRef> birds = BirdsList;
    // Entries whose object is gone, or that have no bird_movement_1, are passed over.
    for (const ObjectRef& entry : birds)
        if (GameObject* bird = entry.get())
            if (auto* movement = bird->get_component<bird_movement_1>()) movement->GoBackPlease();
}

void game_starter::level_spawn(GameObject* env) {
    // Grows the array so that level_no is a valid index: level 5 with 4 slots makes it 6 long. A
    // null env then clears the slot and nothing is spawned.
    if (static_cast<int>(env_array.size()) <= level_no) env_array.resize(static_cast<std::size_t>(level_no) + 1);
    // The given layout object becomes this level's layout template.
    env_array[level_no] = env ? std::make_shared<const ObjectTemplate>("level_spawn", save_object(*env)) : nullptr;
    if (!env_array[level_no]) return;
    GameObject* made = place_layout(env_array[level_no]);
    obj = made;
    const array_start_pos* script = made->get_component<array_start_pos>();
    if (!script) {
        log_line("level layout has no array_start_pos");
        return;
    }
    GameManager::Time_to_over = Second_per_bird * static_cast<int>(script->level_elements.size());
    // Creatures spawned this way are only logged; they do not join BirdsList, so holds_bird is
    // false for them.
    spawn_creatures(*script, [](GameObject&) { log_line("List elements"); });
}

// Compares object identity, so another creature of the same kind does not match.
bool game_starter::holds_bird(const GameObject& bird) const {
    return std::any_of(BirdsList.begin(), BirdsList.end(), [&](const ObjectRef& r) { return r.get() == &bird; });
}

// Drops every entry for this bird; one that is not listed changes nothing.
void game_starter::remove_bird(const GameObject& bird) {
    std::erase_if(BirdsList, [&](const ObjectRef& r) { return r.get() == &bird; });
}

void game_starter::show_ad_without_date_checker(int type) { request_interstitial(type, false); }
void game_starter::show_ad_with_date_checker(int type) { request_interstitial(type, true); }

void game_starter::request_interstitial(int type, bool date_check) {
    // The fh:: prefix is needed because this member's own name hides the free function. Without an
    // ads object the request is dropped.
    if (GameObject* ads = ads_obj.get()) fh::request_interstitial(*ads, type, date_check);
}

FH_REGISTER_COMPONENT(game_starter);

}  // namespace fh
