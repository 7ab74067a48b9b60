// The engine's bake results: kept per shading point across packets, as a bake pre-pass through
// one packet and the later shade through another need, until the render ends.
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "support/otshadepacket.h"

namespace {

using namespace ostrel_testing;

// Bakes a colour through one packet and reads it back through another. The helpers begin a fresh
// packet each time, so a result can only come from the engine's shared store, which is keyed by
// the exact point and the node. Black is the answer for a point without a result. BakedPoints
// counts what is stored across the engine, so the fixture resets around each test.
class Bakes : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    // What a new packet begun on the context at P reads.
    static Color ReadAt(OstrelSContext& sc, Point3 P) {
        SetGeometry(sc, P, Point3(0, 0, 1), Point3(0, 0, -1));
        OtShadePacket p;
        p.BeginOtShade(sc);
        return p.baked_color();
    }
    static void BakeAt(OstrelSContext& sc, Point3 P, Color c) {
        SetGeometry(sc, P, Point3(0, 0, 1), Point3(0, 0, -1));
        OtShadePacket p;
        p.BeginOtShade(sc);
        p.set_baked_color(c);
    }
};

TEST_F(Bakes, AResultIsReadThroughAnyPacketAtTheSamePointOnly) {
    ScopedContext sc;
    // The points differ by 0.0001 in z alone, enough to show that no tolerance is applied.
    const Point3 a(1.0f, 2.0f, 3.0f), b(1.0f, 2.0f, 3.0001f);
    EXPECT_EQ(Color(0, 0, 0), ReadAt(*sc, a)) << "nothing baked yet";
    BakeAt(*sc, a, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), ReadAt(*sc, a));
    EXPECT_EQ(Color(0, 0, 0), ReadAt(*sc, b)) << "a point nearby has none";
    ScopedContext other; // another thread's context, the same node
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), ReadAt(*other, a));
    BakeAt(*other, a, Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), ReadAt(*sc, a)) << "the last bake of the point holds";
    // Two bakes of one point make one entry, and the reads at a and b add none.
    EXPECT_EQ(1, BakedPoints());
}

TEST_F(Bakes, TheSamePointOnAnotherNodeHasItsOwnResult) {
    TestNodeScene scene;
    TestShadeContext first, second;
    first.node = scene.Add("first");
    second.node = scene.Add("second");
    first.point = second.point = Point3(4, 5, 6);
    OtShadePacket p(first, nullptr);
    p.set_baked_color(Color(1, 0, 0));
    OtShadePacket q(second, nullptr);
    // The coordinates equal those baked through p; only the node differs.
    EXPECT_EQ(Color(0, 0, 0), q.baked_color());
    q.set_baked_color(Color(0, 1, 0));
    EXPECT_EQ(Color(1, 0, 0), OtShadePacket(first, nullptr).baked_color());
    EXPECT_EQ(2, BakedPoints());
}

TEST_F(Bakes, TheEndOfTheRenderForgetsThem) {
    ScopedContext sc;
    BakeAt(*sc, Point3(0, 0, 0), Color(1, 1, 1));
    EndRender();
    EXPECT_EQ(0, BakedPoints());
    EXPECT_EQ(Color(0, 0, 0), ReadAt(*sc, Point3(0, 0, 0)));
}

TEST_F(Bakes, RenderThreadsBakeAndReadAtOnce) {
    constexpr int kThreads = 4, kPoints = 500;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            ScopedContext sc;
            for (int i = 0; i < kPoints; ++i) {
                // With the thread number as x no two threads share a point, which gives 4 * 500 =
                // 2000 entries.
                Point3 P(float(t), float(i), 0.0f);
                BakeAt(*sc, P, Color(float(t), float(i), 1.0f));
                if (ReadAt(*sc, P) != Color(float(t), float(i), 1.0f)) ++wrong[size_t(t)];
            }
        });
    // The counts and the store are read only after all threads have finished.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), wrong);
    EXPECT_EQ(kThreads * kPoints, BakedPoints());
}

} // namespace
