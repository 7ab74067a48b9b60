// Shading on several threads at once: engine and host samples (the editor's cube and the scene's
// environment), shadow rays, the engine's photon rays without caustics, photon hits and the gloss
// map give every thread, bit for bit, what one thread alone gets, and each sample hands its
// context back with the normal it came with.
#include <cstring>
#include <memory>
#include <thread>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "host/testing/scene.h"
#include "host/testing/threadsafe_texmap.h"

namespace {

using namespace ostrel_testing;

constexpr int kSamples = 120;
constexpr int kThreads = 4;

// One sample's outputs and the context fields after it, compared bit for bit.
struct Sample {
    Color c, t;
    Point3 normal;
    ULONG photonFlags;
    Color photonColor2;
    bool operator==(const Sample& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// What a reflection ray sees: a pure function of its direction.
bool Sky(const TestRay& r, TestHit& h) {
    if (r.kind != OSTREL_RAY_REFLECTION) return false;
    h.color = Color(0.5f + 0.5f * r.dir.x, 0.5f + 0.5f * r.dir.y, 0.5f + 0.5f * r.dir.z);
    return true;
}

class ThreadTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        SetTraceFunction(Sky);
        Settings().recordCalls = 0;
        Settings().photonFlags = PHOTON_REFLECTED;
        mtls.push_back(Make(false));
        mtls.push_back(Make(true));
        lights.emplace_back(TestLight::Omni(Point3(2, -3, 5), Color(0.9f, 0.8f, 0.7f)));
        lights.emplace_back(TestLight::Directional(Point3(-1, 1, -2), Color(0.4f, 0.5f, 0.6f)));
    }
    void TearDown() override {
        for (ChromeMtl* m : mtls)
            m->DeleteMe();
        ChromeTest::TearDown();
    }

    // A chrome material with its defaults, or glossy with a gloss map, a mapped filter, bump,
    // faceting, a Blinn highlight with a mapped level, an environment map and no caustics.
    ChromeMtl* Make(bool busy) {
        ChromeMtl* m = NewChrome();
        IParamBlock2* pb = m->GetParamBlockByID(chrome_params);
        pb->SetValue(filter_color, 0, Color(0.9f, 0.7f, 0.4f));
        if (busy) {
            pb->SetValue(gloss_on, 0, 1);
            pb->SetValue(local_environment_on, 0, 1);
            pb->SetValue(environment_map_amt, 0, 60);
            pb->SetValue(filter_map_amt, 0, 70);
            m->GetParamBlockByID(os_shader_base_params)->SetValue(faceted, 0, 1);
            m->GetParamBlockByID(os_shader_base_params)->SetValue(gen_caustics, 0, 0);
            m->GetParamBlockByID(highlight_params)->SetValue(highlight_type, 0, int(kHighlightBlinn));
            auto* bump = new ThreadSafeTexmap;
            bump->perturb = Point3(0.3f, -0.2f, 0.1f);
            m->SetSubTexmap(sub_bump, bump);
            for (int i : {sub_filter, sub_gloss, sub_environment, sub_spec_level}) {
                auto* map = new ThreadSafeTexmap;
                map->colorFn = [i](ShadeContext& sc) {
                    return AColor(sc.P().x, sc.V().y * 0.5f + 0.5f, float(i) / 10.0f, 1.0f);
                };
                m->SetSubTexmap(i, map);
            }
        }
        Interval valid = FOREVER;
        m->Update(0, valid);
        m->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        m->RenderEnd(0);
        return m;
    }

    // Sample k of every material: a point along x, the normal tilting with k; every second one on
    // the engine's context (every fifth of those a shadow ray, every seventh a photon ray, every
    // eleventh a photon hit), the others the host's, in the material editor every fourth.
    std::vector<Sample> ShadeAll() {
        std::vector<Sample> out;
        for (ChromeMtl* m : mtls) {
            for (int k = 0; k < kSamples; ++k) {
                const float a = float(k) / float(kSamples);
                const Point3 P(a, 1.0f - a, 0.0f), N = Normalize(Point3(a - 0.5f, 0.2f, 1.0f));
                const Point3 V = Normalize(Point3(0.1f, -0.2f, -1.0f));
                ScopedContext engine;
                TestShadeContext host;
                OtPhotonResult result;
                result.color2 = Color(a, 0.5f, 0.25f);
                const bool onEngine = k % 2 != 0;
                ShadeContext& sc = onEngine ? static_cast<ShadeContext&>(*engine) : host;
                SetGeometry(*engine, P, N, V);
                SetGeometricNormal(*engine, Point3(0, 0, 1));
                host.point = P;
                host.normal = host.origNormal = N;
                host.view = V;
                host.inMtlEditor = host.global.inMtlEdit = k % 4 == 0;
                for (auto& l : lights) {
                    AddLight(*engine, l.get());
                    host.AddLight(l.get());
                }
                engine->rayClass = k % 7 == 0 ? 6 : 0;
                engine->photonPass = onEngine && k % 11 == 0;
                engine->photonPacket.sc = &*engine;
                engine->photonPacket.result = &result;
                engine->photonPacket.clearOutput = k % 3 == 0;
                sc.mode = k % 5 == 0 ? SCMODE_SHADOW : SCMODE_NORMAL;
                sc.backFace = k % 3 == 0;
                m->Shade(sc);
                out.push_back({sc.out.c, sc.out.t, engine->photonPass ? Point3(0, 0, 0) : sc.Normal(),
                               engine->photonFlags, engine->photonColor2});
            }
        }
        return out;
    }

    std::vector<ChromeMtl*> mtls;
    std::vector<std::unique_ptr<TestLight>> lights;
};

TEST_F(ThreadTest, FourThreadsAtOnceGiveWhatOneGetsAndPutTheNormalBack) {
    ASSERT_NE(mtls[0]->photonShader, nullptr);
    const std::vector<Sample> alone = ShadeAll();
    ASSERT_EQ(alone.size(), size_t(kSamples) * mtls.size());
    int lit = 0;
    for (size_t s = 0; s < alone.size(); ++s) {
        const int k = int(s % kSamples);
        const float a = float(k) / float(kSamples);
        if (!(k % 2 && k % 11 == 0)) EXPECT_EQ(alone[s].normal, Normalize(Point3(a - 0.5f, 0.2f, 1.0f))) << s;
        lit += alone[s].c.r > 0.0f && alone[s].c.r < 9.0f;
    }
    EXPECT_GT(lit, kSamples) << "most samples see something";

    std::vector<std::vector<Sample>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 4; ++round)
                got[size_t(i)] = ShadeAll();
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(got[size_t(i)] == alone) << "thread " << i;
}

} // namespace
