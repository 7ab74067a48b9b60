// The light loops of the Phong, Blinn and metal models, host and engine alike.
#include "raymtl_shaders.h"

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"
#include "materials/advanced/shared/light_bias.h"
#include "support/ostrelengine.h"
#include "support/ostrelscontext.h"

namespace {

// What the engine adds to the host's loop: lights its list skips and the two light scales. The
// host's contexts get no list and scales of 1, which leave every contribution as it is.
struct LoopFilter {
    OstrelLightList* list = nullptr;
    float diffuse = 1.0f;
    float specular = 1.0f;

    bool Skips(int i) const {
        OstrelLightEntry* entry = list ? list->Entry(i) : nullptr;
        return entry && (entry->Flags() & OSLIGHT_SKIP);
    }
};

LoopFilter FilterOf(ShadeContext& sc) {
    if (sc.ClassID() != GetOstrelSContextClassID()) return {};
    auto& engine = static_cast<OstrelSContext&>(sc);
    return {engine.lightList, engine.diffuseLightScale, engine.specularLightScale};
}

// What one light answers at the sample for a normal.
struct LightAnswer {
    Color color;
    Point3 L;
    float NL = 0.0f, d = 0.0f;
    bool reached = false;
};

LightAnswer Ask(ShadeContext& sc, LightDesc* light, Point3 normal) {
    LightAnswer a;
    a.reached = light->Illuminate(sc, normal, a.color, a.L, a.NL, a.d) != FALSE;
    return a;
}

// Light i of the loop, or nullptr where the engine's list skips it or there is none.
LightDesc* LoopLight(ShadeContext& sc, const LoopFilter& filter, int i) {
    return filter.Skips(i) ? nullptr : sc.Light(i);
}

// The biased diffuse part of a light that faces the surface.
void AddDiffuse(RayIllumParams& p, LightDesc* light, const LightAnswer& a, float biased,
                const LoopFilter& filter) {
    if (a.NL > 0.0f && light->affectDiffuse) p.diffuseLight += a.color * (biased * filter.diffuse);
}

// c x h (2 - h) with h = d / s, while the biased coefficient d lies below the soften s.
float Soften(float c, float d, float s) {
    if (s == 0.0f || !(d < s)) return c;
    float h = d / s;
    return c * h * (2.0f - h);
}

// Phong and Blinn: diffuse, total and the highlight cosine(L) raised to the exponent. A light
// that misses the point may still reach it with the normal turned towards it: translucency
// counts it in the total.
template <class Cosine>
void PlasticLoop(ShadeContext& sc, RayIllumParams& p, bool highlights, float exponent, Cosine cosine) {
    LoopFilter filter = FilterOf(sc);
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = LoopLight(sc, filter, i);
        if (!light) continue;
        LightAnswer a = Ask(sc, light, p.normal);
        if (!a.reached) {
            LightAnswer turned = Ask(sc, light, Normalize(light->LightPosition() - sc.P()));
            if (turned.reached) p.totalLight += turned.color;
            continue;
        }
        float biased = LightBias(p.lightBias, a.d);
        AddDiffuse(p, light, a, biased, filter);
        p.totalLight += a.color;
        if (!highlights || !light->affectSpecular) continue;
        float c = cosine(a.L);
        if (!(c > 0.0f)) continue;
        float k = std::pow(Soften(c, biased, p.soften), exponent) * p.specularLevel;
        p.specularLight += a.color * (k * filter.specular);
    }
}

// D = exp((1 - a) q) a^2 q / (2 pi) with a = 1 / c^2. Near c = 0 a^2 overflows while the
// exponential is already 0: the lobe is 0 there, not 0 x inf.
float BeckmannLobe(float c, float q) {
    double a = 1.0 / (double(c) * double(c));
    double e = std::exp((1.0 - a) * double(q));
    if (e == 0.0) return 0.0f;
    double D = e * a * a * double(q) * (0.5 * double(kInvPi));
    return std::isfinite(D) ? float(D) : 0.0f;
}

float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

rPhong phong;
rBlinn blinn;
rMetal metal;
rShader* const kShaderTable[] = {&phong, &phong, &metal, &blinn, &phong};

} // namespace

rShader* ShaderForType(int type) {
    constexpr int count = int(sizeof kShaderTable / sizeof kShaderTable[0]);
    return type >= 0 && type < count ? kShaderTable[type] : &phong;
}

float ConductorFresnel(float cos, float k) {
    float t = cos * cos, u = k * k + 1.0f;
    float Rs = (t + u - 2.0f * cos) / (t + u + 2.0f * cos);
    float Rp = (t * u - 2.0f * cos + 1.0f) / (t * u + 2.0f * cos + 1.0f);
    return 0.5f * (Rs + Rp);
}

float ReflectanceToExtinction(float Rf) { return 2.0f * std::sqrt(Rf) / std::sqrt(1.0f - Rf); }

// k = (R.L)^exponent x level, R the view mirrored about N
void rPhong::Illum(ShadeContext& sc, RayIllumParams& p) {
    bool highlights = p.specularLevel > 0.0f;
    Point3 R =
        highlights ? Normalize(p.view - p.normal * (2.0f * (p.view % p.normal))) : Point3(0.0f, 0.0f, 0.0f);
    PlasticLoop(sc, p, highlights, p.exponent, [&](const Point3& L) { return R % L; });
}

// k = (N.H)^(4 exponent) x level, H halfway between the light and the eye
void rBlinn::Illum(ShadeContext& sc, RayIllumParams& p) {
    PlasticLoop(sc, p, true, 4.0f * p.exponent,
                [&](const Point3& L) { return p.normal % Normalize(L - p.view); });
}

// s = level x D x G / (N.E + 0.05), tinted by the conductor's Fresnel term
void rMetal::Illum(ShadeContext& sc, RayIllumParams& p) {
    LoopFilter filter = FilterOf(sc);
    bool highlights = p.specularLevel > 0.0f;
    float NE = -(p.normal % p.view);
    float m = 1.0f - p.glossiness;
    if (m <= 0.0f) m = 0.00001f;
    float q = 1.0f / (m * m);
    // The extinction is needed only once a light gets a highlight.
    bool haveExtinction = false;
    float Rf = 0.0f, k = 0.0f;
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = LoopLight(sc, filter, i);
        if (!light) continue;
        LightAnswer a = Ask(sc, light, p.normal);
        if (!a.reached) continue;
        AddDiffuse(p, light, a, LightBias(p.lightBias, a.d), filter);
        if (!highlights || !light->affectSpecular || !(NE >= 0.0f)) continue;
        Point3 H = Normalize(a.L - p.view);
        float c = p.normal % H;
        if (c == 0.0f) continue;
        float l = a.L % H, e = -(p.view % H);
        float G = 2.0f * c * std::min(a.NL, NE) / e;
        if (!(G > 0.0f)) continue;
        if (!haveExtinction) {
            Rf = Mean(p.baseColor);
            if (Rf >= 1.0f) Rf = 0.9999f;
            k = ReflectanceToExtinction(Rf);
            haveExtinction = true;
        }
        float w = (ConductorFresnel(l, k) - Rf) / (1.0f - Rf);
        Color tint = p.baseColor * (1.0f - w) + w;
        float D = BeckmannLobe(c, q);
        G = std::min(G, 1.0f);
        float s = p.specularLevel * D * G / (NE + 0.05f);
        p.specularLight += tint * a.color * (s * filter.specular);
    }
    p.diffuseLight *= 1.0f - std::min(p.specularLevel, 1.0f);
}
