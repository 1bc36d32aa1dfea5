/*
 * Helper steps that creature behaviours call from their own per-frame code and animation cues.
 * They keep almost nothing themselves: the remembered gun, the landing progress and the film hold
 * belong to the caller, while the offer flag sits on the HUD that creatures share. A landing calls
 * landing_step once a frame until it returns false. The film hold acts on changes of its flag, so
 * it needs the flag each frame, in play as well as in film.
 */
#include "creatures/creature_cues.h"

#include "creatures/creature_links.h"
#include "creatures/enemy_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/object_template.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"
#include "weapon/bullet.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/gun.h"

namespace fh {

bool claim_ammo_offer(const GameObject& creature, const GameObject* player, Ref<Gun>& held, InGameGUI* gui) {
    if (!gui || !gui->stop_checking || !creature.compare_tag(tag::enemy_soldier)) return false;
    // The player is searched again only once the gun remembered is gone or put away.
    Gun* gun = held.get();
    // A destroyed gun and one switched off by a weapon change both lead to a new search, whose
    // result, even null, replaces the remembered one.
    if (!gun || !gun->game_object().active_in_hierarchy()) {
        gun = player ? player->get_component_in_children<Gun>() : nullptr;
        held = gun;
    }
    if (!gun || !gun->sniper || gun->AmmoIn >= 1) return false;
    // Clearing the flag is the claim: the next creature to ask returns at the first test until
    // something sets it again.
    gui->stop_checking = false;
    return true;
}

void keep_first_marker(InGameGUI* gui, const std::vector<ObjectRef>& lit) {
    if (gui) set_shown(gui->TwoPartsTut, false);
    for (std::size_t i = 0; i < lit.size(); ++i) set_shown(lit[i], i == 0);
}

void play_egg_scene(GameObject& creature, InGameGUI* gui, bool duck) {
    creature.set_active(false);
    if (gui) set_shown(duck ? gui->SceneForDuckEgg : gui->SceneForSeaGullEgg, true);
}

void deal_lethal_blow(GameObject* player, const char* who) {
    if (auto* health = player ? player->get_component<player_damage_controller>() : nullptr)
        health->make_damage(1000);
    else
        log_line(std::string(who) + " found no player to damage");
}

void fail_level(World& world) {
    auto* manager = component_on_tagged<GameManager>(world, tag::ingamegui);
    if (!manager) return;
    manager->is_game_status = false;
    manager->call_game_end();
}

bool golden_shot_in_flight() { return Bullet::is_golden_bullet || golden_effect_controller::is_golden_bullet; }

bool AgentFilmHold::step(bool filming, NavAgent* agent) {
    // Work is done just on a change. Repeating it during a film would read the agent's stop made
    // here as its earlier state, and it would stay stopped afterwards.
    if (filming == holding_) return filming;
    holding_ = filming;
    if (!agent) return filming;
    if (filming) {
        was_stopped_ = agent->is_stopped();
        agent->stop();
    } else if (!was_stopped_) {
        agent->resume();
    }
    return filming;
}

bool landing_step(Transform& creature, vec3 from, vec3 to, float& progress, float dt) {
    if (progress > 0.9999f) return false;
    const vec3 next = lerp(from, to, clamp01(progress));
    // Progress grows by half the frame time, so at 0.02 s a frame it gains 0.01 and the run takes
    // about 100 calls. The position is taken before the step, so the first call places the
    // creature at the start.
    progress += 0.5f * dt;
    // Looking at the point it already stands on would give no direction to turn to.
    if (distance(next, creature.position()) > 1e-5f) creature.look_at(next);
    creature.set_position(next);
    return true;
}

void touch_down(GameObject& creature, InGameGUI* gui) {
    World& world = creature.world();
    if (gui && gui->SnowExploision)
        world.instantiate(*gui->SnowExploision, creature.transform().position(), identity_rotation);
    shake_main_camera(world);
    if (auto* d = creature.get_component<enemy_damage>()) d->canRotateAndMoveTillPlayer = false;
    if (const ComponentType* spin = ComponentType::find("rotate"))
        if (Component* c = creature.get_component(*spin)) c->set_enabled(false);
}

}  // namespace fh
