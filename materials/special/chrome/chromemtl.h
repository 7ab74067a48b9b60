// ChromeMtl: a mirror-like surface, the reflective half of the glass material: a filter colour
// with its map, a local environment, glossy reflection with a gloss map, decay, bump and
// displacement, and the Phong or Blinn highlight that it shares with the glass material. It has
// no refraction, Fresnel weighting or absorption.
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

inline constexpr Class_ID CHROMEMTL_CLASS_ID{0x7f875ff7, 0x66b077db};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum ChromeBlockID : BlockID {
    chrome_params = 0,
    os_shader_base_params = 1,
    highlight_params = 2, // HighlightBlockParam (shared/highlight.h)
};
constexpr int kNumChromeBlocks = 3;

enum ChromeParam : ParamID {
    reflection_type = 0,
    filter_color = 1,
    filter_map_amt = 2,
    filter_map = 3,
    filter_map_on = 4,
    local_environment_on = 5,
    environment_color = 6,
    environment_map_amt = 7,
    environment_map = 8,
    environment_map_on = 9,
    gloss_on = 10,
    gloss_type = 11,
    glossiness = 13,
    gloss_sample_rate = 14,
    focus_map_amt = 15,
    focus_map = 16,
    focus_map_on = 17,
    bump_map_amt = 18,
    bump_map = 19,
    bump_map_on = 20,
    displace_map_amt = 21,
    displace_map = 22,
    displace_map_on = 23,
    gloss_adapt_on = 24,
    gloss_max_error = 25,
    decay_on = 26,
    decay_type = 27,
    decay_start = 28,
    decay_end = 29,
    decay_env_level = 30,
    decay_to_type = 31,
    decay_color = 32,
};

enum ShaderBaseParam : ParamID {
    two_sided = 0,
    facemap = 1,
    gen_caustics = 2,
    faceted = 3,
};

// reflection_type: 0 environment mapped, 1 ray traced.
enum ChromeReflectionType : int { kReflectEnvironment = 0, kReflectTraced = 1 };
// gloss_type.
enum ChromeGlossType : int { kGlossPhong = 0, kGlossAngular = 1 };
// decay_type: 2 follows the decay curve.
enum ChromeDecayType : int { kDecayLinear = 0, kDecayCubic = 1, kDecayCurve = 2 };

// References. Changing these values breaks scenes saved earlier.
enum ChromeRef : int {
    kHookRef = 0,
    kChromeBlockRef = 1,
    kBaseBlockRef = 2,
    kFilterMapRef = 3,
    kEnvironmentMapRef = 4,
    kFocusMapRef = 5,
    kBumpMapRef = 6,
    kDisplaceMapRef = 7,
    kHighlightBlockRef = 8,
    kSpecColorMapRef = 9,
    kSpecLevelMapRef = 10,
    kGlossinessMapRef = 11,
    kDecayCurveRef = 12,
    kNumRefs = 13,
};

// Sub-maps.
enum ChromeSubMap : int {
    sub_filter = 0,
    sub_environment = 1,
    sub_gloss = 2,
    sub_bump = 3,
    sub_displace = 4,
    sub_spec_color = 5,
    sub_spec_level = 6,
    sub_spec_gloss = 7,
    kNumSubMaps = 8,
};
// The sub-maps of the chrome block; the rest are the highlight's.
constexpr int kNumOwnMaps = sub_spec_color;

// One sub-map: its block, its map parameter, the switch that follows it, its amount, the
// material switch it also needs (-1: none) and whether an amount of 0 takes it out; the
// reference it is kept in and its slot name.
struct ChromeSlot {
    ChromeBlockID block;
    ParamID map, on, amount, condition;
    bool amountMatters;
    int ref;
    const char* slotName;
};
extern const ChromeSlot kChromeSlots[kNumSubMaps];

// Where the highlight block and its maps are.
extern const HighlightPlace kChromeHighlightPlace;

// The parameter set the shading reads, filled by Update: a copy of every parameter (map amounts
// as fractions, the angular glossiness divided by 100) and what is derived from them.
struct ChromeParams {
    int twoSided = 0, faceMap = 0, facetedOn = 0, genCaustics = 0;

    int reflectionType = 0;
    Color filterColor;
    int localEnvironmentOn = 0;
    Color environmentColor;
    int glossOn = 0, glossType = 0;
    float glossiness = 0.0f;
    int glossSampleRate = 0, glossAdaptOn = 0;
    float glossMaxError = 0.0f;
    int decayOn = 0, decayType = 0, decayToType = 0;
    float decayStart = 0.0f, decayEnd = 0.0f, decayEnvLevel = 0.0f;
    Color decayColor;

    // Sub-maps 0 to 4; the highlight's three are in highlight.maps.
    CachedMap maps[kNumOwnMaps];
    HighlightCache highlight;

    // Derived.
    int environmentBlend = 0;   // local_environment_on, the environment map active, amount below 1
    int normalNeeded = 0;       // faceted or bump active
    Color filterConstant;       // (1 - min(amount, 1)) x filter_color of an active filter map
    float glossConstant = 0.0f; // (1 - amount) x glossiness of an active gloss map below 1
};

class ChromeMtl : public OstrelMaxMtlBase, public CubeMapRecordOwner {
public:
    ChromeMtl();
    ~ChromeMtl() override;

    // Identity, references and sub-animatables (chromemtl.cpp).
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
    int NumParamBlocks() override { return kNumChromeBlocks; }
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
    Color GetSelfIllumColor(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color, TimeValue) override {}
    void SetDiffuse(Color c, TimeValue t) override;
    void SetSpecular(Color, TimeValue) override {}
    void SetShininess(float, TimeValue) override {}
    float EvalDisplacement(ShadeContext& sc) override;
    Interval DisplacementValidity(TimeValue t) override;

    // The cache (chromemtl_cache.cpp).
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    ULONG LocalRequirements(int subMtlNum) override;
    ULONG Requirements(int subMtlNum) override;
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    // The cached map of sub-map i (0 .. kNumSubMaps - 1).
    CachedMap& Map(int i) {
        return i < kNumOwnMaps ? params.maps[i] : params.highlight.maps[i - kNumOwnMaps];
    }

    // The reflection cube of the material-editor render (kind 0); other kinds are not kept.
    int BuildMaps(TimeValue t, RenderMapsContext& rmc) override;
    void SetCubeMapRecord(CubeMapRecord* record, int kind) override;

    // Shading (chromemtl_shade.cpp).
    void Shade(ShadeContext& sc) override;
    void OsEvalBRDF(OstrelSContext& sc) override;
    ULONG OsPhotonShade(OtPhotonShadePacket& packet) override;
    int NeedReflect() override { return 1; }
    void ReflectiveCoefficient(Color& out, OstrelSContext& sc) override;
    void OsEvalDiffuse(OstrelSContext& sc) override;
    void OsEvalSpecular(OstrelSContext& sc) override;
    void OsQuickShade(OstrelSContext& sc) override;
    void OsBakeShade(OstrelSContext&) override {}

    // Render set-up (chromemtl_render.cpp).
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    // The engine clients this material lacks, through the hook's management and servers; a link
    // that is missing makes none of the clients behind it.
    void FetchRayClients();
    // The pre-frame set-up of the reflection client and the photon shader; only while rendering.
    void OnRenderNotify(TimeValue t);
    // What a render registers for the host's frame notifications (param: the material).
    static void PreFrameNotify(void* param, NotifyInfo* info);
    static void PostFrameNotify(void* param, NotifyInfo* info);

    // Persistence (chromemtl_io.cpp).
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // References.
    OstrelHook* hook = nullptr;
    IParamBlock2* pblocks[kNumChromeBlocks] = {}; // blocks 0 to 2
    ReferenceTarget* mapRefs[kNumRefs] = {};      // the maps and the curve, by reference index
    ICurveCtl* DecayCurve() { return dynamic_cast<ICurveCtl*>(mapRefs[kDecayCurveRef]); }

    // Engine state, owned by the material.
    OstrelRayClient* reflectClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    IOsStdPhotonShader* photonShader = nullptr;
    OsExcludeList reflectList;
    CubeMapRecord* reflectCubes = nullptr; // the reflection cube records, one per node
    int rendering = 0;
    int noCaustics = 0;
    int fileVersion = -1; // from the version chunk; -1 for a material not loaded or without one
    ChromeParams params;
    Interval ivalid = NEVER;

private:
    IParamBlock2* Block(ChromeBlockID id) const { return pblocks[id]; }
    // Gives the clients back through the hook's servers, where each link is there; clears them
    // either way.
    void ReleaseClients();
    // A new hook in place of the old one, with clients of its own.
    void RenewHook();
    void InitExcludeList();
    // The pre-frame set-up's two steps.
    void ConfigureReflectionClient();
    void SetupPhotonShader();
    void ReadCache(TimeValue t);
    // The shading paths (chromemtl_shade.cpp).
    void ShadePhotonHit(OstrelSContext& sc);
    void ShadeHost(ShadeContext& sc);
    void AddHighlight(OstrelSContext& sc) const;
    Color TraceReflection(OstrelSContext& sc, float w) const;
};

// The chrome rollout's refresh for the material it shows, at t; nothing when the rollout is
// closed or shows another material (chromemtl_dlg.cpp).
void RefreshChromeRollout(ChromeMtl* mtl, TimeValue t);

class ChromeMtlClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return CHROMEMTL_CLASS_ID; }
    const char* Category() override { return "Ostrel Materials"; }
    const char* GetInternalName() override { return "Ostrel Chrome"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetChromeMtlDesc();

// After a scene has loaded: brings a material of an older file version to today's meaning (no
// highlight before the version chunk, no adaptive gloss before version 2), then deletes itself.
class ChromePLCB : public PostLoadCallback {
public:
    explicit ChromePLCB(ChromeMtl* mtl) : mtl(mtl) {}
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }
    ChromeMtl* mtl;
};
