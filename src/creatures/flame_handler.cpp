/*
 * Each cue acts on its own and does nothing when the object or clip it needs is not set. Sounds
 * take two routes: eating sounds take over the clip of MyIdleSource, while the four numbered
 * sounds go through play_once() to the AudioSource on this object.
 */
#include "creatures/flame_handler.h"

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_shake.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void FLAMEHANDLER::bind(Binding<FLAMEHANDLER>& b) {
    b.field("MyIdleSource", &FLAMEHANDLER::MyIdleSource)
        .field("AnimOneClip", &FLAMEHANDLER::AnimOneClip)
        .field("AnimTwoClip", &FLAMEHANDLER::AnimTwoClip)
        .field("AnimThreeClip", &FLAMEHANDLER::AnimThreeClip)
        .field("AnimFourClip", &FLAMEHANDLER::AnimFourClip)
        .field("FLAME", &FLAMEHANDLER::FLAME)
        .field("EatingSound", &FLAMEHANDLER::EatingSound)
        .field("Cma", &FLAMEHANDLER::Cma);
    b.op<&FLAMEHANDLER::ONFLAME>("ONFLAME")
        .op<&FLAMEHANDLER::OFFFLAME>("OFFFLAME")
        .op<&FLAMEHANDLER::PlayEatSound>("PlayEatSound")
        .op<&FLAMEHANDLER::Play1stSound>("Play1stSound")
        .op<&FLAMEHANDLER::Play2ndSound>("Play2ndSound")
        .op<&FLAMEHANDLER::Play3rdSound>("Play3rdSound")
        .op<&FLAMEHANDLER::Play4thSound>("Play4thSound")
        .op<&FLAMEHANDLER::StartIdle>("StartIdle")
        .op<&FLAMEHANDLER::CamShake>("CamShake");
}

void FLAMEHANDLER::ONFLAME() {
    if (GameObject* flame = FLAME.get()) flame->set_active(true);
}

void FLAMEHANDLER::PlayEatSound() {
    AudioSource* source = MyIdleSource.get();
    // The empty check must come before the draw, which needs at least one clip.
    if (!source || EatingSound.empty()) return;
    // The upper bound is exclusive: three clips give an index from 0 to 2.
    source->clip = EatingSound[static_cast<std::size_t>(random().range_int(0, static_cast<int>(EatingSound.size())))];
    source->play();
}

void FLAMEHANDLER::play_once(const std::string& clip) {
    if (clip.empty()) return;
    // A one-shot leaves the source's own clip in place, unlike PlayEatSound().
    if (auto* source = game_object().get_component<AudioSource>()) source->play_one_shot(clip);
}

void FLAMEHANDLER::StartIdle() {
    if (AudioSource* source = MyIdleSource.get()) source->set_enabled(true);
}

// Without a camera of its own (a template cannot name the scene's), the main camera shakes.
void FLAMEHANDLER::CamShake() {
    GameObject* cam = Cma.get();
    if (!cam)
        if (Camera* main = Camera::main(world())) cam = &main->game_object();
    // A camera that carries no CameraShake is left alone, and the main camera is not tried in its
    // place.
    if (auto* shake = cam ? cam->get_component<CameraShake>() : nullptr) shake->set_enabled(true);
}

FH_REGISTER_COMPONENT(FLAMEHANDLER);

}  // namespace fh
