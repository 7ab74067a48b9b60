// "Blinn Highlight": a highlight shader with a Blinn half-vector lobe and an optional anisotropic
// lobe turned about the normal by an angle. What it shares with the advanced material's Phong
// highlight (highlight queries, parameter-version chunk and upgrade, update, change handling,
// reset, clone and the curve of its graph) is the shared highlight base's.
#pragma once

#include "materials/advanced/shared/curve_graph.h"
#include "materials/advanced/shared/highlight_shader.h"
#include "lib_shader.h"

// Block sh1_pb1; the first five ids are those of every highlight of the advanced material.
// Changing these values breaks scenes saved earlier.
enum BlinnParam : ParamID {
    bl_specular_color = hl_specular_color,
    bl_specular_level = hl_specular_level, // percent fraction
    bl_glossiness = hl_glossiness,         // percent fraction
    bl_soften = hl_soften,
    bl_gain = hl_gain,
    bl_anisotropy = 5,
    bl_angle = 6, // degrees
};

class BlinnHighlight : public HighlightShaderBase {
public:
    BlinnHighlight();
    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 1; }
    // Always deletes; the no-auto-delete flag holds back only the host's automatic deletion.
    void DeleteThis() override { delete this; }
    // Ci = specular_color x sum over the lights of Cl x lobe x level, the isotropic lobe
    // (N.H)^(4 x 2^(10 glossiness)) with the engine's specular weight, or with anisotropy the
    // anisotropic lobe about the surface tangent; each softened and gained. Oi = 1. The engine's
    // context takes the lights of its light list that join highlight loops and stops at once for
    // ray class 3; a host context takes all of its lights.
    void Shade(OtShadePacket& p) override;
    // A new Blinn highlight with clones of the blocks, as the Phong highlight clones.
    RefTargetHandle Clone(RemapDir& remap) override;

protected:
    PostLoadCallback* NewUpgradeCallback(int version) override;
};

class BlinnHighlightPLCB : public HighlightUpgradeCallback {
public:
    using HighlightUpgradeCallback::HighlightUpgradeCallback;
};

ClassDesc2* GetBlinnHighlightDesc();

// The surface's tangent: the object's direction (0.01, 0, 1) in the context's space, made
// perpendicular to the normal. A direction within about 1.8 degrees of the normal (|cos| above
// 0.9995), or none at all, is replaced by the object's (0.01, 1, 0), and that one likewise by the
// world axis least aligned with the normal.
Point3 BlinnTangent(ShadeContext& sc);
// v turned about the unit axis n by theta radians, right-handed (Rodrigues' rotation), each
// element of the rotation in single precision.
Point3 RotateAboutAxis(const Point3& v, const Point3& n, float theta);
// The anisotropic lobe of glossiness g, anisotropy s and angle a180 (the angle / 180) for the
// normal N, view V (towards the surface), light direction L and tangent T: widths
// ax = 0.015 + 0.485 (1 - g)(1 - s) across the tangent, ay = 0.015 + 0.485 (1 - g) along it;
// q = exp(-2 ((H.Bt / ax)^2 + (H.T / ay)^2) / (N.H + 1)) with H = Normalize(L - V) and
// Bt = T x N, T turned about N by the angle; lobe = q^(2^(3.8 g)) x 2.6525824 x 0.5 x 0.75.
// 0 where N.H <= 0, and 0 for a width of 0 (glossiness a little above 1).
float AnisotropicLobe(float g, float s, float a180, const Point3& N, const Point3& V, const Point3& L,
                      const Point3& T);

// The graph's curve at x in [0, 0.5), from the Blinn graph values (the Phong highlight's curve).
float BlinnHighlightCurve(float x);

// The rollout's user procedure: takes the graph control over and draws the lobe's profile from
// glossiness, level and gain at the host's current time.
class BlinnDlgProc : public CurveGraphDlgProc {
public:
    BlinnDlgProc();
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The rollout now belongs to another object: the map is forgotten.
    void SetThing(ReferenceTarget* m) override;
    void Update(TimeValue t) override;

private:
    void ReadGraphValues();
};

// The graph values every open Blinn rollout shows.
HighlightGraphValues& BlinnGraphValues();
BlinnDlgProc* GetBlinnDlgProc();
