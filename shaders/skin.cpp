// "Skin": its descriptor, its block and its render set-up. Its shading is in skin_shade.cpp, its
// rollout procedure in skin_dlg.cpp.
#include "skin.h"

#include "resource.h"

namespace {

using OtSkinDesc = LibShaderDescOf<OtSkin>;
// The one descriptor of the class: GetOtSkinDesc and OtSkin::GetDesc both hand out its address,
// and the parameter block below is declared against it. Its Create makes an OtSkin whatever the
// loading argument, and yields nullptr when memory runs out.
OtSkinDesc skinDesc(kShaderClasses[kSkinRow]);

// The two zeros stand for the opacity swatch this rollout does not have, so ColorChanged in the
// base procedure reacts to IDC_SKIN_CS alone.
const MtlSwatchIds kSwatches = {IDC_SKIN_CS, IDS_CAPTION_SKIN, 0, 0};

// Pairs each switch or count of the block with the int member that holds it during a render. All
// six parameters are declared without P_ANIMATABLE, so one read per render set-up is enough. A new
// switch needs a row here as well as a member; without the row the member would stay at its
// initial 0. The illumination radius is a float, does not fit these int members and is read
// separately in OnPreRender.
const SwitchCache<OtSkin> kCaches[] = {
    {kShaderBlock, skin_reflections_on, &OtSkin::reflectionsOn},
    {kShaderBlock, skin_sss_local_settings, &OtSkin::sssLocalSettings},
    {kShaderBlock, skin_subdermal_on, &OtSkin::subdermalOn},
    {kShaderBlock, skin_sss_on, &OtSkin::sssOn},
    {kShaderBlock, skin_illum_samples, &OtSkin::illumSamples},
    {kShaderBlock, skin_sss_sample_rate, &OtSkin::sssSampleRate},
};

} // namespace

// Points to a static object that callers must not delete.
ClassDesc2* GetOtSkinDesc() { return &skinDesc; }

// clang-format off
static ParamBlockDesc2 skinBlock(
    kShaderBlock, "sh1_pb1", 0, &skinDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_SKIN, IDS_SKIN_TITLE, 0, 0, GetSkinShdDlgProc(),
    // id                        internal name            type        flags         local name
    skin_ambient_color,          "ambient_color",         TYPE_RGBA,  P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_SKIN_AMBIENT, p_end,
    skin_Ka,                     "Ka",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_KA_EDIT, IDC_SKIN_KA_SPIN, 0.01f, p_end,
    skin_Kd,                     "Kd",                    TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_KD_EDIT, IDC_SKIN_KD_SPIN, 0.01f, p_end,
    skin_subdermal_on,           "subdermal_on",          TYPE_BOOL,  0,            IDS_SUBDERMAL_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_SKIN_SUBDERMAL_ON, p_end,
    skin_subdermal_color,        "subdermal_color",       TYPE_RGBA,  P_ANIMATABLE, IDS_SUB_COLOR,
        p_default, Color(0.345f, 0.04f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_SKIN_SUBDERMAL, p_end,
    skin_subdermal_intensity,    "subdermal_intensity",   TYPE_FLOAT, P_ANIMATABLE, IDS_SUB_INTENSITY,
        p_default, 0.5f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_SUB_INTENSITY_EDIT, IDC_SKIN_SUB_INTENSITY_SPIN, 0.01f, p_end,
    skin_cs_blend,               "cs_blend",              TYPE_FLOAT, P_ANIMATABLE, IDS_CS_BLEND,
        p_default, 0.5f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_CS_BLEND_EDIT, IDC_SKIN_CS_BLEND_SPIN, 0.01f, p_end,
    skin_illum_samples,          "illum_samples",         TYPE_INT,   0,            IDS_ILLUM_SAMPLES,
        p_default, 1, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_SKIN_ILLUM_SAMPLES_EDIT, IDC_SKIN_ILLUM_SAMPLES_SPIN, 1.0f, p_end,
    skin_illum_radius,           "illum_radius",          TYPE_FLOAT, 0,            IDS_ILLUM_RADIUS,
        p_default, 4.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_ILLUM_RADIUS_EDIT, IDC_SKIN_ILLUM_RADIUS_SPIN, 0.01f, p_end,
    skin_cell_size,              "cell_size",             TYPE_FLOAT, P_ANIMATABLE, IDS_CELL_SIZE,
        p_default, 0.05f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_CELL_SIZE_EDIT, IDC_SKIN_CELL_SIZE_SPIN, 0.01f, p_end,
    skin_cell_bump_amt,          "cell_bump_amt",         TYPE_FLOAT, P_ANIMATABLE, IDS_CELL_BUMP_AMT,
        p_default, 0.03f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_CELL_BUMP_EDIT, IDC_SKIN_CELL_BUMP_SPIN, 0.01f, p_end,
    skin_swirl_size,             "swirl_size",            TYPE_FLOAT, P_ANIMATABLE, IDS_SWIRL_SIZE,
        p_default, 20.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_SWIRL_SIZE_EDIT, IDC_SKIN_SWIRL_SIZE_SPIN, 0.01f, p_end,
    skin_swirl_amt,              "swirl_amt",             TYPE_FLOAT, P_ANIMATABLE, IDS_SWIRL_AMOUNT,
        p_default, 0.35f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_SWIRL_AMT_EDIT, IDC_SKIN_SWIRL_AMT_SPIN, 0.01f, p_end,
    skin_specular_color,         "specular_color",        TYPE_RGBA,  P_ANIMATABLE, IDS_SPECULAR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_SKIN_SPECULAR, p_end,
    skin_reflections_on,         "reflections_on",        TYPE_BOOL,  0,            IDS_REFLECTIONS_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_SKIN_REFLECTIONS, p_end,
    skin_oiliness,               "oiliness",              TYPE_FLOAT, P_ANIMATABLE, IDS_OILINESS,
        p_default, 0.5f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_OILINESS_EDIT, IDC_SKIN_OILINESS_SPIN, 0.01f, p_end,
    skin_wetness,                "wetness",               TYPE_FLOAT, P_ANIMATABLE, IDS_WETNESS,
        p_default, 0.2f, p_range, 0.0f, 0.999999f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_WETNESS_EDIT, IDC_SKIN_WETNESS_SPIN, 0.01f, p_end,
    skin_sss_on,                 "sss_on",                TYPE_BOOL,  0,            IDS_DEEP_SCATTERING_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_SKIN_SSS_ON, p_end,
    skin_sss_intensity,          "sss_intensity",         TYPE_FLOAT, P_ANIMATABLE, IDS_SSS_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SKIN_SSS_INTENSITY_EDIT, IDC_SKIN_SSS_INTENSITY_SPIN, 0.01f, p_end,
    skin_sss_depth,              "sss_depth",             TYPE_FLOAT, P_ANIMATABLE, IDS_SSS_DEPTH,
        p_default, 5.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_SKIN_SSS_DEPTH_EDIT, IDC_SKIN_SSS_DEPTH_SPIN, SPIN_AUTOSCALE, p_end,
    skin_sss_local_settings,     "sss_local_settings",    TYPE_BOOL,  0,            IDS_USE_LOCAL_SETTINGS,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_SKIN_SSS_LOCAL, p_end,
    skin_sss_sample_rate,        "sss_sample_rate",       TYPE_INT,   0,            IDS_SSS_LOCAL_RATE,
        p_default, 10, p_range, 3, 64,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_SKIN_SSS_RATE_EDIT, IDC_SKIN_SSS_RATE_SPIN, 1.0f, p_end,
    p_end);
// clang-format on

OtSkin::OtSkin() { MakeShaderBlocks(); }

ClassDesc2* OtSkin::GetDesc() { return &skinDesc; }

// Refers to a constant shared by all Skin shaders, so it stays valid however long the caller keeps
// it.
const MtlSwatchIds& OtSkin::Swatches() { return kSwatches; }

// Has to run before Shade, which works from these members. Until the first call they are all 0:
// every switch is off and illumSamples is below the block's minimum of 1. With the block's
// defaults the call leaves subdermalOn and sssOn at 1, reflectionsOn and sssLocalSettings at 0,
// illumSamples at 1, sssSampleRate at 10 and illumRadius at 4. An edit of the block made later
// shows in these members only after the next call.
void OtSkin::OnPreRender(TimeValue t) {
    FillSwitchCaches(*this, kCaches, t);
    // Also not animatable, so the value at t holds for the whole render. If the shader has no
    // block, the radius keeps its earlier value, 0 at first.
    if (IParamBlock2* pb = GetParamBlockByID(kShaderBlock)) illumRadius = pb->GetFloat(skin_illum_radius, t);
}

// The new shader's constructor has already made its own blocks when CloneInto receives it. The
// members that OnPreRender fills are a cache of the block, not settings of their own, so the copy
// gets current ones at its own render set-up. Unlike the descriptor's Create, this uses a plain
// new, so a failed allocation throws instead of giving nullptr.
RefTargetHandle OtSkin::Clone(RemapDir& remap) { return CloneInto(new OtSkin, remap); }
