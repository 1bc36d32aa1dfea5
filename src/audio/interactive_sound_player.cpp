/*
 * Speaks the announcer's lines and the creatures' death cries through one audio source, with
 * captions for the spoken ones. Requests arrive as bound operations, pass a mute check in the
 * method that handles them, and end in say(), which plays the clip and asks for its caption. Lines
 * sent through generic_player() can wait for one already playing, using a single queue slot that a
 * routine empties later.
 */
#include "audio/interactive_sound_player.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/desktop_settings.h"
#include "engine/services/localization.h"
#include "engine/ui/text.h"
#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {

void interactive_sound_player::bind(Binding<interactive_sound_player>& b) {
    using P = interactive_sound_player;
    b.field("Death_sound", &P::Death_sound)
        .field("mans_left", &P::mans_left)
        .field("dont_waste_bullet", &P::dont_waste_bullet)
        .field("golden_bullet", &P::golden_bullet)
        .field("kill_them_all", &P::kill_them_all)
        .field("mission_accom", &P::mission_accom)
        .field("you_are_spotted", &P::you_are_spotted)
        .field("generic_mission_fail", &P::generic_mission_fail)
        .field("eagleDeath", &P::eagleDeath)
        .field("duckDeath", &P::duckDeath)
        .field("pigeonDeath", &P::pigeonDeath)
        .field("head_shot", &P::head_shot)
        .field("looser", &P::looser)
        .field("open_fire", &P::open_fire)
        .field("random_military_sound", &P::random_military_sound)
        .field("request_air_support", &P::request_air_support)
        .field("shoot_for_head", &P::shoot_for_head)
        .field("try_again", &P::try_again)
        .field("try_some_time", &P::try_some_time)
        .field("under_heavy_fire", &P::under_heavy_fire)
        .field("you_are_notgood", &P::you_are_notgood)
        .field("you_not_forjob", &P::you_not_forjob)
        .field("generic_vol", &P::generic_vol)
        .range(0, 1)
        .field("caption_text", &P::caption_text);
    // These strings are the names callers use, so they keep their spelling even if a C++ method is
    // renamed.
    b.op<&P::play_death>(msg::play_death)
        .op<&P::EagleDeath>(msg::EagleDeath)
        .op<&P::DuckDeath>(msg::DuckDeath)
        .op<&P::PigeonDeath>("PigeonDeath")
        .op<&P::play_mission_accomplished>(msg::play_mission_accomplished)
        .op<&P::play_golden_shot>(msg::play_golden_shot)
        .op<&P::play_kill_em_all>("play_kill_em_all")
        .op<&P::play_head_shot>("play_head_shot")
        .op<&P::play_open_fire>("play_open_fire")
        .op<&P::play_youare_notforjob>("play_youare_notforjob")
        .op<&P::play_youare_notgood>("play_youare_notgood")
        .op<&P::play_shoot_for_head>("play_shoot_for_head")
        .op<&P::play_try_again>("play_try_again")
        .op<&P::try_some_othertime>("try_some_othertime")
        .op<&P::play_under_heavyfire>("play_under_heavyfire")
        .op<&P::play_looser>("play_looser")
        .op<&P::play_random_military_sound>("play_random_military_sound")
        .op<&P::play_request_air_support>(msg::play_request_air_support)
        .op<&P::play_mans_left>("play_mans_left")
        .op<&P::play_you_spotted>("play_you_spotted")
        .op<&P::play_dont_waste_bulet>(msg::play_dont_waste_bulet)
        .op<&P::play_generic_mission_fail>("play_generic_mission_fail");
}

void interactive_sound_player::awake() { game_object().set_tag(tag::interactive_sound); }

void interactive_sound_player::start() {
    audio_player = game_object().get_component<AudioSource>();
    // Hidden until a line with caption text is spoken; show_caption() turns the object on and
    // hide_caption() turns it off again.
    if (Text* caption = caption_text.get()) caption->game_object().set_active(false);
}

// A request may come before the first frame (a death in the frame the level starts).
AudioSource* interactive_sound_player::source() {
    if (!audio_player) audio_player = game_object().get_component<AudioSource>();
    return audio_player;
}

bool interactive_sound_player::muted() { return GameManager1::isSoundMute; }

void interactive_sound_player::play_death() { direct_random(Death_sound, 1); }

void interactive_sound_player::EagleDeath() {
    // say() does not look at the mute, so the check has to be made here; it also keeps the log
    // quiet while muted.
    if (muted()) return;
    log_line("eagleSOund");
    say(eagleDeath, 1);
}

void interactive_sound_player::DuckDeath() {
    if (muted()) return;
    log_line("duckSOund");
    say(duckDeath, 1);
}

void interactive_sound_player::PigeonDeath() {
    if (muted()) return;
    log_line("pigeonSOund");
    say(pigeonDeath, 1);
}

// The one line that plays through a mute, and only once per level.
void interactive_sound_player::play_mission_accomplished() {
    // An empty list returns before the flag is set, so it does not use up the single play.
    if (called || mission_accom.empty()) return;
    called = true;
    // The upper bound is the list's size and is itself never drawn: three clips give an index from
    // 0 to 2.
    say(mission_accom[static_cast<std::size_t>(random().range_int(0, static_cast<int>(mission_accom.size())))], 2);
}

void interactive_sound_player::play_golden_shot() {
    AudioSource* src = source();
    // Dropped rather than queued when the source is already playing something.
    if (src && src->is_playing()) return;
    direct_random(golden_bullet, generic_vol);
}

void interactive_sound_player::play_kill_em_all() { direct_random(kill_them_all, generic_vol); }

void interactive_sound_player::play_under_heavyfire() {
    queued(you_not_forjob);
    direct(under_heavy_fire, 1);
}

void interactive_sound_player::play_mans_left(int no) {
    if (muted()) return;
    // The number of men left is the index itself, so a list of five clips serves 0 to 4, while 5,
    // -1 or an empty entry is logged and nothing plays.
    if (no < 0 || no >= static_cast<int>(mans_left.size()) || mans_left[static_cast<std::size_t>(no)].empty()) {
        log_line("check mans left array! there is a problem");
        return;
    }
    say(mans_left[static_cast<std::size_t>(no)], generic_vol);
}

void interactive_sound_player::queued(const std::string& clip) { generic_player(clip); }

void interactive_sound_player::generic_player(const std::string& clip) {
    if (muted()) return;
    AudioSource* src = source();
    // Speaks at once when the source is idle, and also when the queue slot is taken, so a waiting
    // line is never overwritten. Otherwise the clip goes into the slot. If line A lasts 3 s and B
    // is asked for 2 s into it, B's wait is the full 3 s, so it begins about 5 s after A did.
    if (!src || !src->is_playing() || is_queued_) {
        current_clip_ = clip;
        say(clip, generic_vol);
        return;
    }
    is_queued_ = true;
    queued_clip_ = clip;
    // The wait is the whole current line, counted from now rather than from its start.
    start_routine(play_queued(world().system<AudioLibrary>().length(current_clip_)));
}

Routine interactive_sound_player::play_queued(float time_to_wait) {
    co_await wait_seconds(time_to_wait);
    // The slot is freed and the line becomes the current one before it is spoken, so the next
    // request that has to wait measures its delay by this clip's length.
    is_queued_ = false;
    current_clip_ = queued_clip_;
    say(current_clip_, generic_vol);
}

void interactive_sound_player::direct(const std::string& clip, float volume) {
    if (muted()) return;
    say(clip, volume);
}

void interactive_sound_player::direct_random(const std::vector<std::string>& clips, float volume) {
    // The empty check also protects the index below, since an empty list has no valid element to
    // pick.
    if (muted() || clips.empty()) return;
    say(clips[static_cast<std::size_t>(random().range_int(0, static_cast<int>(clips.size())))], volume);
}

// The common end of every request. It plays regardless of the mute, which is what lets the mission
// line through, so any new caller that should respect the mute must test it first. A missing
// source or an empty clip name ends the request with neither sound nor caption.
void interactive_sound_player::say(const std::string& clip, float volume) {
    AudioSource* src = source();
    if (!src || clip.empty()) return;
    src->play_one_shot(clip, volume);
    show_caption(clip);
}

void interactive_sound_player::show_caption(const std::string& clip) {
    Text* caption = caption_text.get();
    if (!caption || !world().system<DesktopSettings>().on(DesktopSetting::Captions)) return;
    Localization& loc = world().system<Localization>();
    // The caption's text is found by clip name: a clip called "abc" looks for the key
    // "caption_abc". A clip without such a key leaves a caption already on screen, and its timer,
    // as they are.
    const std::string key = "caption_" + clip;
    if (!loc.has(key)) return;  // a cry, not a spoken line
    caption->set_text(std::string(loc.text(key)));
    caption->game_object().set_active(true);
    // The earlier caption's timer has to go first, or it would hide the new text too soon. With a
    // 4 s line followed 3 s later by a 5 s one, the old timer would blank the second caption after
    // 1 s.
    if (caption_routine_) stop_routine(caption_routine_);
    // Sound runs in real time, so the caption does too.
    caption_routine_ = start_routine(hide_caption(world().system<AudioLibrary>().length(clip)));
}

Routine interactive_sound_player::hide_caption(float after) {
    co_await wait_real(after);
    if (Text* caption = caption_text.get()) caption->game_object().set_active(false);
    // Zero means no timer is pending, so the next caption does not try to stop a routine that has
    // already finished.
    caption_routine_ = 0;
}

FH_REGISTER_COMPONENT(interactive_sound_player);

}  // namespace fh
