/*
 * Starts the object's own audio source once, in start(), with whatever clip that source already
 * holds; an object without a source stays silent and raises no error.
 */
#include "audio/ingame_music.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace fh {

void ingame_music::bind(Binding<ingame_music>& b) {
    b.field("clip1", &ingame_music::clip1).field("clip2", &ingame_music::clip2).field("envClip", &ingame_music::envClip);
    b.op<&ingame_music::change_music>("change_music");
}

void ingame_music::start() {
    if (AudioSource* src = game_object().get_component<AudioSource>()) src->play();
}

FH_REGISTER_COMPONENT(ingame_music);

}  // namespace fh
