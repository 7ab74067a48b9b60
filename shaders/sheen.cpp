// "Sheen Highlight": its descriptor and its block.
#include "sheen.h"

#include "resource.h"

namespace {

using SheenDesc = LibShaderDescOf<Sheen>;
SheenDesc sheenDesc(kShaderClasses[kSheenRow]);

} // namespace

ClassDesc2* GetSheenDesc() { return &sheenDesc; }

// clang-format off
static ParamBlockDesc2 sheenBlock(
    kShaderBlock, "sh1_pb1", 0, &sheenDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_SHEEN, IDS_SHEEN_TITLE, 0, 0, nullptr,
    // id                internal name    type        flags         local name
    shn_sheen_color,     "sheen_color",   TYPE_RGBA,  P_ANIMATABLE, IDS_SHEEN,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_SHEEN_COLOR, p_end,
    shn_backscatter,     "backscatter",   TYPE_FLOAT, P_ANIMATABLE, IDS_BACKSCATTER,
        p_default, 0.1f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHEEN_BACKSCATTER_EDIT, IDC_SHEEN_BACKSCATTER_SPIN, 0.01f, p_end,
    shn_edginess,        "edginess",      TYPE_FLOAT, P_ANIMATABLE, IDS_EDGINESS,
        p_default, 10.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHEEN_EDGINESS_EDIT, IDC_SHEEN_EDGINESS_SPIN, 0.01f, p_end,
    shn_roughness,       "roughness",     TYPE_FLOAT, P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHEEN_ROUGHNESS_EDIT, IDC_SHEEN_ROUGHNESS_SPIN, 0.01f, p_end,
    shn_sheen_level,     "sheen_level",   TYPE_FLOAT, P_ANIMATABLE, IDS_SHEEN_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHEEN_LEVEL_EDIT, IDC_SHEEN_LEVEL_SPIN, 0.01f, p_end,
    shn_gain,            "gain",          TYPE_FLOAT, P_ANIMATABLE, IDS_GAIN,
        p_default, 0.5f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHEEN_GAIN_EDIT, IDC_SHEEN_GAIN_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

Sheen::Sheen() { MakeShaderBlocks(); }

ClassDesc2* Sheen::GetDesc() { return &sheenDesc; }

RefTargetHandle Sheen::Clone(RemapDir& remap) { return CloneInto(new Sheen, remap); }
