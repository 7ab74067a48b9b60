// Wax, the Blinn highlight (isotropic and anisotropic), the Sheen highlight, Car Paint and Skin
// (1 and 16 samples), one ShadeAndEnd per sample on the engine sample of bench_scene.h, each
// against a floor kernel: the formula written inline over the light records taken out beforehand
// and the engine's and the host's answers as constants (traced colour, subsurface light, Fresnel
// factors, noise), which is what Shade cannot beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "bench_scene.h"
#include "host/noise.h"
#include "host/shaping.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/shading.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/wax.h"

namespace {

using namespace bench_shaderlib;

const Color kWhite(1.0f, 1.0f, 1.0f);

// t is not clamped: 0 gives a, 1 gives b, and a value outside 0 to 1 extrapolates.
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// ShadeWax and WaxFloor both pass this setter, so they run on the same parameters; change it here
// and the pair stays comparable.
void SetWax(IParamBlock2* pb) { pb->SetValue(wax_reflect_color, 0, Color(0.3f, 0.3f, 0.3f)); }
void SetAnisotropic(IParamBlock2* pb) {
    pb->SetValue(bl_anisotropy, 0, 0.6f);
    pb->SetValue(bl_angle, 0, 30.0f);
}
void SetSkin(IParamBlock2* pb) { pb->SetValue(skin_reflections_on, 0, TRUE); }
// Builds on SetSkin so that the 1 and 16 sample runs differ in nothing but the sample count.
void SetSkin16(IParamBlock2* pb) {
    SetSkin(pb);
    pb->SetValue(skin_illum_samples, 0, 16);
}

// The light bias of the scene (g = 0.4): 2 g x.
float Biased(const OtShadePacket& p, float x) { return 2.0f * p.lightBias * x; }

// The Velvet lobes over the records, the diffuse part, the engine's subsurface light as a
// constant, the tail and the sheen-locked reflection with the traced colour.
void WaxFloor(benchmark::State& state) {
    Scene scene(GetWaxDesc(), SetWax);
    OtShadePacket& p = *scene.packet;
    const float Kd = p.f(wax_Kd), Ka = p.f(wax_Ka), Ks = p.f(wax_Ks), Kl = p.f(wax_Kl), Kr = p.f(wax_Kr);
    const float back = p.f(wax_backscatter), edginess = p.f(wax_edginess), rough = p.f(wax_roughness);
    const float intensity = p.f(wax_intensity);
    const Color ac = p.c(wax_ambient_color), sheenColor = p.c(wax_sheen_color),
                lum = p.c(wax_luminosity_color);
    const Color reflect = p.c(wax_reflect_color), amb = scene.sc->ambientLight;
    const Color subsurface = (p.c(wax_shallow_color) + p.c(wax_deep_color)) * 0.5f;
    const Point3 N = p.N, V = -p.I, R = scene.sc->ReflectVector();
    for (auto _ : state) {
        // The clamp keeps the square root's argument from going below zero; a view from behind
        // counts as edge-on, with sinV 1.
        float cv = std::clamp(N % V, 0.0f, 1.0f), sinV = std::sqrt(1.0f - cv * cv);
        float edgeBase = Biased(p, sinV);
        Color sheen, d;
        for (const LightRecord& l : scene.records) {
            // A negative base under the fractional exponent 1 / rough would give NaN, so the
            // cosine is clamped before the power.
            float x = Biased(p, std::clamp(l.L % V, 0.0f, 1.0f));
            float lobe = back * std::pow(x, 1.0f / rough) + std::pow(edgeBase, edginess) * (N % l.L);
            sheen += sheenColor * l.Cl * (lobe * l.specular);
            d += l.Cl * (l.NdotL * l.diffuse);
        }
        Color dc = Kd * d * p.Cs;
        // The brighter the diffuse part, the less subsurface light is added: with an intensity of
        // 1 and a mean of 0.25, the amount is 0.75.
        float amount = intensity * (1.0f - Mean(dc));
        // dc already carries Cs, so it is not multiplied in again; the ambient term stays untinted
        // by it.
        Color Ci = Ka * amb * ac + dc + p.extraDiffuse * p.Cs;
        // Luminosity fills only the room left below white: a channel at 0.8 with lum 1 and Kl 0.5
        // gains 0.1, and one already above 1 gains nothing. Running before the subsurface and
        // sheen are added, it does not count them.
        Ci += lum * ClampMin(kWhite - Ci) * Kl;
        Ci += (kTraced - Ci) * p.Tx;
        // Added after the transmission blend, so Tx does not dim these two terms; the reflection
        // blend below does cover them.
        Ci += subsurface * amount + Ks * sheen;
        // The same two lobes with the reflection vector in place of the light, but without the
        // light bias.
        float w = Kr * (back * std::pow(std::clamp(R % V, 0.0f, 1.0f), 1.0f / rough) +
                        std::pow(sinV, edginess) * (N % R));
        Ci += (kTraced - Ci) * (w * reflect);
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// The records' half-vector lobes with the soften and the exponent 4 x 2^(10 glossiness); or, with
// anisotropy, the anisotropic lobe about a tangent found beforehand.
void BlinnFloor(benchmark::State& state, bool anisotropic) {
    Scene scene(GetBlinnHighlightDesc(), anisotropic ? SetAnisotropic : nullptr);
    OtShadePacket& p = *scene.packet;
    const float level = p.f(bl_specular_level), g = p.f(bl_glossiness), soften = p.f(bl_soften);
    // The angle is passed on as a fraction of a half turn: 30 degrees becomes 0.1667.
    const float s = p.f(bl_anisotropy), a180 = p.f(bl_angle) / 180.0f;
    // Glossiness 0 gives an exponent of 4, 0.5 gives 128 and 1 gives 4096.
    const float e = float(4.0 * std::pow(2.0, 10.0 * double(g)));
    const Color spec = p.c(bl_specular_color);
    // V here points toward the surface, the opposite of -p.I in the other floors, which is why the
    // half vector below is L - V and not L + V.
    const Point3 N = p.N, V = scene.sc->V(), T = BlinnTangent(*scene.sc);
    for (auto _ : state) {
        Color S;
        for (const LightRecord& l : scene.records) {
            float k = Biased(p, l.NdotL);
            float a = anisotropic ? AnisotropicLobe(g, s, a180, N, V, l.L, T) : N % Normalize(l.L - V);
            // Fades the lobe in near the terminator. With soften 0.4 and N.L 0.25, k is 0.2, t is
            // 0.5 and the factor 0.75; the curve reaches 1 with zero slope at k = soften, so no
            // seam shows. It comes before the exponent, so at exponent 4 that 0.75 becomes about
            // 0.32.
            if (soften > k) {
                float t = k / soften;
                a *= t * (2.0f - t);
            }
            // Must precede the power, which gives NaN for a negative base and a fractional
            // exponent; it also keeps a negative anisotropic lobe from subtracting light.
            if (a <= 0.0f) continue;
            // The anisotropic lobe has already been given the glossiness, so it takes no exponent
            // here.
            if (!anisotropic) a = float(std::pow(double(a), double(e)));
            S += l.Cl * (a * level * (anisotropic ? 1.0f : l.specular));
        }
        Color Ci = spec * S;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}
void BlinnIsotropicFloor(benchmark::State& state) { BlinnFloor(state, false); }
void BlinnAnisotropicFloor(benchmark::State& state) { BlinnFloor(state, true); }

// The back-scatter and edge lobes over the records (gain 0.5: none).
void SheenFloor(benchmark::State& state) {
    Scene scene(GetSheenDesc());
    OtShadePacket& p = *scene.packet;
    const float back = p.f(shn_backscatter), edginess = p.f(shn_edginess), rough = p.f(shn_roughness);
    const float level = p.f(shn_sheen_level);
    const Color sheenColor = p.c(shn_sheen_color);
    const Point3 N = p.N, V = -p.I;
    for (auto _ : state) {
        float m = std::clamp(N % V, 0.0f, 1.0f), s = Biased(p, std::sqrt(1.0f - m * m));
        Color S;
        for (const LightRecord& l : scene.records) {
            // The bias goes in before the power: L.V 0.5 becomes 0.4, and a roughness of 0.5
            // squares it to 0.16.
            float d = std::pow(Biased(p, std::max(0.0f, l.L % V)), 1.0f / rough) * back;
            float edge = std::pow(s, edginess) * (N % l.L);
            S += l.Cl * sheenColor * ((d + edge) * l.specular);
        }
        Color Ci = level * S;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// The candy, flakes (the cell distance found beforehand) and falloff over the records' sum, the
// Fresnel factor as a constant and the traced colour.
void CarPaintFloor(benchmark::State& state) {
    Scene scene(GetCarPaintDesc());
    OtShadePacket& p = *scene.packet;
    const float candyBias = p.f(cp_candy_bias), flakeAmount = p.f(cp_flake_amount),
                flakeBias = p.f(cp_flake_bias);
    const float spread = p.f(cp_spread), falloffAmount = p.f(cp_falloff_amount), Ka = p.f(cp_Ka),
                Kd = p.f(cp_Kd);
    const Color candy = p.c(cp_candy_color), flake = p.c(cp_flake), falloff = p.c(cp_falloff_color);
    const Color reflect = p.c(cp_reflect_color), amb = scene.sc->ambientLight;
    float dist[4];
    CellFunction(p.P / p.f(cp_flake_size), 4, dist, nullptr, nullptr, 0.0f);
    // edgeOn is 0 when the surface faces the viewer and 1 at grazing; the absolute value treats
    // both sides alike.
    const float f = p.fresnel(p.f(cp_ior)), edgeOn = 1.0f - std::fabs(p.N % p.I);
    for (auto _ : state) {
        Color sum;
        for (const LightRecord& l : scene.records)
            sum += l.Cl * (l.NdotL * l.diffuse);
        // Taken before Kd, so the candy and flake blends follow the incoming light and not the
        // diffuse level.
        float m = Mean(sum);
        Color paint = Lerp(p.Cs, candy, bias(candyBias, m));
        // The flake weight fades with distance from the cell point: a biased distance of 0.25 with
        // a spread of 0.5 halves it. The blend order matters, as each later layer covers the ones
        // before it.
        paint = Lerp(paint, flake, flakeAmount * bias(flakeBias, m) * (1.0f - bias(0.6f, dist[0]) / spread));
        paint = Lerp(paint, falloff, falloffAmount * edgeOn);
        Color Ci = paint * (Ka * amb + Kd * sum + p.extraDiffuse);
        // The reflection is laid over the finished paint and so is not tinted by it; the opacity
        // comes last and scales both.
        Ci += (kTraced - Ci) * (f * reflect);
        Ci = Ci * p.Os;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

// Skin's terms over the records with the bump, the Fresnel splits and the deep scattering found
// beforehand; with samples > 1 the jittered offsets are drawn as Shade draws them, each probe lit.
void SkinFloor(benchmark::State& state, int samples) {
    // SetSkin16 fixes the material at 16 samples, so any other count above 1 passed here would no
    // longer match what Shade does.
    Scene scene(GetOtSkinDesc(), samples > 1 ? SetSkin16 : SetSkin);
    OtShadePacket& p = *scene.packet;
    const float wet = p.f(skin_wetness), oil = p.f(skin_oiliness), Kd = p.f(skin_Kd);
    const float subIntensity = p.f(skin_subdermal_intensity), csBlend = p.f(skin_cs_blend);
    const float radius = p.f(skin_illum_radius), Ka = p.f(skin_Ka);
    const Color spec = p.c(skin_specular_color), subColor = p.c(skin_subdermal_color);
    const Color ac = p.c(skin_ambient_color), amb = scene.sc->ambientLight;
    const Color deep = subColor * p.f(skin_sss_intensity);
    const Point3 N = p.N, V = -p.I, bump(0.01f, -0.005f, 0.002f);
    // Wetness flattens the bump for the highlights: half of it remains at 0, a quarter at 0.5 and
    // none at 1. Neither sum is normalised again.
    const Point3 Nb = N + bump, Ns = N + 0.5f * (1.0f - wet) * bump;
    // The index runs from 1.4 dry to 1.2 wet. A Fresnel factor of 0.25 maps to 0.5, and 0.5 or
    // more to 1; tv is the share left to enter the skin.
    const float fv = smoothstep(0.0f, 0.5f, p.fresnel((1.0f - wet) * 1.4f + wet * 1.2f)), tv = 1.0f - fv;
    const float tl = 1.0f - smoothstep(0.0f, 0.5f, p.fresnel(1.4f));
    // The refracted view ray does not depend on the light, so one serves the whole loop.
    const Point3 To = SkinRefract(p.I, N, (1.0f - wet) * 1.4f + wet * 1.2f);
    Matrix3 frame;
    Point3 n = N;
    scene.sc->BuildVectorAlignTM(n, frame);
    const float gb = 0.8f; // 2 g for g = 0.4
    for (auto _ : state) {
        Color D, S;
        for (const LightRecord& l : scene.records) {
            Color G = l.Cl;
            if (samples > 1) {
                G = Color(0.0f, 0.0f, 0.0f);
                for (int k = 0; k < samples; ++k) {
                    // The draws stay inside the timed loop because they are part of the cost being
                    // compared. With a RAND_MAX of 32767, u and v lie within half the radius
                    // either side of zero.
                    float u = (float(rand()) / 32767.0f - 0.5f) * radius;
                    float v = (float(rand()) / 32767.0f - 0.5f) * radius;
                    // The transformed offset is not used further, so without this the compiler
                    // could drop the work. Each probe adds the same light colour, and the average
                    // returns to l.Cl.
                    benchmark::DoNotOptimize(VectorTransform(frame, Point3(u, v, 0.0f)));
                    G += l.Cl;
                }
                G = G / float(samples);
            }
            G = G * l.diffuse;
            float c = Nb % l.L;
            // Comes after the probes, so a light behind the bumped surface still pays for its
            // samples.
            if (c <= 0.0f) continue;
            Point3 H = Normalize(l.L + V);
            D += l.Cl * p.Cs * (c * l.diffuse * Kd);
            Color k = spec * l.Cl * (l.specular * fv * c * oil * gb);
            S += k;
            // This lobe goes into D, not S, so the final composite can dim it under a strong
            // highlight.
            if ((Nb % H) > 0.0f) D += k * std::pow(Ns % H, 4.0f);
            // The light direction is negated to point into the surface, as p.I does for the view
            // ray.
            Point3 Ti = SkinRefract(-l.L, Nb, 1.4f);
            float lobes = SingleScatter(To, Ti, Nb, 0.8f, 0.8f, 0.5f) +
                          SingleScatter(To, Ti, Nb, 0.3f, 0.5f, 0.5f) +
                          SingleScatter(To, Ti, N, 0.001f, 0.4f, 0.5f);
            Color sub = subColor * G * (subIntensity * tl * tv * lobes * gb * l.diffuse);
            // csBlend 0 keeps the subdermal colour as it is; 1 multiplies it fully by Cs.
            D += Lerp(sub, sub * p.Cs, csBlend);
            // At wetness 0.5 the exponent is 75 and the scale 1; at 0 the term vanishes. The
            // division requires wetness below 1.
            float w = std::pow(std::max(Ns % H, 0.0f), wet * 150.0f) / (1.0f - wet) * wet;
            S += ClampMin(spec * l.Cl * (w * l.specular * gb));
        }
        // Outside the light loop, so the extra diffuse and deep scattering count once however many
        // lights there are.
        D += p.Cs * p.extraDiffuse + deep;
        float ms = Mean(S);
        // The highlight takes precedence: a specular mean of 0.25 lets 75 % of D through, and from
        // 1 upward D drops out.
        Color result = ms < 1.0f ? S + (1.0f - ms) * D : S;
        float rw = fv * wet * gb;
        if (rw > 0.01f) result += (kTraced - result) * std::min(rw, 1.0f);
        // Ambient joins after the reflection blend, so the traced colour does not cover it.
        Color Ci = (result + Ka * amb * ac) * p.Os;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}
void SkinFloor1(benchmark::State& state) { SkinFloor(state, 1); }
void SkinFloor16(benchmark::State& state) { SkinFloor(state, 16); }

// Shaders that need parameters set go through ShadeWith; the others are registered on Shade
// directly with their descriptor.
void ShadeWax(benchmark::State& state) { ShadeWith(state, GetWaxDesc(), SetWax); }
void ShadeBlinnAnisotropic(benchmark::State& state) {
    ShadeWith(state, GetBlinnHighlightDesc(), SetAnisotropic);
}
void ShadeSkin1(benchmark::State& state) { ShadeWith(state, GetOtSkinDesc(), SetSkin); }
void ShadeSkin16(benchmark::State& state) { ShadeWith(state, GetOtSkinDesc(), SetSkin16); }

// Each shader is registered right before its floor, so the two results stand next to each other in
// the report.
BENCHMARK(ShadeWax);
BENCHMARK(WaxFloor);
BENCHMARK_CAPTURE(Shade, BlinnIsotropic, GetBlinnHighlightDesc);
BENCHMARK(BlinnIsotropicFloor);
BENCHMARK(ShadeBlinnAnisotropic);
BENCHMARK(BlinnAnisotropicFloor);
BENCHMARK_CAPTURE(Shade, Sheen, GetSheenDesc);
BENCHMARK(SheenFloor);
BENCHMARK_CAPTURE(Shade, CarPaint, GetCarPaintDesc);
BENCHMARK(CarPaintFloor);
BENCHMARK(ShadeSkin1);
BENCHMARK(SkinFloor1);
BENCHMARK(ShadeSkin16);
BENCHMARK(SkinFloor16);

} // namespace
