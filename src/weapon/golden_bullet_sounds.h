#pragma once
// The golden bullet's sounds, on an audio player that is left behind in the world so the hit
// sound outlives the bullet.
#include <string>

#include "engine/core/component.h"

namespace fh {

class AudioSource;

class golden_bullet_sounds : public Component {
public:
    std::string bullet_fire_sound, bullet_moving_sound, bullet_hit_sound;
    Ref<AudioSource> audio_player;  // the own object's source when unset

    static void bind(Binding<golden_bullet_sounds>& b);

    void awake();
    void start();

    void play_fire_sound();
    void play_moving_sound();
    void play_hit_sound();
    void set_repeating();
    void set_non_repeating();
    void get_player() {}

private:
    AudioSource* player();
    static bool sound_on(World& world);
    bool fire_pending_ = false;  // asked for before the audio player was enabled
};

}  // namespace fh
