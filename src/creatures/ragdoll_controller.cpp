/*
 * Switches a creature's rigid bodies between kinematic and simulated. `awake` makes them
 * kinematic, and `EnableRagdoll` frees them and starts the countdown to the object's removal, both
 * working on the list that `rigidbodies` gathers.
 */
#include "creatures/ragdoll_controller.h"

#include "engine/core/build.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace fh {

void RagdollController::bind(Binding<RagdollController>& b) {
    b.op<&RagdollController::DisableRagdoll>("DisableRagdoll")
        .op<&RagdollController::EnableRagdoll>("EnableRagdoll")
        .op<&RagdollController::DebugRagdoll>("DebugRagdoll");
}

void RagdollController::awake() { DisableRagdoll(); }

void RagdollController::update() { DebugRagdoll(); }

namespace {
// Not space: at a desk space fires, and a player's shot must never let every body go.
const Name debug_key("f9");
}  // namespace

// A development aid, absent from release builds: the debug key lets the body go.
void RagdollController::DebugRagdoll() {
    if constexpr (!development_build) return;
    if (world().system<Input>().get_key_down(debug_key)) EnableRagdoll();
}

// The flag, not an empty list, marks the search as done, so an object without bodies is not
// searched again. Bodies added after the first call are not picked up.
const std::vector<Ref<Rigidbody>>& RagdollController::rigidbodies() {
    if (!gathered_) {
        gathered_ = true;
        std::vector<Rigidbody*> found;
        game_object().get_components_in_children(found, true);
        _rigidbodies.assign(found.begin(), found.end());
    }
    return _rigidbodies;
}

void RagdollController::DisableRagdoll() {
    for (const Ref<Rigidbody>& r : rigidbodies())
        if (Rigidbody* body = r.get()) {
            body->set_is_kinematic(true);
            body->interpolation = RigidbodyInterpolation::None;
        }
}

void RagdollController::EnableRagdoll() {
    for (const Ref<Rigidbody>& r : rigidbodies())
        if (Rigidbody* body = r.get()) {
            body->set_is_kinematic(false);
            // Interpolation smooths the drawn motion between physics steps, which matters only
            // while physics moves the body.
            body->interpolation = RigidbodyInterpolation::Interpolate;
        }
    // `DisableRagdoll` does not stop this countdown: once let go, the object is removed.
    start_routine(destroy_after_fall());
}

Routine RagdollController::destroy_after_fall() {
    co_await wait_seconds(1);
    world().destroy(game_object());
}

FH_REGISTER_COMPONENT(RagdollController);

}  // namespace fh
