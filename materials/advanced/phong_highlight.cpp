// The Phong highlight: its descriptor, its block, its two shading variants and its upgrade
// callback. Its dialog is in phong_highlight_dlg.cpp.
#include "phong_highlight.h"

#include <cmath>
#include "host/shaping.h"
#include "materials/advanced/shared/light_bias.h"
#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"

namespace {

const ShaderClassRow kPhongRow = {PHONG_HIGHLIGHT_CLASS_ID, IDS_PHONG_NAME, "PhongHighlight",
                                  kHighlightShaderCategory, 1};
StdPhongHighlightClassDesc phongDesc;

// The lobe values of the packet, read once per sample.
struct Lobe {
    float level, glossiness, soften, gain, bias;
    double exponent; // 2 ^ (10 glossiness)
};

Lobe ReadLobe(OtShadePacket& p) {
    Lobe l{p.f(hl_specular_level), p.f(hl_glossiness), p.f(hl_soften), p.f(hl_gain), p.lightBias, 0.0};
    l.exponent = std::pow(2.0, 10.0 * double(l.glossiness));
    return l;
}

// One light's share of the lobe: d = R.L (positive), k its diffuse coefficient.
float LobeShare(const Lobe& l, float d, float k) {
    k = LightBias(l.bias, k);
    // Soften: the lobe fades out over the coefficient range [0, soften).
    if (l.soften != 0.0f && l.soften > k) {
        float t = k / l.soften;
        d = d * t * (2.0f - t);
    }
    float p = float(std::pow(double(d), l.exponent));
    if (l.gain != 0.5f) p = gain(p, l.gain);
    return p;
}

// One light's term of the sum: Cl x lobe x level, when the light reaches the point on the mirror
// direction's side (d = R.L > 0).
template <class Light>
bool LightTerm(Light& light, ShadeContext& sc, Point3 N, const Point3& R, const Lobe& lobe, Color& term) {
    Color col;
    Point3 L;
    float NL, k;
    if (!light.Illuminate(sc, N, col, L, NL, k)) return false;
    float d = R % L;
    if (d <= 0.0f) return false;
    term = col * LobeShare(lobe, d, k) * lobe.level;
    return true;
}

} // namespace

ClassDesc2* GetPhongHighlightDesc() { return &phongDesc; }

StdPhongHighlightClassDesc::StdPhongHighlightClassDesc() : BuiltinShaderDesc(kPhongRow) {}

void* StdPhongHighlightClassDesc::Create(BOOL) { return NewShader<StdPhongHighlight>(); }

// clang-format off
static ParamBlockDesc2 phongBlock(
    0, "sh1_pb1", 0, &phongDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, 0,
    IDD_PHONG_HIGHLIGHT, IDS_PHONG_NAME, 0, 0, GetPhongDlgProc(),
    // id                 internal name        type            flags         local name
    hl_specular_color,    "specular_color",    TYPE_RGBA,      P_ANIMATABLE, IDS_HIGHLIGHT_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_PHONG_SPECULAR_COLOR, p_end,
    hl_specular_level,    "specular_level",    TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_LEVEL,
        p_default, 0.8f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PHONG_LEVEL_EDIT, IDC_PHONG_LEVEL_SPIN, 1.0f, p_end,
    hl_glossiness,        "glossiness",        TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_GLOSS,
        p_default, 0.5f, p_range, -1000.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PHONG_GLOSS_EDIT, IDC_PHONG_GLOSS_SPIN, 1.0f, p_end,
    hl_soften,            "soften",            TYPE_FLOAT,     P_ANIMATABLE, IDS_SOFTEN,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PHONG_SOFTEN_EDIT, IDC_PHONG_SOFTEN_SPIN, 0.01f, p_end,
    hl_gain,              "gain",              TYPE_FLOAT,     P_ANIMATABLE, IDS_GAIN,
        p_default, 0.5f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PHONG_GAIN_EDIT, IDC_PHONG_GAIN_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

StdPhongHighlight::StdPhongHighlight() { MakeShaderBlocks(); }

ClassDesc2* StdPhongHighlight::GetDesc() { return &phongDesc; }

// The engine's context takes its lights from its light list, those of the highlight loops with
// their specular weights; the host's context takes its lights that affect specular.
void StdPhongHighlight::Shade(OtShadePacket& p) {
    ShadeContext* sc = BeginHighlightShade(p);
    if (!sc) return;
    OstrelSContext* engine = p.engineContext;
    const Lobe lobe = ReadLobe(p);
    const Point3 Nn = sc->Normal(), R = sc->ReflectVector();
    Color S(0.0f, 0.0f, 0.0f), term;
    for (int i = 0; i < sc->nLights; ++i) {
        if (engine) {
            OstrelLightEntry* e = engine->lightList->Entry(i);
            if (InHighlightLoop(e) && LightTerm(*e, *sc, Nn, R, lobe, term)) S += term * e->SpecularWeight();
        } else {
            LightDesc* light = sc->Light(i);
            if (light && light->affectSpecular && LightTerm(*light, *sc, Nn, R, lobe, term)) S += term;
        }
    }
    EndHighlightShade(p, *sc, S);
}

RefTargetHandle StdPhongHighlight::Clone(RemapDir& remap) {
    return CloneShaderReferences(this, new StdPhongHighlight, remap);
}

PostLoadCallback* StdPhongHighlight::NewUpgradeCallback(int version) {
    return new PhongHighlightPLCB(this, version);
}
