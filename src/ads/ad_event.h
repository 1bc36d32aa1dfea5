#pragma once
// A list of parameterless callbacks that components join while enabled and leave on disable,
// keyed by the component, so joining twice does not call twice.
#include <functional>
#include <utility>
#include <vector>

namespace fh {

class AdEvent {
public:
    void add(const void* owner, std::function<void()> callback) {
        remove(owner);
        callbacks_.emplace_back(owner, std::move(callback));
    }
    void remove(const void* owner) {
        std::erase_if(callbacks_, [owner](const auto& c) { return c.first == owner; });
    }
    // Listeners may join or leave while they are told; each told one is told once.
    void raise() const {
        const auto told = callbacks_;
        for (const auto& [owner, callback] : told) callback();
    }
    std::size_t size() const { return callbacks_.size(); }
    void clear() { callbacks_.clear(); }

private:
    std::vector<std::pair<const void*, std::function<void()>>> callbacks_;
};

}  // namespace fh
