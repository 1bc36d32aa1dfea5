#pragma once
// The player's accumulated damage: armour bought for the level, hits with a short recovery
// window, the red damage overlay, health reports to the HUD, death at 100 and the scripted
// death of a creature's capture.
#include "engine/core/component.h"

namespace fh {

class Image;
class InGameGUI;

class player_damage_controller : public Component {
public:
    // ---- configuration ----
    Ref<Image> damage_shower_texture;
    ObjectRef scraths;
    ObjectRef ingame_panel;
    TemplateRef ragdol_player;
    ObjectRef MyScratchedScreen;
    ObjectRef MyDieCamera;
    Ref<InGameGUI> InGameGuiScript;

    // ---- state ----
    float overall_damage = 0;
    bool can_damage = true;
    bool is_player_dead = false;
    float healed_time = 1.2f;
    float r = 1, g = 0, b = 0;
    int level_no = 0;
    ObjectRef gui_obj;

    static constexpr float big_hit = 12;
    static constexpr float deadly_damage = 100;

    static void bind(Binding<player_damage_controller>& b);

    void start();
    void update();

    void make_damage(float current_damage);
    void kill_the_player();
    void use_medic_kit();
    void UpdateValueOfEnmeis(int value);

private:
    void apply_armour();
    void report_health();
    void end_recovery();
    void set_overlay_alpha(float alpha);
    Routine recover();
    Routine scripted_death();
};

}  // namespace fh
