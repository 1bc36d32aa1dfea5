#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"

namespace fh {

namespace {
Component* resolve(HandleBits bits) { return static_cast<Component*>(handle_slots.get(bits.index, bits.generation)); }
}  // namespace

void Scheduler::schedule(Component& target, const Operation& op, float delay) {
    heap_.push_back({time_.now + delay, seq_++, time_.frame, component_handle_bits(&target), &op, false});
    std::push_heap(heap_.begin(), heap_.end(), later);
    target.pending_invokes_++;
}

void Scheduler::cancel(const Component& target, Name op) {
    if (target.pending_invokes_ == 0) return;
    const HandleBits bits = component_handle_bits(&target);
    for (Item& item : heap_) {
        if (item.cancelled || !(item.target == bits) || (!op.empty() && item.op->name != op)) continue;
        item.cancelled = true;
        const_cast<Component&>(target).pending_invokes_--;
    }
}

bool Scheduler::pending(const Component& target, Name op) const {
    if (target.pending_invokes_ == 0) return false;
    const HandleBits bits = component_handle_bits(&target);
    return std::any_of(heap_.begin(), heap_.end(), [&](const Item& item) {
        return !item.cancelled && item.target == bits && (op.empty() || item.op->name == op);
    });
}

void Scheduler::run_due() {
    while (!heap_.empty() && heap_.front().due <= time_.now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Item item = heap_.back();
        heap_.pop_back();
        if (item.cancelled) continue;
        if (item.frame == time_.frame) {
            deferred_.push_back(item);
            continue;
        }
        Component* c = resolve(item.target);
        if (!c) continue;
        c->pending_invokes_--;
        item.op->call(c, {});
    }
    for (const Item& item : deferred_) {
        heap_.push_back(item);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
}

}  // namespace fh
