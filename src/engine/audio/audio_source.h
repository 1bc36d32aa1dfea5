#pragma once
// A sound emitter on a scene object. It plays its own clip (one main voice, restarted by
// play) and any number of one-shots over it; all of them follow the source's volume, pitch
// and mute. Audio runs in real time: the time scale does not slow it, pitch does.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace fh {

class AudioSystem;

class AudioSource : public Component {
public:
    std::string clip;  // a name in the clip catalogue
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool play_on_awake = true;  // plays on every enable, as the name has it in the usual convention
    float spatial_blend = 0;    // 0 flat, 1 fully positioned; carried to the mixer

    static void bind(Binding<AudioSource>& b);
    void validate(DataCheck& check) const;

    void on_enable();
    void on_disable();
    void on_destroy();

    // Restarts `clip` from its start; one-shots already playing go on.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unpause();
    VoiceId play_one_shot(std::string_view clip_name, float volume_scale = 1);
    // The clip or a one-shot is sounding (a paused source is not playing).
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Position in the clip, seconds; 0 when the clip is not playing.
    float playback_time() const;
    void set_playback_time(float seconds);
    float clip_length() const;

    // A voice at a point in the world, not tied to any object; it plays to its end.
    static VoiceId play_clip_at_point(World& world, std::string_view clip_name, vec3 position, float volume = 1);

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id;
        float scale = 1;
        bool one_shot = false;
    };
    VoiceParams base_params() const;
    VoiceParams params_for(const VoiceParams& base, const Voice& v) const;
    VoiceId start_voice(std::string_view clip_name, float scale, bool one_shot);
    // Called once a frame by the audio system: drops finished voices, sends changed settings.
    // False once nothing is left playing.
    bool sync(AudioMixer& mixer);

    std::vector<Voice> voices_;
    VoiceParams sent_;
    bool paused_ = false;
    bool tracked_ = false;
};

}  // namespace fh
