#pragma once
// Clip animation: a set of named clips, each with a length, a loop flag, a speed, events and
// keyed local position and rotation; play one, cross-fade between them, and read each clip's
// state. A clip that keys the transform poses the object while it plays, blended by its
// weight from the pose the object had, so a cross-fade eases into the move. Clips come from the `clips`
// field (scene data) or add_clip (code). The default clip `clip` starts on enable when
// `play_automatically` is set.
//
// `animate_when_off_screen` is kept for the scene data and the renderer: headless runs have
// no screen culling, so every enabled animation advances whatever the flag says, and the game
// logic that reads clip times behaves the same in both front ends.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/core/component.h"

namespace fh {

class LegacyAnimation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip
    bool play_automatically = true;
    bool animate_when_off_screen = false;

    static void bind(Binding<LegacyAnimation>& b);

    // Throws on bad clip data (a set-up error), naming the object and the clip.
    void awake();
    void on_enable();
    void on_disable();

    // Adds a clip, or replaces the one of the same name (which stops it).
    void add_clip(AnimationClip clip);
    bool has_clip(std::string_view name) const { return find(name) >= 0; }
    std::size_t clip_count() const { return states_.size(); }
    // Valid until clips are added; null for an unknown name.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // Plays the clip at full weight and stops every other; a clip already playing goes on
    // from where it is, a stopped one starts from the beginning. False for an unknown name.
    bool play(std::string_view name);
    bool play();  // the default clip
    // Fades the clip in over `fade_length` seconds; with `stop_all_others` every other clip
    // fades out over the same time and then stops, otherwise the others play on.
    bool cross_fade(std::string_view name, float fade_length = 0.3f, bool stop_all_others = true);
    void stop();
    void stop(std::string_view name);
    void rewind(std::string_view name);

    bool is_playing() const;
    bool is_playing(std::string_view name) const;

private:
    friend class AnimationSystem;
    void advance(float dt);
    void advance(std::size_t index, float dt);
    void pose(const AnimationState& s);
    void cross_fade_by_name(std::string_view name) { cross_fade(name); }
    int find(std::string_view name) const;
    int find_or_report(std::string_view name);
    void check(const AnimationClip& c) const;
    void add_state(AnimationClip c);
    [[noreturn]] void fail(const std::string& problem) const;

    std::vector<AnimationState> states_;
    bool registered_ = false;
    std::vector<Name> reported_;  // unknown clip names already logged
};

}  // namespace fh
