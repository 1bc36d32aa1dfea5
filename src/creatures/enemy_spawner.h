#pragma once
// The level's wave spawner. It fixes the level's rocket budget, sends the soldiers of each
// wave one a frame once few enough are left, brings in the helicopters and armoured cars
// between waves, and reports when its last wave is sent; the end-of-level check waits for
// that report, so a level without waves still carries one with no waves, which reports on
// its first frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class InGameGUI;
class array_start_pos;
class class_of_trans;

class enemy_spawner : public Component {
public:
    static inline ProcessStatic<int> max_rockets{0};

    // ---- configuration ----
    std::vector<int> number_of_waves;
    std::vector<int> max_number_of_waves;
    std::vector<int> number_of_humvees;
    std::vector<int> number_of_helis;
    TemplateRef enemy_soldier_prefab;
    TemplateRef humvee_prefab;
    TemplateRef heli_prefab;
    int min_enemies = 0;
    // Level clock added per wave: a soldier level may have no creatures to time it by.
    int seconds_per_wave = 0;

    // ---- state ----
    int level_no = 0;
    Ref<array_start_pos> start_positions_script;
    int max_start_pos = 0;
    int counter = 0;
    bool can_gen_enemies = false;
    int number_to_generate = 0;
    int start_rand = 0;
    int current_wave = 0;
    int max_waves = 0;
    int max_of_wave = 0;
    bool waves_completed = false;
    Ref<class_of_trans> start_pos_script;
    Ref<class_of_trans> heli_start_pos;
    int max_humvee_start_pos = 0;
    int humvee_rand_pos = 0;
    int humvee_generated = 0;
    int max_heli_start_pos = 0;
    int ran_heli_start_pos = 0;
    int heli_generated = 0;
    Ref<InGameGUI> gui_script;

    static constexpr float humvee_interval = 10;
    static constexpr float heli_interval = 12;

    static void bind(Binding<enemy_spawner>& b);

    void awake();
    void start();
    void update();

    // Bring in every vehicle still due, one every 10 s (armoured cars) or 12 s (helicopters).
    void invoke_humvees();
    void invoke_heli();
    void spawn_humvee();
    void spawn_heli();

    int humvees_due() const;
    int helis_due() const;

private:
    void report_waves_sent();
    bool few_enough_left() const;
    void begin_wave();
    void spawn_soldier();
    void finish_wave();

    bool waves_reported_ = false;
};

}  // namespace fh
