#pragma once
// The level's keeper of the three consumables (air strikes, medic kits, shields). The saved
// counts are the truth; the fields are copies, written back the moment the level spends one.
#include "engine/core/component.h"

namespace fh {

class InGameGUI;

class store_item_controller : public Component {
public:
    ObjectRef player;
    Ref<InGameGUI> gui_script;
    int air_strike_count = 0;
    int medic_pack_count = 0;
    int shield_count = 0;
    TemplateRef jet;  // the air-strike aircraft

    static void bind(Binding<store_item_controller>& b);

    void awake();
    void start();

    void set_player_prefs();
    void calculate_variable_values();
    void set_gui_values();
    void bombard_enemies();
    void consume_air_strike();
    void use_medic_kit();

private:
    vec3 strike_target() const;
};

}  // namespace fh
