/*
 * Draws the table of input bindings and lets the player replace one cell at a time. Clicking a
 * cell stores its number and puts the desktop controls into listening mode; updates then poll for
 * the first press, bind it if its kind fits the cell, and leave the mode. All drawing goes through
 * one refresh that reads the bindings afresh, so no copy of them is kept here. The local cell
 * number and the shared listening mode must change together.
 */
#include "menus/controls_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/localization.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_names.h"

namespace fh {
namespace {

// The column of a cell is the index into both tables, so their order must match each other and the
// order of the cells in a row.
constexpr InputKind cell_kinds[ControlsPanel::kinds] = {InputKind::Key, InputKind::Mouse, InputKind::Pad};
constexpr const char* listening_keys[ControlsPanel::kinds] = {"controls_press_key", "controls_press_mouse",
                                                              "controls_press_pad"};

}  // namespace

void ControlsPanel::bind(Binding<ControlsPanel>& b) {
    using P = ControlsPanel;
    b.field("cell_labels", &P::cell_labels)
        .field("cell_images", &P::cell_images)
        .field("captions", &P::captions)
        .field("notice", &P::notice)
        .field("back_to", &P::back_to)
        .field("cell_colour", &P::cell_colour)
        .field("conflict_colour", &P::conflict_colour)
        .field("listening_colour", &P::listening_colour);
    b.op<&P::listen>("listen").op<&P::reset_defaults>("reset_defaults").op<&P::open>("open").op<&P::close>("close");
}

std::string ControlsPanel::shown(const std::string& input) { return world().system<DeskBindings>().shown_text(input); }

std::string ControlsPanel::caption(DeskAction action) const {
    // The action's numeric value is used as its row here. A row without a caption falls back to
    // the action's built-in name.
    const auto row = static_cast<std::size_t>(action);
    const Text* t = row < captions.size() ? captions[row].get() : nullptr;
    return t ? t->text : std::string(DeskBindings::info(action).name);
}

void ControlsPanel::refresh() {
    const DeskBindings& bindings = world().system<DeskBindings>();
    std::string conflict;
    for (std::size_t row = 0; row < DeskBindings::actions.size(); ++row) {
        const DeskAction action = DeskBindings::actions[row].action;
        for (int k = 0; k < kinds; ++k) {
            // Row 2, mouse column gives cell 2 * 3 + 1 = 7; the way back is 7 / 3 = 2 for the row
            // and 7 % 3 = 1 for the column.
            const std::size_t cell = row * kinds + static_cast<std::size_t>(k);
            const bool waiting = listening_ == static_cast<int>(cell);
            const bool clash = bindings.has_conflict(action, cell_kinds[k]);
            // The bound lists may be shorter than the table or have empty entries; such cells are
            // skipped.
            if (cell < cell_labels.size())
                if (Text* t = cell_labels[cell].get()) {
                    std::string joined;
                    for (const std::string& in : bindings.inputs(action, cell_kinds[k]))
                        joined += (joined.empty() ? "" : ", ") + shown(in);
                    t->set_text(waiting ? "..." : joined);
                }
            if (cell < cell_images.size())
                if (Image* i = cell_images[cell].get())
                    i->color = waiting ? listening_colour : clash ? conflict_colour : cell_colour;
            // Only the first clash found fills the notice, but the loop goes on so that the later
            // cells are still drawn and tinted.
            if (!clash || !conflict.empty()) continue;
            // The check above tells only that some input of this kind clashes, so the inputs are
            // searched for the one to name.
            for (const std::string& in : bindings.inputs(action, cell_kinds[k]))
                if (auto others = bindings.conflicts(action, in); !others.empty()) {
                    conflict = world().system<Localization>().format(
                        "controls_conflict", {shown(in), caption(action), caption(others.front())});
                    break;
                }
        }
    }
    Text* line = notice.get();
    if (!line) return;
    // The prompt for a waiting cell takes the notice line ahead of any conflict, which shows again
    // once the waiting ends.
    if (listening()) {
        const auto row = static_cast<std::size_t>(listening_ / kinds);
        line->set_text(world().system<Localization>().format(listening_keys[listening_ % kinds],
                                                             {caption(DeskBindings::actions[row].action)}));
    } else {
        line->set_text(conflict);
    }
}

void ControlsPanel::listen(int cell) {
    // The release of a mouse button that was just captured may arrive as a click on a cell, and
    // would start the waiting again.
    if (ignore_clicks_) return;
    if (cell < 0 || cell >= static_cast<int>(DeskBindings::actions.size()) * kinds) {
        log_line("no controls cell " + std::to_string(cell));
        return;
    }
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    listening_ = cell;
    world().system<DesktopControls>().set_listening(true);
    refresh();
}

// Every way out of waiting comes through here, because the shared mode has to be switched off
// along with the local number; left on, it would keep inputs from working their actions.
void ControlsPanel::stop_listening() {
    listening_ = -1;
    world().system<DesktopControls>().set_listening(false);
}

void ControlsPanel::update() {
    const Input& input = world().system<Input>();
    // Clicks count again only after an update that finds all three mouse buttons up.
    if (ignore_clicks_ && !input.get_mouse_button(0) && !input.get_mouse_button(1) && !input.get_mouse_button(2))
        ignore_clicks_ = false;
    if (listening()) {
        const std::string pressed = world().system<DesktopControls>().first_pressed();
        // Nothing needs redrawing while the wait goes on, as the click that began it has already
        // drawn the waiting state.
        if (pressed.empty()) return;
        const auto row = static_cast<std::size_t>(listening_ / kinds);
        const InputKind kind = cell_kinds[listening_ % kinds];
        if (DeskBindings::kind_of(pressed) == kind)
            world().system<DeskBindings>().bind(DeskBindings::actions[row].action, pressed);
        // A mouse button's release would click the cell under the pointer again.
        if (pressed.starts_with("mouse_")) ignore_clicks_ = true;
        // Reached by a fitting input and by one of another kind alike; the latter ends the wait
        // with the binding unchanged.
        stop_listening();
    }
    refresh();
}

// A panel hidden in the middle of a wait gets no press to end it, so the listening mode is
// released here.
void ControlsPanel::on_disable() {
    if (listening()) stop_listening();
}

void ControlsPanel::reset_defaults() {
    // The wait ends first, so the refresh below shows the default input in that cell and not the
    // dots.
    if (listening()) stop_listening();
    world().system<DeskBindings>().reset_defaults();
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    refresh();
}

void ControlsPanel::open() {
    // The panel behind is hidden before this one appears, and closing does the two steps in
    // reverse. With no panel set, only this one changes.
    if (GameObject* from = back_to.get()) from->set_active(false);
    game_object().set_active(true);
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
}

void ControlsPanel::close() {
    game_object().set_active(false);
    if (GameObject* to = back_to.get()) to->set_active(true);
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
}

FH_REGISTER_COMPONENT(ControlsPanel);

}  // namespace fh
