// "Lambert": its descriptor, its block and its shading.
#include "lambert.h"

#include "resource.h"
#include "shader_dlg.h"
#include "shading.h"

namespace {

using LambertDesc = LibShaderDescOf<Lambert>;
// One static descriptor serves the block below and each Lambert's GetDesc(), through which
// LibShader finds its class-table row.
LambertDesc lambertDesc(kShaderClasses[kLambertRow]);

// No opacity swatch in this rollout, hence the zero ids.
const MtlSwatchIds kSwatches = {IDC_LAMBERT_CS, IDS_CAPTION_DIFFUSE, 0, 0};

} // namespace

ClassDesc2* GetLambertDesc() { return &lambertDesc; }

// clang-format off
static ParamBlockDesc2 lambertBlock(
    kShaderBlock, "sh1_pb1", 0, &lambertDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_LAMBERT, IDS_LAMBERT_TITLE, 0, 0, GetShdDlgProc(),
    // id                internal name     type        flags         local name
    lmb_ambient_color,   "ambient_color",  TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_LAMBERT_AMBIENT, p_end,
    lmb_Ka,              "Ka",             TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_LAMBERT_KA_EDIT, IDC_LAMBERT_KA_SPIN, 0.01f, p_end,
    lmb_Kd,              "Kd",             TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_LAMBERT_KD_EDIT, IDC_LAMBERT_KD_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

Lambert::Lambert() { MakeShaderBlocks(); }

ClassDesc2* Lambert::GetDesc() { return &lambertDesc; }

const MtlSwatchIds& Lambert::Swatches() { return kSwatches; }

void Lambert::Shade(OtShadePacket& p) {
    p.Oi = p.Os;
    // Extra diffuse light is added outside Kd, so a Kd of 0 still leaves it visible.
    Color d = p.f(lmb_Kd) * p.diffuse(p.N) + p.extraDiffuse;
    // Ambient is added after Cs and is tinted by ambient_color alone. Per channel, with Cs 0.5, d
    // 0.7, Ka 1, ambient 0.2, ambient_color 0.5 and Os 0.5: (0.35 + 0.1) x 0.5 = 0.225. The
    // default black ambient_color removes the ambient term.
    p.Ci = (p.Cs * d + p.f(lmb_Ka) * p.ambient() * p.c(lmb_ambient_color)) * p.Os;
}

// Passing the id of Kd makes the surface properties use the same parameter as Shade.
ULONG Lambert::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    return DiffuseSurfaceProps(p, photon, lmb_Kd);
}

RefTargetHandle Lambert::Clone(RemapDir& remap) { return CloneInto(new Lambert, remap); }
