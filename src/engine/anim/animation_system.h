#pragma once
// Advances every enabled Animator and LegacyAnimation in the late step of the frame, after
// the components' late_update, and keeps the controller files it has read.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

class Animator;
class AnimatorController;
class LegacyAnimation;

class AnimationSystem : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::animation;
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    // A controller file under data/, read once per runtime; throws naming the file and the place.
    std::shared_ptr<const AnimatorController> controller(std::string_view file);

    void on_late_update() override;

    // Called by the components as they are enabled and disabled.
    void add(Animator& animator);
    void remove(Animator& animator);
    void add(LegacyAnimation& animation);
    void remove(LegacyAnimation& animation);

private:
    template <class T>
    void remove_from(std::vector<T*>& list, T& item);

    std::vector<Animator*> animators_;
    std::vector<LegacyAnimation*> legacy_;
    bool advancing_ = false;  // removals during the pass leave holes, closed after it
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace fh
