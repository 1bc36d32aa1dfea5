#pragma once
// Level state shared by the whole process (static), and the level's own manager on the HUD
// object: the level clock, the egg run that sends creatures one by one, the win check and the
// single end-of-level sequence every win and loss goes through.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class Text;
class array_start_pos;
class game_starter;

// Why a level was lost: the string-table keys the fail panel shows.
namespace loss {
inline constexpr std::string_view time = "fail_time";
inline constexpr std::string_view creature = "fail_creature";
inline constexpr std::string_view shot_down = "fail_shot_down";
inline constexpr std::string_view out_of_ammo = "fail_out_of_ammo";
inline constexpr std::string_view other = "fail_other";  // a creature's scripted failure
}  // namespace loss

class GameManager : public Component {
public:
    static inline ProcessStatic<int> level_no{0};
    static inline ProcessStatic<int> ChapterNum{1};
    static inline ProcessStatic<int> Time_to_over{0};
    static inline ProcessStatic<int> soldier_killed{0};
    static inline ProcessStatic<int> humvee_destroyed{0};
    static inline ProcessStatic<int> heli_destroyed{0};
    static inline ProcessStatic<bool> waves_completed{false};
    static inline ProcessStatic<int> level_start_count{0};
    // The level's counters change here only: a destroyed vehicle, the last wave sent.
    static void count_vehicle_destroyed(bool helicopter) { (helicopter ? heli_destroyed : humvee_destroyed) += 1; }
    static void report_waves_completed() { waves_completed = true; }

    // Back to the values of a new process (tests run many levels in one process).
    // Every death of a creature or soldier goes through here: the count and the HUD's display.
    static void count_kill(World& world);
    // The clock as the HUD shows it: minutes and two-digit seconds ("6:05").
    static std::string clock_text(int seconds);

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
    // Why the level was lost, as a string-table key: the first cause that turned the result
    // into a loss. Empty while nothing has.
    std::string loss_reason;

    static void bind(Binding<GameManager>& b);

    void awake();
    void on_enable();
    void start();
    void update();

    void Start_time_counter();
    void call_game_end();
    void player_dead();
    // Turns the result into a loss for `reason` (a string-table key), the first cause kept.
    void lose_for(std::string_view reason);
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
