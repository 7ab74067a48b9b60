// "Wax": its descriptor, its block, its rollout procedure and its shading.
#include "wax.h"

#include "resource.h"
#include "shading.h"
#include "velvet.h"

namespace {

using WaxDesc = LibShaderDescOf<Wax>;
// The single descriptor of this class: the block below registers with its address, and GetDesc and
// GetWaxDesc return that same address. It has to stay above waxBlock, since statics in one source
// file are constructed from top to bottom.
WaxDesc waxDesc(kShaderClasses[kWaxRow]);

// Swatches() returns a reference to this table, so it needs static lifetime.
const MtlSwatchIds kSwatches = {IDC_WAX_CS, IDS_CAPTION_DIFFUSE, IDC_WAX_OS, IDC_WAX_OS_LABEL};

// Parameter ids, not values: the helpers look the values up in the packet they are given. The
// order is positional. VelvetSheen takes the inner lobes group alone, VelvetReflectionWeight the
// whole table.
const VelvetReflectIds kReflect = {
    wax_Kr, wax_reflect_color, {wax_sheen_color, wax_backscatter, wax_edginess, wax_roughness}};

// These are the four parameters the block declares without P_ANIMATABLE. Shade reads them from the
// members named here, and everything else from the packet, so a new switch that Shade reads as a
// member needs a row in this table.
const SwitchCache<Wax> kCaches[] = {
    {kShaderBlock, wax_use_local_settings, &Wax::useLocalSettings},
    {kShaderBlock, wax_local_sample_rate, &Wax::localSampleRate},
    {kShaderBlock, wax_lock_reflect_to_sheen, &Wax::lockReflectToSheen},
    {kShaderBlock, wax_reflect_comp_mode, &Wax::reflectCompMode},
};

// Gathering rays get that much more subsurface light in place of the sheen and reflection.
constexpr float kGatherSubsurfaceBoost = 1.8f;
// Both the smallest deep point and the gap left when the shallow point has to be moved. Using one
// value for both keeps a moved shallow point from falling below 0.
constexpr float kMinDeepPoint = 0.0001f;

} // namespace

ClassDesc2* GetWaxDesc() { return &waxDesc; }

WaxShdDlgProc* GetWaxShdDlgProc() {
    // A function-local static is built on the first call. That call comes from the initialiser of
    // waxBlock, which therefore gets a finished object. Later callers share the same instance.
    static WaxShdDlgProc proc;
    return &proc;
}

// clang-format off
static ParamBlockDesc2 waxBlock(
    kShaderBlock, "sh1_pb1", 0, &waxDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_WAX, IDS_WAX_TITLE, 0, 0, GetWaxShdDlgProc(),
    // id                         internal name            type        flags         local name
    wax_ambient_color,            "ambient_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_WAX_AMBIENT, p_end,
    wax_sheen_color,              "sheen_color",           TYPE_RGBA,  P_ANIMATABLE, IDS_SHEEN,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_WAX_SHEEN, p_end,
    wax_luminosity_color,         "luminosity_color",      TYPE_RGBA,  P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_WAX_LUMINOSITY, p_end,
    wax_Ka,                       "Ka",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_KA_EDIT, IDC_WAX_KA_SPIN, 0.01f, p_end,
    wax_Kd,                       "Kd",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_KD_EDIT, IDC_WAX_KD_SPIN, 0.01f, p_end,
    wax_Ks,                       "Ks",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KS,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_KS_EDIT, IDC_WAX_KS_SPIN, 0.01f, p_end,
    wax_Kl,                       "Kl",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_KL_EDIT, IDC_WAX_KL_SPIN, 0.01f, p_end,
    wax_backscatter,              "backscatter",           TYPE_FLOAT, P_ANIMATABLE, IDS_BACKSCATTER,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_BACKSCATTER_EDIT, IDC_WAX_BACKSCATTER_SPIN, 0.01f, p_end,
    wax_edginess,                 "edginess",              TYPE_FLOAT, P_ANIMATABLE, IDS_EDGINESS,
        p_default, 20.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_EDGINESS_EDIT, IDC_WAX_EDGINESS_SPIN, 0.01f, p_end,
    wax_roughness,                "roughness",             TYPE_FLOAT, P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_ROUGHNESS_EDIT, IDC_WAX_ROUGHNESS_SPIN, 0.01f, p_end,
    wax_lock_reflect_to_sheen,    "lock_reflect_to_sheen", TYPE_BOOL,  0,            IDS_LOCK_REFLECT,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_WAX_LOCK, p_end,
    wax_reflect_comp_mode,        "reflect_comp_mode",     TYPE_INT,   0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_RADIO, 2, IDC_WAX_BLEND, IDC_WAX_ADDITIVE, p_end,
    wax_reflect_color,            "reflect_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_WAX_REFLECT, p_end,
    wax_Kr,                       "Kr",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_KR_EDIT, IDC_WAX_KR_SPIN, 0.01f, p_end,
    wax_shallow_color,            "shallow_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_SHALLOW_COLOR,
        p_default, Color(1.0f, 0.9f, 0.8f), p_ui, TYPE_COLORSWATCH, IDC_WAX_SHALLOW, p_end,
    wax_deep_color,               "deep_color",            TYPE_RGBA,  P_ANIMATABLE, IDS_DEEP_COLOR,
        p_default, Color(0.8f, 0.2f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_WAX_DEEP, p_end,
    wax_shallow_point,            "shallow_point",         TYPE_FLOAT, P_ANIMATABLE, IDS_SHALLOW_POINT,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_SHALLOW_POINT_EDIT, IDC_WAX_SHALLOW_POINT_SPIN, 0.01f, p_end,
    wax_deep_point,               "deep_point",            TYPE_FLOAT, P_ANIMATABLE, IDS_DEEP_POINT,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_DEEP_POINT_EDIT, IDC_WAX_DEEP_POINT_SPIN, 0.01f, p_end,
    wax_blend_bias,               "blend_bias",            TYPE_FLOAT, P_ANIMATABLE, IDS_BLEND_BIAS,
        p_default, 0.5f, p_range, 0.001f, 0.999f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_BLEND_BIAS_EDIT, IDC_WAX_BLEND_BIAS_SPIN, 0.01f, p_end,
    wax_thickness,                "thickness",             TYPE_FLOAT, P_ANIMATABLE, IDS_THICKNESS,
        p_default, 20.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_WAX_THICKNESS_EDIT, IDC_WAX_THICKNESS_SPIN, SPIN_AUTOSCALE, p_end,
    wax_intensity,                "intensity",             TYPE_FLOAT, P_ANIMATABLE, IDS_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_INTENSITY_EDIT, IDC_WAX_INTENSITY_SPIN, 0.01f, p_end,
    wax_use_local_settings,       "use_local_settings",    TYPE_BOOL,  0,            IDS_USE_LOCAL_SETTINGS,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_WAX_USE_LOCAL,
        p_enable_ctrls, 1, wax_local_sample_rate, p_end,
    wax_local_sample_rate,        "local_sample_rate",     TYPE_INT,   0,            IDS_LOCAL_SAMPLE_RATE,
        p_default, 10, p_range, 3, 64,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_WAX_SAMPLE_RATE_EDIT, IDC_WAX_SAMPLE_RATE_SPIN, 1.0f, p_end,
    wax_ior_amount,               "ior_amount",            TYPE_FLOAT, P_ANIMATABLE, IDS_IOR,
        p_default, 1.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_WAX_IOR_EDIT, IDC_WAX_IOR_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

Wax::Wax() { MakeShaderBlocks(); }

ClassDesc2* Wax::GetDesc() { return &waxDesc; }

const MtlSwatchIds& Wax::Swatches() { return kSwatches; }

// Keeps the shallow point from lying beyond the deep one, moving the shallow point when they
// cross. For example (0.8, 0.5) gives 0.4999 and 0.5, while (0.3, 0) gives 0 and 0.0001.
SubsurfacePoints PullApart(float shallowPoint, float deepPoint) {
    float deep = deepPoint < kMinDeepPoint ? kMinDeepPoint : deepPoint;
    // The comparison uses the raised deep point, not the argument; otherwise a shallow point could
    // still lie above the deep value returned.
    return {shallowPoint > deep ? deep - kMinDeepPoint : shallowPoint, deep};
}

// The diffuse light is computed first because its brightness decides how much subsurface light is
// added. The colour is then built up term by term, with the traced reflection last so that it is
// combined with the complete surface colour. Shadow queries and gathering rays leave early.
void Wax::Shade(OtShadePacket& p) {
    VelvetView view(p);
    if (p.shadowPass) {
        // A shadow query needs only the opacity, so it returns before any light, subsurface or
        // reflection work. The weight is the one the reflection uses at the end, which keeps
        // shadow and visible reflection in step.
        ShadowOpacity(p,
                      VelvetReflectionWeight(p, kReflect, view, lockReflectToSheen) * p.c(wax_reflect_color));
        return;
    }
    const bool sheenOn = !GatherRay(p);
    // Gathering rays skip the sheen and the reflection, and get the larger subsurface factor
    // instead.
    const float k = sheenOn ? 1.0f : kGatherSubsurfaceBoost;
    const Color sheen = sheenOn ? VelvetSheen(p, kReflect.lobes, view) : Color(0.0f, 0.0f, 0.0f);
    p.Oi = p.Os;
    // Kept in a variable because it serves twice: its mean sets the subsurface amount, and it is
    // itself a term of the colour.
    const Color dc = p.f(wax_Kd) * p.diffuse(p.N) * p.Cs;
    const float lum = Mean(dc);
    // Subsurface light fills what the diffuse light leaves dark. With intensity 1 and a mean of
    // 0.25 the amount is 0.75, or 1.35 on a gathering ray. At a mean of 1 or more it is 0, as the
    // factor would otherwise turn negative.
    const float amount = lum < 1.0f ? p.f(wax_intensity) * (1.0f - lum) * k : 0.0f;
    Color sss(0.0f, 0.0f, 0.0f);
    // With nothing to add, the scattering call is skipped and sss stays black.
    if (amount > 0.0f) {
        SubsurfacePoints at = PullApart(p.f(wax_shallow_point), p.f(wax_deep_point));
        sss = p.subsurface_scatter(p.I, p.N, p.c(wax_deep_color), p.c(wax_shallow_color), p.f(wax_thickness),
                                   amount, at.shallow, at.deep, p.f(wax_blend_bias), useLocalSettings,
                                   localSampleRate);
    }
    // This assigns p.Ci, so it must precede the steps that add to it. extraDiffuse is tinted by Cs
    // but is not part of dc, so it does not reduce the subsurface amount.
    p.Ci = p.f(wax_Ka) * p.ambient() * p.c(wax_ambient_color) + dc + p.extraDiffuse * p.Cs;
    AddLuminosity(p, p.c(wax_luminosity_color), p.f(wax_Kl));
    AddRefraction(p, p.f(wax_ior_amount));
    // Added after AddRefraction has run, so that call does not see these two terms in p.Ci.
    p.Ci += sss + p.f(wax_Ks) * sheen;
    if (!sheenOn) return;
    const Color reflectColor = p.c(wax_reflect_color);
    // A black reflection colour or a zero Kr ends the shade here, before the weight is computed or
    // a reflection composited.
    if (Mean(reflectColor) <= 0.0f || p.f(wax_Kr) <= 0.0f) return;
    float weight = VelvetReflectionWeight(p, kReflect, view, lockReflectToSheen);
    if (weight > 0.0f) CompositeReflection(p, weight * reflectColor, reflectCompMode);
}

ULONG Wax::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    // The ids are positional: diffuse level, reflection level, reflection colour, index of
    // refraction. Sheen and subsurface parameters are not passed on.
    return TailSurfaceProps(p, photon, {wax_Kd, wax_Kr, wax_reflect_color, wax_ior_amount});
}

// Must run before shading: Shade reads the cached members without looking at the block, so a
// changed switch takes effect only after the next call.
void Wax::OnPreRender(TimeValue t) { FillSwitchCaches(*this, kCaches, t); }

// The constructor has already made the new object's blocks when CloneInto receives it.
RefTargetHandle Wax::Clone(RemapDir& remap) { return CloneInto(new Wax, remap); }
