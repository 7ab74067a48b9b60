// "Glow Worm": its descriptor, its block and its shading.
#include "glow_worm.h"

#include <algorithm>
#include "resource.h"
#include "shader_dlg.h"
#include "shading.h"

namespace {

using GlowWormDesc = LibShaderDescOf<GlowWorm>;
// The parameter block below takes this object's address, and LibShader::Row() reads requirements
// and default colours through it, so the row index must be this class's own.
GlowWormDesc glowWormDesc(kShaderClasses[kGlowWormRow]);

// The two zeros say that the rollout has no opacity swatch or label; UpdateOsSwatch returns early
// on them.
const MtlSwatchIds kSwatches = {IDC_GLOWWORM_CS, IDS_CAPTION_DIFFUSE, 0, 0};

// The glow is gone once the lit colour's mean reaches 1 / kGlowFade.
constexpr float kGlowFade = 1.75f;
// Share of the incandescence colour that an unlit surface shows at glow_level 1, before Cs tints
// it.
constexpr float kGlowStrength = 0.4f;

} // namespace

ClassDesc2* GetGlowWormDesc() { return &glowWormDesc; }

// clang-format off
static ParamBlockDesc2 glowWormBlock(
    kShaderBlock, "sh1_pb1", 0, &glowWormDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_GLOWWORM, IDS_GLOWWORM_TITLE, 0, 0, GetGlowWormShdDlgProc(),
    // id                     internal name           type        flags         local name
    gw_ambient_color,         "ambient_color",        TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_GLOWWORM_AMBIENT, p_end,
    gw_Ka,                    "Ka",                   TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOWWORM_KA_EDIT, IDC_GLOWWORM_KA_SPIN, 0.01f, p_end,
    gw_Kd,                    "Kd",                   TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOWWORM_KD_EDIT, IDC_GLOWWORM_KD_SPIN, 0.01f, p_end,
    gw_incandescence_color,   "incandescence_color",  TYPE_RGBA,  P_ANIMATABLE, IDS_INCANDESCENCE,
        p_default, Color(0.878f, 1.0f, 0.69f), p_ui, TYPE_COLORSWATCH, IDC_GLOWWORM_INCANDESCENCE, p_end,
    gw_glow_level,            "glow_level",           TYPE_FLOAT, P_ANIMATABLE, IDS_GLOW_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOWWORM_GLOW_EDIT, IDC_GLOWWORM_GLOW_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

GlowWorm::GlowWorm() { MakeShaderBlocks(); }

ClassDesc2* GlowWorm::GetDesc() { return &glowWormDesc; }

const MtlSwatchIds& GlowWorm::Swatches() { return kSwatches; }

void GlowWorm::Shade(OtShadePacket& p) {
    Color sum;
    ForEachLight(p, [&] { sum += p.Cl * p.NdotL * p.lightDiffuseWeight; });
    sum += p.extraDiffuse;
    // Extra diffuse light joined the sum above, so Kd scales it too, and the ambient part counts
    // as light when the glow is faded.
    Color t = p.f(gw_Kd) * sum + p.f(gw_Ka) * p.ambient() * p.c(gw_ambient_color);
    // A mean of 0.2 gives lum 0.35, so 0.65 x 0.4 = 0.26 of the incandescence remains; from a mean
    // of about 0.571 nothing does. Without the upper clamp, brighter light would make the glow
    // negative and darken the surface.
    float lum = std::clamp(Mean(t) * kGlowFade, 0.0f, 1.0f);
    Color glow = (1.0f - lum) * kGlowStrength * p.c(gw_incandescence_color) * p.f(gw_glow_level);
    // Cs multiplies the glow as well as the light, so a black Cs shows no incandescence whatever
    // glow_level is.
    p.Ci = p.Cs * (t + glow);
    p.Oi = p.Os;
    // Oi must already be set here, because the colour is stored multiplied by opacity.
    p.Ci = p.Ci * p.Oi;
}

ULONG GlowWorm::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    return DiffuseSurfaceProps(p, photon, gw_Kd);
}

RefTargetHandle GlowWorm::Clone(RemapDir& remap) { return CloneInto(new GlowWorm, remap); }
