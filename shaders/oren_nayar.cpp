// "Oren-Nayar": its descriptor, its block, its lobe and its shading.
#include "oren_nayar.h"

#include <algorithm>
#include <cmath>
#include "resource.h"
#include "shader_dlg.h"
#include "shading.h"

namespace {

using OrenNayarDesc = LibShaderDescOf<OrenNayar>;
OrenNayarDesc orenNayarDesc(kShaderClasses[kOrenNayarRow]);

// Unlike the plain diffuse shaders, this rollout has an opacity swatch, whose label UpdateOsSwatch
// switches between opacity and transparency.
const MtlSwatchIds kSwatches = {IDC_ON_CS, IDS_CAPTION_DIFFUSE, IDC_ON_OS, IDC_ON_OS_LABEL};

// Shade reads the composite mode from this member, not from the packet; a new switch cached the
// same way needs a row here.
const SwitchCache<OrenNayar> kCaches[] = {
    {kShaderBlock, on_reflect_comp_mode, &OrenNayar::reflectCompMode},
};

} // namespace

ClassDesc2* GetOrenNayarDesc() { return &orenNayarDesc; }

// clang-format off
static ParamBlockDesc2 orenNayarBlock(
    kShaderBlock, "sh1_pb1", 0, &orenNayarDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_ORENNAYAR, IDS_ORENNAYAR_TITLE, 0, 0, GetONBShdDlgProc(),
    // id                    internal name          type        flags         local name
    on_ambient_color,        "ambient_color",       TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ON_AMBIENT, p_end,
    on_luminosity_color,     "luminosity_color",    TYPE_RGBA,  P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ON_LUMINOSITY, p_end,
    on_roughness,            "roughness",           TYPE_FLOAT, P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.5f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_ROUGHNESS_EDIT, IDC_ON_ROUGHNESS_SPIN, 0.01f, p_end,
    on_Ka,                   "Ka",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_KA_EDIT, IDC_ON_KA_SPIN, 0.01f, p_end,
    on_Kd,                   "Kd",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_KD_EDIT, IDC_ON_KD_SPIN, 0.01f, p_end,
    on_Kl,                   "Kl",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_KL_EDIT, IDC_ON_KL_SPIN, 0.01f, p_end,
    on_reflect_comp_mode,    "reflect_comp_mode",   TYPE_INT,   0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_RADIO, 2, IDC_ON_BLEND, IDC_ON_ADDITIVE, p_end,
    on_reflect_color,        "reflect_color",       TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ON_REFLECT, p_end,
    on_Kr,                   "Kr",                  TYPE_FLOAT, P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_KR_EDIT, IDC_ON_KR_SPIN, 0.01f, p_end,
    on_ior_amount,           "ior_amount",          TYPE_FLOAT, P_ANIMATABLE, IDS_IOR,
        p_default, 1.55f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ON_IOR_EDIT, IDC_ON_IOR_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

OrenNayarLobe::OrenNayarLobe(float roughness, const Point3& N, const Point3& V) {
    // Roughness 0 gives a = 1 and b = 0, which is plain N.L. The default 0.5 gives s = 0.25, a =
    // 0.784 and b = 0.331.
    float s = roughness * roughness;
    a = 1.0f - 0.5f * s / (s + 0.33f);
    b = 0.45f * s / (s + 0.09f);
    float cv = ClampCosine(N % V);
    thetaR = std::acos(cv);
    // Taking away the part along N leaves the view's direction in the tangent plane; this relies
    // on N and V being unit vectors.
    Vp = Normalize(V - N * cv);
}

// N.L (a + b max(0, Lp.Vp) sin(alpha) tan(beta))
float OrenNayarLobe::operator()(const Point3& N, const Point3& L, float NdotL) const {
    float thetaI = std::acos(ClampCosine(NdotL));
    Point3 Lp = Normalize(L - N * NdotL);
    // Cosine of the azimuth between light and view. Lights on the far side from the viewer are
    // held at 0 and get only the a term.
    float cosPhi = std::max(0.0f, Lp % Vp);
    // The tangent takes the smaller angle, which keeps it from growing without bound unless both
    // directions graze the surface. With L at 30 and V at 60 degrees in the same azimuth, sin 60 x
    // tan 30 = 0.5, so default roughness gives 0.866 x (0.784 + 0.331 x 0.5) = 0.823.
    float alpha = std::max(thetaI, thetaR), beta = std::min(thetaI, thetaR);
    return NdotL * (a + b * cosPhi * std::sin(alpha) * std::tan(beta));
}

OrenNayar::OrenNayar() { MakeShaderBlocks(); }

ClassDesc2* OrenNayar::GetDesc() { return &orenNayarDesc; }

const MtlSwatchIds& OrenNayar::Swatches() { return kSwatches; }

void OrenNayar::Shade(OtShadePacket& p) {
    // Worked out before the branch because both the shadow opacity and the reflection need it.
    Color rc = p.f(on_Kr) * p.c(on_reflect_color);
    if (p.shadowPass) {
        ShadowOpacity(p, rc);
        return;
    }
    OrenNayarLobe lobe(p.f(on_roughness), p.N, -Normalize(p.I));
    Color sum;
    // The lobe already contains N.L, so multiplying by p.NdotL here would count it twice.
    ForEachLight(p, [&] { sum += p.Cl * (lobe(p.N, p.L, p.NdotL) * p.lightDiffuseWeight); });
    // Extra diffuse light is outside Kd, while Cs tints the ambient term too. This assignment
    // replaces Ci, so it has to come before the tail calls below.
    p.Ci = p.Cs * (p.f(on_Kd) * sum + p.f(on_Ka) * p.ambient() * p.c(on_ambient_color) + p.extraDiffuse);
    AddLuminosity(p, p.c(on_luminosity_color), p.f(on_Kl));
    AddRefraction(p, p.f(on_ior_amount));
    AddReflection(p, rc, reflectCompMode);
    p.Oi = p.Os;
}

ULONG OrenNayar::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    // These are parameter ids, not values, so their order matters: exchanging Kd and Kr would
    // still compile.
    return TailSurfaceProps(p, photon, {on_Kd, on_Kr, on_reflect_color, on_ior_amount});
}

// Must run before Shade for the chosen mode to count; until then reflectCompMode stays 0, which is
// blend. The parameter is not animatable, so one read per render set-up is enough.
void OrenNayar::OnPreRender(TimeValue t) { FillSwitchCaches(*this, kCaches, t); }

RefTargetHandle OrenNayar::Clone(RemapDir& remap) { return CloneInto(new OrenNayar, remap); }
