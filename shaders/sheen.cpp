// "Sheen Highlight": its descriptor, its block, its lobes and its rollout with the graph.
#include "sheen.h"

#include <algorithm>
#include <cmath>
#include "host/custcont.h"
#include "host/shaping.h"
#include "resource.h"
#include "shading.h"

namespace {

using SheenDesc = LibShaderDescOf<Sheen>;
// Only a reference to the row is bound here, so the class table need not be initialised yet.
// Defined ahead of the block descriptor below, which is given its address.
SheenDesc sheenDesc(kShaderClasses[kSheenRow]);

// gain(a) with the shader's gain g; none at 0.5.
float Gain(float a, float g) { return g != 0.5f ? gain(a, g) : a; }

} // namespace

ClassDesc2* GetSheenDesc() { return &sheenDesc; }

// clang-format off
static ParamBlockDesc2 sheenBlock(
    kShaderBlock, "sh1_pb1", 0, &sheenDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_SHEEN, IDS_SHEEN_TITLE, 0, 0, GetSheenDlgProc(),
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

void Sheen::Shade(OtShadePacket& p) {
    const Point3 V = -p.I;
    const Color sheenColor = p.c(shn_sheen_color);
    const float backscatter = p.f(shn_backscatter), edginess = p.f(shn_edginess);
    const float roughness = p.f(shn_roughness), g = p.f(shn_gain);
    // The view's sine; a normal facing away from the viewer counts as seen edge-on.
    const float m = std::clamp(p.N % V, 0.0f, 1.0f);
    // The clamp of m to [0, 1] keeps the root real. A view cosine of 0.6 gives 0.8; a normal
    // turned away gives 1, the full edge lobe.
    const float sinV = std::sqrt(1.0f - m * m);
    Color S(0.0f, 0.0f, 0.0f);
    ForEachLight(p, [&] {
        // The cosine is cut at 0 because a negative base with a fractional exponent is not a
        // number. With the default roughness 0.1 the exponent is 10: a biased cosine of 0.9 gives
        // 0.349, and times the default backscatter 0.1 about 0.035. A smaller roughness therefore
        // narrows the lobe.
        float back =
            Gain(std::pow(Bias(p, Gain(std::max(0.0f, p.L % V), g)), 1.0f / roughness) * backscatter, g);
        // Only this lobe is weighted by N.L. With the default edginess 10, a biased sine of 0.8
        // gives 0.107, and an N.L of 0.5 halves that to 0.054.
        float edge = Gain(std::pow(Bias(p, sinV), edginess) * (p.N % p.L), g);
        S += p.Cl * sheenColor * ((back + edge) * p.lightSpecularWeight);
    });
    // Assigns rather than adds, so whatever Ci held is replaced, and a point that no light reaches
    // comes out black.
    p.Ci = p.f(shn_sheen_level) * S;
}

void Sheen::Update(TimeValue t, Interval& valid) {
    if (!ivalid.InInterval(t)) ivalid = FOREVER;
    valid &= ivalid;
}

RefTargetHandle Sheen::Clone(RemapDir& remap) { return CloneInto(new Sheen, remap); }

// The curve is a plain function that receives only x, so its parameters reach it through this
// shared set. ReadGraphValues must fill it before a redraw.
SheenGraphValues& SheenGraph() {
    static SheenGraphValues values;
    return values;
}

// (gain(a^(1/roughness) backscatter) + gain(sqrt(1 - a^2)^edginess)) level
float SheenCurve(float x) {
    const SheenGraphValues& v = SheenGraph();
    // Runs from 1 at x = 0 down to 0 as x nears 0.5; the cut at 0 catches a cosine that rounding
    // makes slightly negative.
    const float a = std::max(0.0f, float(std::cos(float(double(x) * double(kPi)))));
    float d = std::pow(a, 1.0f / v.roughness) * v.backscatter;
    // With the block's defaults, x = 0 gives d = 0.1 and e = 0, so the curve starts at 0.1. At x =
    // 0.25, a is 0.707 and its tenth power 0.031, so d = 0.003, e = 0.031 and the sum is 0.034.
    float e = std::pow(std::sqrt(1.0f - a * a), v.edginess);
    return (Gain(d, v.gain) + Gain(e, v.gain)) * v.level;
}

SheenDlgProc* GetSheenDlgProc() {
    static SheenDlgProc proc;
    return &proc;
}

SheenDlgProc::SheenDlgProc()
    : CurveGraphDlgProc(IDC_SHEEN_GRAPH, SheenCurve, &CurveGraphWndProc<SheenCurve>) {}

bool SheenDlgProc::ReadGraphValues(TimeValue t) {
    IParamBlock2* pb = Block();
    // Leaves the shared values untouched; both callers then skip the redraw.
    if (!pb) return false;
    SheenGraphValues& v = SheenGraph();
    v.backscatter = pb->GetFloat(shn_backscatter, t);
    v.edginess = pb->GetFloat(shn_edginess, t);
    v.roughness = pb->GetFloat(shn_roughness, t);
    v.level = pb->GetFloat(shn_sheen_level, t);
    v.gain = pb->GetFloat(shn_gain, t);
    return true;
}

INT_PTR SheenDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM, LPARAM) {
    Record(map, hWnd);
    // Read on every message, since another open Sheen rollout may have filled the shared values in
    // the meantime.
    if (!ReadGraphValues(t)) return 0;
    // Comes before the first Redraw, so that the graph control is already taken over when the
    // curve is drawn.
    if (msg == WM_INITDIALOG) TakeGraphOver();
    if (msg == WM_INITDIALOG || msg == CC_SPINNER_CHANGE) Redraw();
    return 0;
}

void SheenDlgProc::Update(TimeValue t) {
    if (ReadGraphValues(t)) Redraw();
}
