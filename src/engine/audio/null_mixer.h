#pragma once
// A mixer without a device: exact play state from clip lengths, pitch and real time, and a
// log of every voice started, for headless runs and tests.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice_table.h"

namespace fh {

struct PlayRecord {
    std::string clip;
    std::string source;  // object path; empty for a voice placed in the world
    float volume = 1;
    float pitch = 1;
    double time = 0;  // real clock at the start
    bool one_shot = false;
    bool loop = false;
    bool mute = false;
};

class NullMixer : public AudioMixer {
public:
    VoiceId start(const VoiceStart& voice) override;
    void stop(VoiceId voice) override;
    void set_paused(VoiceId voice, bool paused) override;
    void set_params(VoiceId voice, const VoiceParams& params) override;
    void seek(VoiceId voice, float seconds) override;
    VoiceState state(VoiceId voice) const override;
    float position(VoiceId voice) const override;
    void set_listener(vec3 position, quat rotation, float volume) override;
    void advance(float real_seconds) override;

    const std::vector<PlayRecord>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    // Long runs that do not read the log can switch it off.
    void set_logging(bool on) { logging_ = on; }
    std::size_t live_voices() const { return voices_.live_voices(); }
    float listener_volume() const { return listener_volume_; }
    const VoiceParams* params(VoiceId voice) const;

private:
    VoiceTable<VoiceCore> voices_;
    std::vector<PlayRecord> log_;
    bool logging_ = true;
    float listener_volume_ = 1;
};

}  // namespace fh
