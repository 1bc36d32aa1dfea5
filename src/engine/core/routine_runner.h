#pragma once
// Keeps the timed routines of one runtime and resumes each once per frame when its wait is over.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace fh {

class Component;

struct RoutineState {
    RoutineRunner* runner = nullptr;
    RoutineId id = 0;
    RoutineId parent = 0;
    Routine::Handle handle;
    HandleBits owner;
    Wait wait;
    std::uint64_t suspended_frame = 0;
    bool dead = false;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId start(Component& owner, Routine routine, RoutineId parent = 0);
    void stop(RoutineId id);
    void stop_owned_by(const Component& owner);
    bool running(RoutineId id) const;
    std::size_t count() const { return by_id_.size(); }

    // Resumes every routine whose wait is over; routines started during the pass wait for
    // the next frame.
    void tick();

private:
    void run_until_suspended(RoutineState& s);
    bool ready(const RoutineState& s) const;
    void collect();
    void mark_dead(RoutineId id);

    const Time& time_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    std::unordered_map<RoutineId, RoutineState*> by_id_;
    RoutineId next_id_ = 1;
    int ticking_ = 0;
};

}  // namespace fh
