// "Phong Highlight": the highlight shader a new advanced material starts with. Over the lights of
// the sample it adds a Phong lobe around the mirror direction with glossiness, level, soften and
// gain, coloured by its highlight colour; its rollout shows the lobe's profile as a graph.
#pragma once

#include "materials/advanced/shared/curve_graph.h"
#include "materials/advanced/shared/highlight_shader.h"
#include "shader_desc.h"

inline constexpr Class_ID PHONG_HIGHLIGHT_CLASS_ID{0x4a3ddab8, 0x683ad6bd};

class StdPhongHighlight : public HighlightShaderBase {
public:
    StdPhongHighlight();

    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 1; }
    // Ci = specular_color x sum over the lights of Cl (R.L)^(2^(10 glossiness)) x level (softened,
    // gained, weighted); Oi = 1.
    void Shade(OtShadePacket& packet) override;
    RefTargetHandle Clone(RemapDir& remap) override;

protected:
    PostLoadCallback* NewUpgradeCallback(int version) override;
};

class PhongHighlightPLCB : public HighlightUpgradeCallback {
public:
    using HighlightUpgradeCallback::HighlightUpgradeCallback;
};

class StdPhongHighlightClassDesc : public BuiltinShaderDesc {
public:
    StdPhongHighlightClassDesc();
    void* Create(BOOL loading) override;
};

// The graph's curve at x in [0, 0.5), from the Phong graph values.
float PhongHighlightCurve(float x);

// The rollout's user procedure: takes the graph control over and redraws it from the block.
class PhongDlgProc : public CurveGraphDlgProc {
public:
    PhongDlgProc();
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update(TimeValue t) override;

private:
    void ReadGraphValues(TimeValue t);
};
// The graph values every open Phong rollout shows.
HighlightGraphValues& PhongGraphValues();

ClassDesc2* GetPhongHighlightDesc();
PhongDlgProc* GetPhongDlgProc();
