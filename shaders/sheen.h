// "Sheen Highlight": a highlight shader with a velvet-like sheen, a back-scatter lobe towards the
// light and an edge lobe at grazing views, each bent by the gain; its rollout draws the sheen's
// profile in the highlight graph.
#pragma once

#include "lib_shader.h"
#include "materials/advanced/shared/curve_graph.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum SheenParam : ParamID {
    shn_sheen_color = 0,
    shn_backscatter = 1,
    shn_edginess = 2,
    shn_roughness = 3,
    shn_sheen_level = 4,
    shn_gain = 5,
};

class Sheen : public LibHighlightShader {
public:
    Sheen();
    ClassDesc2* GetDesc() override;
    // Ci = sheen_level x sum over the lights of Cl sheen_color w_s (back + edge), with
    // back = gain(gain(bias(gain(max(0, L.V))))^(1/roughness) backscatter) and
    // edge = gain(bias(sqrt(1 - m^2))^edginess (N.L)), m = N.V within [0, 1]. Oi is left as it is.
    void Shade(OtShadePacket& p) override;
    // The shader's own validity starts again at FOREVER when it does not hold at t; valid is
    // narrowed by it.
    void Update(TimeValue t, Interval& valid) override;
    // Changes need no action of the shader.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetSheenDesc();

// The values the Sheen graph draws, one set for every open Sheen rollout.
struct SheenGraphValues {
    float backscatter = 0.0f;
    float edginess = 0.0f;
    float roughness = 0.0f;
    float level = 0.0f;
    float gain = 0.0f;
};
SheenGraphValues& SheenGraph();

// The graph's curve at x in [0, 0.5): with a = max(0, cos(pi x)),
// (gain(a^(1/roughness) backscatter) + gain(sqrt(1 - a^2)^edginess)) x level, gain only when not
// 0.5.
float SheenCurve(float x);

// The rollout's user procedure: takes the graph control over and draws the sheen's profile from
// the block's values at the rollout's time. Nothing happens while the map has no block.
class SheenDlgProc : public CurveGraphDlgProc {
public:
    SheenDlgProc();
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update(TimeValue t) override;

private:
    bool ReadGraphValues(TimeValue t);
};

SheenDlgProc* GetSheenDlgProc();
