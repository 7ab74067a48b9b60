// Shading on several threads at once: ink and paint samples of every paint type (debug colours,
// bump, shadow rays, engine and host contexts) give every thread, bit for bit, what one thread
// alone gets, and each sample hands its context back with the normal and the receive-shadow flag
// it came with.
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include "fixtures.h"
#include "host/testing/threadsafe_texmap.h"

namespace {

using namespace ostrel_testing;

constexpr int kSamples = 120;
constexpr int kThreads = 4;

// One sample's outputs and the context fields after it, compared bit for bit.
struct Sample {
    Color c, t;
    Point3 normal;
    BOOL shadow;
    int gbufId;
    bool operator==(const Sample& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// The ink edge at a point: a pure function of it, so that every thread sees the same scene.
bool InkEdge(const TestRay& r, TestHit& h) {
    if (r.kind != OSTREL_RAY_INK) return false;
    const int cell = int(std::floor(r.origin.x * 40.0f));
    if (cell % 3 != 0) return false;
    h.id = 1u << (cell % 16);
    return true;
}

class ThreadTest : public ToonTest {
protected:
    void SetUp() override {
        ToonTest::SetUp();
        SetTraceFunction(InkEdge);
        Settings().areaSpecular = Color(0.05f, 0.1f, 0.2f);
        Settings().recordCalls = 0;
        for (int type = 0; type < kNumPaintTypes; ++type)
            mtls.push_back(Make(type, false));
        mtls.push_back(Make(kPaintGooch, true));
        mtls.push_back(Make(kPaintMultilevel, true));
        lights.emplace_back(TestLight::Omni(Point3(2, -3, 5), Color(0.9f, 0.8f, 0.7f)));
        lights.emplace_back(TestLight::Directional(Point3(-1, 1, -2), Color(0.4f, 0.5f, 0.6f)));
        lights[1]->shadowed = true;
    }
    void TearDown() override {
        for (OstrelToon* m : mtls)
            m->DeleteMe();
        ToonTest::TearDown();
    }

    // A toon of the paint type; the second kind with the advanced toggles, debug colours, bump,
    // faceting, blended shadows and every colour mapped.
    OstrelToon* Make(int type, bool busy) {
        OstrelToon* m = NewToon();
        IParamBlock2* paint = m->GetParamBlockByID(paint_params);
        paint->SetValue(otoon_paint_type, 0, type);
        paint->SetValue(otoon_paint_spec_color_on, 0, 1);
        paint->SetValue(otoon_paint_spec_gloss, 0, 3.0f);
        paint->SetValue(otoon_paint_levels, 0, 4);
        m->SetGBufID(ULONG(type + 1));
        auto* sub = new ToonSubMtl;
        sub->record = false;
        m->SetSubMtl(0, sub);
        if (busy) {
            m->GetParamBlockByID(advanced_params)->SetValue(otoon_adv_ink_toggles_on, 0, 1);
            m->GetParamBlockByID(advanced_params)->SetValue(otoon_adv_foreign2_underlap_on, 0, 1);
            paint->SetValue(otoon_gooch_allow_shadow, 0, 1);
            paint->SetValue(otoon_gooch_blend_shadow, 0, 1);
            paint->SetValue(otoon_paint_lock_on, 0, 0);
            auto* bump = new ThreadSafeTexmap;
            bump->perturb = Point3(0.3f, -0.2f, 0.1f);
            m->SetSubTexmap(sub_bump, bump);
            for (int i : {sub_lit_color, sub_shade_color, sub_spec_color, sub_ink_color}) {
                auto* map = new ThreadSafeTexmap;
                map->colorFn = [i](ShadeContext& sc) {
                    return AColor(sc.P().x, 0.5f, float(i) / 10.0f, 1.0f);
                };
                m->SetSubTexmap(i, map);
            }
            auto* width = new ThreadSafeTexmap;
            width->colorFn = [](ShadeContext& sc) { return AColor(sc.P().y, sc.P().y, sc.P().y, 1.0f); };
            m->SetSubTexmap(sub_ink_width, width);
        }
        Interval valid = FOREVER;
        m->Update(0, valid);
        m->RenderBegin(0);
        m->OnRenderNotify();
        m->RenderEnd(0);
        return m;
    }

    // Sample k of every material: a point along x, the normal tilting with k; every second one on
    // the engine's context, every third a back face, every fifth a shadow ray, every seventh a GI
    // ray; the engine's multipliers and indirect specular vary too.
    std::vector<Sample> ShadeAll() {
        std::vector<Sample> out;
        for (OstrelToon* m : mtls) {
            for (int k = 0; k < kSamples; ++k) {
                const float a = float(k) / float(kSamples);
                const Point3 P(a, 1.0f - a, 0.0f), N = Normalize(Point3(a - 0.5f, 0.2f, 1.0f));
                const Point3 V = Normalize(Point3(0.1f, -0.2f, -1.0f));
                ScopedContext engine;
                TestShadeContext host;
                ShadeContext& sc = k % 2 ? static_cast<ShadeContext&>(*engine) : host;
                SetGeometry(*engine, P, N, V);
                SetGeometricNormal(*engine, Point3(0, 0, 1));
                host.point = P;
                host.normal = host.origNormal = N;
                host.view = V;
                host.ambientLight = Color(0.1f, 0.1f, 0.1f);
                for (auto& l : lights) {
                    AddLight(*engine, l.get());
                    host.AddLight(l.get());
                }
                engine->directDiffuseMult = 0.75f;
                engine->directSpecularMult = 0.5f;
                engine->indirectSpecular = k % 4 == 1;
                engine->rayClass = k % 7 == 0 ? 6 : 0;
                sc.backFace = k % 3 == 0;
                sc.mode = k % 5 == 0 ? SCMODE_SHADOW : SCMODE_NORMAL;
                sc.shadow = k % 2 == 0;
                m->Shade(sc);
                out.push_back({sc.out.c, sc.out.t, sc.Normal(), sc.shadow, sc.out.gbufId});
            }
        }
        return out;
    }

    std::vector<OstrelToon*> mtls;
    std::vector<std::unique_ptr<TestLight>> lights;
};

TEST_F(ThreadTest, FourThreadsAtOnceGiveWhatOneGetsAndPutTheContextBack) {
    const std::vector<Sample> alone = ShadeAll();
    ASSERT_EQ(alone.size(), size_t(kSamples) * mtls.size());
    int inked = 0;
    for (size_t s = 0; s < alone.size(); ++s) {
        const int k = int(s % kSamples);
        const float a = float(k) / float(kSamples);
        EXPECT_EQ(alone[s].normal, Normalize(Point3(a - 0.5f, 0.2f, 1.0f))) << s;
        EXPECT_EQ(alone[s].shadow, k % 2 == 0) << s;
        // The Gooch paint is never black here: black is the ink.
        if (s / kSamples == size_t(kPaintGooch)) inked += alone[s].c == Color(0, 0, 0);
    }
    EXPECT_GT(inked, 0) << "some samples took the ink";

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
