#pragma once
// The play state every mixer keeps the same way: voices in reusable slots named by index and
// generation, each at a position in its clip that moves with real time × pitch, ending at
// the clip's end unless it loops. The null mixer is this table alone; the device mixer adds
// what it needs to render each voice.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace fh {

struct VoiceCore {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    double position = 0;  // seconds into the clip
    std::uint32_t generation = 1;
    bool live = false;
    bool paused = false;

    double length() const { return clip ? clip->length : 0.0; }
};

// V derives from VoiceCore and may add fields; a voice's slot is cleared when it ends.
template <class V>
class VoiceTable {
public:
    // Generations start here, so ids of two tables (one mixer replacing another) never meet.
    explicit VoiceTable(std::uint32_t first_generation = 1) : first_generation_(first_generation) {}

    // A fresh voice at its clip's start (its end when the pitch plays it backwards).
    std::pair<V*, VoiceId> start(const VoiceStart& voice) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(voices_.size());
            voices_.emplace_back();
            voices_.back().generation = first_generation_;
        }
        V& v = voices_[index];
        v.clip = voice.clip;
        v.params = voice.params;
        v.live = true;
        v.paused = false;
        v.position = voice.params.pitch < 0 ? v.length() : 0.0;
        return {&v, VoiceId{index, v.generation}};
    }

    V* find(VoiceId id) {
        if (id.index >= voices_.size()) return nullptr;
        V& v = voices_[id.index];
        return v.live && v.generation == id.generation ? &v : nullptr;
    }
    const V* find(VoiceId id) const { return const_cast<VoiceTable*>(this)->find(id); }

    void stop(VoiceId id) {
        if (find(id)) end(id.index);
    }
    void set_paused(VoiceId id, bool paused) {
        if (V* v = find(id)) v->paused = paused;
    }
    void set_params(VoiceId id, const VoiceParams& params) {
        if (V* v = find(id)) v->params = params;
    }
    // Returns the voice so a mixer can move its own playback to the same place.
    V* seek(VoiceId id, float seconds) {
        V* v = find(id);
        if (v) v->position = std::clamp<double>(seconds, 0.0, v->length());
        return v;
    }
    VoiceState state(VoiceId id) const {
        const V* v = find(id);
        if (!v) return VoiceState::Stopped;
        return v->paused ? VoiceState::Paused : VoiceState::Playing;
    }
    float position(VoiceId id) const {
        const V* v = find(id);
        return v ? static_cast<float>(v->position) : 0.f;
    }

    void advance(float real_seconds) {
        for (std::uint32_t i = 0; i < voices_.size(); ++i) {
            V& v = voices_[i];
            if (!v.live || v.paused) continue;
            const double length = v.length();
            v.position += static_cast<double>(real_seconds) * v.params.pitch;
            if (v.params.loop) {
                v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
                if (v.position < 0) v.position += length;
            } else if (v.params.pitch >= 0 ? v.position >= length - end_slack : v.position <= end_slack) {
                end(i);
            }
        }
    }

    std::vector<V>& voices() { return voices_; }
    const std::vector<V>& voices() const { return voices_; }
    std::size_t live_voices() const { return voices_.size() - free_.size(); }

private:
    // Frame times are floats; a clip whose length is a whole number of frames must end on that frame.
    static constexpr double end_slack = 1e-6;

    void end(std::uint32_t index) {
        V& v = voices_[index];
        const std::uint32_t next = v.generation + 1;
        v = V{};
        v.generation = next;
        free_.push_back(index);
    }

    std::uint32_t first_generation_;
    std::vector<V> voices_;
    std::vector<std::uint32_t> free_;
};

}  // namespace fh
