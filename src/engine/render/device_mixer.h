#pragma once
// A mixer that plays through the sound device (SDL audio). Play state follows the same rules
// as the null mixer, from clip lengths, pitch and the real time the audio system passes in,
// so the game sees the same thing with or without a device; the device thread meanwhile
// renders every playing voice with its volume, pitch (by resampling), loop and mute, and
// places world voices left or right of the listener by their spatial blend.
// Clips that bring no samples are looked for as <sounds folder>/<clip name>.ogg, then .wav; a
// clip with none anywhere plays as silence of its length.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/peak_limiter.h"
#include "engine/audio/voice_table.h"

namespace fh {

class DeviceMixer : public AudioMixer {
public:
    explicit DeviceMixer(std::filesystem::path sounds_folder = {});
    ~DeviceMixer() override;
    DeviceMixer(const DeviceMixer&) = delete;
    DeviceMixer& operator=(const DeviceMixer&) = delete;

    // Opens the default output; false (with the reason in `error`) when there is none. The
    // mixer keeps exact play state either way.
    bool open_device(std::string* error = nullptr);
    bool device_open() const { return device_ != 0; }
    int output_rate() const { return output_rate_; }
    // The rate mix() renders at when no device chose one.
    void set_output_rate(int rate);

    // Renders `frames` stereo frames (left, right interleaved) and moves the voices' playback
    // on by that much; the device thread calls it, tests call it directly. The sum goes
    // through a limiter, so no sample reaches full scale.
    void mix(float* out, int frames);

    VoiceId start(const VoiceStart& voice) override;
    void stop(VoiceId voice) override;
    void set_paused(VoiceId voice, bool paused) override;
    void set_params(VoiceId voice, const VoiceParams& params) override;
    void seek(VoiceId voice, float seconds) override;
    VoiceState state(VoiceId voice) const override;
    float position(VoiceId voice) const override;
    void set_listener(vec3 position, quat rotation, float volume) override;
    void advance(float real_seconds) override;

    std::size_t live_voices() const;

private:
    struct Voice : VoiceCore {
        std::shared_ptr<const AudioClip> samples;  // what is heard; null for silence
        double head = 0;                           // sample frames, by the device's clock
    };
    std::shared_ptr<const AudioClip> samples_for(const std::shared_ptr<const AudioClip>& clip);

    std::filesystem::path sounds_folder_;
    std::map<std::string, std::shared_ptr<const AudioClip>> sample_cache_;  // null: no file

    mutable std::mutex lock_;  // between the game thread and the device thread
    // Far from where the null mixer's generations start, so a voice id carried over from the
    // mixer this one replaced never names one of these voices.
    VoiceTable<Voice> voices_{0x40000000};
    vec3 listener_position_{0};
    quat listener_rotation_ = identity_rotation;
    float listener_volume_ = 1;
    int output_rate_ = 44100;
    PeakLimiter limiter_;
    std::uint32_t device_ = 0;
};

}  // namespace fh
