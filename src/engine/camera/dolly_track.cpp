/*
 * Turns a distance along the track into a point or direction on the curve. A table of summed chord
 * lengths maps the distance to a curve parameter, whose whole part picks a segment and whose
 * fraction a place in it. The curve is evaluated in local space, and the object's transform is
 * applied last. Distance queries reach refresh through path_length, so the table is brought up to
 * date before it is read.
 */
#include "engine/camera/dolly_track.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace fh {

void DollyTrack::bind(Binding<DollyTrack>& b) {
    b.field("waypoints", &DollyTrack::waypoints);
    b.field("looped", &DollyTrack::looped);
    b.field("resolution", &DollyTrack::resolution).range(1, 1000);
}

int DollyTrack::segment_count() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) return 0;
    // A looped track has one more segment, from the last waypoint back to the first: four
    // waypoints make 3 segments open and 4 looped.
    return looped ? n : n - 1;
}

// Needs at least two waypoints; callers return early when there are no segments.
vec3 DollyTrack::control_point(int i) const {
    const int n = static_cast<int>(waypoints.size());
    // The remainder of a negative number is negative in C++, hence the added n: with four
    // waypoints, -1 becomes 3.
    if (looped) return waypoints[static_cast<std::size_t>(((i % n) + n) % n)];
    // Past the ends the curve continues straight, so it leaves the first and last points
    // heading towards their neighbours.
    if (i < 0) return 2.f * waypoints[0] - waypoints[1];
    if (i >= n) return 2.f * waypoints[static_cast<std::size_t>(n - 1)] - waypoints[static_cast<std::size_t>(n - 2)];
    return waypoints[static_cast<std::size_t>(i)];
}

vec3 DollyTrack::segment_point(int segment, float u) const {
    // Centripetal knots keep the curve from looping or overshooting between uneven waypoints.
    const vec3 p0 = control_point(segment - 1), p1 = control_point(segment);
    const vec3 p2 = control_point(segment + 1), p3 = control_point(segment + 2);
    // Knots are spaced by the square root of the distance between points. The minimum keeps them
    // increasing, so coincident waypoints do not divide by zero below.
    auto knot = [](vec3 a, vec3 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + u * (t2 - t1);
    // Three rounds of linear blending reduce four points to three, two and then one. At u = 0, t
    // equals t1 and the result is p1; at u = 1 it is p2, so neighbouring segments meet at the
    // waypoints.
    const vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

vec3 DollyTrack::point_at_parameter(float p) const {
    const int segments = segment_count();
    if (segments == 0) return waypoints.empty() ? vec3(0) : waypoints.front();
    p = std::clamp(p, 0.f, static_cast<float>(segments));
    // The very end belongs to the last segment: parameter 3 of 3 segments gives segment 2 at
    // fraction 1, not a segment 3.
    const int segment = std::min(static_cast<int>(p), segments - 1);
    return segment_point(segment, p - static_cast<float>(segment));
}

void DollyTrack::refresh() const {
    const int res = std::clamp(resolution, 1, 1000);
    // The waypoints are compared by value because they are public and can be edited in place; each
    // query therefore costs a pass over the list.
    if (built_ && built_looped_ == looped && built_resolution_ == res && built_waypoints_ == waypoints) return;
    built_ = true;
    built_looped_ = looped;
    built_resolution_ = res;
    built_waypoints_ = waypoints;
    lengths_.clear();
    const int samples = segment_count() * res;
    if (samples == 0) return;
    lengths_.reserve(static_cast<std::size_t>(samples) + 1);
    lengths_.push_back(0);
    vec3 previous = point_at_parameter(0);
    for (int k = 1; k <= samples; ++k) {
        // Entry k belongs to parameter k / res: with 16 samples per segment, entry 24 is halfway
        // through the second segment. parameter_at relies on this spacing.
        const vec3 here = point_at_parameter(static_cast<float>(k) / static_cast<float>(res));
        lengths_.push_back(lengths_.back() + glm::length(here - previous));
        previous = here;
    }
}

float DollyTrack::path_length() const {
    refresh();
    return lengths_.empty() ? 0.f : lengths_.back();
}

float DollyTrack::clamp_distance(float distance) const {
    const float length = path_length();
    // Returning early keeps a zero length out of the wrap and a NaN out of the table search.
    if (length <= 0 || !std::isfinite(distance)) return 0;
    return looped ? repeat(distance, length) : std::clamp(distance, 0.f, length);
}

float DollyTrack::parameter_at(float distance) const {
    // This call also refreshes the table, so it must come before lengths_ is used.
    const float d = clamp_distance(distance);
    if (lengths_.size() < 2) return 0;
    // The first entry is 0 and d is never negative, so the entry found has one before it. With
    // lengths 0, 2, 5 and d = 3, k is 1 and the fraction 1/3; at two samples per segment the
    // parameter is about 0.67.
    const auto above = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    if (above == lengths_.end()) return static_cast<float>(segment_count());
    const auto k = static_cast<std::size_t>(above - lengths_.begin()) - 1;
    const float span = lengths_[k + 1] - lengths_[k];
    const float fraction = span > 0 ? (d - lengths_[k]) / span : 0.f;
    return (static_cast<float>(k) + fraction) / static_cast<float>(built_resolution_);
}

vec3 DollyTrack::local_position_at(float distance) const { return point_at_parameter(parameter_at(distance)); }

vec3 DollyTrack::local_tangent_at(float distance) const {
    const int segments = segment_count();
    if (segments == 0) return axis::forward;
    const float p = parameter_at(distance);
    constexpr float h = 1e-3f;
    // The direction is the difference between two points close on either side. At an open end one
    // side is cut off at the end itself, while a loop wraps across its seam.
    float lo = p - h, hi = p + h;
    if (!looped) {
        lo = std::max(lo, 0.f);
        hi = std::min(hi, static_cast<float>(segments));
    }
    auto at = [&](float q) { return point_at_parameter(looped ? repeat(q, static_cast<float>(segments)) : q); };
    const vec3 d = at(hi) - at(lo);
    const float len = glm::length(d);
    // Dividing by a length near zero would give no usable direction.
    if (len > 1e-7f) return d / len;
    // A stretch of coincident waypoints: fall back on the chord of the segment.
    const int segment = std::min(static_cast<int>(p), segments - 1);
    const vec3 chord = control_point(segment + 1) - control_point(segment);
    return glm::length(chord) > 1e-7f ? glm::normalize(chord) : axis::forward;
}

vec3 DollyTrack::position_at(float distance) const { return transform().transform_point(local_position_at(distance)); }

vec3 DollyTrack::tangent_at(float distance) const {
    const vec3 d = transform().transform_direction(local_tangent_at(distance));
    return glm::normalize(d);
}

quat DollyTrack::orientation_at(float distance, vec3 up) const { return look_rotation(tangent_at(distance), up); }

// Fractions are of distance, so 0.5 is halfway along the curve however unevenly the waypoints are
// spaced.
vec3 DollyTrack::position_at_fraction(float t) const { return position_at(clamp01(t) * path_length()); }
vec3 DollyTrack::tangent_at_fraction(float t) const { return tangent_at(clamp01(t) * path_length()); }

FH_REGISTER_COMPONENT(DollyTrack);

}  // namespace fh
