#include "app/pilot.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "creatures/animal_movement.h"
#include "creatures/bird_movement_1.h"
#include "creatures/enemy_vehicle.h"
#include "level/array_start_pos.h"
#include "engine/ui/text.h"
#include "app/ui_fingers.h"
#include "level/game_names.h"
#include "weapon/last_shot_film.h"

namespace fh {
namespace {

constexpr int look_finger = 201;
constexpr int fire_finger = 202;
constexpr int start_finger = 203;
constexpr int rocket_finger = 204;
constexpr int medic_finger = 205;
constexpr int scope_finger = 206;
constexpr int low_health = 35;        // health at which a player reaches for a medic kit
constexpr double no_charger_for = 12;  // real seconds without a charger: the run has stopped
constexpr int spare_creatures = 2;     // left alive beyond the chargers still to come
constexpr double rocket_flight = 2.0;  // real seconds a rocket is given to reach its target
constexpr float rocket_reach = 90;     // a vehicle farther off is left to come closer
// The finger runs half again as fast as the target crosses the view: the view trails the
// finger, and a creature running in close would otherwise stay a step ahead of the crosshair.
constexpr float lead_factor = 1.5f;
// The good pilot plays at a person's pace, with the pauses a person takes (real seconds):
constexpr double react_to_charger = 0.45;  // a charger, lit and pointed out on the HUD, or a walker
                                           // coming straight at the post, is seen at once
constexpr double find_creature_min = 1.0;  // a wandering creature must first be found on the
constexpr double find_creature_max = 2.2;  // field and the scope brought onto it
constexpr double settle_on_idle = 0.35;    // steadying the crosshair on a wandering creature
constexpr double settle_on_charger = 0.1;  // a charger is shot almost as soon as the crosshair is on it
constexpr float aim_error_spread = 0.07f;  // world units: how far off the good pilot's aim falls
// Degrees off a charger's spot beyond which the perfect pilot drags harder in slow motion.
constexpr float slow_motion_far = 3.f;
// A person raises the scope for a target at distance once the view has come round to it, and
// lowers it for a charger close in, where the wide view keeps it in sight, or to look for a
// target the scope's narrow view does not show; in between the scope stays as it is.
constexpr float scope_from = 30;      // world units
constexpr float scope_close = 18;     // world units
constexpr float scope_onto = 10;      // degrees off the crosshair at which the scope goes up
constexpr float scope_lost = 25;      // degrees off at which it comes down to look round
constexpr double scope_press_gap = 0.3;  // real seconds: SCOPE is pressed again only once it has answered
constexpr float crosshair_reach = 2000;  // as far as a bullet carries
constexpr std::uint32_t bullet_layers = ~(1u << layer::shot_through);  // all but the layer the fire ray passes through
constexpr float creature_reach = 3;      // no part of a creature lies farther from the point aimed at

// Degrees of view turned per pixel of drag, as the look controller turns it.
float degrees_per_pixel(const Camera& camera) { return camera.field_of_view / 850.f; }

// Every part of the creature whose name starts so, parents before their children: its glow
// markers ("glow") or its visible bodies ("body").
void parts_named(const GameObject& creature, std::string_view prefix, std::vector<ObjectRef>& out) {
    for (Transform* child : creature.transform().children()) {
        const GameObject& o = child->game_object();
        if (o.name().starts_with(prefix)) out.emplace_back(&o);
        parts_named(o, prefix, out);
    }
}

// Whether the part shows: it and every part between it and the creature are active.
bool shows(const GameObject& part, const Transform& creature) {
    for (const Transform* t = &part.transform(); t && t != &creature; t = t->parent())
        if (!t->game_object().active_self()) return false;
    return true;
}

// The first of the parts that shows: the lit glow marker, or the visible body.
GameObject* first_shown(const std::vector<ObjectRef>& parts, const GameObject& creature) {
    for (const ObjectRef& ref : parts)
        if (GameObject* o = ref.get(); o && shows(*o, creature.transform())) return o;
    return nullptr;
}

// How many of the parts show: the glow markers lit.
int shown_count(const std::vector<ObjectRef>& parts, const GameObject& creature) {
    int n = 0;
    for (const ObjectRef& ref : parts)
        if (const GameObject* o = ref.get(); o && shows(*o, creature.transform())) ++n;
    return n;
}

std::uint64_t key_of(const GameObject& o) {
    const HandleBits bits = ObjectRef(&o).bits();
    return static_cast<std::uint64_t>(bits.index) << 32 | bits.generation;
}

// Yaw and pitch of a direction, in degrees.
vec2 view_angles(vec3 d) {
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)))};
}

// The unit direction of a yaw and pitch, in degrees.
vec3 direction_of(vec2 angles) {
    const vec2 a = glm::radians(angles);
    return {std::cos(a.y) * std::sin(a.x), std::sin(a.y), std::cos(a.y) * std::cos(a.x)};
}

// A change of yaw and pitch taken the short way round.
vec2 short_way(vec2 step) {
    if (step.x > 180) step.x -= 360;
    if (step.x < -180) step.x += 360;
    return step;
}

// A number the HUD shows, or -1 when the label is missing, hidden or not a number.
int hud_number(World& world, const char* path) {
    GameObject* o = world.find(path);
    const Text* label = o && o->active_in_hierarchy() ? o->get_component<Text>() : nullptr;
    if (!label || label->text.empty()) return -1;
    int value = 0;
    for (const char c : label->text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool any_active(World& world, std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (GameObject* o = world.find(p); o && o->active_in_hierarchy()) return true;
    return false;
}

}  // namespace

std::optional<PilotSkill> parse_pilot_skill(const std::string& name) {
    if (name == "perfect") return PilotSkill::Perfect;
    if (name == "good") return PilotSkill::Good;
    if (name == "idle") return PilotSkill::Idle;
    return std::nullopt;
}

Pilot::Pilot(PilotSkill skill, std::uint64_t seed) : skill_(skill), rng_(static_cast<std::uint32_t>(seed * 7919 + 17)) {}

// A second after the result shows, on to the next level after a win, or another try after a
// loss, as a player would press.
bool Pilot::answer_result_panel(World& world) {
    const bool won = view_.won;
    if (!won && !view_.lost) return false;
    release_all(world);
    if (result_seen_ < 0) result_seen_ = world.time().real;
    if (!result_answered_ && world.time().real - result_seen_ >= 1.0)
        result_answered_ = tap_element(world, won ? "/HUD/level_success_panel/next_button" : "/HUD/level_fail_panel/restart_button",
                                       start_finger);
    return true;
}

// Whether the creature, not a rock or a tree, is what stands first on the line to the point:
// a player does not fire into cover.
bool Pilot::in_sight(World& world, vec3 eye, vec3 point, GameObject& creature) {
    const vec3 to = point - eye;
    const float length = glm::length(to);
    if (length < 1e-3f) return true;
    const auto hit = world.system<PhysicsWorld>().raycast(eye, to / length, length + 1.f, bullet_layers);
    return !hit || hit->object->transform().is_child_of(creature.transform());
}

// Where the next spot of a reeling charger will light. The game lights the spots of a chase
// in an order the eye cannot read while two or three are lit at once, and a hit then puts out
// the first of them whichever was struck; so the pilot waits between the spots still in play:
// those seen lit, less the ones struck while they shone alone.
std::optional<vec3> Pilot::spot_to_come(GameObject& creature) const {
    vec3 sum(0);
    int count = 0;
    for (const ObjectRef& spot : seen_lit_) {
        GameObject* o = spot.get();
        if (!o || !o->transform().is_child_of(creature.transform())) continue;
        if (std::find(spent_.begin(), spent_.end(), spot) != spent_.end()) continue;
        sum += o->transform().position();
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<float>(count);
}

bool Pilot::tap_start(World& world) {
    GameObject* start = find_start_control(world);
    return start && tap_element(world, *start, start_finger);
}

// A creature's parts change only when objects are made or destroyed, so what was found stays
// good until the number of objects or the newest of them changes.
void Pilot::note_scene(const World& world) {
    const auto& objects = world.objects();
    const ObjectRef newest = objects.empty() ? ObjectRef() : ObjectRef(objects.back());
    if (objects.size() == scene_objects_ && newest == scene_newest_) return;
    known_.clear();
    scene_objects_ = objects.size();
    scene_newest_ = newest;
}

const Pilot::Known& Pilot::known(GameObject& creature) {
    auto [at, fresh] = known_.try_emplace(key_of(creature));
    Known& k = at->second;
    if (fresh) {
        k.body = creature.get_component<Animator>();
        k.walker = creature.get_component<AnimalMovement>() != nullptr;
        k.flyer = creature.get_component<bird_movement_1>() && !k.walker;
        parts_named(creature, "glow", k.glow);
        parts_named(creature, "body", k.parts);
    }
    return k;
}

// The one place the pilot looks at the game: the panels and HUD labels a player reads, the
// tagged creatures and vehicles on the field and what their look tells (a fire walker walks,
// the wandering creatures fly, a dead one falls), and the goal the level states.
Pilot::View Pilot::see(World& world) {
    View v;
    v.won = any_active(world, {"/HUD/level_success_panel"});
    v.lost = any_active(world, {"/HUD/level_fail_panel"});
    v.paused = any_active(world, {"/HUD/pause_panel"}) || world.time().scale == 0 || last_shot_film_playing(world);
    v.scope_up = any_active(world, {"/HUD/zoom_panel"});
    v.health = hud_number(world, "/HUD/ingame_penel/health_value_count");
    v.medic_kits = hud_number(world, "/HUD/ingame_penel/medi_kit_count");
    if (GameObject* o = world.find("/HUD/ingame_penel/rocket_count"); o && o->active_in_hierarchy())
        if (const Text* label = o->get_component<Text>()) v.rockets = label->text;
    v.rocket_button = any_active(world, {"/HUD/ingame_penel/rocket_button"});
    if (GameObject* o = world.find("/HUD/ingame_penel/ammo_text"))
        if (const Text* label = o->get_component<Text>()) v.ammo = label->text;
    v.chargers_left = array_start_pos::EnemiesToKillInThisLevel;
    v.idle_left = array_start_pos::EnmeisToKilledIdle;
    note_scene(world);
    for (GameObject* creature : world.find_all_with_tag(tag::enemy_soldier)) {
        if (creature->transform().parent()) continue;  // a lit spot on a body, not a creature
        const Known& k = known(*creature);
        const Animator* body = k.body.get();
        v.creatures.push_back({creature, &k, body && body->is_tag("dead")});
    }
    for (GameObject* vehicle : world.find_all_with_tag(tag::vehicle)) {
        const auto* body = vehicle->get_component<enemy_vehicle>();
        v.vehicles.push_back({vehicle, body ? body->aim_point() : vehicle->transform().position()});
    }
    return v;
}

bool Pilot::coming_at_post(const World& world, GameObject& creature, vec3 eye) {
    const ObjectRef ref = creature.ref();
    if (std::find(coming_.begin(), coming_.end(), ref) != coming_.end()) return true;
    const vec3 now = creature.transform().position();
    auto seen = std::find_if(last_place_.begin(), last_place_.end(), [&](const auto& p) { return p.first == ref; });
    if (seen == last_place_.end()) {
        last_place_.emplace_back(ref, now);
        return false;
    }
    const vec3 moved(now.x - seen->second.x, 0, now.z - seen->second.z);
    const vec3 to_post(eye.x - now.x, 0, eye.z - now.z);
    seen->second = now;
    const float dt = world.time().delta;
    const float step = glm::length(moved), far = glm::length(to_post);
    if (dt <= 0 || step < 1e-4f || far < 1e-3f) return false;
    // Faster than a stroll and within a few degrees of the line to the post.
    const bool straight = glm::dot(moved, to_post) / (step * far) > 0.995f && step / dt > 1.f;
    if (straight) coming_.push_back(ref);
    return straight;
}

// The charging creature first, on its lit spot; then a fire walker in sight walking straight
// at the post; otherwise the nearest of the others. A charger whose spot has gone dark (it
// reels from a hit) is watched, not shot: only the lit spot takes a bullet, and a wasted shot
// leaves the bolt back when the spot lights again.
std::optional<Pilot::Aim> Pilot::choose_target(World& world) {
    Camera* camera = Camera::main(world);
    if (!camera) return std::nullopt;
    const vec3 eye = camera->transform().position();
    std::erase_if(last_place_, [](const auto& p) { return !p.first.get(); });
    std::optional<Aim> charger, coming, idle;
    int alive = 0;
    for (const SeenCreature& seen : view_.creatures) {
        GameObject* creature = seen.object;
        const Known& known = *seen.known;
        // A creature seen falling dead is no target any more.
        if (seen.dead) continue;
        // The chargers are drawn from the wandering creatures, known by their look (not
        // walkers or soldiers).
        if (known.flyer) ++alive;
        Aim aim;
        aim.creature = creature;
        if (GameObject* marker = first_shown(known.glow, *creature)) {
            aim.point = marker->transform().position();
            aim.radius = 0.12f;
            aim.marker = true;
            aim.spot = marker;
            aim.alone = shown_count(known.glow, *creature) == 1;
            charger_seen_ = world.time().real;
            if (std::find(seen_lit_.begin(), seen_lit_.end(), aim.spot) == seen_lit_.end()) seen_lit_.push_back(aim.spot);
            if (std::find(chargers_.begin(), chargers_.end(), aim.creature) == chargers_.end())
                chargers_.push_back(aim.creature);
        } else if (GameObject* body = first_shown(known.parts, *creature)) {
            aim.point = body->transform().position();
        } else {
            aim.point = creature->transform().position() + vec3(0, 0.7f, 0);
        }
        aim.hold = !aim.marker && std::find(chargers_.begin(), chargers_.end(), aim.creature) != chargers_.end();
        // While it reels, wait where its next spot will light.
        if (aim.hold)
            if (auto next = spot_to_come(*creature)) aim.point = *next;
        // A fire walker is known by its look; soldiers running up are left to the usual order.
        aim.threat = !aim.marker && !aim.hold && known.walker &&
                     coming_at_post(world, *creature, eye) && in_sight(world, eye, aim.point, *creature);
        std::optional<Aim>& slot = aim.marker || aim.hold ? charger : aim.threat ? coming : idle;
        if (!slot || distance(eye, aim.point) < distance(eye, slot->point)) slot = aim;
    }
    if (charger) return charger;
    if (coming) return coming;
    return idle && idle_kill_wanted(world, alive) ? idle : std::nullopt;
}

// The level's task, as the player is told it: so many chargers and so many idle kills. Past
// the idle kills a player leaves alone the creatures the chargers still to come are drawn
// from, and two more (a shot at a charger can fell a creature behind it), so the run never
// runs dry and the last charger is not the last creature (a last creature dies in a film
// shot, which takes only one of a charger's hits);
// when no charger has come for a long while the run is taken to be over and the rest are shot.
bool Pilot::idle_kill_wanted(const World& world, int alive) const {
    if (view_.idle_left > 0) return true;
    if (alive - spare_creatures > view_.chargers_left) return true;
    return world.time().real - charger_seen_ > no_charger_for;
}

// A vehicle in sight takes a rocket: the pilot reads the rocket count on the HUD, as a player
// would.
// A player watches the rocket in: the vehicle it was fired at stays the target meanwhile.
std::optional<Pilot::Aim> Pilot::choose_vehicle(World& world) const {
    GameObject* watched = rocket_target_.get();
    const auto seen_vehicle = [&](const GameObject* o) {
        return std::any_of(view_.vehicles.begin(), view_.vehicles.end(), [&](const SeenVehicle& v) { return v.object == o; });
    };
    const bool watching = watched && seen_vehicle(watched) && world.time().real - rocket_fired_ < rocket_flight;
    const bool armed = !view_.rockets.empty() && view_.rockets != "0" && view_.rocket_button;
    if (!armed && !watching) return std::nullopt;
    Camera* camera = Camera::main(world);
    if (!camera) return std::nullopt;
    const vec3 eye = camera->transform().position();
    std::optional<Aim> best;
    for (const SeenVehicle& seen : view_.vehicles) {
        GameObject* vehicle = seen.object;
        if (watching && vehicle != watched) continue;
        Aim aim;
        aim.creature = vehicle;
        aim.point = seen.aim_point;
        aim.radius = 1.0f;
        aim.vehicle = true;
        if (distance(eye, aim.point) > rocket_reach || !in_sight(world, eye, aim.point, *vehicle)) continue;
        if (!best || distance(eye, aim.point) < distance(eye, best->point)) best = aim;
    }
    return best;
}

// Low on health, a player presses MED while the HUD shows a medic kit left (with none left
// the button opens the shop instead, so it is not pressed then).
void Pilot::heal_when_low(World& world) {
    if (world.time().real - healed_at_ < 2.0) return;
    const int health = view_.health;
    if (health < 0 || health > low_health || view_.medic_kits < 1) return;
    if (tap_element(world, "/HUD/ingame_penel/medic_button", medic_finger)) healed_at_ = world.time().real;
}

void Pilot::fire_rocket(World& world, const ObjectRef& vehicle) {
    if (world.time().real - rocket_fired_ < rocket_flight) return;
    if (!tap_element(world, "/HUD/ingame_penel/rocket_button", rocket_finger)) return;
    rocket_fired_ = world.time().real;
    rocket_target_ = vehicle;
}

// A moving target is led: the finger also moves as fast as the target crosses the view, so
// the trailing view does not fall behind a creature running in close. Only the target's own
// motion counts, seen from where the eye is now: the eye swings with the view.
vec2 Pilot::lead(vec3 eye, const Aim& aim) {
    const bool same = aim.creature == led_ && aim.spot == led_spot_;
    const vec3 before = led_point_;
    led_ = aim.creature;
    led_spot_ = aim.spot;
    led_point_ = aim.point;
    target_step_ = same ? short_way(view_angles(aim.point - eye) - view_angles(before - eye)) : vec2(0);
    return target_step_ * lead_factor;
}

// The view turns on the look's own steps, and a frame now and then falls between two of them
// and leaves it almost still: of the last two frames' turns, the larger is what the next frame
// will turn.
void Pilot::note_turn(const Transform& view) {
    const vec2 facing = view_angles(view.forward());
    const vec2 turn = short_way(facing - last_facing_);
    last_facing_ = facing;
    step_turn_ = glm::length(turn) > glm::length(last_turn_) ? turn : last_turn_;
    last_turn_ = turn;
}

// What lies first under the crosshair, with the view turned so much further: a lit spot of the
// charger aimed at (any of them takes the bullet, and the hit puts them out in their own
// order), or any part of another target. Another creature or a rock in front would take it.
bool Pilot::under_crosshair(World& world, const Camera& camera, const Aim& aim, vec2 turn) {
    const Screen& screen = world.system<Screen>();
    const Ray ray = camera.screen_point_to_ray(vec2(screen.width() / 2, screen.height() / 2));
    const auto hit = world.system<PhysicsWorld>().raycast(ray.origin, direction_of(view_angles(ray.direction) + turn),
                                                          crosshair_reach, bullet_layers);
    if (!hit || !hit->object->transform().is_child_of(aim.creature.get()->transform())) return false;
    return !aim.marker || hit->object->name().starts_with("glow");
}

// The shot leaves once the view has turned in the frame, so the perfect pilot fires only when
// the crosshair lies on the target now and will still lie on it after the view's next turn,
// whether or not the target has moved on meanwhile as far as it did in the last frame (a flyer
// swooping in its attack crosses the view faster than the view turns).
// The good one fires when its aim is close enough to the point and nothing stands in the way.
// A rocket locks on to the point a vehicle is aimed at, so that point is what must lie close.
// The crosshair is looked at closely only once it is near the creature, so that looking costs
// nothing while the view is still coming round.
bool Pilot::on_target(World& world, const Camera& camera, const Aim& aim, vec3 local) {
    if (aim.hold || local.z <= 0) return false;
    const bool perfect = skill_ == PilotSkill::Perfect;
    const vec2 error = view_angles(local);
    const float range = std::max(0.5f, glm::length(local));
    const auto within = [&](float reach, vec2 off) {
        const float near = glm::degrees(std::atan2(reach, range));
        return std::abs(off.x) < near && std::abs(off.y) < near;
    };
    if (perfect && !aim.vehicle)
        return within(creature_reach, error) && under_crosshair(world, camera, aim, vec2(0)) &&
               under_crosshair(world, camera, aim, step_turn_) &&
               under_crosshair(world, camera, aim, step_turn_ - target_step_) &&
               // Through the scope the view also sways on its own: the spot must hold under
               // twice the motion.
               (!scope_seen_up_ || under_crosshair(world, camera, aim, 2.f * (step_turn_ - target_step_)));
    return within(aim.radius, error) && (!perfect || within(aim.radius, error - step_turn_)) &&
           in_sight(world, camera.transform().position(), aim.point, *aim.creature.get());
}

vec3 Pilot::draw_aim_error() {
    std::normal_distribution<float> off(0.f, aim_error_spread);
    return {off(rng_), off(rng_), 0};
}

// A shot shows as one cartridge fewer on the HUD.
bool Pilot::shot_seen() {
    if (view_.ammo.empty() || view_.ammo == ammo_seen_) return false;
    const bool first = ammo_seen_.empty();
    ammo_seen_ = view_.ammo;
    return !first;
}

// The good pilot takes a moment to steady the crosshair once it first comes onto a target,
// and only then fires whenever it is on; the perfect one fires the moment it is on.
bool Pilot::settled(World& world, bool on_target, bool charger) {
    if (!on_target) return false;
    if (on_target_since_ < 0) on_target_since_ = world.time().real;
    if (skill_ != PilotSkill::Good) return true;
    return world.time().real - on_target_since_ >= (charger ? settle_on_charger : settle_on_idle);
}

// Presses SCOPE when the shot wants the scope other than the screen shows it. True when the
// pilot may fire: at distance only through the raised scope; a charger close in is shot at
// once, the scope going down meanwhile.
bool Pilot::scope_for(World& world, const Aim& aim, float range, float off) {
    const bool up = view_.scope_up;
    if (up != scope_seen_up_) {
        scope_seen_up_ = up;
        on_target_since_ = -1;  // the view has changed: the crosshair is steadied afresh
    }
    const bool close_charger = (aim.marker || aim.hold || aim.threat) && range < scope_close;
    const bool want = close_charger || off > scope_lost ? false : range > scope_from && off < scope_onto ? true : up;
    if (want != up && world.time().real - scope_pressed_ >= scope_press_gap &&
        tap_element(world, "/HUD/ingame_penel/zoom_button", scope_finger))
        scope_pressed_ = world.time().real;
    return want == up || close_charger;
}

bool Pilot::look(World& world, vec2 drag) {
    Input& input = world.system<Input>();
    const Screen& screen = world.system<Screen>();
    const vec2 home(screen.width() * 0.35f, screen.height() * 0.5f);
    // Keep the finger on the open screen: lift it and put it down again near the middle. A
    // drag longer than the open screen from there (the view far round through the scope's
    // narrow view) goes as far as the screen lets it before the finger is lifted.
    const vec2 low(40, 40), high(screen.width() * 0.7f, screen.height() - 40.f);
    const auto outside = [&](vec2 p) { return p.x < low.x || p.y < low.y || p.x > high.x || p.y > high.y; };
    if (look_down_ && outside(look_at_ + drag)) {
        if (look_at_ != home) {
            input.touch_up(look_finger, look_at_);
            look_down_ = false;
            return false;
        }
        float fit = 1;
        for (int i = 0; i < 2; ++i) {
            if (drag[i] < 0) fit = std::min(fit, (low[i] - home[i]) / drag[i]);
            if (drag[i] > 0) fit = std::min(fit, (high[i] - home[i]) / drag[i]);
        }
        drag *= fit;
    }
    const vec2 next = look_at_ + drag;
    if (!look_down_) {
        look_at_ = home;
        input.touch_down(look_finger, look_at_);
        look_down_ = true;
        return false;
    }
    // The view only catches up while the finger moves, so it never quite stands still.
    wiggle_ = -wiggle_;
    look_at_ = next + vec2(0.01f * static_cast<float>(wiggle_), 0);
    input.touch_move(look_finger, look_at_);
    return true;
}

void Pilot::hold_fire(World& world, bool on) {
    if (on == fire_down_) return;
    Input& input = world.system<Input>();
    const auto at = screen_centre(world, "/HUD/ingame_penel/fire_button");
    if (!at) return;
    if (on)
        input.touch_down(fire_finger, *at);
    else
        input.touch_up(fire_finger, *at);
    fire_down_ = on;
}

void Pilot::release_all(World& world) {
    Input& input = world.system<Input>();
    if (look_down_) input.touch_up(look_finger, look_at_);
    look_down_ = false;
    hold_fire(world, false);
}

void Pilot::drive(World& world) {
    if (world.time().frame < 1) return;
    if (!started_) {
        started_ = tap_start(world);
        return;
    }
    if (skill_ == PilotSkill::Idle) return;
    view_ = see(world);
    if (answer_result_panel(world)) return;
    // A paused game or the last shot's film: nothing to do until play returns.
    if (view_.paused) {
        release_all(world);
        return;
    }
    heal_when_low(world);
    Camera* camera = Camera::main(world);
    // A creature charging or walking straight at the post is the deadliest thing on the field:
    // it comes before a vehicle, and a vehicle before the creatures that only wander.
    auto aim = choose_target(world);
    if (!aim || !(aim->marker || aim->hold || aim->threat))
        if (auto vehicle = choose_vehicle(world)) aim = vehicle;
    if (!camera || !aim) {
        release_all(world);
        return;
    }
    // A new target: the good pilot needs a moment to find it and will not aim quite true.
    if (!(aim->creature == tracking_)) {
        tracking_ = aim->creature;
        tracking_since_ = world.time().real;
        aim_error_ = skill_ == PilotSkill::Good ? draw_aim_error() : vec3(0);
        std::uniform_real_distribution<double> find(find_creature_min, find_creature_max);
        on_target_since_ = -1;
        noticed_after_ = aim->marker || aim->hold || aim->threat || aim->vehicle ? react_to_charger : find(rng_);
    }
    if (skill_ == PilotSkill::Good && world.time().real - tracking_since_ < noticed_after_) return;
    if (shot_seen()) {
        // The good pilot sees where its shot went and aims afresh, steadying again after the kick.
        aim_error_ = skill_ == PilotSkill::Good ? draw_aim_error() : vec3(0);
        on_target_since_ = -1;
    }

    const Transform& view = camera->transform();
    const vec3 local = view.inverse_transform_direction(aim->point + aim_error_ - view.position());
    const float yaw_error = glm::degrees(std::atan2(local.x, local.z));
    const float pitch_error = glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    const float per_pixel = degrees_per_pixel(*camera);
    // The view eases towards where the finger has sent it, by a third of the way per step at
    // full speed and slower in slow motion; the pilot keeps in mind what is still to come so
    // that it does not push past the target.
    // A fifth of the way per sixtieth of a second: the view trails the finger, and pushing
    // harder only swings it past the target now that every bit of a drag turns it. Faster
    // frames push less each.
    float gain = 0.19f * std::min(2.f, world.time().unscaled_delta * 60.f);
    // In the attack's slow motion the view follows a drag as slowly as game time runs, and the
    // charger must fall within the moment the slow motion gives: while the crosshair is still
    // well off the spot the perfect pilot drags harder to bring it round in time, and eases
    // off close to it, where pushing harder would only swing the view past.
    const float scale = world.time().scale;
    if (skill_ == PilotSkill::Perfect && (aim->marker || aim->hold) && scale > 0 && scale < 1 &&
        std::max(std::abs(yaw_error), std::abs(pitch_error)) > slow_motion_far)
        gain /= std::sqrt(scale);
    look(world, (vec2(yaw_error, pitch_error) * gain + lead(view.position(), *aim)) / per_pixel);

    note_turn(view);
    // A rocket locks on by itself: the scope is left as it is for a vehicle.
    const bool scoped = aim->vehicle || scope_for(world, *aim, distance(view.position(), aim->point),
                                                  std::max(std::abs(yaw_error), std::abs(pitch_error)));
    const bool fire = scoped && settled(world, on_target(world, *camera, *aim, local), aim->marker || aim->threat || aim->vehicle);
    if (fire && aim->marker && aim->alone && std::find(spent_.begin(), spent_.end(), aim->spot) == spent_.end())
        spent_.push_back(aim->spot);
    if (aim->vehicle) {
        hold_fire(world, false);
        if (fire) fire_rocket(world, aim->creature);
        return;
    }
    hold_fire(world, fire);
}

}  // namespace fh
