// "Ghost": its descriptor, its block and its shading.
#include "ghost.h"

#include <algorithm>
#include "resource.h"
#include "shader_dlg.h"
#include "shading.h"

namespace {

using GhostDesc = LibShaderDescOf<Ghost>;
GhostDesc ghostDesc(kShaderClasses[kGhostRow]);

const MtlSwatchIds kSwatches = {IDC_GHOST_CS, IDS_CAPTION_DIFFUSE, 0, 0};

// A probe that meets the surface closer than this sees no thickness at all.
constexpr float kThinnest = 0.0001f;

} // namespace

ClassDesc2* GetGhostDesc() { return &ghostDesc; }

// clang-format off
static ParamBlockDesc2 ghostBlock(
    kShaderBlock, "sh1_pb1", 0, &ghostDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_GHOST, IDS_GHOST_TITLE, 0, 0, GetGhostShdDlgProc(),
    // id                internal name     type        flags         local name
    gh_ambient_color,    "ambient_color",  TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_GHOST_AMBIENT, p_end,
    gh_Ka,               "Ka",             TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GHOST_KA_EDIT, IDC_GHOST_KA_SPIN, 0.01f, p_end,
    gh_Kd,               "Kd",             TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GHOST_KD_EDIT, IDC_GHOST_KD_SPIN, 0.01f, p_end,
    gh_fog_range,        "fog_range",      TYPE_FLOAT, P_ANIMATABLE, IDS_FOG_RANGE,
        p_default, 30.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_GHOST_FOG_EDIT, IDC_GHOST_FOG_SPIN, SPIN_AUTOSCALE, p_end,
    gh_illum_effect,     "illum_effect",   TYPE_FLOAT, P_ANIMATABLE, IDS_ILLUM_EFFECT,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GHOST_ILLUM_EDIT, IDC_GHOST_ILLUM_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

Ghost::Ghost() { MakeShaderBlocks(); }

ClassDesc2* Ghost::GetDesc() { return &ghostDesc; }

const MtlSwatchIds& Ghost::Swatches() { return kSwatches; }

void Ghost::Shade(OtShadePacket& p) {
    const Color black(0.0f, 0.0f, 0.0f);
    if (BackFace(p)) {
        p.Ci = p.Oi = black;
        return;
    }
    if (p.shadowPass) {
        // I.N is negative where the surface faces the ray; an opacity outside [0, 1] would make
        // the shadow brighter than the light.
        float o = p.f(gh_Kd) * (p.I % p.N);
        p.Oi = Clamp01(Color(o, o, o));
        p.Ci = black;
        return;
    }
    // The path through the object up to the fog range; fog_range 0 is opaque without a division.
    float range = p.f(gh_fog_range), t = 0.0f, o = 1.0f;
    Point3 hit;
    ULONG id = 0;
    if (p.ray_probe(p.P, p.I, 0.0f, range, hit, t, id, 1) && t < range)
        o = t < kThinnest ? 0.0f : std::min(t / range, 1.0f);
    p.Ci = p.Cs;
    Color light(1.0f, 1.0f, 1.0f);
    float k = 1.0f, w = p.f(gh_illum_effect);
    if (w > 0.0f) {
        Color c = Clamp01(p.f(gh_Kd) * p.diffuse(p.N) + p.extraDiffuse +
                          p.f(gh_Ka) * p.ambient() * p.c(gh_ambient_color));
        light = c * w + (1.0f - w);
        k = (1.0f - w) + w * std::min(Mean(c), 1.0f);
    }
    p.Ci = p.Ci * light;
    p.Oi = o * p.Os * k;
    p.Ci = p.Ci * p.Oi;
}

RefTargetHandle Ghost::Clone(RemapDir& remap) { return CloneInto(new Ghost, remap); }
