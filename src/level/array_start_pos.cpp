/*
 * Holds a level's layout and turns its first wave into the goal counters of the level. validate()
 * reports unplayable data, on_enable() loads the counters from the wave, and count_death() and
 * clear_chasers() bring them down as the fight goes on. The counters are static, so all layouts
 * share one set and enabling another layout overwrites it. write_kill_target() copies their sum to
 * the HUD, which it reaches through the player that awake() looked up.
 */
#include "level/array_start_pos.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"

namespace fh {

// A chasing creature takes a handful of hits; far more and no clip could bring it down.
void LionInfo::bind(FieldList<LionInfo>& f) { f.field("HitPoints", &LionInfo::HitPoints).range(1, 100); }

void LionWaveInfo::bind(FieldList<LionWaveInfo>& f) {
    f.field("KillLionCumpolsory", &LionWaveInfo::KillLionCumpolsory)
        .field("LionsToChase", &LionWaveInfo::LionsToChase).at_least(0)
        .field("RunningEnemiesToKill", &LionWaveInfo::RunningEnemiesToKill).range(0, 1000);
}

// A layout the level cannot be played by: no wave (the level would be won at once), a hunt
// without a creature to chase, or more chasers than the layout has creatures.
void array_start_pos::validate(DataCheck& check) const {
    if (MyLevelWave.empty()) check.fail("field 'MyLevelWave': a level needs a wave");
    // Creatures come from level_elements; a layout without them is fought by the soldier
    // waves, whose kills RunningEnemiesToKill counts.
    if (level_elements.empty()) return;
    // Every wave is checked, although on_enable() loads only the first. With 4 level_elements, a
    // wave of 1 to 4 chasers passes, while 0 or 5 fails.
    for (std::size_t i = 0; i < MyLevelWave.size(); ++i) {
        const std::size_t chasers = MyLevelWave[i].LionsToChase.size();
        const std::string field = "field 'MyLevelWave[" + std::to_string(i) + "].LionsToChase': ";
        if (chasers == 0) check.fail(field + "a level with creatures needs one to chase");
        if (chasers > level_elements.size())
            check.fail(field + std::to_string(chasers) + " chasers, but the layout has " +
                       std::to_string(level_elements.size()) + " creatures");
    }
    if (speed_of_bird.x > speed_of_bird.y) check.fail("field 'speed_of_bird': the least speed is above the most");
}

// Both counters may go below zero; the win check in GameManager tests for <= 0, so kills beyond
// the goal still count as met.
void array_start_pos::count_death(bool idle) {
    if (idle)
        EnmeisToKilledIdle -= 1;
    else
        EnemiesToKillInThisLevel -= 1;
}

void array_start_pos::clear_chasers() { EnemiesToKillInThisLevel = 0; }

// Clears the flag as it reads it, so only the first call after on_enable() set it returns true;
// later shots get false.
bool array_start_pos::release_compulsory() {
    if (!CupulsoryToKill) return false;
    CupulsoryToKill = false;
    return true;
}

void array_start_pos::bind(Binding<array_start_pos>& b) {
    b.field("array_enemy_pos", &array_start_pos::array_enemy_pos).non_empty()
        .field("level_elements", &array_start_pos::level_elements)
        .field("player_start_pos", &array_start_pos::player_start_pos)
        .field("PickingPoint", &array_start_pos::PickingPoint)
        .field("MyLevelWave", &array_start_pos::MyLevelWave)
        .field("speed_of_bird", &array_start_pos::speed_of_bird).at_least(0)
        .field("speed_of_chasing", &array_start_pos::speed_of_chasing).at_least(0)
        .field("rot_x_limits", &array_start_pos::rot_x_limits)
        .field("player_end_pos", &array_start_pos::player_end_pos)
        .field("level", &array_start_pos::level)
        .field("on_boat", &array_start_pos::on_boat)
        .field("should_not_fog", &array_start_pos::should_not_fog)
        .field("moving_speed", &array_start_pos::moving_speed).at_least(0);
}

const LionWaveInfo* array_start_pos::first_wave() const {
    if (!MyLevelWave.empty()) return &MyLevelWave.front();
    log_line("level layout has no wave");
    return nullptr;
}

void array_start_pos::awake() {
    GameObject* player = world().find_with_tag(tag::Player);
    player_obj = player;
    if (player) {
        if (GameObject* post = player_start_pos.get())
            player->transform().set_position_and_rotation(post->transform().position(),
                                                          post->transform().rotation());
    }
    write_kill_target();
}

void array_start_pos::on_enable() {
    const LionWaveInfo* wave = first_wave();
    // A layout without a wave gets goals of zero here, not the initial 1 of the statics.
    const int chasers = wave ? static_cast<int>(wave->LionsToChase.size()) : 0;
    howManyEneiesToBeKilled = chasers;
    EnemiesToKillInThisLevel = chasers;
    EnmeisToKilledIdle = wave ? wave->RunningEnemiesToKill : 0;
    // A wave with 3 chasers, RunningEnemiesToKill 2 and KillLionCumpolsory set gives 3 to chase
    // and 2 + 1 = 3 idle, so the HUD target is 6.
    if (wave && wave->KillLionCumpolsory) {
        CupulsoryToKill = true;
        EnmeisToKilledIdle += 1;
    }
    write_kill_target();
}

void array_start_pos::start() { write_kill_target(); }

// Needs the player from awake(), its player_damage_controller and that one's HUD link; when one is
// missing, the target stays as it was. The sum is a snapshot: count_death() lowers the counters
// without calling this.
void array_start_pos::write_kill_target() {
    GameObject* player = player_obj.get();
    if (!player) return;
    auto* damage = player->get_component<player_damage_controller>();
    if (!damage) return;
    if (InGameGUI* gui = damage->InGameGuiScript.get())
        gui->TotalEnemesToKill = EnemiesToKillInThisLevel + EnmeisToKilledIdle;
}

FH_REGISTER_COMPONENT(array_start_pos);

}  // namespace fh
