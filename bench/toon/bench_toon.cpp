// The toon material's ShadeInkAndPaint per sample on an engine context with two lights: the Gooch
// paint after an ink test that finds no edge, and the multilevel paint with its highlight; against
// a floor kernel that sums the Gooch warm-to-cool terms over the same two lights by hand, with
// the lights' answers known.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include "host/testing/scene.h"
#include "materials/special/toon/ostreltoon.h"
#include "ostrelcore/testing.h"

namespace {

const Point3 kNormal(0.0f, 0.0f, 1.0f);
const Point3 kLightA(2.0f, -3.0f, 5.0f), kLightB(-4.0f, 1.0f, 3.0f);
const Color kColourA(0.9f, 0.8f, 0.7f), kColourB(0.4f, 0.5f, 0.6f);

// A toon of the paint type lit by two omni lights at a sample facing the viewer; no scene, so the
// ink test finds no edge.
class Scene {
public:
    explicit Scene(int paintType) {
        ostrel_testing::Settings().recordCalls = 0;
        mtl = static_cast<OstrelToon*>(GetOstrelToonDesc()->Create(FALSE));
        IParamBlock2* paint = mtl->GetParamBlockByID(paint_params);
        paint->SetValue(otoon_paint_type, 0, paintType);
        paint->SetValue(otoon_paint_spec_color_on, 0, paintType == kPaintMultilevel ? 1 : 0);
        paint->SetValue(otoon_paint_levels, 0, 4);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kNormal, Point3(0.0f, 0.0f, -1.0f));
        ostrel_testing::AddLight(*sc, a.get());
        ostrel_testing::AddLight(*sc, b.get());
    }
    ~Scene() {
        mtl->DeleteMe();
        ostrel_testing::Settings().recordCalls = 1;
    }

    OstrelToon* mtl = nullptr;
    std::unique_ptr<TestLight> a{TestLight::Omni(kLightA, kColourA)};
    std::unique_ptr<TestLight> b{TestLight::Omni(kLightB, kColourB)};
    ostrel_testing::ScopedContext sc;
};

void Shade(benchmark::State& state, int paintType) {
    Scene scene(paintType);
    OstrelSContext& sc = *scene.sc;
    for (auto _ : state) {
        scene.mtl->ShadeInkAndPaint(sc);
        benchmark::DoNotOptimize(sc.out.c);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ToonGooch(benchmark::State& state) { Shade(state, kPaintGooch); }
BENCHMARK(BM_ToonGooch);

void BM_ToonMultilevel(benchmark::State& state) { Shade(state, kPaintMultilevel); }
BENCHMARK(BM_ToonMultilevel);

// sum over the lights of cool + I (w + 1) / 2 (warm - cool), with the new material's colours, on
// the lights' own answers (N.L of the normal toward each light) and nothing else.
void BM_ToonGoochFloor(benchmark::State& state) {
    Scene scene(kPaintGooch);
    OstrelSContext& sc = *scene.sc;
    const ToonParams& p = scene.mtl->params;
    const Color L = p.litColor, S = L * (p.shadeAmount / 100.0f);
    const Color warm = L + Color(p.goochY, p.goochY, 0.0f), cool = S + Color(0.0f, 0.0f, p.goochB);
    const Point3 positions[2] = {kLightA, kLightB};
    const Color colours[2] = {kColourA, kColourB};
    for (auto _ : state) {
        const Point3 N = sc.Normal(), P = sc.P();
        Color sum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 2; ++i) {
            const Point3 dir = Normalize(positions[i] - P);
            const float w = N % dir;
            const float I = (colours[i].r + colours[i].g + colours[i].b) / 3.0f;
            sum += cool + (warm - cool) * (I * (w + 1.0f) * 0.5f);
        }
        sc.out.c = sum + sc.ambientLight * L;
        benchmark::DoNotOptimize(sc.out.c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToonGoochFloor);

} // namespace
