#pragma once
// Keeps the volume of the audio source on its object equal to the saved sound-effect volume
// (or the music volume, for a music source) every frame, so a volume slider acts on the next
// frame wherever the source is.
#include <string>

#include "engine/core/component.h"

namespace fh {

class AudioSource;

class AudioPause : public Component {
public:
    bool isMusic = false;
    std::string victory_sound;

    static void bind(Binding<AudioPause>& b);

    void awake() { follow(); }
    void on_enable() { follow(); }  // a gun taken out sounds right from its first shot
    void start() { follow(); }
    void update() { follow(); }

    // For an animation or button binding.
    void vicotry_sound_end();

private:
    void follow();
    AudioSource* source_ = nullptr;
};

}  // namespace fh
