#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/camera_director.h"
#include "engine/camera/camera_shake.h"
#include "engine/camera/dolly_cart.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void CameraSystem::add(Camera& c) {
    // Kept in creation order of the objects, however the cameras were switched on.
    const std::uint64_t serial = c.game_object().serial();
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), serial,
                               [](std::uint64_t s, const Camera* x) { return s < x->game_object().serial(); });
    cameras_.insert(at, &c);
}

void CameraSystem::add(VirtualCamera& v) {
    v.enabled_order_ = next_enabled_order_++;
    virtual_cameras_.push_back(&v);
}

VirtualCamera* CameraSystem::live_virtual_camera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtual_cameras_) {
        if (!v) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enabled_order_ > best->enabled_order_))
            best = v;
    }
    return best;
}

void CameraSystem::on_input() {
    for (CameraShake* s : shakes_) s->lift();
}

void CameraSystem::on_late_update() {
    const float dt = world().time().delta;
    advancing_ = true;
    // Components enabled during the pass join at the end of their list and take their first
    // turn in it; indices stay valid while the lists grow.
    for (std::size_t i = 0; i < carts_.size(); ++i)
        if (DollyCart* c = carts_[i]) c->advance(dt);
    for (std::size_t i = 0; i < virtual_cameras_.size(); ++i)
        if (VirtualCamera* v = virtual_cameras_[i]) v->aim();
    for (std::size_t i = 0; i < directors_.size(); ++i)
        if (CameraDirector* d = directors_[i]) d->cut();
    for (std::size_t i = 0; i < shakes_.size(); ++i)
        if (CameraShake* s = shakes_[i]) s->advance(dt);
    advancing_ = false;
    if (holes_) {
        holes_ = false;
        std::erase(virtual_cameras_, nullptr);
        std::erase(carts_, nullptr);
        std::erase(directors_, nullptr);
        std::erase(shakes_, nullptr);
    }
}

}  // namespace fh
