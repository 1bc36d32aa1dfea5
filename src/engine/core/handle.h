#pragma once
// Handles: index + generation into one process-wide slot table. A handle to a destroyed
// object or component reads as null; slots are reused with a new generation, so a stale
// handle never reaches the new occupant.
#include <cstdint>
#include <vector>

namespace fh {

class GameObject;
class Component;

class SlotTable {
public:
    struct Slot {
        void* ptr = nullptr;
        std::uint32_t generation = 1;
    };

    std::uint32_t acquire(void* ptr);
    void release(std::uint32_t index);
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
    void* get(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// The engine's handle registry; shared by every runtime so handles stay safe across them.
inline SlotTable handle_slots;

struct HandleBits {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never matches a live slot: the null handle
    friend bool operator==(HandleBits, HandleBits) = default;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object);  // NOLINT: null pointer gives the null handle
    GameObject* get() const { return static_cast<GameObject*>(handle_slots.get(bits_.index, bits_.generation)); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleBits bits() const { return bits_; }
    friend bool operator==(ObjectRef a, ObjectRef b) { return a.bits_ == b.bits_; }

private:
    HandleBits bits_;
};

HandleBits component_handle_bits(const Component* c);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const T* component) : bits_(component_handle_bits(component)) {}  // NOLINT
    T* get() const {
        return static_cast<T*>(static_cast<Component*>(handle_slots.get(bits_.index, bits_.generation)));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleBits bits() const { return bits_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.bits_ == b.bits_; }

private:
    HandleBits bits_;
};

}  // namespace fh
