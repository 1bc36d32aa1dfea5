#include "engine/audio/null_mixer.h"

#include <algorithm>
#include <cmath>

namespace fh {
namespace {
// Frame times are floats; a clip whose length is a whole number of frames must end on that frame.
constexpr double end_slack = 1e-6;
}  // namespace

VoiceId NullMixer::start(const VoiceStart& voice) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(voices_.size());
        voices_.emplace_back();
    }
    Voice& v = voices_[index];
    v.clip = voice.clip;
    v.params = voice.params;
    v.live = true;
    v.paused = false;
    const double length = v.clip ? v.clip->length : 0.0;
    v.position = voice.params.pitch < 0 ? length : 0.0;
    if (logging_)
        log_.push_back({v.clip ? v.clip->name : std::string(), voice.source, voice.params.volume, voice.params.pitch,
                        voice.real_time, voice.one_shot, voice.params.loop, voice.params.mute});
    return {index, v.generation};
}

NullMixer::Voice* NullMixer::find(VoiceId id) {
    if (id.index >= voices_.size()) return nullptr;
    Voice& v = voices_[id.index];
    return v.live && v.generation == id.generation ? &v : nullptr;
}

const NullMixer::Voice* NullMixer::find(VoiceId id) const { return const_cast<NullMixer*>(this)->find(id); }

void NullMixer::end(Voice& v, std::uint32_t index) {
    v.live = false;
    v.clip.reset();
    ++v.generation;
    free_.push_back(index);
}

void NullMixer::stop(VoiceId id) {
    if (Voice* v = find(id)) end(*v, id.index);
}

void NullMixer::set_paused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}

void NullMixer::set_params(VoiceId id, const VoiceParams& params) {
    if (Voice* v = find(id)) v->params = params;
}

void NullMixer::seek(VoiceId id, float seconds) {
    if (Voice* v = find(id)) v->position = std::clamp<double>(seconds, 0.0, v->clip ? v->clip->length : 0.0);
}

VoiceState NullMixer::state(VoiceId id) const {
    const Voice* v = find(id);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullMixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? static_cast<float>(v->position) : 0.f;
}

const VoiceParams* NullMixer::params(VoiceId id) const {
    const Voice* v = find(id);
    return v ? &v->params : nullptr;
}

void NullMixer::set_listener(vec3, quat, float volume) { listener_volume_ = volume; }

void NullMixer::advance(float real_seconds) {
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.live || v.paused) continue;
        const double length = v.clip ? v.clip->length : 0.0;
        v.position += static_cast<double>(real_seconds) * v.params.pitch;
        if (v.params.loop) {
            v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
            if (v.position < 0) v.position += length;
        } else if (v.params.pitch >= 0 ? v.position >= length - end_slack : v.position <= end_slack) {
            end(v, i);
        }
    }
}

}  // namespace fh

