/*
 * Turns a source's settings into mixer voices and keeps a list of the ones it started. Both play
 * and play_one_shot go through start_voice, which looks the clip up, starts the voice and has the
 * audio system track the source; sync then drops ended voices and forwards changed settings. At
 * most one entry in the list is not a one-shot, and stopping, pausing and seeking all work from
 * that list.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fh {

void AudioSource::bind(Binding<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume).range(0, 1)
        .field("pitch", &AudioSource::pitch).range(-3, 3)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial_blend", &AudioSource::spatial_blend).range(0, 1);
    b.op<&AudioSource::play>("play");
    b.op<&AudioSource::stop>("stop");
    b.op<&AudioSource::pause>("pause");
    b.op<&AudioSource::unpause>("unpause");
}

// A clip the catalogue does not have would play as silence, which no one notices.
void AudioSource::validate(DataCheck& check) const {
    // An empty name passes, since a source may exist just to play one-shots.
    if (!clip.empty() && !check.world().system<AudioLibrary>().contains(clip))
        check.fail("field 'clip': no clip \"" + clip + "\" in " + std::string(AudioLibrary::catalogue));
}

void AudioSource::on_enable() {
    if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

// The audio system holds a plain pointer to a tracked source, so it has to be taken off before the
// object goes.
void AudioSource::on_destroy() {
    stop();
    if (tracked_)
        if (auto* audio = world().find_system<AudioSystem>()) audio->untrack(*this);
}

// The fields are public and can hold anything, so they are clamped on the way out: a pitch of 5 is
// sent as 3, while the field itself keeps 5.
VoiceParams AudioSource::base_params() const {
    VoiceParams p;
    p.volume = std::clamp(volume, 0.f, 1.f);
    p.pitch = std::clamp(pitch, -3.f, 3.f);
    p.loop = loop;
    p.mute = mute;
    p.spatial_blend = std::clamp(spatial_blend, 0.f, 1.f);
    // Only positioned sounds pay for the world position.
    p.position = p.spatial_blend > 0 ? transform().position() : vec3(0);
    return p;
}

// A volume of 0.8 with a one-shot scale of 0.5 gives 0.4. The product is not clamped again, so a
// scale above 1 can exceed full volume. One-shots drop the loop flag, or they would never end.
VoiceParams AudioSource::params_for(const VoiceParams& base, const Voice& v) const {
    VoiceParams p = base;
    p.volume *= v.scale;
    if (v.one_shot) p.loop = false;
    return p;
}

VoiceId AudioSource::start_voice(std::string_view clip_name, float scale, bool one_shot) {
    if (clip_name.empty()) return {};
    // Disabling stops every voice, so a disabled source must not gain a new one.
    if (!is_active_and_enabled()) {
        log_line("audio source on " + game_object().path() + " is disabled and cannot play");
        return {};
    }
    AudioSystem& audio = world().system<AudioSystem>();
    auto found = audio.library().get(clip_name);
    if (!found) return {};
    // A new main voice replaces the old one, finished or not. It also ends a pause, and the paused
    // one-shots resume with it.
    if (!one_shot) {
        auto main = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.one_shot; });
        if (main != voices_.end()) {
            audio.mixer().stop(main->id);
            voices_.erase(main);
        }
        if (paused_) {
            paused_ = false;
            for (const Voice& v : voices_) audio.mixer().set_paused(v.id, false);
        }
    }
    sent_ = base_params();
    // The entry is made before its id is known because params_for needs its scale and one_shot
    // flag.
    Voice voice{{}, scale, one_shot};
    VoiceStart start{std::move(found), params_for(sent_, voice), game_object().path(), one_shot, world().time().real};
    voice.id = audio.mixer().start(start);
    voices_.push_back(voice);
    if (!tracked_) audio.track(*this);
    return voice.id;
}

void AudioSource::play() { start_voice(clip, 1, false); }

VoiceId AudioSource::play_one_shot(std::string_view clip_name, float volume_scale) {
    return start_voice(clip_name, std::max(volume_scale, 0.f), true);
}

// The pause flag is cleared even with no voices. Without an audio system the ids are simply
// forgotten.
void AudioSource::stop() {
    paused_ = false;
    if (voices_.empty()) return;
    if (auto* audio = world().find_system<AudioSystem>())
        for (const Voice& v : voices_) audio->mixer().stop(v.id);
    voices_.clear();
}

void AudioSource::pause() {
    // A source with no voices cannot become paused.
    if (paused_ || voices_.empty()) return;
    paused_ = true;
    AudioMixer& mixer = world().system<AudioSystem>().mixer();
    for (const Voice& v : voices_) mixer.set_paused(v.id, true);
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    AudioMixer& mixer = world().system<AudioSystem>().mixer();
    for (const Voice& v : voices_) mixer.set_paused(v.id, false);
}

// Asks the mixer, because a voice that has ended stays in the list until the next sync.
bool AudioSource::is_playing() const {
    if (voices_.empty() || paused_) return false;
    const AudioMixer& mixer = world().system<AudioSystem>().mixer();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return mixer.state(v.id) == VoiceState::Playing; });
}

float AudioSource::playback_time() const {
    for (const Voice& v : voices_)
        if (!v.one_shot) return world().system<AudioSystem>().mixer().position(v.id);
    return 0;
}

void AudioSource::set_playback_time(float seconds) {
    for (const Voice& v : voices_)
        if (!v.one_shot) world().system<AudioSystem>().mixer().seek(v.id, seconds);
}

float AudioSource::clip_length() const { return world().system<AudioLibrary>().length(clip); }

VoiceId AudioSource::play_clip_at_point(World& world, std::string_view clip_name, vec3 position, float volume) {
    return world.system<AudioSystem>().play_clip_at_point(clip_name, position, volume);
}

bool AudioSource::sync(AudioMixer& mixer) {
    // Ended voices go first; when none remain the pause is dropped too, so it cannot carry over to
    // a later sound.
    std::erase_if(voices_, [&](const Voice& v) { return mixer.state(v.id) == VoiceState::Stopped; });
    if (voices_.empty()) {
        paused_ = false;
        return false;
    }
    const VoiceParams now = base_params();
    if (now != sent_) {
        sent_ = now;
        for (const Voice& v : voices_) mixer.set_params(v.id, params_for(now, v));
    }
    return true;
}

FH_REGISTER_COMPONENT(AudioSource);

}  // namespace fh
