#pragma once
// Delayed calls: a component's named operation run once after a delay in game time. Calls
// are held by handle, so a destroyed component's calls are dropped when they come due.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/time.h"

namespace fh {

class Component;
struct Operation;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}

    void schedule(Component& target, const Operation& op, float delay);
    void cancel(const Component& target, Name op);  // empty name: all of the target's calls
    bool pending(const Component& target, Name op) const;
    std::size_t size() const { return heap_.size(); }

    // Runs the calls that are due; a call scheduled during this frame waits for the next one.
    void run_due();

private:
    struct Item {
        double due;
        std::uint64_t seq;
        std::uint64_t frame;
        HandleBits target;
        const Operation* op;
        bool cancelled;
    };
    static bool later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

    const Time& time_;
    std::vector<Item> heap_;
    std::vector<Item> deferred_;
    std::uint64_t seq_ = 0;
};

}  // namespace fh
