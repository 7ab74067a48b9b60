// The host's noise functions: gradient noise, cellular noise and its fractal sum, smoothstep,
// finite answers for any finite argument, and the tests' script in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>
#include "host/noise.h"
#include "host/testing/noise.h"

namespace {

// Pins down the numeric contract of the host's noise functions and of the script that can stand in
// for them. Sample points from Spread feed the range, continuity and nearest-point checks, while
// tables of extreme floats, including these two constants, feed the finiteness checks. The cell
// tests recompute distances and gradients from simpler calls and compare. A NoiseScript takes
// effect while it is in scope, recording calls and answering those it has a function for, so the
// host's own answers are taken before it is created and checked again after it is gone.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Points spread over a few lattice cubes, off the lattice.
std::vector<Point3> Spread() {
    // The moduli keep y within [-3.3, 5.8] and z within [0.05, 2.13] while x runs from -7.1 to
    // about 16.2, so the points do not fall on one line.
    std::vector<Point3> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back(0.37f * float(i) - 7.1f, 0.91f * float(i % 11) - 3.3f,
                            0.13f * float(i * i % 17) + 0.05f);
    return points;
}

TEST(Noise3, IsZeroOnTheLatticeAndSmoothlyVariesWithinOneOff) {
    for (Point3 lattice : {Point3(0, 0, 0), Point3(3, -2, 7), Point3(-65536, 1, 40000)})
        EXPECT_EQ(noise3(lattice), 0.0f) << lattice.x;
    // Both start at the opposite end of the range, so the first sample replaces them. They catch a
    // function that is constantly 0, which would pass the range and continuity checks.
    float low = 1.0f, high = -1.0f;
    for (const Point3& p : Spread()) {
        float v = noise3(p);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        EXPECT_EQ(v, noise3(p)) << "the same answer again";
        EXPECT_NEAR(v, noise3(p + Point3(1e-4f, 1e-4f, 1e-4f)), 2e-3f) << "continuous";
    }
    EXPECT_LT(low, -0.1f);
    EXPECT_GT(high, 0.1f);
    // The lattice repeats every 65536 units.
    EXPECT_EQ(noise3(Point3(0.25f, 0.6f, 0.2f)), noise3(Point3(65536.25f, 0.6f, 0.2f)));
}

TEST(Noise, EveryFiniteArgumentGivesAFiniteAnswer) {
    // FLT_MAX overflows when doubled or squared, 1e-38f lies below the smallest normal float, and
    // 16777217 rounds to 2^24, beyond which floats hold no fractions.
    const float wild[] = {FLT_MAX, -FLT_MAX, 1e30f, -3e20f, 16777217.0f, 1e-38f, kInf, kNaN};
    for (float w : wild) {
        SCOPED_TRACE(w);
        const Point3 p(w, 0.5f, -w);
        EXPECT_TRUE(std::isfinite(noise3(p)));
        float dist[4], frac[4];
        int ids[4];
        Point3 grads[4], fracGrads[4];
        CellFunction(p, 4, dist, ids, grads, 0.5f);
        // The wild value also serves as lacunarity and gradient step, so the octave weights and
        // the difference quotient must stay finite too.
        FractalCellFunction(p, 3.5f, w, 4, frac, ids, fracGrads, w);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(std::isfinite(dist[k]) && std::isfinite(frac[k])) << k;
            for (int j = 0; j < 3; ++j)
                EXPECT_TRUE(std::isfinite(grads[k][j]) && std::isfinite(fracGrads[k][j])) << k << " " << j;
        }
        // First the lower edge is wild, then the upper edge together with the argument.
        EXPECT_TRUE(std::isfinite(smoothstep(w, 1.0f, 0.5f)));
        EXPECT_TRUE(std::isfinite(smoothstep(0.0f, w, w)));
    }
    // Coordinates that are no number count as 0.
    EXPECT_EQ(noise3(Point3(kNaN, 0.5f, 0.25f)), noise3(Point3(0.0f, 0.5f, 0.25f)));
}

TEST(CellFunction, TheDistancesOfTheNearestFeaturePointsComeNearestFirst) {
    for (const Point3& v : Spread()) {
        float dist[5];
        int ids[5];
        Point3 grads[5];
        CellFunction(v, 5, dist, ids, grads, 0.0f);
        for (int k = 0; k < 5; ++k) {
            ASSERT_GE(dist[k], 0.0f);
            if (k) {
                // Equal distances are allowed; they merely may not decrease.
                EXPECT_LE(dist[k - 1], dist[k]);
            }
            EXPECT_NEAR(Length(grads[k]), 1.0f, 1e-5f) << "a unit vector away from the point";
            // Ids fit into 24 bits, 0 to 16777215, a range that a float represents exactly.
            EXPECT_GE(ids[k], 0);
            EXPECT_LT(ids[k], 1 << 24);
        }
        // Every cube holds its point inside: the nearest lies within the diagonal of a cube.
        EXPECT_LT(dist[0], std::sqrt(3.0f));
        // Walking back along the gradient reaches the nearest point itself.
        Point3 feature = v - grads[0] * dist[0];
        float there[1];
        int thereId[1];
        CellFunction(feature, 1, there, thereId, nullptr, 0.0f);
        EXPECT_NEAR(there[0], 0.0f, 1e-5f);
        // The same id shows that the walk ended at the same feature point and not merely near
        // another one.
        EXPECT_EQ(thereId[0], ids[0]);
    }
}

TEST(CellFunction, AStepTakesTheGradientAsACentralDifference) {
    const Point3 v(0.3f, 1.7f, -2.2f);
    float d0[1], dh[1];
    Point3 exact[1], stepped[1];
    // A step of 0 asks for the exact gradient; the call below asks for differences over a width of
    // 0.01.
    CellFunction(v, 1, d0, nullptr, exact, 0.0f);
    CellFunction(v, 1, dh, nullptr, stepped, 0.01f);
    // The step affects the gradient and leaves the distance identical.
    EXPECT_EQ(d0[0], dh[0]);
    Point3 feature = v - exact[0] * d0[0];
    for (int j = 0; j < 3; ++j) {
        Point3 e(0.0f, 0.0f, 0.0f);
        // Half the step to each side, so the two samples lie 0.01 apart, which is the divisor
        // below.
        e[j] = 0.005f;
        float want = (Length(v + e - feature) - Length(v - e - feature)) / 0.01f;
        // Tighter than the comparison with the exact gradient, because a central difference
        // deviates from it by its own truncation error.
        EXPECT_NEAR(stepped[0][j], want, 1e-3f) << j;
        EXPECT_NEAR(stepped[0][j], exact[0][j], 1e-2f) << j;
    }
}

TEST(CellFunction, WritesNoMoreThanItHasAndNothingItWasNotGiven) {
    // Three entries more than the function can fill, preset to -1, which no distance can be, so
    // that a write past the limit shows.
    float dist[kMaxCellDistances + 3];
    for (float& d : dist)
        d = -1.0f;
    CellFunction(Point3(0.5f, 0.5f, 0.5f), kMaxCellDistances + 3, dist, nullptr, nullptr, 0.0f);
    for (int k = 0; k < kMaxCellDistances; ++k)
        EXPECT_GE(dist[k], 0.0f) << k;
    for (int k = kMaxCellDistances; k < kMaxCellDistances + 3; ++k)
        EXPECT_EQ(dist[k], -1.0f) << "left alone " << k;
    float untouched[1] = {-1.0f};
    // Counts of zero and below are valid and write nothing.
    CellFunction(Point3(0.5f, 0.5f, 0.5f), 0, untouched, nullptr, nullptr, 0.0f);
    CellFunction(Point3(0.5f, 0.5f, 0.5f), -4, untouched, nullptr, nullptr, 0.0f);
    FractalCellFunction(Point3(0.5f, 0.5f, 0.5f), 2.0f, 0.5f, 0, untouched, nullptr, nullptr, 0.0f);
    EXPECT_EQ(untouched[0], -1.0f);
}

TEST(FractalCellFunction, SumsOctavesOfDoubledFrequencyWeighedByTheLacunarity) {
    const Point3 v(1.3f, -0.4f, 2.9f);
    float d1[3], d2[3];
    int i1[3];
    Point3 g1[3], g2[3];
    // The expected sums are built from two plain calls, at v and at 2v, with the same gradient
    // step as the fractal call.
    CellFunction(v, 3, d1, i1, g1, 0.5f);
    CellFunction(v * 2.0f, 3, d2, nullptr, g2, 0.5f);
    struct Case {
        float iterations, lacunarity;
        float second; // weight of the second octave
    };
    // A fractional iteration count fades the last octave in: 1.5 iterations at lacunarity 0.5
    // weigh the second by 0.5 * 0.5 = 0.25. Below one iteration the first octave still counts in
    // full, as 0.2 shows.
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f}, {0.2f, 0.5f, 0.0f}, {2.0f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.25f}, {2.0f, 2.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        float dist[3];
        int ids[3];
        Point3 grads[3];
        FractalCellFunction(v, c.iterations, c.lacunarity, 3, dist, ids, grads, 0.5f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(dist[k], d1[k] + c.second * d2[k], 1e-5f) << k;
            EXPECT_EQ(ids[k], i1[k]) << "the first octave's";
            // The factor 2 is the chain rule: the second octave is sampled at 2v, so its slope
            // with respect to v doubles.
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(grads[k][j], g1[k][j] + c.second * 2.0f * g2[k][j], 1e-5f) << k << " " << j;
        }
    }
}

TEST(Smoothstep, RisesFromZeroToOneBetweenItsEdges) {
    struct Case {
        float a, b, x, want;
    };
    // The curve is t * t * (3 - 2t): t = 0.25 gives 0.0625 * 2.5 = 0.15625. Reversed edges 1 and 0
    // at x = 0.25 give t = 0.75 and so 0.84375. Equal edges make a hard step that is already 1 at
    // the edge, and a NaN gives 0.
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, 0.5f},  {0.0f, 0.5f, 0.25f, 0.5f}, {0.0f, 1.0f, 0.25f, 0.15625f},
        {0.0f, 0.5f, -1.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f},  {0.0f, 0.5f, 0.5f, 1.0f},
        {0.0f, 0.5f, 7.0f, 1.0f},  {0.3f, 0.3f, 0.29f, 0.0f}, {0.3f, 0.3f, 0.3f, 1.0f},
        {0.0f, 0.5f, kNaN, 0.0f},  {kNaN, 0.5f, 0.25f, 0.0f}, {1.0f, 0.0f, 0.25f, 0.84375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(smoothstep(c.a, c.b, c.x), c.want, 1e-6f) << c.a << " " << c.b << " " << c.x;
}

TEST(NoiseScript, RecordsEveryCallAndAnswersWhereItHasAnAnswer) {
    const Point3 p(0.25f, 0.5f, 0.75f);
    const float own = noise3(p);
    float ownDist[2];
    CellFunction(p, 2, ownDist, nullptr, nullptr, 0.0f);
    {
        NoiseScript script;
        EXPECT_EQ(noise3(p), own) << "no answer: the host's";
        script.noise3 = [](const Point3& q) { return q.x + 10.0f; };
        script.smoothstep = [](float a, float b, float x) { return a + b + x; };
        // One function answers both cell calls. Callers may pass no ids or gradients, so those are
        // tested before writing.
        script.cell = [](const NoiseCall& call, float* dist, int* ids, Point3* grads) {
            for (int k = 0; k < call.n; ++k) {
                dist[k] = float(k) + 0.5f;
                if (ids) ids[k] = 7;
                if (grads) grads[k] = Point3(0.0f, 0.0f, float(k));
            }
        };
        EXPECT_EQ(noise3(p), 10.25f);
        EXPECT_EQ(smoothstep(0.0f, 0.5f, 0.125f), 0.625f);
        float dist[3];
        int ids[3];
        Point3 grads[3];
        CellFunction(p, 3, dist, nullptr, nullptr, 0.0f);
        EXPECT_EQ(dist[2], 2.5f);
        FractalCellFunction(p * 2.0f, 1.0f, 0.5f, 3, dist, ids, grads, 0.5f);
        EXPECT_EQ(ids[1], 7);
        EXPECT_EQ(grads[2], Point3(0.0f, 0.0f, 2.0f));

        const std::vector<NoiseCall> calls = script.Calls();
        // The call made before any answer was set counts as well: two noise3, one smoothstep, one
        // cell and one fractal, in call order. Those made before the script existed do not.
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[0].function, NoiseCall::kNoise3);
        EXPECT_EQ(calls[1].p, p);
        EXPECT_EQ(calls[2].function, NoiseCall::kSmoothstep);
        EXPECT_EQ(calls[2].a, 0.0f);
        EXPECT_EQ(calls[2].b, 0.5f);
        EXPECT_EQ(calls[2].x, 0.125f);
        EXPECT_EQ(calls[3].function, NoiseCall::kCell);
        EXPECT_EQ(calls[3].n, 3);
        // The record tells whether the caller passed an array, here neither of the two.
        EXPECT_FALSE(calls[3].ids);
        EXPECT_FALSE(calls[3].grads);
        EXPECT_EQ(calls[3].gradStep, 0.0f);
        const NoiseCall& fractal = calls[4];
        EXPECT_EQ(fractal.function, NoiseCall::kFractalCell);
        EXPECT_EQ(fractal.p, p * 2.0f);
        EXPECT_EQ(fractal.iterations, 1.0f);
        EXPECT_EQ(fractal.lacunarity, 0.5f);
        EXPECT_TRUE(fractal.ids);
        EXPECT_TRUE(fractal.grads);
        EXPECT_EQ(fractal.gradStep, 0.5f);
        EXPECT_EQ(script.Calls(NoiseCall::kNoise3).size(), 2u);
        script.Clear();
        EXPECT_TRUE(script.Calls().empty());
    }
    EXPECT_EQ(noise3(p), own) << "the script is gone";
    float dist[2];
    CellFunction(p, 2, dist, nullptr, nullptr, 0.0f);
    EXPECT_EQ(dist[1], ownDist[1]);
}

} // namespace
