/*
 * Passes the voice calls to a voice table that holds the play state, and records each start while
 * logging is on. It has no clock of its own: playback moves on by the seconds given to advance.
 */
#include "engine/audio/null_mixer.h"

namespace fh {

VoiceId NullMixer::start(const VoiceStart& voice) {
    const auto [v, id] = voices_.start(voice);
    if (logging_)
        log_.push_back({v->clip ? v->clip->name : std::string(), voice.source, voice.params.volume, voice.params.pitch,
                        voice.real_time, voice.one_shot, voice.params.loop, voice.params.mute});
    return id;
}

void NullMixer::stop(VoiceId id) { voices_.stop(id); }
void NullMixer::set_paused(VoiceId id, bool paused) { voices_.set_paused(id, paused); }
void NullMixer::set_params(VoiceId id, const VoiceParams& params) { voices_.set_params(id, params); }
void NullMixer::seek(VoiceId id, float seconds) { voices_.seek(id, seconds); }
VoiceState NullMixer::state(VoiceId id) const { return voices_.state(id); }
float NullMixer::position(VoiceId id) const { return voices_.position(id); }

// Points at the voice's own settings in the table, not a copy; null when the table does not find
// the id.
const VoiceParams* NullMixer::params(VoiceId id) const {
    const VoiceCore* v = voices_.find(id);
    return v ? &v->params : nullptr;
}

void NullMixer::set_listener(vec3, quat, float volume) { listener_volume_ = volume; }

void NullMixer::advance(float real_seconds) { voices_.advance(real_seconds); }

}  // namespace fh
