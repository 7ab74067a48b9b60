// "Skin": cellular pores and a swirl that bump the normal, an oily and a wet highlight, a
// subdermal term of single-scattering lobes, the engine's deep subsurface scattering and Fresnel
// reflections.
#pragma once

#include "lib_shader.h"
#include "shader_dlg.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum SkinParam : ParamID {
    skin_ambient_color = 0,
    skin_Ka = 1,
    skin_Kd = 2,
    skin_subdermal_color = 3,
    skin_subdermal_intensity = 4,
    skin_cell_size = 5,
    skin_cell_bump_amt = 6,
    skin_swirl_size = 7,
    skin_swirl_amt = 8,
    skin_specular_color = 9,
    skin_reflections_on = 10, // switch
    skin_oiliness = 11,
    skin_wetness = 12,
    skin_illum_samples = 13, // integer
    skin_illum_radius = 14,  // not animatable
    skin_cs_blend = 15,
    skin_sss_intensity = 16,
    skin_sss_depth = 17,          // world units
    skin_sss_local_settings = 18, // switch
    skin_sss_sample_rate = 19,    // integer
    skin_subdermal_on = 20,       // switch
    skin_sss_on = 21,             // switch
};

class OtSkin : public LibBaseShader {
public:
    OtSkin();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Shadow query: Oi = Os. Else the diffuse light over the bumped normal, the oily and wet
    // highlights, the subdermal lobes of the light that reaches the point (sampled over a square
    // of side illum_radius with illum_samples > 1), the engine's deep scattering and a Fresnel
    // reflection, combined so that a bright specular hides what lies beneath; then the ambient
    // term, all times Os; Oi = Os. Rays of class 6 see no detail (bump, highlights, subdermal,
    // reflection) and no deep scattering; a light the engine marks (flag 1 or 8, or a context
    // that wants diffuse only) switches the detail off for itself and every later light.
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs, nothing else.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // The switches, counts and radius Shade uses, read at each render set-up.
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    int reflectionsOn = 0; // at the last render set-up
    int sssLocalSettings = 0;
    int subdermalOn = 0;
    int sssOn = 0;
    int illumSamples = 0;
    int sssSampleRate = 0;
    float illumRadius = 0.0f;
};

ClassDesc2* GetOtSkinDesc();

// The lobes of the subdermal term. HG: the Henyey-Greenstein phase
// (1 - g^2) / (1 + g^2 - 2 g ((-a).b))^1.5.
float HenyeyGreenstein(const Point3& a, const Point3& b, float g);
// Single scattering between the view's refracted direction To and the light's Ti about n:
// clamp01(albedo HG(Ti, To, g) / (|To.n| + |Ti.n|) (1 - exp(-sigma (1/|To.n| + 1/|Ti.n|)))); a
// value that is no number counts as 0.
float SingleScatter(const Point3& To, const Point3& Ti, const Point3& n, float g, float albedo, float sigma);
// D refracted through n with the index eta: normalize(D / eta + (a / eta - c) n), a = D.n,
// c = sqrt(1 - (1 - a^2) / eta^2); normalize(D + 2 a n) where c would fall below 0.0001.
Point3 SkinRefract(const Point3& D, const Point3& n, float eta);

// The rollout's user procedure: the material's Cs swatch, the two check buttons highlighted in the
// host's colour of pressed-in check buttons, and the controls that the subdermal, deep-scattering
// and local-settings switches enable.
class SkinShdDlgProc : public LibShaderDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update(TimeValue t) override;

private:
    void EnableControls(IParamMap2* map, TimeValue t);
};
SkinShdDlgProc* GetSkinShdDlgProc();
