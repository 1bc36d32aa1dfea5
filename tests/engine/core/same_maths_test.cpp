/*
 * Measures the float maths functions against long double results over a range of inputs, then pins
 * the special cases: signed zeros, infinities, arguments outside the domain, overflow and
 * underflow. The first test keeps the worst error of each function and judges it once, in units of
 * the last place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The program's own maths functions (engine/core/same_maths.cpp) replace the C library's
// float and double ones; the long double ones are still the library's, and serve as the
// reference here.
namespace {

float ulps_apart(float a, float b) {
    // Equal values return early, which also covers two equal infinities, whose difference would be
    // NaN.
    if (a == b) return 0;
    // Divides the error by the gap between b and the next float. For b = 1 that gap is 2^-23, so a
    // result of 1 + 2^-22 counts as 2.
    return std::fabs(a - b) / std::fabs(std::nextafter(b, 2 * b + 1) - b);
}

TEST(SameMaths, FloatFunctionsAreWithinAnUlpOfTheExactValue) {
    struct Case {
        const char* name;
        // The lambdas pick the overload by their parameter type: float here, long double for the
        // reference.
        std::function<float(float)> ours;
        std::function<long double(long double)> exact;
        float lo, hi;
    } cases[] = {
        {"sin", [](float x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -50, 50},
        {"cos", [](float x) { return std::cos(x); }, [](long double x) { return cosl(x); }, -50, 50},
        {"tan", [](float x) { return std::tan(x); }, [](long double x) { return tanl(x); }, -1.5f, 1.5f},
        {"asin", [](float x) { return std::asin(x); }, [](long double x) { return asinl(x); }, -1, 1},
        {"acos", [](float x) { return std::acos(x); }, [](long double x) { return acosl(x); }, -1, 1},
        {"atan", [](float x) { return std::atan(x); }, [](long double x) { return atanl(x); }, -100, 100},
        {"exp", [](float x) { return std::exp(x); }, [](long double x) { return expl(x); }, -80, 80},
        {"exp2", [](float x) { return std::exp2(x); }, [](long double x) { return exp2l(x); }, -120, 120},
        {"log", [](float x) { return std::log(x); }, [](long double x) { return logl(x); }, 1e-30f, 1e30f},
        {"log2", [](float x) { return std::log2(x); }, [](long double x) { return log2l(x); }, 1e-30f, 1e30f},
        {"pow 1.7", [](float x) { return std::pow(x, 1.7f); }, [](long double x) { return powl(x, static_cast<long double>(1.7f)); }, 0, 1000},
        {"atan2 over 0.3", [](float x) { return std::atan2(x, -0.3f); }, [](long double x) { return atan2l(x, static_cast<long double>(-0.3f)); }, -5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float worst = 0;
        // The sin row, from -50 to 50, moves by 0.005 a step.
        const int steps = 20000;
        for (int i = 0; i <= steps; ++i) {
            const bool logarithmic = c.lo > 0 && c.hi / c.lo > 1e6f;
            const float x = logarithmic ? c.lo * std::pow(c.hi / c.lo, float(i) / steps)
                                        : c.lo + (c.hi - c.lo) * float(i) / steps;
            // The reference is rounded to float before the comparison, so a limit of 1 lets the
            // result be a neighbouring float.
            worst = std::max(worst, ulps_apart(c.ours(x), static_cast<float>(c.exact(x))));
        }
        EXPECT_LE(worst, 1.f);
    }
}

TEST(SameMaths, EdgesKeepTheLibraryMeanings) {
    EXPECT_EQ(std::atan2(0.f, -1.f), float(M_PI));
    EXPECT_EQ(std::atan2(-0.f, 1.f), -0.f);
    // With x at zero the quotient y / x is of no use; the sign of y decides the quarter turn.
    EXPECT_FLOAT_EQ(std::atan2(1.f, 0.f), float(M_PI / 2));
    // NaN compares unequal even to itself, so these cases need isnan.
    EXPECT_TRUE(std::isnan(std::acos(1.5f)));
    EXPECT_TRUE(std::isnan(std::log(-1.f)));
    EXPECT_EQ(std::log(0.f), -INFINITY);
    EXPECT_EQ(std::exp(-1000.f), 0.f);
    EXPECT_EQ(std::exp(1000.f), INFINITY);
    // A negative base has a real power only for a whole exponent: 3 gives -8, while 0.5 gives NaN.
    EXPECT_EQ(std::pow(-2.f, 3.f), -8.f);
    EXPECT_TRUE(std::isnan(std::pow(-2.f, 0.5f)));
    EXPECT_EQ(std::pow(0.f, -1.f), INFINITY);
    EXPECT_EQ(std::pow(5.f, 0.f), 1.f);
    EXPECT_EQ(std::sin(0.f), 0.f);
    EXPECT_EQ(std::cos(0.f), 1.f);
    EXPECT_TRUE(std::isnan(std::sin(INFINITY)));
    EXPECT_FLOAT_EQ(std::hypot(3.f, 4.f), 5.f);
}

}  // namespace
