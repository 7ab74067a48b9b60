// "Cloth" (private): an Oren-Nayar diffuse term, the Velvet sheen as an optional highlight and a
// light-scatter term estimated around the shading point, at shade time or in a bake pre-pass.
#pragma once

#include "lib_shader.h"
#include "shader_dlg.h"
#include "support/lowdiscrepancy.h"

// The blocks, which are also the references of the same numbers.
enum ClothBlock : BlockID { cloth_pb1 = 0, cloth_pb2 = 1 };

// Block cloth_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum ClothParam : ParamID {
    cloth_ambient = 0,
    cloth_roughness = 1,
    cloth_Ka = 2,
    cloth_Kd = 3,
    cloth_fabric_weight = 4,
    cloth_scatter_intensity = 5,
    cloth_illum_radius = 6,      // world units, not animatable
    cloth_illum_min_samples = 7, // integer
    cloth_illum_max_samples = 8, // integer
    cloth_illum_max_error = 9,   // percent fraction, not animatable
    cloth_illum_bake_on = 10,    // switch
    cloth_sheen_col = 11,
    cloth_sheen_backscatter = 12,
    cloth_sheen_edginess = 13,
    cloth_sheen_roughness = 14,
    cloth_illum_scatter_on = 15, // switch
    cloth_sheen_level = 16,
    cloth_skylight_mult = 17,
    cloth_sheen_on = 18,         // switch
    cloth_illum_num_probes = 19, // integer
    cloth_translucency_on = 20,  // switch
    cloth_trans_bake_on = 21,    // switch
    cloth_trans_intensity = 22,
    cloth_trans_depth = 23,       // world units, not animatable
    cloth_trans_min_samples = 24, // integer
    cloth_trans_max_samples = 25, // integer
    cloth_trans_max_error = 26,   // percent fraction, not animatable
    cloth_trans_bleed_col = 27,
};

// Block cloth_pb2.
enum ClothPatternParam : ParamID {
    cloth_ptrn_bump = 0,
};

class OtCloth : public LibBaseShader {
public:
    OtCloth();
    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 2; }
    const MtlSwatchIds& Swatches() override;
    // The bake pre-pass while light scattering or translucency is on with its auto-bake, read
    // from the block at time 0; the query writes nothing into the shader, so any thread may ask.
    ULONG GetShaderRequirements() override;
    // In one light loop the Oren-Nayar diffuse sum and, with the sheen on, the Velvet sheen sum;
    // the scatter s (below); Ci = Cs (s + Kd diffuse) + sheen_level sheen; Oi = Os.
    // s: none without an engine context or with scattering off; with the auto-bake on, the baked
    // colour x max(0, n.m)^2 (n the normal, m the normal before bumping); else the bake, run now.
    void Shade(OtShadePacket& p) override;
    // The light that reaches the inside of the cloth from behind: with an engine context and
    // lights, probes from P into the back side find the nearest occluder within illum_radius;
    // when there is one, the light-scatter estimate within that distance; times the light bias
    // of 2. With the auto-bake on the result is the point's baked colour, else Ci. N, and the
    // context's point and normal, are as they were afterwards.
    void BakeShade(OtShadePacket& p) override;
    // Diffuse Kd Cs.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // Every cache from block cloth_pb1 at t.
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Caches of the last render set-up, in the engine's order; 0 until then.
    int illumNumProbes = 0;
    int illumMinSamples = 0;
    int illumMaxSamples = 0;
    float illumMaxError = 0.0f;
    float illumRadius = 0.0f;
    int transMinSamples = 0, transMaxSamples = 0;
    float transMaxError = 0.0f, transDepth = 0.0f;
    int sheenOn = 0, illumScatterOn = 0, illumBakeOn = 0, translucencyOn = 0, transBakeOn = 0;
    Color transBleedCol, ambientCol;
    // The sample points of the probes and the estimate; each shader has its own.
    LowDiscrepancyGenerator halton;

private:
    // u = H(i, dim) in [0, 1]
    float Halton(int i, int dim);
    // The distance to the nearest occluder along illum_num_probes probes through the frame's
    // hemisphere about Z, leaning towards Z; illum_radius when none is nearer.
    float NearestOccluder(OtShadePacket& p, const Matrix3& frame);
    // The estimator's mean of the light that reaches points of the ball of radius r about P,
    // nearer points weighing more.
    Color EstimateScatter(OtShadePacket& p, float r);
};

// The rollout of block cloth_pb1: the material's Cs swatch, the five switches as check buttons,
// and each switch's controls enabled while it is on.
class ClothShdDlgProc : public LibShaderDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update(TimeValue t) override;
};

ClothShdDlgProc* GetClothShdDlgProc();
ClassDesc2* GetOtClothDesc();
