// "Blinn Highlight": its descriptor, its block, its lobes and its two shading variants. Its dialog
// is in blinn_dlg.cpp.
#include "blinn.h"

#include <cmath>
#include "host/shaping.h"
#include "materials/advanced/shared/light_bias.h"
#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"

namespace {

using BlinnHighlightClassDesc = LibShaderDescOf<BlinnHighlight>;
BlinnHighlightClassDesc blinnDesc(kShaderClasses[kBlinnRow]);

// A direction this close to the normal leaves no tangent worth the name.
constexpr float kTangentMaxCosine = 0.9995f;
// The anisotropic lobe's constants. Its angle goes to radians through a pi a hair short of the
// float nearest it, as the lobe has always been computed: pictures rendered earlier stay the same.
constexpr float kLobeWidthBase = 0.015f, kLobeWidthRange = 0.485f;
constexpr float kOneEightieth = 0.0055555557f, kLobePi = 3.1415925f;
constexpr float kLobePeak = 2.6525824f;

// The lobe values of the packet, read once per sample.
struct Lobe {
    float level, glossiness, soften, gain, anisotropy, angle, bias;
    float exponent; // 4 x 2^(10 glossiness)
};

Lobe ReadLobe(OtShadePacket& p) {
    Lobe l{p.f(bl_specular_level), p.f(bl_glossiness), p.f(bl_soften), p.f(bl_gain),
           p.f(bl_anisotropy),     p.f(bl_angle),      p.lightBias,    0.0f};
    l.exponent = float(4.0 * std::pow(2.0, 10.0 * double(l.glossiness)));
    return l;
}

// The lobe fades out where the light grazes the surface: over the light's coefficient k in
// [0, soften).
float Soften(const Lobe& l, float a, float k) {
    if (l.soften != 0.0f && l.soften > k) {
        float t = k / l.soften;
        a = a * t * (2.0f - t);
    }
    return a;
}

float Gain(const Lobe& l, float a) { return l.gain != 0.5f ? gain(a, l.gain) : a; }

// One light's lobe from direction L with diffuse coefficient k (biased here); 0 when it adds
// nothing. N is the context's normal for the isotropic lobe, Np the packet's for the anisotropic
// one, T the tangent.
float LightLobe(const Lobe& l, ShadeContext& sc, const Point3& N, const Point3& Np, const Point3& T,
                const Point3& L, float k) {
    k = LightBias(l.bias, k);
    float a;
    if (l.anisotropy == 0.0f) {
        a = Soften(l, N % Normalize(L - sc.V()), k);
        if (a <= 0.0f) return 0.0f;
        a = float(std::pow(double(a), double(l.exponent)));
    } else {
        a = AnisotropicLobe(l.glossiness, l.anisotropy, l.angle / 180.0f, Np, sc.V(), L, T);
        if (a <= 0.0f) return 0.0f;
        a = Soften(l, a, k);
    }
    return Gain(l, a);
}

// The world axis least aligned with n.
Point3 LeastAlignedAxis(const Point3& n) {
    float x = std::fabs(n.x), y = std::fabs(n.y), z = std::fabs(n.z);
    return x <= y && x <= z ? Point3::XAxis : y <= z ? Point3::YAxis : Point3::ZAxis;
}

} // namespace

ClassDesc2* GetBlinnHighlightDesc() { return &blinnDesc; }

// clang-format off
static ParamBlockDesc2 blinnBlock(
    kShaderBlock, "sh1_pb1", 0, &blinnDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_BLINN, IDS_BLINN_TITLE, 0, 0, GetBlinnDlgProc(),
    // id                  internal name      type            flags         local name
    bl_specular_color,     "specular_color",  TYPE_RGBA,      P_ANIMATABLE, IDS_HIGHLIGHT_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_BLINN_SPECULAR_COLOR, p_end,
    bl_specular_level,     "specular_level",  TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_LEVEL,
        p_default, 0.8f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_LEVEL_EDIT, IDC_BLINN_LEVEL_SPIN, 1.0f, p_end,
    bl_glossiness,         "glossiness",      TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_GLOSS,
        p_default, 0.5f, p_range, -1000.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_GLOSS_EDIT, IDC_BLINN_GLOSS_SPIN, 1.0f, p_end,
    bl_soften,             "soften",          TYPE_FLOAT,     P_ANIMATABLE, IDS_SOFTEN,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_SOFTEN_EDIT, IDC_BLINN_SOFTEN_SPIN, 0.01f, p_end,
    bl_gain,               "gain",            TYPE_FLOAT,     P_ANIMATABLE, IDS_GAIN,
        p_default, 0.5f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_GAIN_EDIT, IDC_BLINN_GAIN_SPIN, 0.01f, p_end,
    bl_anisotropy,         "anisotropy",      TYPE_FLOAT,     P_ANIMATABLE, IDS_ANISOTROPY,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_ANISOTROPY_EDIT, IDC_BLINN_ANISOTROPY_SPIN, 0.01f, p_end,
    bl_angle,              "angle",           TYPE_FLOAT,     P_ANIMATABLE, IDS_ANGLE,
        p_default, 0.0f, p_range, 0.0f, 180.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_ANGLE_EDIT, IDC_BLINN_ANGLE_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

BlinnHighlight::BlinnHighlight() { MakeShaderBlocks(); }

ClassDesc2* BlinnHighlight::GetDesc() { return &blinnDesc; }

// The engine's context takes its lights from its light list, those of the highlight loops with
// their specular weights (a light without a record is left out); a host context takes every light
// it has.
void BlinnHighlight::Shade(OtShadePacket& p) {
    ShadeContext* sc = BeginHighlightShade(p);
    if (!sc) return;
    OstrelSContext* engine = p.engineContext;
    const Lobe lobe = ReadLobe(p);
    const Point3 Nn = sc->Normal();
    const Point3 T = lobe.anisotropy != 0.0f ? BlinnTangent(*sc) : Point3(0.0f, 0.0f, 0.0f);
    Color S(0.0f, 0.0f, 0.0f), col;
    Point3 L, normal;
    float NL, k;
    for (int i = 0; i < sc->nLights; ++i) {
        normal = Nn;
        if (engine) {
            OstrelLightEntry* e = engine->lightList->Entry(i);
            if (!InHighlightLoop(e) || !e->Illuminate(*sc, normal, col, L, NL, k) || NL <= 0.0f) continue;
            float a = LightLobe(lobe, *sc, Nn, p.N, T, L, k);
            if (a <= 0.0f) continue;
            S += col * (a * lobe.level * (lobe.anisotropy == 0.0f ? e->SpecularWeight() : 1.0f));
        } else {
            LightDesc* light = sc->Light(i);
            if (!light || !light->Illuminate(*sc, normal, col, L, NL, k)) continue;
            float a = LightLobe(lobe, *sc, Nn, p.N, T, L, k);
            if (a > 0.0f) S += col * (a * lobe.level);
        }
    }
    EndHighlightShade(p, *sc, S);
}

RefTargetHandle BlinnHighlight::Clone(RemapDir& remap) {
    return CloneShaderReferences(this, new BlinnHighlight, remap);
}

PostLoadCallback* BlinnHighlight::NewUpgradeCallback(int version) {
    return new BlinnHighlightPLCB(this, version);
}

// The object's directions in the context's space: the first, else the second, else a world axis,
// whichever is the first that is not (nearly) the normal.
Point3 BlinnTangent(ShadeContext& sc) {
    const Point3 N = sc.Normal();
    const Point3 object[] = {Point3(0.01f, 0.0f, 1.0f), Point3(0.01f, 1.0f, 0.0f)};
    for (const Point3& v : object) {
        Point3 u = Normalize(sc.VectorFrom(v, REF_OBJECT));
        float d = u % N;
        if (u.LengthSquared() > 0.0f && std::fabs(d) <= kTangentMaxCosine) return Normalize(u - d * N);
    }
    Point3 u = LeastAlignedAxis(N);
    return Normalize(u - (u % N) * N);
}

// v cos + (1 - cos)(n.v) n + sin (n x v) as a matrix
Point3 RotateAboutAxis(const Point3& v, const Point3& n, float theta) {
    const float c = std::cos(theta), s = std::sin(theta), t = 1.0f - c;
    const float r[3][3] = {
        {t * n.x * n.x + c, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y},
        {t * n.x * n.y + s * n.z, t * n.y * n.y + c, t * n.y * n.z - s * n.x},
        {t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, t * n.z * n.z + c},
    };
    return Point3(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                  r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                  r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z);
}

// exp(-2 ((H.Bt / ax)^2 + (H.T / ay)^2) / (N.H + 1)) ^ (2^(3.8 g)) x 2.6525824 x 0.5 x 0.75
float AnisotropicLobe(float g, float s, float a180, const Point3& N, const Point3& V, const Point3& L,
                      const Point3& T) {
    const float ax = kLobeWidthBase + kLobeWidthRange * (1.0f - g) * (1.0f - s);
    const float ay = kLobeWidthBase + kLobeWidthRange * (1.0f - g);
    const Point3 H = Normalize(L - V);
    const float p = std::pow(2.0f, 3.8f * g);
    const float NH = N % H;
    if (NH <= 0.0f) return 0.0f;
    // A glossiness just above 1 narrows a width to nothing: no lobe, rather than 0 / 0.
    if (ax == 0.0f || ay == 0.0f) return 0.0f;
    const float degrees = a180 * 180.0f;
    const Point3 t = degrees != 0.0f ? RotateAboutAxis(T, N, degrees * kOneEightieth * kLobePi) : T;
    const Point3 Bt = CrossProd(t, N);
    const float u = (H % Bt) / ax, w = (H % t) / ay;
    const float q = std::exp(-2.0f * (u * u + w * w) / (NH + 1.0f));
    return std::pow(q, p) * kLobePeak * 0.5f * 0.75f;
}
