/*
 * Runs a level from its start to its result and sends creatures on the egg run. update() looks for
 * a win once waves_completed is set; the clock and player_dead() bring a loss. These paths meet in
 * call_game_end(), which lets only the first through and then schedules send_msg_for_game_end().
 * That one sends is_game_status as it stands at that moment, so the flag has to be right before
 * the delayed call runs. The egg run is a separate path: a timed routine that ends in
 * send_one_creature().
 */
#include "level/game_manager.h"

#include <algorithm>
#include <string>

#include "creatures/bird_movement_1.h"
#include "creatures/enemy_damage.h"
#include "creatures/enemy_spawner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "level/array_start_pos.h"
#include "level/game_names.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"

namespace fh {

namespace {

// A level number outside the table reads as zero, so a table need not cover every level.
int entry_or_zero(const std::vector<int>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0;
}

}  // namespace

void GameManager::bind(Binding<GameManager>& b) {
    b.field("StarerScript", &GameManager::StarerScript).field("time_to_over_text", &GameManager::time_to_over_text);
    b.op<&GameManager::Start_time_counter>(op::Start_time_counter)
        .op<&GameManager::call_game_end>(op::call_game_end)
        .op<&GameManager::player_dead>(msg::player_dead)
        .op<&GameManager::send_msg_for_game_end>(op::send_msg_for_game_end)
        .op<&GameManager::CallNextDragon>("CallNextDragon")
        .op<&GameManager::start_egg_run>("GoForEgg");
}

void GameManager::awake() {
    GameObject* holder = world().find_with_tag(tag::enemy_spawner);
    const enemy_spawner* spawner = holder ? holder->get_component<enemy_spawner>() : nullptr;
    if (!spawner) return;
    // A maximum of 0 makes that vehicle's part of the cleared test in level_won() true from the
    // start.
    max_humvee = entry_or_zero(spawner->number_of_humvees, level_no);
    max_heli = entry_or_zero(spawner->number_of_helis, level_no);
}

void GameManager::count_kill(World& world) {
    soldier_killed += 1;
    if (GameObject* hud = world.find_with_tag(tag::ingamegui))
        if (auto* gui = hud->get_component<InGameGUI>()) gui->update_soldier_killed();
}

void GameManager::on_enable() { soldier_killed = 0; }

void GameManager::start() {
    humvee_destroyed = 0;
    heli_destroyed = 0;
    soldier_killed = 0;
    waves_completed = false;
    is_game_end = false;
    if (GameObject* env = world().find_with_tag(tag::env)) array_pos = env->get_component<array_start_pos>();
}

void GameManager::update() {
    if (is_game_end || !waves_completed) return;
    // The win test runs on every sixth update, which spares the others the count by tag.
    if (++counter < 6) return;
    counter = 0;
    if (!level_won()) return;
    // Set before the delayed call, so later updates cannot schedule a second end.
    is_game_end = true;
    is_game_status = true;
    invoke(op::call_game_end, 2);
}

// Either way wins: the soldiers and vehicles are gone, or both goal counters of array_start_pos
// are at zero or below.
bool GameManager::level_won() const {
    const bool cleared = world().count_with_tag(tag::enemy_soldier) == 0 && humvee_destroyed >= max_humvee &&
                         heli_destroyed >= max_heli;
    const bool goals_met =
        array_start_pos::EnemiesToKillInThisLevel <= 0 && array_start_pos::EnmeisToKilledIdle <= 0;
    return cleared || goals_met;
}

// 65 gives "1:05" and 600 gives "10:00"; negative input shows as "0:00".
std::string GameManager::clock_text(int seconds) {
    seconds = std::max(seconds, 0);
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void GameManager::lose_for(std::string_view reason) {
    // The first reason stays, but the status turns to lost on every call.
    if (loss_reason.empty()) loss_reason = reason;
    is_game_status = false;
}

void GameManager::Start_time_counter() {
    // Zero still gets its own turn on the clock: from 2 the calls show 0:02, 0:01 and 0:00, and
    // the fourth ends the level.
    if (Time_to_over < 0) {
        lose_for(loss::time);
        call_game_end();
        return;
    }
    const std::string shown = clock_text(Time_to_over);
    if (Text* label = time_to_over_text.get()) label->set_text(shown);
    trace(world(), "clock", {{"text", shown}});
    Time_to_over -= 1;
    invoke(op::Start_time_counter, 1);
}

void GameManager::call_game_end() {
    // A loss that comes after a win stops here, yet lose_for() has already changed the status that
    // may still be sent.
    if (game_end_called) return;
    game_end_called = true;
    invoke(op::send_msg_for_game_end, 1);
    if (is_game_status)
        if (GameObject* voice = world().find_with_tag(tag::interactive_sound))
            voice->send_message(msg::play_mission_accomplished);
}

void GameManager::player_dead() {
    // In a soldier level the player is shot down; elsewhere a creature's attack got through.
    GameObject* holder = world().find_with_tag(tag::enemy_spawner);
    const enemy_spawner* spawner = holder ? holder->get_component<enemy_spawner>() : nullptr;
    const bool soldiers = spawner && entry_or_zero(spawner->number_of_waves, level_no) > 0;
    lose_for(soldiers ? loss::shot_down : loss::creature);
    call_game_end();
}

// The result is read now, not when the end was decided: a clock running out in between
// turns a win into a loss.
void GameManager::send_msg_for_game_end() {
    trace(world(), "result", {{"won", is_game_status}});
    game_object().send_message(msg::game_is_ended, is_game_status);
}

void GameManager::CallNextDragon() {
    counertAddition = 3;
    start_egg_run();
}

void GameManager::start_egg_run() { start_routine(GoForEgg()); }

Routine GameManager::GoForEgg() {
    // The routine may be owned by another component; this one may be gone when it wakes.
    const Ref<GameManager> self(this);
    log_line("AfterTimer   _  01 ");
    // CallNextDragon() sets the addition to 3, for a wait of 5; after a creature is sent it is 0,
    // for a wait of 2.
    co_await wait_real(static_cast<float>(counertAddition + 2));
    if (!self) co_return;
    log_line("AfterTimer");
    send_one_creature();
}

void GameManager::send_one_creature() {
    game_starter* starter = StarerScript.get();
    if (!starter || starter->BirdsList.empty()) return;
    std::vector<GameObject*> alive;
    for (const ObjectRef& entry : starter->BirdsList) {
        GameObject* bird = entry.get();
        const enemy_damage* damage = bird ? bird->get_component<enemy_damage>() : nullptr;
        if (damage && !damage->is_dead) alive.push_back(bird);
    }
    // The list normally holds live creatures only; an empty draw would never end.
    if (alive.empty()) {
        log_line("egg run found no live creature to send");
        return;
    }
    GameObject& chosen = *alive[random().range_int(0, static_cast<int>(alive.size()))];
    if (auto* box = chosen.get_component<BoxCollider>()) box->set_enabled(false);
    // The component is there: only birds with an enemy_damage entered the list of live ones.
    chosen.get_component<enemy_damage>()->isIAmIdle = false;
    if (auto* movement = chosen.get_component<bird_movement_1>()) movement->GoToPickingPoint();
    // Reached only when a creature was sent; the early returns above keep the longer wait for the
    // next run.
    counertAddition = 0;
}

FH_REGISTER_COMPONENT(GameManager);

}  // namespace fh
