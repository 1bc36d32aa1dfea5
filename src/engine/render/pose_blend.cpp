/*
 * Interpolates objects' local poses between fixed steps. The begin hook snapshots every object by
 * serial, the step hook keeps those whose pose changed, and apply and restore bracket the drawing.
 * Since applied_ holds indices into moved_, restore must run before another step rebuilds that
 * list.
 */
#include "engine/render/pose_blend.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

float PoseBlend::fraction() const {
    const float step = world().time().fixed_delta;
    // A remainder of 0.005 s with a 0.02 s step gives 0.25; a zero step gives 0, the earlier pose.
    return step > 0 ? std::clamp(static_cast<float>(world().fixed_step_remainder() / step), 0.f, 1.f) : 0.f;
}

void PoseBlend::on_fixed_step_begin() {
    if (!enabled) return;
    before_.clear();
    for (const GameObject* o : world().objects()) {
        const Transform& t = o->transform();
        before_.emplace(o->serial(), Pose{t.local_position(), t.local_rotation()});
    }
}

void PoseBlend::on_fixed_step(float) {
    if (!enabled) return;
    // When several steps run before a frame, only the last one's moves remain to blend.
    moved_.clear();
    for (const GameObject* o : world().objects()) {
        const auto was = before_.find(o->serial());
        // No pose from the step's start, as for an object added during it, so there is nothing to
        // blend from.
        if (was == before_.end()) continue;
        const Pose now{o->transform().local_position(), o->transform().local_rotation()};
        if (now == was->second || glm::distance(now.position, was->second.position) > jump) continue;
        moved_.push_back({o->ref(), was->second, now});
    }
}

void PoseBlend::apply() {
    applied_.clear();
    if (!enabled) return;
    const float f = fraction();
    for (std::size_t i = 0; i < moved_.size(); ++i) {
        const Moved& m = moved_[i];
        GameObject* o = m.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        // Moved again since the step: what the frame did is what to draw.
        if (!(Pose{t.local_position(), t.local_rotation()} == m.after)) continue;
        applied_.push_back(i);
        t.set_local_position(glm::mix(m.before.position, m.after.position, f));
        t.set_local_rotation(glm::slerp(m.before.rotation, m.after.rotation, f));
    }
}

// Does not check enabled, so poses already blended are put back even if it was switched off
// meanwhile.
void PoseBlend::restore() {
    for (std::size_t i : applied_) {
        Moved& m = moved_[i];
        GameObject* o = m.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        t.set_local_position(m.after.position);
        t.set_local_rotation(m.after.rotation);
        // Setting a rotation normalises it: the next frame compares with what is there now.
        m.after = {t.local_position(), t.local_rotation()};
    }
    applied_.clear();
}

}  // namespace fh
