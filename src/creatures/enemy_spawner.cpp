#include "creatures/enemy_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"

namespace fh {

namespace {

bool inside(const std::vector<int>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size());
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
        .field("min_enemies", &enemy_spawner::min_enemies);
}

void enemy_spawner::awake() {
    level_no = GameManager::level_no == 0 ? 1 : GameManager::level_no;
    if (inside(number_of_helis, level_no) && inside(number_of_humvees, level_no)) {
        max_rockets = number_of_helis[level_no] + number_of_humvees[level_no];
    } else {
        max_rockets = 3;
        log_line("problem is with the level number and array in enemy_spawner");
    }
    auto& prefs = world().system<PrefStore>();
    if (!prefs.has_key("saved_missiles")) prefs.set_int("saved_missiles", 0);
    GameObject* hud = world().find_with_tag("ingamegui");
    gui_script = hud ? hud->get_component<InGameGUI>() : nullptr;
    if (InGameGUI* gui = gui_script.get())
        gui->total_level_rockets = max_rockets;
    else
        log_line("enemy spawner::: issue in finding ingamegui script");
    max_rockets += prefs.get_int("saved_missiles");
}

void enemy_spawner::start() {
    waves_completed = false;
    can_gen_enemies = false;
    current_wave = 0;
    max_waves = inside(number_of_waves, level_no) ? number_of_waves[level_no] : 0;
    GameObject* env = world().find_with_tag("env");
    start_positions_script = env ? env->get_component<array_start_pos>() : nullptr;
    max_start_pos = start_positions_script ? static_cast<int>(start_positions_script->array_enemy_pos.size()) : 0;
    if (level_no >= 1 && level_no < static_cast<int>(max_number_of_waves.size())) {
        max_of_wave = max_number_of_waves[level_no];
    } else {
        max_of_wave = random().range_int(10, 15);
        log_line("maximum number of waves is not defined in aray");
    }
}

// Only the report of the last wave is built here: the hunting levels send no soldiers.
void enemy_spawner::update() {
    if (current_wave < max_waves) return;
    if (!waves_completed) GameManager::waves_completed = true;
    waves_completed = true;
}

FH_REGISTER_COMPONENT(enemy_spawner);

}  // namespace fh
