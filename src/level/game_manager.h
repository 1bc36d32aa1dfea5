#pragma once
// Level state shared by the whole process (static), and the level's own manager on the HUD
// object: the level clock, the egg run that sends creatures one by one, the win check and the
// single end-of-level sequence every win and loss goes through.
#include "engine/core/component.h"

namespace fh {

class Text;
class array_start_pos;
class game_starter;

class GameManager : public Component {
public:
    static inline int level_no = 0;
    static inline int ChapterNum = 1;
    static inline int Time_to_over = 0;
    static inline int soldier_killed = 0;
    static inline int humvee_destroyed = 0;
    static inline int heli_destroyed = 0;
    static inline bool waves_completed = false;
    static inline int level_start_count = 0;

    // Back to the values of a new process (tests run many levels in one process).
    static void reset_statics();
    // Every death of a creature or soldier goes through here: the count and the HUD's display.
    static void count_kill(World& world);

    // ---- configuration ----
    Ref<game_starter> StarerScript;
    Ref<Text> time_to_over_text;

    // ---- state ----
    int max_humvee = 0;
    int max_heli = 0;
    int counter = 0;
    bool is_game_end = false;
    bool game_end_called = false;
    bool is_game_status = false;
    Ref<array_start_pos> array_pos;
    int counertAddition = 0;

    static void bind(Binding<GameManager>& b);

    void awake();
    void on_enable();
    void start();
    void update();

    void Start_time_counter();
    void call_game_end();
    void player_dead();
    void send_msg_for_game_end();
    bool is_game_ended() const { return game_end_called; }
    void CallNextDragon();
    // The egg run; whoever starts it owns it (the level builder at the start of play).
    Routine GoForEgg();
    // The egg run started on this component, for delayed calls and bindings.
    void start_egg_run();

private:
    bool level_won() const;
    void send_one_creature();
};

}  // namespace fh
