#pragma once
// A value that lives for the whole process and survives scene loads, as the game's shared
// state does. It states its initial value once: it keeps that value and registers itself, so
// `reset_process_statics` puts every one of them back as a new process would have it, with no
// list of them to keep. A test or run that starts over in the same process calls it.
#include <type_traits>
#include <utility>

namespace fh {

namespace detail {
// Remembers how to put one static back; statics register once, at their own initialization.
void register_process_static(void* self, void (*reset)(void*));
}  // namespace detail

// Every process static back to its initial value.
void reset_process_statics();

template <class T>
class ProcessStatic {
public:
    ProcessStatic(T initial = T{}) : initial_(initial), value_(std::move(initial)) {  // NOLINT: reads as a T
        detail::register_process_static(this, [](void* self) {
            auto* s = static_cast<ProcessStatic*>(self);
            s->value_ = s->initial_;
        });
    }
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;

    // Reads and writes as the value itself.
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    // Members of the value; a static that holds a reference reaches its target, as the
    // reference itself does.
    auto operator->() {
        if constexpr (requires { value_.operator->(); }) return value_.operator->();
        else return &value_;
    }
    auto operator->() const {
        if constexpr (requires { value_.operator->(); }) return value_.operator->();
        else return &value_;
    }
    auto get() const requires requires(const T& t) { t.get(); } { return value_.get(); }
    explicit operator bool() const requires std::is_class_v<T> { return static_cast<bool>(value_); }

    template <class U>
    ProcessStatic& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }
    template <class U>
    ProcessStatic& operator+=(const U& v) {
        value_ += v;
        return *this;
    }
    template <class U>
    ProcessStatic& operator-=(const U& v) {
        value_ -= v;
        return *this;
    }
    T& operator++() { return ++value_; }
    T& operator--() { return --value_; }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:
    const T initial_;
    T value_;
};

}  // namespace fh
