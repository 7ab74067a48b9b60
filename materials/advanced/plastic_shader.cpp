// The "Plastic" shader: its descriptor, then its block, then the shading model.
#include "plastic_shader.h"

#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"

namespace {

// Describes a shader class to the host, declares its parameter block and implements its shading.
// Shading takes parameter values from the packet by id, so Update has nothing to evaluate and only
// maintains a validity interval. The objects at file scope are built from top to bottom: the
// descriptor reads this row in its constructor, and the block description takes the descriptor's
// address, so the three must stay in this order.
const ShaderClassRow kPlasticRow = {PLASTIC_SHADER_CLASS_ID, IDS_PLASTIC_NAME, "OShader", kBaseShaderCategory,
                                    0};
OMaxMainShaderTest1ClassDesc plasticDesc;

} // namespace

ClassDesc2* GetPlasticShaderDesc() { return &plasticDesc; }

OMaxMainShaderTest1ClassDesc::OMaxMainShaderTest1ClassDesc() : BuiltinShaderDesc(kPlasticRow) {}

void* OMaxMainShaderTest1ClassDesc::Create(BOOL) { return NewShader<OMaxMainShaderTest1>(); }

// clang-format off
static ParamBlockDesc2 plasticBlock(
    0, "sh1_pb1", 0, &plasticDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, 0,
    IDD_PLASTIC_SHADER, IDS_PLASTIC_TITLE, 0, 0, nullptr,
    // id               internal name        type        flags         local name
    sh_Ka,              "sh_Ka",             TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PLASTIC_KA_EDIT, IDC_PLASTIC_KA_SPIN, 0.01f, p_end,
    sh_Kd,              "sh_Kd",             TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PLASTIC_KD_EDIT, IDC_PLASTIC_KD_SPIN, 0.01f, p_end,
    sh_Ks,              "sh_Ks",             TYPE_FLOAT, P_ANIMATABLE, IDS_KS,
        p_default, 1.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PLASTIC_KS_EDIT, IDC_PLASTIC_KS_SPIN, 0.01f, p_end,
    sh_roughness,       "sh_roughness",      TYPE_FLOAT, P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PLASTIC_ROUGHNESS_EDIT, IDC_PLASTIC_ROUGHNESS_SPIN, 0.01f, p_end,
    sh_specularcolor,   "sh_specularcolor",  TYPE_RGBA,  P_ANIMATABLE, IDS_SPECULAR_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_PLASTIC_SPECULAR_COLOR, p_end,
    p_end);
// clang-format on

OMaxMainShaderTest1::OMaxMainShaderTest1() { MakeShaderBlocks(); }

ClassDesc2* OMaxMainShaderTest1::GetDesc() { return &plasticDesc; }

void OMaxMainShaderTest1::Shade(OtShadePacket& p) {
    p.Oi = p.Os;
    Point3 V = -p.I;
    Color s = p.specular(p.N, V, double(p.f(sh_roughness)));
    // Only the ambient and diffuse part is tinted by Cs; the highlight keeps its own colour, and
    // Os scales both. With Os 0.5, Cs 0.8, all factors 1, ambient 0.1, diffuse 0.5 and a white
    // highlight of 0.2, the result is 0.5 * (0.8 * 0.6 + 0.2) = 0.34.
    p.Ci = p.Os * (p.Cs * (p.f(sh_Ka) * p.ambient() + p.f(sh_Kd) * p.diffuse(p.N)) +
                   s * p.c(sh_specularcolor) * p.f(sh_Ks));
}

ULONG OMaxMainShaderTest1::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    // Unlike Ci this is not scaled by Os.
    photon.diffuse = p.f(sh_Kd) * p.Cs;
    return 0;
}

void OMaxMainShaderTest1::Update(TimeValue t, Interval& valid) {
    // FOREVER contains any time, so once set it passes this test and leaves the caller's interval
    // as it was.
    if (!ivalid.InInterval(t)) ivalid = FOREVER;
    valid &= ivalid;
}

Interval OMaxMainShaderTest1::Validity(TimeValue t) {
    // Update intersects with what it is given, so starting from FOREVER makes the result exactly
    // ivalid.
    Interval v = FOREVER;
    Update(t, v);
    return v;
}

void OMaxMainShaderTest1::Reset() { plasticDesc.Reset(this, FALSE, TRUE); }

RefTargetHandle OMaxMainShaderTest1::Clone(RemapDir& remap) {
    // The constructor has already made the copy's own blocks when CloneShaderReferences receives
    // it.
    return CloneShaderReferences(this, new OMaxMainShaderTest1, remap);
}
