/*
 * Ties a camera to its world's CameraSystem: enabling adds it, disabling removes it, and asking
 * which camera is live is passed on to that system. The fields and setters are bound by name.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_system.h"
#include "engine/core/world.h"

namespace fh {

void VirtualCamera::bind(Binding<VirtualCamera>& b) {
    b.field("priority", &VirtualCamera::priority);
    b.field("look_at", &VirtualCamera::look_at);
    b.field("follow", &VirtualCamera::follow);
    b.field("follow_offset", &VirtualCamera::follow_offset);
    b.field("field_of_view", &VirtualCamera::field_of_view).range(1, 179);
    b.op<&VirtualCamera::set_look_at>("set_look_at");
    b.op<&VirtualCamera::set_follow>("set_follow");
    b.op<&VirtualCamera::set_priority>("set_priority");
}

void VirtualCamera::on_enable() { world().system<CameraSystem>().add(*this); }
void VirtualCamera::on_disable() { world().system<CameraSystem>().remove(*this); }

VirtualCamera* VirtualCamera::live(World& world) { return world.system<CameraSystem>().live_virtual_camera(); }

bool VirtualCamera::is_live() const { return live(world()) == this; }

// The move comes before the turn, so the look-at direction is taken from the camera's new
// position. Each reference is resolved on every call, and one that reads as null skips its step.
void VirtualCamera::aim() {
    if (const GameObject* f = follow.get()) transform().set_position(f->transform().position() + follow_offset);
    if (const GameObject* t = look_at.get()) transform().look_at(t->transform().position());
}

FH_REGISTER_COMPONENT(VirtualCamera);

}  // namespace fh
