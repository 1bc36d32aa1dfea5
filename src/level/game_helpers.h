#pragma once
// Small steps many game components share: switching a panel or object on and off, paying
// coins into the player's purse, calling a component of a class another part of the game may
// or may not provide, and refreshing every value display of the scene.
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/value.h"

namespace fh {

class World;
class Component;
class GameObject;
class Name;

// Shows or hides the object, when there is one.
void set_shown(const ObjectRef& object, bool on);
// Whether there is such an object and it is switched on itself.
bool is_shown(const ObjectRef& object);

// Adds `amount` (may be negative) to the saved coin total, traces the payment, and returns
// the new total.
int pay_coins(World& world, int amount);

// The first component of the class named `type_name` on the object, or null when the class
// or the component is absent; so optional classes are found by name, never by header.
Component* component_named(const GameObject& object, std::string_view type_name);
// The first such component on an active object of the scene.
Component* scene_component_named(const World& world, std::string_view type_name);
// Calls `operation` on every such component of the scene, active objects only.
void call_on_all_named(const World& world, std::string_view type_name, Name operation, const Value& arg = {});

// "show" on every value display (`show_values`) of the scene, after coins or counts changed.
void refresh_value_displays(const World& world);

// Asks the ads object's `AdManager`, when it has one, for an interstitial of the placement
// `type`, with or without the release-date check (its operations "show_interstitial_checked"
// and "show_interstitial", each taking the placement).
void request_interstitial(GameObject& ads, int type, bool date_check);

// Sends a UI sound message to the main camera, when there is one.
void play_ui_sound(World& world, Name sound);

}  // namespace fh
