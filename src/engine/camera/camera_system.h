#pragma once
// Keeps the runtime's cameras and camera rig and advances the rig in the late step, in game
// time and in a fixed order: carts move along their tracks, virtual cameras follow and aim,
// directors copy the live virtual camera onto their camera, and shakes go on top of that.
// Shake offsets are taken off again as the next frame begins.
#include <cstdint>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

class Camera;
class CameraDirector;
class CameraShake;
class DollyCart;
class VirtualCamera;

class CameraSystem : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::camera_rig;
    explicit CameraSystem(World& world) : WorldSystem(world) {}

    // Enabled cameras on active objects, in creation order.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The highest-priority enabled virtual camera on an active object; on a tie the one
    // enabled last, so a fresh copy of a rig takes over from the rig it was copied from.
    VirtualCamera* live_virtual_camera() const;

    void on_input() override;
    void on_late_update() override;

    // Components join while they are enabled on an active object.
    void add(Camera& c);
    void remove(Camera& c) { std::erase(cameras_, &c); }
    void add(VirtualCamera& v);
    void remove(VirtualCamera& v) { drop(virtual_cameras_, &v); }
    void add(DollyCart& c) { carts_.push_back(&c); }
    void remove(DollyCart& c) { drop(carts_, &c); }
    void add(CameraDirector& d) { directors_.push_back(&d); }
    void remove(CameraDirector& d) { drop(directors_, &d); }
    void add(CameraShake& s) { shakes_.push_back(&s); }
    void remove(CameraShake& s) { drop(shakes_, &s); }

private:
    // While the rig is advancing, a leaver leaves a hole that is swept after the pass.
    template <class T>
    void drop(std::vector<T*>& list, T* item) {
        if (!advancing_) {
            std::erase(list, item);
            return;
        }
        for (auto& p : list)
            if (p == item) {
                p = nullptr;
                holes_ = true;
            }
    }

    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtual_cameras_;
    std::vector<DollyCart*> carts_;
    std::vector<CameraDirector*> directors_;
    std::vector<CameraShake*> shakes_;
    std::uint64_t next_enabled_order_ = 1;
    bool advancing_ = false;
    bool holes_ = false;
};

}  // namespace fh
