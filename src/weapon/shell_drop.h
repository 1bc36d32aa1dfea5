#pragma once
// An ejected cartridge case: clinks on every collision, at a pitch that follows slow motion.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class AudioSource;
struct Collision;

class ShellDrop : public Component {
public:
    Ref<AudioSource> audiosource;
    TemplateRef ParticleHit;
    std::vector<std::string> Sounds;

    static void bind(Binding<ShellDrop>& b);

    void start();
    void update();
    void on_collision_enter(const Collision& collision);
};

}  // namespace fh
