#include "effects/timer_counter.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace fh {

namespace {
// Whole seconds, rounded, as a clock face shows them.
std::string whole_seconds(float t) { return std::to_string(static_cast<int>(std::lround(std::fmod(t, 60.f)))); }
}  // namespace

void timer_counter::bind(Binding<timer_counter>& b) {
    b.field("total_time", &timer_counter::total_time).range(0, 3600)
        .field("max_time", &timer_counter::max_time).at_least(0)
        .field("filling_image", &timer_counter::filling_image)
        .field("counter_text", &timer_counter::counter_text);
}

void timer_counter::on_enable() {
    max_time = total_time;
    init_time = time().real;
    end_time = time().real + total_time;
    filling_image = get_component<Image>();
    // The countdown is pressed like the button it sits on; give it one when the data did not.
    if (!get_component<Button>()) game_object().add_component<Button>();
}

void timer_counter::update() {
    if (total_time <= 0) {
        game_object().set_active(false);
        total_time = max_time;
        return;
    }
    total_time = static_cast<float>(end_time - time().real);
    if (Image* image = filling_image.get()) image->set_fill_amount(max_time > 0 ? std::max(total_time / max_time, 0.f) : 0.f);
    if (Text* label = counter_text.get()) label->set_text(whole_seconds(std::max(total_time, 0.f)));
}

void timer_counter::on_disable() { total_time = max_time; }
void timer_counter::on_destroy() { total_time = max_time; }

FH_REGISTER_COMPONENT(timer_counter);

}  // namespace fh
