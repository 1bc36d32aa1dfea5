/*
 * Drives a scene-placed creature: it walks between waypoints, or charges a fixed goal when
 * GoingToPick is set, then attacks in slow motion. start collects its links and picks the first
 * goal through next_pt; update then runs walk or attack_run, according to is_moving and
 * attack_mode. A charge passes from chase_step to start_attack, and from there by delayed ops to
 * ApplyAttackEffect and MakeDamagePlayer. The static latch Called tells the other creatures of
 * this class that an attack has begun. holding_look_ and took_look_ record what the creature has
 * taken from the player's look, so that it can be given back.
 */
#include "creatures/animal_movement.h"

#include "creatures/creature_cues.h"
#include "creatures/creature_links.h"
#include "creatures/enemy_damage.h"
#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/core/log.h"
#include "engine/services/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/charger_pointer.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"
#include "level/set_time_scale.h"
#include "weapon/mouse_look.h"

namespace fh {

void AnimalMovement::bind(Binding<AnimalMovement>& b) {
    b.field("MyGlows", &AnimalMovement::MyGlows)
        .field("isDuck", &AnimalMovement::isDuck)
        .field("animations", &AnimalMovement::animations)
        .field("anim", &AnimalMovement::anim)
        .field("attack_mode", &AnimalMovement::attack_mode)
        .field("is_effect_called", &AnimalMovement::is_effect_called)
        .field("final_target", &AnimalMovement::final_target)
        .field("killing_progress", &AnimalMovement::killing_progress)
        .field("ObjectInfronOfPlayer", &AnimalMovement::ObjectInfronOfPlayer)
        .field("Initialpos", &AnimalMovement::Initialpos)
        .field("speed", &AnimalMovement::speed)
        .field("CalledLookat", &AnimalMovement::CalledLookat)
        .field("GoingToPick", &AnimalMovement::GoingToPick)
        .field("pickingPoint", &AnimalMovement::pickingPoint);
    b.op<&AnimalMovement::next_pt>(op::next_pt)
        .op<&AnimalMovement::GoToPickingPoint>("GoToPickingPoint")
        .op<&AnimalMovement::ApplyAttackEffect>(op::ApplyAttackEffect)
        .op<&AnimalMovement::MakeDamagePlayer>(op::MakeDamagePlayer)
        .op<&AnimalMovement::after_few>(op::after_few)
        .op<&AnimalMovement::offPointer>(op::offPointer)
        .op<&AnimalMovement::OffGlowsAndJustActiveOne>(op::OffGlowsAndJustActiveOne)
        .op<&AnimalMovement::start_killing_player>(msg::start_killing_player)
        .op<&AnimalMovement::start_shooting>(msg::start_shooting)
        .op<&AnimalMovement::onCine>("onCine")
        .op<&AnimalMovement::GoFail>("GoFail");
}

void AnimalMovement::on_enable() {
    // The latch is static, so enabling one creature clears it for all of this class.
    Called = false;
    for (const ObjectRef& glow : MyGlows) set_shown(glow, false);
}

// Whatever holds the player's look lets it go with the creature.
void AnimalMovement::on_disable() { give_look_back(); }

// Undoes both holds on the look: first the one that draws the eye, then the one of the attack. The
// second is undone only if this creature switched the look off and has not captured the player.
// took_look_ is cleared on the way, so a repeated call changes nothing more.
void AnimalMovement::give_look_back() {
    release_look();
    if (!took_look_ || player_killed) return;
    took_look_ = false;
    if (MouseLook* look = player_look()) {
        look->set_enabled(true);
        look->carry_on_from_view();
    }
}

void AnimalMovement::start() {
    World& w = world();
    // One placed in a level's layout steps out of it: a creature of the level is a scene root,
    // as every shot, film and count that looks for creatures expects.
    if (transform().parent()) transform().set_parent(nullptr, true);
    player = w.find_with_tag(tag::Player);
    ingame_sc = component_on_tagged<InGameGUI>(w, tag::ingamegui);
    if (const auto* layout = component_on_tagged<array_start_pos>(w, tag::env)) {
        speed = random().range_float(layout->speed_of_bird.x, layout->speed_of_bird.y);
        chasing_speed = layout->speed_of_chasing;
    }
    way_points.clear();
    if (GameObject* container = w.find_with_tag(tag::bird_moving_container)) {
        way_points.push_back(container->ref());
        for (Transform* t : container->transform().children()) way_points.push_back(t->game_object().ref());
    }
    // The first walk waits a second for the clip: is_moving stays false until next_pt sets it.
    if (!animations.empty() && animations.front() == "inflate") {
        if (auto* clips = game_object().get_component_in_children<LegacyAnimation>()) clips->play("inflate");
        invoke(op::next_pt, 1);
        return;
    }
    next_pt();
}

enemy_damage* AnimalMovement::damage() const { return game_object().get_component<enemy_damage>(); }

bool AnimalMovement::is_dead() const {
    const enemy_damage* d = damage();
    return d && d->is_dead;
}

// A waypoint other than the current one (index 0 is the container). A charge set by the
// scene heads for its picking point, or for the post when it has none.
void AnimalMovement::next_pt() {
    is_moving = true;
    if (GoingToPick) {
        // The goal is read at this call, so the charge does not follow a target that moves later.
        // Its height is replaced by the creature's own, which keeps the walk level and makes the
        // attack distance a distance over the ground.
        GameObject* goal = pickingPoint ? pickingPoint.get() : player.get();
        if (goal) current_target = goal->transform().position();
        current_target.y = transform().position().y;
        return;
    }
    const int n = static_cast<int>(way_points.size());
    if (n < 2) return;
    int pick = 1;  // a single waypoint is the only one to go to
    // The pick is used as an index, so range_int must leave out its upper bound. With three
    // entries the draw is 1 or 2, and drawing the current one repeats the loop, so the creature
    // alternates between them.
    if (n > 2)
        do pick = random().range_int(1, n);
        while (pick == current_pt);
    current_pt = pick;
    if (GameObject* point = way_points[static_cast<std::size_t>(pick)].get()) current_target = point->transform().position();
}

// ---- each frame ------------------------------------------------------------------------------

void AnimalMovement::update() {
    // This comes before the returns below, so a creature that dies or stops charging lets the look
    // go even when the rest of its frame is skipped.
    if (holding_look_ && (!GoingToPick || is_dead())) release_look();
    move_pointer();
    const enemy_damage* d = damage();
    if (d && d->canRotateAndMoveTillPlayer && ObjectInfronOfPlayer) landing_run();
    // Called stops creatures that only wander. A charging one still gets through, and chase_step
    // keeps it from starting another attack.
    if (Fallen || isFirstLevelTutStarted || isGetHit || (Called && !GoingToPick)) return;
    if (golden_shot_in_flight()) return;  // a filmed shot: everything but the bullet stands still
    if (is_moving) {
        walk();
    } else if (attack_mode) {
        attack_run();
    }
    offer_ammo();
    if (is_moving || attack_mode || kill_the_player) capture();
}

void AnimalMovement::walk() {
    if (!is_dead()) {
        const vec3 here = transform().position();
        const vec3 next = move_towards(here, current_target, speed * time().delta);
        // The point looked at lies one more step ahead at the creature's present height, so it
        // turns without tilting. A step of almost nothing gives no direction, and the old facing
        // stays.
        const vec3 ahead = next + (next - here);
        if (distance(next, here) > 1e-5f) transform().look_at(vec3(ahead.x, here.y, ahead.z));
        transform().set_position(next);
    }
    ++frame_counter;
    if (GoingToPick) {
        chase_step();
        return;
    }
    if (frame_counter < 5 || player_killed) return;
    frame_counter = 0;
    if (distance(transform().position(), current_target) <= waypoint_reached) next_pt();
}

// Runs on each frame of a charge, unlike the arrival test of a wanderer, which waits for the
// fifth. Below 150 units it turns the view until eye_drawn_ is set; below 38 it attacks or, while
// the tutorial key is absent, stops and shows the tutorial panel. Walking from 150 to 38 at speed
// 4 takes 28 seconds.
void AnimalMovement::chase_step() {
    if (player_killed || is_dead() || Called) return;
    const float d = distance(transform().position(), current_target);
    if (d < look_distance && !CalledLookat && !eye_drawn_) draw_the_eye();
    if (d >= attack_distance) return;
    if (world().system<PrefStore>().has_key(key::FirstLevelTut)) {
        start_attack();
        return;
    }
    is_moving = attack_mode = false;
    isFirstLevelTutStarted = true;
    if (InGameGUI* gui = ingame_sc.get()) set_shown(gui->FirstLevelTut, true);
}

MouseLook* AnimalMovement::player_look() const {
    GameObject* p = player.get();
    return p ? p->get_component<MouseLook>() : nullptr;
}

// The view turns to the charge at a steady pace while the player's own look waits, then the
// look is the player's again: a warning the player cannot miss, never a lock that costs the
// shot.
void AnimalMovement::draw_the_eye() {
    MouseLook* look = player_look();
    if (!look) return;
    look->CanCallItToCenetr = holding_look_ = true;
    Transform& view = look->transform();
    // The aim is one unit above the creature's origin. The turn is spread over frames: at 120
    // degrees a second, a frame of 0.02 s turns 2.4 degrees and a quarter circle takes 0.75 s.
    // Within half a degree it counts as done, and eye_drawn_ prevents a second turn.
    const vec3 to = transform().position() + vec3(0, 1, 0) - view.position();
    if (glm::length(to) < 1e-3f) return;
    const quat wanted = look_rotation(to);
    view.set_rotation(rotate_towards(view.rotation(), wanted, eye_turn_speed * time().delta));
    if (angle(view.rotation(), wanted) > 0.5f) return;
    eye_drawn_ = true;
    release_look();
}

void AnimalMovement::release_look() {
    if (!holding_look_) return;
    holding_look_ = false;
    if (MouseLook* look = player_look()) look->carry_on_from_view();
}

void AnimalMovement::move_pointer() {
    if (!CanPoint) return;
    InGameGUI* gui = ingame_sc.get();
    Camera* cam = Camera::main(world());
    RectTransform* canvas = gui ? gui->CanvasRect.get() : nullptr;
    GameObject* pointer = gui ? gui->PointerForDragon.get() : nullptr;
    auto* rect = pointer ? pointer->get_component<RectTransform>() : nullptr;
    if (!cam || !canvas || !rect) return;
    if (auto* arrow = pointer->get_component<charger_pointer>()) return arrow->point_at(*cam, transform().position());
    // Viewport coordinates run from 0 to 1 and are shifted to run from the middle: 0.25 across a
    // width of 800 gives 200 - 400 = -200.
    const vec3 v = cam->world_to_viewport_point(transform().position());
    const Rect area = canvas->screen_rect();
    rect->anchored_position = {v.x * area.width - area.width / 2, v.y * area.height - area.height / 2};
}

// The unchecked get() relies on update having tested ObjectInfronOfPlayer. While landing_step
// returns true the run goes on; after that, Fallen lets touch_down happen once.
void AnimalMovement::landing_run() {
    const vec3 spot = ObjectInfronOfPlayer.get()->transform().position();
    if (landing_step(transform(), Initialpos, spot, TimerForlerp, time().delta)) return;
    if (Fallen) return;
    Fallen = DragonReachedPoint = true;
    touch_down(game_object(), ingame_sc.get());
}

// ---- attack ----------------------------------------------------------------------------------

void AnimalMovement::start_attack() {
    Called = true;
    // The charge's own hold ends before the look is switched off, so from here took_look_ alone
    // records what must be given back.
    release_look();
    if (GameObject* p = player.get()) {
        if (auto* look = p->get_component<MouseLook>()) {
            look->set_enabled(false);
            took_look_ = true;
        }
        // The creature's position is taken at the player's height, so the player turns to it
        // without tilting.
        vec3 at = transform().position();
        at.y = p->transform().position().y;
        p->transform().look_at(at);
    }
    set_time_scale(world(), attack_time_scale);
    if (InGameGUI* gui = ingame_sc.get())
        for (const ObjectRef& o : gui->ThingsToOffOnSlowMo) set_shown(o, false);
    if (Animator* a = anim.get()) a->set_trigger("attack");
    invoke(op::ApplyAttackEffect, 0.35f);
}

// This is the last moment at which a kill counts: a dead creature gives the look back and the
// attack ends here. Otherwise the effects are shown and the blow is scheduled. Normal time returns
// in both cases.
void AnimalMovement::ApplyAttackEffect() {
    set_time_scale(world(), 1);
    if (is_dead()) {  // shot in the slow-motion window: the player looks on as before
        give_look_back();
        return;
    }
    shake_main_camera(world());
    if (GameObject* p = player.get())
        if (auto* health = p->get_component<player_damage_controller>()) {
            set_shown(health->MyScratchedScreen, true);
            set_shown(health->MyDieCamera, true);
        }
    invoke(op::MakeDamagePlayer, 2.2f);
}

// The fire has struck by now: a shot after it no longer saves the player.
void AnimalMovement::MakeDamagePlayer() {
    // Cleared before the blow, so that a later on_disable finds nothing to give back.
    took_look_ = false;  // the player's look stays off with the player
    deal_lethal_blow(player.get(), "self-moving creature");
}

void AnimalMovement::attack_run() {
    transform().look_at(final_target);
    transform().set_position(move_towards(transform().position(), final_target, chasing_speed * time().delta));
    if (++frame_counter < 5) return;
    frame_counter = 0;
    const float d = distance(transform().position(), final_target);
    const bool arrived = d < 0.5f;
    // The effect message goes out on the first check below 2 units and again on arrival below 0.5.
    // Checks at 1.5, 1.2 and 0.4 send, skip and send, and the last one ends attack_mode.
    if (!arrived && (d >= 2 || is_effect_called)) return;
    is_effect_called = true;
    attack_mode = attack_mode && !arrived;
    if (GameObject* effect = world().find_with_tag(tag::enemy_effect_controller))
        effect->send_message(msg::start_the_effect, anim ? anim->game_object().ref() : game_object().ref());
}

void AnimalMovement::start_killing_player() { kill_the_player = true; }

void AnimalMovement::capture() {
    // kill_the_player is a request that waits for killing_progress to reach 1. Clearing it below
    // makes the message go out once per request.
    if (!kill_the_player || killing_progress < 1) return;
    player_killed = true;
    kill_the_player = false;
    set_time_scale(world(), 1);
    if (GameObject* p = player.get()) p->send_message(msg::kill_the_player);
}

// ---- the out-of-ammo offer and the cues of animations ----------------------------------------

void AnimalMovement::offer_ammo() {
    if (claim_ammo_offer(game_object(), player.get(), players_gun, ingame_sc.get())) invoke(op::after_few, 0.5f);
}

void AnimalMovement::after_few() {
    if (InGameGUI* gui = ingame_sc.get()) gui->get_Paid_Life();
}

void AnimalMovement::offPointer() {
    CanPoint = false;
    if (InGameGUI* gui = ingame_sc.get()) set_shown(gui->PointerForDragon, false);
}

void AnimalMovement::OffGlowsAndJustActiveOne() { keep_first_marker(ingame_sc.get(), MyGlowsToActive); }
void AnimalMovement::onCine() { play_egg_scene(game_object(), ingame_sc.get(), isDuck); }
void AnimalMovement::GoFail() { fail_level(world()); }

FH_REGISTER_COMPONENT(AnimalMovement);

}  // namespace fh
