// "Car Paint": its descriptor and its block.
#include "car_paint.h"

#include "resource.h"

namespace {

using CarPaintDesc = LibShaderDescOf<CarPaint>;
CarPaintDesc carPaintDesc(kShaderClasses[kCarPaintRow]);

const MtlSwatchIds kSwatches = {IDC_CARPAINT_CS, IDS_CAPTION_DIFFUSE, 0, 0};

} // namespace

ClassDesc2* GetCarPaintDesc() { return &carPaintDesc; }

// clang-format off
static ParamBlockDesc2 carPaintBlock(
    kShaderBlock, "sh1_pb1", 0, &carPaintDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_CARPAINT, IDS_CARPAINT_TITLE, 0, 0, nullptr,
    // id                 internal name      type        flags         local name
    cp_candy_color,       "candy_color",     TYPE_RGBA,  P_ANIMATABLE, IDS_CANDY_COLOR,
        p_default, Color(1.0f, 0.0f, 0.515f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_CANDY, p_end,
    cp_candy_bias,        "candy_bias",      TYPE_FLOAT, P_ANIMATABLE, IDS_CANDY_BIAS,
        p_default, 0.2f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_CANDY_BIAS_EDIT, IDC_CARPAINT_CANDY_BIAS_SPIN, 0.01f, p_end,
    cp_flake,             "flake",           TYPE_RGBA,  P_ANIMATABLE, IDS_FLAKE_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_FLAKE, p_end,
    cp_reflect_color,     "reflect_color",   TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_REFLECT, p_end,
    cp_falloff_color,     "falloff_color",   TYPE_RGBA,  P_ANIMATABLE, IDS_FALLOFF_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_FALLOFF, p_end,
    cp_flake_size,        "flake_size",      TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_SIZE,
        p_default, 0.1f, p_range, 0.001f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_SIZE_EDIT, IDC_CARPAINT_FLAKE_SIZE_SPIN, 0.01f, p_end,
    cp_flake_amount,      "flake_amount",    TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_AMOUNT,
        p_default, 0.1f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_AMOUNT_EDIT, IDC_CARPAINT_FLAKE_AMOUNT_SPIN, 0.01f, p_end,
    cp_flake_bias,        "flake_bias",      TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_BIAS,
        p_default, 0.2f, p_range, 0.001f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_BIAS_EDIT, IDC_CARPAINT_FLAKE_BIAS_SPIN, 0.01f, p_end,
    cp_spread,            "spread",          TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_SPREAD,
        p_default, 0.2f, p_range, 0.001f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_SPREAD_EDIT, IDC_CARPAINT_SPREAD_SPIN, 0.01f, p_end,
    cp_ior,               "ior",             TYPE_FLOAT, P_ANIMATABLE, IDS_IOR_LOWER,
        p_default, 2.5f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_IOR_EDIT, IDC_CARPAINT_IOR_SPIN, 0.01f, p_end,
    cp_falloff_amount,    "falloff_amount",  TYPE_FLOAT, P_ANIMATABLE, IDS_FALLOFF_AMOUNT,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FALLOFF_AMOUNT_EDIT, IDC_CARPAINT_FALLOFF_AMOUNT_SPIN, 0.01f, p_end,
    cp_Ka,                "Ka",              TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 0.05f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_KA_EDIT, IDC_CARPAINT_KA_SPIN, 0.01f, p_end,
    cp_Kd,                "Kd",              TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_KD_EDIT, IDC_CARPAINT_KD_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

CarPaint::CarPaint() { MakeShaderBlocks(); }

ClassDesc2* CarPaint::GetDesc() { return &carPaintDesc; }

const MtlSwatchIds& CarPaint::Swatches() { return kSwatches; }

RefTargetHandle CarPaint::Clone(RemapDir& remap) { return CloneInto(new CarPaint, remap); }
