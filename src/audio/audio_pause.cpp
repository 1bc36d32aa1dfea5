/*
 * Reads the saved music or sound volume and writes it both to the object's audio source and to the
 * matching static of GameManager1, which all instances share. The source is looked up on first
 * need and kept.
 */
#include "audio/audio_pause.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {

void AudioPause::bind(Binding<AudioPause>& b) {
    b.field("isMusic", &AudioPause::isMusic).field("victory_sound", &AudioPause::victory_sound);
    b.op<&AudioPause::vicotry_sound_end>("vicotry_sound_end");
}

void AudioPause::follow() {
    if (!source_) source_ = game_object().get_component<AudioSource>();
    // With no source the GameManager1 value stays untouched too, and the lookup is tried again on
    // the next call.
    if (!source_) return;
    const PrefStore& prefs = world().system<PrefStore>();
    if (isMusic) {
        source_->volume = GameManager1::music_volume = prefs.get_float(key::music_value);
    } else {
        source_->volume = GameManager1::sound_volume = prefs.get_float(key::sound_value);
    }
}

void AudioPause::vicotry_sound_end() {
    if (!source_) source_ = game_object().get_component<AudioSource>();
    if (source_ && !victory_sound.empty()) source_->play_one_shot(victory_sound, 1);
}

FH_REGISTER_COMPONENT(AudioPause);

}  // namespace fh
