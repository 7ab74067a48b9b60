// One generator queried from four render threads at once, each with its own engine context and
// all through the type's one client, answers every point exactly as one thread does.
#include <cstring>
#include <thread>
#include "occluder.h"
#include "shadow_fixture.h"

namespace {

using namespace ostrel_testing;

struct Answer {
    float attenuation;
    Color colour;
};

struct Mode {
    const char* name;
    int mode;
    int pathTracing;
};
const Mode kModes[] = {
    {"sharp", shadow_sharp, 0},
    {"soft edge", shadow_soft_edge, 0},
    {"soft edge, paths", shadow_soft_edge, 1},
    {"rectangle", shadow_rectangle, 0},
    {"disc", shadow_disc, 0},
    {"sphere", shadow_sphere, 0},
};

constexpr int kPoints = 48;
constexpr int kThreads = 4;

class ShadowThreads : public ShadowGenTest {
protected:
    // Point i of the list, set up in the context as the engine would for that sample.
    static void Place(OstrelSContext& c, int i, int pathTracing) {
        Point3 p(-3.0f + 6.0f * float(i % 8) / 7.0f, -2.0f + 4.0f * float(i / 8) / 5.0f, 0.0f);
        SetGeometry(c, p, Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, -1.0f));
        c.SetRayDiam(0.3f);
        c.sampleSetIndex = i * 5 - 60;
        c.SetImageSampleID(i * 7 - 20);
        c.pathTracing = pathTracing;
    }
    Answer Shade(OstrelSContext& c) {
        Answer a{0.0f, Color(1.0f, 0.9f, 0.8f)};
        Point3 n = c.Normal();
        a.attenuation = gen->Sample(c, n, a.colour);
        return a;
    }
    // Every point on one thread, then shared out over kThreads threads with their own contexts.
    void Compare(int pathTracing) {
        std::vector<Answer> alone(kPoints), together(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            Place(*sc, i, pathTracing);
            alone[size_t(i)] = Shade(*sc);
        }
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                ScopedContext own;
                for (int i = t; i < kPoints; i += kThreads) {
                    Place(*own, i, pathTracing);
                    together[size_t(i)] = Shade(*own);
                }
            });
        for (std::thread& th : threads)
            th.join();
        int shadowed = 0, lit = 0;
        for (int i = 0; i < kPoints; ++i) {
            EXPECT_EQ(0, std::memcmp(&alone[size_t(i)], &together[size_t(i)], sizeof(Answer)))
                << "point " << i;
            shadowed += alone[size_t(i)].attenuation < 1.0f;
            lit += alone[size_t(i)].attenuation > 0.99f;
        }
        EXPECT_GT(shadowed, 0) << "the ball shadows some points";
        EXPECT_GT(lit, 0) << "and leaves others lit";
    }
};

TEST_F(ShadowThreads, FourThreadsAnswerBitForBitAsOne) {
    Settings().recordCalls = 0;
    const BallOccluder ball{Point3(0.5f, 0.0f, 5.0f), 1.2f};
    Set(sp_x_scale, 3.0f);
    Set(sp_y_scale, 2.0f);
    Set(sp_blur, 4.0f);
    for (BOOL transparency : {TRUE, FALSE}) {
        ShadowScene scene([&](const SeenRay& r) {
            return Occlusion{ball.Blocks(r.origin, r.dir, r.minDist, r.maxDist), Color(0.6f, 0.3f, 0.3f)};
        });
        scene.keep = false;
        for (const Mode& m : kModes) {
            SCOPED_TRACE(testing::Message() << m.name << ", transparency " << transparency);
            Set(sp_transparency_on, transparency);
            Set(sp_mode, m.mode);
            Frame();
            Compare(m.pathTracing);
        }
    }
    EXPECT_EQ(LiveIntersections(), 0);
}

} // namespace
