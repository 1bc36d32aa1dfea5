/*
 * Raises the alpha of a material's tint from 0 to about one half: fade_out arms the rise and
 * update carries it on each frame until the limit is reached.
 */
#include "weapon/fade_in_out.h"

#include "engine/core/world.h"
#include "engine/visual/renderer.h"
#include "level/game_names.h"

namespace fh {

namespace {
constexpr float rise_per_second = 0.7f;
constexpr float glow_alpha = 0.5f;
constexpr const char* tint = "_TintColor";
}  // namespace

void fade_in_out::bind(Binding<fade_in_out>& b) {
    b.field("mat_to_fade", &fade_in_out::mat_to_fade)
        .field("render_to_fade", &fade_in_out::render_to_fade)
        .field("duration", &fade_in_out::duration);
    b.op<&fade_in_out::fade_out>(msg::fade_out).op<&fade_in_out::fade_in>("fade_in");
}

void fade_in_out::start() { is_fade_in = false; }

void fade_in_out::fade_out() {
    Renderer* r = render_to_fade.get();
    if (!r) return;
    is_fade_out = true;
    fade_out_value = glow_alpha;
    start_color = end_color = r->material().get_color(tint);
    end_color.a = 0;
}

void fade_in_out::update() {
    if (!is_fade_out) return;
    Renderer* r = render_to_fade.get();
    if (!r) {
        is_fade_out = false;
        return;
    }
    // Aims at 1 but stops at the first value of 0.5 or more: at 0.7 per second and 60 frames per
    // second that is frame 43, with alpha near 0.502.
    end_color.a = move_towards(end_color.a, 1.f, rise_per_second * time().delta);
    r->material().set_color(tint, end_color);
    if (end_color.a < fade_out_value) return;
    lerper = 0;
    is_fade_out = false;
}

FH_REGISTER_COMPONENT(fade_in_out);

}  // namespace fh
