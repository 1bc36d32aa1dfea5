#pragma once
// The audio of a runtime: owns the mixer (a null mixer unless another is given) and, at the
// start of every frame, sends the sources' setting changes to it and advances every voice by
// the real frame time.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world_system.h"

namespace fh {

class AudioLibrary;
class AudioListener;
class AudioSource;
class NullMixer;

class AudioSystem : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::audio;
    explicit AudioSystem(World& world, std::unique_ptr<AudioMixer> mixer = nullptr);
    ~AudioSystem() override;

    AudioMixer& mixer() { return *mixer_; }
    // The mixer when it is the null one (headless runs and tests), else null.
    NullMixer* null_mixer() const { return null_; }
    AudioLibrary& library();
    // Puts another mixer in place (the windowed game's device mixer). Voices of the old one
    // end with it; its listener settings are sent again at the next frame.
    void set_mixer(std::unique_ptr<AudioMixer> mixer);

    // Overall volume at the listener, 0..1.
    float master_volume = 1;

    VoiceId play_clip_at_point(std::string_view clip_name, vec3 position, float volume = 1);

    void on_input() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void track(AudioSource& source);
    void untrack(AudioSource& source);
    void set_listener(AudioListener* listener, bool on);

    std::unique_ptr<AudioMixer> mixer_;
    NullMixer* null_ = nullptr;
    std::vector<AudioSource*> sources_;  // those with voices; each removes itself when destroyed
    std::vector<AudioListener*> listeners_;
    vec3 listener_position_{0};
    quat listener_rotation_ = identity_rotation;
    float listener_volume_ = -1;  // nothing sent yet
};

}  // namespace fh
