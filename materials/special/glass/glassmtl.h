// GlassMtl: a transparent solid that refracts (filter colour, local environment, index of
// refraction, glossy and dispersive variants, absorption inside the medium) and reflects (filter,
// Fresnel weighting, local environment, glossy variant, decay), with bump, displacement and the
// Phong or Blinn highlight that it shares with the chrome material.
//
// Threads: the shading and the IOstrelShader answers run on the render threads and read only the
// cache that Update fills and the engine clients; they write the context, the packet and the
// stack. Everything else runs on the host's thread.
#pragma once

#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "host/notify.h"
#include "materials/basic/shared/cube_records.h"
#include "materials/special/glass/shared/highlight.h"
#include "support/ostrelengine.h"
#include "support/ostrelmtlbase.h"
#include "support/osexcludelist.h"
#include "support/qmclassdesc.h"

inline constexpr Class_ID GLASSMTL_CLASS_ID{0x52c31741, 0x71b4788a};

// The host material flag every glass material carries from its construction.
inline constexpr int kGlassMtlFlag = 0x100;

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum GlassBlockID : BlockID {
    os_shader_base_params = 0,
    refraction_params = 1,
    reflection_params = 2,
    miscellaneous_params = 3,
    highlight_params = 4, // HighlightBlockParam (shared/highlight.h)
};
constexpr int kNumGlassBlocks = 5;

enum ShaderBaseParam : ParamID {
    two_sided = 0,
    facemap = 1,
    gen_caustics = 2,
    transp_shadows = 3,
    faceted = 4,
    opaque_alpha = 5,
};

enum RefractionParam : ParamID {
    refraction_source = 0,
    refr_filter_color = 1,
    refr_filter_map_amt = 2,
    refr_filter_map = 3,
    refr_filter_map_on = 4,
    refr_env_on = 5,
    refr_env_color = 6,
    refr_env_map_amt = 7,
    refr_env_map = 8,
    refr_env_map_on = 9,
    refract_ior = 10,
    refr_ior_map_amt = 11,
    refr_ior_map = 12,
    refr_ior_map_on = 13,
    refr_gloss_on = 14,
    refr_gloss_type = 15,
    refr_gloss_sample_rate = 16,
    refr_glossiness = 17,
    refr_focus_map_amt = 19,
    refr_focus_map = 20,
    refr_focus_map_on = 21,
    refr_absorption_on = 22,
    refr_absorption_color = 23,
    refr_absorption_map_amt = 24,
    refr_absorption_map = 25,
    refr_absorption_map_on = 26,
    refr_absorptivity_red = 27,
    refr_disperse_on = 28,
    refr_spectral_type = 29,
    refr_disperse_variance = 30,
    refr_spectral_steps = 31,
    refr_gloss_adapt_on = 32,
    refr_gloss_max_error = 33,
    refr_absorption_type = 34,
    refr_absorptivity_green = 35,
    refr_absorptivity_blue = 36,
    refr_absorption_start = 37,
    refr_absorption_end = 38,
    refr_absorptivity_lock = 39,
    refr_absorptivity_aspect = 40,
};

enum ReflectionParam : ParamID {
    reflection_source = 0,
    refl_filter_color = 1,
    refl_filter_map_amt = 2,
    refl_filter_map = 3,
    refl_filter_map_on = 4,
    refl_env_on = 5,
    refl_env_color = 6,
    refl_env_map_amt = 7,
    refl_env_map = 8,
    refl_env_map_on = 9,
    reflect_ior = 10,
    refl_ior_map_amt = 11,
    refl_ior_map = 12,
    refl_ior_map_on = 13,
    refl_gloss_on = 14,
    refl_gloss_type = 15,
    refl_gloss_sample_rate = 16,
    refl_glossiness = 17,
    refl_focus_map_amt = 19,
    refl_focus_map = 20,
    refl_focus_map_on = 21,
    reflection_compositor = 22,
    refl_on = 23,
    refl_fresnel_on = 24,
    refl_gloss_adapt_on = 25,
    refl_gloss_max_error = 26,
    refl_decay_on = 27,
    refl_decay_type = 28,
    refl_decay_start = 29,
    refl_decay_end = 30,
    refl_decay_env_level = 31,
    refl_decay_to_type = 32,
    refl_decay_color = 33,
};

enum MiscParam : ParamID {
    bump_map_amt = 0,
    bump_map = 1,
    bump_map_on = 2,
    displace_map_amt = 3,
    displace_map = 4,
    displace_map_on = 5,
};

// Gloss types: refr_gloss_type and refl_gloss_type.
enum GlassGlossType : int { kGlossPhong = 0, kGlossAngular = 1 };
// Absorption types: refr_absorption_type.
enum GlassAbsorptionType : int { kAbsorbLinear = 0, kAbsorbExponential = 1, kAbsorbCurve = 2 };

// References. Changing these values breaks scenes saved earlier.
enum GlassRef : int {
    kHookRef = 0,
    kBaseBlockRef = 1,
    kRefractionBlockRef = 2,
    kReflectionBlockRef = 3,
    kMiscBlockRef = 4,
    kRefrFilterMapRef = 5,
    kRefrEnvMapRef = 6,
    kRefrIORMapRef = 7,
    kRefrFocusMapRef = 8,
    kRefrAbsorptionMapRef = 9,
    kReflFilterMapRef = 10,
    kReflEnvMapRef = 11,
    kReflIORMapRef = 12,
    kReflFocusMapRef = 13,
    kBumpMapRef = 14,
    kDisplaceMapRef = 15,
    kHighlightBlockRef = 16,
    kSpecColorMapRef = 17,
    kSpecLevelMapRef = 18,
    kGlossinessMapRef = 19,
    kAbsorptivityCurveRef = 20,
    kDecayCurveRef = 21,
    kNumRefs = 22,
};

// Sub-maps.
enum GlassSubMap : int {
    sub_refr_filter = 0,
    sub_refr_env = 1,
    sub_refr_ior = 2,
    sub_refr_gloss = 3,
    sub_refr_absorb = 4,
    sub_refl_filter = 5,
    sub_refl_env = 6,
    sub_refl_ior = 7,
    sub_refl_gloss = 8,
    sub_bump = 9,
    sub_displace = 10,
    sub_spec_color = 11,
    sub_spec_level = 12,
    sub_spec_gloss = 13,
    kNumSubMaps = 14,
};
// The sub-maps the glass material's own blocks hold; the rest are the highlight's.
constexpr int kNumOwnMaps = sub_spec_color;

// One sub-map: its block, its map parameter, the switch that follows it, its amount, the
// material switch it also needs (-1: none) and whether an amount of 0 takes it out; the
// reference it is kept in and its slot name.
struct GlassSlot {
    GlassBlockID block;
    ParamID map, on, amount, condition;
    bool amountMatters;
    int ref;
    const char* slotName;
};
extern const GlassSlot kGlassSlots[kNumSubMaps];

// Where the highlight block and its maps are.
extern const HighlightPlace kGlassHighlightPlace;

// The parameter set the shading reads, filled by Update: a copy of every parameter (map amounts
// as fractions, the glossinesses of the angular gloss type divided by 100) and what is derived
// from them. Spectral type and the absorptivity lock and aspect are the rollout's only.
struct GlassParams {
    int twoSided = 0, faceMap = 0, facetedOn = 0, opaqueAlpha = 0, genCaustics = 0, transpShadows = 0;

    int refractionSource = 0;
    Color refrFilterColor;
    int refrEnvOn = 0;
    Color refrEnvColor;
    float refractIOR = 0.0f;
    int refrGlossOn = 0, refrGlossType = 0;
    float refrGlossiness = 0.0f;
    int refrGlossSampleRate = 0, refrGlossAdaptOn = 0;
    float refrGlossMaxError = 0.0f;
    int refrAbsorptionOn = 0, refrAbsorptionType = 0;
    float refrAbsorptivityRed = 0.0f, refrAbsorptivityGreen = 0.0f, refrAbsorptivityBlue = 0.0f;
    float refrAbsorptionStart = 0.0f, refrAbsorptionEnd = 0.0f;
    Color refrAbsorptionColor;
    int refrDisperseOn = 0;
    float refrDisperseVariance = 0.0f;
    int refrSpectralSteps = 0;

    int reflectionSource = 0;
    Color reflFilterColor;
    int reflEnvOn = 0;
    Color reflEnvColor;
    float reflectIOR = 0.0f;
    int reflGlossOn = 0, reflGlossType = 0;
    float reflGlossiness = 0.0f;
    int reflGlossSampleRate = 0, reflGlossAdaptOn = 0;
    float reflGlossMaxError = 0.0f;
    int reflectionCompositor = 0, reflOn = 0, reflFresnelOn = 0;
    int reflDecayOn = 0, reflDecayType = 0, reflDecayToType = 0;
    float reflDecayStart = 0.0f, reflDecayEnd = 0.0f, reflDecayEnvLevel = 0.0f;
    Color reflDecayColor;

    // Sub-maps 0 to 10; the highlight's three are in highlight.maps.
    CachedMap maps[kNumOwnMaps];
    HighlightCache highlight;

    // Derived.
    int refrEnvBlend = 0;           // refr_env_on, the refraction environment map active, amount below 1
    int normalNeeded = 0;           // faceted or bump active
    float refrGlossConstant = 0.0f; // (1 - amount) x glossiness of an active refraction gloss map below 1
    float reflGlossConstant = 0.0f; // the same for the reflection gloss map
};

// The kinds of cube records the glass keeps.
enum GlassCubeKind : int { kReflectionCubes = 0, kRefractionCubes = 1, kNumCubeKinds = 2 };

class GlassMtl : public OstrelMaxMtlBase, public CubeMapRecordOwner {
public:
    GlassMtl();
    ~GlassMtl() override;

    // Identity, references and sub-animatables (glassmtl.cpp).
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void GetClassName(TSTR& s) override;
    // Every reference goes (the clients with the hook), then the object.
    void DeleteThis() override;
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return kNumGlassBlocks; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void Reset() override;
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // Sub-maps, through the block parameters at time 0.
    int NumSubTexmaps() override { return kNumSubMaps; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;

    // The host's queries.
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSelfIllumColor(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color, TimeValue) override {}
    void SetDiffuse(Color c, TimeValue t) override;
    void SetSpecular(Color, TimeValue) override {}
    void SetShininess(float, TimeValue) override {}
    float EvalDisplacement(ShadeContext& sc) override;
    Interval DisplacementValidity(TimeValue t) override;

    // The cache (glassmtl_cache.cpp).
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    ULONG LocalRequirements(int) override { return MTLREQ_ENGINE_LOCAL; }
    ULONG Requirements(int subMtlNum) override;
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    // The cached map of sub-map i (0 .. kNumSubMaps - 1).
    CachedMap& Map(int i) {
        return i < kNumOwnMaps ? params.maps[i] : params.highlight.maps[i - kNumOwnMaps];
    }

    // Shading (glassmtl_shade.cpp).
    void Shade(ShadeContext& sc) override;
    int NeedReflect() override { return 1; }
    int NeedRefract() override { return 1; }
    void ReflectiveCoefficient(Color& out, OstrelSContext& sc) override;
    void RefractiveCoefficient(Color& out, OstrelSContext& sc) override;
    void OsEvalDiffuse(OstrelSContext& sc) override;
    void OsEvalSpecular(OstrelSContext& sc) override;
    void OsQuickShade(OstrelSContext& sc) override;
    void OsBakeShade(OstrelSContext&) override {}
    // The renderer path: refraction through the filter, the Fresnel-weighted reflection, the
    // highlight; shadow rays get the transmission with absorption. IOR and normal are restored.
    void OsEvalBRDF(OstrelSContext& sc) override;
    // The photon's surface record for the engine's photon shader, which answers the flags.
    ULONG OsPhotonShade(OtPhotonShadePacket& packet) override;
    // Absorption over x past the absorption start: in scaled per channel towards A (private to
    // the shading; out may be in).
    void ApplyAbsorption(float x, const Color& A, const Color& in, Color& out) const;

    // The material editor's cube maps (glassmtl_editor.cpp): the builder hands each list head back
    // (kinds 0 and 1; others are ignored).
    int BuildMaps(TimeValue t, RenderMapsContext& rmc) override;
    void SetCubeMapRecord(CubeMapRecord* record, int kind) override;
    CubeMapRecord* cubeRecords[kNumCubeKinds] = {};

    // Render set-up (glassmtl_render.cpp).
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    // The engine clients this material lacks, through the hook's management and servers; a link
    // that is missing makes none of the clients behind it.
    void FetchRayClients();
    // The pre-frame set-up of the clients and the photon shader; only while rendering.
    void OnRenderNotify(TimeValue t);
    // What a render registers for the host's frame notifications (param: the material).
    static void PreFrameNotify(void* param, NotifyInfo* info);
    static void PostFrameNotify(void* param, NotifyInfo* info);
    // The pre-frame set-up's parts: each client that is there and active, then the photon shader.
    void ConfigureRefractionClient();
    void ConfigureReflectionClient();
    void SetupPhotonShader();

    // Persistence (glassmtl_io.cpp).
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // References.
    OstrelHook* hook = nullptr;
    IParamBlock2* pblocks[kNumGlassBlocks] = {}; // blocks 0 to 4
    ReferenceTarget* mapRefs[kNumRefs] = {};     // the maps and curves, by reference index
    ICurveCtl* AbsorptivityCurve() { return dynamic_cast<ICurveCtl*>(mapRefs[kAbsorptivityCurveRef]); }
    ICurveCtl* DecayCurve() { return dynamic_cast<ICurveCtl*>(mapRefs[kDecayCurveRef]); }

    // Engine state, owned by the material.
    OstrelRayClient* refractClient = nullptr;
    OstrelRayClient* reflectClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    IOsStdPhotonShader* photonShader = nullptr;
    OsExcludeList reflectList;
    OsExcludeList refractList;
    int rendering = 0;
    int noCaustics = 0;
    int fileVersion = -1; // from the version chunk; -1 for a material not loaded or without one
    GlassParams params;
    Interval ivalid = NEVER;

private:
    IParamBlock2* Block(GlassBlockID id) const { return pblocks[id]; }
    // Gives the clients back through the hook's servers, where each link is there; clears them
    // either way.
    void ReleaseClients();
    // A new hook in place of the old one, with clients of its own.
    void RenewHook();
    void InitExcludeLists();
    void ReadCache(TimeValue t);
    void RefreshOpenRollouts();

    // Shading parts (glassmtl_shade.cpp, glassmtl_editor.cpp).
    void ShadePhotonHit(OstrelSContext& sc);
    void BendNormal(ShadeContext& sc, const Point3& n0) const;
    Color TraceRefraction(OstrelSContext& sc, float ior, Color& absorption) const;
    Color TraceReflection(OstrelSContext& sc, float weight) const;
    void ShadowShade(OstrelSContext& sc, float reflectIOR) const;
    void EditorShade(ShadeContext& sc);
    Color CubeColor(ShadeContext& sc, const Point3& dir, int kind) const;
};

// What the refraction colour becomes under a reflection of filter R by the compositor (R is
// clamped to [0, 1] by the blend).
Color RefractionUnderReflection(const Color& refraction, Color& R, int compositor);

class GlassMtlClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return GLASSMTL_CLASS_ID; }
    const char* Category() override { return "Ostrel Materials"; }
    const char* GetInternalName() override { return "Ostrel Glass"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetGlassMtlDesc();

// After a scene has loaded: brings a material of an older file version to today's meaning
// (no highlight before the version chunk, no adaptive gloss before version 2, three
// absorptivities and the exponential absorption before version 3), then deletes itself.
class GlassPLCB : public PostLoadCallback {
public:
    explicit GlassPLCB(GlassMtl* mtl) : mtl(mtl) {}
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }
    GlassMtl* mtl;
};
