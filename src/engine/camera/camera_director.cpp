/*
 * Copies the live virtual camera's world pose and field of view onto this object; CameraSystem
 * calls cut once the virtual cameras have aimed, so it reads this frame's pose.
 */
#include "engine/camera/camera_director.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"

namespace fh {

void CameraDirector::bind(Binding<CameraDirector>& b) { b.op<&CameraDirector::cut>("cut"); }

void CameraDirector::on_enable() { world().system<CameraSystem>().add(*this); }
void CameraDirector::on_disable() { world().system<CameraSystem>().remove(*this); }

VirtualCamera* CameraDirector::live_camera() const { return VirtualCamera::live(world()); }

void CameraDirector::cut() {
    const VirtualCamera* live = live_camera();
    if (!live) return;
    const Transform& from = live->transform();
    transform().set_position_and_rotation(from.position(), from.rotation());
    // The pose is copied even when the object has no Camera to take the angle.
    if (Camera* camera = game_object().get_component<Camera>()) camera->field_of_view = live->field_of_view;
}

FH_REGISTER_COMPONENT(CameraDirector);

}  // namespace fh
