/*
 * Small shared steps that mostly cope with absent targets: a null reference, an unregistered class
 * or a missing component ends the step quietly. The by-name calls go through ComponentType::find()
 * first, and the value refresh builds on call_on_all_named(). pay_coins() stands apart, as it
 * changes saved data.
 */
#include "level/game_helpers.h"

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void set_shown(const ObjectRef& object, bool on) {
    if (GameObject* g = object.get()) g->set_active(on);
}

// Looks at the object's own switch; a parent that is off can still hide an object reported as
// shown.
bool is_shown(const ObjectRef& object) {
    const GameObject* g = object.get();
    return g && g->active_self();
}

// The sum is not clamped: a total of 100 and an amount of -30 store 70, and a spender must check
// the balance beforehand.
int pay_coins(World& world, int amount) {
    PrefStore& prefs = world.system<PrefStore>();
    const int total = prefs.get_int(key::total_coins) + amount;
    prefs.set_int(key::total_coins, total);
    trace(world, "coins", {{"paid", std::int64_t{amount}}, {"total", std::int64_t{total}}});
    return total;
}

Component* component_named(const GameObject& object, std::string_view type_name) {
    const ComponentType* type = ComponentType::find(type_name);
    return type ? object.get_component(*type) : nullptr;
}

Component* scene_component_named(const World& world, std::string_view type_name) {
    const ComponentType* type = ComponentType::find(type_name);
    if (!type) return nullptr;
    for (GameObject* o : world.objects())
        if (o->active_in_hierarchy())
            if (Component* c = o->get_component(*type)) return c;
    return nullptr;
}

void call_on_all_named(const World& world, std::string_view type_name, Name operation, const Value& arg) {
    const ComponentType* type = ComponentType::find(type_name);
    if (!type) return;
    // Calls may switch panels on and off; walk a copy of the object list.
    const std::vector<GameObject*> objects = world.objects();
    // Activity is tested as each object is reached, so one that an earlier call switched off is
    // skipped, and one switched on is called.
    for (GameObject* o : objects)
        if (o->active_in_hierarchy())
            if (Component* c = o->get_component(*type)) c->call(operation, arg);
}

void refresh_value_displays(const World& world) { call_on_all_named(world, "show_values", op::show); }

void request_interstitial(GameObject& ads, int type, bool date_check) {
    if (Component* manager = component_named(ads, "AdManager")) manager->call(date_check ? op::show_interstitial_checked : op::show_interstitial, type);
}

void play_ui_sound(World& world, Name sound) {
    if (Camera* cam = Camera::main(world)) cam->game_object().send_message(sound);
}

}  // namespace fh
