// "Skin": its shading and its lobes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "host/noise.h"
#include "shading.h"
#include "skin.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);

// Lights the engine marks in its light list for the materials' own loops to leave out (1), or
// for shading without detail (8, the engine's own mark).
constexpr ULONG kPlainLightFlags = OSLIGHT_SKIP | 0x8;
// Sizes below this would divide the texture coordinates by (nearly) nothing.
constexpr float kMinPatternSize = 0.001f;
// So that 1 - wetness never reaches 0.
constexpr float kMaxWetness = 0.999999f;
// Refraction indices: the light's into the skin, and the view's from dry to wet.
constexpr float kSkinIndex = 1.4f, kWetIndex = 1.2f;
constexpr float kWetExponent = 150.0f;

Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// The Fresnel split of direction D at n: the reflected part f = smoothstep(0, 0.5, fresnel(eta))
// of the sample's view, the transmitted 1 - f, and D refracted.
struct FresnelSplit {
    float reflected, transmitted;
    Point3 T;
};

FresnelSplit Split(OtShadePacket& p, const Point3& D, const Point3& n, float eta) {
    float f = smoothstep(0.0f, 0.5f, p.fresnel(eta));
    return {f, 1.0f - f, SkinRefract(D, n, eta)};
}

// The bump of the pores and the swirl: the third gradient of the fractal cell noise over the
// coordinates of map channel 1, its size stretched by the swirl's noise.
Point3 CellBump(OtShadePacket& p) {
    const Point3 uvw = p.hostContext ? p.hostContext->UVW(1) : Point3(0.0f, 0.0f, 0.0f);
    const float swirlSize = std::max(p.f(skin_swirl_size), kMinPatternSize);
    const float cellSize = std::max(p.f(skin_cell_size), kMinPatternSize);
    const float swirlAmt = p.f(skin_swirl_amt);
    const float stretch = noise3(uvw / swirlSize) * swirlAmt + (1.0f - swirlAmt);
    float dist[3];
    int ids[3];
    Point3 grads[3];
    FractalCellFunction((uvw / cellSize) * stretch, 1.0f, 0.5f, 3, dist, ids, grads, 0.5f);
    return grads[2] * p.f(skin_cell_bump_amt);
}

} // namespace

float HenyeyGreenstein(const Point3& a, const Point3& b, float g) {
    return (1.0f - g * g) / std::pow(1.0f + g * g - 2.0f * g * ((-a) % b), 1.5f);
}

float SingleScatter(const Point3& To, const Point3& Ti, const Point3& n, float g, float albedo, float sigma) {
    const float co = std::fabs(To % n), ci = std::fabs(Ti % n);
    const float v = albedo * HenyeyGreenstein(Ti, To, g) / (co + ci) *
                    (1.0f - std::exp(-sigma * (1.0f / co + 1.0f / ci)));
    return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v;
}

Point3 SkinRefract(const Point3& D, const Point3& n, float eta) {
    const float a = D % n;
    const float k = 1.0f - (1.0f - a * a) / (eta * eta);
    const float c = k > 0.0f ? std::sqrt(k) : 0.0f;
    if (c < 0.0001f) return Normalize(D + 2.0f * a * n);
    return Normalize(D / eta + (a / eta - c) * n);
}

void OtSkin::Shade(OtShadePacket& p) {
    if (p.shadowPass) {
        p.Oi = p.Os;
        return;
    }
    OstrelSContext* engine = p.engineContext;
    ShadeContext* host = p.hostContext;
    bool detail = !GatherRay(p);
    const bool deepScattering = detail;
    const Point3 bump = detail ? CellBump(p) : Point3(0.0f, 0.0f, 0.0f);

    const float wet = std::min(p.f(skin_wetness), kMaxWetness), oil = p.f(skin_oiliness);
    const Color spec = p.c(skin_specular_color), Cs = p.Cs;
    const Point3 V = -p.I, P = p.P;
    const FresnelSplit view = Split(p, p.I, p.N, (1.0f - wet) * kSkinIndex + wet * kWetIndex);
    const Point3 Nb = p.N + bump, Ns = p.N + 0.5f * (1.0f - wet) * bump;
    const float gb = p.lightBias >= 0.5f ? 1.0f : 2.0f * p.lightBias;
    const float subIntensity = p.f(skin_subdermal_intensity), csBlend = p.f(skin_cs_blend);
    const Color subColor = p.c(skin_subdermal_color);
    const float Kd = p.f(skin_Kd);

    Color D = kBlack, S = kBlack;
    Matrix3 frame;
    bool haveFrame = false;
    const int lights = host ? host->nLights : 0;
    for (int i = 0; i < lights; ++i) {
        // a. A light the engine marks, or a context that wants diffuse only, ends the detail.
        if (engine) {
            OstrelLightEntry* e = engine->lightList ? engine->lightList->Entry(i) : nullptr;
            if ((e && (e->Flags() & kPlainLightFlags)) || engine->diffuseOnly) detail = false;
        }
        LightDesc* light = host->Light(i);
        if (!light) continue;
        const Point3 lightPos = light->LightPosition();
        Color G = kBlack;
        if (subdermalOn && detail) {
            if (engine && illumSamples > 1) {
                if (!haveFrame) {
                    Point3 n = p.N;
                    engine->BuildVectorAlignTM(n, frame);
                    haveFrame = true;
                }
                // rand keeps its state per thread in the C runtime, as in the host's, so render
                // threads never share a sequence; RAND_MAX is 32767 there, so the offsets stay
                // within the square.
                for (int k = 0; k < illumSamples; ++k) {
                    const float u = (float(rand()) / 32767.0f - 0.5f) * illumRadius;
                    const float v = (float(rand()) / 32767.0f - 0.5f) * illumRadius;
                    const Point3 at = P + VectorTransform(frame, Point3(u, v, 0.0f));
                    if (p.sl_illum(i, at, Normalize(lightPos - at), kLightLoopHalfAngle)) G += p.Cl;
                }
                G = G / float(illumSamples) * p.lightDiffuseWeight;
                p.sl_illum(i, P, Normalize(lightPos - P), kLightLoopHalfAngle);
            } else {
                // Aiming the probe's normal at the light leaves the cosine out.
                p.Cl = kBlack;
                if (p.sl_illum(i, P, Normalize(lightPos - P), kLightLoopHalfAngle))
                    G = p.Cl * p.lightDiffuseWeight;
            }
        }

        // b. The light over the bumped normal.
        p.Cl = kBlack;
        p.NdotL = p.NdotLRaw = p.lightDiffuseWeight = p.lightSpecularWeight = 0.0f;
        p.sl_illum(i, P, Nb, kLightLoopHalfAngle);
        const Color Cl = ClampMin(p.Cl);
        const Point3 L = p.L;
        if (engine) {
            Point3 back = P;
            engine->SetP(back);
        }
        const float c = p.NdotLRaw;
        const Point3 H = Normalize(L + V);
        const float wd = p.lightDiffuseWeight, ws = p.lightSpecularWeight;

        // c. Diffuse.
        if (c > 0.0f) D += Cl * Cs * (p.NdotL * wd * Kd);
        // d.
        const bool specOk = !light->ambientOnly && ws != 0.0f;
        if (!detail) continue;

        // e. The oily highlight, and the light's way into the skin.
        const bool lit = c > 0.0f && specOk;
        const bool facing = lit && (Nb % H) > 0.0f;
        FresnelSplit in;
        if (lit) {
            const Color k = spec * Cl * (ws * view.reflected * c * oil * gb);
            S += k;
            if (facing) D += k * std::pow(Ns % H, 4.0f);
            in = Split(p, -L, Nb, kSkinIndex);
        } else {
            in = Split(p, -L, Nb - c * (L - Nb), kSkinIndex);
        }
        // f. The subdermal lobes.
        if (subdermalOn && wd > 0.0f) {
            const float lobes = SingleScatter(view.T, in.T, Nb, 0.8f, 0.8f, 0.5f) +
                                SingleScatter(view.T, in.T, Nb, 0.3f, 0.5f, 0.5f) +
                                SingleScatter(view.T, in.T, p.N, 0.001f, 0.4f, 0.5f);
            const float a = subIntensity * in.transmitted * view.transmitted * lobes;
            const Color sub = subColor * G * (a * gb * wd);
            D += Lerp(sub, sub * Cs, csBlend);
        }
        // g. The wet highlight; a half vector behind the specular normal has none.
        if (specOk) {
            const float x = facing ? std::max(Ns % H, 0.0f) : 0.0f;
            const float w = std::pow(x, wet * kWetExponent) / (1.0f - wet) * wet;
            S += ClampMin(spec * Cl * (w * ws * gb));
        }
    }

    D += Cs * p.extraDiffuse;
    if (p.f(skin_sss_intensity) > 0.0f && sssOn && deepScattering)
        D += p.subsurface_scatter(p.I, Nb, subColor, subColor, p.f(skin_sss_depth), p.f(skin_sss_intensity),
                                  0.0f, 1.0f, 0.5f, sssLocalSettings, sssSampleRate);

    // A bright specular hides what lies beneath it.
    const float ms = Mean(S);
    Color result = ms < 1.0f ? S + (1.0f - ms) * D : S;

    float rw = view.reflected * wet * gb;
    if (reflectionsOn && rw > 0.01f && detail) {
        rw = std::min(rw, 1.0f);
        Color r = p.reflected_col(p.I, Ns, spec, 0);
        result += (r - result) * rw;
    }
    p.Ci = (result + p.f(skin_Ka) * p.ambient() * p.c(skin_ambient_color)) * p.Os;
    p.Oi = p.Os;
}

ULONG OtSkin::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    return DiffuseSurfaceProps(p, photon, skin_Kd);
}
