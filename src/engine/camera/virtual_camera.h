#pragma once
// A camera position the director can cut to. The live one is the highest-priority enabled
// virtual camera on an active object. Each late step it moves to its follow target (plus an
// offset) when it has one and turns to face its look-at target when it has one.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class VirtualCamera : public Component {
public:
    int priority = 10;
    ObjectRef look_at;
    ObjectRef follow;
    vec3 follow_offset{0};  // world-space offset from the follow target
    float field_of_view = 60;

    static void bind(Binding<VirtualCamera>& b);

    void on_enable();
    void on_disable();

    static VirtualCamera* live(World& world);
    bool is_live() const;

    void set_look_at(GameObject* target) { look_at = ObjectRef(target); }
    void set_follow(GameObject* target) { follow = ObjectRef(target); }
    void set_priority(int p) { priority = p; }

    // Follows and aims now rather than at the next late step.
    void aim();

private:
    friend class CameraSystem;
    std::uint64_t enabled_order_ = 0;
};

}  // namespace fh
