#pragma once
// The autoplay pilot: a player outside the game. It sees what a player sees — where the
// creatures and the lit glow marker are on the screen, through the main camera — and plays
// only through the input layer: a finger dragging to aim, the scope button, the fire button
// held down, the start control. It raises the scope for a target at distance and lowers it for
// a charger close in, as a person does. Its skill sets how fast and how exactly it reacts.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace fh {

class Animator;
class Camera;
class GameObject;
class Transform;
class World;

enum class PilotSkill { Perfect, Good, Idle };

std::optional<PilotSkill> parse_pilot_skill(const std::string& name);

class Pilot {
public:
    Pilot(PilotSkill skill, std::uint64_t seed);

    // Looks at the screen and moves its fingers; call before each frame.
    void drive(World& world);

private:
    struct Aim {
        ObjectRef creature;
        vec3 point{0};
        float radius = 0.3f;  // how far off the point a shot still lands
        bool marker = false;  // a lit glow marker, not the body
        bool hold = false;    // followed but not shot
        ObjectRef spot;       // the lit marker aimed at
        bool alone = false;   // the only marker of the creature lit just now
        bool threat = false;  // walking straight at the post
        bool vehicle = false; // a helicopter or armoured car: a rocket, not a bullet
    };
    // What the pilot has made out of a creature: what it is and the parts it shows, each kind
    // in the order a look down the creature's parts meets them.
    struct Known {
        Ref<Animator> body;   // shows when it falls dead
        bool flyer = false;   // one of the wandering creatures the chargers are drawn from
        bool walker = false;  // a fire walker
        std::vector<ObjectRef> glow;   // its glow markers
        std::vector<ObjectRef> parts;  // its visible bodies
    };
    // What the pilot sees in one frame, built once at its start: the panels and HUD numbers
    // on the screen and the creatures and vehicles on the field, each with what its look
    // tells. Every decision below reads this, never the game's own state or classes.
    struct SeenCreature {
        GameObject* object;  // valid for the frame
        const Known* known;
        bool dead = false;  // seen falling dead
    };
    struct SeenVehicle {
        GameObject* object;  // valid for the frame
        vec3 aim_point{0};   // the middle of what shows of it
    };
    struct View {
        bool won = false, lost = false;  // the result panel on show
        bool paused = false;             // the pause panel, a frozen game or the last shot's film
        bool scope_up = false;
        int health = -1, medic_kits = -1;  // HUD numbers, -1 when not shown
        std::string rockets, ammo;         // the HUD's rocket and cartridge counts as written
        bool rocket_button = false;
        // The goal as the level states it: chargers and idle kills still to make.
        int chargers_left = 0, idle_left = 0;
        std::vector<SeenCreature> creatures;  // the live and falling creatures and soldiers
        std::vector<SeenVehicle> vehicles;
    };
    View see(World& world);
    View view_;

    // Forgets what it knows of the creatures once objects have come or gone.
    void note_scene(const World& world);
    const Known& known(GameObject& creature);
    std::optional<vec3> spot_to_come(GameObject& creature) const;
    static bool in_sight(World& world, vec3 eye, vec3 point, GameObject& creature);
    std::optional<Aim> choose_target(World& world);
    bool idle_kill_wanted(const World& world, int alive) const;
    // Whether the creature is walking straight at the post, as a charging fire walker does;
    // once seen so it stays a threat.
    bool coming_at_post(const World& world, GameObject& creature, vec3 eye);
    // The nearest vehicle while the HUD shows rockets left.
    std::optional<Aim> choose_vehicle(World& world) const;
    void fire_rocket(World& world, const ObjectRef& vehicle);
    void heal_when_low(World& world);
    vec2 lead(vec3 eye, const Aim& aim);
    void note_turn(const Transform& view);
    static bool under_crosshair(World& world, const Camera& camera, const Aim& aim, vec2 turn);
    bool on_target(World& world, const Camera& camera, const Aim& aim, vec3 local);
    bool settled(World& world, bool on_target, bool charger);
    vec3 draw_aim_error();
    bool shot_seen();
    // `off`: degrees between the crosshair and the target.
    bool scope_for(World& world, const Aim& aim, float range, float off);
    // Moves the looking finger; false when it was lifted or put down instead.
    bool look(World& world, vec2 drag_pixels);
    void hold_fire(World& world, bool on);
    void release_all(World& world);
    bool tap_start(World& world);
    bool answer_result_panel(World& world);

    PilotSkill skill_;
    std::mt19937 rng_;  // its own draws: the game's generator is not touched
    bool look_down_ = false;
    vec2 look_at_{0};
    bool fire_down_ = false;
    bool started_ = false;
    double result_seen_ = -1;
    bool result_answered_ = false;
    int wiggle_ = 1;
    ObjectRef tracking_;
    double tracking_since_ = 0;
    double noticed_after_ = 0;     // how long the good pilot takes to find the target it tracks
    double on_target_since_ = -1;  // real time the crosshair first came onto the target
    vec3 aim_error_{0};
    std::string ammo_seen_;  // the ammunition count last read on the HUD
    std::vector<ObjectRef> chargers_;  // creatures seen charging
    std::vector<ObjectRef> seen_lit_;  // their spots seen lit
    std::vector<std::pair<ObjectRef, vec3>> last_place_;  // where each creature stood a frame ago
    std::vector<ObjectRef> coming_;    // creatures seen walking straight at the post
    std::vector<ObjectRef> spent_;     // spots struck while they shone alone: they light no more
    double rocket_fired_ = -100;       // real time of the last rocket
    double healed_at_ = -100;          // real time of the last medic kit
    double charger_seen_ = 0;          // real time a lit charger was last seen
    double scope_pressed_ = -100;      // real time SCOPE was last pressed
    bool scope_seen_up_ = false;       // the scope as the screen last showed it
    ObjectRef led_, led_spot_;  // the target led last frame, and where it was seen
    vec3 led_point_{0};
    vec2 target_step_{0};  // how far the target crossed the view since last frame
    vec2 last_facing_{0};  // the view's yaw and pitch a frame ago
    vec2 last_turn_{0};    // how far the view turned in the last frame
    vec2 step_turn_{0};    // how far it is taken to turn in the next
    ObjectRef rocket_target_;          // watched until the rocket gets there
    std::unordered_map<std::uint64_t, Known> known_;  // by the creature's handle
    std::size_t scene_objects_ = 0;    // how many objects there were when they were looked at
    ObjectRef scene_newest_;           // and the newest of them
};

}  // namespace fh
