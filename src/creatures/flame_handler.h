#pragma once
// Cues a fire-breathing creature's clips call: the flame, four sounds, eating sounds, the idle
// sound and a camera shake.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class AudioSource;

class FLAMEHANDLER : public Component {
public:
    Ref<AudioSource> MyIdleSource;
    std::string AnimOneClip, AnimTwoClip, AnimThreeClip, AnimFourClip;
    ObjectRef FLAME;
    std::vector<std::string> EatingSound;
    ObjectRef Cma;  // carries the camera shake

    static void bind(Binding<FLAMEHANDLER>& b);

    void ONFLAME();
    // The flame goes out by itself: its effect ends on its own.
    void OFFFLAME() {}
    void PlayEatSound();
    void Play1stSound() { play_once(AnimOneClip); }
    void Play2ndSound() { play_once(AnimTwoClip); }
    void Play3rdSound() { play_once(AnimThreeClip); }
    void Play4thSound() { play_once(AnimFourClip); }
    void StartIdle();
    void CamShake();

private:
    void play_once(const std::string& clip);
};

}  // namespace fh
