#pragma once
// What the audio system asks of a mixer: voices are started, stopped, paused, re-tuned and
// advanced by real time. The null mixer keeps the exact play state without a device; the
// device mixer takes the same calls and renders them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace fh {

struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

enum class VoiceState { Stopped, Playing, Paused };

// How a voice sounds now; sent at the start and again whenever it changes.
struct VoiceParams {
    float volume = 1;  // the source's volume times the one-shot scale
    float pitch = 1;   // playback rate; 0 holds the voice, negative plays it backwards
    bool loop = false;
    bool mute = false;  // a muted voice keeps its time, silently
    float spatial_blend = 0;
    vec3 position{0};
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    std::string source;  // path of the playing object; empty for a voice placed in the world
    bool one_shot = false;
    double real_time = 0;  // real clock at the start, for logs
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    virtual VoiceId start(const VoiceStart& voice) = 0;
    // Calls on a finished or unknown voice do nothing.
    virtual void stop(VoiceId voice) = 0;
    virtual void set_paused(VoiceId voice, bool paused) = 0;
    virtual void set_params(VoiceId voice, const VoiceParams& params) = 0;
    virtual void seek(VoiceId voice, float seconds) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    // Position in the clip, seconds; 0 for a finished voice.
    virtual float position(VoiceId voice) const = 0;
    virtual void set_listener(vec3 position, quat rotation, float volume) = 0;
    // Moves every playing voice on by `real_seconds` times its pitch; finished voices end.
    virtual void advance(float real_seconds) = 0;
};

}  // namespace fh
