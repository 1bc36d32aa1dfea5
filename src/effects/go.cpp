/*
 * Blends the strength from val to val2 as t runs from 0 to 1, writes it with a red tint to a
 * renderer's material, then swaps the ends. t grows by 2 per game second, so each leg lasts about
 * half a second.
 */
#include "effects/go.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/visual/renderer.h"

namespace fh {

namespace {
constexpr Color glow_red{1, 0, 0, 1};
}

void go::bind(Binding<go>& b) {
    b.field("val", &go::val).field("val2", &go::val2).field("value", &go::value).field("t", &go::t)
        .field("speed", &go::speed);
}

void go::update() {
    value = val + (val2 - val) * std::clamp(t, 0.f, 1.f);
    if (Renderer* skin = game_object().get_component_in_children<Renderer>()) {
        Material& m = skin->material();
        m.set_color("_Color", glow_red);
        m.set_float("_MatCapStrength", value);
    }
    t += 2 * time().delta;
    if (t > 1) {
        // From 1 and 3 the ends become 3 and 1, so the next leg falls. Other bound ends last for
        // one leg only.
        const bool rising = val < val2;
        val = rising ? 3.f : 1.f;
        val2 = rising ? 1.f : 3.f;
        value = 1;
        t = 0;
    }
}

FH_REGISTER_COMPONENT(go);

}  // namespace fh
