/*
 * Evaluates keyed curves by finding the two keys around a time and blending their values and
 * slopes with a cubic.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace fh {

void CurveKey::bind(FieldList<CurveKey>& f) {
    f.field("time", &CurveKey::time)
        .field("value", &CurveKey::value)
        .field("in_tangent", &CurveKey::in_tangent)
        .field("out_tangent", &CurveKey::out_tangent);
}

void Curve::bind(FieldList<Curve>& f) { f.field("keys", &Curve::keys); }

// Both slopes equal the rise over a span of 1, which makes the cubic a straight line: from 2 to 5
// the slope is 3, and t = 0.5 gives 3.5.
Curve Curve::linear(float from, float to) {
    const float slope = to - from;
    return Curve{{{0, from, slope, slope}, {1, to, slope, slope}}};
}

namespace {

float hermite(const CurveKey& a, const CurveKey& b, float t) {
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time while s runs from 0 to 1, so each tangent is scaled by the span.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.out_tangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.in_tangent;
}

bool earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

}  // namespace

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    // Data written by hand may list keys out of order; the common case costs one scan.
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        // Sorts a copy, because evaluate is const; the nested call passes the order check.
        Curve sorted = *this;
        std::sort(sorted.keys.begin(), sorted.keys.end(), earlier);
        return sorted.evaluate(t);
    }
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. With keys at 0, 1 and 3, t = 1 picks the segment from 1 to
    // 3. The end checks above ensure a key on both sides.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float v, const CurveKey& k) { return v < k.time; });
    return hermite(*(next - 1), *next, t);
}

}  // namespace fh
