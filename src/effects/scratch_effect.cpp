/*
 * start picks the final size and empties the image; update then works in two phases, filling the
 * image and afterwards scaling the object, each with its own progress counter. Without an image
 * the fill phase is skipped.
 */
#include "effects/scratch_effect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace fh {

void scratch_effect::bind(Binding<scratch_effect>& b) {
    b.field("time_of_scrath", &scratch_effect::time_of_scrath).at_least(0)
        .range(0.001, 60)
        .field("time_of_scaling", &scratch_effect::time_of_scaling).at_least(0)
        .range(0.001, 60)
        .field("child_image", &scratch_effect::child_image)
        .field("initial_scale", &scratch_effect::initial_scale);
}

void scratch_effect::start() {
    // Width first, then height: two draws, in a fixed order.
    const float wide = random().range_float(2.5f, 3.0f);
    const float tall = random().range_float(1.0f, 1.3f);
    final_scale = vec3(wide, tall, 1);
    transform().set_local_scale(initial_scale);
    if (Image* scratch = child_image.get()) scratch->set_fill_amount(0);
}

void scratch_effect::update() {
    // Width alone can signal the end because one counter drives all axes. An initial width already
    // at the final one stops both phases.
    if (transform().local_scale().x >= final_scale.x) return;
    Image* scratch = child_image.get();
    if (scratch && scratch->fill_amount() <= drawn_fill) {
        // With the default 0.25 seconds, a frame of 0.05 adds 0.2, so about five frames fill the
        // image before growth begins.
        scrath_lerper += time().delta / time_of_scrath;
        scratch->set_fill_amount(std::clamp(scrath_lerper, 0.f, 1.f));
        return;
    }
    scaling_lerper += time().delta / time_of_scaling;
    transform().set_local_scale(initial_scale + (final_scale - initial_scale) * std::clamp(scaling_lerper, 0.f, 1.f));
}

FH_REGISTER_COMPONENT(scratch_effect);

}  // namespace fh
