/*
 * Steps the registered animators first and the legacy animations second, once per frame. The lists
 * hold plain pointers, so a component has to remove itself before it dies. Receivers of animation
 * events may add or remove components in the middle of the pass, and the two lists are kept so
 * that this is harmless to the running loops.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/legacy_animation.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {

AnimationSystem::AnimationSystem(World& world) : WorldSystem(world) {}
AnimationSystem::~AnimationSystem() = default;

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view file) {
    const std::string key(file);
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    auto loaded = AnimatorController::load(world().system<Assets>(), file);
    // A load that throws never gets here, so a bad file is read again on the next request.
    controllers_.emplace(key, loaded);
    return loaded;
}

void AnimationSystem::on_late_update() {
    const Time& time = world().time();
    advancing_ = true;
    // Components enabled during the pass wait for the next frame.
    const std::size_t animators = animators_.size();
    // Indexed because an add may reallocate the vector.
    for (std::size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i])
            a->advance(a->update_mode == AnimatorUpdateMode::UnscaledTime ? time.unscaled_delta : time.delta);
    const std::size_t legacy = legacy_.size();
    for (std::size_t i = 0; i < legacy; ++i)
        if (LegacyAnimation* a = legacy_[i]) a->advance(time.delta);
    advancing_ = false;
    std::erase(animators_, nullptr);
    std::erase(legacy_, nullptr);
}

template <class T>
void AnimationSystem::remove_from(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // Erasing mid-pass would shift later entries down and make the loop skip one.
    if (advancing_) *it = nullptr;
    else list.erase(it);
}

void AnimationSystem::add(Animator& animator) { animators_.push_back(&animator); }
void AnimationSystem::remove(Animator& animator) { remove_from(animators_, animator); }
void AnimationSystem::add(LegacyAnimation& animation) { legacy_.push_back(&animation); }
void AnimationSystem::remove(LegacyAnimation& animation) { remove_from(legacy_, animation); }

}  // namespace fh
