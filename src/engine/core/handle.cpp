/*
 * Manages the slots behind handles and packs a slot's index and current generation into handle
 * bits. Releasing a slot changes its generation, so handles made earlier read null even after the
 * slot is reused.
 */
#include "engine/core/handle.h"

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace fh {

std::uint32_t SlotTable::acquire(void* ptr) {
    FH_ASSERT(ptr != nullptr, "a handle slot for nothing");
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].ptr = ptr;
    return index;
}

void SlotTable::release(std::uint32_t index) {
    // A second release would put the slot on the free list twice and hand it to two owners.
    const bool held = index < slots_.size() && slots_[index].ptr != nullptr;
    FH_ASSERT(held, "a handle slot released that is not held");
    if (!held) return;
    Slot& s = slots_[index];
    s.ptr = nullptr;
    // Generation 0 is kept for the null handle, so 4294967295 wraps to 0 and is moved on to 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

ObjectRef::ObjectRef(const GameObject* object) {
    // A null object leaves the bits at 0/0, which match no slot.
    if (object) bits_ = {object->handle_index(), handle_slots.generation(object->handle_index())};
}

HandleBits component_handle_bits(const Component* c) {
    if (!c) return {};
    return {c->handle_index(), handle_slots.generation(c->handle_index())};
}

}  // namespace fh
