/*
 * Keeps a component's named clips as parallel states and moves them through time. Waking checks
 * the scene's clips and builds one state for each; enabling registers the component with the
 * AnimationSystem. Play and fade calls change flags, weights and fade rates on the states, and the
 * next advance works from those: first the weight, then the time, then the pose, and events last.
 * Events come last because a receiver may call back in here and change the very states being
 * stepped.
 */
#include "engine/anim/legacy_animation.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace fh {

void LegacyAnimation::bind(Binding<LegacyAnimation>& b) {
    b.field("clips", &LegacyAnimation::clips);
    b.field("clip", &LegacyAnimation::clip);
    b.field("play_automatically", &LegacyAnimation::play_automatically);
    b.field("animate_when_off_screen", &LegacyAnimation::animate_when_off_screen);
    // The casts pick one overload each, since the name alone would be ambiguous. The cross_fade
    // operation takes just a name and so uses the default fade length and stops the other clips.
    b.op<static_cast<bool (LegacyAnimation::*)(std::string_view)>(&LegacyAnimation::play)>("play");
    b.op<&LegacyAnimation::cross_fade_by_name>("cross_fade");
    b.op<static_cast<void (LegacyAnimation::*)()>(&LegacyAnimation::stop)>("stop");
}

FH_REGISTER_COMPONENT(LegacyAnimation);

void LegacyAnimation::awake() {
    states_.clear();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        check(clips[i]);
        // States are added one by one, so this finds only earlier clips. Without it add_state
        // would treat the second clip as a replacement and drop the first.
        if (find(clips[i].name) >= 0) fail("a second clip named '" + clips[i].name + "'");
        add_state(clips[i]);
    }
    if (!clip.empty() && find(clip) < 0) fail("the default clip '" + clip + "' is not among its clips");
}

void LegacyAnimation::on_enable() {
    world().system<AnimationSystem>().add(*this);
    registered_ = true;
    // Disabling leaves the states as they are, so a clip that was playing goes on from its old
    // time when enabled again, and the default clip does not cut in.
    if (play_automatically && !clip.empty() && !is_playing()) play(clip);
}

void LegacyAnimation::on_disable() {
    if (!registered_) return;
    world().system<AnimationSystem>().remove(*this);
    registered_ = false;
}

[[noreturn]] void LegacyAnimation::fail(const std::string& problem) const {
    throw std::runtime_error("LegacyAnimation on " + game_object().path() + ": " + problem);
}

void LegacyAnimation::check(const AnimationClip& c) const {
    if (c.name.empty()) fail("a clip without a name");
    // Written as a negated comparison so that NaN is refused too. The length is later a divisor in
    // advance.
    if (!(c.length > 0)) fail("clip '" + c.name + "': length must be greater than 0");
    for (const AnimationEvent& e : c.events) {
        if (e.function.empty()) fail("clip '" + c.name + "': an event without a function");
        if (e.time < 0 || e.time > 1) fail("clip '" + c.name + "': event time " + std::to_string(e.time) + " is not from 0 to 1");
    }
}

void LegacyAnimation::add_state(AnimationClip c) {
    // Receivers are addressed by the interned name, so it is made once here from the function
    // text. The sort is stable: events at the same time keep the order the clip gave them.
    for (AnimationEvent& e : c.events) e.message = Name(e.function);
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    const int existing = find(c.name);
    if (existing < 0) {
        states_.push_back(AnimationState(std::move(c)));
        return;
    }
    AnimationState& slot = states_[static_cast<std::size_t>(existing)];
    // The serial outlives the replaced state. If the old one was 3 the new one gets 4, so an event
    // walk that noted 3 sees the change; a fresh state's own number might happen to match.
    const std::uint32_t serial = slot.serial_;
    slot = AnimationState(std::move(c));
    slot.serial_ = serial + 1;  // a pass running over the old clip must not go on
}

// Checks before touching anything, so a bad clip leaves both lists as they were. The public list
// is updated along with the states because awake rebuilds the states from it.
void LegacyAnimation::add_clip(AnimationClip c) {
    check(c);
    if (auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& k) { return k.name == c.name; });
        it != clips.end())
        *it = c;
    else
        clips.push_back(c);
    add_state(std::move(c));
}

int LegacyAnimation::find(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name() == name) return static_cast<int>(i);
    return -1;
}

// Logs an unknown name once per component, so a call repeated each frame does not flood the log.
int LegacyAnimation::find_or_report(std::string_view name) {
    const int i = find(name);
    if (i < 0) {
        const Name id(name);
        if (std::find(reported_.begin(), reported_.end(), id) == reported_.end()) {
            reported_.push_back(id);
            log_line("LegacyAnimation on " + game_object().path() + ": no clip '" + std::string(name) + "'");
        }
    }
    return i;
}

AnimationState* LegacyAnimation::state(std::string_view name) {
    const int i = find(name);
    return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

const AnimationState* LegacyAnimation::state(std::string_view name) const {
    const int i = find(name);
    return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

bool LegacyAnimation::play() { return !clip.empty() && play(clip); }

bool LegacyAnimation::play(std::string_view name) {
    const int i = find_or_report(name);
    if (i < 0) return false;
    for (std::size_t k = 0; k < states_.size(); ++k)
        if (static_cast<int>(k) != i && states_[k].playing_) states_[k].halt();
    AnimationState& s = states_[static_cast<std::size_t>(i)];
    if (!s.playing_) s.start();
    // Setting weight and target together and clearing the rate cancels a fade under way, including
    // one that was about to stop this clip.
    s.weight_ = s.target_weight_ = 1;
    s.fade_rate_ = 0;
    s.stop_when_faded_ = false;
    return true;
}

bool LegacyAnimation::cross_fade(std::string_view name, float fade_length, bool stop_all_others) {
    if (fade_length <= 0 && stop_all_others) return play(name);
    const int i = find_or_report(name);
    if (i < 0) return false;
    AnimationState& s = states_[static_cast<std::size_t>(i)];
    // Only a stopped clip begins at weight 0. One still playing, perhaps half faded out, keeps its
    // weight and turns round from there without a jump.
    if (!s.playing_) {
        s.start();
        s.weight_ = 0;
    }
    s.target_weight_ = 1;
    // Left over from an earlier fade-out, this flag would halt the clip as soon as it reached full
    // weight.
    s.stop_when_faded_ = false;
    if (fade_length <= 0) {
        s.weight_ = 1;
        s.fade_rate_ = 0;
        return true;
    }
    // The rate is weight per second for the whole span from 0 to 1: a fade of 0.5 s gives 2, so a
    // step of 0.1 s moves the weight by 0.2. A clip starting at weight 0.5 arrives in half the
    // time.
    s.fade_rate_ = 1 / fade_length;
    if (stop_all_others)
        for (std::size_t k = 0; k < states_.size(); ++k) {
            AnimationState& other = states_[k];
            if (static_cast<int>(k) == i || !other.playing_) continue;
            other.target_weight_ = 0;
            other.fade_rate_ = 1 / fade_length;
            other.stop_when_faded_ = true;
        }
    return true;
}

void LegacyAnimation::stop() {
    for (AnimationState& s : states_) s.halt();
}

void LegacyAnimation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) s->halt();
}

void LegacyAnimation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->set_time(0);
}

bool LegacyAnimation::is_playing() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

bool LegacyAnimation::is_playing(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->playing_;
}

void LegacyAnimation::advance(float dt) {
    if (dt <= 0) return;
    // Goes by index and reads the size each round, because an event receiver may add clips and
    // make the vector reallocate.
    for (std::size_t i = 0; i < states_.size(); ++i) advance(i, dt);
}

void LegacyAnimation::advance(std::size_t index, float dt) {
    AnimationState& s = states_[index];
    if (!s.playing_) return;
    if (s.fade_rate_ > 0) {
        s.weight_ = move_towards(s.weight_, s.target_weight_, s.fade_rate_ * dt);
        if (s.weight_ == s.target_weight_) {
            s.fade_rate_ = 0;
            // A clip that has finished fading out returns here, so in this step it neither poses
            // the object nor sends events.
            if (s.stop_when_faded_) {
                s.halt();
                return;
            }
        }
    }

    const double length = s.clip_.length;
    const double from = s.time_ / length;
    s.time_ += static_cast<double>(dt) * s.speed;
    // With length 2, a step of 0.2 from 1.9 gives 2.1, which is clamped to 2, so the pose and the
    // event range end exactly at the clip's end. Playing backwards stops at 0 in the same way. A
    // looping clip's time is not wrapped here.
    if (!s.clip_.loop && (s.time_ >= length || s.time_ < 0)) {
        // Once to the end: stopped there (a receiver of the end event may start it again).
        s.time_ = std::clamp(s.time_, 0.0, length);
        s.playing_ = false;
    }
    if (s.clip_.keys_transform()) pose(s);
    // Read before it is cleared, so that only the first step of a pass reports itself as the
    // beginning. It is cleared even when the clip has no events.
    const bool begun = s.pass_begun_;
    s.pass_begun_ = false;
    if (s.clip_.events.empty()) return;

    // Noted before any event goes out, for comparison after each one. The state is then looked up
    // by index again, as the reference may no longer be valid once clips were added.
    const std::uint32_t serial = s.serial_;
    const std::size_t count = states_.size();
    GameObject& target = game_object();
    for_each_passed_event(s.clip_.events, from, s.time_ / length, begun, s.clip_.loop, [&](const AnimationEvent& e) {
        send_animation_event(target, e);
        // Stop when a receiver rewound, restarted or replaced this clip, added clips, or
        // switched the animation off.
        return states_.size() == count && states_[index].serial_ == serial && is_active_and_enabled();
    });
}

// Blends from the pose the object has now, not from a stored one: at position 0 with a key of 10
// and weight 0.25 it moves to 2.5. Several playing clips are applied in state order, each on top
// of the last. The current value is also handed to the curves.
void LegacyAnimation::pose(const AnimationState& s) {
    Transform& t = transform();
    const float at = static_cast<float>(s.time_);
    const float w = std::clamp(s.weight_, 0.f, 1.f);
    if (s.clip_.local_position.keyed()) {
        const vec3 now = t.local_position();
        t.set_local_position(glm::mix(now, s.clip_.local_position.evaluate(at, now), w));
    }
    if (s.clip_.local_euler_angles.keyed()) {
        const vec3 now = t.local_euler_angles();
        const quat keyed = euler(s.clip_.local_euler_angles.evaluate(at, now));
        t.set_local_rotation(glm::slerp(t.local_rotation(), keyed, w));
    }
}

}  // namespace fh
