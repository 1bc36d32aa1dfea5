/*
 * Turns hits on a creature into stagger, death and a fall to the ground. Each hit goes through
 * take_hit, which kills an idle creature at once and lets chasing_hit decide for the others by
 * their DragonType. Death is reported to the level, then timed calls change the tag and destroy
 * the object. A body that falls reaches land_on_ground through its collision, where a limp copy
 * takes its place. The movement component is shared state: hits and death write its flags and its
 * list of lit markers directly.
 */
#include "creatures/enemy_damage.h"

#include "creatures/bird_movement_1.h"
#include "creatures/creature_links.h"
#include "creatures/enemy_properties.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object_template.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"

namespace fh {

namespace {

InGameGUI* hud_of(World& world) { return component_on_tagged<InGameGUI>(world, tag::ingamegui); }

void hide_first_level_hint(World& world) {
    if (InGameGUI* gui = hud_of(world)) set_shown(gui->FirstLevelTut, false);
}

}  // namespace

void enemy_damage::bind(Binding<enemy_damage>& b) {
    b.field("birdtype", &enemy_damage::birdtype)
        .field("blood_prefab", &enemy_damage::blood_prefab)
        .field("dead_rag_doll", &enemy_damage::dead_rag_doll)
        .field("explosion_prefeb", &enemy_damage::explosion_prefeb)
        .field("anim_player", &enemy_damage::anim_player)
        .field("MydamgeSound", &enemy_damage::MydamgeSound)
        .field("canRotateAndMoveTillPlayer", &enemy_damage::canRotateAndMoveTillPlayer)
        .field("isIAmIdle", &enemy_damage::isIAmIdle);
    b.op<&enemy_damage::damage_is>(msg::damage_is)
        .op<&enemy_damage::die_with_air_strike>(msg::die_with_air_strike)
        .op<&enemy_damage::MoveAgainAfterHit>(op::MoveAgainAfterHit)
        .op<&enemy_damage::ChangeTag>(op::ChangeTag)
        .op<&enemy_damage::removeRig>(op::removeRig)
        .op<&enemy_damage::GiveRigidBody>(op::GiveRigidBody)
        .op<&enemy_damage::OffGravity>(op::OffGravity);
}

void enemy_damage::start() {
    navmesh = game_object().get_component<NavAgent>();
    StarterScript = component_on_tagged<game_starter>(world(), tag::starter);
}

// Every accepted hit counts as one, whatever its amount: a head shot and a body shot are the
// same to a creature.
void enemy_damage::damage_is(float amount) { take_hit(amount); }

void enemy_damage::die_with_air_strike() {
    // The zero goes no further than the trace; the strike takes effect as one ordinary hit.
    take_hit(0);
    spawn_copy(explosion_prefeb, false);
}

// Health acts as a flag that is rewritten at each hit. A TripleShotEnemy goes to 50 and becomes
// DoubleShotEnemy, then falls to -50, is set back to 50 and becomes SingleShotEnmey, and the third
// hit sets 0 and kills it.
void enemy_damage::take_hit(float amount) {
    if (is_dead) return;
    trace(world(), "hit", {{"creature", game_object().path()}, {"damage", double(amount)}});
    health_value -= 100;
    spawn_copy(blood_prefab, true);
    if (isIAmIdle)
        health_value = 0;
    else
        chasing_hit(game_object().get_component<bird_movement_1>());
    if (health_value > 0) return;
    // Set before the death steps, so a further hit returns at the top and the death is not counted
    // twice.
    is_dead = true;
    died_actions();
}

void enemy_damage::chasing_hit(bird_movement_1* movement) {
    // Each hit uses up one marker. The front one is the one lit, and the next is lit when the
    // creature moves again.
    if (movement && !movement->MyGlowsToActive.empty()) {
        set_shown(movement->MyGlowsToActive.front(), false);
        movement->MyGlowsToActive.erase(movement->MyGlowsToActive.begin());
    }
    auto* properties = game_object().get_component<enemy_properties>();
    // A creature without enemy_properties dies at the first hit. The later write through
    // properties relies on this, since the types that reach it can only have come from an existing
    // component.
    const DragonType type = properties ? properties->MyType : DragonType::SingleShotEnmey;
    switch (type) {
        case DragonType::SingleShotEnmey:
            hide_first_level_hint(world());
            health_value = 0;
            return;
        case DragonType::DoubleShotEnemy:
        case DragonType::TripleShotEnemy:
            break;
        default:
            return;
    }
    // The creature stands still for 2.5 seconds with isGetHit set, until MoveAgainAfterHit clears
    // it.
    invoke(op::MoveAgainAfterHit, 2.5f);
    if (movement) {
        movement->is_moving = false;
        movement->isGetHit = true;
        if (Animator* a = movement->anim.get()) a->set_trigger("hit");
    }
    // The list must not be empty, as the draw is used directly as an index into it.
    if (!MydamgeSound.empty())
        if (auto* source = game_object().get_component<AudioSource>())
            source->play_one_shot(MydamgeSound[random().range_int(0, static_cast<int>(MydamgeSound.size()))]);
    // Any value above zero makes take_hit stop short of death, and being under 100 it drops below
    // zero again at the next hit.
    health_value = 50;
    // The enum values run from 0 to 2 in order of hits left minus one, so subtracting one names
    // the next weaker type.
    properties->MyType = static_cast<DragonType>(static_cast<int>(type) - 1);
}

void enemy_damage::MoveAgainAfterHit() {
    auto* movement = game_object().get_component<bird_movement_1>();
    if (!movement) return;
    movement->is_moving = true;
    movement->isGetHit = false;
    if (Animator* a = movement->anim.get()) a->set_trigger("fly");
    // Everything is switched off first, so exactly the first remaining marker is lit whatever was
    // showing before.
    for (const ObjectRef& glow : movement->MyGlowsToActive) set_shown(glow, false);
    if (!movement->MyGlowsToActive.empty()) set_shown(movement->MyGlowsToActive.front(), true);
}

// The level hears of the death first, while the creature still has its tag and its components.
// Everything after the movement check applies to creatures with a bird_movement_1, so others die
// without the fall or the death sound.
void enemy_damage::died_actions() {
    trace(world(), "death", {{"creature", game_object().path()}, {"idle", isIAmIdle}});
    auto* movement = game_object().get_component<bird_movement_1>();
    report_death_to_level(movement);
    invoke(op::ChangeTag, 2);
    GameManager::count_kill(world());
    if (NavAgent* agent = navmesh.get()) agent->speed = 0;
    if (Animator* a = anim_player.get()) a->set_trigger("death");
    if (!movement) return;
    if (movement->flyingSkarn)
        if (GameObject* body = movement->FlyChilObj.get()) {
            // The flying body falls under gravity once the creature is dead. The root's own
            // box stays up where the body flew and would catch it, so it goes.
            if (!body->get_component<Rigidbody>()) body->add_component<Rigidbody>();
            if (auto* box = game_object().get_component<BoxCollider>()) box->set_enabled(false);
            invoke(op::removeRig, 0.5f);
        }
    movement->is_moving = false;
    movement->attack_mode = false;
    announce_death();
}

// The order matters: the death is counted and the creature taken off the starter's list before
// EnemiesToKillInThisLevel decides what the rest do. Idle creatures are counted too but leave
// before that decision, as they were not part of a chase.
void enemy_damage::report_death_to_level(bird_movement_1* movement) {
    game_starter* starter = StarterScript.get();
    if (starter) {
        InGameGUI* gui = starter->gui_script ? starter->gui_script.get() : starter->GuiScript.get();
        if (gui) gui->EnemyKilledDrawStatus();
    }
    array_start_pos::count_death(isIAmIdle);
    if (!isIAmIdle && movement) movement->offPointer();
    if (starter) starter->remove_bird(game_object());
    if (isIAmIdle) return;
    // With none left to kill the others are sent back; otherwise the next one is called in.
    // Without a starter there is nobody to call, so the chasers are cleared instead.
    if (array_start_pos::EnemiesToKillInThisLevel < 1) {
        if (starter) starter->MakAllLionsGoBack();
    } else if (starter) {
        if (auto* manager = component_on_tagged<GameManager>(world(), tag::ingamegui)) manager->CallNextDragon();
    } else {
        array_start_pos::clear_chasers();
    }
}

void enemy_damage::announce_death() {
    GameObject* voice = world().find_with_tag(tag::interactive_sound);
    if (!voice) return;
    switch (birdtype) {
        case BirdType::pigeon: voice->send_message(msg::play_death); break;
        case BirdType::eagle: voice->send_message(msg::EagleDeath); break;
        case BirdType::duck: voice->send_message(msg::DuckDeath); break;
    }
}

void enemy_damage::ChangeTag() {
    game_object().set_tag(tag::dead_soldier);
    // The tag changes 2 seconds after the death and the object goes 3.2 seconds later, 5.2 seconds
    // in all, which leaves time for the death animation and the fall.
    world().destroy(game_object(), 3.2f);
}

// The falling body keeps its rigid body and falls on.
void enemy_damage::removeRig() {}

void enemy_damage::on_collision_enter(const Collision& collision) {
    // isCollided lets the landing run once, although a body may touch the ground several times.
    if (isCollided || !collision.object || !collision.object->compare_tag(tag::ground)) return;
    if (!game_object().get_component<bird_movement_1>()) return;
    land_on_ground();
}

// Swaps the fallen creature for its limp copy. The effects and the copy take their place from the
// root's transform, so the copy appears where the root is, turned the same way.
void enemy_damage::land_on_ground() {
    isCollided = true;
    if (InGameGUI* gui = hud_of(world()); gui && gui->SnowExploision)
        world().instantiate(*gui->SnowExploision, transform().position(), identity_rotation);
    shake_main_camera(world());
    // The rigid body that fell: the flying body's, given to it at the death.
    if (auto* body = game_object().get_component_in_children<Rigidbody>(true)) {
        body->set_use_gravity(false);
        world().destroy(*body);
    }
    // The box sought sits on the first child of the first child; each level is checked because not
    // every creature need be built that deep.
    if (Transform* first = transform().child(0))
        if (Transform* inner = first->child(0))
            if (auto* box = inner->game_object().get_component<BoxCollider>()) box->set_enabled(false);
    if (Animator* a = anim_player.get()) a->set_trigger("fallen");
    game_object().set_active(false);
    if (dead_rag_doll) world().instantiate(*dead_rag_doll, transform().position(), transform().rotation());
    invoke(op::GiveRigidBody, 0.01f);
}

void enemy_damage::GiveRigidBody() {
    // A body already present is left as it is. A new one starts out moved by physics and is made
    // kinematic 0.05 seconds later, about 0.06 seconds after the landing.
    if (!game_object().get_component<Rigidbody>()) game_object().add_component<Rigidbody>().set_is_kinematic(false);
    invoke(op::OffGravity, 0.05f);
}

void enemy_damage::OffGravity() {
    if (auto* body = game_object().get_component<Rigidbody>()) body->set_is_kinematic(true);
}

// As a child the copy starts 3 units above the creature's origin and moves with it, as blood
// should; otherwise it stays in the world where the creature was and is not destroyed along with
// it.
void enemy_damage::spawn_copy(const TemplateRef& tpl, bool as_child) {
    if (!tpl) return;
    const vec3 at = transform().position() + (as_child ? vec3(0, 3, 0) : vec3(0));
    GameObject& copy = world().instantiate(*tpl, at, identity_rotation);
    if (as_child) copy.transform().set_parent(&transform());
}

FH_REGISTER_COMPONENT(enemy_damage);

}  // namespace fh
