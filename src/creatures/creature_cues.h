#pragma once
// What the two creature behaviours (bird_movement_1 and the self-moving AnimalMovement) do
// alike: the extra-life offer when the rifle runs dry, the markers of a chase, the egg
// cut-scene, the failed level, the landing in front of the post and standing still for a
// last-shot film.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace fh {

class GameObject;
class Gun;
class InGameGUI;
class NavAgent;
class Transform;
class World;

// Whether the extra-life offer is due now: the sniper rifle is dry and this creature can
// still be shot. Claims the offer, so one creature makes it once. `gun` remembers the player's
// gun from one call to the next, as every creature asks every frame.
bool claim_ammo_offer(const GameObject& creature, const GameObject* player, Ref<Gun>& gun, InGameGUI* gui);
// Hides the two-hits hint and leaves only the first of the lit markers on.
void keep_first_marker(InGameGUI* gui, const std::vector<ObjectRef>& lit);
// The creature leaves the field for its egg cut-scene.
void play_egg_scene(GameObject& creature, InGameGUI* gui, bool duck);
// An animation cue marks the level failed.
void fail_level(World& world);
// The attack's lethal blow (1000, more than the player's whole health); `who` names the
// creature in the log line when there is no player to take it.
void deal_lethal_blow(GameObject* player, const char* who);

// A bullet-time or golden shot is in flight: everything but the bullet and the camera stands
// still.
bool golden_shot_in_flight();

// Stops a navigation agent while a film holds its creature and lets it go on as it was when
// play returns (an agent stopped before the film stays stopped).
class AgentFilmHold {
public:
    // Returns `filming`; call once a frame.
    bool step(bool filming, NavAgent* agent);
    bool holding() const { return holding_; }
    // While holding: whether the agent was stopped already when the film began.
    bool was_stopped() const { return holding_ && was_stopped_; }

private:
    bool holding_ = false;
    bool was_stopped_ = false;
};

// One frame of the landing run, two seconds from `from` to `to` with the creature turned to
// where it goes; false once `progress` has run out and the creature is down.
bool landing_step(Transform& creature, vec3 from, vec3 to, float& progress, float dt);
// The landing run's touch-down in front of the post: the snow burst, the camera shake, and
// the creature stops turning and running in.
void touch_down(GameObject& creature, InGameGUI* gui);

}  // namespace fh
