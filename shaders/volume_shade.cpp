// "Volume": the density, its gradient, the self-shadow walk, the march and the shade. Everything
// here reads the caches and the packet and writes only the packet (and, while it runs, the
// context's point), so any render thread may run it.
#include <algorithm>
#include <cmath>
#include "host/noise.h"
#include "shading.h"
#include "volume.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

// The march's light loop reaches every light in front, the half angle in single precision.
constexpr double kMarchHalfAngle = double(kHalfPi);
// Probes that meet something nearer than this count as meeting nothing of the volume.
constexpr float kNearHit = 0.0001f;
// The shadow query's probe starts this far out, clear of the surface it leaves.
constexpr float kShadowProbeStart = 0.1f;
constexpr float kFar = 1e30f;
// Gradient normals, the self-shadowing and the specular term are on above these.
constexpr float kGradientOn = 0.0001f, kShadowOn = 0.0001f, kSpecularOn = 0.0001f;
// Above this both self-illuminations leave no room for light.
constexpr float kFullSelfIllum = 0.99999f;
// The step of the density's forward differences.
constexpr float kGradientStep = 0.00001f;
// A far hit at a tiny step size takes no more steps than this; the steps grow instead.
constexpr int kMaxMarchSteps = 10000;
// Noise sizes below this would take the noise to no scale at all.
constexpr float kMinNoiseSize = 0.001f;
// Past this many octaves 1/2^k no longer changes a float sum of the first octave's size.
constexpr int kMaxTurbulenceOctaves = 24;
// The cellular density: the first distance of a one-octave fractal cell function.
constexpr float kCellIterations = 1.0f, kCellLacunarity = 0.5f, kCellGradStep = 0.5f;

// [0, 1]; a value that is no number counts as 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

} // namespace

// T(q) = sum_k |noise4(q 2^k, phase)| / 2^k over the whole levels, then the fraction of the next
float Volume::Turbulence(const Point3& q) const {
    float sum = 0.0f, scale = 1.0f, levels = noiseLevels;
    int k = 0;
    for (; levels >= 1.0f && k < kMaxTurbulenceOctaves; levels -= 1.0f, ++k, scale *= 2.0f)
        sum += std::fabs(noise4(q * scale, noisePhase)) / scale;
    if (levels > 0.0f && k < kMaxTurbulenceOctaves) sum += levels * std::fabs(noise4(q * scale, noisePhase)) / scale;
    return sum;
}

float Volume::Noise(const Point3& q) const {
    switch (noiseType) {
    case 1:
        return Turbulence(q);
    case 2: {
        float dist[1];
        int ids[1];
        Point3 grads[1];
        FractalCellFunction(q, kCellIterations, kCellLacunarity, 1, dist, ids, grads, kCellGradStep);
        return dist[0];
    }
    default:
        return 1.0f;
    }
}

// clamp01, inverted with noise_invert_on, then (v - low) / (high - low) clamped; with
// high = low a step at low
float Volume::Density(OtShadePacket& p, const Point3& q) const {
    float v = Clamp01(densityMap ? p.eval_texmap_mono(densityMap, q, p.I) : Noise(q));
    if (noiseInvert) v = 1.0f - v;
    if (noiseHigh == noiseLow) return v >= noiseLow ? 1.0f : 0.0f;
    return Clamp01((v - noiseLow) / (noiseHigh - noiseLow));
}

// The march and the self-shadow walk both read the density here, so that both see one volume.
Point3 Volume::DensitySpace(OtShadePacket& p, const Point3& u) const {
    Point3 v = p.hostContext->PointTo(u, REF_OBJECT);
    return densityMap ? v : v / std::max(noiseSize, kMinNoiseSize);
}

// G(q) = (D(q + h x) - D(q), D(q + h y) - D(q), D(q + h z) - D(q)), d = D(q)
Point3 Volume::Gradient(OtShadePacket& p, const Point3& q, float d) const {
    return Point3(Density(p, q + Point3(kGradientStep, 0.0f, 0.0f)) - d,
                  Density(p, q + Point3(0.0f, kGradientStep, 0.0f)) - d,
                  Density(p, q + Point3(0.0f, 0.0f, kGradientStep)) - d);
}

// S = sum over n steps of step density D, from `from` up to `to` or an occluder before it
float Volume::SelfShadowDepth(OtShadePacket& p, const Point3& from, const Point3& to, const Point3& dir) const {
    float len = Length(to - from);
    if (selfShadowBias > len) return 1.0f;
    Point3 hit;
    float t = 0.0f;
    ULONG id = 0;
    if (p.ray_probe(from, dir, selfShadowBias, len, hit, t, id, 1) && t < len) len = t;
    if (selfShadowSamples < 1) return 0.0f;
    float step = len / float(selfShadowSamples), sum = 0.0f;
    for (int k = 0; k < selfShadowSamples && sum <= 1.0f; ++k)
        sum += step * density * Density(p, DensitySpace(p, from + dir * (step * float(k))));
    return sum;
}

// Front to back: c_i = absorption(base lit + specular, d_i), colour += c_i a_i (1 - opacity),
// opacity += (1 - opacity) a_i, with a_i = min(1, density step b_i)
Volume::MarchResult Volume::March(OtShadePacket& p, const Point3& start, const Point3& dir, float length) const {
    MarchResult result{kBlack, kBlack};
    const double steps = stepSize > 0.0f ? double(length) / double(stepSize) : 0.0;
    if (!std::isfinite(steps) || steps < 1.0) return result;
    const int n = steps > double(kMaxMarchSteps) ? kMaxMarchSteps : int(steps);
    const float step = length / float(n);
    const Color inner = p.c(vol_inner_col), outer = p.c(vol_outer_col), specularColor = p.c(vol_specular_col);
    const float specularLevel = p.f(vol_specular_level), gloss = p.f(vol_specular_gloss);
    const bool gradientOn = gradLevel > kGradientOn, shadowOn = shadowDensity > kShadowOn,
               specularOn = specularLevel > kSpecularOn;
    const int lights =
        inSelfIllum > kFullSelfIllum && outSelfIllum > kFullSelfIllum ? 0 : p.hostContext->nLights;
    const Point3 savedP = p.P, savedN = p.N;
    OstrelSContext& sc = *p.engineContext;
    const Point3 contextP = sc.P(), contextN = sc.Normal();

    float opacity = 0.0f;
    for (int i = 0; i < n && opacity < 1.0f; ++i) {
        const float travelled = float(i) * step;
        const Point3 u = start + dir * travelled;
        const Point3 q = DensitySpace(p, u);
        const float b = Density(p, q);
        const float a = std::min(1.0f, density * step * b);
        Point3 ns = savedN;
        if (gradientOn && lights > 0) {
            Point3 g = -Normalize(Gradient(p, q, b));
            ns = Normalize(g * gradLevel + savedN * (1.0f - gradLevel));
        }
        Color lightSum, specular;
        for (int j = 0; j < lights; ++j) {
            LightDesc* light = p.hostContext->Light(j);
            if (!light) continue;
            const Point3 position = light->LightPosition();
            const Point3 Ld = Normalize(position - u);
            p.Cl = kBlack;
            if (!p.sl_illum(j, u, Ld, kMarchHalfAngle)) continue;
            Color Cl = p.Cl;
            float w = 1.0f;
            if (i > 0) {
                float dist = Length(position - u);
                Point3 hit;
                float t = 0.0f;
                ULONG id = 0;
                if (p.ray_probe(u, Ld, selfShadowBias, dist, hit, t, id, 1) && t < dist) dist = t;
                Cl = p.absorption(Cl, dist);
                if (shadowOn) {
                    w = 1.0f - SelfShadowDepth(p, u, position, Ld);
                    if (w <= 0.0f) continue;
                }
            }
            Cl = Cl * w;
            const float c = ns % Ld;
            lightSum += Cl * ((1.0f - lambertLevel) + lambertLevel * c);
            if (specularOn && c > 0.0f) {
                const Point3 R = Normalize(p.I - ns * (2.0f * (ns % p.I)));
                // Away from the mirror direction the lobe is dark (a power of a negative
                // cosine would be no number).
                const float rl = R % Ld;
                const float lobe = rl > 0.0f ? std::pow(rl, gloss) : 0.0f;
                specular += Cl * (lobe * w * specularLevel) * specularColor;
            }
        }
        const float m = b * inSelfIllum + (1.0f - b) * outSelfIllum;
        const Color lit = Color(m, m, m) + (1.0f - m) * lightSum;
        const Color base = b * inner + (1.0f - b) * outer;
        const Color ci = p.absorption(base * lit + specular, travelled);
        // What lies in front of the sample hides it: its colour weighs by the transparency left.
        result.colour += ci * (a * (1.0f - opacity));
        opacity += (1.0f - opacity) * a;
    }
    p.P = savedP;
    Point3 restored = contextP;
    sc.SetP(restored);
    sc.SetNormal(contextN);
    const float o = Clamp01(opacity);
    result.opacity = Color(o, o, o);
    return result;
}

// Oi = 1 - (absorption(1 - march opacity, t) - Kr reflect_color), in [0, 1]
void Volume::ShadowPass(OtShadePacket& p, const Color& reflection) const {
    if (BackFace(p)) {
        p.Ci = kWhite;
        p.Oi = kBlack;
        return;
    }
    Point3 hit;
    float t = 0.0f;
    ULONG id = 0;
    if (!p.ray_probe(p.P, -p.I, kShadowProbeStart, kFar, hit, t, id, 1) || t < kNearHit) {
        p.Ci = p.Oi = kBlack;
        return;
    }
    const Color through = kWhite - March(p, p.P, -p.I, t).opacity;
    p.Oi = Clamp01(kWhite - (p.absorption(through, t) - reflection));
}

void Volume::Shade(OtShadePacket& p) {
    if (!p.engineContext) {
        p.Ci = p.Oi = kBlack;
        return;
    }
    const Color rc = p.f(vol_Kr) * p.c(vol_reflect_color);
    if (p.shadowPass) {
        ShadowPass(p, rc);
        return;
    }
    const float ior = p.f(vol_ior_amount);
    auto refraction = [&] { return p.refracted_col(p.I, p.N, ior, 1.0f, kFar); };
    if (BackFace(p)) {
        p.Ci = refractionOn ? refraction() : kBlack;
        p.Oi = refractionOn ? kWhite : kBlack;
        return;
    }
    const Point3 dir = p.hostContext->RefractVector(ior);
    Point3 hit;
    float t = 0.0f;
    ULONG id = 0;
    if (!p.ray_probe(p.P, dir, 0.0f, kFar, hit, t, id, 1)) {
        p.Ci = refractionOn ? refraction() : kBlack;
        p.Oi = refractionOn ? kWhite : kBlack;
    } else if (t < kNearHit) {
        p.Ci = p.Oi = kBlack;
    } else {
        MarchResult m = March(p, p.P, dir, t);
        if (refractionOn && Mean(m.opacity) < 1.0f) {
            Color r = refraction();
            p.Ci = r + (m.colour - r) * m.opacity;
            p.Oi = kWhite;
        } else {
            p.Ci = m.colour;
            p.Oi = m.opacity;
        }
    }
    const float Kd = p.f(vol_Kd);
    if (Kd > 0.0f) p.Ci = (1.0f - diffuseBlend) * p.Ci + diffuseBlend * p.Cs * Kd * p.diffuse(p.N);
    if (Mean(rc) != 0.0f) {
        Color r = p.reflected_col(p.I, p.N, p.c(vol_reflect_color), 0);
        if (reflectCompMode == 1)
            p.Ci += rc * r;
        else
            p.Ci += (r - p.Ci) * rc;
    }
    p.Oi = p.Oi * p.Os;
    p.Ci = p.Ci * p.Os;
}
