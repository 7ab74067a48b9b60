// The engine's Halton generator with its disc and sphere mappings, and the colour estimator's
// stopping rule, against the values every sampling module relies on.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "ostrelcore/sampling.h"
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;

// Checks the low-discrepancy generator and the colour estimator against values worked out by hand.
// The generator tests go from single Halton values to whole stretches, then feed such stretches to
// the disc and sphere mappings and count how many points land in regions of known area. The
// estimator tests feed samples until AddSample asks to stop, then read the count and the mean.
// This helper serves the generator tests: it fills its buffer with 99, outside the range of Halton
// values, so an entry the generator left unwritten would stand out.
std::vector<float> Halton(int n, int dim, int start) {
    LowDiscrepancyGenerator gen;
    std::vector<float> out(size_t(n), 99.0f);
    gen.GenerateHalton(out.data(), n, dim, start, 4);
    return out;
}

TEST(Halton, ValuesAreRadicalInversesMappedOntoMinusOneToOne) {
    // Radical inverses: base 2 of 0..7 are 0, 1/2, 1/4, 3/4, 1/8, 5/8, 3/8, 7/8; base 3 of 0..5
    // are 0, 1/3, 2/3, 1/9, 4/9, 7/9. Each maps to 2v - 1.
    struct Case {
        int dim, start;
        std::vector<double> inverses;
    };
    // The last two cases start inside the sequence. Index 5 is 101 in base 2, mirrored 0.101 =
    // 0.625; index 9 is 100 in base 3, mirrored 0.001 = 1/27, and index 10 is 101, mirrored 0.101
    // = 1/3 + 1/27 = 10/27.
    const Case cases[] = {
        {1, 0, {0.0, 0.5, 0.25, 0.75, 0.125, 0.625, 0.375, 0.875}},
        {2, 0, {0.0, 1.0 / 3, 2.0 / 3, 1.0 / 9, 4.0 / 9, 7.0 / 9}},
        {1, 5, {0.625, 0.375, 0.875}},
        {2, 9, {1.0 / 27, 10.0 / 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dim " << c.dim << " from " << c.start);
        std::vector<float> got = Halton(int(c.inverses.size()), c.dim, c.start);
        for (size_t k = 0; k < c.inverses.size(); ++k)
            EXPECT_FLOAT_EQ(float(2.0 * c.inverses[k] - 1.0), got[k]) << "value " << k;
    }
}

// A caller may fetch the sequence in pieces: 32 values from index 0 and 64 from index 32 must
// equal 96 values from index 0, bit for bit, so a value may depend on its index alone and not on
// where its stretch began.
TEST(Halton, ConsecutiveStretchesJoinIntoOneSequence) {
    std::vector<float> whole = Halton(96, 2, 0);
    std::vector<float> first = Halton(32, 2, 0), second = Halton(64, 2, 32);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(whole, first);
    for (float v : whole) {
        EXPECT_GE(v, -1.0f);
        // The upper bound is open because a radical inverse is below 1, so 2v - 1 stays below 1
        // for these small indices.
        EXPECT_LT(v, 1.0f);
    }
}

TEST(Halton, UnknownDimensionsFillZeroAndEmptyRequestsWriteNothing) {
    EXPECT_EQ(std::vector<float>(4, 0.0f), Halton(4, 3, 0));
    EXPECT_EQ(std::vector<float>(4, 0.0f), Halton(4, 0, 7));
    LowDiscrepancyGenerator gen;
    float untouched = 99.0f;
    // Dimension 1 is a valid one, so only the count of 0 or -3, or the null buffer, can be what
    // keeps these three calls from writing.
    gen.GenerateHalton(&untouched, 0, 1, 0, 4);
    gen.GenerateHalton(&untouched, -3, 1, 0, 4);
    gen.GenerateHalton(nullptr, 5, 1, 0, 4);
    EXPECT_EQ(99.0f, untouched);
}

// GenerateValueHalton knows a third dimension in base 5, whereas GenerateHalton fills zeros for
// dimension 3.
TEST(Halton, SingleValuesOfTheThreeDimensionsAreRadicalInversesInBasesTwoThreeAndFive) {
    // Indices 0..5: base 2 gives 0, 1/2, 1/4, 3/4, 1/8, 5/8; base 3 gives 0, 1/3, 2/3, 1/9, 4/9,
    // 7/9; base 5 gives 0, 1/5, 2/5, 3/5, 4/5, 1/25.
    const double inverses[3][6] = {
        {0.0, 0.5, 0.25, 0.75, 0.125, 0.625},
        {0.0, 1.0 / 3, 2.0 / 3, 1.0 / 9, 4.0 / 9, 7.0 / 9},
        {0.0, 0.2, 0.4, 0.6, 0.8, 0.04},
    };
    LowDiscrepancyGenerator gen;
    for (int dim = 1; dim <= 3; ++dim)
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(float(2.0 * inverses[dim - 1][i] - 1.0), gen.GenerateValueHalton(i, dim, 0))
                << "dimension " << dim << ", index " << i;
    // Base 5 further on: 37 = 122 in base 5, mirrored 0.221 = 2/5 + 2/25 + 1/125.
    EXPECT_FLOAT_EQ(float(2.0 * (0.4 + 0.08 + 0.008) - 1.0), gen.GenerateValueHalton(37, 3, 0));
}

// The comparison with the stretches is exact, so both routes have to round in the same way.
// Dimensions 0 and 4 lie just outside the known range and give 0, while a negative index is taken
// as index 0, whose inverse 0 maps to -1.
TEST(Halton, SingleValuesAgreeWithTheFilledStretchesAndIgnoreOtherDimensions) {
    LowDiscrepancyGenerator gen;
    for (int dim = 1; dim <= 2; ++dim) {
        std::vector<float> stretch = Halton(64, dim, 100);
        for (int k = 0; k < 64; ++k) EXPECT_EQ(stretch[size_t(k)], gen.GenerateValueHalton(100 + k, dim, 0));
    }
    EXPECT_EQ(0.0f, gen.GenerateValueHalton(5, 0, 0));
    EXPECT_EQ(0.0f, gen.GenerateValueHalton(5, 4, 0));
    EXPECT_EQ(-1.0f, gen.GenerateValueHalton(-7, 3, 0)) << "a negative index counts as 0";
    // The value at the largest index stays inside [-1, 1].
    for (int dim = 1; dim <= 3; ++dim) {
        float v = gen.GenerateValueHalton(INT_MAX, dim, 0);
        EXPECT_GE(v, -1.0f);
        // The bound is closed here, unlike for small indices: INT_MAX is 31 ones in base 2, its
        // inverse 1 - 2^-31 rounds to 1 as a float, and 2v - 1 may then be exactly 1.
        EXPECT_LE(v, 1.0f);
    }
}

// One point of the square and where it must land; the disc test compares only x and y of the
// wanted point.
struct MapCase {
    float x, y;
    Point3 want;
};

TEST(MapDiscConcentric, SquareEdgesLandOnTheRimAndTheCentreStays) {
    // The corner (1, 1) must land on the rim at 45 degrees, where both coordinates are the root of
    // 1/2, since 0.5 + 0.5 = 1.
    const float r = std::sqrt(0.5f);
    const MapCase cases[] = {
        {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},   {1.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {0.0f, 1.0f, {0.0f, 1.0f, 0.0f}},   {-1.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
        {0.0f, -1.0f, {0.0f, -1.0f, 0.0f}}, {1.0f, 1.0f, {r, r, 0.0f}},
        {-1.0f, -1.0f, {-r, -r, 0.0f}},     {0.5f, 0.0f, {0.5f, 0.0f, 0.0f}},
    };
    LowDiscrepancyGenerator gen;
    for (const MapCase& c : cases) {
        // The mapping overwrites its arguments, so it works on copies and the messages can still
        // name the input point.
        float x = c.x, y = c.y;
        gen.MapDiscConcentric(&x, &y, 1, 0.0f, 4);
        EXPECT_NEAR(c.want.x, x, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(c.want.y, y, 1e-6f) << c.x << ", " << c.y;
    }
}

TEST(MapDiscConcentric, HaltonPointsCoverTheDiscEvenly) {
    const int n = 4096;
    std::vector<float> x = Halton(n, 1, 0), y = Halton(n, 2, 0);
    LowDiscrepancyGenerator().MapDiscConcentric(x.data(), y.data(), n, 0.0f, 4);
    int inner = 0, right = 0;
    for (int k = 0; k < n; ++k) {
        float r2 = x[k] * x[k] + y[k] * y[k];
        // The small allowance is for float rounding of points that land right on the rim.
        EXPECT_LE(r2, 1.0f + 1e-5f);
        inner += r2 < 0.25f; // the inner disc of radius 1/2 holds a quarter of the area
        right += x[k] > 0.0f;
    }
    // The tolerance of 0.01 is about 41 of the 4096 points, so clumping towards the centre or the
    // rim would fail here.
    EXPECT_NEAR(0.25, double(inner) / n, 0.01);
    EXPECT_NEAR(0.5, double(right) / n, 0.01);
}

TEST(MapSphere, TheSquareWrapsTheUnitSphere) {
    // The cases fit x as an angle of x times 180 degrees about the z axis: 0.5 gives 90 degrees
    // and so (0, 1, 0). At y = 1 or -1 the point is a pole whatever x is, which is why x = 0.3
    // still gives (0, 0, 1).
    const MapCase cases[] = {
        {0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},   {0.5f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {-0.5f, 0.0f, {0.0f, -1.0f, 0.0f}}, {1.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
        {0.3f, 1.0f, {0.0f, 0.0f, 1.0f}},   {0.0f, -1.0f, {0.0f, 0.0f, -1.0f}},
    };
    LowDiscrepancyGenerator gen;
    for (const MapCase& c : cases) {
        // z is output only; it starts at 99 so that a mapping which failed to write it would be
        // noticed.
        float x = c.x, y = c.y, z = 99.0f;
        gen.MapSphere(&x, &y, &z, 1, 4);
        EXPECT_NEAR(c.want.x, x, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(c.want.y, y, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(c.want.z, z, 1e-6f) << c.x << ", " << c.y;
    }
}

// The area of a cap grows with its height, so the cap above z = 1/2, of height 1/2 out of 2, holds
// a quarter of the points if they are spread evenly by area.
TEST(MapSphere, HaltonPointsSpreadEvenlyOverTheArea) {
    const int n = 4096;
    std::vector<float> x = Halton(n, 1, 0), y = Halton(n, 2, 0), z = std::vector<float>(size_t(n));
    LowDiscrepancyGenerator().MapSphere(x.data(), y.data(), z.data(), n, 4);
    int cap = 0, front = 0;
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(1.0f, x[k] * x[k] + y[k] * y[k] + z[k] * z[k], 1e-5f);
        cap += z[k] > 0.5f; // the cap above z = 1/2 is a quarter of the sphere's area
        front += x[k] > 0.0f;
    }
    EXPECT_NEAR(0.25, double(cap) / n, 0.01);
    EXPECT_NEAR(0.5, double(front) / n, 0.01);
}

// The engine notes the limits of the last estimate and counts the SetLimits calls outside the
// estimator objects, so each test begins and ends with a reset engine.
class Estimator : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
};

TEST_F(Estimator, StopsAtTheMinimumWhenSamplesAgreeAndAtTheMaximumOtherwise) {
    const Color white(1, 1, 1), black(0, 0, 0), grey(0.5f, 0.5f, 0.5f), lighter(0.58f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        unsigned min, max;
        float maxError;
        std::vector<Color> pattern; // repeated
        unsigned stopsAfter;
        Color mean;
    };
    // Grey and lighter differ by 0.08 in red alone: within an error of 0.1, so sampling ends at
    // the minimum of 4, but beyond 0.05, so it runs to 16. In the outlier case the black fifth
    // sample comes before the minimum of 6; ten samples then hold two black ones, a mean of 0.8. A
    // maximum of 3 wins over a minimum of 8.
    const Case cases[] = {
        {"all lit", 8, 64, 0.1f, {white}, 8, white},
        {"all shadowed", 8, 64, 0.1f, {black}, 8, black},
        {"penumbra", 8, 64, 0.1f, {white, black}, 64, grey},
        {"close enough", 4, 64, 0.1f, {grey, lighter}, 4, Color(0.54f, 0.5f, 0.5f)},
        {"too far apart", 4, 16, 0.05f, {grey, lighter}, 16, Color(0.54f, 0.5f, 0.5f)},
        {"one late outlier", 6, 10, 0.1f, {white, white, white, white, black}, 10, Color(0.8f, 0.8f, 0.8f)},
        {"maximum below minimum", 8, 3, 0.1f, {white}, 3, white},
        {"error 0, equal samples", 4, 64, 0.0f, {grey}, 4, grey},
        {"error 0, any difference", 4, 12, 0.0f, {grey, lighter}, 12, Color(0.54f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsEstimatorMinMaxColor est;
        // The arguments are the minimum, a second minimum, the step, the maximum and the allowed
        // error; Init follows before the first sample.
        est.SetLimits(c.min, c.min, 16, c.max, c.maxError);
        est.Init();
        unsigned taken = 0;
        // The bound of 1000 only keeps the test finite: an estimator that never stopped would
        // leave taken at 1000 and fail the check below.
        for (unsigned k = 0; k < 1000; ++k) {
            Color sample = c.pattern[k % c.pattern.size()];
            ++taken;
            if (est.AddSample(&sample)) break;
        }
        EXPECT_EQ(c.stopsAfter, taken);
        EXPECT_EQ(c.stopsAfter, est.ActualSamples());
        Color mean;
        est.GetLastValue(&mean);
        EXPECT_NEAR(c.mean.r, mean.r, 1e-6f);
        EXPECT_NEAR(c.mean.g, mean.g, 1e-6f);
        EXPECT_NEAR(c.mean.b, mean.b, 1e-6f);
    }
}

TEST_F(Estimator, WithoutSamplesTheEstimateIsBlack) {
    OsEstimatorMinMaxColor est;
    est.SetLimits(8, 8, 16, 64, 0.1f);
    est.Init();
    // Starts as a grey so that a GetLastValue which wrote nothing would not pass for black.
    Color mean(0.3f, 0.3f, 0.3f);
    est.GetLastValue(&mean);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), mean);
    EXPECT_EQ(0, est.IsOverrun());
}

TEST_F(Estimator, OverrunAtTheLimitAndNotOneBefore) {
    OsEstimatorMinMaxColor est;
    // The minimum of 100 is out of reach and the maximum is 3, so only the maximum can end the
    // estimate: samples 1 and 2 return 0, sample 3 returns 1.
    est.SetLimits(100, 100, 16, 3, 0.0f);
    est.Init();
    Color c(0.2f, 0.4f, 0.6f);
    EXPECT_EQ(0, est.AddSampleAccum(&c));
    EXPECT_EQ(0, est.AddSampleAccum(&c));
    EXPECT_EQ(0, est.IsOverrun());
    EXPECT_EQ(1, est.AddSampleAccum(&c));
    EXPECT_EQ(1, est.IsOverrun());
    // FirstSample starts over with its sample.
    Color first(1, 0, 0);
    // The three earlier samples no longer count: the number taken drops from 3 to 1 and the mean
    // is the new sample alone.
    est.FirstSample(&first);
    EXPECT_EQ(1u, est.ActualSamples());
    Color mean;
    est.GetLastValue(&mean);
    EXPECT_EQ(first, mean);
}

// Every module compiles the inline part in, so the limit and the count sit where the engine
// keeps them: the first and the sixth 32-bit word after the table pointer.
TEST_F(Estimator, TheInlinePartFindsTheLimitAndTheCountAfterTheTablePointer) {
    // With 32-bit pointers the table pointer is words[0], so the first word after it is words[1]
    // and the sixth is words[6], the last of the seven.
    static_assert(sizeof(void*) == 4);
    static_assert(sizeof(OsEstimatorBase) == 7 * 4);
    OsEstimatorMinMaxColor est;
    // The limits differ from each other and from the two samples taken, so a misplaced field would
    // not match by chance.
    est.SetLimits(5, 6, 16, 9, 0.25f);
    est.Init();
    Color c(0.1f, 0.2f, 0.3f);
    est.AddSample(&c);
    est.AddSample(&c);
    uint32_t words[7];
    std::memcpy(words, static_cast<const void*>(&est), sizeof words);
    EXPECT_EQ(9u, words[1]) << "the sample limit";
    EXPECT_EQ(2u, words[6]) << "the samples taken";
    EXPECT_EQ(2u, est.ActualSamples());
}

TEST_F(Estimator, TestsReadTheLimitsOfTheLastEstimateWhileRecording) {
    {
        // The estimator is gone by the time its limits are read: the engine keeps its own record
        // of them. The two minimums differ, so swapping them would show.
        OsEstimatorMinMaxColor est;
        est.SetLimits(8, 7, 16, 128, 0.25f);
    }
    EstimatorLimits last = LastEstimatorLimits();
    EXPECT_EQ(8u, last.minSamples);
    EXPECT_EQ(7u, last.minSamples2);
    EXPECT_EQ(16u, last.step);
    EXPECT_EQ(128u, last.maxSamples);
    EXPECT_EQ(0.25f, last.maxError);
    EXPECT_EQ(1, EstimatorLimitCalls());
    // With recording off, SetLimits leaves both the noted limits and the call count as they were.
    Settings().recordCalls = 0;
    OsEstimatorMinMaxColor est;
    est.SetLimits(1, 1, 16, 2, 0.5f);
    EXPECT_EQ(128u, LastEstimatorLimits().maxSamples);
    EXPECT_EQ(1, EstimatorLimitCalls());
}

} // namespace
