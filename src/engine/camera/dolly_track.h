#pragma once
// A smooth path for camera carts: a centripetal Catmull-Rom curve through waypoints given in
// the track's local space, open or looped. Distances are measured along the curve in the
// track's local units (world units for an unscaled track); positions and tangents come back
// in world space, so a track rides along with its object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class DollyTrack : public Component {
public:
    std::vector<vec3> waypoints;
    bool looped = false;
    // Samples per segment of the table that turns distances into curve parameters.
    int resolution = 16;

    static void bind(Binding<DollyTrack>& b);

    float path_length() const;
    // Clamped to 0..length on an open track, wrapped on a looped one.
    float clamp_distance(float distance) const;

    vec3 position_at(float distance) const;
    vec3 tangent_at(float distance) const;  // unit length, in the direction of travel
    quat orientation_at(float distance, vec3 up = axis::up) const;
    // At a fraction 0..1 of the whole length.
    vec3 position_at_fraction(float t) const;
    vec3 tangent_at_fraction(float t) const;

    vec3 local_position_at(float distance) const;
    vec3 local_tangent_at(float distance) const;

private:
    void refresh() const;
    int segment_count() const;
    vec3 control_point(int i) const;
    vec3 segment_point(int segment, float u) const;
    // Curve parameter (segment + fraction) at a distance.
    float parameter_at(float distance) const;
    vec3 point_at_parameter(float p) const;

    // Built lazily and rebuilt when the waypoints change, whoever changed them.
    mutable std::vector<vec3> built_waypoints_;
    mutable bool built_looped_ = false;
    mutable int built_resolution_ = 0;
    mutable bool built_ = false;
    mutable std::vector<float> lengths_;  // distance at each sample, from 0
};

}  // namespace fh
