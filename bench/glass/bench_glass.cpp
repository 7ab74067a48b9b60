// The glass material's renderer path per sample: the defaults (traced refraction, Fresnel
// reflection, blend, Phong highlight, two lights), with gloss and dispersion, and the shadow
// path; against a floor kernel that composes the same scene by hand: f = clamp(fresnel(sc, 1.56)),
// one scene colour for both rays, Q = T F (1 - f) + L f and the Phong sum over the same lights.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include "host/testing/scene.h"
#include "materials/special/glass/glassmtl.h"
#include "ostrelcore/testing.h"
#include "support/module.h"

namespace {

using namespace ostrel_testing;

const Color kSceneColor(0.4f, 0.5f, 0.6f);

// One engine sample under two lights, rays answered by one constant colour, recording off.
class Scene {
public:
    Scene() {
        hInstance = GetModuleHandleA(nullptr);
        ResetEngine();
        Settings().recordCalls = 0;
        Settings().recordSamples = 0;
        SetTraceFunction([](const TestRay&, TestHit& hit) {
            hit.color = kSceneColor;
            return true;
        });
        key.position = Point3(5.0f, 5.0f, 10.0f);
        fill.position = Point3(-5.0f, 2.0f, 8.0f);
        fill.color = Color(0.3f, 0.4f, 0.5f);
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(0.1f, 0.05f, 1.0f)),
                    Point3(0.0f, 0.0f, -1.0f));
        AddLight(*sc, &key);
        AddLight(*sc, &fill);
        mtl = static_cast<GlassMtl*>(GetGlassMtlDesc()->Create(FALSE));
    }
    ~Scene() {
        mtl->DeleteMe();
        SetTraceFunction(nullptr);
        ResetEngine();
    }
    void Update() {
        Interval valid = FOREVER;
        mtl->Update(0, valid);
    }
    TestLight key, fill;
    ScopedContext sc;
    GlassMtl* mtl = nullptr;
};

void BM_GlassDefaults(benchmark::State& state) {
    Scene s;
    s.Update();
    for (auto _ : state) {
        s.mtl->OsEvalBRDF(*s.sc);
        benchmark::DoNotOptimize(s.sc->out.c);
    }
}
BENCHMARK(BM_GlassDefaults);

void BM_GlassGlossAndDispersion(benchmark::State& state) {
    Scene s;
    IParamBlock2* refr = s.mtl->GetParamBlockByID(refraction_params);
    refr->SetValue(refr_gloss_on, 0, 1);
    refr->SetValue(refr_disperse_on, 0, 1);
    s.mtl->GetParamBlockByID(reflection_params)->SetValue(refl_gloss_on, 0, 1);
    s.Update();
    for (auto _ : state) {
        s.mtl->OsEvalBRDF(*s.sc);
        benchmark::DoNotOptimize(s.sc->out.c);
    }
}
BENCHMARK(BM_GlassGlossAndDispersion);

void BM_GlassShadow(benchmark::State& state) {
    Scene s;
    IParamBlock2* refr = s.mtl->GetParamBlockByID(refraction_params);
    refr->SetValue(refr_absorption_on, 0, 1);
    s.Update();
    IntersectionInfo hit;
    hit.dist = 30.0f;
    s.sc->isect = &hit;
    s.sc->backFace = TRUE;
    s.sc->mode = SCMODE_SHADOW;
    for (auto _ : state) {
        s.mtl->OsEvalBRDF(*s.sc);
        benchmark::DoNotOptimize(s.sc->out.t);
    }
    s.sc->isect = nullptr;
}
BENCHMARK(BM_GlassShadow);

// What no glass shading can beat: the same picture composed directly.
void BM_GlassFloor(benchmark::State& state) {
    Scene s;
    OstrelSContext& sc = *s.sc;
    const float E = float(std::pow(2.0, 6.0)); // glossiness 0.6
    const float level = 0.8f;
    for (auto _ : state) {
        const float f = std::min(std::max(fresnel(sc, 1.56f), 0.0f), 1.0f);
        const Color T = kSceneColor, L = kSceneColor, F(1.0f, 1.0f, 1.0f);
        Color Q = T * F * (1.0f - f) + L * f;
        const Point3 N = sc.Normal(), R = sc.ReflectVector();
        Color S(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < sc.nLights; ++i) {
            Color c;
            Point3 dir;
            float dot, coef;
            Point3 n = N;
            if (!sc.Light(i)->Illuminate(sc, n, c, dir, dot, coef)) continue;
            const float x = R % dir;
            if (x > 0.0f) S += c * (float(std::pow(double(x), double(E))) * level);
        }
        for (int j = 0; j < 3; ++j)
            Q[j] += S[j] * std::max(0.0f, 1.0f - Q[j]);
        benchmark::DoNotOptimize(Q);
    }
}
BENCHMARK(BM_GlassFloor);

} // namespace
