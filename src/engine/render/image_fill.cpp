#include "engine/render/image_fill.h"

#include <algorithm>
#include <cmath>

namespace fh {
namespace {

constexpr float pi = 3.14159265358979f;

void rect(std::vector<vec2>& out, vec2 lo, vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// Where a ray from `c` (inside the unit square) at `degrees` leaves the square.
vec2 boundary(vec2 c, float degrees) {
    const vec2 d{std::cos(degrees * pi / 180), std::sin(degrees * pi / 180)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return glm::clamp(c + d * t, vec2(0), vec2(1));
}

// A fan about `c` from `start` through `sweep` degrees (negative: clockwise). Between two
// square corners the edge is straight, so the corners inside the sweep are the only extra
// points needed.
void sweep_fan(std::vector<vec2>& out, vec2 c, float start, float sweep) {
    if (std::abs(sweep) < 1e-4f) return;
    std::vector<float> angles{0.f, std::abs(sweep)};
    const vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (vec2 k : corners) {
        if (glm::length(k - c) < 1e-6f) continue;
        const float a = std::atan2(k.y - c.y, k.x - c.x) * 180 / pi;
        // Offset from the start, measured in the direction of the sweep.
        float off = sweep > 0 ? a - start : start - a;
        off = std::fmod(std::fmod(off, 360.f) + 360.f, 360.f);
        if (off > 0 && off < std::abs(sweep)) angles.push_back(off);
    }
    std::sort(angles.begin(), angles.end());
    const float sign = sweep > 0 ? 1.f : -1.f;
    vec2 prev = boundary(c, start);
    for (std::size_t i = 1; i < angles.size(); ++i) {
        const vec2 next = boundary(c, start + sign * angles[i]);
        out.insert(out.end(), {c, prev, next});
        prev = next;
    }
}

}  // namespace

void fill_triangles(FillMethod method, int origin, bool clockwise, float amount, std::vector<vec2>& out) {
    amount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
    if (amount <= 0) return;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin % 2 == 0)
                rect(out, {0, 0}, {amount, 1});
            else
                rect(out, {1 - amount, 0}, {1, 1});
            return;
        case FillMethod::Vertical:
            if (origin % 2 == 0)
                rect(out, {0, 0}, {1, amount});
            else
                rect(out, {0, 1 - amount}, {1, 1});
            return;
        case FillMethod::Radial90: {
            // Corners bottom-left, top-left, top-right, bottom-right.
            const vec2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float ccw_start[] = {0, 270, 180, 90};
            const int k = ((origin % 4) + 4) % 4;
            const float start = clockwise ? ccw_start[k] + 90 : ccw_start[k];
            sweep_fan(out, centres[k], start, (clockwise ? -90.f : 90.f) * amount);
            return;
        }
        case FillMethod::Radial180: {
            // Edge midpoints bottom, left, top, right.
            const vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float ccw_start[] = {0, 270, 180, 90};
            const int k = ((origin % 4) + 4) % 4;
            const float start = clockwise ? ccw_start[k] + 180 : ccw_start[k];
            sweep_fan(out, centres[k], start, (clockwise ? -180.f : 180.f) * amount);
            return;
        }
        case FillMethod::Radial360: {
            // Starting from the bottom, right, top or left.
            const float starts[] = {270, 0, 90, 180};
            const int k = ((origin % 4) + 4) % 4;
            sweep_fan(out, {0.5f, 0.5f}, starts[k], (clockwise ? -360.f : 360.f) * amount);
            return;
        }
    }
}

}  // namespace fh
