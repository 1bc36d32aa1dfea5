#pragma once
// The level's wave spawner. It fixes the level's rocket budget and reports when its last
// wave is sent; the end-of-level check waits for that report, so a level without waves still
// carries one with no waves, which reports on its first frame.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class InGameGUI;
class array_start_pos;

class enemy_spawner : public Component {
public:
    static inline int max_rockets = 0;
    static void reset_statics() { max_rockets = 0; }

    // ---- configuration ----
    std::vector<int> number_of_waves;
    std::vector<int> max_number_of_waves;
    std::vector<int> number_of_humvees;
    std::vector<int> number_of_helis;
    TemplateRef enemy_soldier_prefab;
    TemplateRef humvee_prefab;
    TemplateRef heli_prefab;
    int min_enemies = 0;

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
    Ref<InGameGUI> gui_script;

    static void bind(Binding<enemy_spawner>& b);

    void awake();
    void start();
    void update();
};

}  // namespace fh
