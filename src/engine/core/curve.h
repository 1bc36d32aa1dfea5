#pragma once
// A curve over time written in data as keys, each with a value and the slopes on either
// side; between keys it follows a cubic Hermite segment, outside them it holds the end
// values. Fades and slides read their easing from one.
#include <vector>

#include "engine/core/reflect.h"

namespace fh {

struct CurveKey {
    float time = 0;
    float value = 0;
    float in_tangent = 0;   // slope arriving at the key
    float out_tangent = 0;  // slope leaving it

    static void bind(FieldList<CurveKey>& f);
};

struct Curve {
    std::vector<CurveKey> keys;  // in increasing time; data in any other order is sorted on use

    // An empty curve reads 0 everywhere.
    float evaluate(float t) const;
    // A straight line from (0, from) to (1, to), for code that builds its own curves.
    static Curve linear(float from = 0, float to = 1);

    static void bind(FieldList<Curve>& f);
};

}  // namespace fh
