#pragma once
// Delayed calls: a component's named operation run once after a delay in game time. Calls
// are held by handle, so a destroyed component's calls are dropped when they come due.
//
// Calls that fall due at the same moment and were scheduled one after another (a crowd
// re-arming the same delay in one frame) share one bucket, so the common case costs O(1);
// buckets are ordered in a heap by (due, order of scheduling).
#include <cstdint>
#include <utility>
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
    // Calls waiting to run.
    std::size_t size() const { return pending_; }

    // Runs the calls that are due; a call scheduled during this frame waits for the next one.
    void run_due();

private:
    struct Item {
        std::uint64_t frame;
        HandleBits target;
        const Operation* op;
        bool cancelled;
    };
    struct Bucket {
        double due = 0;
        std::uint64_t seq = 0;
        std::vector<Item> items;
    };
    static constexpr std::uint32_t none = ~0u;

    void add(double due, const Item& item);
    bool later(std::uint32_t a, std::uint32_t b) const {
        const Bucket &x = buckets_[a], &y = buckets_[b];
        return x.due != y.due ? x.due > y.due : x.seq > y.seq;
    }
    template <class F> void for_each_item(F&& f);
    template <class F> void for_each_item(F&& f) const;

    const Time& time_;
    std::vector<Bucket> buckets_;
    std::vector<std::uint32_t> heap_;
    std::vector<std::uint32_t> free_;
    std::vector<std::pair<double, Item>> deferred_;
    std::uint32_t open_bucket_ = none;
    std::uint64_t seq_ = 0;
    std::size_t pending_ = 0;
};

}  // namespace fh
