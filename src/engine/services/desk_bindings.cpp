/*
 * Turns each action into a list of input words, taken from the player's stored string or else from
 * the defaults, and turns those words into text a player can read. Lookups, conflict checks and
 * hints all go through inputs(). bind() and reset_defaults() change only the store; the cache
 * notices on the next inputs() call, because it compares the string it was built from.
 */
#include "engine/services/desk_bindings.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/world.h"
#include "engine/services/localization.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

// Keeps the first of any repeated word, so "z x z" gives z, x. The order matters: bind() and
// hint() both go by the first input of a kind.
std::vector<std::string> split_inputs(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The few inputs whose names are words a player reads in their own language.
constexpr struct {
    // The text is the fallback for when the string tables have no entry for the input.
    std::string_view input, text;
} named_inputs[] = {
    {"space", "SPACE"}, {"left_ctrl", "LEFT CTRL"}, {"right_ctrl", "RIGHT CTRL"}, {"left_shift", "LEFT SHIFT"},
    {"right_shift", "RIGHT SHIFT"}, {"left_alt", "LEFT ALT"}, {"right_alt", "RIGHT ALT"}, {"escape", "ESC"},
    {"return", "ENTER"}, {"tab", "TAB"}, {"backspace", "BACKSPACE"}, {"up", "UP"}, {"down", "DOWN"},
    {"left", "LEFT"}, {"right", "RIGHT"}, {"mouse_left", "LEFT BUTTON"}, {"mouse_right", "RIGHT BUTTON"},
    {"mouse_middle", "MIDDLE BUTTON"}, {"wheel_up", "WHEEL UP"}, {"wheel_down", "WHEEL DOWN"},
};

// Controller buttons by the marks printed on them.
constexpr struct {
    // These are shown without a string table key, so they read the same in every language.
    std::string_view input, text;
} pad_marks[] = {
    {"pad_a", "A"}, {"pad_b", "B"}, {"pad_x", "X"}, {"pad_y", "Y"}, {"pad_back", "BACK"}, {"pad_start", "START"},
    {"pad_dpad_up", "D-PAD UP"}, {"pad_dpad_down", "D-PAD DOWN"}, {"pad_dpad_left", "D-PAD LEFT"},
    {"pad_dpad_right", "D-PAD RIGHT"}, {"pad_left_shoulder", "LB"}, {"pad_right_shoulder", "RB"},
    {"pad_left_trigger", "LT"}, {"pad_right_trigger", "RT"}, {"pad_left_stick", "LS"}, {"pad_right_stick", "RS"},
};

}  // namespace

// Wheel directions count as mouse inputs, so binding a mouse button also replaces them. Any word
// without a known prefix is taken for a key.
InputKind DeskBindings::kind_of(std::string_view input) {
    if (input.starts_with("pad_")) return InputKind::Pad;
    if (input.starts_with("mouse_") || input.starts_with("wheel_")) return InputKind::Mouse;
    return InputKind::Key;
}

// The action's enum value indexes both the actions table and the cache, so the table must keep the
// enum's order. The returned reference points into the cache, and its contents change when a later
// call finds a different string.
const std::vector<std::string>& DeskBindings::inputs(DeskAction a) const {
    const auto i = static_cast<std::size_t>(a);
    const PrefStore& prefs = world().system<PrefStore>();
    const std::string key = store_key(a);
    // The key's presence decides, not its content: a stored empty string means no inputs at all,
    // not the defaults.
    const bool stored = prefs.has_key(key);
    std::string text = stored ? prefs.get_string(key) : std::string(actions[i].defaults);
    std::optional<Cached>& c = cache_[i];
    if (!c || c->from_store != stored || c->stored != text) c = Cached{text, stored, split_inputs(text)};
    return c->inputs;
}

std::vector<std::string> DeskBindings::inputs(DeskAction a, InputKind kind) const {
    std::vector<std::string> out;
    for (const std::string& in : inputs(a))
        if (kind_of(in) == kind) out.push_back(in);
    return out;
}

bool DeskBindings::bound(DeskAction a, std::string_view input) const {
    const auto& all = inputs(a);
    return std::find(all.begin(), all.end(), input) != all.end();
}

void DeskBindings::save(DeskAction a, const std::vector<std::string>& list) {
    std::string text;
    // Single spaces are what split_inputs() takes apart again.
    for (const std::string& in : list) text += (text.empty() ? "" : " ") + in;
    world().system<PrefStore>().set_string(store_key(a), text);
}

void DeskBindings::bind(DeskAction a, std::string_view input) {
    // An empty name would vanish when read back, and one with a space would become two inputs.
    if (input.empty() || input.find(' ') != std::string_view::npos) return;
    const InputKind kind = kind_of(input);
    std::vector<std::string> list;
    bool placed = false;
    // The new input takes the place of the first of its kind, so the order the rows show holds.
    for (const std::string& in : inputs(a)) {
        // Binding "x" to fire's defaults puts it where "space" was, drops "left_ctrl" and keeps
        // "mouse_left" and "pad_right_trigger" in place. Other actions that use the input are left
        // alone; conflicts() reports them.
        if (kind_of(in) != kind)
            list.push_back(in);
        else if (!placed)
            list.emplace_back(input), placed = true;
    }
    // The action had no input of this kind, so the new one goes last.
    if (!placed) list.emplace_back(input);
    save(a, list);
}

void DeskBindings::reset_defaults() {
    PrefStore& prefs = world().system<PrefStore>();
    // Removing the keys, rather than storing the defaults, lets inputs() fall back to the table.
    for (const ActionInfo& info : actions) prefs.delete_key(store_key(info.action));
}

// If shop is bound to "z" while scope has its defaults, asking for shop and "z" returns scope.
std::vector<DeskAction> DeskBindings::conflicts(DeskAction a, std::string_view input) const {
    std::vector<DeskAction> out;
    for (const ActionInfo& other : actions)
        if (other.action != a && bound(other.action, input)) out.push_back(other.action);
    return out;
}

bool DeskBindings::has_conflict(DeskAction a, InputKind kind) const {
    for (const std::string& in : inputs(a, kind))
        if (!conflicts(a, in).empty()) return true;
    return false;
}

// The two tables go first because their text differs from what the general rule would make:
// "pad_left_shoulder" is LB, not LEFT_SHOULDER. A key outside the tables has its underscores
// turned into spaces, so "page_down" becomes PAGE DOWN.
DeskBindings::Shown DeskBindings::shown(std::string_view input) {
    for (const auto& n : named_inputs)
        if (n.input == input) return {"key_" + std::string(input), std::string(n.text)};
    for (const auto& p : pad_marks)
        if (p.input == input) return {"", std::string(p.text)};
    if (input.starts_with("pad_")) return {"", upper(input.substr(4))};
    std::string text = upper(input);
    std::replace(text.begin(), text.end(), '_', ' ');
    return {"", text};
}

std::string DeskBindings::shown_text(std::string_view input) const {
    const Shown s = shown(input);
    Localization& l = world().system<Localization>();
    return !s.key.empty() && l.has(s.key) ? std::string(l.text(s.key)) : s.text;
}

std::string DeskBindings::hint(DeskAction a) const {
    // The kinds form the outer loop, so a key wins over a mouse button listed before it. The
    // list's order decides only within one kind.
    for (InputKind kind : {InputKind::Key, InputKind::Mouse, InputKind::Pad})
        for (const std::string& in : inputs(a))
            if (kind_of(in) == kind) return shown_text(in);
    return "";
}

// Takes the bare name, such as "zoom_in", without the store's "bind_" prefix, and gives nothing
// for an unknown one.
std::optional<DeskAction> DeskBindings::find_action(std::string_view name) {
    for (const ActionInfo& info : actions)
        if (info.name == name) return info.action;
    return std::nullopt;
}

}  // namespace fh
