#pragma once
// The level layout: the player's post, the creature spawn positions and element codes, the
// picking point and the wave table. Its statics are the level-goal counters that the
// creatures, the gun and the end-of-level check share.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

// One chasing creature of a wave, in the order the egg run sends them.
struct LionInfo {
    int HitPoints = 1;
    static void bind(FieldList<LionInfo>& f);
};

struct LionWaveInfo {
    // The chase waits for the player's first shot, and one more idle kill is required.
    bool KillLionCumpolsory = false;
    std::vector<LionInfo> LionsToChase;
    int RunningEnemiesToKill = 0;
    static void bind(FieldList<LionWaveInfo>& f);
};

class array_start_pos : public Component {
public:
    static inline ProcessStatic<int> EnemiesToKillInThisLevel{1};
    static inline ProcessStatic<int> EnmeisToKilledIdle{1};
    // Set by a layout whose first wave must wait for the player's first shot; only a shot
    // clears it.
    static inline ProcessStatic<bool> CupulsoryToKill{false};
    // The counters change here only. A creature of the level died: one fewer of its kind to kill.
    static void count_death(bool idle);
    // No level builder sends a next chaser: none is left to chase.
    static void clear_chasers();
    // The player's first shot releases a chase that waited for it; true when one did.
    static bool release_compulsory();

    // ---- configuration ----
    std::vector<ObjectRef> array_enemy_pos;
    std::vector<int> level_elements;
    ObjectRef player_start_pos;
    ObjectRef PickingPoint;
    std::vector<LionWaveInfo> MyLevelWave;
    vec2 speed_of_bird{3.5f, 5.0f};
    float speed_of_chasing = 4.0f;
    vec3 rot_x_limits{-360, 360, 0};
    ObjectRef player_end_pos;
    int level = 0;
    bool on_boat = false;
    bool should_not_fog = false;
    float moving_speed = 0;

    // ---- state ----
    int howManyEneiesToBeKilled = 1;
    ObjectRef player_obj;

    static void bind(Binding<array_start_pos>& b);
    void validate(DataCheck& check) const;

    void awake();
    void on_enable();
    void start();

    // The first wave, or null (with a log line) when the layout has none.
    const LionWaveInfo* first_wave() const;

private:
    void write_kill_target();
};

}  // namespace fh
