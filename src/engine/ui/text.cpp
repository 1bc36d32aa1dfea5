/*
 * Switches a label between literal text and text looked up by key. A key is looked up through
 * relabel, and follow keeps the subscription to language changes matched to whether the label is
 * live. The stored revision tells on_enable whether the language moved on while the label was
 * disabled.
 */
#include "engine/ui/text.h"

#include "engine/core/world.h"

namespace fh {

void Text::set_text(std::string value) {
    text = std::move(value);
    args.clear();
    if (!key.empty()) {
        key.clear();
        follow(false);
    }
}

void Text::set_key(std::string value) {
    key = std::move(value);
    revision_ = 0;
    if (key.empty()) {
        follow(false);
        return;
    }
    // Looked up even on an inactive label, so `text` is already right when it is enabled.
    relabel();
    follow(is_active_and_enabled());
}

void Text::on_enable() {
    Graphic::on_enable();
    if (key.empty()) return;
    if (revision_ != world().system<Localization>().revision()) relabel();
    follow(true);
}

void Text::on_disable() {
    follow(false);
    Graphic::on_disable();
}

void Text::relabel() {
    Localization& loc = world().system<Localization>();
    text = args.empty() ? std::string(loc.text(key)) : loc.format(key, args);
    revision_ = loc.revision();
}

void Text::follow(bool on) {
    // Lets callers ask for the same state repeatedly without subscribing twice.
    if (on == subscribed_) return;
    if (on) {
        world().system<Localization>().subscribe(*this);
    } else if (Localization* loc = world().find_system<Localization>()) {
        loc->unsubscribe(*this);
    }
    // Updated even when no localization system was found to unsubscribe from.
    subscribed_ = on;
}

void Text::bind(Binding<Text>& b) {
    b.base<Graphic>();
    b.field("text", &Text::text);
    b.field("key", &Text::key);
    b.field("args", &Text::args);
    b.field("font", &Text::font);
    b.field("font_size", &Text::font_size).range(1, 1000);
    b.field("alignment", &Text::alignment);
    b.op<&Text::set_text>("set_text");
    b.op<&Text::set_key>("set_key");
}

FH_REGISTER_COMPONENT(Text);

}  // namespace fh
