// The toon material's two lit paints: the Gooch warm-to-cool paint with its highlight and blended
// shadows, and the banded multilevel paint. Each reads the cache, the context's lights and, on
// the engine's context, its multipliers and the lighting client's specular; each writes only the
// output and the receive-shadow flag, which it puts back.
#include <algorithm>
#include <cmath>
#include "ostreltoon.h"

namespace {

// The lighting client's query models.
enum : int { kSpecularPhong = 0, kSpecularBlinn = 1 };

// The direction whose light an unlit Gooch paint shows: normalize(1, 1, 0).
const Point3 kUnlitDirection = Normalize(Point3(1.0f, 1.0f, 0.0f));

float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// I = mean(colour x dcoef), times the engine's direct-diffuse multiplier on its context.
float Intensity(const Color& c, float dcoef, const OstrelSContext* engine) {
    const float I = Mean(c * dcoef);
    return engine ? I * engine->directDiffuseMult : I;
}

float Sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

// e = 1 - (Iu - Is): what is left of the light where the shadow is blended in, Is and Iu its
// intensity with and without shadows (1 where the light does not answer). Leaves the context
// receiving no shadows.
float BlendedShadow(ShadeContext& sc, LightDesc& light, const OstrelSContext* engine) {
    auto intensity = [&](BOOL shadow) {
        sc.shadow = shadow;
        Point3 N = sc.Normal(), dir;
        Color c;
        float dot = 0.0f, dcoef = 0.0f;
        return light.Illuminate(sc, N, c, dir, dot, dcoef) ? Intensity(c, dcoef, engine) : 1.0f;
    };
    const float Is = intensity(TRUE);
    float Iu = intensity(FALSE);
    if (Iu <= 0.0f) return 1.0f;
    Iu = Is > 1.0f ? 1.0f : std::min(Iu, 1.0f);
    return 1.0f - (Iu - Is);
}

// The colour of level band D among n levels of g = n - 1 steps: S + ((k + 1) / g) (L - S) for the
// highest k < g with k / g < D, S below every step; one level is L throughout.
Color BandColor(const Color& L, const Color& S, int n, float D) {
    if (n <= 1) return L;
    const int g = n - 1;
    for (int k = g - 1; k >= 0; --k)
        if (float(k) / float(g) < D) return S + (L - S) * (float(k + 1) / float(g));
    return S;
}

} // namespace

Color OstrelToon::GatherSpecular(ShadeContext& sc, int model, float exponent) const {
    if (!lumaClient) return Color(0.0f, 0.0f, 0.0f);
    OstrelSpecularQuery q;
    q.kind = 4;
    q.model = model;
    q.exponent = exponent;
    lumaClient->GatherSpecular(sc, q);
    return Color(q.result[0], q.result[1], q.result[2]);
}

// out = spec x C + sum + ambient x L, with warm = L + (y, y, 0), cool = S + (0, 0, b) and
// sum = sum over lights of cool + I (w + 1) / 2 e (warm - cool).
void OstrelToon::GoochPaint(ShadeContext& sc, OstrelSContext* engine) const {
    const ToonParams& p = params;
    const Color L = LitColor(sc), S = ShadeColor(sc, L), C = SpecColor(sc);
    const BOOL shadow = sc.shadow;
    sc.shadow = p.receiveShadows;
    const Color ambient = sc.ambientLight * L;
    const Color warm = L + Color(p.goochY, p.goochY, 0.0f);
    const Color cool = S + Color(0.0f, 0.0f, p.goochB);
    // The normal turned toward the viewer.
    const Point3 N = sc.Normal();
    const Point3 Nf = N * Sign(-(sc.V() % N));

    Color sum(0.0f, 0.0f, 0.0f);
    if (sc.nLights == 0) {
        const float t = (Nf % kUnlitDirection + 1.0f) / 2.0f;
        sum = cool + (warm - cool) * t;
    }
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = sc.Light(i);
        if (!light) continue;
        Point3 dir = Nf;
        float w = 1.0f;
        if (!light->ambientOnly) {
            dir = Normalize(light->LightPosition() - sc.P());
            w = Nf % dir;
        }
        float e = 1.0f;
        sc.shadow = p.receiveShadows;
        if (sc.shadow && p.blendShadows) {
            if (w > 0.0f)
                e = BlendedShadow(sc, *light, engine);
            else
                sc.shadow = FALSE;
        }
        Point3 normal = dir, L;
        Color c;
        float dot = 0.0f, dcoef = 0.0f;
        if (light->Illuminate(sc, normal, c, L, dot, dcoef) && dot > 0.0f && light->affectDiffuse) {
            const float t = Intensity(c, dcoef, engine) * (w + 1.0f) / 2.0f * e;
            sum += cool + (warm - cool) * t;
        }
    }

    Color spec(0.0f, 0.0f, 0.0f);
    if (p.specColorOn) {
        // The highlight sees the shadows as the paint was asked to, whatever the last light's
        // blend left.
        sc.shadow = p.receiveShadows;
        spec = GoochSpecular(sc, Nf, -sc.V(), p.specGloss);
        if (engine) {
            spec *= engine->directSpecularMult;
            if (engine->indirectSpecular) spec += GatherSpecular(sc, kSpecularBlinn, 10.0f * p.specGloss);
        }
    }
    sc.out.c = spec * C + sum + ambient;
    sc.shadow = shadow;
}

// sum over the specular lights of colour x max(0, Nf . H)^(10 gloss), H = normalize(L + E).
Color OstrelToon::GoochSpecular(ShadeContext& sc, const Point3& Nf, const Point3& E, float gloss) const {
    const Point3 e = Normalize(E);
    const float exponent = 10.0f * gloss;
    Color sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = sc.Light(i);
        if (!light || !light->affectSpecular || light->ambientOnly) continue;
        Point3 normal = Nf, dir;
        Color c;
        float dot = 0.0f, dcoef = 0.0f;
        if (!light->Illuminate(sc, normal, c, dir, dot, dcoef) || !(dot > 0.0f)) continue;
        const Point3 H = Normalize(Normalize(dir) + e);
        sum += c * std::pow(std::max(0.0f, Nf % H), exponent);
    }
    return sum;
}

void OstrelToon::MultilevelPaint(ShadeContext& sc, OstrelSContext* engine) const {
    const ToonParams& p = params;
    const Color L = LitColor(sc), S = ShadeColor(sc, L);
    const BOOL shadow = sc.shadow;
    sc.shadow = p.receiveShadows;
    float D = 0.0f, P = 0.0f;
    AccumulateToonLighting(sc, engine, D, P);
    Color c = BandColor(L, S, p.paintLevels, D);
    if (p.specColorOn && P > 0.25f) c = SpecColor(sc);
    sc.out.c = c;
    sc.shadow = shadow;
}

// D = sum of the diffuse lights' I; P = sum of the specular lights' max(0, R . L)^(2^(gloss / 10)).
void OstrelToon::AccumulateToonLighting(ShadeContext& sc, OstrelSContext* engine, float& D, float& P) const {
    const ToonParams& p = params;
    D = P = 0.0f;
    const Point3 R = sc.ReflectVector();
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = sc.Light(i);
        if (!light) continue;
        Point3 normal = sc.Normal(), dir;
        Color c;
        float dot = 0.0f, dcoef = 0.0f;
        if (!light->Illuminate(sc, normal, c, dir, dot, dcoef) || !(dcoef > 0.0f)) continue;
        if (light->affectDiffuse) D += Intensity(c, dcoef, engine);
        if (p.specColorOn && light->affectSpecular && !light->ambientOnly) {
            const float s = R % dir;
            if (s > 0.0f) P += std::pow(s, p.specExponent) * (engine ? engine->directSpecularMult : 1.0f);
        }
    }
    if (engine && p.specColorOn && engine->indirectSpecular)
        P += Mean(GatherSpecular(sc, kSpecularPhong, 4.0f * p.specExponent));
}
