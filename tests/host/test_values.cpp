// Value types whose arithmetic later code relies on: intervals, points and affine transforms.
#include <gtest/gtest.h>

#include <cmath>
#include "host/interval.h"
#include "host/matrix3.h"

namespace {

struct IntervalCase {
    Interval a, b, expected;
};

TEST(Values, IntervalIntersection) {
    // Both ends belong to an interval, so 0..10 and 11..20 share nothing and give NEVER. FOREVER
    // leaves the other side as it is, and NEVER wins even over FOREVER.
    const IntervalCase cases[] = {
        {Interval(0, 10), Interval(5, 20), Interval(5, 10)},
        {Interval(0, 10), Interval(11, 20), NEVER},
        {FOREVER, Interval(3, 3), Interval(3, 3)},
        {NEVER, FOREVER, NEVER},
    };
    for (const auto& c : cases) {
        Interval r = c.a & c.b;
        EXPECT_EQ(c.expected, r) << r.Start() << ".." << r.End();
    }
    EXPECT_TRUE(FOREVER.InInterval(0));
    EXPECT_FALSE(NEVER.InInterval(0));
    // An interval with equal ends still holds that one time.
    EXPECT_TRUE(Interval(4, 4).InInterval(4));
}

TEST(Values, MaxComponentIsTheFirstOfTheLargest) {
    struct Case {
        Point3 p;
        int expected;
    };
    // A tie goes to the lowest index, so (1, 2, 2) gives 1. Signed values are compared and not
    // magnitudes, so (-3, -1, -2) gives 1 as well.
    const Case cases[] = {
        {{3.0f, 1.0f, 2.0f}, 0}, {{1.0f, 3.0f, 2.0f}, 1}, {{1.0f, 2.0f, 3.0f}, 2},    {{2.0f, 2.0f, 1.0f}, 0},
        {{1.0f, 2.0f, 2.0f}, 1}, {{2.0f, 1.0f, 2.0f}, 0}, {{-3.0f, -1.0f, -2.0f}, 1}, {{0.0f, 0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.p.MaxComponent()) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST(Values, MatrixCompositionAndInverse) {
    Matrix3 m =
        RotateZMatrix(0.5f) * ScaleMatrix(Point3(2.0f, 3.0f, 4.0f)) * TransMatrix(Point3(1.0f, -2.0f, 5.0f));
    Point3 p(0.3f, -0.7f, 2.0f);
    // Row vectors: rotate, then scale, then translate.
    Point3 r(0.3f * std::cos(0.5f) - -0.7f * std::sin(0.5f), 0.3f * std::sin(0.5f) + -0.7f * std::cos(0.5f),
             2.0f);
    // With these numbers r is about (0.599, -0.470, 2), so the result is about (2.198, -3.411,
    // 13). The uneven scale and the move make any other order of the three steps miss it.
    Point3 expected(r.x * 2.0f + 1.0f, r.y * 3.0f - 2.0f, r.z * 4.0f + 5.0f);
    Point3 got = p * m;
    EXPECT_NEAR(expected.x, got.x, 1e-5f);
    EXPECT_NEAR(expected.y, got.y, 1e-5f);
    EXPECT_NEAR(expected.z, got.z, 1e-5f);
    // The inverse has to undo the move, the uneven scale and the turn together to bring the point
    // back.
    Point3 back = got * Inverse(m);
    EXPECT_NEAR(p.x, back.x, 1e-5f);
    EXPECT_NEAR(p.y, back.y, 1e-5f);
    EXPECT_NEAR(p.z, back.z, 1e-5f);
}

} // namespace
