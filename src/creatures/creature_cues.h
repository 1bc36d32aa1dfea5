#pragma once
// What the two creature behaviours (bird_movement_1 and the self-moving AnimalMovement) do
// alike: the extra-life offer when the rifle runs dry, the markers of a chase, the egg
// cut-scene and the failed level.
#include <vector>

#include "engine/core/handle.h"

namespace fh {

class GameObject;
class InGameGUI;
class World;

// Whether the extra-life offer is due now: the sniper rifle is dry and this creature can
// still be shot. Claims the offer, so one creature makes it once.
bool claim_ammo_offer(const GameObject& creature, const GameObject* player, InGameGUI* gui);
// Hides the two-hits hint and leaves only the first of the lit markers on.
void keep_first_marker(InGameGUI* gui, const std::vector<ObjectRef>& lit);
// The creature leaves the field for its egg cut-scene.
void play_egg_scene(GameObject& creature, InGameGUI* gui, bool duck);
// An animation cue marks the level failed.
void fail_level(World& world);
// The attack's lethal blow (1000, more than the player's whole health); `who` names the
// creature in the log line when there is no player to take it.
void deal_lethal_blow(GameObject* player, const char* who);

}  // namespace fh
