// "Volume" (private): the inside of a closed object as a participating medium, marched from the
// surface to the far side, lit, self-shadowed and combined with the refraction behind, a diffuse
// term and a traced reflection.
#pragma once

#include "host/dadmgr.h"
#include "lib_shader.h"
#include "shader_dlg.h"

// The blocks, which are also the references of the same numbers.
enum VolumeBlock : BlockID { shvolume_pb1 = 0, shvolume_pb2 = 1 };

// Block shvolume_pb1; the ids are where the packet holds the evaluated values. Changing these
// values breaks scenes saved earlier.
enum VolumeSurfaceParam : ParamID {
    vol_ambient_color = 0,
    vol_Ka = 1,
    vol_Kd = 2,
    vol_diffuse_blend = 3, // not animatable
    vol_luminosity_color = 4,
    vol_Kl = 5,
    vol_reflect_color = 6,
    vol_Kr = 7,
    vol_reflect_comp_mode = 8, // 0 blend, 1 additive
    vol_ior_amount = 9,
    vol_refraction_on = 10, // switch
    vol_inner_col = 11,
    vol_outer_col = 12,
    vol_specular_col = 13,
    vol_specular_level = 14, // percent fraction
    vol_specular_gloss = 15,
};

// Block shvolume_pb2; ids 1, 3 and 4 are not defined.
enum VolumeParam : ParamID {
    vol_volume_samples = 0,      // integer, animatable
    vol_self_shadow_samples = 2, // integer, animatable
    vol_volume_density = 5,
    vol_shadow_density = 6,
    vol_self_shadow_bias = 7, // world units
    vol_density_map = 8,      // texture map
    vol_noise_type = 9,       // 0 none, 1 turbulence, 2 cellular
    vol_noise_invert_on = 10, // switch
    vol_noise_phase = 11,
    vol_noise_levels = 12,
    vol_noise_size = 13, // world units
    vol_noise_low = 14,
    vol_noise_high = 15,
    vol_in_self_illum = 16,
    vol_out_self_illum = 17,
    vol_lambert_level = 18,
    vol_grad_level = 19,
    vol_volume_opacity = 20,
    vol_volume_cutoff_opacity = 21,
    vol_scene_shadow_level = 22,
    vol_scene_shadow_samples = 23, // integer, animatable
    vol_volume_step_size = 24,
};

// References: the two blocks, then the density map.
enum : int { kVolumeMapRef = 2 };

class Volume : public LibBaseShader {
public:
    Volume();
    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 2; }
    const MtlSwatchIds& Swatches() override;
    // The host's transparency requirement, unless refraction_on is on at time 0.
    ULONG GetMtlRequirements() override;
    // Block 1 takes no part in the material's rows: the march reads it from the caches.
    BOOL CheckParamID(BlockID id) override { return id != shvolume_pb2; }
    // Without the engine's context nothing (black, transparent). A shadow query: clear on a back
    // face; else the march's opacity over the path to the far side, filtered by the absorption
    // and darkened by the reflection, none when the probe meets nothing. A back face shows the
    // refraction alone (with refraction_on). Else the march along the refracted view ray to the
    // far side, over the refraction behind (with refraction_on), the diffuse blend, the
    // reflection, and everything times Os.
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs, reflection Kr reflect_color, transmission Tx, index ior_amount.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // Every cache from both blocks at t.
    void OnPreRender(TimeValue t) override;
    // While the validity does not hold t it becomes FOREVER and the density map updates into
    // it; valid is narrowed to it.
    void Update(TimeValue t, Interval& valid) override;
    // The clone's host material state comes with BaseClone alone.
    RefTargetHandle Clone(RemapDir& remap) override;

    // The blocks and the density map.
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    TSTR SubAnimName(int i) override;
    // One slot, "Density Map": setting it stores the map in density_map at time 0 and makes it
    // reference 2; on while a map is set.
    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int i) override { return i == 0 ? densityMap : nullptr; }
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override { return i == 0 && densityMap ? 1 : 0; }
    TSTR GetSubTexmapSlotName(int i) override;

    // What one march gives: the colour gathered and the opacity, the same on every channel.
    struct MarchResult {
        Color colour;
        Color opacity;
    };
    // The march from start along the unit direction dir over length. Leaves the packet and the
    // context as they were.
    MarchResult March(OtShadePacket& p, const Point3& start, const Point3& dir, float length) const;
    // The density at the sample point u (world space), and the point where the density is read:
    // u in object space, in units of the noise size unless a density map gives the density.
    float Density(OtShadePacket& p, const Point3& q) const;
    Point3 DensitySpace(OtShadePacket& p, const Point3& u) const;

    // Caches of the last render set-up, in the engine's order; 0 until then (so no march).
    int reflectCompMode = 0;
    int volumeSamples = 0, selfShadowSamples = 0;
    float stepSize = 0.0f;
    float diffuseBlend = 0.0f;
    float density = 0.0f, shadowDensity = 0.0f, selfShadowBias = 0.0f, lambertLevel = 0.0f, gradLevel = 0.0f;
    Texmap* densityMap = nullptr; // reference 2
    int noiseType = 0;
    float noiseSize = 0.0f, noisePhase = 0.0f, noiseLevels = 0.0f, noiseLow = 0.0f, noiseHigh = 0.0f;
    int noiseInvert = 0;
    float volumeOpacity = 0.0f, cutoffOpacity = 0.0f;
    int refractionOn = 0;
    float inSelfIllum = 0.0f, outSelfIllum = 0.0f;
    float sceneShadowLevel = 0.0f;
    int sceneShadowSamples = 0;

private:
    // Noise of the chosen type at q: turbulence, cellular, or 1.
    float Noise(const Point3& q) const;
    float Turbulence(const Point3& q) const;
    // The forward differences of the density at q along the three axes; d is the density at q.
    Point3 Gradient(OtShadePacket& p, const Point3& q, float d) const;
    // How much density lies between from and to (towards to along dir), walked in
    // self_shadow_samples steps and up to an occluder; 1 when to is nearer than the bias.
    float SelfShadowDepth(OtShadePacket& p, const Point3& from, const Point3& to, const Point3& dir) const;
    void ShadowPass(OtShadePacket& p, const Color& reflection) const;
};

// The "Surface Shading" rollout: the material's Cs and opacity swatches.
class VolumeShdSurfaceDlgProc : public LibShaderDlgProc {};

// The "Volume Shading" rollout: the noise-type list and the density map's button, which is also
// a drag-and-drop target and source for texture maps.
class VolumeShdVolDlgProc : public ParamMap2UserDlgProc, public DADMgr {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override;
    void Update(TimeValue t) override;
    void SetParamBlock(IParamBlock2* pb) override { block = pb; }

    // DADMgr: texture maps, dragged from this button and dropped on it from any other window.
    SClass_ID GetDragType(HWND hwnd, POINT p) override;
    BOOL OkToDrop(ReferenceTarget* dropThis, HWND hfrom, HWND hto, POINT p, SClass_ID type,
                  BOOL isNew = FALSE) override;
    ReferenceTarget* GetInstance(HWND hwnd, POINT p, SClass_ID type) override;
    void Drop(ReferenceTarget* dropThis, HWND hwnd, POINT p, SClass_ID type, DADMgr* srcMgr = nullptr,
              BOOL bSrcClone = FALSE) override;

    HWND rollout = nullptr; // the open rollout, or none
    IParamBlock2* block = nullptr;

private:
    Volume* Shader() const;
    // The button shows the density map's full name, or "(None)".
    void ShowMapName();
};

VolumeShdSurfaceDlgProc* GetVolumeShdSurfaceDlgProc();
VolumeShdVolDlgProc* GetVolumeShdVolDlgProc();
ClassDesc2* GetVolumeDesc();
