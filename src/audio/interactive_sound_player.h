#pragma once
// The level's announcer: voice lines and creature death cries on request, by message to the
// object tagged "interactive_sound" (it tags itself). Most lines go through a one-slot queue:
// a line asked for while another plays waits for it; while one waits, a further request
// plays at once over the others. While sound is muted it says nothing, except the one
// mission-accomplished line. With captions on, each spoken line is also written on screen.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class AudioSource;
class Text;

class interactive_sound_player : public Component {
public:
    std::vector<std::string> Death_sound, mans_left, dont_waste_bullet, golden_bullet, kill_them_all, mission_accom,
        you_are_spotted, generic_mission_fail;
    std::string eagleDeath, duckDeath, pigeonDeath, head_shot, looser, open_fire, random_military_sound,
        request_air_support, shoot_for_head, try_again, try_some_time, under_heavy_fire, you_are_notgood,
        you_not_forjob;
    float generic_vol = 0.3f;
    // Where captions are written; optional.
    Ref<Text> caption_text;

    static void bind(Binding<interactive_sound_player>& b);

    void awake();
    void start();

    void play_death();
    void EagleDeath();
    void DuckDeath();
    void PigeonDeath();
    void play_mission_accomplished();
    void play_golden_shot();
    void play_kill_em_all();
    void play_head_shot() { queued(head_shot); }
    void play_open_fire() { queued(open_fire); }
    void play_youare_notforjob() { queued(you_not_forjob); }
    void play_youare_notgood() { queued(you_are_notgood); }
    void play_shoot_for_head() { queued(shoot_for_head); }
    void play_try_again() { queued(try_again); }
    void try_some_othertime() { queued(try_some_time); }
    void play_under_heavyfire();
    void play_looser() { direct(looser, 1); }
    void play_random_military_sound() { direct(random_military_sound, 1); }
    void play_request_air_support() { direct(request_air_support, 1); }
    void play_mans_left(int no);
    // Lines the game asks for but has no voice for.
    void play_you_spotted() {}
    void play_dont_waste_bulet() {}
    void play_generic_mission_fail() {}

    // The queue, as other components may see it.
    void generic_player(const std::string& clip);
    bool is_queued() const { return is_queued_; }
    const std::string& queued_clip() const { return queued_clip_; }
    const std::string& current_clip() const { return current_clip_; }

private:
    AudioSource* source();
    static bool muted();
    void queued(const std::string& clip);
    // Plays at once over anything playing, at `volume` times the source's volume.
    void direct(const std::string& clip, float volume);
    void direct_random(const std::vector<std::string>& clips, float volume);
    void say(const std::string& clip, float volume);
    Routine play_queued(float time_to_wait);
    void show_caption(const std::string& clip);
    Routine hide_caption(float after);

    AudioSource* audio_player = nullptr;
    bool is_queued_ = false;
    std::string queued_clip_, current_clip_;
    bool called = false;
    RoutineId caption_routine_ = 0;
};

}  // namespace fh
