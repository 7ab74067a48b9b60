// "Volume": its descriptor, its two blocks and its material requirements.
#include "volume.h"

#include "resource.h"

namespace {

using VolumeDesc = LibShaderDescOf<Volume>;
VolumeDesc volumeDesc(kShaderClasses[kVolumeRow]);

const MtlSwatchIds kSwatches = {IDC_VOLUME_CS, IDS_CAPTION_DIFFUSE, IDC_VOLUME_OS, IDC_VOLUME_OS_LABEL};

} // namespace

ClassDesc2* GetVolumeDesc() { return &volumeDesc; }

// clang-format off
static ParamBlockDesc2 volumeSurfaceBlock(
    shvolume_pb1, "shvolume_pb1", 0, &volumeDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, shvolume_pb1,
    IDD_VOLUME_SURFACE, IDS_VOLUME_SURFACE_TITLE, 0, 0, nullptr,
    // id                      internal name          type            flags         local name
    vol_ambient_color,         "ambient_color",       TYPE_RGBA,      P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_AMBIENT, p_end,
    vol_luminosity_color,      "luminosity_color",    TYPE_RGBA,      P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_LUMINOSITY, p_end,
    vol_Ka,                    "Ka",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KA_EDIT, IDC_VOLUME_KA_SPIN, 0.01f, p_end,
    vol_Kd,                    "Kd",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KD_EDIT, IDC_VOLUME_KD_SPIN, 0.01f, p_end,
    vol_diffuse_blend,         "diffuse_blend",       TYPE_FLOAT,     0,            IDS_DIFFUSE_BLEND,
        p_default, 0.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_DIFFUSE_BLEND_EDIT, IDC_VOLUME_DIFFUSE_BLEND_SPIN, 0.01f, p_end,
    vol_Kl,                    "Kl",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KL_EDIT, IDC_VOLUME_KL_SPIN, 0.01f, p_end,
    vol_reflect_comp_mode,     "reflect_comp_mode",   TYPE_INT,       0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_RADIO, 2, IDC_VOLUME_BLEND, IDC_VOLUME_ADDITIVE, p_end,
    vol_reflect_color,         "reflect_color",       TYPE_RGBA,      P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_REFLECT, p_end,
    vol_Kr,                    "Kr",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KR_EDIT, IDC_VOLUME_KR_SPIN, 0.01f, p_end,
    vol_ior_amount,            "ior_amount",          TYPE_FLOAT,     P_ANIMATABLE, IDS_IOR,
        p_default, 1.55f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_IOR_EDIT, IDC_VOLUME_IOR_SPIN, 0.1f, p_end,
    vol_refraction_on,         "refraction_on",       TYPE_BOOL,      0,            IDS_REFRACTION_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_VOLUME_REFRACTION, p_end,
    // The march weights inner_col by the density and outer_col by the rest; each label names
    // the other.
    vol_inner_col,             "inner_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_OUTER_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    vol_outer_col,             "outer_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_INNER_COLOR,
        p_default, Color(0.5f, 0.5f, 1.0f), p_end,
    vol_specular_col,          "specular_col",        TYPE_RGBA,      P_ANIMATABLE, IDS_SPECULAR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    vol_specular_level,        "specular_level",      TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_LEVEL,
        p_default, 0.0f, p_range, 0.0f, 1e14f, p_end,
    vol_specular_gloss,        "specular_gloss",      TYPE_FLOAT,     P_ANIMATABLE, IDS_SPEC_GLOSS,
        p_default, 50.0f, p_range, 0.0f, 1e14f, p_end,
    p_end);

static ParamBlockDesc2 volumeBlock(
    shvolume_pb2, "shvolume_pb2", 0, &volumeDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, shvolume_pb2,
    IDD_VOLUME, IDS_VOLUME_TITLE, 0, 0, nullptr,
    // id                         internal name              type         flags         local name
    vol_volume_samples,           "volume_samples",          TYPE_INT,    P_ANIMATABLE, IDS_VOLUME_SAMPLES,
        p_default, 25, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SAMPLES_EDIT, IDC_VOLUME_SAMPLES_SPIN, 1.0f, p_end,
    vol_volume_density,           "volume_density",          TYPE_FLOAT,  P_ANIMATABLE, IDS_DENSITY,
        p_default, 0.1f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_DENSITY_EDIT, IDC_VOLUME_DENSITY_SPIN, 0.01f, p_end,
    vol_volume_opacity,           "volume_opacity",          TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_OPACITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_OPACITY_EDIT, IDC_VOLUME_OPACITY_SPIN, 0.01f, p_end,
    vol_volume_step_size,         "volume_step_size",        TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_STEP_SIZE,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_STEP_EDIT, IDC_VOLUME_STEP_SPIN, 0.01f, p_end,
    vol_volume_cutoff_opacity,    "volume_cutoff_opacity",   TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_CUTOFF,
        p_default, 0.95f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_CUTOFF_EDIT, IDC_VOLUME_CUTOFF_SPIN, 0.01f, p_end,
    vol_self_shadow_samples,      "self_shadow_samples",     TYPE_INT,    P_ANIMATABLE, IDS_SELF_SHADOW_SAMPLES,
        p_default, 6, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SHADOW_SAMPLES_EDIT, IDC_VOLUME_SHADOW_SAMPLES_SPIN, 1.0f, p_end,
    vol_self_shadow_bias,         "self_shadow_bias",        TYPE_FLOAT,  P_ANIMATABLE, IDS_SELF_SHADOW_BIAS,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_VOLUME_SHADOW_BIAS_EDIT, IDC_VOLUME_SHADOW_BIAS_SPIN, SPIN_AUTOSCALE, p_end,
    vol_shadow_density,           "shadow_density",          TYPE_FLOAT,  P_ANIMATABLE, IDS_SHADOW_DENSITY,
        p_default, 0.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_SHADOW_DENSITY_EDIT, IDC_VOLUME_SHADOW_DENSITY_SPIN, 0.01f, p_end,
    vol_noise_type,               "noise_type",              TYPE_INT,    0,            IDS_NOISE_TYPE,
        p_default, 1, p_range, 0, 2, p_ui, TYPE_INTLISTBOX, IDC_VOLUME_NOISE_TYPE, 0, p_end,
    vol_noise_size,               "noise_size",              TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_SIZE,
        p_default, 30.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_VOLUME_NOISE_SIZE_EDIT, IDC_VOLUME_NOISE_SIZE_SPIN, 0.01f, p_end,
    vol_noise_low,                "noise_low",               TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_LOW,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LOW_EDIT, IDC_VOLUME_LOW_SPIN, 0.01f, p_end,
    vol_noise_high,               "noise_high",              TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_HIGH,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_HIGH_EDIT, IDC_VOLUME_HIGH_SPIN, 0.01f, p_end,
    vol_noise_invert_on,          "noise_invert_on",         TYPE_BOOL,   0,            IDS_NOISE_INVERT,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_VOLUME_NOISE_INVERT, p_end,
    vol_noise_phase,              "noise_phase",             TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_PHASE,
        p_default, 0.0f, p_range, -9999999.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_PHASE_EDIT, IDC_VOLUME_PHASE_SPIN, 0.01f, p_end,
    vol_noise_levels,             "noise_levels",            TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_LEVELS,
        p_default, 1.0f, p_range, 1.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LEVELS_EDIT, IDC_VOLUME_LEVELS_SPIN, 0.01f, p_end,
    vol_in_self_illum,            "in_self_illum",           TYPE_FLOAT,  P_ANIMATABLE, IDS_IN_SELF_ILLUM,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_IN_ILLUM_EDIT, IDC_VOLUME_IN_ILLUM_SPIN, 0.01f, p_end,
    vol_out_self_illum,           "out_self_illum",          TYPE_FLOAT,  P_ANIMATABLE, IDS_OUT_SELF_ILLUM,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_OUT_ILLUM_EDIT, IDC_VOLUME_OUT_ILLUM_SPIN, 0.01f, p_end,
    vol_lambert_level,            "lambert_level",           TYPE_FLOAT,  P_ANIMATABLE, IDS_LAMBERT_LEVEL,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LAMBERT_EDIT, IDC_VOLUME_LAMBERT_SPIN, 0.01f, p_end,
    vol_grad_level,               "grad_level",              TYPE_FLOAT,  P_ANIMATABLE, IDS_GRAD_EFFECT,
        p_default, 0.2f, p_range, -1.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_GRAD_EDIT, IDC_VOLUME_GRAD_SPIN, 0.01f, p_end,
    vol_scene_shadow_level,       "scene_shadow_level",      TYPE_FLOAT,  P_ANIMATABLE, IDS_SCENE_SHADOW_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_SCENE_SHADOW_EDIT, IDC_VOLUME_SCENE_SHADOW_SPIN, 0.01f, p_end,
    vol_scene_shadow_samples,     "scene_shadow_samples",    TYPE_INT,    P_ANIMATABLE, IDS_SCENE_SHADOW_SAMPLES,
        p_default, 15, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SCENE_SAMPLES_EDIT, IDC_VOLUME_SCENE_SAMPLES_SPIN, 1.0f, p_end,
    // Its button belongs to the rollout's own procedure.
    vol_density_map,              "density_map",             TYPE_TEXMAP, 0,            IDS_DENSITY_MAP,
        p_end,
    p_end);
// clang-format on

Volume::Volume() { MakeShaderBlocks(); }

ClassDesc2* Volume::GetDesc() { return &volumeDesc; }

const MtlSwatchIds& Volume::Swatches() { return kSwatches; }

ULONG Volume::GetMtlRequirements() {
    IParamBlock2* pb = GetParamBlockByID(shvolume_pb1);
    return pb && pb->GetInt(vol_refraction_on, 0) ? 0 : Row().mtlRequirements;
}

RefTargetHandle Volume::Clone(RemapDir& remap) { return CloneInto(new Volume, remap); }
