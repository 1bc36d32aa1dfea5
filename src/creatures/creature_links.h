#pragma once
// Small look-ups the creature components share: the HUD, the level builder, the camera shake.
#include "engine/camera/camera.h"
#include "engine/camera/camera_shake.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "level/game_helpers.h"

namespace fh {

template <class T>
T* component_on_tagged(World& world, Name tag) {
    GameObject* o = world.find_with_tag(tag);
    return o ? o->get_component<T>() : nullptr;
}

// The shake component on the main camera plays each time it is enabled.
inline void shake_main_camera(World& world) {
    Camera* cam = Camera::main(world);
    CameraShake* shake = cam ? cam->game_object().get_component<CameraShake>() : nullptr;
    if (!shake) return;
    if (shake->enabled())
        shake->shake();
    else
        shake->set_enabled(true);
}

}  // namespace fh
