#pragma once
// The HUD strip of cartridge icons: shows one icon per cartridge left (icon 0 is decoration).
#include <vector>

#include "engine/core/component.h"

namespace fh {

class clip_size_manager : public Component {
public:
    std::vector<ObjectRef> bullets;
    ObjectRef fired_bullet_anim;
    int last_time_bullets = 0;

    static void bind(Binding<clip_size_manager>& b);

    void start();
    void set_bullet_active(int numbers);
};

}  // namespace fh
