// "Cloth": its descriptor, its two blocks and its requirement word.
#include "cloth.h"

#include "host/rollup.h"
#include "resource.h"

namespace {

using OtClothDesc = LibShaderDescOf<OtCloth>;
OtClothDesc clothDesc(kShaderClasses[kClothRow]);

const MtlSwatchIds kSwatches = {IDC_CLOTH_CS, IDS_CAPTION_DIFFUSE, 0, 0};

} // namespace

ClassDesc2* GetOtClothDesc() { return &clothDesc; }

// clang-format off
static ParamBlockDesc2 clothBlock(
    cloth_pb1, "cloth_pb1", 0, &clothDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, cloth_pb1,
    IDD_CLOTH, IDS_CLOTH_TITLE, 0, 0, nullptr,
    // id                        internal name          type            flags         local name
    cloth_ambient,               "ambient",             TYPE_RGBA,      P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_AMBIENT, p_end,
    cloth_roughness,             "roughness",           TYPE_FLOAT,     P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.5f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_ROUGHNESS_EDIT, IDC_CLOTH_ROUGHNESS_SPIN, 0.01f, p_end,
    cloth_Ka,                    "Ka",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_KA_EDIT, IDC_CLOTH_KA_SPIN, 0.01f, p_end,
    cloth_Kd,                    "Kd",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_KD_EDIT, IDC_CLOTH_KD_SPIN, 0.01f, p_end,
    cloth_illum_scatter_on,      "illum_scatter_on",    TYPE_BOOL,      0,            IDS_CLOTH_SCATTERING_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SCATTER_ON, p_end,
    cloth_illum_bake_on,         "illum_bake_on",       TYPE_BOOL,      0,            IDS_SCATTER_BAKE_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SCATTER_BAKE, p_end,
    cloth_fabric_weight,         "fabric_weight",       TYPE_FLOAT,     P_ANIMATABLE, IDS_FABRIC_WEIGHT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_FABRIC_EDIT, IDC_CLOTH_FABRIC_SPIN, 0.01f, p_end,
    cloth_scatter_intensity,     "scatter_intensity",   TYPE_FLOAT,     P_ANIMATABLE, IDS_SCATTER_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SCATTER_EDIT, IDC_CLOTH_SCATTER_SPIN, 0.01f, p_end,
    cloth_illum_radius,          "illum_radius",        TYPE_FLOAT,     0,            IDS_ILLUM_RADIUS,
        p_default, 4.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLOTH_RADIUS_EDIT, IDC_CLOTH_RADIUS_SPIN, 0.01f, p_end,
    cloth_skylight_mult,         "skylight_mult",       TYPE_FLOAT,     P_ANIMATABLE, IDS_SKYLIGHT_MULT,
        p_default, 0.5f, p_range, 0.0f, 999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SKYLIGHT_EDIT, IDC_CLOTH_SKYLIGHT_SPIN, 0.01f, p_end,
    cloth_illum_num_probes,      "illum_num_probes",    TYPE_INT,       0,            IDS_OCCLUDER_PROBES,
        p_default, 48, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_PROBES_EDIT, IDC_CLOTH_PROBES_SPIN, 1.0f, p_end,
    cloth_illum_min_samples,     "illum_min_samples",   TYPE_INT,       0,            IDS_MIN_ILLUM_SAMPLES,
        p_default, 64, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_MIN_EDIT, IDC_CLOTH_MIN_SPIN, 1.0f, p_end,
    cloth_illum_max_samples,     "illum_max_samples",   TYPE_INT,       0,            IDS_MAX_ILLUM_SAMPLES,
        p_default, 512, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_MAX_EDIT, IDC_CLOTH_MAX_SPIN, 1.0f, p_end,
    cloth_illum_max_error,       "illum_max_error",     TYPE_PCNT_FRAC, 0,            IDS_MAX_ERROR,
        p_default, 0.001f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_ERROR_EDIT, IDC_CLOTH_ERROR_SPIN, 0.01f, p_end,
    cloth_sheen_on,              "sheen_on",            TYPE_BOOL,      0,            IDS_SHEEN_HIGHLIGHT_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SHEEN_ON, p_end,
    cloth_sheen_col,             "sheen_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_SHEEN,
        p_default, Color(0.6f, 0.4f, 0.4f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_SHEEN, p_end,
    cloth_sheen_level,           "sheen_level",         TYPE_FLOAT,     P_ANIMATABLE, IDS_SHEEN_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SHEEN_LEVEL_EDIT, IDC_CLOTH_SHEEN_LEVEL_SPIN, 0.01f, p_end,
    cloth_sheen_backscatter,     "sheen_backscatter",   TYPE_FLOAT,     P_ANIMATABLE, IDS_BACKSCATTER,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_BACKSCATTER_EDIT, IDC_CLOTH_BACKSCATTER_SPIN, 0.01f, p_end,
    cloth_sheen_edginess,        "sheen_edginess",      TYPE_FLOAT,     P_ANIMATABLE, IDS_EDGINESS,
        p_default, 20.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_EDGINESS_EDIT, IDC_CLOTH_EDGINESS_SPIN, 0.01f, p_end,
    cloth_sheen_roughness,       "sheen_roughness",     TYPE_FLOAT,     P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SHEEN_ROUGHNESS_EDIT, IDC_CLOTH_SHEEN_ROUGHNESS_SPIN, 0.01f, p_end,
    cloth_translucency_on,       "translucency_on",     TYPE_BOOL,      0,            IDS_TRANSLUCENCY_ON,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_TRANS_ON, p_end,
    cloth_trans_bake_on,         "trans_bake_on",       TYPE_BOOL,      0,            IDS_TRANS_BAKE_ON,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_TRANS_BAKE, p_end,
    cloth_trans_intensity,       "trans_intensity",     TYPE_FLOAT,     P_ANIMATABLE, IDS_TRANS_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_TRANS_INTENSITY_EDIT, IDC_CLOTH_TRANS_INTENSITY_SPIN, 0.01f, p_end,
    cloth_trans_depth,           "trans_depth",         TYPE_FLOAT,     0,            IDS_TRANS_DEPTH,
        p_default, 4.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLOTH_TRANS_DEPTH_EDIT, IDC_CLOTH_TRANS_DEPTH_SPIN, 0.01f, p_end,
    cloth_trans_bleed_col,       "trans_bleed_col",     TYPE_RGBA,      P_ANIMATABLE, IDS_BLEED_COLOR,
        p_default, Color(0.6f, 0.4f, 0.4f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_BLEED, p_end,
    cloth_trans_min_samples,     "trans_min_samples",   TYPE_INT,       0,            IDS_TRANS_MIN_SAMPLES,
        p_default, 32, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_TRANS_MIN_EDIT, IDC_CLOTH_TRANS_MIN_SPIN, 1.0f, p_end,
    cloth_trans_max_samples,     "trans_max_samples",   TYPE_INT,       0,            IDS_TRANS_MAX_SAMPLES,
        p_default, 256, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_TRANS_MAX_EDIT, IDC_CLOTH_TRANS_MAX_SPIN, 1.0f, p_end,
    cloth_trans_max_error,       "trans_max_error",     TYPE_PCNT_FRAC, 0,            IDS_TRANS_MAX_ERROR,
        p_default, 0.001f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_TRANS_ERROR_EDIT, IDC_CLOTH_TRANS_ERROR_SPIN, 0.01f, p_end,
    p_end);

static ParamBlockDesc2 clothPatternBlock(
    cloth_pb2, "cloth_pb2", 0, &clothDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, cloth_pb2,
    IDD_CLOTH_PATTERN, IDS_CLOTH_PATTERN_TITLE, 0, int(APPENDROLL_CLOSED), nullptr,
    cloth_ptrn_bump,             "ptrn_bump",           TYPE_FLOAT,     P_ANIMATABLE, IDS_PATTERN_BUMP,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_BUMP_EDIT, IDC_CLOTH_BUMP_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

OtCloth::OtCloth() { MakeShaderBlocks(); }

ClassDesc2* OtCloth::GetDesc() { return &clothDesc; }

const MtlSwatchIds& OtCloth::Swatches() { return kSwatches; }

ULONG OtCloth::GetShaderRequirements() {
    IParamBlock2* pb = GetParamBlockByID(cloth_pb1);
    if (!pb) return 0;
    auto on = [pb](ParamID id) { return pb->GetInt(id, 0) != 0; };
    bool bake = (on(cloth_illum_bake_on) && on(cloth_illum_scatter_on)) ||
                (on(cloth_trans_bake_on) && on(cloth_translucency_on));
    return bake ? Row().requirements : 0;
}

RefTargetHandle OtCloth::Clone(RemapDir& remap) { return CloneInto(new OtCloth, remap); }
