// The shaders that sample around the point, each against a floor kernel that runs the same loop by
// hand over values taken out beforehand (the Halton points, the light's colour, constant probe
// answers) and calls the same noise: Cloth's shade with the auto-bake on (the baked colour read)
// and off (probes and estimate in every shade), the estimate per sample, and Volume's march per
// step. One omni light; probes always meet an occluder (Cloth) or the far side (Volume).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "common/mathconst.h"
#include "host/noise.h"
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "shaders/cloth.h"
#include "shaders/oren_nayar.h"
#include "shaders/volume.h"
#include "support/lowdiscrepancy.h"
#include "tests/shaders/shader_test_mtl.h"

namespace {

using namespace ostrel_testing;

constexpr float kProbeDistance = 1.0f;
constexpr int kEstimateSamples = 64;
constexpr float kMarchLength = 8.0f, kMarchStep = 0.25f;
const int kMarchSteps = int(kMarchLength / kMarchStep);
const Point3 kLightPosition(3.0f, 2.0f, 6.0f);
const Color kLightColor(1.0f, 0.9f, 0.8f);

// An engine sample under one omni light, the shader's values in its packet, every probe meeting
// something at a fixed distance.
class Scene {
public:
    Scene(ClassDesc2* desc, void (*setUp)(OMaxShaderBase*)) : light(TestLight::Omni(kLightPosition, kLightColor)) {
        Settings().recordCalls = 0;
        SetTraceFunction([](const TestRay& ray, TestHit& hit) {
            hit.dist = ray.kind == OSTREL_RAY_PROBE ? std::max(ray.minDist, kProbeDistance) : 1.0f;
            return ray.kind == OSTREL_RAY_PROBE && hit.dist <= ray.maxDist;
        });
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), Normalize(Point3(0.3f, 0.1f, -1.0f)));
        AddLight(*sc, light.get());
        shader = static_cast<OMaxShaderBase*>(desc->Create(FALSE));
        mtl.SetBaseShader(shader);
        mtl.cs = Color(0.6f, 0.5f, 0.4f);
        setUp(shader);
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);
        packet = std::make_unique<OtShadePacket>(*sc, &mtl);
        mtl.PreparePacket(*packet, 0);
    }
    ~Scene() {
        mtl.SetBaseShader(nullptr);
        ResetEngine();
    }

    std::unique_ptr<TestLight> light;
    ScopedContext sc;
    ShaderTestMtl mtl;
    OMaxShaderBase* shader = nullptr;
    std::unique_ptr<OtShadePacket> packet;
};

void ClothSetUp(OMaxShaderBase* s, BOOL autoBake) {
    IParamBlock2* pb = s->GetParamBlock(cloth_pb1);
    pb->SetValue(cloth_illum_bake_on, 0, autoBake);
    pb->SetValue(cloth_illum_min_samples, 0, kEstimateSamples);
    pb->SetValue(cloth_illum_max_samples, 0, kEstimateSamples);
}

void ClothShade(benchmark::State& state, BOOL autoBake) {
    Scene scene(GetOtClothDesc(), autoBake ? [](OMaxShaderBase* s) { ClothSetUp(s, TRUE); }
                                           : [](OMaxShaderBase* s) { ClothSetUp(s, FALSE); });
    if (autoBake) scene.mtl.BakeShade(*scene.sc);
    for (auto _ : state) {
        scene.shader->ShadeAndEnd(*scene.packet);
        benchmark::DoNotOptimize(scene.packet->Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// The light as the floor reads it from a point: its colour, its unit direction.
struct FloorLight {
    Point3 position;
    Color color;
};

// The Oren-Nayar diffuse and the Velvet lobes of the one light at P, by hand.
Color ClothSurfaceFloor(OtShadePacket& p, const FloorLight& light) {
    const Point3 N = p.N, V = -Normalize(p.I), L = Normalize(light.position - p.P);
    const float NL = std::max(0.0f, N % L), r = p.f(cloth_roughness);
    const float s = r * r, a = 1.0f - 0.5f * s / (s + 0.33f), b = 0.45f * s / (s + 0.09f);
    const float cv = N % V, thetaR = std::acos(cv), thetaI = std::acos(NL);
    const float cosPhi = std::max(0.0f, Normalize(L - N * NL) % Normalize(V - N * cv));
    const float alpha = std::max(thetaI, thetaR), beta = std::min(thetaI, thetaR);
    const Color diffuse = light.color * (NL * (a + b * cosPhi * std::sin(alpha) * std::tan(beta)));
    const float sinV = std::sqrt(1.0f - cv * cv);
    const float back = p.f(cloth_sheen_backscatter) *
                       std::pow(std::clamp(L % V, 0.0f, 1.0f), 1.0f / p.f(cloth_sheen_roughness));
    const float edge = std::pow(sinV, p.f(cloth_sheen_edginess)) * (N % L);
    const Color sheen = p.c(cloth_sheen_col) * light.color * (back + edge);
    return p.Cs * (p.f(cloth_Kd) * diffuse) + p.f(cloth_sheen_level) * sheen;
}

// The Halton points of the probes and the estimate, taken out once.
struct HaltonTable {
    explicit HaltonTable(int n) {
        LowDiscrepancyGenerator gen;
        for (int i = 0; i < n; ++i)
            for (int d = 0; d < 3; ++d)
                u[d].push_back(gen.GenerateValueHalton(i, d + 1, 0) * 0.5f + 0.5f);
    }
    std::vector<float> u[3];
};

// The probes (a fixed answer each) and the estimate's samples with one light, by hand.
Color ClothScatterFloor(const Point3& P, const FloorLight& light, const HaltonTable& h, int probes, int samples) {
    float nearest = 4.0f;
    for (int i = 0; i < probes; ++i) {
        float theta = std::acos(std::sqrt(1.0f - h.u[0][size_t(i)])), phi = kTwoPi * h.u[1][size_t(i)];
        Point3 dir(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), -std::cos(theta) - 0.5f);
        benchmark::DoNotOptimize(dir);
        nearest = std::min(nearest, kProbeDistance);
    }
    Color sum;
    for (int i = 0; i < samples; ++i) {
        float u1 = h.u[0][size_t(i)], u2 = h.u[1][size_t(i)], u3 = h.u[2][size_t(i)];
        float s = 2.0f * std::sqrt(u3 * (1.0f - u3));
        Point3 d = Normalize(Point3(std::cos(kTwoPi * u1) * s, std::sin(kTwoPi * u1) * s, 1.0f - 2.0f * u3));
        Point3 at = P + d * (u2 * nearest);
        Point3 L = Normalize(light.position - at);
        if (L % L > 0.0f) sum += light.color * (1.0f - u2);
    }
    return sum * (2.0f / float(samples));
}

void ClothFloor(benchmark::State& state, bool autoBake) {
    Scene scene(GetOtClothDesc(), [](OMaxShaderBase* s) { ClothSetUp(s, FALSE); });
    OtShadePacket& p = *scene.packet;
    const FloorLight light{kLightPosition, kLightColor};
    const HaltonTable halton(kEstimateSamples);
    const Color baked = ClothScatterFloor(p.P, light, halton, 48, kEstimateSamples);
    for (auto _ : state) {
        Color s = autoBake ? baked : ClothScatterFloor(p.P, light, halton, 48, kEstimateSamples);
        Color Ci = p.Cs * s + ClothSurfaceFloor(p, light);
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// The in-line bake alone, per sample of its estimate.
void ClothEstimate(benchmark::State& state) {
    Scene scene(GetOtClothDesc(), [](OMaxShaderBase* s) { ClothSetUp(s, FALSE); });
    for (auto _ : state) {
        scene.shader->BakeShade(*scene.packet);
        benchmark::DoNotOptimize(scene.packet->Ci);
    }
    state.SetItemsProcessed(state.iterations() * kEstimateSamples);
}

void ClothEstimateFloor(benchmark::State& state) {
    const FloorLight light{kLightPosition, kLightColor};
    const HaltonTable halton(kEstimateSamples);
    for (auto _ : state) {
        Color c = ClothScatterFloor(Point3(0.0f, 0.0f, 0.0f), light, halton, 48, kEstimateSamples);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations() * kEstimateSamples);
}

// Turbulence of one level, one light lit from the second step on through a probe and the
// absorption, no self-shadow walk: the march's per-step work.
void VolumeSetUp(OMaxShaderBase* s) {
    IParamBlock2* pb = s->GetParamBlock(shvolume_pb2);
    pb->SetValue(vol_volume_step_size, 0, kMarchStep);
    pb->SetValue(vol_volume_density, 0, 0.02f);
    pb->SetValue(vol_noise_size, 0, 2.0f);
    pb->SetValue(vol_in_self_illum, 0, 0.3f);
    pb->SetValue(vol_out_self_illum, 0, 0.1f);
    pb->SetValue(vol_grad_level, 0, 0.0f);
}

void VolumeMarch(benchmark::State& state) {
    Scene scene(GetVolumeDesc(), VolumeSetUp);
    auto* volume = static_cast<Volume*>(scene.shader);
    const Point3 down(0.0f, 0.0f, -1.0f);
    for (auto _ : state) {
        Volume::MarchResult m = volume->March(*scene.packet, scene.packet->P, down, kMarchLength);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * kMarchSteps);
}

void VolumeMarchFloor(benchmark::State& state) {
    Scene scene(GetVolumeDesc(), VolumeSetUp);
    OtShadePacket& p = *scene.packet;
    const Color inner = p.c(vol_inner_col), outer = p.c(vol_outer_col);
    const float density = 0.02f, inIllum = 0.3f, outIllum = 0.1f, size = 2.0f;
    const Point3 down(0.0f, 0.0f, -1.0f);
    for (auto _ : state) {
        Color colour;
        float opacity = 0.0f;
        for (int i = 0; i < kMarchSteps && opacity < 1.0f; ++i) {
            const Point3 u = p.P + down * (float(i) * kMarchStep);
            const float b = std::clamp(std::fabs(noise4(u / size, 0.0f)), 0.0f, 1.0f);
            const float a = std::min(1.0f, density * kMarchStep * b);
            Color Cl = kLightColor;
            if (i > 0) Cl = p.absorption(Cl, std::min(Length(kLightPosition - u), kProbeDistance));
            const float m = b * inIllum + (1.0f - b) * outIllum;
            const Color lit = Color(m, m, m) + (1.0f - m) * Cl;
            colour += p.absorption((b * inner + (1.0f - b) * outer) * lit, float(i) * kMarchStep) *
                      (a * (1.0f - opacity));
            opacity += (1.0f - opacity) * a;
        }
        benchmark::DoNotOptimize(colour);
        benchmark::DoNotOptimize(opacity);
    }
    state.SetItemsProcessed(state.iterations() * kMarchSteps);
}

BENCHMARK_CAPTURE(ClothShade, AutoBake, TRUE);
BENCHMARK_CAPTURE(ClothFloor, AutoBake, true);
BENCHMARK_CAPTURE(ClothShade, InLineBake, FALSE);
BENCHMARK_CAPTURE(ClothFloor, InLineBake, false);
BENCHMARK(ClothEstimate);
BENCHMARK(ClothEstimateFloor);
BENCHMARK(VolumeMarch);
BENCHMARK(VolumeMarchFloor);

} // namespace
