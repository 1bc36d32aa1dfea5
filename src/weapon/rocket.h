#pragma once
// A rocket in flight. Launched at a vehicle it steers onto it; launched at a point it flies
// straight. It bursts on the first thing in its way, at its target or at the end of its
// range: vehicles in the blast take a rocket hit, soldiers and creatures one deadly hit, and
// explosive barrels go off.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class rocket : public Component {
public:
    // ---- configuration ----
    float speed = 90;
    float turn_rate = 240;  // degrees a second towards a locked target
    float blast_radius = 7;
    float damage = 100;
    float max_range = 900;
    TemplateRef explosion_prefab;

    // ---- state ----
    ObjectRef target;
    vec3 direction{0, 0, 1};
    float travelled = 0;
    bool burst = false;

    static void bind(Binding<rocket>& b);

    void launch(vec3 towards, const ObjectRef& locked);
    void update();

private:
    void steer(float dt);
    void explode(vec3 at);
};

}  // namespace fh
