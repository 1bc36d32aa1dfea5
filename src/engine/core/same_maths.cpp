// The transcendental functions of the C maths library, our own, so that one seed plays the
// same run wherever the game is built. The desktop's C library and the browser build's give
// results that differ in the last bit now and then (both are within their documented error,
// neither is correctly rounded); one such bit in an aim or a fall sends a shot a frame
// earlier, and the runs part. These definitions take the place of the library's for the whole
// program: the game, the maths library's templates, and the physics and navigation libraries,
// which call the same symbols.
//
// Each is computed in double from the four basic operations and the square root, which IEEE
// 754 rounds exactly on every machine, so the result is the same bit for bit. Accuracy: about
// one unit in the last place in double, so the float forms round correctly all but rarely.
// Arguments are reduced with pi/2 in three parts, exact for the angles a game meets (below
// about a million radians).
//
// This file includes no maths header (they declare these names with other exception
// specifications) and is compiled on its own, outside the batches of the unity build.
#include <cstdint>
#include <limits>

namespace fh::same_maths {
namespace {

constexpr double pio2_1 = 1.57079632673412561417e+00;   // first 33 bits of pi/2
constexpr double pio2_1t = 6.07710050650619224932e-11;  // pi/2 - pio2_1
constexpr double pio2_2 = 6.07710050630396597660e-11;   // next 33 bits
constexpr double pio2_2t = 2.02226624879595063154e-21;
constexpr double pio2_3 = 2.02226624871116645580e-21;
constexpr double pio2_3t = 8.47842766036889956997e-32;
constexpr double invpio2 = 6.36619772367581382433e-01;
constexpr double pi = 3.14159265358979311600e+00;
constexpr double pi_lo = 1.2246467991473532e-16;
constexpr double pio2 = 1.57079632679489655800e+00;
constexpr double ln2_hi = 6.93147180369123816490e-01;
constexpr double ln2_lo = 1.90821492927058770002e-10;
constexpr double ln2 = 6.93147180559945286227e-01;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

bool is_nan(double x) { return x != x; }
bool is_inf(double x) { return x == inf || x == -inf; }

// Nearest integer to x as a double, for |x| < 2^51 (ties away from zero), without the library.
double nearest(double x) {
    const double big = 6755399441055744.0;  // 1.5 * 2^52
    return x >= 0 ? (x + big) - big : -((-x + big) - big);
}

// x = n * pi/2 + r with |r| <= about pi/4; returns n mod 4.
int reduce(double x, double& r) {
    const double n = nearest(x * invpio2);
    // Three-part Cody-Waite reduction: each product is exact, so r keeps its bits.
    double y = x - n * pio2_1;
    double w = n * pio2_1t;
    r = y - w;
    if (__builtin_fabs(n) > 1e6 || __builtin_fabs(r) < 1e-9) {
        const double t = y;
        w = n * pio2_2;
        y = t - w;
        w = n * pio2_2t - ((t - y) - w);
        r = y - w;
        const double t2 = y;
        w = n * pio2_3;
        y = t2 - w;
        w = n * pio2_3t - ((t2 - y) - w);
        r = y - w;
    }
    const auto k = static_cast<std::int64_t>(n);
    return static_cast<int>(k & 3);
}

// Polynomials on |x| <= pi/4 (the classic minimax coefficients).
double kernel_sin(double x) {
    const double z = x * x;
    const double p = 8.33333333332248946124e-03 +
                     z * (-1.98412698298579493134e-04 +
                          z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
    return x + x * z * (-1.66666666666666324348e-01 + z * p);
}

double kernel_cos(double x) {
    const double z = x * x;
    const double p = 4.16666666666666019037e-02 +
                     z * (-1.38888888888741095749e-03 +
                          z * (2.48015872894767294178e-05 +
                               z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * z * p);
}

void sin_cos(double x, double& s, double& c) {
    if (is_nan(x) || is_inf(x)) {
        s = c = nan;
        return;
    }
    double r = 0;
    const int q = reduce(x, r);
    const double sr = kernel_sin(r), cr = kernel_cos(r);
    switch (q) {
        case 0: s = sr, c = cr; break;
        case 1: s = cr, c = -sr; break;
        case 2: s = -sr, c = -cr; break;
        default: s = -cr, c = sr; break;
    }
}

// atan on [0, 1] by halving the angle until it is small, then the series.
double atan_unit(double x) {
    double scale = 1;
    for (int i = 0; i < 4; ++i) {
        x = x / (1.0 + __builtin_sqrt(1.0 + x * x));
        scale *= 2;
    }
    const double z = x * x;
    // x - x^3/3 + x^5/5 - ... ; |x| <= tan(pi/64), so eight terms are well past double precision.
    double sum = 1.0 / 17;
    for (int k = 15; k >= 1; k -= 2) sum = 1.0 / k - z * sum;
    return scale * x * sum;
}

double atan_of(double x) {
    if (is_nan(x)) return x;
    const bool negative = x < 0;
    double a = negative ? -x : x;
    double r;
    if (a > 1) r = is_inf(a) ? pio2 : pio2 - atan_unit(1 / a) + 6.123233995736766e-17;
    else r = atan_unit(a);
    return negative ? -r : r;
}

double atan2_of(double y, double x) {
    if (is_nan(x) || is_nan(y)) return nan;
    const bool y_negative = __builtin_signbit(y);
    if (y == 0) {
        if (__builtin_signbit(x)) return y_negative ? -pi : pi;
        return y;  // keeps the sign of zero
    }
    if (x == 0) return y_negative ? -pio2 : pio2;
    if (is_inf(x) || is_inf(y)) {
        const double q = is_inf(x) ? (is_inf(y) ? pi / 4 : 0) : pio2;
        const double r = x < 0 ? pi - q : q;
        return y_negative ? -r : r;
    }
    const double a = atan_of(__builtin_fabs(y / x));
    const double r = x > 0 ? a : (pi - a) + pi_lo;
    return y_negative ? -r : r;
}

double asin_of(double x) {
    if (is_nan(x) || x > 1 || x < -1) return nan;
    return atan2_of(x, __builtin_sqrt((1 - x) * (1 + x)));
}

double acos_of(double x) {
    if (is_nan(x) || x > 1 || x < -1) return nan;
    return atan2_of(__builtin_sqrt((1 - x) * (1 + x)), x);
}

double exp_of(double x) {
    if (is_nan(x)) return x;
    if (x > 709.8) return inf;
    if (x < -745.2) return 0;
    const double k = nearest(x / ln2);
    const double r = (x - k * ln2_hi) - k * ln2_lo;  // |r| <= ln2 / 2
    // Taylor series to the 14th power: past double precision for |r| <= 0.35.
    double sum = 1;
    for (int n = 14; n >= 1; --n) sum = 1 + sum * r / n;
    return __builtin_ldexp(sum, static_cast<int>(k));
}

double log_of(double x) {
    if (is_nan(x) || x < 0) return nan;
    if (x == 0) return -inf;
    if (is_inf(x)) return x;
    int e = 0;
    double m = __builtin_frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2;
        e -= 1;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.172.
    const double s = (m - 1) / (m + 1);
    const double z = s * s;
    double sum = 1.0 / 23;
    for (int k = 21; k >= 1; k -= 2) sum = 1.0 / k + z * sum;
    return e * ln2_hi + (2 * s * sum + e * ln2_lo);
}

bool is_integer(double y) { return __builtin_trunc(y) == y && !is_inf(y); }

double pow_of(double x, double y) {
    if (y == 0) return 1;
    if (x == 1) return 1;
    if (is_nan(x) || is_nan(y)) return nan;
    if (y == 1) return x;
    if (y == 2) return x * x;
    if (y == 0.5 && x >= 0 && !is_inf(x)) return __builtin_sqrt(x);
    if (x == 0) {
        const bool odd = is_integer(y) && __builtin_fmod(__builtin_fabs(y), 2) == 1;
        if (y < 0) return odd ? __builtin_copysign(inf, x) : inf;
        return odd ? x : 0;
    }
    if (x < 0) {
        if (!is_integer(y)) return nan;
        const double r = exp_of(y * log_of(-x));
        return __builtin_fmod(__builtin_fabs(y), 2) == 1 ? -r : r;
    }
    return exp_of(y * log_of(x));
}

}  // namespace
}  // namespace fh::same_maths

using namespace fh::same_maths;

extern "C" {

double sin(double x) {
    double s, c;
    sin_cos(x, s, c);
    return s;
}
double cos(double x) {
    double s, c;
    sin_cos(x, s, c);
    return c;
}
void sincos(double x, double* s, double* c) { sin_cos(x, *s, *c); }
double tan(double x) {
    double s, c;
    sin_cos(x, s, c);
    return s / c;
}
double asin(double x) { return asin_of(x); }
double acos(double x) { return acos_of(x); }
double atan(double x) { return atan_of(x); }
double atan2(double y, double x) { return atan2_of(y, x); }
double exp(double x) { return exp_of(x); }
double exp2(double x) { return exp_of(x * ln2); }
double log(double x) { return log_of(x); }
double log2(double x) { return log_of(x) / ln2; }
double pow(double x, double y) { return pow_of(x, y); }

float sinf(float x) {
    double sd, cd;
    sin_cos(x, sd, cd);
    return static_cast<float>(sd);
}
float cosf(float x) {
    double sd, cd;
    sin_cos(x, sd, cd);
    return static_cast<float>(cd);
}
void sincosf(float x, float* s, float* c) {
    double sd, cd;
    sin_cos(x, sd, cd);
    *s = static_cast<float>(sd);
    *c = static_cast<float>(cd);
}
float tanf(float x) {
    double sd, cd;
    sin_cos(x, sd, cd);
    return static_cast<float>(sd / cd);
}
float asinf(float x) { return static_cast<float>(asin_of(x)); }
float acosf(float x) { return static_cast<float>(acos_of(x)); }
float atanf(float x) { return static_cast<float>(atan_of(x)); }
float atan2f(float y, float x) { return static_cast<float>(atan2_of(y, x)); }
float expf(float x) { return static_cast<float>(exp_of(x)); }
float exp2f(float x) { return static_cast<float>(exp_of(double(x) * ln2)); }
float logf(float x) { return static_cast<float>(log_of(x)); }
float log2f(float x) { return static_cast<float>(log_of(x) / ln2); }
float powf(float x, float y) { return static_cast<float>(pow_of(x, y)); }
float hypotf(float x, float y) {
    if (__builtin_isinf(x) || __builtin_isinf(y)) return std::numeric_limits<float>::infinity();
    return static_cast<float>(__builtin_sqrt(double(x) * x + double(y) * y));
}

}  // extern "C"
