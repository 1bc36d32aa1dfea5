/*
 * Pushes the body every frame and makes it kinematic about four seconds after start().
 */
#include "creatures/force_to_rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "level/game_names.h"

namespace fh {

void force_to_rigidbody::bind(Binding<force_to_rigidbody>& b) {
    b.field("force", &force_to_rigidbody::force);
    b.op<&force_to_rigidbody::make_kinematics>(op::make_kinematics);
}

void force_to_rigidbody::start() {
    // Replaces any configured value; times the -x direction below, -7 pushes towards the body's
    // +x.
    force = -7;
    push();
    invoke(op::make_kinematics, 2.5f);
}

void force_to_rigidbody::update() { push(); }

void force_to_rigidbody::push() {
    if (auto* body = game_object().get_component<Rigidbody>()) body->add_relative_force(force * vec3(-1, 0, 0));
}

void force_to_rigidbody::make_kinematics() { start_routine(freeze_later()); }

Routine force_to_rigidbody::freeze_later() {
    // Added to the 2.5 seconds before the call; once kinematic, the body ignores further pushes.
    co_await wait_seconds(1.5f);
    if (auto* body = game_object().get_component<Rigidbody>()) body->set_is_kinematic(true);
}

FH_REGISTER_COMPONENT(force_to_rigidbody);

}  // namespace fh
