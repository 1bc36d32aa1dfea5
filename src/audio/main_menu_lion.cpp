/*
 * Plays the lion's roar on request and, each frame, moves the lion to the spot paired with the
 * first panel on show.
 */
#include "audio/main_menu_lion.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace fh {

void MainMenuLion::bind(Binding<MainMenuLion>& b) {
    b.field("RoarSound", &MainMenuLion::RoarSound)
        .field("panels", &MainMenuLion::panels)
        .field("spots", &MainMenuLion::spots);
    b.op<&MainMenuLion::PlayRoarSound>("PlayRoarSound");
}

void MainMenuLion::PlayRoarSound() {
    AudioSource* src = game_object().get_component<AudioSource>();
    if (src && !RoarSound.empty()) src->play_one_shot(RoarSound, 1);
}

// The shorter list sets the range, so an entry without a partner is ignored. With no panel on show
// the lion keeps its last place.
void MainMenuLion::update() {
    for (std::size_t i = 0; i < panels.size() && i < spots.size(); ++i) {
        const GameObject* panel = panels[i].get();
        const GameObject* spot = spots[i].get();
        if (!panel || !spot || !panel->active_in_hierarchy()) continue;
        transform().set_position(spot->transform().position());
        transform().set_rotation(spot->transform().rotation());
        return;
    }
}

FH_REGISTER_COMPONENT(MainMenuLion);

}  // namespace fh
