/*
 * start replaces the bound target with the main camera's object when there is one; update then
 * turns towards its current position, or does nothing without a target.
 */
#include "effects/glow_effect.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void GlowEffect::bind(Binding<GlowEffect>& b) { b.field("target", &GlowEffect::target); }

void GlowEffect::start() {
    if (Camera* main = Camera::main(world())) target = &main->game_object();
}

void GlowEffect::update() {
    if (GameObject* t = target.get()) transform().look_at(t->transform().position());
}

FH_REGISTER_COMPONENT(GlowEffect);

}  // namespace fh
