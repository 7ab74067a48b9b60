// OstrelToon: a non-photorealistic material. On the engine's ray-tracing path it asks the engine
// whether a sample lies on an ink edge of the enabled kinds and draws those in ink (or in a debug
// colour per edge kind); every other sample is painted by the paint type: the background, the
// sub-material, a Gooch warm-to-cool paint or a banded multilevel paint. The host's own contexts
// get the paint without ink.
//
// Threads: Shade and the IOstrelShader answers run on the render threads and read only the cache
// that Update fills, the client pointers and the GI-ray skip flag; they write the context's
// output, normal and receive-shadow flag (the last two put back) and the stack. Everything else
// runs on the host's thread.
#pragma once

#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "host/notify.h"
#include "support/ostrelengine.h"
#include "support/ostrelmtlbase.h"
#include "support/qmclassdesc.h"

inline constexpr Class_ID OSTRELTOON_CLASS_ID{0x5af23f6c, 0x16e15385};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum ToonBlockID : BlockID {
    paint_params = 0,
    ink_params = 1,
    shader_params = 2,
    advanced_params = 3,
};
constexpr int kNumToonBlocks = 4;

enum ShaderParam : ParamID {
    otoon_twosided_on = 201,
    otoon_facemap_on = 202,
    otoon_faceted_on = 203,
    otoon_bump_map = 204,
    otoon_bump_mapamt = 205,
    otoon_bump_mapon = 206,
    otoon_dsp_map = 207,
    otoon_dsp_mapamt = 208,
    otoon_dsp_mapon = 209,
    otoon_fog_bg = 210,
    otoon_opaque_alpha_on = 211,
};

enum PaintParam : ParamID {
    otoon_mtl = 2,
    otoon_gooch_cs_color = 4,
    otoon_gooch_spec_color = 5,
    otoon_gooch_alpha = 6,
    otoon_gooch_beta = 7,
    otoon_gooch_b = 8,
    otoon_gooch_y = 9,
    otoon_gooch_allow_shadow = 10,
    otoon_paint_type = 11,
    otoon_paint_lock_on = 12,
    otoon_paint_lit_color = 13,
    otoon_paint_lit_color_map = 14,
    otoon_paint_lit_color_mapamt = 15,
    otoon_paint_lit_color_mapon = 16,
    otoon_paint_shad_color = 17,
    otoon_paint_shad_color_map = 18,
    otoon_paint_shad_color_mapamt = 19,
    otoon_paint_shad_color_mapon = 20,
    otoon_paint_shade_amt = 21,
    otoon_paint_levels = 22,
    otoon_paint_spec_color_on = 23,
    otoon_paint_spec_color = 24,
    otoon_paint_spec_color_map = 25,
    otoon_paint_spec_color_mapamt = 26,
    otoon_paint_spec_color_mapon = 27,
    otoon_paint_spec_gloss = 28,
    otoon_gooch_blend_shadow = 29,
};

enum InkParam : ParamID {
    otoon_ink_quality = 101,
    otoon_ink_min_width = 102,
    otoon_ink_max_width = 103,
    otoon_ink_width_map = 104,
    otoon_ink_width_mapon = 105,
    otoon_ink_on = 106,
    otoon_ink_color = 107,
    otoon_ink_color_map = 108,
    otoon_ink_color_mapamt = 109,
    otoon_ink_color_mapon = 110,
    otoon_ink_overlap_bias = 111,
    otoon_matid_ink_on = 112,
    otoon_smoothing_ink_on = 113,
    otoon_outline_ink_on = 114,
    otoon_overlap_ink_on = 115,
};

enum AdvancedParam : ParamID {
    otoon_adv_bias_overload_on = 301,
    otoon_adv_self_overlap_bias = 302,
    otoon_adv_self_underlap_bias = 303,
    otoon_adv_foreign_overlap_bias = 304,
    otoon_adv_foreign_underlap_bias = 305,
    otoon_adv_ink_toggles_on = 306,
    otoon_adv_self_overlap_on = 307,
    otoon_adv_foreign1_overlap_on = 308,
    otoon_adv_foreign2_overlap_on = 309,
    otoon_adv_foreign3_overlap_on = 310,
    otoon_adv_foreign4_overlap_on = 311,
    otoon_adv_self_underlap_on = 312,
    otoon_adv_foreign1_underlap_on = 313,
    otoon_adv_foreign2_underlap_on = 314,
    otoon_adv_foreign3_underlap_on = 315,
    otoon_adv_foreign4_underlap_on = 316,
    otoon_adv_smoothing_thick_on = 317,
    otoon_adv_smoothing_thin_on = 318,
    otoon_adv_matid_thick_on = 319,
    otoon_adv_matid_thin_on = 320,
    otoon_adv_background_on = 321,
    otoon_adv_use_debug_colors_on = 322,
    otoon_adv_self_overlap_col = 323,
    otoon_adv_foreign1_overlap_col = 324,
    otoon_adv_foreign2_overlap_col = 325,
    otoon_adv_foreign3_overlap_col = 326,
    otoon_adv_foreign4_overlap_col = 327,
    otoon_adv_self_underlap_col = 328,
    otoon_adv_foreign1_underlap_col = 329,
    otoon_adv_foreign2_underlap_col = 330,
    otoon_adv_foreign3_underlap_col = 331,
    otoon_adv_foreign4_underlap_col = 332,
    otoon_adv_smoothing_thick_col = 333,
    otoon_adv_smoothing_thin_col = 334,
    otoon_adv_matid_thick_col = 335,
    otoon_adv_matid_thin_col = 336,
    otoon_adv_background_col = 337,
};

// otoon_paint_type. Changing these values breaks scenes saved earlier.
enum ToonPaintType : int {
    kPaintBackground = 0,
    kPaintPassThrough = 1,
    kPaintGooch = 2,
    kPaintMultilevel = 3,
    kNumPaintTypes = 4,
};

// References. Changing these values breaks scenes saved earlier.
enum ToonRef : int {
    kHookRef = 0,
    kPaintBlockRef = 1,
    kInkBlockRef = 2,
    kSubMtlRef = 3,
    kInkWidthMapRef = 4,
    kInkColorMapRef = 5,
    kShaderBlockRef = 6,
    kBumpMapRef = 7,
    kDisplaceMapRef = 8,
    kLitColorMapRef = 9,
    kShadeColorMapRef = 10,
    kSpecColorMapRef = 11,
    kAdvancedBlockRef = 12,
    kNumRefs = 13,
};
inline constexpr int ToonSubMtlRef = kSubMtlRef;

// Sub-texmaps.
enum ToonSubMap : int {
    sub_ink_width = 0,
    sub_ink_color = 1,
    sub_bump = 2,
    sub_displace = 3,
    sub_lit_color = 4,
    sub_shade_color = 5,
    sub_spec_color = 6,
    kNumSubMaps = 7,
};

// One sub-texmap: the block that owns its parameters, its reference, its map parameter, its on
// switch, its amount (-1: none) and its slot name.
struct ToonMapSlot {
    ToonBlockID block;
    int ref;
    ParamID map, on, amount;
    const char* slotName;
};
extern const ToonMapSlot kToonMapSlots[kNumSubMaps];

// Translations between a sub-texmap index and its reference and parameters; -1 outside.
int ToonMapRef(int i);
int ToonRefMap(int ref);
ParamID ToonMapOnParam(int i);
ParamID ToonMapAmountParam(int i);
ParamID ToonMapParam(int i);

// The name of a paint type; "" for a value outside 0 to 3.
TSTR GetPaintTypeName(int type);

// One kind of ink edge, in the order of its debug colour's priority: its bit in the ink query's
// mask and edge fields, the ink-block switch that asks for it while "Ink Toggles On" is off (-1:
// none), the advanced switch that asks for it while it is on, and its debug colour.
struct ToonEdgeKind {
    int bit;
    ParamID standard, toggle, debugColor;
};
constexpr int kNumEdgeKinds = 15;
extern const ToonEdgeKind kToonEdgeKinds[kNumEdgeKinds];
// The colour of a hit on no edge kind the table knows: the lit colour's default.
extern const Color kNoEdgeColor;

// A map's cached switch and amount (a fraction; the ink width map has none and counts in full).
struct ToonMapState {
    int on = 0;
    float amount = 1.0f;
};

// The parameter set the shading reads, filled by Update.
struct ToonParams {
    // shader_params
    int twoSided = 0, faceMap = 0, faceted = 0, fogBG = 0, opaqueAlpha = 0;
    // paint_params
    float goochB = 0.0f, goochY = 0.0f;
    int receiveShadows = 0, blendShadows = 0, paintType = 0, paintLevels = 0, paintLock = 0, specColorOn = 0;
    Color litColor, shadeColor, specColor;
    float shadeAmount = 0.0f, specGloss = 0.0f;
    // ink_params
    int inkQuality = 0;
    float inkMinWidth = 0.0f, inkMaxWidth = 0.0f, inkOverlapBias = 0.0f;
    int inkOn = 0;
    int inkKindOn[4] = {}; // material ID, smoothing, outline and overlap ink (112 to 115)
    Color inkColor;
    float inkColorMapAmt = 0.0f; // percent
    // advanced_params
    int biasOverloadOn = 0;
    float selfOverlapBias = 0.0f, selfUnderlapBias = 0.0f, foreignOverlapBias = 0.0f, foreignUnderlapBias = 0.0f;
    int inkTogglesOn = 0;
    int kindOn[16] = {};  // 307 to 322 in id order; the last is "Use Debug Colors On"
    Color debugColor[15]; // 323 to 337 in id order
    ToonMapState maps[kNumSubMaps];
    // Derived: 2^(gloss / 10).
    float specExponent = 1.0f;

    int StandardInkOn(ParamID id) const { return inkKindOn[id - otoon_matid_ink_on]; }
    int ToggleOn(ParamID id) const { return kindOn[id - otoon_adv_self_overlap_on]; }
    const Color& DebugColor(ParamID id) const { return debugColor[id - otoon_adv_self_overlap_col]; }
    int UseDebugColors() const { return ToggleOn(otoon_adv_use_debug_colors_on); }
};

// The ink query's start values.
void InitInkQuery(OstrelInkQuery& query);
// The edge kinds that the cached switches ask for.
int InkMask(const ToonParams& p);

class OstrelToon : public OstrelMaxMtlBase {
public:
    OstrelToon();
    ~OstrelToon() override;

    // Identity, references and sub-animatables (ostreltoon.cpp).
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void GetClassName(TSTR& s) override;
    void DeleteThis() override { delete this; }
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return kNumToonBlocks; }
    // Index i is the block of id i.
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void Reset() override;
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // Sub-maps and the sub-material.
    int NumSubTexmaps() override { return kNumSubMaps; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;
    int NumSubMtls() override { return 1; }
    Mtl* GetSubMtl(int i) override { return i == 0 ? subMtl : nullptr; }
    void SetSubMtl(int i, Mtl* m) override;
    TSTR GetSubMtlSlotName(int) override { return TSTR(""); }

    // The host's queries: the sub-material's in Material Pass-through with one, else the cache's.
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override;
    float WireSize(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color, TimeValue) override {}
    void SetDiffuse(Color c, TimeValue t) override;
    void SetSpecular(Color, TimeValue) override {}
    void SetShininess(float, TimeValue) override {}

    // The cache (ostreltoon_cache.cpp).
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    ULONG LocalRequirements(int subMtlNum) override;
    ULONG Requirements(int subMtlNum) override;
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    float EvalDisplacement(ShadeContext& sc) override;
    Interval DisplacementValidity(TimeValue t) override;

    // Shading (ostreltoon_shade.cpp, ostreltoon_paint.cpp).
    void Shade(ShadeContext& sc) override { ShadeInkAndPaint(sc); }
    ULONG OsRequirements() override { return Requirements(-1); }
    void OsBakeShade(OstrelSContext&) override {}
    void ShadeInkAndPaint(ShadeContext& sc) const;
    // The debug colour of the first edge kind of edge in priority order.
    Color EdgeDebugColor(int edge) const;
    // The paints: engine is the engine's context, or nullptr for a host context.
    void GoochPaint(ShadeContext& sc, OstrelSContext* engine) const;
    Color GoochSpecular(ShadeContext& sc, const Point3& Nf, const Point3& E, float gloss) const;
    void MultilevelPaint(ShadeContext& sc, OstrelSContext* engine) const;
    // The diffuse sum D and the specular sum P of the lights.
    void AccumulateToonLighting(ShadeContext& sc, OstrelSContext* engine, float& D, float& P) const;
    // The colour inputs at the sample: lit, shade (from that lit colour), specular and ink.
    Color LitColor(ShadeContext& sc) const;
    Color ShadeColor(ShadeContext& sc, const Color& lit) const;
    Color SpecColor(ShadeContext& sc) const;
    Color InkColor(ShadeContext& sc) const;

    // Render set-up (ostreltoon_render.cpp).
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    // The engine clients this material lacks, through the hook's management and servers; a link
    // that is missing makes none of the clients behind it.
    void FetchRayClients();
    // Gives the clients back and makes a new hook, then fetches clients through it.
    void ResetHook();
    // The pre-frame set-up of the ink client and the GI-ray skip flag; only while rendering.
    void OnRenderNotify();
    void ConfigureInkClient();
    static void PreFrameNotify(void* param, NotifyInfo* info);
    static void PostFrameNotify(void* param, NotifyInfo* info);

    // Persistence (ostreltoon_io.cpp).
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    IParamBlock2* Block(ToonBlockID id) const { return pblocks[id]; }
    // Paint type 1 with a sub-material set: the host's queries go to the sub-material.
    Mtl* PassThroughMtl() const { return params.paintType == kPaintPassThrough ? subMtl : nullptr; }

    // References.
    OstrelHook* hook = nullptr;
    IParamBlock2* pblocks[kNumToonBlocks] = {}; // by block id
    Mtl* subMtl = nullptr;
    Texmap* maps[kNumSubMaps] = {};

    // Engine state, owned by the material.
    OstrelRayClient* inkClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    int rendering = 0;
    int skipGIRays = 0; // the engine shades no GI rays this frame
    ToonParams params;
    Interval ivalid = NEVER;

private:
    // Gives the clients back through the hook's servers, where each link is there; clears them
    // either way.
    void ReleaseClients();
    void ReadCache(TimeValue t);
    // The ink test of an engine sample; true when the sample took the ink.
    bool DrawInk(ShadeContext& sc) const;
    // The paint of the paint type.
    void Paint(ShadeContext& sc, OstrelSContext* engine) const;
    // A map that takes part: on, set and its amount not 0.
    Texmap* ActiveMap(int i) const;
    // The lighting client's specular for the query's model and exponent, or black.
    Color GatherSpecular(ShadeContext& sc, int model, float exponent) const;
};

class OstrelToonClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return OSTRELTOON_CLASS_ID; }
    const char* Category() override { return "Quillmark"; }
    const char* GetInternalName() override { return "Ostrel Toon"; }
    HINSTANCE GetHInstance() override;
    float GetVersion() override { return 1.1f; }
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOstrelToonDesc();
