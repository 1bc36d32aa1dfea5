/*
 * Plays the roar as a one-shot at volume 1 on the object's own source, and does nothing when the
 * source or the clip name is missing.
 */
#include "audio/main_menu_lion.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace fh {

void MainMenuLion::bind(Binding<MainMenuLion>& b) {
    b.field("RoarSound", &MainMenuLion::RoarSound);
    b.op<&MainMenuLion::PlayRoarSound>("PlayRoarSound");
}

void MainMenuLion::PlayRoarSound() {
    AudioSource* src = game_object().get_component<AudioSource>();
    if (src && !RoarSound.empty()) src->play_one_shot(RoarSound, 1);
}

FH_REGISTER_COMPONENT(MainMenuLion);

}  // namespace fh
