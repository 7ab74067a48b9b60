// OstrelMtl: the advanced material. Its surface response comes from two interchangeable shaders
// that it composites, a base shader and a highlight shader; the material holds what every shader
// shares (switches, Cs, Os, extra light, bump, displacement, diffusion and environment maps) and
// hands it to them through IOShaderBaseMtl. Around the shaders it references a texture-map
// manager, reflection and refraction generators, the host's 3D and 2D mapping generators and a
// hook to the engine, through which it makes its reflection, refraction and lighting clients.
//
// Threads: the IOShaderBaseMtl evaluations that the engine calls while shading read only the
// prepared members and the references; everything else runs on the host's thread.
#pragma once

#include <memory>
#include "host/iparamb2.h"
#include "host/uvgen.h"
#include "refract_gen.h"
#include "support/ioshaderbasemtl.h"
#include "support/oshaderbase.h"
#include "support/ostrelengine.h"
#include "support/ostrelmtlbase.h"
#include "support/qmclassdesc.h"
#include "texmap_mgr.h"

class CubeMap;

inline constexpr Class_ID OSTRELMTL_CLASS_ID{0x68253c74, 0x1fb72cd0};
Class_ID GetOstrelMtlClassID();

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum OstrelMtlBlockID : BlockID {
    omtl_base_params = 0,
    omtl_highlite_params = 1,
};

// omtl_base_params
enum BaseParam : ParamID {
    omtl_twosided_on = 0,
    omtl_facemap_on = 1,
    omtl_faceted_on = 2,
    omtl_opaque_alpha_on = 3,
    omtl_Cs_color = 4,
    omtl_Cs_map_amt = 5,
    omtl_Cs_map = 6,
    omtl_Cs_map_on = 7,
    omtl_Os_color = 8,
    omtl_Os_map_amt = 9,
    omtl_Os_map = 10,
    omtl_Os_map_on = 11,
    omtl_bump_map_amt = 12,
    omtl_bump_map = 13,
    omtl_bump_map_on = 14,
    omtl_disp_map_amt = 15,
    omtl_disp_map = 16,
    omtl_disp_map_on = 17,
    omtl_Ld_map_amt = 18,
    omtl_Ld_map = 19,
    omtl_Ld_map_on = 20,
    omtl_env_map = 21,
    omtl_env_map_on = 22,
    omtl_use_Os_as_Tx_on = 23,
    omtl_xtra_light_color = 24,
    omtl_xtra_light_map_amt = 25,
    omtl_xtra_light_map = 26,
    omtl_xtra_light_map_on = 27,
    omtl_transp_shadows_on = 28,
};

// omtl_highlite_params
enum HighliteParam : ParamID {
    omtl_bcomp_type = 0,
    omtl_bcomp_amt = 1,
};

// References. Changing these values breaks scenes saved earlier.
enum OstrelMtlRef : int {
    kBaseBlockRef = 0,
    kBaseShaderRef = 1,
    kCsMapRef = 2,
    kOsMapRef = 3,
    kBumpMapRef = 4,
    kDispMapRef = 5,
    kHighlightBlockRef = 6,
    kHighlightShaderRef = 7,
    kTexmapMgrRef = 8,
    // 9 and 10 are never set.
    kHookRef = 11,
    kDiffusionMapRef = 12,
    kEnvMapRef = 13,
    kReflectGenRef = 14,
    kRefractGenRef = 15,
    kXYZGenRef = 16,
    kUVGenRef = 17,
    kExtraLightMapRef = 18,
    kNumRefs = 19,
};

// The sub-texmap indexes: the material's own maps, then the manager's rows, then the reflection
// generator's, the refraction generator's and the base shader's sub-texmaps.
enum OwnMap : int {
    map_cs = 0,
    map_os = 1,
    map_bump = 2,
    map_disp = 3,
    map_diffusion = 4,
    map_env = 5,
    map_extra_light = 6,
    kNumOwnMaps = 7,
};
constexpr int kManagerRows = 256;

// One of the material's own maps: its reference, its map parameter, the switch that follows the
// map and the slot name's string id.
struct OwnMapSlot {
    int ref;
    BaseParam map;
    BaseParam on;
    int name;
};
// By OwnMap.
extern const OwnMapSlot kOwnMapSlots[kNumOwnMaps];
// The slot whose map parameter is id, or nullptr.
const OwnMapSlot* FindOwnMapSlot(ParamID id);

// Which shader (OstrelMtl::GetShader).
enum : int { kBaseShader = 0, kHighlightShader = 1 };

// The parts of the material's editor dialog that the material drives itself.
class OstrelMtlEditor : public ParamDlg {
public:
    // The material editor window that the dialog lives in.
    virtual HWND GetEditorWindow() = 0;
    // Shows the material's Cs or Os again.
    virtual void UpdateCsSwatch() = 0;
    virtual void UpdateOsSwatch() = 0;
};

class OstrelMtl : public OstrelMaxMtlBase, public IOShaderBaseMtl {
public:
    OstrelMtl();
    ~OstrelMtl() override;

    // Host identity and references.
    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return OSTRELMTL_CLASS_ID; }
    void DeleteThis() override;
    int NumSubs() override { return NumRefs() - 2; }
    Animatable* SubAnim(int i) override { return GetReference(SubNumToRefNum(i)); }
    TSTR SubAnimName(int i) override;
    int SubNumToRefNum(int subNum);
    int NumParamBlocks() override { return 2; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;

    // Sub-maps.
    int NumSubTexmaps() override;
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;

    // Prepared values.
    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue t) override;
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // The render: clients begun and the frame notifications registered; per frame the packet
    // tables, the shaders' parameter snapshot, the clients' environment and generators, the
    // photon shader; at the end the tables go.
    int RenderBegin(TimeValue t, ULONG flags) override;
    int RenderEnd(TimeValue t) override;
    void PrepareRender(TimeValue t);
    void FinishFrame(TimeValue t);
    ULONG OsPhotonShade(OtPhotonShadePacket& photon) override;
    // The engine's contexts outside a photon pass: the thread's packet of the context's row.
    void ShadeWithPacket(OstrelSContext& sc);

    // The host's colour queries and shading.
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override;
    float WireSize(int /*mtlNum*/ = 0, BOOL /*backFace*/ = FALSE) override { return 0.0f; }
    void SetAmbient(Color, TimeValue) override {}
    void SetDiffuse(Color c, TimeValue t) override { SetCsColor(c, t); }
    void SetSpecular(Color, TimeValue) override {}
    void SetShininess(float, TimeValue) override {}
    void Shade(ShadeContext& sc) override;
    void OsBakeShade(OstrelSContext& sc) override;
    float EvalDisplacement(ShadeContext& sc) override;
    Interval DisplacementValidity(TimeValue t) override;

    // IOShaderBaseMtl
    int GetTwoSided(TimeValue t, Interval valid) override { return BaseInt(omtl_twosided_on, t, valid); }
    int GetFaceMap(TimeValue t, Interval valid) override { return BaseInt(omtl_facemap_on, t, valid); }
    int GetFaceted(TimeValue t, Interval valid) override { return BaseInt(omtl_faceted_on, t, valid); }
    int GetOpaqueAlpha(TimeValue t, Interval valid) override {
        return BaseInt(omtl_opaque_alpha_on, t, valid);
    }
    Color GetCsColor(TimeValue t, Interval valid) override { return BaseColor(omtl_Cs_color, t, valid); }
    Color EvalCs(ShadeContext& sc) override;
    float GetCsMapAmt(TimeValue t, Interval valid) override { return BaseFloat(omtl_Cs_map_amt, t, valid); }
    int GetCsMapOn(TimeValue t, Interval valid) override { return BaseInt(omtl_Cs_map_on, t, valid); }
    Color GetOsColor(TimeValue t, Interval valid) override { return BaseColor(omtl_Os_color, t, valid); }
    Color EvalOs(ShadeContext& sc) override;
    float GetOsMapAmt(TimeValue t, Interval valid) override { return BaseFloat(omtl_Os_map_amt, t, valid); }
    int GetUseOsAsTx(TimeValue t, Interval valid) override { return BaseInt(omtl_use_Os_as_Tx_on, t, valid); }
    int GetOsMapOn(TimeValue t, Interval valid) override { return BaseInt(omtl_Os_map_on, t, valid); }
    Color GetExtraLightColor(TimeValue t, Interval valid) override {
        return BaseColor(omtl_xtra_light_color, t, valid);
    }
    float GetExtraLightMapAmt(TimeValue t, Interval valid) override {
        return BaseFloat(omtl_xtra_light_map_amt, t, valid);
    }
    int GetExtraLightMapOn(TimeValue t, Interval valid) override {
        return BaseInt(omtl_xtra_light_map_on, t, valid);
    }
    float GetBumpMapAmt(TimeValue t, Interval valid) override {
        return BaseFloat(omtl_bump_map_amt, t, valid);
    }
    int GetBumpMapOn(TimeValue t, Interval valid) override { return BaseInt(omtl_bump_map_on, t, valid); }
    float GetDispMapAmt(TimeValue t, Interval valid) override {
        return BaseFloat(omtl_disp_map_amt, t, valid);
    }
    int GetDispMapOn(TimeValue t, Interval valid) override { return BaseInt(omtl_disp_map_on, t, valid); }
    Texmap* GetEnvMap(TimeValue, Interval) override { return envMap; }
    int GetEnvMapOn(TimeValue t, Interval valid) override { return BaseInt(omtl_env_map_on, t, valid); }

    void SetTwoSided(int v, TimeValue t) override { SetBase(omtl_twosided_on, t, v); }
    void SetFaceMap(int v, TimeValue t) override { SetBase(omtl_facemap_on, t, v); }
    void SetFaceted(int v, TimeValue t) override { SetBase(omtl_faceted_on, t, v); }
    void SetOpaqueAlpha(int v, TimeValue t) override { SetBase(omtl_opaque_alpha_on, t, v); }
    void SetCsColor(Color c, TimeValue t) override;
    void SetCsMapAmt(float v, TimeValue t) override { SetBase(omtl_Cs_map_amt, t, v); }
    void SetCsMapOn(int v, TimeValue t) override { SetBase(omtl_Cs_map_on, t, v); }
    void SetOsColor(Color c, TimeValue t) override;
    void SetOsMapAmt(float v, TimeValue t) override { SetBase(omtl_Os_map_amt, t, v); }
    void SetUseOsAsTx(int v, TimeValue t) override { SetBase(omtl_use_Os_as_Tx_on, t, v); }
    void SetOsMapOn(int v, TimeValue t) override { SetBase(omtl_Os_map_on, t, v); }
    void SetExtraLightColor(Color c, TimeValue t) override { SetBase(omtl_xtra_light_color, t, c); }
    void SetExtraLightMapAmt(float v, TimeValue t) override { SetBase(omtl_xtra_light_map_amt, t, v); }
    void SetExtraLightMapOn(int v, TimeValue t) override { SetBase(omtl_xtra_light_map_on, t, v); }
    void SetBumpMapAmt(float v, TimeValue t) override { SetBase(omtl_bump_map_amt, t, v); }
    void SetBumpMapOn(int v, TimeValue t) override { SetBase(omtl_bump_map_on, t, v); }
    void SetDispMapAmt(float v, TimeValue t) override { SetBase(omtl_disp_map_amt, t, v); }
    void SetDispMapOn(int v, TimeValue t) override { SetBase(omtl_disp_map_on, t, v); }

    OstrelRayClient* GetReflectRayClient() override { return reflectClient; }
    OstrelRayClient* GetRefractRayClient() override { return refractClient; }
    OstrelLumaClient* GetLumaClient() override { return lumaClient; }
    void PostMapUpdate(int ignored, int i) override;
    unsigned GetCombinedShaderRequirements() override { return baseRequirements | highlightRequirements; }
    int IsReflectGlossOn() override { return glossyReflectActive; }
    int IsRefractGlossOn() override { return glossyRefractActive; }
    int IsRefractGlossMapOn() override;
    Color GetAbsorptionColor(ShadeContext& sc) override;
    float GetRefractGloss(ShadeContext& sc) override;
    int IsDispersionOn() override;
    int IsPreventInternalReflect() override;
    Color EvalEnvironment(ShadeContext& sc) override;
    // The automatic environment cube of material-editor renders.
    int BuildMaps(TimeValue t, RenderMapsContext& rmc) override;
    void SetCubeCache(CubeMap* cube) { cubeMap = cube; }
    unsigned Uses3DMapping() override { return BaseShaderWord() & OSHADER_REQ_3D_MAPPING; }
    XYZGen* GetXYZGen() override { return xyzGen; }
    unsigned Uses2DMapping() override { return BaseShaderWord() & OSHADER_REQ_2D_MAPPING; }
    UVGen* GetUVGen() override { return uvGen; }
    BOOL IsCsKeyFrame(TimeValue t) override { return IsParamKeyFrame(omtl_Cs_color, t); }
    BOOL IsOsKeyFrame(TimeValue t) override { return IsParamKeyFrame(omtl_Os_color, t); }
    int SetAuxFlag(int v) override { return auxFlag = v; }
    int GetAuxFlag() override { return auxFlag; }
    int ReflectCausticsOff() override { return reflectCausticsOff; }
    int RefractCausticsOff() override { return refractCausticsOff; }
    bool HasReflectGlossMap() override { return reflectGlossMap != nullptr; }
    bool HasRefractGlossMap() override { return refractGlossMap != nullptr; }
    float EvalReflectGloss(ShadeContext& sc) override;
    float EvalRefractGloss(ShadeContext& sc) override;
    Color EvalExtraLight(ShadeContext& sc) override;

    // Members other parts of the material call.
    TexmapMgr* GetTexmapMgr() { return texmapMgr; }
    ReflectGen* GetReflectGen() { return reflectGen; }
    RefractGen* GetRefractGen() { return refractGen; }
    // kBaseShader, kHighlightShader; nullptr for any other.
    OMaxShaderBase* GetShader(int which);
    int GetCompType(TimeValue t, Interval& valid);
    float GetCompAmt(TimeValue t, Interval& valid);
    // Stores v modulo 3, the remainder keeping the sign of v.
    void SetCompType(int v, TimeValue t);
    void SetCompAmt(float v, TimeValue t);
    BOOL IsCompAmtKeyFrame(TimeValue t);
    BOOL IsParamKeyFrame(ParamID id, TimeValue t);
    int GetTranspShadowsOn(TimeValue t, Interval valid) { return BaseInt(omtl_transp_shadows_on, t, valid); }
    void SetTranspShadowsOn(int v, TimeValue t) { SetBase(omtl_transp_shadows_on, t, v); }
    float GetLdMapAmt(TimeValue t, Interval valid) { return BaseFloat(omtl_Ld_map_amt, t, valid); }
    void SetLdMapAmt(float v, TimeValue t) { SetBase(omtl_Ld_map_amt, t, v); }
    int GetLdMapOn(TimeValue t, Interval valid) { return BaseInt(omtl_Ld_map_on, t, valid); }
    void SetLdMapOn(int v, TimeValue t) { SetBase(omtl_Ld_map_on, t, v); }
    void SetEnvMapOn(int v, TimeValue t) { SetBase(omtl_env_map_on, t, v); }
    // Each shader's swatch of the material's Cs (Os), base shader first.
    void UpdateShaderCsSwatches();
    void UpdateShaderOsSwatches();
    // The material's sub-texmap index of the reflection (refraction) generator's first map.
    int GetReflectMapBase() { return kNumOwnMaps + kManagerRows; }
    int GetRefractMapBase() { return GetReflectMapBase() + MapCount(reflectGen); }
    // The reflection, refraction and lighting clients through the hook's management.
    void CreateClients();

    // Requirements, saving and the life cycle.
    ULONG Requirements(int subMtlNum) override;
    ULONG LocalRequirements(int subMtlNum) override;
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    IOResult Save(ISave* isave) override;
    // Answers the first error and then registers nothing.
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // Replaces shader `which` (kBaseShader, kHighlightShader; any other changes nothing) and has
    // the manager rebuild its rows by `mode` (a TexmapRebuildMode). Refused while the engine
    // renders: its threads read the shaders and the rows.
    void SetShader(int which, OMaxShaderBase* shader, int mode);
    // The mapping generators, both shaders, the manager, a new hook with its clients and the
    // generators: each reset when it exists, made otherwise.
    void SetDefaultSubObjects();

    // References.
    IParamBlock2* pblock = nullptr;
    OMaxShaderBase* baseShader = nullptr;
    Texmap* csMap = nullptr;
    Texmap* osMap = nullptr;
    Texmap* bumpMap = nullptr;
    Texmap* dispMap = nullptr;
    IParamBlock2* highlightBlock = nullptr;
    OMaxShaderBase* highlightShader = nullptr;
    TexmapMgr* texmapMgr = nullptr;
    OstrelHook* hook = nullptr;
    Texmap* diffusionMap = nullptr;
    Texmap* envMap = nullptr;
    ReflectGen* reflectGen = nullptr;
    RefractGen* refractGen = nullptr;
    XYZGen* xyzGen = nullptr;
    UVGen* uvGen = nullptr;
    Texmap* extraLightMap = nullptr;

    // Prepared values and render state, in the material's order.
    IOsStdPhotonShader* photonShader = nullptr;
    int baseEdited = 0; // the base shader, the manager, the base block, Cs or Os map changed
    int glossyReflectActive = 0;
    int glossyRefractActive = 0;
    Texmap* reflectGlossMap = nullptr;
    Texmap* refractGlossMap = nullptr;
    float reflectGlossiness = 0.0f, refractGlossiness = 0.0f;
    float reflectGlossAmount = 0.0f, refractGlossAmount = 0.0f;
    float reflectGlossRemainder = 0.0f, refractGlossRemainder = 0.0f;
    CubeMap* cubeMap = nullptr;
    int compType = 0;
    float compAmount = 0.0f;
    Color cs, os, extraLightColor;
    float csMapAmount = 0.0f, osMapAmount = 0.0f, extraLightMapAmount = 0.0f;
    int csMapOn = 0, osMapOn = 0, useOsAsTx = 0, extraLightMapOn = 0;
    float bumpAmount = 0.0f, dispAmount = 0.0f, diffusionAmount = 0.0f;
    int bumpOn = 0, dispOn = 0, diffusionOn = 0, envOn = 0;
    int twoSided = 0, faceMap = 0, faceted = 0, opaqueAlpha = 0, transpShadows = 0;
    int shaderAnswersPhotons = 0;
    int reflectCausticsOff = 0, refractCausticsOff = 0;
    OstrelRayClient* reflectClient = nullptr;
    OstrelRayClient* refractClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    int renderFlag = 0;
    int highlightPresent = 0; // a highlight shader other than "(None)"
    int bumpActive = 0;       // switch on, map present, amount not 0
    ULONG baseRequirements = 0, highlightRequirements = 0;
    ParamID iorParam = -1;
    int iorRow = -1;
    int auxFlag = 0;
    int scrollPos = 0; // the editor's rollup scroll position, kept for the next editor
    Interval ivalid = NEVER;
    OstrelMtlEditor* paramDlg = nullptr; // the open editor, or none
    int rollupClosed[3] = {1, 1, 0};
    int managerRollupClosed = 0;

    // One packet per engine thread, bound to the material.
    struct PacketRow {
        int count = 0;
        std::unique_ptr<OtShadePacket[]> packets;
    };
    // Rows by ray depth (ray classes below 3 and photons), by lighting depth (above 3), and the
    // row of class 3; built at the frame set-up, gone at render end.
    std::unique_ptr<PacketRow[]> rayDepthRows;
    int rayDepthRowCount = 0;
    std::unique_ptr<PacketRow[]> giDepthRows;
    int giDepthRowCount = 0;
    PacketRow singleRow;
    // The manager rows mapped at the frame time, ascending, and the shader (0, 1) of each.
    int mappedCount = 0;
    int mappedRows[kManagerRows] = {};
    int mappedShaders[kManagerRows] = {};
    // The base shader's requirement word at the frame set-up, for the photon answer.
    ULONG frameBaseWord = 0;

private:
    int BaseInt(ParamID id, TimeValue t, Interval valid);
    float BaseFloat(ParamID id, TimeValue t, Interval valid);
    Color BaseColor(ParamID id, TimeValue t, Interval valid);
    template <class V> void SetBase(ParamID id, TimeValue t, V v) {
        if (pblock) pblock->SetValue(id, t, v);
    }
    // The base shader's requirement word as it answers now; 0 without one.
    ULONG BaseShaderWord() { return baseShader ? baseShader->GetShaderRequirements() : 0; }
    static int MapCount(MtlBase* m) { return m ? m->NumSubTexmaps() : 0; }
    void ReadBlocks(TimeValue t);
    void UpdateSubObjects(TimeValue t);
    void ReleaseClients();
    void ReloadEditor();
    // The engine behind the hook, when there is one.
    OstrelManagement* Management();
    void PrepareGloss(TimeValue t);
    IOResult LoadChunks(ILoad* iload);
    // Clears bit 1 of the base requirement word when the index of refraction is exactly 1.0 for
    // good (no map, no animation); answers whether the material still refracts.
    bool StillRefracts();

    // Shading (ostrelmtl_shade.cpp).
    float DiffusionBias(ShadeContext& sc);
    // The packet of the context's thread in the row its ray class and depth choose, or nullptr
    // where the tables built at the frame set-up have no such packet.
    OtShadePacket* FramePacket(OstrelSContext& sc);
    OtShadePacket* PhotonPacket(OstrelSContext& sc);
    // The mapped rows of the frame at the context's time into the packet's values.
    void EvalMappedRows(OtShadePacket& p, ShadeContext& sc);
    // Every manager row at the context's time into the row index table, the shaders' snapshot and
    // the packet's values (host contexts, bake and contexts beyond the tables).
    void EvalAllRows(OtShadePacket& p, ShadeContext& sc);
    // Every manager row with a parameter the packets hold, at t: the row index tables, the
    // shaders' snapshot and the packets' values. With a context (the full evaluation) a mapped
    // row takes its mapped value; without (the frame's snapshot) it is listed for the per-sample
    // evaluation.
    void ReadRows(TimeValue t, OtShadePacket* const* packets, size_t count, ShadeContext* sc);
    // The light bias, the base pass, then the highlight pass composited over it when asked.
    void RunPasses(OtShadePacket& p, ShadeContext& sc, bool highlight);
    ULONG PhotonAnswer(OtShadePacket& p, OtPhotonShadePacket& photon);

    // The frame set-up (ostrelmtl_render.cpp).
    void BuildTables(OstrelManagement* management, int threads);
    void DestroyTables();
    void TakeSnapshot(TimeValue t);
    void SetupClients(TimeValue t);
    void SetupPhotonShader(TimeValue t, OstrelManagement* management);
    void ConfigurePhotonShader(TimeValue t);
    void DeletePhotonShader();
    void UnregisterFrameNotifications();
};

// Brings a loaded material up to date once the whole scene is in: the manager's rows back onto
// their parameters, a composite type the editor does not offer back to "Normal", and transparent
// shadows off for data older than the switch.
class OstrelMtlPLCB : public PostLoadCallback {
public:
    OstrelMtlPLCB(OstrelMtl* mtl, int version) : mtl(mtl), version(version) {}
    int Priority() override { return 5; }
    void proc(ILoad* iload) override;
    OstrelMtl* mtl;
    int version;
};

class OstrelMtlClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return OSTRELMTL_CLASS_ID; }
    const char* Category() override { return ""; }
    const char* GetInternalName() override { return "ostrel_mtl"; }
    HINSTANCE GetHInstance() override;
    float GetVersion() override { return 0.1f; }
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOstrelMtlDesc();

// The string-table name of composite type v modulo 3 ("Additive", "Subtractive", "Normal").
TSTR GetCompositeTypeName(int type);
