#pragma once
// Which keys, mouse buttons and controller buttons work each action of play at a desk. An
// input is named by one word: a key by the name the window gives it ("space", "left_shift",
// "z"), a mouse button or wheel direction by "mouse_left", "mouse_right", "mouse_middle",
// "wheel_up", "wheel_down", a controller button by "pad_" and its name ("pad_a",
// "pad_right_trigger", "pad_start"). An action holds any number of each kind. The player's
// choice lives in the store, one string a action ("bind_fire" = "space left_ctrl mouse_left
// pad_right_trigger"); an action without its key has its defaults.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

enum class DeskAction { Fire, Scope, Breath, ZoomIn, ZoomOut, Rocket, AirStrike, MedicKit, Pause, Shop };
enum class InputKind { Key, Mouse, Pad };

class DeskBindings : public WorldSystem {
public:
    struct ActionInfo {
        DeskAction action;
        std::string_view name;      // "fire"; its store key is "bind_" + name
        std::string_view defaults;  // space separated inputs
    };
    static constexpr std::array<ActionInfo, 10> actions{{
        {DeskAction::Fire, "fire", "space left_ctrl mouse_left pad_right_trigger"},
        {DeskAction::Scope, "scope", "z mouse_right pad_left_trigger"},
        {DeskAction::Breath, "breath", "left_shift right_shift pad_left_shoulder"},
        {DeskAction::ZoomIn, "zoom_in", "= wheel_up pad_dpad_up"},
        {DeskAction::ZoomOut, "zoom_out", "- wheel_down pad_dpad_down"},
        {DeskAction::Rocket, "rocket", "3 pad_y"},
        {DeskAction::AirStrike, "air_strike", "2 pad_x"},
        {DeskAction::MedicKit, "medic_kit", "1 pad_b"},
        {DeskAction::Pause, "pause", "escape p pad_start pad_back"},
        {DeskAction::Shop, "shop", "b pad_right_shoulder"},
    }};
    static const ActionInfo& info(DeskAction a) { return actions[static_cast<std::size_t>(a)]; }
    static std::string store_key(DeskAction a) { return "bind_" + std::string(info(a).name); }
    static InputKind kind_of(std::string_view input);

    explicit DeskBindings(World& world) : WorldSystem(world) {}

    // Every input of the action, in the order they were bound.
    const std::vector<std::string>& inputs(DeskAction a) const;
    std::vector<std::string> inputs(DeskAction a, InputKind kind) const;
    bool bound(DeskAction a, std::string_view input) const;
    // The input becomes the action's only one of its kind, saved at once.
    void bind(DeskAction a, std::string_view input);
    // Every action back to its defaults (their keys leave the store).
    void reset_defaults();
    // The other actions the input also works.
    std::vector<DeskAction> conflicts(DeskAction a, std::string_view input) const;
    bool has_conflict(DeskAction a, InputKind kind) const;

    // What a player reads for an input, as a key into the string tables ("key_space") with
    // the text to show when the tables have none ("SPACE"); a letter or digit is itself.
    struct Shown {
        std::string key, text;
    };
    static Shown shown(std::string_view input);
    // The same in the player's language.
    std::string shown_text(std::string_view input) const;
    // What a hint on the HUD names for the action: its first key, else its first mouse
    // button, else its first controller button; empty when nothing works it.
    std::string hint(DeskAction a) const;
    static std::optional<DeskAction> find_action(std::string_view name);

private:
    struct Cached {
        std::string stored;  // the store's string the inputs were read from
        bool from_store = false;
        std::vector<std::string> inputs;
    };
    void save(DeskAction a, const std::vector<std::string>& inputs);
    mutable std::array<std::optional<Cached>, actions.size()> cache_{};
};

}  // namespace fh
