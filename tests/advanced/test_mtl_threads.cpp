// The advanced material shaded by four render threads at once after one frame set-up: each thread
// on its own packets (threadIndex = thread) gets, bit for bit, what one thread alone gets.
#include <cstring>
#include <thread>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "host/testing/threadsafe_texmap.h"
#include "materials/advanced/default_shader.h"
#include "tests/common/fixed_light.h"

namespace {

using namespace ostrel_testing;

// Thread indexes run from 0 to 3, and the same number is given to the settings as threadCount.
constexpr int kThreads = 4;

// One sample: what the context gives the material, and what it answers.
struct Sample {
    int rayClass, rayDepth, giDepth, photon, shadow;
    float tilt;
};
// The comparison is by bytes, so a difference in the last bit counts, 0 and -0 differ, and two
// NaNs with the same bits match.
struct Answer {
    Color c, t, photonDiffuse;
    ULONG photonFlags;
    bool operator==(const Answer& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Gives 96 samples in a fixed order: 7 ray classes by 3 depths by 4 tilts make 84, then 12 photon
// samples. The test relies on the first sample being a plain one and the last a photon one. Shadow
// is set in just three samples, those of ray class 1 with k = 3.
std::vector<Sample> Grid() {
    std::vector<Sample> grid;
    for (int rayClass = 0; rayClass <= 6; ++rayClass)
        for (int depth = 0; depth < 3; ++depth)
            for (int k = 0; k < 4; ++k)
                grid.push_back({rayClass, depth, 2 - depth, 0, k == 3 && rayClass == 1, 0.15f * float(k)});
    for (int depth = 0; depth < 3; ++depth)
        for (int k = 0; k < 4; ++k)
            grid.push_back({0, depth, 0, 1, 0, 0.2f * float(k)});
    return grid;
}

class MtlThreadTest : public MtlFixture {
protected:
    // The thread number reaches the context through threadIndex alone, so two calls differ in
    // nothing else that they pass to Shade.
    std::vector<Answer> ShadeGrid(int thread) {
        std::vector<Answer> out;
        for (const Sample& s : Grid()) {
            // A new context for each sample keeps the output of one from reaching the next.
            ScopedContext sc;
            SetGeometry(*sc, Point3(s.tilt, 0.5f * s.tilt, 0.0f),
                        Normalize(Point3(s.tilt, -0.5f * s.tilt, 1.0f)), Point3(0.0f, 0.0f, -1.0f));
            // The contexts of all threads point to the same four lights of the fixture.
            for (FixedLight& l : lights)
                AddLight(*sc, &l, OSLIGHT_HIGHLIGHTS, 1.0f, 0.75f);
            sc->ambientLight = Color(0.1f, 0.1f, 0.1f);
            sc->threadIndex = thread;
            sc->rayClass = s.rayClass;
            sc->rayDepth = s.rayDepth;
            sc->giDepth = s.giDepth;
            sc->photonPass = s.photon;
            sc->photonPacket.sc = sc.sc;
            if (s.shadow) sc->mode = SCMODE_SHADOW;
            mtl->Shade(*sc);
            out.push_back({sc->out.c, sc->out.t, sc->photonPacket.diffuse, sc->photonFlags});
        }
        return out;
    }
    FixedLight lights[4] = {{Point3(0.1f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f), 0.9f},
                            {Point3(-0.3f, 0.2f, 1.0f), Color(0.8f, 0.6f, 0.4f), 0.7f},
                            {Point3(0.5f, -0.4f, 1.0f), Color(0.2f, 0.3f, 0.9f), 0.05f},
                            {Point3(0.0f, 0.6f, 1.0f), Color(0.5f, 0.5f, 0.5f), 0.4f}};
};

TEST_F(MtlThreadTest, FourThreadsShadeBitForBitAsOne) {
    // The colour depends on the ray direction alone, so it is the same whichever thread asks: (0,
    // 0, -1) gives (0.5, 0.5, 0).
    SetTraceFunction([](const TestRay& ray, TestHit& hit) {
        hit.color = Color(ray.dir.x, ray.dir.y, ray.dir.z) * 0.5f + Color(0.5f, 0.5f, 0.5f);
        return true;
    });
    Settings().threadCount = kThreads;
    Settings().recordCalls = 0;
    // The default shader's Kd and Kr (float rows) and reflection colour (a colour row), mapped by
    // maps that vary over the surface.
    TexmapMgr* mgr = mtl->GetTexmapMgr();
    // Returns -1 when no row has both the parameter and the base shader's index; the ASSERT_GE
    // below then ends the test before the row is used.
    auto rowOf = [mgr](ParamID id) {
        for (int k = 0; k < TexmapMgr::kRows; ++k)
            if (mgr->GetParamID(k) == id && mgr->GetShaderIndex(k) == kBaseShader) return k;
        return -1;
    };
    mtl->baseShader->GetParamBlock(0)->SetValue(dflt_Kr, 0, 0.4f);
    const ParamID mapped[] = {dflt_Kd, dflt_Kr, dflt_reflect_color};
    for (ParamID id : mapped) {
        const int k = rowOf(id);
        ASSERT_GE(k, 0);
        auto* map = new ThreadSafeTexmap;
        // The id is captured by value because the function outlives the loop. It keeps no state
        // between calls: at (0.45, 0.225, 0) red is 0.75 and green 0.375.
        map->colorFn = [id](ShadeContext& sc) {
            Point3 p = sc.P();
            return AColor(0.3f + p.x, 0.6f - p.y, 0.2f + 0.1f * float(id), 0.8f);
        };
        mgr->SetTexmap(k, map);
        mgr->SetOn(k, 1, 0);
        mgr->SetAmount(k, 0.75f, 0);
    }
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    mtl->Requirements(0);
    RenderGlobalContext frame;
    mtl->RenderBegin(0, 0);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    ASSERT_EQ(mtl->mappedCount, 3);

    // The reference is complete before any thread starts. Index 0 is used again by the first
    // thread, so what this run leaves behind must not change the answers either.
    const std::vector<Answer> alone = ShadeGrid(0);
    std::vector<Answer> got[kThreads];
    std::vector<std::thread> threads;
    // i is copied since the loop goes on changing it, while each thread assigns only its own
    // element of got, which needs no lock.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([this, i, &got] { got[i] = ShadeGrid(i); });
    // All threads are joined before the first assertion that could leave the test, and before the
    // frame is ended.
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_EQ(got[i].size(), alone.size());
        for (size_t k = 0; k < alone.size(); ++k)
            EXPECT_TRUE(got[i][k] == alone[k]) << "thread " << i << ", sample " << k;
    }
    // The samples were lit, reflected and answered photons.
    EXPECT_GT(alone[0].c.r, 0.0f);
    EXPECT_NE(alone.back().photonFlags, 0u);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME, &frame);
    mtl->RenderEnd(0);
}

} // namespace
