// "Velvet": its descriptor, its block, the Velvet lobes and its shading.
#include "velvet.h"

#include <algorithm>
#include <cmath>
#include "resource.h"
#include "shader_dlg.h"
#include "shading.h"

namespace {

using VelvetDesc = LibShaderDescOf<Velvet>;
// Has to stand above velvetBlock: the objects of one source file are built from top to bottom, and
// the block descriptor takes this address and registers with it while it is being built.
VelvetDesc velvetDesc(kShaderClasses[kVelvetRow]);

const MtlSwatchIds kSwatches = {IDC_VELVET_CS, IDS_CAPTION_DIFFUSE, IDC_VELVET_OS, IDC_VELVET_OS_LABEL};

// Filled by position, and all six ids have the same type, so a swapped pair would still compile
// and read the wrong parameter. The inner braces follow VelvetLobeIds: sheen colour, backscatter,
// edginess, roughness.
const VelvetReflectIds kReflect = {
    vel_Kr, vel_reflect_color, {vel_sheen_color, vel_backscatter, vel_edginess, vel_roughness}};

// Neither switch is animatable, so Shade reads plain members that OnPreRender fills from the
// block, not the packet. A row's id and member must belong together.
const SwitchCache<Velvet> kCaches[] = {
    {kShaderBlock, vel_lock_reflect_to_sheen, &Velvet::lockReflectToSheen},
    {kShaderBlock, vel_reflect_comp_mode, &Velvet::reflectCompMode},
};

} // namespace

ClassDesc2* GetVelvetDesc() { return &velvetDesc; }

// clang-format off
static ParamBlockDesc2 velvetBlock(
    kShaderBlock, "sh1_pb1", 0, &velvetDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_VELVET, IDS_VELVET_TITLE, 0, 0, GetVelvetShdDlgProc(),
    // id                         internal name            type        flags         local name
    vel_ambient_color,            "ambient_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VELVET_AMBIENT, p_end,
    vel_sheen_color,              "sheen_color",           TYPE_RGBA,  P_ANIMATABLE, IDS_SHEEN,
        p_default, Color(0.6f, 0.4f, 0.4f), p_ui, TYPE_COLORSWATCH, IDC_VELVET_SHEEN, p_end,
    vel_luminosity_color,         "luminosity_color",      TYPE_RGBA,  P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VELVET_LUMINOSITY, p_end,
    vel_Ka,                       "Ka",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_KA_EDIT, IDC_VELVET_KA_SPIN, 0.01f, p_end,
    vel_Kd,                       "Kd",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_KD_EDIT, IDC_VELVET_KD_SPIN, 0.01f, p_end,
    vel_Ks,                       "Ks",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KS,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_KS_EDIT, IDC_VELVET_KS_SPIN, 0.01f, p_end,
    vel_Kl,                       "Kl",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_KL_EDIT, IDC_VELVET_KL_SPIN, 0.01f, p_end,
    vel_backscatter,              "backscatter",           TYPE_FLOAT, P_ANIMATABLE, IDS_BACKSCATTER,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_BACKSCATTER_EDIT, IDC_VELVET_BACKSCATTER_SPIN, 0.01f, p_end,
    vel_edginess,                 "edginess",              TYPE_FLOAT, P_ANIMATABLE, IDS_EDGINESS,
        p_default, 20.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_EDGINESS_EDIT, IDC_VELVET_EDGINESS_SPIN, 0.01f, p_end,
    vel_roughness,                "roughness",             TYPE_FLOAT, P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_ROUGHNESS_EDIT, IDC_VELVET_ROUGHNESS_SPIN, 0.01f, p_end,
    vel_lock_reflect_to_sheen,    "lock_reflect_to_sheen", TYPE_BOOL,  0,            IDS_LOCK_REFLECT,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_VELVET_LOCK, p_end,
    vel_reflect_comp_mode,        "reflect_comp_mode",     TYPE_INT,   0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_RADIO, 2, IDC_VELVET_BLEND, IDC_VELVET_ADDITIVE, p_end,
    vel_reflect_color,            "reflect_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VELVET_REFLECT, p_end,
    vel_Kr,                       "Kr",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_KR_EDIT, IDC_VELVET_KR_SPIN, 0.01f, p_end,
    vel_ior_amount,               "ior_amount",            TYPE_FLOAT, P_ANIMATABLE, IDS_IOR,
        p_default, 1.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VELVET_IOR_EDIT, IDC_VELVET_IOR_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

VelvetView::VelvetView(const OtShadePacket& p) : V(-p.I) {
    // A normal turned away from the view gives a negative cosine, which clamps to 0 and so a sine
    // of 1. For N.V = 0.6 the sine is sqrt(1 - 0.36) = 0.8.
    float cv = std::clamp(p.N % V, 0.0f, 1.0f);
    sinV = std::sqrt(1.0f - cv * cv);
}

// A smaller roughness narrows the lobe. With the defaults, backscatter 0.1 and roughness 0.1, the
// exponent is 10, so x = 0.9 gives 0.1 * 0.349, about 0.035, and x = 1 the full 0.1.
float VelvetBack(float x, float backscatter, float roughness) {
    return backscatter * std::pow(x, 1.0f / roughness);
}

// At the default edginess of 20 a sine of 0.9 leaves about 0.12 and one of 0.8 about 0.01, so the
// lobe hugs the silhouette. Edginess 0 makes the power 1 for every s and leaves the bare cosine.
// The cosine is not clamped, so the result takes its sign.
float VelvetEdge(float s, float edginess, float cosine) { return std::pow(s, edginess) * cosine; }

// The edge's sine depends on the view alone, so it is biased once here and reused for each light;
// the back lobe's cosine changes with L and is biased per light.
VelvetSheenLobes::VelvetSheenLobes(OtShadePacket& p, const VelvetLobeIds& ids, const VelvetView& view)
    : sheenColor(p.c(ids.sheenColor)), backscatter(p.f(ids.backscatter)), edginess(p.f(ids.edginess)),
      roughness(p.f(ids.roughness)), edgeBase(Bias(p, view.sinV)), V(view.V) {}

// Reads L, Cl and the specular weight that the light loop has put in the packet, so it is only
// meaningful inside such a loop.
Color VelvetSheenLobes::operator()(const OtShadePacket& p) const {
    // The cosine is clamped before the bias, so a light on the far side of the view enters as 0.
    float back = VelvetBack(Bias(p, std::clamp(p.L % V, 0.0f, 1.0f)), backscatter, roughness);
    float edge = VelvetEdge(edgeBase, edginess, p.N % p.L);
    return sheenColor * p.Cl * ((back + edge) * p.lightSpecularWeight);
}

Color VelvetSheen(OtShadePacket& p, const VelvetLobeIds& ids, const VelvetView& view) {
    VelvetSheenLobes lobes(p, ids, view);
    Color sum;
    ForEachLight(p, [&] { sum += lobes(p); });
    return sum;
}

// Unlocked, the lobes are never evaluated. Locked, the mirror direction R stands in for the light.
// With the default lobes and Kr 1, a head-on view has R.V = 1 and sine 0, so the weight is 0.1; at
// N.V = 0.1, R.V clamps to 0 and the edge gives about 0.9 * 0.1 = 0.09.
float VelvetReflectionWeight(OtShadePacket& p, const VelvetReflectIds& ids, const VelvetView& view,
                             int locked) {
    float Kr = p.f(ids.Kr);
    if (!locked) return Kr;
    Point3 R = ReflectVector(p);
    float back =
        VelvetBack(std::clamp(R % view.V, 0.0f, 1.0f), p.f(ids.lobes.backscatter), p.f(ids.lobes.roughness));
    return Kr * (back + VelvetEdge(view.sinV, p.f(ids.lobes.edginess), p.N % R));
}

Velvet::Velvet() { MakeShaderBlocks(); }

ClassDesc2* Velvet::GetDesc() { return &velvetDesc; }

const MtlSwatchIds& Velvet::Swatches() { return kSwatches; }

void Velvet::Shade(OtShadePacket& p) {
    VelvetView view(p);
    // A shadow query needs only the opacity, so it leaves before any light is evaluated. The view
    // is built above because the locked weight needs it here too.
    if (p.shadowPass) {
        ShadowOpacity(p,
                      VelvetReflectionWeight(p, kReflect, view, lockReflectToSheen) * p.c(vel_reflect_color));
        return;
    }
    Color sheen = VelvetSheen(p, kReflect.lobes, view);
    p.Oi = p.Os;
    // This assigns Ci, while the steps below build on it, so it has to come before them.
    p.Ci =
        p.Cs * p.Os *
        (p.f(vel_Kd) * p.diffuse(p.N) + p.f(vel_Ka) * p.ambient() * p.c(vel_ambient_color) + p.extraDiffuse);
    AddLuminosity(p, p.c(vel_luminosity_color), p.f(vel_Kl));
    AddRefraction(p, p.f(vel_ior_amount));
    // Added after the refraction and without the factor Os that the diffuse part carries, so a low
    // opacity does not dim the sheen.
    p.Ci += p.f(vel_Ks) * sheen;
    Color reflectColor = p.c(vel_reflect_color);
    // The default reflect_color is black, so a new material stops here.
    if (Mean(reflectColor) <= 0.0f) return;
    float weight = VelvetReflectionWeight(p, kReflect, view, lockReflectToSheen);
    if (weight > 0.0f) CompositeReflection(p, weight * reflectColor, reflectCompMode);
}

// Runs outside Shade but uses the same cached lock, so it too relies on OnPreRender having run.
ULONG Velvet::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    photon.diffuse = p.f(vel_Kd) * p.Cs;
    Color c = p.f(vel_Kr) * p.c(vel_reflect_color);
    // The locked case starts again from reflect_color instead of c, because the weight already
    // contains Kr. With Kr = 0.5 and lobes of 0.2 it gives 0.1 of the colour; starting from c
    // would apply Kr twice and give 0.05.
    if (Mean(c) <= 0.0f)
        photon.reflect = Color(0.0f, 0.0f, 0.0f);
    else if (lockReflectToSheen)
        photon.reflect = p.c(vel_reflect_color) * VelvetReflectionWeight(p, kReflect, VelvetView(p), 1);
    else
        photon.reflect = c;
    photon.transmit = p.Tx;
    photon.ior = p.f(vel_ior_amount);
    return 0;
}

void Velvet::OnPreRender(TimeValue t) { FillSwitchCaches(*this, kCaches, t); }

RefTargetHandle Velvet::Clone(RemapDir& remap) { return CloneInto(new Velvet, remap); }
