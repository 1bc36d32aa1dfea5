/*
 * Binds five clip names as fields and six messages as handlers; each handler passes its clip to
 * one shared routine, which plays it on the audio source of the component's own object.
 */
#include "weapon/play_fx.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "level/game_names.h"

namespace fh {

void play_fx::bind(Binding<play_fx>& b) {
    b.field("click_sound", &play_fx::click_sound)
        .field("locked_sound", &play_fx::locked_sound)
        .field("back_sound", &play_fx::back_sound)
        .field("play_sound", &play_fx::play_sound)
        .field("buy_Sound", &play_fx::buy_Sound);
    b.op<&play_fx::play_click_sound>(msg::play_click_sound)
        .op<&play_fx::Click>(msg::Click)
        .op<&play_fx::buy_Sound_click>(msg::buy_Sound_click)
        .op<&play_fx::play_back_sound>(msg::play_back_sound)
        .op<&play_fx::main_play_sound>(msg::main_play_sound)
        .op<&play_fx::locked>(msg::locked);
}

void play_fx::play(const std::string& clip) {
    AudioSource* src = game_object().get_component<AudioSource>();
    if (!src) {
        log_line("play_fx needs an audio source on the camera");
        return;
    }
    // The source is looked up first, so a missing one is logged even for an empty clip; with a
    // source present, an empty clip is skipped silently.
    if (!clip.empty()) src->play_one_shot(clip, 1);
}

FH_REGISTER_COMPONENT(play_fx);

}  // namespace fh
