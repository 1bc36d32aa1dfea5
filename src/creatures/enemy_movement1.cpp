/*
 * Drives a soldier as a set of states stepped from update: death first, then the film hold, then
 * wandering or firing. Position providers answer through the two set_next_firing_pos callbacks,
 * which store a spot and its pool index, and start_firing makes the one-way switch from wandering
 * to firing. The animator gives the feedback: a phase sets a bool, waits until a tagged state is
 * seen, and often ends when that state is left, so the bool and tag names here must match the
 * animator's.
 */
#include "creatures/enemy_movement1.h"

#include "creatures/creature_links.h"
#include "creatures/dest_positions.h"
#include "creatures/enemy_damage.h"
#include "creatures/position_distributor.h"
#include "creatures/target_properties.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/nav/nav_agent.h"
#include "level/game_names.h"
#include "level/player_damage_controller.h"
#include "weapon/last_shot_film.h"

namespace fh {

namespace {

// Along the ground: the nav mesh sits a little above or below the marker that names a spot.
float ground_distance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void enemy_movement1::bind(Binding<enemy_movement1>& b) {
    b.field("looks_before_spotting", &enemy_movement1::looks_before_spotting)
        .field("alarm_radius", &enemy_movement1::alarm_radius)
        .field("hit_chance", &enemy_movement1::hit_chance)
        .range(0, 1)
        .field("shot_damage", &enemy_movement1::shot_damage)
        .field("firing_speed", &enemy_movement1::firing_speed);
    b.op<&enemy_movement1::start_firing>("start_firing")
        .op<&enemy_movement1::move_firing_positions>(op::move_firing_positions)
        .op<&enemy_movement1::golden_shot_stop_navmesh_agent>(msg::golden_shot_stop_navmesh_agent)
        .op<&enemy_movement1::shoot_at_player>("shoot_at_player");
}

void enemy_movement1::start() {
    World& w = world();
    anim = game_object().get_component_in_children<Animator>();
    navmesh = game_object().get_component<NavAgent>();
    en_dam = game_object().get_component<enemy_damage>();
    player_look_pos = w.find_with_tag(tag::Player);
    pos_dest = component_on_tagged<position_distributor>(w, tag::dest_wand);
    dest_positions_script = component_on_tagged<dest_positions>(w, tag::dest_pos);
    // The agent is looked up before this request because the answer steers it.
    if (position_distributor* provider = pos_dest.get())
        provider->get_random_position(game_object(), recieve_pos_wand);
    else
        log_line("soldier found no wandering positions (dest_wand)");
}

// Positions go back to their pools with the soldier, so later waves find them free.
void enemy_movement1::on_destroy() { release_positions(); }

// Both indices end at -1, so a second call, at death and then from on_destroy, does not give back
// a spot that another soldier may hold by then.
void enemy_movement1::release_positions() {
    if (position_distributor* provider = pos_dest.get()) provider->release_position(recieve_pos_wand);
    if (dest_positions* provider = dest_positions_script.get()) provider->release_position(recieve_pos_firing);
    recieve_pos_wand = recieve_pos_firing = -1;
}

// ---- answers of the providers ----------------------------------------------------------------

void enemy_movement1::set_next_firing_pos(const ObjectRef& spot, int index) {
    if (firing_mode_activated) {
        // Asked before the firing cycle began: the spot is not wanted any more.
        if (position_distributor* provider = pos_dest.get()) provider->release_position(index);
        // The late index is not stored in recieve_pos_wand, so nothing after this point could give
        // it back.
        return;
    }
    target_transform = spot;
    recieve_pos_wand = index;
    if (stop_next_pos) return;
    GameObject* point = spot.get();
    if (!point) return;
    target_point_wand = point->transform().position();
    if (NavAgent* agent = navmesh.get()) {
        agent->set_destination(target_point_wand);
        agent->resume();
    }
}

// Keeps a copy of the spot's position and starts the run 0.1 s later by operation name. If the
// spot object is gone, the former target point stays in force.
void enemy_movement1::set_next_firing_pos_for_firing(const ObjectRef& spot, int index) {
    target_transform_for_firing = spot;
    recieve_pos_firing = index;
    if (GameObject* point = spot.get()) target_point_firing = point->transform().position();
    invoke(op::move_firing_positions, 0.1f);
}

void enemy_movement1::move_firing_positions() {
    // The delayed call can land after the soldier has died; without this check a dead one would be
    // sent running again.
    if (is_soldier_dead) return;
    set_bool("after_fire_simple_run", true);
    set_bool("crouch", false);
    // Each new spot: turn to the post once on arrival, and step out once at a pillar.
    firsttime_look_towards_player_bool = true;
    one_time = false;
    if (NavAgent* agent = navmesh.get()) {
        agent->set_destination(target_point_firing);
        agent->resume();
    }
}

// ---- each frame -------------------------------------------------------------------------------

void enemy_movement1::update() {
    // Death comes before the film hold, so a soldier killed by the filmed shot can fall while the
    // film still runs.
    if (check_death()) return;
    // A film of the last shot holds every soldier where it stands; play goes on after it.
    const bool filming = film_hold_.step(last_shot_film_playing(world()), navmesh.get());
    if (filming) return;
    if (resume_after_film_) take_up_route();
    // Arrival at a wandering spot is tested on every fifth update only; a look-around in progress
    // is watched on each one.
    if (++counter >= 5) {
        counter = 0;
        look_around_step();
    }
    if (seeing_around) watch_look_around();
    // The cycle depends on having a firing spot, not on firing_mode_activated, so none of it runs
    // until the provider has answered.
    if (target_transform_for_firing) firing_cycle();
}

// Returns true on every call once the soldier is dead; the pose, the alarm and the release of
// positions happen only on the call that first sees is_dead.
bool enemy_movement1::check_death() {
    if (is_soldier_dead) return true;
    const enemy_damage* damage = en_dam.get();
    if (!damage || !damage->is_dead) return false;
    is_soldier_dead = true;
    // The body falls on its back; the root keeps its place and its colliders until removed.
    if (Transform* body = transform().child(0)) body->set_local_euler_angles({-80, 0, 0});
    alarm_comrades();
    release_positions();
    // A soldier without a path skips this block and stays enabled; its later updates end at the
    // is_soldier_dead check.
    NavAgent* agent = navmesh.get();
    if (agent && agent->has_path()) {
        agent->stop();
        agent->reset_path();
        agent->set_enabled(false);
        world().destroy(*agent);
        set_enabled(false);
    }
    return true;
}

void enemy_movement1::alarm_comrades() {
    const vec3 here = transform().position();
    // Copied: a comrade that starts firing changes no tags, but the walk must not depend on it.
    const std::vector<GameObject*> soldiers = world().find_all_with_tag(tag::enemy_soldier);
    // Child objects can carry the same tag, so only roots are considered. The distance is in three
    // dimensions and includes the limit: at a radius of 30, a comrade exactly 30 away is alarmed.
    // The alarm does not spread further, because start_firing alarms nobody.
    for (GameObject* other : soldiers) {
        if (other == &game_object() || other->transform().parent()) continue;
        auto* comrade = other->get_component<enemy_movement1>();
        if (!comrade || comrade->firing_mode_activated || comrade->is_soldier_dead) continue;
        if (distance(here, other->transform().position()) <= alarm_radius) comrade->start_firing();
    }
}

// Stops the soldier at its spot and asks for one of the two looks. The animator may enter the
// tagged state only later, so seeing_around waits for the tag and this step repeats until then;
// setting it at once would make watch_look_around take the look as finished.
void enemy_movement1::look_around_step() {
    if (seeing_around || firing_mode_activated) return;
    if (!target_transform || ground_distance(transform().position(), target_point_wand) > arrived) return;
    halt();
    const char* look = altering_look_here_there == 0 ? "look_here_there" : "idle_look";
    set_bool(look, true);
    if (state_is(altering_look_here_there == 0 ? "look_here_there_tag" : "idle_look_tag")) seeing_around = true;
}

// Leaving the tagged state means that the look is over. The selector then flips between 0 and 1,
// so the next spot gets the other look. With looks_before_spotting at 2, the first finished look
// leads to a new spot and the second to start_firing.
void enemy_movement1::watch_look_around() {
    if (state_is(altering_look_here_there == 0 ? "look_here_there_tag" : "idle_look_tag")) return;
    seeing_around = false;
    set_bool(altering_look_here_there == 0 ? "look_here_there" : "idle_look", false);
    altering_look_here_there = 1 - altering_look_here_there;
    if (++looks_done >= looks_before_spotting) {
        start_firing();
        return;
    }
    if (position_distributor* provider = pos_dest.get()) provider->get_random_position(game_object(), recieve_pos_wand);
}

// ---- the firing cycle -------------------------------------------------------------------------

void enemy_movement1::start_firing() {
    if (is_soldier_dead) return;
    firsttime_look_towards_player_bool = true;
    firing_mode_activated = true;
    stop_next_pos = true;
    seeing_around = false;
    set_bool("look_here_there", false);
    set_bool("idle_look", false);
    if (!state_is("hit_tag")) set_bool("scared_run", true);
    // This flag starts true and is cleared by the first call, so the release and the request below
    // happen once, however often the look count, a comrade's death or a message calls this method.
    if (!is_firing_mode_already_on) return;
    is_firing_mode_already_on = false;
    // The wandering spot is free for others from now on.
    if (position_distributor* provider = pos_dest.get()) provider->release_position(recieve_pos_wand);
    // With -1 here, a later release_positions cannot free the wandering spot under its next
    // holder.
    recieve_pos_wand = -1;
    if (Animator* a = anim.get()) a->play("Scared run (no gun)2", 0);
    if (dest_positions* provider = dest_positions_script.get())
        provider->get_random_position_for_firing(game_object(), recieve_pos_firing);
    else
        log_line("soldier found no firing positions (dest_pos)");
}

void enemy_movement1::firing_cycle() {
    if (++counter_firing_mode >= 5) {
        counter_firing_mode = 0;
        // Once it steps out from a pillar it is still near the spot: arriving there again would
        // stop it on its way out and leave it hidden behind the pillar for good.
        if (!crouching && !pillar_bool && ground_distance(transform().position(), target_point_firing) <= arrived)
            arrive_at_firing_position();
    }
    pillar_run();
    // While crouching is set, leaving the firing state counts as one burst. Clearing the flag lets
    // the arrival step set it again when the state returns, so each round through the state adds
    // one to fifteen_times.
    if (crouching && !state_is("firing_stand_tag")) {
        turn_to_player_once();
        crouching = false;
        ++fifteen_times;
        set_bool("crouch", false);
    }
    count_bursts();
}

// Picks the stance from the spot's target_properties: crouched at a blocker, idle at a pillar,
// merely halted at anything else. It runs again on later arrival tests until crouching or
// pillar_bool is set, because the animator takes time to reach the awaited state.
void enemy_movement1::arrive_at_firing_position() {
    halt();
    set_bool("after_fire_simple_run", false);
    set_bool("scared_run", false);
    GameObject* spot = target_transform_for_firing.get();
    auto* cover = spot ? spot->get_component<target_properties>() : nullptr;
    if (cover && cover->is_blocker) {
        turn_to_player_once();
        set_bool("crouch", true);
        set_bool("one_frame", true);
        set_bool("after_fire_simple_run", false);
    } else if (cover && cover->is_pillar) {
        target_pro_script = cover;
        set_bool("crouch", false);
        set_bool("idle_pillar", true);
        halt();
        // The step out waits for the idle pose to be really playing; pillar_run then acts on the
        // flag within the same firing_cycle call.
        if (state_is("idle_for_pillar")) pillar_bool = true;
    }
    if (state_is("firing_stand_tag")) crouching = true;
}

void enemy_movement1::pillar_run() {
    if (!pillar_bool) return;
    const target_properties* cover = target_pro_script.get();
    GameObject* side = cover ? cover->get_pillar_new_destination() : nullptr;
    // Sends the agent to the pillar's side once per spot; move_firing_positions clears one_time
    // for the next spot.
    if (!one_time) {
        one_time = true;
        if (side) {
            rec_pos_pillar = side->transform().position();
            if (NavAgent* agent = navmesh.get()) {
                agent->set_destination(rec_pos_pillar);
                agent->resume();
            }
        }
        set_bool("idle_pillar", false);
        set_bool("after_pillar_run", true);
    }
    if (++counter_pillar >= 5) {
        counter_pillar = 0;
        if (ground_distance(transform().position(), rec_pos_pillar) <= arrived_at_pillar_side) {
            // Arming the turn again here makes the soldier face the player anew on each of these
            // tests, so its aim follows a player who moves.
            firsttime_look_towards_player_bool = true;
            turn_to_player_once();
            halt();
            set_bool("after_pillar_run", false);
            set_bool("start_fire_for_pillar", true);
            set_bool("one_frame", true);
            if (state_is("firing_stand_tag")) pillar_check = true;
        }
    }
    if (pillar_check && !state_is("firing_stand_tag")) {
        turn_to_player_once();
        ++fifteen_times_pillar;
        set_bool("crouch", false);
    }
}

void enemy_movement1::count_bursts() {
    // Either counter reaching 15 ends the stay: 14 and 0 go on, 15 and 0 move on. Both are cleared
    // so that the next spot starts from zero.
    if (fifteen_times < bursts_per_position && fifteen_times_pillar < bursts_per_position) return;
    fifteen_times = fifteen_times_pillar = 0;
    set_bool("one_frame", false);
    set_bool("start_fire_for_pillar", false);
    set_bool("after_fire_simple_run", true);
    // Until the first stay is completed the agent keeps the speed it came with.
    if (NavAgent* agent = navmesh.get()) agent->speed = firing_speed;
    // If crouching or pillar_bool stayed set, firing_cycle would skip the arrival test at the next
    // spot.
    pillar_bool = pillar_check = crouching = false;
    next_firing_position();
}

void enemy_movement1::next_firing_position() {
    if (dest_positions* provider = dest_positions_script.get())
        provider->get_random_position_for_firing(game_object(), recieve_pos_firing);
}

// ---- the rifle ------------------------------------------------------------------------------

void enemy_movement1::shoot_at_player() {
    if (is_soldier_dead) return;
    GameObject* player = player_look_pos.get();
    auto* health = player ? player->get_component<player_damage_controller>() : nullptr;
    if (!health || health->is_player_dead) return;
    // The player cannot act while a film runs: nobody fires at the post meanwhile.
    if (last_shot_film_playing(world())) return;
    // At a hit_chance of 0.3, a draw of 0.29 hits and a draw of 0.3 misses. A miss is traced too,
    // with damage 0.
    const bool hit = random().range_float(0, 1) < hit_chance;
    trace(world(), "soldier_fire", {{"damage", hit ? double(shot_damage) : 0.0}});
    if (hit) health->make_damage(shot_damage);
}

// The golden shot stops the soldier; should it live through the film, it goes on its way.
void enemy_movement1::golden_shot_stop_navmesh_agent() {
    // The destination is saved before halt resets the path. When the film hold reports that it had
    // already stopped the agent, the flag stays false and update does not call take_up_route.
    if (NavAgent* agent = navmesh.get(); agent && agent->has_path()) {
        resume_after_film_ = !film_hold_.was_stopped();
        way_before_film_ = agent->destination();
    }
    halt();
}

void enemy_movement1::take_up_route() {
    resume_after_film_ = false;
    if (NavAgent* agent = navmesh.get()) {
        agent->set_destination(way_before_film_);
        agent->resume();
    }
}

// ---- helpers -------------------------------------------------------------------------------

void enemy_movement1::turn_to_player_once() {
    // Acts once for each time the flag is armed, which start_firing, move_firing_positions and
    // pillar_run do.
    if (!firsttime_look_towards_player_bool) return;
    firsttime_look_towards_player_bool = false;
    GameObject* player = player_look_pos.get();
    if (!player) return;
    vec3 at = player->transform().position();
    // Using the soldier's own height keeps it upright as it turns. The distance check then avoids
    // a look direction of zero length when the player is straight above or below.
    at.y = transform().position().y;
    if (distance(at, transform().position()) > 1e-3f) transform().look_at(at);
}

void enemy_movement1::halt() {
    if (NavAgent* agent = navmesh.get()) {
        agent->reset_path();
        agent->stop();
    }
}

// Without an animator no state ever matches, so the phases that wait for a tag do not begin.
bool enemy_movement1::state_is(const char* tag) const {
    const Animator* a = anim.get();
    return a && a->is_tag(tag);
}

void enemy_movement1::set_bool(const char* name, bool on) {
    if (Animator* a = anim.get()) a->set_bool(name, on);
}

FH_REGISTER_COMPONENT(enemy_movement1);

}  // namespace fh
