/*
 * Holds the table of component types by class name and the steps of building a type that need no
 * template. Binding adds operations, the slot index is built from the finished list, and
 * registration then numbers the type and makes it findable. The order matters: the slots point
 * into `ops_`, so growing that list afterwards would leave them dangling.
 */
#include "engine/core/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/receivers.h"

namespace fh {
namespace {

std::map<std::string, const ComponentType*, std::less<>>& registry() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}

}  // namespace

std::string component_class_name(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled is used as it is.
    std::string name = status == 0 ? demangled.get() : mangled;
    // Strip namespaces but keep template arguments whole ("Singleton<game_data>").
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // "a::B<c::D>" is cut only after "a::", giving "B<c::D>".
        if (depth == 0 && name.compare(i, 2, "::") == 0) cut = i + 2;
    }
    return name.substr(cut);
}

const ComponentType* ComponentType::find(std::string_view name) {
    auto& types = registry();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

void ComponentType::register_type(ComponentType* type) {
    static std::size_t registered = 0;
    type->index_ = registered++;
    for (const Operation& op : type->ops_) note_receiver(op.name);
    // The first type keeps a contested name; the later one is only logged, though it has its own
    // index.
    auto [it, fresh] = registry().emplace(type->name_, type);
    if (!fresh && it->second != type) log_line("two component classes are named " + type->name_);
}

const FieldInfo* ComponentType::find_field(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void ComponentType::add_op(const Operation& op, int level) {
    // A derived class may rebind a base operation: the later declaration wins.
    for (std::size_t i = 0; i < ops_.size(); ++i)
        if (ops_[i].name == op.name) {
            FH_ASSERT(op_levels_[i] != level, "an operation bound twice in one bind function");
            // Replaced in place, so calling `base` after `op` would let the base's operation win.
            ops_[i] = op;
            op_levels_[i] = level;
            return;
        }
    ops_.push_back(op);
    op_levels_.push_back(level);
}

void ComponentType::rebuild_op_index() {
    // At least half the slots stay empty, so every probe in `find_op` ends. Five operations take
    // 16 slots, and a power of two lets `size - 1` serve as the mask.
    std::size_t size = 4;
    while (size < ops_.size() * 2) size *= 2;
    op_slots_.assign(size, nullptr);
    const std::size_t mask = size - 1;
    for (const Operation& op : ops_) {
        std::size_t i = op.name.id() & mask;
        while (op_slots_[i]) i = (i + 1) & mask;
        op_slots_[i] = &op;
    }
}

}  // namespace fh
