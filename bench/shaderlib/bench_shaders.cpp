// The shader library's shaded shaders, one ShadeAndEnd per sample on an engine context with two
// lights, each against a floor kernel: the same formula written inline over light records taken
// out beforehand (L, Cl, N.L, weights) and the engine's answers as constants (traced colour,
// probe distance), which is what Shade cannot beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include "bench_scene.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/shading.h"
#include "shaders/velvet.h"

namespace {

using namespace bench_shaderlib;

// Ci = (Cs (Kd sum Cl N.L w_d + extra) + Ka ambient ambient_color) Os
void LambertFloor(benchmark::State& state) {
    Scene scene(GetLambertDesc());
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(lmb_Kd), Ka = p.f(lmb_Ka);
    const Color ac = p.c(lmb_ambient_color), amb = scene.sc->ambientLight;
    for (auto _ : state) {
        Color d;
        for (const LightRecord& l : scene.records)
            d += l.Cl * (l.NdotL * l.diffuse);
        Color Ci = (p.Cs * (Kd * d + p.extraDiffuse) + Ka * amb * ac) * p.Os;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// t = Kd (sum + extra) + Ka ambient ambient_color; Ci = Cs (t + (1 - clamp01(1.75 mean t)) 0.4 inc level) Os
void GlowWormFloor(benchmark::State& state) {
    Scene scene(GetGlowWormDesc());
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(gw_Kd), Ka = p.f(gw_Ka), level = p.f(gw_glow_level);
    const Color ac = p.c(gw_ambient_color), inc = p.c(gw_incandescence_color), amb = scene.sc->ambientLight;
    for (auto _ : state) {
        Color sum;
        for (const LightRecord& l : scene.records)
            sum += l.Cl * l.NdotL * l.diffuse;
        Color t = Kd * (sum + p.extraDiffuse) + Ka * amb * ac;
        float lum = std::clamp(Mean(t) * 1.75f, 0.0f, 1.0f);
        Color Ci = p.Cs * (t + (1.0f - lum) * 0.4f * inc * level) * p.Os;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// o = probe / fog_range; c = clamp01(Kd diffuse + extra + Ka ambient ac); Oi = o Os mean(c);
// Ci = Cs c Oi (illum_effect 1)
void GhostFloor(benchmark::State& state) {
    Scene scene(GetGhostDesc());
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(gh_Kd), Ka = p.f(gh_Ka), range = p.f(gh_fog_range);
    const Color ac = p.c(gh_ambient_color), amb = scene.sc->ambientLight;
    for (auto _ : state) {
        float o = kProbeDistance < range ? std::min(kProbeDistance / range, 1.0f) : 1.0f;
        Color d;
        for (const LightRecord& l : scene.records)
            d += l.Cl * (l.NdotL * l.diffuse);
        Color c = Kd * d + p.extraDiffuse + Ka * amb * ac;
        c.ClampMinMax();
        Color Oi = o * p.Os * std::min(Mean(c), 1.0f);
        Color Ci = p.Cs * c * Oi;
        benchmark::DoNotOptimize(Ci);
        benchmark::DoNotOptimize(Oi);
    }
    state.SetItemsProcessed(state.iterations());
}

// The Oren-Nayar lobe over the lights, then the tail with the traced colour for both rays.
void OrenNayarFloor(benchmark::State& state) {
    Scene scene(GetOrenNayarDesc());
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(on_Kd), Ka = p.f(on_Ka), Kl = p.f(on_Kl), r = p.f(on_roughness);
    const Color ac = p.c(on_ambient_color), lum = p.c(on_luminosity_color), amb = scene.sc->ambientLight;
    const Color rc = p.f(on_Kr) * p.c(on_reflect_color);
    const Point3 N = p.N, V = -Normalize(p.I);
    for (auto _ : state) {
        float s = r * r, a = 1.0f - 0.5f * s / (s + 0.33f), b = 0.45f * s / (s + 0.09f);
        float cv = N % V, thetaR = std::acos(std::min(cv, 1.0f));
        Point3 Vp = Normalize(V - N * cv);
        Color sum;
        for (const LightRecord& l : scene.records) {
            float thetaI = std::acos(std::min(l.NdotL, 1.0f));
            float cosPhi = std::max(0.0f, Normalize(l.L - N * l.NdotL) % Vp);
            float alpha = std::max(thetaI, thetaR), beta = std::min(thetaI, thetaR);
            sum += l.Cl * (l.NdotL * (a + b * cosPhi * std::sin(alpha) * std::tan(beta)) * l.diffuse);
        }
        Color Ci = p.Cs * (Kd * sum + Ka * amb * ac + p.extraDiffuse);
        Ci += lum * ClampMin(Color(1.0f, 1.0f, 1.0f) - Ci) * Kl;
        Ci += (kTraced - Ci) * p.Tx;
        Ci += (kTraced - Ci) * rc;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// The Velvet lobes over the lights (bias 0.4: 0.8 x), the diffuse part from the same records,
// the tail and the unlocked reflection with the traced colour.
void VelvetFloor(benchmark::State& state) {
    Scene scene(GetVelvetDesc());
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(vel_Kd), Ka = p.f(vel_Ka), Ks = p.f(vel_Ks), Kl = p.f(vel_Kl), Kr = p.f(vel_Kr);
    const float back = p.f(vel_backscatter), edginess = p.f(vel_edginess), rough = p.f(vel_roughness);
    const Color ac = p.c(vel_ambient_color), sheenColor = p.c(vel_sheen_color),
                lum = p.c(vel_luminosity_color);
    const Color reflect = p.c(vel_reflect_color), amb = scene.sc->ambientLight;
    const Point3 N = p.N, V = -p.I;
    const float g2 = 2.0f * p.lightBias;
    for (auto _ : state) {
        float cv = std::clamp(N % V, 0.0f, 1.0f), sinV = std::sqrt(1.0f - cv * cv);
        float edgeBase = g2 * sinV;
        Color sheen, d;
        for (const LightRecord& l : scene.records) {
            float x = g2 * std::clamp(l.L % V, 0.0f, 1.0f);
            float lobe = back * std::pow(x, 1.0f / rough) + std::pow(edgeBase, edginess) * (N % l.L);
            sheen += sheenColor * l.Cl * (lobe * l.specular);
            d += l.Cl * (l.NdotL * l.diffuse);
        }
        Color Ci = p.Cs * p.Os * (Kd * d + Ka * amb * ac + p.extraDiffuse);
        Ci += lum * ClampMin(Color(1.0f, 1.0f, 1.0f) - Ci) * Kl;
        Ci += (kTraced - Ci) * p.Tx;
        Ci += Ks * sheen;
        Ci += (kTraced - Ci) * (Kr * reflect);
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(Shade, Lambert, GetLambertDesc);
BENCHMARK(LambertFloor);
BENCHMARK_CAPTURE(Shade, GlowWorm, GetGlowWormDesc);
BENCHMARK(GlowWormFloor);
BENCHMARK_CAPTURE(Shade, Ghost, GetGhostDesc);
BENCHMARK(GhostFloor);
BENCHMARK_CAPTURE(Shade, OrenNayar, GetOrenNayarDesc);
BENCHMARK(OrenNayarFloor);
BENCHMARK_CAPTURE(Shade, Velvet, GetVelvetDesc);
BENCHMARK(VelvetFloor);

} // namespace
