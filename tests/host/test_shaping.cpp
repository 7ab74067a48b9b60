// The shaping functions bias and gain: the identities at 0.5, values off it, the ends, and
// finite answers for any argument.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "host/shaping.h"

namespace {

TEST(Shaping, HalfLeavesTheValueAlone) {
    for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.999f, 1.0f}) {
        // At 0.5 bias raises its value to the power log(0.5) / log(0.5) = 1, which leaves it
        // alone. The tolerance allows for rounding in the power.
        EXPECT_NEAR(gain(x, 0.5f), x, 1e-6f) << x;
        EXPECT_NEAR(bias(x, 0.5f), x, 1e-6f) << x;
    }
}

TEST(Shaping, ValuesOffTheMiddle) {
    struct Case {
        const char* what;
        // Both numbers are computed as the table is built, so want may be a call itself: the row
        // for gain(0.25, 1.75) expects whatever gain gives at the clamped 1.0.
        float value, want;
    };
    // The gain rows follow from bias: below the middle, gain(a, g) is half of bias(2a, 1 - g). For
    // gain(0.25, 0.75) that is 0.5 * bias(0.5, 0.25) = 0.125, and the mirrored gain(0.75, 0.75) is
    // 1 - 0.125 = 0.875. At g = 0 the same rule gives 0.5 * bias(0.5, 1) = 0.5.
    const Case cases[] = {
        // bias(0.5, b) = b; bias(a, 0.25) = a^2
        {"bias(0.5, 0.75)", bias(0.5f, 0.75f), 0.75f},
        {"bias(0.25, 0.25)", bias(0.25f, 0.25f), 0.0625f},
        {"bias(0.8, 0.25)", bias(0.8f, 0.25f), 0.64f},
        // gain is bias on each half, mirrored
        {"gain(0.25, 0.75)", gain(0.25f, 0.75f), 0.125f},
        {"gain(0.75, 0.75)", gain(0.75f, 0.75f), 0.875f},
        {"gain(0.25, 0.25)", gain(0.25f, 0.25f), 0.375f},
        {"gain(0.5, 0.9)", gain(0.5f, 0.9f), 0.5f},
        // arguments outside [0, 1] are clamped
        {"gain(-3, 0.7)", gain(-3.0f, 0.7f), 0.0f},
        {"gain(4, 0.7)", gain(4.0f, 0.7f), 1.0f},
        {"gain(0.25, 1.75)", gain(0.25f, 1.75f), gain(0.25f, 1.0f)},
        {"bias(0.3, -2)", bias(0.3f, -2.0f), 0.0f},
        {"bias(0.3, 5)", bias(0.3f, 5.0f), 1.0f},
        // the ends of b are the limits of the power
        {"bias(0.999, 0)", bias(0.999f, 0.0f), 0.0f},
        {"bias(1, 0)", bias(1.0f, 0.0f), 1.0f},
        {"bias(0.001, 1)", bias(0.001f, 1.0f), 1.0f},
        {"bias(0, 1)", bias(0.0f, 1.0f), 0.0f},
        {"gain(0.25, 1)", gain(0.25f, 1.0f), 0.0f},
        {"gain(0.75, 1)", gain(0.75f, 1.0f), 1.0f},
        {"gain(0.25, 0)", gain(0.25f, 0.0f), 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.want, 1e-6f) << c.what;
}

TEST(Shaping, EveryAnswerIsFiniteAndInRange) {
    const float big = std::numeric_limits<float>::max();
    // The list mixes values far outside the range, both ends, values close to the ends and NaN.
    // Each is used in both positions, so 11 * 11 pairs go through two functions.
    const float args[] = {-big,
                          -1.0f,
                          0.0f,
                          1e-30f,
                          0.3f,
                          0.5f,
                          0.9999f,
                          1.0f,
                          2.0f,
                          big,
                          std::numeric_limits<float>::quiet_NaN()};
    for (float a : args)
        for (float b : args)
            for (float v : {gain(a, b), bias(a, b)}) {
                EXPECT_TRUE(std::isfinite(v)) << a << " " << b;
                // NaN fails any ordered comparison, so a clamp built on comparisons alone can let
                // it through; these checks cover that path.
                EXPECT_GE(v, 0.0f) << a << " " << b;
                EXPECT_LE(v, 1.0f) << a << " " << b;
            }
}

TEST(Shaping, GainRisesWithItsValue) {
    for (float g : {0.1f, 0.3f, 0.7f, 0.95f}) {
        // Starting below the range lets the first answer, at value 0, pass whatever it is.
        float last = -1.0f;
        for (int i = 0; i <= 20; ++i) {
            float v = gain(float(i) / 20.0f, g);
            // Equal neighbours are allowed, since the curve can be very flat near its ends or its
            // middle. The 21 steps include i = 10, the value 0.5 where the two halves meet.
            EXPECT_GE(v, last) << g << " at " << i;
            last = v;
        }
    }
}

} // namespace
