/*
 * Moves a creature by NavAgent through wandering, fleeing, or chasing the player up to a
 * slow-motion attack. start gathers links and waypoints and sends it wandering; GoToPickingPoint
 * turns it into a chaser and settles how many marked hits it needs. update steps the current state
 * each frame, and chase_step leads to start_attack, whose outcome is decided by two delayed ops,
 * ApplyAttackEffect and MakeDamagePlayer. The latch Called is shared between creatures: it is set
 * when an attack begins, makes the others wait, and must be cleared when the attack comes to
 * nothing.
 */
#include "creatures/bird_movement_1.h"

#include <algorithm>

#include "creatures/creature_cues.h"
#include "creatures/creature_links.h"
#include "creatures/enemy_damage.h"
#include "creatures/enemy_properties.h"
#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/nav/nav_agent.h"
#include "engine/services/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/game_starter.h"
#include "level/charger_pointer.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"
#include "level/set_time_scale.h"
#include "weapon/gun.h"
#include "weapon/last_shot_film.h"

namespace fh {

namespace {

const char* hit_type_name(DragonType t) {
    switch (t) {
        case DragonType::SingleShotEnmey: return "SingleShotEnmey";
        case DragonType::DoubleShotEnemy: return "DoubleShotEnemy";
        case DragonType::TripleShotEnemy: return "TripleShotEnemy";
    }
    return "SingleShotEnmey";
}

// Three and above give TripleShotEnemy; 1, 0 and negative counts all give SingleShotEnmey, so
// there is a type for any number in the level data.
DragonType hit_type_for(int hit_points) {
    if (hit_points >= 3) return DragonType::TripleShotEnemy;
    if (hit_points == 2) return DragonType::DoubleShotEnemy;
    return DragonType::SingleShotEnmey;
}

NavAgent* agent_of(const GameObject& o) { return o.get_component<NavAgent>(); }

}  // namespace

void bird_movement_1::bind(Binding<bird_movement_1>& b) {
    b.field("MyMinSpeed", &bird_movement_1::MyMinSpeed)
        .field("MyMaxSpeed", &bird_movement_1::MyMaxSpeed)
        .field("SumSpeed", &bird_movement_1::SumSpeed)
        .field("MyGlows", &bird_movement_1::MyGlows)
        .field("isDuck", &bird_movement_1::isDuck)
        .field("animations", &bird_movement_1::animations)
        .field("anim", &bird_movement_1::anim)
        .field("attack_mode", &bird_movement_1::attack_mode)
        .field("is_effect_called", &bird_movement_1::is_effect_called)
        .field("final_target", &bird_movement_1::final_target)
        .field("killing_progress", &bird_movement_1::killing_progress)
        .field("ObjectInfronOfPlayer", &bird_movement_1::ObjectInfronOfPlayer)
        .field("Initialpos", &bird_movement_1::Initialpos)
        .field("flyingSkarn", &bird_movement_1::flyingSkarn)
        .field("FlyChilObj", &bird_movement_1::FlyChilObj)
        .field("Pointeroffset", &bird_movement_1::Pointeroffset);
    b.op<&bird_movement_1::SelectNextPoint>("SelectNextPoint")
        .op<&bird_movement_1::GoToPickingPoint>("GoToPickingPoint")
        .op<&bird_movement_1::GoBackPlease>("GoBackPlease")
        .op<&bird_movement_1::offPointer>(op::offPointer)
        .op<&bird_movement_1::OffGlowsAndJustActiveOne>(op::OffGlowsAndJustActiveOne)
        .op<&bird_movement_1::ApplyAttackEffect>(op::ApplyAttackEffect)
        .op<&bird_movement_1::MakeDamagePlayer>(op::MakeDamagePlayer)
        .op<&bird_movement_1::after_few>(op::after_few)
        .op<&bird_movement_1::start_killing_player>(msg::start_killing_player)
        .op<&bird_movement_1::start_shooting>(msg::start_shooting)
        .op<&bird_movement_1::next_pt>(op::next_pt)
        .op<&bird_movement_1::onCine>("onCine")
        .op<&bird_movement_1::GoFail>("GoFail");
}

// ---- lifecycle -------------------------------------------------------------------------------

void bird_movement_1::on_enable() {
    set_walk_speed(random().range_float(MyMinSpeed, MyMaxSpeed));
    Called = false;
    for (const ObjectRef& glow : MyGlows) set_shown(glow, false);
}

void bird_movement_1::start() {
    World& w = world();
    player = w.find_with_tag(tag::Player);
    ingame_sc = component_on_tagged<InGameGUI>(w, tag::ingamegui);
    if (auto* layout = component_on_tagged<array_start_pos>(w, tag::env)) chasing_speed = layout->speed_of_chasing;
    fill_waypoints(tag::bird_moving_container, way_points);
    fill_waypoints(tag::bird_movingback_container, GoingBack_way_points);
    if (!animations.empty() && animations.front() == "inflate") {
        if (auto* clips = game_object().get_component_in_children<LegacyAnimation>()) clips->play("inflate");
        invoke(op::next_pt, 1);
    }
    SelectNextPoint();
}

// The first-level tutorial hold happens once per installation.
void bird_movement_1::on_disable() {
    auto& prefs = world().system<PrefStore>();
    // The key is written when a creature is disabled, not when the hold begins. Once it exists,
    // chase_step passes over its tutorial branch, and a later disable changes nothing here.
    if (prefs.has_key(key::FirstLevelTut)) return;
    prefs.set_int(key::FirstLevelTut, 1);
    isFirstLevelTutStarted = false;
}

// Lists the container first and then its whole subtree, parents before children. Children are
// pushed in reverse because the stack gives back the last one first: a container with A (holding
// A1) and B yields container, A, A1, B. If the container is not found, the list stays as it was.
void bird_movement_1::fill_waypoints(Name container_tag, std::vector<ObjectRef>& list) const {
    GameObject* container = world().find_with_tag(container_tag);
    if (!container) {
        log_line("Birds Flying Container Could not found");
        return;
    }
    list.clear();
    std::vector<Transform*> pending{&container->transform()};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        list.push_back(t->game_object().ref());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
    }
}

// Keeps the field, the animator parameter and the agent at one speed, so the gait matches the
// ground covered. The places that halt the creature set just the agent's speed to 0 and leave
// MySpeed alone.
void bird_movement_1::set_walk_speed(float speed) {
    MySpeed = speed;
    if (Animator* a = anim.get()) a->set_float("WalkSpeed", speed);
    if (NavAgent* agent = agent_of(game_object())) agent->speed = speed;
}

enemy_damage* bird_movement_1::damage() const { return game_object().get_component<enemy_damage>(); }

bool bird_movement_1::is_dead() const {
    const enemy_damage* d = damage();
    return d && d->is_dead;
}

// ---- waypoints -------------------------------------------------------------------------------

int bird_movement_1::draw_waypoint(const std::vector<ObjectRef>& list) const {
    const int n = static_cast<int>(list.size());
    // Index 0 is the container. With a single waypoint there is nothing else to draw.
    if (n < 2) return -1;
    if (n == 2) return 1;
    // Three or more entries leave at least two to draw from, so the loop ends. With two, drawing 1
    // while current_pt is already 1 could repeat without end, which the return above prevents.
    int r = current_pt;
    while (r == current_pt) {
        r = random().range_int(1, n);
        if (r >= n) r = 0;
    }
    return r;
}

// An index of -1, from a draw with nothing to choose, or a point that is gone leaves the target
// and destination as they were. current_target is kept beside the agent's destination because the
// arrival tests measure against it.
void bird_movement_1::head_for(const std::vector<ObjectRef>& list, int index) {
    GameObject* point = index >= 0 ? list[static_cast<std::size_t>(index)].get() : nullptr;
    if (!point) return;
    current_pt = index;
    current_target = point->transform().position();
    if (NavAgent* agent = agent_of(game_object())) agent->set_destination(current_target);
}

// A chaser keeps its destination: for it this call does no more than set is_moving.
void bird_movement_1::SelectNextPoint() {
    if (!GoingToPick) head_for(way_points, draw_waypoint(way_points));
    is_moving = true;
}

void bird_movement_1::GoBackPlease() {
    if (GoingBack_way_points.empty()) return;
    head_for(GoingBack_way_points, draw_waypoint(GoingBack_way_points));
    set_walk_speed(random().range_float(flee_speed_factor * MyMinSpeed, flee_speed_factor * MyMaxSpeed));
    if (Animator* a = anim.get()) a->set_trigger("run");
    is_moving = true;
    MakeGoBack = true;
}

// ---- chase -----------------------------------------------------------------------------------

void bird_movement_1::GoToPickingPoint() {
    is_moving = false;
    GoingToPick = true;
    if (Called) return;
    // There are two goals: the agent runs towards the player's position, while chase_step measures
    // its distances to current_target, the picking point.
    if (GameObject* point = pickingPoint.get()) current_target = point->transform().position();
    if (GameObject* p = player.get())
        if (NavAgent* agent = agent_of(game_object())) agent->set_destination(p->transform().position());
    if (flyingSkarn) SkarnPositionAjust = true;
    // SumSpeed shifts the whole range: speeds of 3 to 5 with a SumSpeed of 2 are drawn from 5 to
    // 7.
    set_walk_speed(random().range_float(MyMinSpeed + SumSpeed, MyMaxSpeed + SumSpeed));
    if (Animator* a = anim.get()) a->set_trigger("run");
    is_moving = true;

    CanPoint = true;
    if (InGameGUI* gui = ingame_sc.get()) set_shown(gui->PointerForDragon, true);
    move_pointer();  // in place from its first frame, not at the centre of the screen
    invoke(op::offPointer, 4);

    // The number of hits is settled once, at the start of the chase, because three things must
    // agree on it: the stored type, the tutorial panel and the number of lit markers.
    const int hits = hits_for_this_chase();
    auto* properties = game_object().get_component<enemy_properties>();
    const DragonType type = hit_type_for(hits);
    if (properties) properties->MyType = type;
    trace(world(), "chase_start", {{"creature", game_object().path()}, {"hit_type", std::string(hit_type_name(type))}});

    InGameGUI* gui = ingame_sc.get();
    // When several hits are needed, the lit markers all show for 3 seconds before
    // OffGlowsAndJustActiveOne hands them to keep_first_marker.
    if (type == DragonType::DoubleShotEnemy) {
        invoke(op::OffGlowsAndJustActiveOne, 3);
        if (gui) set_shown(gui->TwoPartsTut, true);
    } else if (type == DragonType::TripleShotEnemy) {
        invoke(op::OffGlowsAndJustActiveOne, 3);
        if (gui) set_shown(gui->ThreeShotTut, true);
    }
    // This relies on the enumerators counting 0, 1, 2 from SingleShotEnmey: a triple gives 2 + 1 =
    // 3 markers. Reordering them would light the wrong number.
    light_markers(static_cast<int>(type) + 1);
}

// Entry k of the first wave, k being the number of chasers already killed.
int bird_movement_1::hits_for_this_chase() const {
    const auto* layout = component_on_tagged<array_start_pos>(world(), tag::env);
    const LionWaveInfo* wave = layout ? layout->first_wave() : nullptr;
    if (!wave || wave->LionsToChase.empty()) return 1;
    // With 5 to be killed and 3 still to go, k is 2 and the third entry is used. The clamp makes a
    // short list repeat its last entry and holds a negative k at the first.
    const int k = layout->howManyEneiesToBeKilled - array_start_pos::EnemiesToKillInThisLevel;
    const int last = static_cast<int>(wave->LionsToChase.size()) - 1;
    return wave->LionsToChase[static_cast<std::size_t>(std::clamp(k, 0, last))].HitPoints;
}

// Lights `count` distinct markers drawn at random, in the order they must be hit; never more
// than the body carries.
void bird_movement_1::light_markers(int count) {
    // Only markers that are not yet lit can be drawn, and each one drawn leaves the list, so none
    // is picked twice. With two dark markers and a count of 3, two are lit.
    std::vector<GameObject*> dark;
    for (const ObjectRef& glow : MyGlows)
        if (GameObject* g = glow.get(); g && !g->active_self()) dark.push_back(g);
    for (int i = 0; i < count && !dark.empty(); ++i) {
        const int pick = random().range_int(0, static_cast<int>(dark.size()));
        GameObject* marker = dark[static_cast<std::size_t>(pick)];
        marker->set_active(true);
        MyGlowsToActive.push_back(marker->ref());
        dark.erase(dark.begin() + pick);
    }
}

void bird_movement_1::OffGlowsAndJustActiveOne() { keep_first_marker(ingame_sc.get(), MyGlowsToActive); }

void bird_movement_1::offPointer() {
    CanPoint = false;
    if (InGameGUI* gui = ingame_sc.get()) set_shown(gui->PointerForDragon, false);
}

// ---- each frame ------------------------------------------------------------------------------

void bird_movement_1::update() {
    move_pointer();
    // While a shot is filmed the creature stands still, its agent and a flyer's body too: the
    // bullet flies to where the creature was when the shot was taken.
    const bool filming = film_hold_.step(last_shot_film_playing(world()), agent_of(game_object()));
    if (flyingSkarn && SkarnPositionAjust && !filming) descend();
    const enemy_damage* d = damage();
    if (d && d->canRotateAndMoveTillPlayer && ObjectInfronOfPlayer) landing_run();
    // The pointer, the film hold, the descent and the landing above run even for a held creature;
    // the steps, the ammunition offer and the capture below do not.
    if (Fallen || held()) return;
    if (is_moving) {
        ++frame_counter;
        if (GoingToPick || MakeGoBack) {
            if (!chase_step()) return;
        } else {
            wander_step();
        }
    } else if (attack_mode) {
        attack_run();
    }
    offer_ammo();
    if (!is_moving && !attack_mode && !kill_the_player) return;
    capture_and_flee_arrival();
}

void bird_movement_1::move_pointer() {
    if (!CanPoint) return;
    InGameGUI* gui = ingame_sc.get();
    Camera* cam = Camera::main(world());
    GameObject* pointer = gui ? gui->PointerForDragon.get() : nullptr;
    RectTransform* canvas = gui ? gui->CanvasRect.get() : nullptr;
    if (!pointer || !cam || !canvas) return;
    if (auto* arrow = pointer->get_component<charger_pointer>()) return arrow->point_at(*cam, transform().position(), Pointeroffset);
    const vec3 v = cam->world_to_viewport_point(transform().position());
    // The pointer is placed in canvas units, so the canvas is measured in them too.
    const vec2 area = canvas->rect_size();
    // Viewport coordinates of 0 to 1 are shifted to run from the centre: 0.75 across a width of
    // 800 gives 600 - 400 = 200, and the offset is added to that.
    const vec2 at{v.x * area.x - area.x / 2 + Pointeroffset.x, v.y * area.y - area.y / 2 + Pointeroffset.y};
    if (auto* rect = pointer->get_component<RectTransform>())
        rect->anchored_position = at;
    else
        pointer->transform().set_local_position(vec3(at, 0));
}

void bird_movement_1::descend() {
    GameObject* body = FlyChilObj.get();
    if (!body) return;
    Transform& t = body->transform();
    // The body sinks 0.7 units a second towards a local height of 3, so 7 units take 10 seconds.
    // The test that ends it uses the world height, so it also depends on where the parent stands.
    t.set_local_position(move_towards(t.local_position(), vec3(0, 3, 0), 0.7f * time().delta));
    if (t.position().y < 1.5f) SkarnPositionAjust = false;
}

// Must be called with ObjectInfronOfPlayer set, as update does. landing_step returns true while
// the run lasts; Fallen is set before touch_down, which therefore happens once.
void bird_movement_1::landing_run() {
    const vec3 spot = ObjectInfronOfPlayer.get()->transform().position();
    if (landing_step(transform(), Initialpos, spot, TimerForlerp, time().delta)) return;
    if (Fallen) return;
    Fallen = true;
    touch_down(game_object(), ingame_sc.get());
    DragonReachedPoint = true;
}

// The latch holds just the creatures that are not chasing. A chaser gets through to chase_step,
// which makes its own test of it.
bool bird_movement_1::held() const {
    return isFirstLevelTutStarted || isGetHit || (Called && !GoingToPick) || golden_shot_in_flight();
}

// Returns false only when an attack is latched, which makes update end the frame before the offer
// and the capture. For a dead creature or a killed player it returns true, so the rest of update
// still runs. The tutorial comes first: while its key is absent, coming within tutorial_distance
// halts the creature instead of letting it attack.
bool bird_movement_1::chase_step() {
    if (player_killed || is_dead()) return true;
    if (Called) return false;
    const float d = distance(transform().position(), current_target);
    if (d < tutorial_distance && !world().system<PrefStore>().has_key(key::FirstLevelTut)) {
        is_moving = false;
        attack_mode = false;
        isFirstLevelTutStarted = true;
        if (NavAgent* agent = agent_of(game_object())) agent->speed = 0;
        if (Animator* a = anim.get()) a->set_trigger("Idle");
        if (InGameGUI* gui = ingame_sc.get()) set_shown(gui->FirstLevelTut, true);
    } else if (d < attack_distance) {
        start_attack();
    }
    return true;
}

void bird_movement_1::wander_step() {
    if (frame_counter < 5 || player_killed) return;
    frame_counter = 0;
    if (distance(transform().position(), current_target) <= waypoint_reached) SelectNextPoint();
}

// ---- attack ----------------------------------------------------------------------------------

void bird_movement_1::start_attack() {
    // With the latch up, chase_step starts no further attack, for this creature or another, while
    // the delayed check is pending.
    Called = true;
    set_time_scale(world(), 0.2f);
    if (InGameGUI* gui = ingame_sc.get())
        for (const ObjectRef& o : gui->ThingsToOffOnSlowMo) set_shown(o, false);
    if (Animator* a = anim.get()) a->set_trigger("attack");
    invoke(op::ApplyAttackEffect, attack_check_delay);
}

// Settles the attack once attack_check_delay has passed. The starter's list decides whether the
// creature still counts; is_dead is asked when no starter is found. If it still counts, the
// effects are shown, the blow is scheduled and Called stays set.
void bird_movement_1::ApplyAttackEffect() {
    // Killed in the slow-motion window: the attack comes to nothing.
    const auto* starter = component_on_tagged<game_starter>(world(), tag::starter);
    const bool still_listed = starter ? starter->holds_bird(game_object()) : !is_dead();
    if (!still_listed) {
        // No attack is under way any more: left set, the latch would hold every other
        // creature where it stands and the next chaser would never run, so a level whose
        // attacker was shot in time could never be won.
        Called = false;
        set_time_scale(world(), 1);
        // Play goes on: the controls put away for the slow motion come back.
        if (InGameGUI* gui = ingame_sc.get())
            for (const ObjectRef& o : gui->ThingsToOffOnSlowMo) set_shown(o, true);
        return;
    }
    shake_main_camera(world());
    if (GameObject* p = player.get())
        if (auto* health = p->get_component<player_damage_controller>()) {
            set_shown(health->MyScratchedScreen, true);
            set_shown(health->MyDieCamera, true);
        }
    set_time_scale(world(), 1);
    invoke(op::MakeDamagePlayer, 2.2f);
}

// Two delayed calls lead here: one after an attack takes effect, the other after a fleeing
// creature reaches its point.
void bird_movement_1::MakeDamagePlayer() { deal_lethal_blow(player.get(), "creature"); }

void bird_movement_1::attack_run() {
    transform().look_at(final_target);
    transform().set_position(move_towards(transform().position(), final_target, chasing_speed * time().delta));
    if (++frame_counter < 5) return;
    frame_counter = 0;
    const float d = distance(transform().position(), final_target);
    GameObject* effect = world().find_with_tag(tag::enemy_effect_controller);
    const ObjectRef animator_object = anim ? anim->game_object().ref() : game_object().ref();
    // The distance is checked on every fifth frame. is_effect_called keeps the near message to
    // one; arrival sends the message again and ends attack_mode. Checks at 1.5, 1.2 and 0.4 send,
    // skip and send.
    if (d < 2 && !is_effect_called) {
        is_effect_called = true;
        if (effect) effect->send_message(msg::start_the_effect, animator_object);
    }
    if (d < 0.5f) {
        attack_mode = false;
        if (effect) effect->send_message(msg::start_the_effect, animator_object);
    }
}

void bird_movement_1::start_killing_player() {
    kill_the_player = true;
    capture_position_ = transform().position();
}

void bird_movement_1::capture_and_flee_arrival() {
    // The capture waits until both the request and the full progress are there, and clears the
    // request so that the message is not repeated on the next frame.
    if (kill_the_player && killing_progress >= 1) {
        player_killed = true;
        kill_the_player = false;
        set_time_scale(world(), 1);
        if (GameObject* p = player.get()) p->send_message(msg::kill_the_player);
    }
    // Clearing MakeGoBack keeps the delayed blow from being scheduled again on each frame spent
    // near the point.
    if (MakeGoBack && distance(transform().position(), current_target) < flee_reached) {
        if (NavAgent* agent = agent_of(game_object())) agent->speed = 0;
        MakeGoBack = false;
        invoke(op::MakeDamagePlayer, 1.5f);
    }
}

// ---- out of ammunition -----------------------------------------------------------------------

void bird_movement_1::offer_ammo() {
    // The offer is claimed now and shown half a second later by after_few; without a claim nothing
    // is scheduled.
    if (claim_ammo_offer(game_object(), player.get(), players_gun, ingame_sc.get())) invoke(op::after_few, 0.5f);
}

void bird_movement_1::after_few() {
    if (InGameGUI* gui = ingame_sc.get()) gui->get_Paid_Life();
}

// ---- cues from animations and cut-scenes -----------------------------------------------------

void bird_movement_1::onCine() { play_egg_scene(game_object(), ingame_sc.get(), isDuck); }

void bird_movement_1::GoFail() { fail_level(world()); }

// A walk speed is drawn between the two, so they must come in order and stay on the ground.
void bird_movement_1::validate(DataCheck& check) const {
    // The test is negated so that a NaN speed fails too, since comparisons with NaN are false. It
    // checks the lower end of one field and the upper end of the other; the order test below
    // closes the gap. Speeds of 60 and 40 pass here and fail there.
    if (!(MyMinSpeed >= 0 && MyMaxSpeed <= 100))
        check.fail("fields 'MyMinSpeed', 'MyMaxSpeed': speeds are 0..100");
    if (MyMinSpeed > MyMaxSpeed) check.fail("field 'MyMinSpeed': above MyMaxSpeed");
}

FH_REGISTER_COMPONENT(bird_movement_1);

}  // namespace fh
