// The "Ostrel Default" shader: its descriptor, its block, the shading model and the render
// set-up. Its dialog is in default_shader_dlg.cpp.
#include "default_shader.h"

#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"

namespace {

const ShaderClassRow kDefaultRow = {DEFAULT_SHADER_CLASS_ID, IDS_DEFAULT_NAME, "OShader", kBaseShaderCategory,
                                    1};
// Objects in one file are initialised in the order of their definition, so this stands after the
// row its constructor passes on and before the block that takes its address.
OMaxMainShaderTest2ClassDesc defaultDesc;

float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// Takes its argument by value because ClampMinMax changes the colour in place.
Color Clamp01(Color c) {
    c.ClampMinMax();
    return c;
}

// Each channel at least 0.
Color Positive(const Color& c) {
    // A NaN channel also becomes 0, since its comparison with 0 is false.
    return Color(c.r > 0.0f ? c.r : 0.0f, c.g > 0.0f ? c.g : 0.0f, c.b > 0.0f ? c.b : 0.0f);
}

const Color kWhite(1.0f, 1.0f, 1.0f);

} // namespace

ClassDesc2* GetDefaultShaderDesc() { return &defaultDesc; }

OMaxMainShaderTest2ClassDesc::OMaxMainShaderTest2ClassDesc() : BuiltinShaderDesc(kDefaultRow) {}

void* OMaxMainShaderTest2ClassDesc::Create(BOOL) { return NewShader<OMaxMainShaderTest2>(); }

// clang-format off
static ParamBlockDesc2 defaultBlock(
    0, "sh1_pb1", 0, &defaultDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, 0,
    IDD_DEFAULT_SHADER, IDS_DEFAULT_NAME, 0, 0, GetShdDlgProc(),
    // id                 internal name          type        flags         local name
    dflt_ambient_color,        "ambient_color",       TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_DEFAULT_AMBIENT_COLOR, p_end,
    dflt_luminosity_color,     "luminosity_color",    TYPE_RGBA,  P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_DEFAULT_LUMINOSITY_COLOR, p_end,
    dflt_Ka,                   "Ka",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DEFAULT_KA_EDIT, IDC_DEFAULT_KA_SPIN, 0.01f, p_end,
    dflt_Kd,                   "Kd",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DEFAULT_KD_EDIT, IDC_DEFAULT_KD_SPIN, 0.01f, p_end,
    dflt_Kl,                   "Kl",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DEFAULT_KL_EDIT, IDC_DEFAULT_KL_SPIN, 0.01f, p_end,
    dflt_reflect_comp_mode,    "reflect_comp_mode",   TYPE_INT,   0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_ui, TYPE_RADIO, 2, IDC_DEFAULT_BLEND, IDC_DEFAULT_ADDITIVE, p_end,
    dflt_reflect_color,        "reflect_color",       TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_DEFAULT_REFLECT_COLOR, p_end,
    dflt_Kr,                   "Kr",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DEFAULT_KR_EDIT, IDC_DEFAULT_KR_SPIN, 0.01f, p_end,
    dflt_ior_amount,           "ior_amount",          TYPE_FLOAT, P_ANIMATABLE, IDS_IOR,
        p_default, 1.55f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DEFAULT_IOR_EDIT, IDC_DEFAULT_IOR_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

OMaxMainShaderTest2::OMaxMainShaderTest2() { MakeShaderBlocks(); }

OMaxMainShaderTest2::~OMaxMainShaderTest2() {
    // The static dialog procedure must not keep a shader that is gone.
    if (GetShdDlgProc()->shader == this) GetShdDlgProc()->shader = nullptr;
}

ClassDesc2* OMaxMainShaderTest2::GetDesc() { return &defaultDesc; }

// A shadow pass sets only Oi and returns. Otherwise Ci is built up in layers, each working on the
// sum so far: ambient and diffuse, luminosity, refraction, then reflection. Changing the order
// changes the picture.
void OMaxMainShaderTest2::Shade(OtShadePacket& p) {
    if (p.shadowPass) {
        // What the surface lets through: nothing where it is opaque, else the absorbed
        // transmission less the reflected part.
        if (Mean(p.Tx) <= 0.0f) {
            p.Oi = kWhite;
            return;
        }
        // The reflected part is clamped to 0 to 1 so that kWhite - w cannot go negative. With an
        // absorbed transmission of 0.8 and w = 0.25, 0.6 passes and Oi is 0.4.
        Color w = Clamp01(p.f(dflt_Kr) * p.c(dflt_reflect_color));
        Color a = p.absorption(p.Tx);
        p.Oi = kWhite - Positive(a * (kWhite - w));
        return;
    }
    p.Oi = p.Os;
    // d = Kd Cs (diffuse(N) + extra diffuse light), left out for a black surface
    Color d(0.0f, 0.0f, 0.0f);
    // A black Cs would cancel the product anyway, so the test saves the work of gathering the
    // light.
    if (Mean(p.Cs) != 0.0f) d = p.f(dflt_Kd) * p.Cs * (p.diffuse(p.N) + p.extraDiffuse);
    // Must be complete before the luminosity is added, which scales with the room left: at Ci =
    // 0.7 a luminosity of 0.5 adds 0.15. Where Ci is already above 1, Positive stops the
    // luminosity from darkening it.
    p.Ci = p.f(dflt_Ka) * p.ambient() * p.c(dflt_ambient_color) + d;
    // Luminosity fills what is left below white.
    p.Ci += p.f(dflt_Kl) * p.c(dflt_luminosity_color) * Positive(kWhite - p.Ci);
    // Tx mixes per channel from the surface colour towards the refracted one, so a channel with Tx
    // = 1 keeps nothing of the light computed above.
    if (Mean(p.Tx) > 0.0f) {
        Color r = p.refracted_col(p.I, p.N, p.f(dflt_ior_amount), 1.0f, 1e30f);
        p.Ci += p.Tx * (r - p.Ci);
    }
    Color w = p.f(dflt_Kr) * p.c(dflt_reflect_color);
    Color R(0.0f, 0.0f, 0.0f);
    // With no reflection weight the reflected colour is not asked for; R stays black and, with w
    // at 0, both modes below leave Ci as it is.
    if (Mean(w) != 0.0f) R = p.reflected_col(p.I, p.N, p.c(dflt_reflect_color), 0);
    // With Ci = 0.8, w = 0.25 and R = 0.4, blending gives 0.7 and adding gives 0.9.
    if (reflectCompMode == 0)
        p.Ci += w * (R - p.Ci);
    else
        p.Ci += w * R;
}

// Uses the same products as Shade, so photons meet the surface that the camera rays see. Keep the
// two in step.
ULONG OMaxMainShaderTest2::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    photon.diffuse = p.f(dflt_Kd) * p.Cs;
    photon.reflect = p.f(dflt_Kr) * p.c(dflt_reflect_color);
    photon.transmit = p.Tx;
    photon.ior = p.f(dflt_ior_amount);
    return 0;
}

void OMaxMainShaderTest2::Update(TimeValue t, Interval&) { dialogTime = t; }

Interval OMaxMainShaderTest2::Validity(TimeValue t) {
    dialogTime = t;
    return FOREVER;
}

void OMaxMainShaderTest2::Reset() { defaultDesc.Reset(this, TRUE, TRUE); }

RefTargetHandle OMaxMainShaderTest2::Clone(RemapDir& remap) {
    // The new shader's constructor makes its own blocks before the references are cloned into it.
    return CloneShaderReferences(this, new OMaxMainShaderTest2, remap);
}

void OMaxMainShaderTest2::OnPreRender(TimeValue t) {
    // The parameter is not animatable, so one read holds for the whole render. Without a block the
    // mode keeps its last value, which starts as 0, blend.
    if (IParamBlock2* pb = GetParamBlockByID(0)) reflectCompMode = pb->GetInt(dflt_reflect_comp_mode, t);
}
