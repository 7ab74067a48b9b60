// "Blinn Highlight": its descriptor and its block.
#include "blinn.h"

#include "resource.h"

namespace {

using BlinnHighlightClassDesc = LibShaderDescOf<BlinnHighlight>;
BlinnHighlightClassDesc blinnDesc(kShaderClasses[kBlinnRow]);

} // namespace

ClassDesc2* GetBlinnHighlightDesc() { return &blinnDesc; }

// clang-format off
static ParamBlockDesc2 blinnBlock(
    kShaderBlock, "sh1_pb1", 0, &blinnDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_BLINN, IDS_BLINN_TITLE, 0, 0, nullptr,
    // id                  internal name      type            flags         local name
    bl_specular_color,     "specular_color",  TYPE_RGBA,      P_ANIMATABLE, IDS_HIGHLIGHT_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_BLINN_SPECULAR_COLOR, p_end,
    bl_specular_level,     "specular_level",  TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_LEVEL,
        p_default, 0.8f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_LEVEL_EDIT, IDC_BLINN_LEVEL_SPIN, 1.0f, p_end,
    bl_glossiness,         "glossiness",      TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_GLOSS,
        p_default, 0.5f, p_range, -1000.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_GLOSS_EDIT, IDC_BLINN_GLOSS_SPIN, 1.0f, p_end,
    bl_soften,             "soften",          TYPE_FLOAT,     P_ANIMATABLE, IDS_SOFTEN,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_SOFTEN_EDIT, IDC_BLINN_SOFTEN_SPIN, 0.01f, p_end,
    bl_gain,               "gain",            TYPE_FLOAT,     P_ANIMATABLE, IDS_GAIN,
        p_default, 0.5f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_GAIN_EDIT, IDC_BLINN_GAIN_SPIN, 0.01f, p_end,
    bl_anisotropy,         "anisotropy",      TYPE_FLOAT,     P_ANIMATABLE, IDS_ANISOTROPY,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_ANISOTROPY_EDIT, IDC_BLINN_ANISOTROPY_SPIN, 0.01f, p_end,
    bl_angle,              "angle",           TYPE_FLOAT,     P_ANIMATABLE, IDS_ANGLE,
        p_default, 0.0f, p_range, 0.0f, 180.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLINN_ANGLE_EDIT, IDC_BLINN_ANGLE_SPIN, 0.1f, p_end,
    p_end);
// clang-format on

BlinnHighlight::BlinnHighlight() { MakeShaderBlocks(); }

ClassDesc2* BlinnHighlight::GetDesc() { return &blinnDesc; }

RefTargetHandle BlinnHighlight::Clone(RemapDir& remap) { return CloneInto(new BlinnHighlight, remap); }
