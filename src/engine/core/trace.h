#pragma once
// The run trace: one JSON object per line with the frame, the game and real clocks, the event
// name and its own fields. Tools and tests read it; an event keeps its meaning once defined.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

using TraceValue = std::variant<std::nullptr_t, std::int64_t, double, bool, std::string>;
using TraceField = std::pair<std::string_view, TraceValue>;

class Trace : public WorldSystem {
public:
    explicit Trace(World& world);
    ~Trace() override;

    // Starts writing to a file (truncated); false when it cannot be opened.
    bool open(const std::string& path);
    // Ends the file; false when any line of it could not be written (a full disk, /dev/full).
    bool close();
    // Lines go to a callback instead (tests).
    void capture(std::function<void(const std::string&)> on_line);
    // Sees every event as it is emitted, before it is written (runners, pilots, tests).
    using Listener = std::function<void(std::string_view event, std::initializer_list<TraceField> fields)>;
    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    bool enabled() const { return out_ != nullptr || static_cast<bool>(on_line_) || !listeners_.empty(); }

    void emit(std::string_view event, std::initializer_list<TraceField> fields = {});

private:
    struct File;
    std::unique_ptr<File> out_;
    std::function<void(const std::string&)> on_line_;
    std::vector<Listener> listeners_;
};

// The value of one field of an event, or null when it has none.
const TraceValue* find_field(std::initializer_list<TraceField> fields, std::string_view key);

// Emits when the world has a trace; costs one look-up otherwise.
void trace(World& world, std::string_view event, std::initializer_list<TraceField> fields = {});

}  // namespace fh
