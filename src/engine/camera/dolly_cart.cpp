/*
 * Moves the object by distance along a track: advance adds speed times the time step, then place
 * brings the distance into range and writes the world pose.
 */
#include "engine/camera/dolly_cart.h"

#include "engine/camera/camera_system.h"
#include "engine/core/world.h"

namespace fh {

void DollyCart::bind(Binding<DollyCart>& b) {
    b.field("track", &DollyCart::track);
    b.field("speed", &DollyCart::speed);
    b.field("position", &DollyCart::position);
    b.field("face_along_track", &DollyCart::face_along_track);
    b.op<&DollyCart::place>("place");
}

void DollyCart::on_enable() { world().system<CameraSystem>().add(*this); }
void DollyCart::on_disable() { world().system<CameraSystem>().remove(*this); }

void DollyCart::place() {
    const DollyTrack* t = track.get();
    if (!t) return;
    // The limited value is stored back, so a cart held at an open end reverses at once. On a track
    // of length 10, 10.5 becomes 10 when open and 0.5 when looped.
    position = t->clamp_distance(position);
    if (face_along_track)
        transform().set_position_and_rotation(t->position_at(position), t->orientation_at(position));
    else
        transform().set_position(t->position_at(position));
}

void DollyCart::advance(float dt) {
    // Without a track the position is kept, so the cart resumes where it was told to be.
    if (!track) return;
    position += speed * dt;
    place();
}

FH_REGISTER_COMPONENT(DollyCart);

}  // namespace fh
