/*
 * Keeps delayed calls in pooled buckets, with a heap of bucket indices that puts the earliest due
 * time on top. Scheduling, cancelling and running keep two counts in step: the pending total and
 * each target's own count, which lets cancel and pending return early. Running pops the due
 * buckets, sets aside calls made in the current frame and puts them back once the heap holds
 * nothing due.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"

namespace fh {

namespace {
Component* resolve(HandleBits bits) { return static_cast<Component*>(handle_slots.get(bits.index, bits.generation)); }
}  // namespace

template <class F>
void Scheduler::for_each_item(F&& f) {
    for (std::uint32_t b : heap_)
        for (Item& item : buckets_[b].items) f(item);
}

template <class F>
void Scheduler::for_each_item(F&& f) const {
    for (std::uint32_t b : heap_)
        for (const Item& item : buckets_[b].items) f(item);
}

void Scheduler::add(double due, const Item& item) {
    // Only the bucket opened last can be shared. At time 10, delays of 0.5, 0.5, 0.2 and 0.5 give
    // three buckets: the first two calls share 10.5, the third opens 10.2, and the last opens a
    // second 10.5 bucket whose higher seq makes it run after the first.
    if (open_bucket_ == none || buckets_[open_bucket_].due != due) {
        std::uint32_t b;
        if (!free_.empty()) {
            b = free_.back();
            free_.pop_back();
        } else {
            b = static_cast<std::uint32_t>(buckets_.size());
            buckets_.emplace_back();
        }
        buckets_[b].due = due;
        buckets_[b].seq = seq_++;
        heap_.push_back(b);
        std::push_heap(heap_.begin(), heap_.end(), [this](auto a, auto c) { return later(a, c); });
        open_bucket_ = b;
    }
    buckets_[open_bucket_].items.push_back(item);
    ++pending_;
}

void Scheduler::schedule(Component& target, const Operation& op, float delay) {
    add(time_.now + delay, {time_.frame, component_handle_bits(&target), &op, false});
    target.pending_invokes_++;
}

void Scheduler::cancel(const Component& target, Name op) {
    if (target.pending_invokes_ == 0) return;
    const HandleBits bits = component_handle_bits(&target);
    for_each_item([&](Item& item) {
        if (item.cancelled || !(item.target == bits) || (!op.empty() && item.op->name != op)) return;
        // The call stays in its bucket, only marked. Both counts drop here, so run_due skips it
        // without lowering them again.
        item.cancelled = true;
        const_cast<Component&>(target).pending_invokes_--;
        --pending_;
    });
}

bool Scheduler::pending(const Component& target, Name op) const {
    if (target.pending_invokes_ == 0) return false;
    const HandleBits bits = component_handle_bits(&target);
    bool found = false;
    for_each_item([&](const Item& item) {
        found = found || (!item.cancelled && item.target == bits && (op.empty() || item.op->name == op));
    });
    return found;
}

void Scheduler::run_due() {
    auto order = [this](auto a, auto c) { return later(a, c); };
    while (!heap_.empty() && buckets_[heap_.front()].due <= time_.now) {
        std::pop_heap(heap_.begin(), heap_.end(), order);
        const std::uint32_t b = heap_.back();
        heap_.pop_back();
        if (open_bucket_ == b) open_bucket_ = none;  // calls made while it runs go elsewhere
        const double due = buckets_[b].due;
        // Indexing, not iterators: a call may schedule more and grow the bucket pool.
        for (std::size_t i = 0; i < buckets_[b].items.size(); ++i) {
            const Item item = buckets_[b].items[i];
            if (item.cancelled) continue;
            if (item.frame == time_.frame) {
                // Waits outside the heap: put back at once, its due time would bring it up again
                // in this same loop without end. It keeps its original frame number, so the next
                // frame lets it run.
                deferred_.push_back({due, item});
                continue;
            }
            --pending_;
            Component* c = resolve(item.target);
            if (!c) continue;
            c->pending_invokes_--;
            item.op->call(c, {});
        }
        buckets_[b].items.clear();
        free_.push_back(b);
    }
    for (const auto& [due, item] : deferred_) {
        // add counts the call again, so it is taken off first; the target's own count was not
        // touched.
        --pending_;
        add(due, item);
    }
    deferred_.clear();
}

}  // namespace fh
