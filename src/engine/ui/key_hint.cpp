/*
 * Copies the current name of the action's input into the Text on the same object, which is found
 * once in awake and compared every update.
 */
#include "engine/ui/key_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/desk_bindings.h"
#include "engine/ui/text.h"

namespace fh {

void KeyHint::bind(Binding<KeyHint>& b) { b.field("action", &KeyHint::action); }

void KeyHint::awake() {
    label_ = Ref<Text>(game_object().get_component<Text>());
    if (!DeskBindings::find_action(action)) log_line("key hint on " + game_object().path() + " names no action " + action);
}

std::string KeyHint::hint() const {
    const auto a = DeskBindings::find_action(action);
    // An unknown action gives an empty string, so update blanks the label.
    return a ? world().system<DeskBindings>().hint(*a) : std::string();
}

void KeyHint::update() {
    Text* t = label_.get();
    if (!t) return;
    std::string now = hint();
    if (now != t->text) t->set_text(std::move(now));
}

FH_REGISTER_COMPONENT(KeyHint);

}  // namespace fh
