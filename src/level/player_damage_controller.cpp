/*
 * Keeps one running damage total that kills the player when it reaches 100. A level begins by
 * turning selected armour into a negative total; each accepted hit then adds to it, shuts out
 * further small hits, shows the overlay and starts a routine that reopens the window. The HUD gets
 * the new total after each change. The scripted death ends in the same hit method, so both deaths
 * share one path, and the dead flag is not cleared again here.
 */
#include "level/player_damage_controller.h"

#include <algorithm>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"

namespace fh {

void player_damage_controller::bind(Binding<player_damage_controller>& b) {
    b.field("damage_shower_texture", &player_damage_controller::damage_shower_texture)
        .field("scraths", &player_damage_controller::scraths)
        .field("ingame_panel", &player_damage_controller::ingame_panel)
        .field("ragdol_player", &player_damage_controller::ragdol_player)
        .field("MyScratchedScreen", &player_damage_controller::MyScratchedScreen)
        .field("MyDieCamera", &player_damage_controller::MyDieCamera)
        .field("InGameGuiScript", &player_damage_controller::InGameGuiScript);
    b.op<&player_damage_controller::make_damage>("make_damage")
        .op<&player_damage_controller::kill_the_player>(msg::kill_the_player)
        .op<&player_damage_controller::use_medic_kit>(msg::use_medic_kit)
        .op<&player_damage_controller::UpdateValueOfEnmeis>("UpdateValueOfEnmeis");
}

void player_damage_controller::start() {
    apply_armour();
    can_damage = true;
    if (Image* overlay = damage_shower_texture.get()) {
        overlay->set_enabled(false);
        // The configured tint is remembered because fading and recovery rebuild the whole colour
        // and mean to change only its alpha.
        r = overlay->color.r;
        g = overlay->color.g;
        b = overlay->color.b;
    }
    // The HUD must be found before the first health report at the end of this method, which goes
    // through this reference.
    gui_obj = world().find_with_tag(tag::ingamegui);
    level_no = GameManager::level_no;
    // Recovery gets shorter as levels rise: 1.15 s on level 1, 0.7 s on level 10, and 0.3 s from
    // level 18 on.
    healed_time = std::clamp(1.2f - 0.05f * static_cast<float>(level_no), 0.3f, 1.2f);
    report_health();
}

// Armour bought in the menus is used up by this level: it starts the damage below zero.
void player_damage_controller::apply_armour() {
    auto& prefs = world().system<PrefStore>();
    const int armour = prefs.get_int(key::armour_selected, 0);
    // -1 means that no armour is selected, so damage starts at zero.
    if (armour == -1) {
        overall_damage = 0;
        return;
    }
    // Armour 0 starts the total at -100 and armour 2 at -140, so the player can take 200 or 240
    // damage before reaching 100.
    overall_damage = -(100.f + 20.f * static_cast<float>(armour));
    const std::string shields = key::shield(armour);
    prefs.set_int(shields, std::max(prefs.get_int(shields) - 1, 0));
    // Clearing the selection keeps the next level from using up another piece without a new
    // choice.
    prefs.set_int(key::armour_selected, -1);
}

void player_damage_controller::update() {
    Image* overlay = damage_shower_texture.get();
    if (!overlay) return;
    // With time almost stopped, as in a pause, the overlay is made fully transparent.
    if (time().scale < 0.1f && overlay->color.a > 0) set_overlay_alpha(0);
    // During recovery each update removes 5 % of the alpha that is left: 1, 0.95, 0.9025 and so
    // on.
    if (!can_damage && !is_player_dead) set_overlay_alpha(overlay->color.a - 0.05f * overlay->color.a);
}

void player_damage_controller::make_damage(float current_damage) {
    // A hit of 12 or more closes the running recovery first, so it always counts on a living
    // player. A smaller one that falls inside the window is dropped by the next check.
    if (current_damage >= big_hit) end_recovery();
    if (!can_damage || is_player_dead) return;
    can_damage = false;
    overall_damage += current_damage;
    trace(world(), "player_hit", {{"damage", double(current_damage)}, {"overall", double(overall_damage)}});
    Image* overlay = damage_shower_texture.get();
    if (overall_damage >= deadly_damage) {
        is_player_dead = true;
        if (overlay) overlay->set_enabled(false);
        if (GameObject* hud = world().find_with_tag(tag::ingamegui)) hud->send_message(msg::player_dead);
        if (Camera* cam = Camera::main(world())) cam->game_object().send_message(msg::play_player_killed_sound);
    }
    if (overlay) overlay->set_enabled(true);
    report_health();
    start_routine(recover());
}

Routine player_damage_controller::recover() {
    co_await wait_seconds(healed_time);
    end_recovery();
}

void player_damage_controller::end_recovery() {
    can_damage = true;
    if (Image* overlay = damage_shower_texture.get()) {
        overlay->set_enabled(false);
        // Full alpha is put back while the overlay is hidden, so the next hit starts its fade from
        // the top.
        overlay->color = Color(r, g, b, 1);
    }
}

void player_damage_controller::set_overlay_alpha(float alpha) {
    if (Image* overlay = damage_shower_texture.get()) overlay->color = Color(r, g, b, alpha);
}

void player_damage_controller::report_health() {
    // The cast cuts the fraction, so 99.5 is reported as 99. Armour makes the reported number
    // negative.
    if (GameObject* hud = gui_obj.get()) hud->send_message(msg::health_changes, static_cast<int>(overall_damage));
}

// Swaps the panel for the scratches at once and leaves the death itself to the routine, which
// needs to wait.
void player_damage_controller::kill_the_player() {
    if (GameObject* s = scraths.get()) s->set_active(true);
    if (GameObject* p = ingame_panel.get()) p->set_active(false);
    start_routine(scripted_death());
}

Routine player_damage_controller::scripted_death() {
    co_await wait_seconds(0.25f);
    GameObject* env = world().find_with_tag(tag::env);
    array_start_pos* layout = env ? env->get_component<array_start_pos>() : nullptr;
    GameObject* post = layout ? layout->player_start_pos.get() : nullptr;
    // The body appears at the level's start post but takes this object's rotation. Without a
    // template or a post only a line is logged, and the death below still follows.
    if (ragdol_player && post)
        world().instantiate(*ragdol_player, post->transform().position(), transform().rotation());
    else
        log_line("player has no falling body or no post to place it at");
    co_await wait_seconds(1.2f);
    // 1000 counts as a big hit, so a running recovery cannot block it, and it outweighs armour:
    // -140 + 1000 = 860, well over 100.
    make_damage(1000);
}

void player_damage_controller::use_medic_kit() {
    // Zero is the total an unarmoured level starts with. The dead flag stays as it is, so a kit
    // does not revive.
    overall_damage = 0;
    report_health();
}

void player_damage_controller::UpdateValueOfEnmeis(int value) {
    if (InGameGUI* gui = InGameGuiScript.get()) gui->TotalEnemesToKill = value;
}

FH_REGISTER_COMPONENT(player_damage_controller);

}  // namespace fh
