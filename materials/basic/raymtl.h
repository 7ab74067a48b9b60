// The basic ray material RayMtl: a host material whose settings live in a legacy parameter
// block (reference 0; parameters addressed by index, matched by id when older layouts are
// upgraded), whose 22 map slots live in a Texmaps object (reference 1), and which keeps one engine
// hook (reference 2) through which it makes its reflection, refraction and lighting clients.
// Update reads the block into a cache that the shading code and the engine set-up read.
#pragma once

#include "host/iparamb.h"
#include "host/nametab.h"
#include "support/osexcludelist.h"
#include "support/ostrelengine.h"
#include "support/ostrelmtlbase.h"
#include "support/qmclassdesc.h"
#include "texmaps.h"

class RayMtlDlg;
class rShader;
struct RayIllumParams;
struct RaySample;
struct CubeMapRecord;
class BitArray;
class RenderMapsContext;

// The shading-interface members are exported from the module under their names.
#define RAYMTL_SHADER_EXPORT __declspec(dllexport)

constexpr Class_ID RAYMTL_CLASS_ID(0x43c237ae, 0x5643592c);

// The cube-record lists of the reflection and the refraction environment.
enum RayCubeList : int { kReflectionCubes = 0, kRefractionCubes = 1 };

// The material's references, which are also its sub-animatables 0 and 1.
enum RayMtlRef : int { ref_pblock = 0, ref_maps = 1, ref_hook = 2, kRayMtlNumRefs = 3 };

// Parameters of the legacy block's current layout, by index.
enum RayParam : int {
    pb_ambient = 0,
    pb_ambient_amount = 1,
    pb_ambient_color_on = 2,
    pb_diffuse = 3,
    pb_reflect = 4,
    pb_reflect_amount = 5,
    pb_reflect_color_on = 6,
    pb_luminosity = 7,
    pb_self_illum_amount = 8,
    pb_luminosity_color_on = 9,
    pb_transparency = 10,
    pb_transparency_amount = 11,
    pb_transparency_color_on = 12,
    pb_ior = 13,
    pb_specular = 14,
    pb_glossiness = 15,
    pb_specular_level = 16,
    pb_soften = 17,
    pb_extra_lighting = 18,
    pb_translucency = 19,
    pb_fluorescence = 20,
    pb_fluorescence_bias = 21,
    pb_wire_size = 22,
    pb_density_color = 23,
    pb_density_on = 24,
    pb_density_start = 25,
    pb_density_end = 26,
    pb_density_amount = 27,
    pb_density_color_copy = 28,
    pb_fog_color = 29,
    pb_fog_on = 30,
    pb_fog_start = 31,
    pb_fog_end = 32,
    pb_fog_amount = 33,
    pb_fog_color_copy = 34,
    pb_reflection_type = 35,
    pb_reflection_gain = 36,
    pb_raytrace_reflections = 37,
    pb_old_raytrace_reflections = 38,
    pb_raytrace_refractions = 39,
    pb_old_raytrace_refractions = 40,
    pb_reflect_falloff_mode = 41,
    pb_reflect_falloff_end = 42,
    pb_refract_falloff_mode = 43,
    pb_refract_falloff_end = 44,
    pb_old_reflect_falloff_on = 45,
    pb_old_reflect_falloff_dist = 46,
    pb_old_refract_falloff_on = 47,
    pb_old_refract_falloff_dist = 48,
    pb_bump_map_effect = 49,
    pb_antialias_override = 50,
    pb_antialias_adaptive = 51,
    pb_min_rays = 52,
    pb_max_rays = 53,
    pb_antialias_threshold = 54,
    pb_blur_offset = 55,
    pb_blur_aspect = 56,
    pb_defocus = 57,
    pb_defocus_aspect = 58,
    pb_blur_map_on = 59,
    pb_defocus_map_on = 60,
    pb_raytracer_on = 61,
    pb_opt_antialias = 62,
    pb_opt_self_reflect = 63,
    pb_opt_atmospherics = 64,
    pb_opt_mtl_ids = 65,
    pb_opt_objects_in_glass = 66,
    pb_opt_atmos_in_glass = 67,
    pb_opt_density_fog = 68,
    pb_atten_start = 69,
    pb_atten_exponent = 70,
    pb_atten_near = 71,
    pb_atten_control1 = 72,
    pb_atten_control2 = 73,
    pb_atten_far = 74,
    pb_atten_color_mode = 75,
    pb_atten_color = 76,
    pb_bounce = 77,
    pb_static_friction = 78,
    pb_sliding_friction = 79,
    kRayParamCount = 80,
};

// The ids of the parameters, by which blocks of older layouts are matched. Changing these values
// breaks scenes saved earlier.
enum RayParamID : DWORD {
    id_ambient = 0,
    id_diffuse = 1,
    id_specular = 2,
    id_glossiness = 3,
    id_specular_level = 4,
    id_luminosity = 5,
    id_transparency = 8,
    id_wire_size = 9,
    id_ior = 10,
    id_bounce = 11,
    id_static_friction = 12,
    id_sliding_friction = 13,
    id_reflect = 16,
    id_translucency = 17,
    id_extra_lighting = 18,
    id_fluorescence = 19,
    id_density_color = 20,
    id_fog_color = 21,
    id_fluorescence_bias = 24,
    id_soften = 25,
    id_antialias_override = 26,
    id_antialias_adaptive = 27,
    id_min_rays = 28,
    id_max_rays = 29,
    id_antialias_threshold = 30,
    id_blur_offset = 31,
    id_blur_aspect = 32,
    id_defocus = 33,
    id_defocus_aspect = 34,
    id_blur_map_on = 35,
    id_defocus_map_on = 36,
    id_raytracer_on = 37,
    id_opt_antialias = 38,
    id_opt_self_reflect = 39,
    id_opt_atmospherics = 40,
    id_opt_objects_in_glass = 41,
    id_opt_atmos_in_glass = 42,
    id_opt_density_fog = 43,
    id_old_raytrace_reflections = 44,
    id_old_raytrace_refractions = 45,
    id_old_reflect_falloff_on = 46,
    id_old_reflect_falloff_dist = 47,
    id_old_refract_falloff_on = 48,
    id_old_refract_falloff_dist = 49,
    id_reflect_falloff_mode = 50,
    id_atten_start = 51,
    id_reflect_falloff_end = 52,
    id_atten_exponent = 53,
    id_atten_near = 54,
    id_atten_control1 = 55,
    id_atten_control2 = 56,
    id_atten_far = 57,
    id_atten_color_mode = 58,
    id_atten_color = 59,
    id_density_on = 60,
    id_density_start = 61,
    id_density_end = 62,
    id_density_amount = 63,
    id_density_color_copy = 64,
    id_fog_on = 66,
    id_fog_start = 67,
    id_fog_end = 68,
    id_fog_amount = 69,
    id_fog_color_copy = 70,
    id_raytrace_reflections = 80,
    id_raytrace_refractions = 81,
    id_refract_falloff_mode = 82,
    id_refract_falloff_end = 83,
    id_opt_mtl_ids = 84,
    id_reflection_type = 85,
    id_reflection_gain = 86,
    id_bump_map_effect = 87,
    id_ambient_amount = 88,
    id_ambient_color_on = 89,
    id_reflect_amount = 90,
    id_reflect_color_on = 91,
    id_self_illum_amount = 92,
    id_luminosity_color_on = 93,
    id_transparency_amount = 94,
    id_transparency_color_on = 95,
};

// The current layout's version and the versions before it.
constexpr DWORD kRayBlockVersion = 11;
constexpr int kRayOldLayoutCount = 11;

// Bits of the flags word.
enum RayMtlFlag : ULONG {
    RAYMTL_ADDITIVE_TRANSP = 0x1,
    RAYMTL_WIRE = 0x4,
    RAYMTL_2SIDE = 0x8,
    RAYMTL_RESET_BITS = 0x30, // set by reset, without behaviour
    RAYMTL_WIRE_UNITS = 0x40,
    RAYMTL_LOCK_AMBIENT_DIFFUSE = 0x100,
    RAYMTL_LOCK_DIFFUSE_SPECULAR = 0x200,
    RAYMTL_LOCK_AMBIENT_MAP = 0x800,
    RAYMTL_FACEMAP = 0x1000,
    RAYMTL_ROLLUP_RAYTRACER_OPEN = 0x4000000,
    RAYMTL_ROLLUP_DYNAMICS_OPEN = 0x8000000,
    RAYMTL_ROLLUP_BASIC_OPEN = 0x10000000,
    RAYMTL_ROLLUP_EXTENDED_OPEN = 0x20000000,
    RAYMTL_ROLLUP_MAPS_OPEN = 0x40000000,
};

// Shading types as the user and files give them.
enum RayShadingType : int { SHADE_PHONG = 1, SHADE_METAL = 2, SHADE_BLINN = 3 };

// Antialiasing modes of RayMtl::SetAntialiasMode.
enum RayAntialiasMode : int { AA_GLOBAL = 0, AA_LOCAL_FAST = 1, AA_LOCAL_ADAPTIVE = 2 };

// The host asks with this message for a flag in its record; the material answers 1.
constexpr RefMessage REFMSG_RAYMTL_FLAG_QUERY = 0x108;

// One layout of the legacy block, and the tables of the old ones (versions 0-10) and the current.
extern const ParamBlockLayout kRayOldLayouts[kRayOldLayoutCount];
extern const ParamBlockLayout kRayCurrentLayout;

// The values Update keeps for the shading code and the engine set-up, one slot of the
// parameter's kind per block index, and the values derived from them. After Update the colour
// slots of ambient, reflect, luminosity and transparency hold the effective colours (the grey of
// the amount where the colour switch is off).
struct RayMtlCache {
    float value[kRayParamCount] = {};
    int flag[kRayParamCount] = {};
    Color color[kRayParamCount];
    float phongExp = 1.0f; // 2^(10 x glossiness)
};

class RayMtl : public OstrelMaxMtlBase {
public:
    RayMtl();
    ~RayMtl() override;

    // Host material.
    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return RAYMTL_CLASS_ID; }
    void DeleteThis() override;
    int NumSubs() override { return 2; }
    Animatable* SubAnim(int i) override;
    TSTR SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum == 0 || subNum == 1 ? subNum : -1; }
    int NumRefs() override { return kRayMtlNumRefs; }
    RefTargetHandle GetReference(int i) override;
    // Keeps only a legacy block in 0, a Texmaps in 1 (becoming its owner) and an engine hook in 2.
    // When the hook goes, the engine clients made through it are released first.
    void SetReference(int i, RefTargetHandle target) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue t) override;
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;
    void Shade(ShadeContext& sc) override;

    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetSelfIllum(int mtlNum = 0, BOOL backFace = FALSE) override;
    float WireSize(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color c, TimeValue t) override { SetParam(pb_ambient, c, t); }
    void SetDiffuse(Color c, TimeValue t) override { SetParam(pb_diffuse, c, t); }
    void SetSpecular(Color c, TimeValue t) override { SetParam(pb_specular, c, t); }
    // The glossiness; also the Phong exponent.
    void SetShininess(float v, TimeValue t) override;
    float GetDynamicsProperty(TimeValue t, int mtlNum, int propID) override;
    void SetDynamicsProperty(TimeValue t, int mtlNum, int propID, float value) override;
    Interval DisplacementValidity(TimeValue t) override;

    // Sub-maps: the 22 slots.
    int NumSubTexmaps() override { return kNumMapSlots; }
    Texmap* GetSubTexmap(int i) override;
    int MapSlotType(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;

    // Shading interface: the requirements, what the engine must prepare, and the entries that
    // this material leaves alone.
    RAYMTL_SHADER_EXPORT ULONG OsRequirements() override;
    RAYMTL_SHADER_EXPORT int NeedReflect() override;
    RAYMTL_SHADER_EXPORT int NeedRefract() override;
    RAYMTL_SHADER_EXPORT int NeedBRDF() override;
    RAYMTL_SHADER_EXPORT void ReflectiveCoefficient(Color& out, OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT void RefractiveCoefficient(Color& out, OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT void OsBakeShade(OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT void OsEvalDiffuse(OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT void OsEvalSpecular(OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT void OsQuickShade(OstrelSContext& sc) override;

    // Shading of one sample (raymtl_shade.cpp, raymtl_engine.cpp): the host path, the engine's
    // entries and the displacement. They read the cache and write only the context, the packet
    // and their stack, so every render thread may call them at once.
    RAYMTL_SHADER_EXPORT void OsEvalBRDF(OstrelSContext& sc) override;
    RAYMTL_SHADER_EXPORT ULONG OsPhotonShade(OtPhotonShadePacket& packet) override;
    RAYMTL_SHADER_EXPORT void OsEvalBump(OstrelSContext& sc) override;
    float EvalDisplacement(ShadeContext& sc) override;
    // The map steps of the two paths, then the environments, into the sample's working values.
    void EvalHostMaps(ShadeContext& sc, RaySample& s, RayIllumParams& params);
    void EvalEngineMaps(OstrelSContext& sc, RaySample& s, RayIllumParams& params);
    // The shading model of the shading type (SetShadingType).
    rShader* GetShader() const { return shader; }

    // Accessors of the block. Each writes the block at t; those of parameters that Update keeps
    // also write the cache (not those of the diffuse and translucency colours, the amounts and the
    // colour switches); those of the colours and of indices 13-23 then notify the dependents.
    void SetAmbientAmount(float v, TimeValue t) { SetParam(pb_ambient_amount, v, t); }
    void SetAmbientColorOn(int on, TimeValue t) { SetParam(pb_ambient_color_on, on, t); }
    void SetReflect(Color c, TimeValue t) { SetParam(pb_reflect, c, t); }
    void SetReflectAmount(float v, TimeValue t) { SetParam(pb_reflect_amount, v, t); }
    // 0 the grey of the amount, 1 the colour, 2 a grey Fresnel reflection.
    void SetReflectColorOn(int mode, TimeValue t) { SetParam(pb_reflect_color_on, mode, t); }
    void SetLuminosity(Color c, TimeValue t) { SetParam(pb_luminosity, c, t); }
    void SetSelfIllumAmount(float v, TimeValue t) { SetParam(pb_self_illum_amount, v, t); }
    void SetLuminosityColorOn(int on, TimeValue t) { SetParam(pb_luminosity_color_on, on, t); }
    void SetTransparency(Color c, TimeValue t) { SetParam(pb_transparency, c, t); }
    void SetTransparencyAmount(float v, TimeValue t) { SetParam(pb_transparency_amount, v, t); }
    void SetTransparencyColorOn(int on, TimeValue t) { SetParam(pb_transparency_color_on, on, t); }
    void SetIOR(float v, TimeValue t) { SetParam(pb_ior, v, t); }
    void SetSpecularLevel(float v, TimeValue t) { SetParam(pb_specular_level, v, t); }
    void SetSoften(float v, TimeValue t) { SetParam(pb_soften, v, t); }
    void SetExtraLighting(Color c, TimeValue t) { SetParam(pb_extra_lighting, c, t); }
    void SetTranslucency(Color c, TimeValue t) { SetParam(pb_translucency, c, t); }
    void SetFluorescence(Color c, TimeValue t) { SetParam(pb_fluorescence, c, t); }
    void SetFluorescenceBias(float v, TimeValue t) { SetParam(pb_fluorescence_bias, v, t); }
    void SetWireSize(float v, TimeValue t) { SetParam(pb_wire_size, v, t); }
    void SetDensityColor(Color c, TimeValue t) { SetParam(pb_density_color, c, t); }
    void SetDensityOn(int on, TimeValue t) { SetParam(pb_density_on, on, t); }
    void SetDensityStart(float v, TimeValue t) { SetParam(pb_density_start, v, t); }
    void SetDensityEnd(float v, TimeValue t) { SetParam(pb_density_end, v, t); }
    void SetDensityAmount(float v, TimeValue t) { SetParam(pb_density_amount, v, t); }
    void SetFogColor(Color c, TimeValue t) { SetParam(pb_fog_color, c, t); }
    void SetFogOn(int on, TimeValue t) { SetParam(pb_fog_on, on, t); }
    void SetFogStart(float v, TimeValue t) { SetParam(pb_fog_start, v, t); }
    void SetFogEnd(float v, TimeValue t) { SetParam(pb_fog_end, v, t); }
    void SetFogAmount(float v, TimeValue t) { SetParam(pb_fog_amount, v, t); }
    void SetReflectionType(int type, TimeValue t) { SetParam(pb_reflection_type, type, t); }
    void SetReflectionGain(float v, TimeValue t) { SetParam(pb_reflection_gain, v, t); }
    void SetRaytraceReflections(int on, TimeValue t) { SetParam(pb_raytrace_reflections, on, t); }
    void SetRaytraceRefractions(int on, TimeValue t) { SetParam(pb_raytrace_refractions, on, t); }
    void SetReflectFalloffMode(int mode, TimeValue t) { SetParam(pb_reflect_falloff_mode, mode, t); }
    void SetReflectFalloffEnd(float v, TimeValue t) { SetParam(pb_reflect_falloff_end, v, t); }
    void SetRefractFalloffMode(int mode, TimeValue t) { SetParam(pb_refract_falloff_mode, mode, t); }
    void SetRefractFalloffEnd(float v, TimeValue t) { SetParam(pb_refract_falloff_end, v, t); }
    void SetBumpMapEffect(float v, TimeValue t) { SetParam(pb_bump_map_effect, v, t); }
    void SetAntialiasOverride(int on, TimeValue t) { SetParam(pb_antialias_override, on, t); }
    void SetAdaptiveAntialias(int on, TimeValue t) { SetParam(pb_antialias_adaptive, on, t); }
    void SetMinRays(int n, TimeValue t) { SetParam(pb_min_rays, n, t); }
    void SetMaxRays(int n, TimeValue t) { SetParam(pb_max_rays, n, t); }
    void SetAntialiasThreshold(float v, TimeValue t) { SetParam(pb_antialias_threshold, v, t); }
    void SetBlurOffset(float v, TimeValue t) { SetParam(pb_blur_offset, v, t); }
    void SetBlurAspect(float v, TimeValue t) { SetParam(pb_blur_aspect, v, t); }
    void SetDefocus(float v, TimeValue t) { SetParam(pb_defocus, v, t); }
    void SetDefocusAspect(float v, TimeValue t) { SetParam(pb_defocus_aspect, v, t); }
    void SetBlurMapOn(int on, TimeValue t) { SetParam(pb_blur_map_on, on, t); }
    void SetDefocusMapOn(int on, TimeValue t) { SetParam(pb_defocus_map_on, on, t); }
    void SetRaytracerOn(int on, TimeValue t) { SetParam(pb_raytracer_on, on, t); }
    void SetOptAntialias(int on, TimeValue t) { SetParam(pb_opt_antialias, on, t); }
    void SetOptSelfReflect(int on, TimeValue t) { SetParam(pb_opt_self_reflect, on, t); }
    void SetOptAtmospherics(int on, TimeValue t) { SetParam(pb_opt_atmospherics, on, t); }
    void SetOptMtlIDs(int on, TimeValue t) { SetParam(pb_opt_mtl_ids, on, t); }
    void SetOptObjectsInGlass(int on, TimeValue t) { SetParam(pb_opt_objects_in_glass, on, t); }
    void SetOptAtmosInGlass(int on, TimeValue t) { SetParam(pb_opt_atmos_in_glass, on, t); }
    void SetOptDensityFog(int on, TimeValue t) { SetParam(pb_opt_density_fog, on, t); }
    void SetAttenStart(float v, TimeValue t) { SetParam(pb_atten_start, v, t); }
    void SetAttenExponent(float v, TimeValue t) { SetParam(pb_atten_exponent, v, t); }
    void SetAttenNear(float v, TimeValue t) { SetParam(pb_atten_near, v, t); }
    void SetAttenControl1(float v, TimeValue t) { SetParam(pb_atten_control1, v, t); }
    void SetAttenControl2(float v, TimeValue t) { SetParam(pb_atten_control2, v, t); }
    void SetAttenFar(float v, TimeValue t) { SetParam(pb_atten_far, v, t); }
    void SetAttenColorMode(int mode, TimeValue t) { SetParam(pb_atten_color_mode, mode, t); }
    void SetAttenColor(Color c, TimeValue t) { SetParam(pb_atten_color, c, t); }

    // The amounts and colour switches as the block holds them at t, narrowing valid.
    float GetAmbientAmount(TimeValue t, Interval& valid) { return BlockFloat(pb_ambient_amount, t, valid); }
    int GetAmbientColorOn(TimeValue t, Interval& valid) { return BlockInt(pb_ambient_color_on, t, valid); }
    float GetReflectAmount(TimeValue t, Interval& valid) { return BlockFloat(pb_reflect_amount, t, valid); }
    int GetReflectColorOn(TimeValue t, Interval& valid) { return BlockInt(pb_reflect_color_on, t, valid); }
    float GetSelfIllumAmount(TimeValue t, Interval& valid) {
        return BlockFloat(pb_self_illum_amount, t, valid);
    }
    int GetLuminosityColorOn(TimeValue t, Interval& valid) {
        return BlockInt(pb_luminosity_color_on, t, valid);
    }
    float GetTransparencyAmount(TimeValue t, Interval& valid) {
        return BlockFloat(pb_transparency_amount, t, valid);
    }
    int GetTransparencyColorOn(TimeValue t, Interval& valid) {
        return BlockInt(pb_transparency_color_on, t, valid);
    }

    // Cached values the editor shows.
    int GetDensityOn() const { return cache.flag[pb_density_on]; }
    int GetFogOn() const { return cache.flag[pb_fog_on]; }
    int GetRaytraceReflections() const { return cache.flag[pb_raytrace_reflections]; }
    int GetRaytraceRefractions() const { return cache.flag[pb_raytrace_refractions]; }
    int GetOptSelfReflect() const { return cache.flag[pb_opt_self_reflect]; }
    int GetOptAtmospherics() const { return cache.flag[pb_opt_atmospherics]; }
    int GetOptMtlIDs() const { return cache.flag[pb_opt_mtl_ids]; }
    Color GetEffectiveReflect() const { return cache.color[pb_reflect]; }
    Color GetEffectiveTransparency() const { return cache.color[pb_transparency]; }
    float GetMapAmount(int slot) const;
    int GetShadingType() const { return shadingType; }

    // Map slots. Slots outside 0-21 are ignored.
    // Sets the slot's controller (when it has one) to amount at t, stores amount, notifies.
    void SetMapAmount(int slot, float amount, TimeValue t);
    // Stores the slot's on; the Blurring and Defocusing slots also write their block switches
    // at the time of the last Update. Notifies.
    void SetMapOn(int slot, int on);
    // 0 global antialiasing, 1 local fast, 2 local adaptive; other modes change nothing.
    void SetAntialiasMode(int mode, TimeValue t);

    // The shading type (1 Phong, 2 Metal, 3 Blinn); ChangeShadingType also notifies on a change.
    void SetShadingType(int type);
    void ChangeShadingType(int type);

    void SetFlag(ULONG bit, BOOL on);
    BOOL GetFlag(ULONG bit) const { return (flags & bit) != 0; }
    BOOL GetAdditiveTransparency() const { return GetFlag(RAYMTL_ADDITIVE_TRANSP); }
    BOOL GetWire() const { return GetFlag(RAYMTL_WIRE); }
    BOOL GetTwoSided() const { return GetFlag(RAYMTL_2SIDE); }
    BOOL GetWireUnits() const { return GetFlag(RAYMTL_WIRE_UNITS); }
    BOOL GetAmbientDiffuseLock() const { return GetFlag(RAYMTL_LOCK_AMBIENT_DIFFUSE); }
    BOOL GetDiffuseSpecularLock() const { return GetFlag(RAYMTL_LOCK_DIFFUSE_SPECULAR); }
    BOOL GetAmbientMapLock() const { return GetFlag(RAYMTL_LOCK_AMBIENT_MAP); }
    BOOL GetFaceMap() const { return GetFlag(RAYMTL_FACEMAP); }
    BOOL GetRolloutOpen(ULONG bit) const { return GetFlag(bit); }

    int GetFaceted() const { return faceted; }
    void SetFaceted(int on) { faceted = on; }
    int GetEnvLock() const { return envLock; }
    void SetEnvLock(int on) { envLock = on; }
    int GetTransparentShadows() const { return transparentShadows; }
    void SetTransparentShadows(int on) { transparentShadows = on; }
    int GetPreventInternalReflections() const { return preventInternalReflections; }
    void SetPreventInternalReflections(int on) { preventInternalReflections = on; }
    int GetRolloutScroll() const { return rolloutScroll; }
    void SetRolloutScroll(int pos) { rolloutScroll = pos; }

    // NotifyDependents with FOREVER, all parts and REFMSG_CHANGE.
    void NotifyChanged();
    // Makes the engine clients the material lacks, through the hook's management object; makes
    // none without a hook, management object, ray server or lighting server.
    void CreateRayClients();

    // Render set-up: what the host must prepare for the material, and the engine clients'
    // settings, pushed again before every frame of a render.
    ULONG LocalRequirements(int mtlNum) override;
    ULONG Requirements(int mtlNum) override;
    void MappingsRequired(int mtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    int RenderBegin(TimeValue t, ULONG flags) override;
    int RenderEnd(TimeValue t) override;
    void SetupReflectionClient(TimeValue t);
    void SetupRefractionClient(TimeValue t);
    void SetupPhotonShader(TimeValue t);

    // The automatic cube environments of material-editor renders: one record per node in the
    // reflection list (0) and the refraction list (1), built at every BuildMaps and kept with
    // their faces until the material goes.
    int BuildMaps(TimeValue t, RenderMapsContext& rmc) override;
    // Sets head 0 or 1; any other index is ignored.
    void SetCubeMapList(CubeMapRecord* head, int which);
    CubeMapRecord* GetCubeMapList(int which) const { return which == 0 || which == 1 ? cubeLists[which] : nullptr; }

    // References.
    IParamBlock* pblock = nullptr;
    Texmaps* maps = nullptr;
    OstrelHook* hook = nullptr;

    // Engine objects made through the hook.
    OstrelRayClient* reflectClient = nullptr;
    OstrelRayClient* refractClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    IOsStdPhotonShader* photonShader = nullptr;
    OstrelRequirementSource* requirementSource = nullptr;

    CubeMapRecord* cubeLists[2] = {};

    OsExcludeList reflectList;
    OsExcludeList refractList;
    // Kept only to be saved and loaded again.
    NameTab legacyNames;

    ULONG flags = 0;
    int shadingType = SHADE_PHONG;
    int faceted = 0;
    int envLock = 1;
    int transparentShadows = 0;
    int preventInternalReflections = 0;
    int rendering = 0;
    int rolloutScroll = 0;
    // The model SetShadingType chose; static, shared by every material.
    rShader* shader = nullptr;
    // The open editor dialog, or NULL; the dialog sets and clears it.
    RayMtlDlg* paramDlg = nullptr;
    Interval ivalid;
    TimeValue lastUpdate = 0;
    RayMtlCache cache;

private:
    // The accessor of one parameter: the block at t, then the cache and the notification as the
    // parameter table says.
    void SetParam(RayParam index, float v, TimeValue t);
    void SetParam(RayParam index, int v, TimeValue t);
    void SetParam(RayParam index, Color v, TimeValue t);
    void AfterSet(RayParam index);
    float BlockFloat(RayParam index, TimeValue t, Interval& valid);
    int BlockInt(RayParam index, TimeValue t, Interval& valid);
    void ReadCache(TimeValue t);
    void ReleaseClients();
    OstrelManagement* Management();
    // The switches, the environment colour and the ray factor both ray clients get each frame.
    void PushTracingSettings(OstrelRayClient* client, BOOL refraction);
    // The slot's map while the slot is active, else NULL.
    Texmap* ActiveMap(int slot) const;
    void ResetValues();
};

class RayMtlClassDesc : public QMClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return RAYMTL_CLASS_ID; }
    const char* Category() override { return ""; }
    CStr GetOwnerNotice() override;
};

ClassDesc* GetRayMtlDesc();
Class_ID GetRayMtlClassID();
