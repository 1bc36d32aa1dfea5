/*
 * Keeps a label's string, either set directly or looked up from a localization key, and caches its
 * fit to the widget's rectangle. A keyed label subscribes to Localization only while it is live,
 * so on_enable compares revisions to catch a change it missed.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace fh {

void Text::set_text(std::string value) {
    text = std::move(value);
    args.clear();
    // Plain text drops the key, or the next relabel would overwrite it.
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
    relabel();
    follow(is_active_and_enabled());
}

// Without a set minimum this is 62.5% of the font size, at least 10, but never above the font size
// itself: 24 gives 15, 12 gives 10, 8 stays 8.
float Text::smallest_size() const {
    if (min_font_size > 0) return static_cast<float>(std::min(min_font_size, font_size));
    return std::min(static_cast<float>(font_size), std::max(10.f, std::round(static_cast<float>(font_size) * 0.625f)));
}

const FittedText& Text::fitted() const {
    const RectTransform* rt = rect_transform();
    // Holds everything the fit depends on, so fit_text runs again only when one of these differs.
    FitKey key_now{text, font_size, min_font_size, rt ? rt->rect_size() : vec2(0)};
    if (!(key_now == fit_key_)) {
        fit_ = fit_text(text, key_now.box, static_cast<float>(font_size), smallest_size());
        fit_key_ = std::move(key_now);
    }
    return fit_;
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

// The flag makes repeated calls harmless: on_disable after set_text does not unsubscribe a second
// time.
void Text::follow(bool on) {
    if (on == subscribed_) return;
    if (on) {
        world().system<Localization>().subscribe(*this);
    } else if (Localization* loc = world().find_system<Localization>()) {
        loc->unsubscribe(*this);
    }
    subscribed_ = on;
}

void Text::bind(Binding<Text>& b) {
    b.base<Graphic>();
    b.field("text", &Text::text);
    b.field("key", &Text::key);
    b.field("args", &Text::args);
    b.field("font", &Text::font);
    b.field("font_size", &Text::font_size).range(1, 1000);
    b.field("min_font_size", &Text::min_font_size).range(0, 1000);
    b.field("alignment", &Text::alignment);
    b.op<&Text::set_text>("set_text");
    b.op<&Text::set_key>("set_key");
}

FH_REGISTER_COMPONENT(Text);

}  // namespace fh
