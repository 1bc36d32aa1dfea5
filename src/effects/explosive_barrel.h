#pragma once
// An explosive barrel standing in the field. A bullet or a rocket sets it off: it bursts into
// its explosion (fragments, sound, flash and smoke), leaves a wreck where it stood, shakes the
// view, and deals one blow to everything within its radius, as a rocket does: every creature
// and soldier takes a hit, vehicles a rocket's damage, and other barrels go up a moment later.
// It goes off once.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class explosive_barrel : public Component {
public:
    // ---- configuration ----
    float blast_radius = 6;
    float blast_damage = 100;     // sent with each hit; a vehicle loses this much health
    float chain_delay = 0.25f;    // seconds of game time before a barrel in the blast goes up
    float centre_height = 0.6f;   // of the blast above the barrel's foot
    TemplateRef explosion_prefab; // carries the ExplosionObject
    TemplateRef wreck_prefab;     // left where the barrel stood

    // ---- state ----
    bool exploded = false;
    bool chained = false;  // caught in another's blast, going up shortly

    static void bind(Binding<explosive_barrel>& b);

    // Received by name from the gun and from rockets.
    void explode();

private:
    int strike_around(vec3 centre);
    void catch_fire();
};

}  // namespace fh
