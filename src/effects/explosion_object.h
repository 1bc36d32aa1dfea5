#pragma once
// An explosion: one of its sounds, and a burst of fragments thrown about that vanish after a
// while.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class ExplosionObject : public Component {
public:
    vec3 Force{0};        // per axis, the largest push either way
    TemplateRef Prefab;   // a fragment
    int Num = 0;          // fragments
    int Scale = 1;
    bool RandomScale = false;
    std::vector<std::string> Sounds;  // clip names
    float LifeTimeObject = 1;         // seconds a fragment lasts

    static void bind(Binding<ExplosionObject>& b);

    void start();

private:
    void play_sound();
    void throw_fragment();
};

}  // namespace fh
