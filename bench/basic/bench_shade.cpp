// One sample of the basic material: Shade on the host's context (Phong and metal, two lights,
// maps off, then the Diffuse and Reflect maps on) and OsEvalBRDF on the engine's context with
// clients that trace nothing, against a floor: the two-light Phong sums and the host composition
// written inline on plain floats, with no virtual call and no map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "ostrelcore/testing.h"
#include "raymtl.h"

namespace {

class Scene {
public:
    explicit Scene(int shading, bool withMaps)
        // Directional lights travel away from the direction towards them.
        : lights{std::unique_ptr<TestLight>(
                     TestLight::Directional(-Point3(0.3f, 0.1f, 1.0f), Color(1.0f, 0.9f, 0.8f))),
                 std::unique_ptr<TestLight>(
                     TestLight::Directional(-Point3(-0.5f, 0.4f, 1.0f), Color(0.3f, 0.4f, 0.6f)))} {
        ostrel_testing::ResetEngine();
        ostrel_testing::Settings().recordCalls = 0;
        mtl = static_cast<RayMtl*>(GetRayMtlDesc()->Create(FALSE));
        mtl->SetShadingType(shading);
        mtl->SetReflect(Color(0.2f, 0.2f, 0.2f), 0);
        if (withMaps) {
            for (int slot : {slot_diffuse, slot_reflect}) {
                mtl->SetSubTexmap(slot, new TestTexmap(AColor(0.6f, 0.5f, 0.4f, 1.0f)));
                mtl->SetMapAmount(slot, 0.5f, 0);
            }
        }
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        host.normal = Normalize(Point3(0.05f, 0.02f, 1.0f));
        host.ambientLight = Color(0.1f, 0.1f, 0.1f);
        for (auto& l : lights) {
            host.AddLight(l.get());
            ostrel_testing::AddLight(*engine, l.get());
        }
        ostrel_testing::SetGeometry(*engine, Point3(0.0f, 0.0f, 0.0f), host.normal, host.view);
        // The clients trace nothing: the environments come from the maps and the render.
        mtl->reflectClient->SetTraceOn(FALSE);
        mtl->refractClient->SetTraceOn(FALSE);
    }
    ~Scene() { mtl->DeleteMe(); }

    std::unique_ptr<TestLight> lights[2];
    TestShadeContext host;
    ostrel_testing::ScopedContext engine;
    RayMtl* mtl = nullptr;
};

void BM_ShadeHost(benchmark::State& state) {
    Scene scene(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        scene.mtl->Shade(scene.host);
        benchmark::DoNotOptimize(scene.host.out.c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShadeHost)
    ->ArgNames({"type", "maps"})
    ->Args({SHADE_PHONG, 0})
    ->Args({SHADE_METAL, 0})
    ->Args({SHADE_PHONG, 1})
    ->Args({SHADE_METAL, 1});

void BM_EvalBRDF(benchmark::State& state) {
    Scene scene(SHADE_PHONG, state.range(0) != 0);
    for (auto _ : state) {
        scene.mtl->OsEvalBRDF(*scene.engine);
        benchmark::DoNotOptimize(scene.engine->out.c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalBRDF)->ArgName("maps")->Arg(0)->Arg(1);

// The floor: the two-light Phong sums (N.L, R.L to the exponent, light bias 0.5) and host steps 2
// to 11 on plain floats, nothing virtual, no map.
void BM_ShadeFloor(benchmark::State& state) {
    struct Light {
        float L[3], c[3];
    };
    Light lights[2];
    const Point3 dirs[2] = {Normalize(Point3(0.3f, 0.1f, 1.0f)), Normalize(Point3(-0.5f, 0.4f, 1.0f))};
    const Color colors[2] = {Color(1.0f, 0.9f, 0.8f), Color(0.3f, 0.4f, 0.6f)};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            lights[i].L[k] = dirs[i][k];
            lights[i].c[k] = colors[i][k];
        }
    Point3 n = Normalize(Point3(0.05f, 0.02f, 1.0f));
    float N[3] = {n.x, n.y, n.z}, V[3] = {0.0f, 0.0f, -1.0f};
    const float D = 0.5f, S = 1.0f, A = 0.0f, ambient = 0.1f, Rr = 0.2f, level = 0.5f, soften = 0.1f;
    const float exponent = std::pow(2.0f, 10.0f * 0.4f), fb = 0.7f;
    benchmark::DoNotOptimize(N);
    for (auto _ : state) {
        float VN = V[0] * N[0] + V[1] * N[1] + V[2] * N[2];
        float R[3];
        for (int k = 0; k < 3; ++k)
            R[k] = V[k] - 2.0f * VN * N[k];
        float DL[3] = {0, 0, 0}, SL[3] = {0, 0, 0}, TL[3] = {0, 0, 0};
        for (const Light& l : lights) {
            float NL = N[0] * l.L[0] + N[1] * l.L[1] + N[2] * l.L[2];
            if (NL <= 0.0f) continue;
            float c = R[0] * l.L[0] + R[1] * l.L[1] + R[2] * l.L[2];
            if (c > 0.0f && NL < soften) {
                float h = NL / soften;
                c *= h * (2.0f - h);
            }
            float k = c > 0.0f ? std::pow(c, exponent) * level : 0.0f;
            for (int j = 0; j < 3; ++j) {
                DL[j] += l.c[j] * NL;
                TL[j] += l.c[j];
                SL[j] += l.c[j] * k;
            }
        }
        float Y[3], top = 0.0f;
        for (int j = 0; j < 3; ++j) {
            Y[j] = A * ambient + DL[j];
            top = std::max(top, Y[j]);
        }
        float phi = std::pow(top, std::log(fb) / std::log(0.5f));
        float out[3];
        for (int j = 0; j < 3; ++j) {
            float Q = D * Y[j];
            Q += 0.0f * (phi - Q);  // fluorescence
            Q += 0.0f * (0.0f - Q); // refraction
            Q += Rr * (0.0f - Q);   // reflection of a black environment
            out[j] = Q + std::max(0.0f, 1.0f - Q) * S * SL[j];
        }
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(TL);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShadeFloor);

} // namespace
