// The chrome material's OsEvalBRDF per sample on an engine context with two lights, with its
// defaults and with a gloss map; against a floor kernel that multiplies one constant reflection
// colour by the filter colour and adds the same Phong sum over the two lights by hand, with the
// lights' answers known.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/special/chrome/chromemtl.h"
#include "ostrelcore/testing.h"

namespace {

const Point3 kNormal(0.0f, 0.0f, 1.0f), kView = Normalize(Point3(0.0f, 0.3f, -1.0f));
const Point3 kLightA(2.0f, -3.0f, 5.0f), kLightB(-1.0f, 4.0f, 3.0f);
const Color kColourA(0.9f, 0.8f, 0.7f), kColourB(0.4f, 0.5f, 0.6f);
const Color kSeen(0.5f, 0.6f, 0.7f); // what every reflection ray sees

// A chrome material lit by two omni lights at one sample; every reflection ray sees kSeen.
class Scene {
public:
    explicit Scene(bool glossMap) {
        ostrel_testing::Settings().recordCalls = 0;
        ostrel_testing::SetTraceFunction([](const ostrel_testing::TestRay&, ostrel_testing::TestHit& hit) {
            hit.color = kSeen;
            return true;
        });
        mtl = static_cast<ChromeMtl*>(GetChromeMtlDesc()->Create(FALSE));
        IParamBlock2* pb = mtl->GetParamBlockByID(chrome_params);
        pb->SetValue(filter_color, 0, Color(0.9f, 0.7f, 0.4f));
        if (glossMap) {
            pb->SetValue(gloss_on, 0, 1);
            pb->SetValue(focus_map_amt, 0, 50);
            auto* map = new TestTexmap;
            map->SetMono(0.5f);
            mtl->SetSubTexmap(sub_gloss, map);
        }
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kNormal, kView);
        ostrel_testing::AddLight(*sc, a.get());
        ostrel_testing::AddLight(*sc, b.get());
        sc->specularLightScale = 1.0f;
    }
    ~Scene() {
        mtl->DeleteMe();
        ostrel_testing::SetTraceFunction(nullptr);
        ostrel_testing::Settings().recordCalls = 1;
    }

    ChromeMtl* mtl = nullptr;
    std::unique_ptr<TestLight> a{TestLight::Omni(kLightA, kColourA)};
    std::unique_ptr<TestLight> b{TestLight::Omni(kLightB, kColourB)};
    ostrel_testing::ScopedContext sc;
};

void Shade(benchmark::State& state, bool glossMap) {
    Scene scene(glossMap);
    OstrelSContext& sc = *scene.sc;
    for (auto _ : state) {
        scene.mtl->OsEvalBRDF(sc);
        benchmark::DoNotOptimize(sc.out.c);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChromeDefaults(benchmark::State& state) { Shade(state, false); }
BENCHMARK(BM_ChromeDefaults);

void BM_ChromeGlossMap(benchmark::State& state) { Shade(state, true); }
BENCHMARK(BM_ChromeGlossMap);

// seen x F + screen of K sum_i c_i (R.L_i)^E L over the two lights, with the cached level,
// glossiness and colour and nothing else.
void BM_ChromeFloor(benchmark::State& state) {
    Scene scene(false);
    OstrelSContext& sc = *scene.sc;
    const ChromeParams& p = scene.mtl->params;
    const HighlightCache& h = p.highlight;
    const float E = std::pow(2.0f, 10.0f * h.glossiness);
    const Point3 positions[2] = {kLightA, kLightB};
    const Color colours[2] = {kColourA, kColourB};
    for (auto _ : state) {
        const Point3 N = sc.Normal(), P = sc.P(), V = sc.V();
        const Point3 R = V - N * (2.0f * (N % V));
        Color sum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 2; ++i) {
            const float x = R % Normalize(positions[i] - P);
            if (x > 0.0f) sum += colours[i] * (std::pow(x, E) * h.level);
        }
        Color c = kSeen * p.filterColor;
        const Color s = sum * h.specular;
        c.r += s.r * std::max(0.0f, 1.0f - c.r);
        c.g += s.g * std::max(0.0f, 1.0f - c.g);
        c.b += s.b * std::max(0.0f, 1.0f - c.b);
        sc.out.c = c;
        benchmark::DoNotOptimize(sc.out.c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChromeFloor);

} // namespace
