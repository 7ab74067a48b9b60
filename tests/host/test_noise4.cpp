// The host's four-dimensional gradient noise: zero on the lattice, bounded, continuous in the
// point and the phase, repeating, finite for any argument, and the tests' script in front of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include "host/noise.h"
#include "host/testing/noise.h"

namespace {

// Checks the noise over a point and a phase for zeros on the lattice, bounds, continuity,
// repetition and finite results, then the script that can answer in its place. The phase acts as a
// fourth coordinate: it has lattice points and a period of its own, so the checks made for the
// point are repeated for it. The extremes collected in low and high rule out a function that is
// merely flat.
TEST(Noise4, IsZeroOnTheLatticeAndSmoothlyVariesWithinOneOff) {
    EXPECT_EQ(0.0f, noise4(Point3(0.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_EQ(0.0f, noise4(Point3(3.0f, -2.0f, 7.0f), -5.0f));
    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 200; ++i) {
        const Point3 p(0.37f * float(i) - 7.1f, 0.91f * float(i % 11) - 3.3f, 0.13f * float(i * i % 17) + 0.05f);
        // Runs from -1.7 to 1.78 in 13 steps, out of stride with the moduli 11 and 17 of the
        // point.
        const float phase = 0.29f * float(i % 13) - 1.7f;
        float v = noise4(p, phase);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        EXPECT_EQ(v, noise4(p, phase)) << "the same answer again";
        EXPECT_NEAR(v, noise4(p + Point3(1e-4f, 1e-4f, 1e-4f), phase), 2e-3f) << "continuous in p";
        EXPECT_NEAR(v, noise4(p, phase + 1e-4f), 2e-3f) << "continuous in the phase";
    }
    EXPECT_LT(low, -0.1f);
    EXPECT_GT(high, 0.1f);
}

TEST(Noise4, ThePhaseChangesTheNoiseAndTheLatticeRepeats) {
    const Point3 p(0.25f, 0.6f, 0.2f);
    int differ = 0;
    // Each comparison adds 1 when the values differ, so all four phases must matter to reach 4.
    for (float phase : {0.3f, 1.3f, 2.7f, 4.1f})
        differ += noise4(p, phase) != noise4(p, phase + 0.5f);
    EXPECT_EQ(4, differ);
    // 65536.25 and 65536.5 are exact as floats, so the repeated values can be compared for
    // equality.
    EXPECT_EQ(noise4(p, 0.3f), noise4(Point3(65536.25f, 0.6f, 0.2f), 0.3f));
    EXPECT_EQ(noise4(p, 0.5f), noise4(p, 65536.5f));
}

TEST(Noise4, EveryArgumentGivesAFiniteAnswer) {
    const float wild[] = {FLT_MAX, -FLT_MAX, 1e30f, 16777217.0f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    for (float w : wild) {
        EXPECT_TRUE(std::isfinite(noise4(Point3(w, 0.5f, -w), 0.25f))) << w;
        EXPECT_TRUE(std::isfinite(noise4(Point3(0.5f, 0.5f, 0.5f), w))) << w;
    }
}

TEST(Noise4, AScriptAnswersAndRecordsItsCalls) {
    const float own = noise4(Point3(0.5f, 0.25f, 0.75f), 0.5f);
    {
        NoiseScript script;
        EXPECT_EQ(own, noise4(Point3(0.5f, 0.25f, 0.75f), 0.5f)) << "no answer scripted: the host's";
        script.noise4 = [](const Point3& p, float phase) { return p.x + phase; };
        EXPECT_EQ(1.5f, noise4(Point3(1.0f, 0.0f, 0.0f), 0.5f));
        auto calls = script.Calls(NoiseCall::kNoise4);
        // The unanswered call was recorded too, so the scripted one, 1.0 + 0.5 = 1.5, is at index
        // 1.
        ASSERT_EQ(2u, calls.size());
        EXPECT_EQ(Point3(1.0f, 0.0f, 0.0f), calls[1].p);
        EXPECT_EQ(0.5f, calls[1].phase);
        EXPECT_TRUE(script.Calls(NoiseCall::kNoise3).empty());
    }
    EXPECT_EQ(own, noise4(Point3(0.5f, 0.25f, 0.75f), 0.5f)) << "the script has gone";
}

} // namespace
