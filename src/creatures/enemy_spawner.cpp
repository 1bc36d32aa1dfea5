/*
 * Sends a level's soldiers and vehicles in waves. awake settles the level number and the rocket
 * budget, which start relies on when it reads the wave count, the wave size and the spawn
 * positions. update then alternates between waiting until few enough enemies are left and spawning
 * one soldier a frame, and finish_wave closes each wave with vehicles. The per-level tables are
 * indexed by the level number itself, so entry 0 is not used.
 */
#include "creatures/enemy_spawner.h"

#include "creatures/class_of_trans.h"
#include "creatures/creature_links.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"

namespace fh {

namespace {

bool inside(const std::vector<int>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size());
}

// A level beyond its table counts as zero: with five entries, level 5 gets no waves or no vehicles
// of that kind.
int entry_or_zero(const std::vector<int>& values, int index) {
    return inside(values, index) ? values[static_cast<std::size_t>(index)] : 0;
}

int size_of(const class_of_trans* set) { return set ? static_cast<int>(set->trasn.size()) : 0; }

// Creates a vehicle at entry `index` of its spawn set and tells it its index; false when the
// level has no such template or set.
bool make_vehicle(World& world, const TemplateRef& tpl, const class_of_trans* set, int index, Name message,
                  const char* kind) {
    // Only an empty set is caught here. The index must already be in range, which the callers
    // ensure by drawing it below the set's size and wrapping to 0 at the end.
    if (!tpl || !set || set->trasn.empty()) return false;
    GameObject* at = set->trasn[static_cast<std::size_t>(index)].get();
    const vec3 position = at ? at->transform().position() : vec3(0);
    GameObject& vehicle = world.instantiate(*tpl, position, identity_rotation);
    vehicle.send_message(message, index);
    trace(world, "spawn", {{"object", vehicle.path()}, {"kind", std::string(kind)}});
    return true;
}

}  // namespace

void enemy_spawner::bind(Binding<enemy_spawner>& b) {
    b.field("number_of_waves", &enemy_spawner::number_of_waves)
        .field("max_number_of_waves", &enemy_spawner::max_number_of_waves)
        .field("number_of_humvees", &enemy_spawner::number_of_humvees)
        .field("number_of_helis", &enemy_spawner::number_of_helis)
        .field("enemy_soldier_prefab", &enemy_spawner::enemy_soldier_prefab)
        .field("humvee_prefab", &enemy_spawner::humvee_prefab)
        .field("heli_prefab", &enemy_spawner::heli_prefab)
        .field("min_enemies", &enemy_spawner::min_enemies)
        .field("seconds_per_wave", &enemy_spawner::seconds_per_wave);
    b.op<&enemy_spawner::invoke_humvees>("invoke_humvees")
        .op<&enemy_spawner::invoke_heli>("invoke_heli")
        .op<&enemy_spawner::spawn_humvee>(op::spawn_humvee)
        .op<&enemy_spawner::spawn_heli>(op::spawn_heli);
}

void enemy_spawner::awake() {
    level_no = GameManager::level_no == 0 ? 1 : GameManager::level_no.value();
    if (inside(number_of_helis, level_no) && inside(number_of_humvees, level_no)) {
        // One rocket for each vehicle of the level: 2 helicopters and 1 armoured car give 3.
        max_rockets = number_of_helis[static_cast<std::size_t>(level_no)] +
                      number_of_humvees[static_cast<std::size_t>(level_no)];
    } else {
        max_rockets = 3;
        log_line("problem is with the level number and array in enemy_spawner");
    }
    auto& prefs = world().system<PrefStore>();
    if (!prefs.has_key(key::saved_missiles)) prefs.set_int(key::saved_missiles, 0);
    gui_script = component_on_tagged<InGameGUI>(world(), tag::ingamegui);
    if (InGameGUI* gui = gui_script.get())
        gui->total_level_rockets = max_rockets;
    else
        log_line("enemy spawner::: issue in finding ingamegui script");
    // Saved missiles are added after the GUI got its total: with 3 for the level and 2 saved, the
    // GUI holds 3 and max_rockets becomes 5.
    max_rockets += prefs.get_int(key::saved_missiles);
}

void enemy_spawner::start() {
    World& w = world();
    waves_completed = false;
    can_gen_enemies = false;
    current_wave = 0;
    max_waves = entry_or_zero(number_of_waves, level_no);
    start_positions_script = component_on_tagged<array_start_pos>(w, tag::env);
    max_start_pos = start_positions_script ? static_cast<int>(start_positions_script->array_enemy_pos.size()) : 0;
    start_pos_script = component_on_tagged<class_of_trans>(w, tag::humvee_spawn_pos);
    heli_start_pos = component_on_tagged<class_of_trans>(w, tag::heli_spawn_pos);
    max_humvee_start_pos = size_of(start_pos_script.get());
    max_heli_start_pos = size_of(heli_start_pos.get());
    // Only the first position of each kind is random; later vehicles take the following entries in
    // turn.
    humvee_rand_pos = max_humvee_start_pos > 0 ? random().range_int(0, max_humvee_start_pos) : 0;
    ran_heli_start_pos = max_heli_start_pos > 0 ? random().range_int(0, max_heli_start_pos) : 0;
    if (level_no >= 1 && level_no < static_cast<int>(max_number_of_waves.size())) {
        // In spite of the table's name, this value bounds the number of soldiers in one wave.
        max_of_wave = max_number_of_waves[static_cast<std::size_t>(level_no)];
    } else {
        max_of_wave = random().range_int(10, 15);
        log_line("maximum number of waves is not defined in aray");
    }
    // Added to the clock rather than assigned, so time already on it stays: 4 waves at 30 s give
    // 120 s more.
    GameManager::Time_to_over += max_waves * seconds_per_wave;
}

void enemy_spawner::update() {
    if (current_wave >= max_waves) {
        report_waves_sent();
        waves_completed = true;
        return;
    }
    if (!can_gen_enemies) {
        // The counter is not reset between waves, so it delays only the first one, to the fifth
        // update at the earliest. Later waves start as soon as few enough enemies are left.
        if (++counter > 4 && few_enough_left()) begin_wave();
        return;
    }
    if (number_to_generate > 0) spawn_soldier();
    if (number_to_generate <= 0) finish_wave();
}

void enemy_spawner::report_waves_sent() {
    // Both finish_wave and update come here after the last wave, so the flag keeps the report to
    // one.
    if (waves_reported_) return;
    waves_reported_ = true;
    GameManager::report_waves_completed();
    trace(world(), "waves_done");
}

// Creatures and soldiers both count; their lit markers and head colliders do not.
bool enemy_spawner::few_enough_left() const {
    int left = 0;
    // The limit itself still passes: with min_enemies at 2, two roots left let the next wave begin
    // and a third ends the count with false.
    for (const GameObject* o : world().find_all_with_tag(tag::enemy_soldier))
        if (!o->transform().parent() && ++left > min_enemies) return false;
    return true;
}

void enemy_spawner::begin_wave() {
    // A bound of 3 or less leaves an empty draw; such a wave has three soldiers.
    number_to_generate = max_of_wave > 3 ? random().range_int(3, max_of_wave) : 3;
    start_rand = 0;
    can_gen_enemies = true;
    trace(world(), "wave", {{"index", std::int64_t{current_wave}}, {"size", std::int64_t{number_to_generate}}});
}

void enemy_spawner::spawn_soldier() {
    const array_start_pos* layout = start_positions_script.get();
    if (!enemy_soldier_prefab || !layout || max_start_pos == 0) {
        log_line("enemy spawner has no soldier template or spawn positions");
        // Zero makes update finish the wave in the same frame, so the level still gets through its
        // waves and reports them.
        number_to_generate = 0;
        return;
    }
    GameObject* at = layout->array_enemy_pos[static_cast<std::size_t>(start_rand)].get();
    const vec3 position = at ? at->transform().position() : vec3(0);
    GameObject& soldier = world().instantiate(*enemy_soldier_prefab, position, identity_rotation);
    soldier.send_message(msg::my_spawn_id, start_rand);
    trace(world(), "spawn", {{"object", soldier.path()}, {"kind", std::string("soldier")}});
    --number_to_generate;
    // Positions are used in turn and the same number is sent as the spawn index: with 3 positions,
    // five soldiers get 0, 1, 2, 0, 1.
    if (++start_rand >= max_start_pos) start_rand = 0;
}

void enemy_spawner::finish_wave() {
    can_gen_enemies = false;
    ++current_wave;
    // Each wave brings at most one vehicle of each kind, and the last wave also brings the rest.
    // With 3 helicopters and 2 waves, one comes after the first wave and two after the second.
    if (helis_due() > 0) spawn_heli();
    if (humvees_due() > 0) spawn_humvee();
    if (current_wave < max_waves) return;
    report_waves_sent();
    // The number due is read once, before the loop, because each spawn_heli lowers helis_due.
    for (int n = helis_due(); n > 0; --n) spawn_heli();
    for (int n = humvees_due(); n > 0; --n) spawn_humvee();
}

int enemy_spawner::helis_due() const { return entry_or_zero(number_of_helis, level_no) - heli_generated; }
int enemy_spawner::humvees_due() const { return entry_or_zero(number_of_humvees, level_no) - humvee_generated; }

// Counted as made even without a template, so a level never waits on one that cannot come.
void enemy_spawner::spawn_heli() {
    ++heli_generated;
    if (!make_vehicle(world(), heli_prefab, heli_start_pos.get(), ran_heli_start_pos, msg::my_spawn_id, "helicopter"))
        return;
    if (++ran_heli_start_pos >= max_heli_start_pos) ran_heli_start_pos = 0;
}

void enemy_spawner::spawn_humvee() {
    ++humvee_generated;
    if (!make_vehicle(world(), humvee_prefab, start_pos_script.get(), humvee_rand_pos, msg::set_spawn_id, "armoured_car"))
        return;
    if (++humvee_rand_pos >= max_humvee_start_pos) humvee_rand_pos = 0;
}

void enemy_spawner::invoke_humvees() {
    if (max_humvee_start_pos > 0) humvee_rand_pos = random().range_int(0, max_humvee_start_pos);
    // The calls are only scheduled here, so the number due holds still during the loop: three cars
    // due come after 10, 20 and 30 s.
    for (int k = 1; k <= humvees_due(); ++k) invoke(op::spawn_humvee, humvee_interval * static_cast<float>(k));
}

void enemy_spawner::invoke_heli() {
    for (int k = 1; k <= helis_due(); ++k) invoke(op::spawn_heli, heli_interval * static_cast<float>(k));
}

FH_REGISTER_COMPONENT(enemy_spawner);

}  // namespace fh
