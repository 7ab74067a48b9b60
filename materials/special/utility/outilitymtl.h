// OUtilityMtl: a material that wraps a surface for the engine's global illumination. It shades
// through its sub-material or with its own colour and transparency (each optionally mapped), adds
// bump, bump-driven shadow offset and displacement, and steers how the surface sends light on the
// engine's GI rays and photons (through a generate-GI material and a filter and multiplier) and
// how it receives it (a filter and multiplier, a minimum shade rate, its own sample rates).
//
// Threads: Shade and the IOstrelShader operations run on the render threads and read only the
// cache that Update fills; they write the context, the packet and the stack, and put back every
// context field they change (the GI minimum shade rate excepted). Everything else runs on the
// host's thread.
#pragma once

#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "support/ostrelengine.h"
#include "support/ostrelmtlbase.h"
#include "support/qmclassdesc.h"

inline constexpr Class_ID OUTILITYMTL_CLASS_ID{0x0fbc79af, 0x4c2e3a60};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum OUtilityBlockID : BlockID {
    outility_base_params = 0,
    gi_params = 1,
};

// outility_base_params
enum BaseParam : ParamID {
    ou_sub_material = 0,
    ou_sub_material_on = 1,
    ou_color = 2,
    ou_color_map_amt = 3,
    ou_color_map = 4,
    ou_color_map_on = 5,
    ou_trans_color = 6,
    ou_trans_map_amt = 7,
    ou_trans_map = 8,
    ou_trans_map_on = 9,
    ou_bump_map_amt = 10,
    ou_bump_map = 11,
    ou_bump_map_on = 12,
    ou_displace_map_amt = 13,
    ou_displace_map = 14,
    ou_displace_map_on = 15,
    ou_two_sided = 16,
    ou_facemap = 17,
    ou_faceted = 18,
    ou_bump_shadows_on = 19,
    ou_bump_shadows_amt = 20,
};

// gi_params
enum GIParam : ParamID {
    gi_generate_on = 0,
    gi_receive_on = 1,
    gi_gen_mtl = 2,
    gi_gen_mtl_on = 3,
    gi_gen_filter_col = 4,
    gi_gen_filter_map = 5,
    gi_gen_filter_map_on = 6,
    gi_gen_filter_map_amt = 7,
    gi_gen_mult = 8,
    gi_gen_mult_map = 9,
    gi_gen_mult_map_on = 10,
    gi_gen_mult_map_amt = 11,
    gi_rcv_filter_col = 12,
    gi_rcv_filter_map = 13,
    gi_rcv_filter_map_on = 14,
    gi_rcv_filter_map_amt = 15,
    gi_rcv_mult = 16,
    gi_rcv_mult_map = 17,
    gi_rcv_mult_map_on = 18,
    gi_rcv_mult_map_amt = 19,
    gi_rcv_min_shade_on = 20,
    gi_rcv_minshade = 21,
    gi_rcv_local_rates_on = 22,
    gi_rcv_view_rate = 23,
    gi_rcv_sec_rate = 24,
};

// References. Changing these values breaks scenes saved earlier.
enum OUtilityRef : int {
    kHookRef = 0,
    kBaseBlockRef = 1,
    kGIBlockRef = 2,
    kSubMtlRef = 3,
    kColorMapRef = 4,
    kTransMapRef = 5,
    kBumpMapRef = 6,
    kDisplaceMapRef = 7,
    kGenMtlRef = 8,
    kGenFilterMapRef = 9,
    kGenMultMapRef = 10,
    kRcvFilterMapRef = 11,
    kRcvMultMapRef = 12,
    kNumRefs = 13,
};

// Sub-texmaps and sub-materials.
enum OUtilitySubMap : int {
    sub_color = 0,
    sub_trans = 1,
    sub_bump = 2,
    sub_displace = 3,
    sub_gen_filter = 4,
    sub_gen_mult = 5,
    sub_rcv_filter = 6,
    sub_rcv_mult = 7,
    kNumSubMaps = 8,
};
enum OUtilitySubMtl : int { sub_mtl = 0, sub_gen_mtl = 1, kNumSubMtls = 2 };

// One map or material parameter: its block, the switch that follows it, the reference it is
// kept in, its sub-texmap or sub-material index (-1 where it is not one) and its slot name.
struct OUtilitySlot {
    OUtilityBlockID block;
    ParamID param;
    ParamID on;
    int ref;
    int subTexmap;
    int subMtl;
    const char* slotName;
};
// The eight maps in sub-texmap order, then the two materials.
constexpr int kNumSlots = int(kNumSubMaps) + int(kNumSubMtls);
extern const OUtilitySlot kUtilitySlots[kNumSlots];
// The slot of a parameter of the block, or nullptr.
const OUtilitySlot* FindUtilitySlot(BlockID block, ParamID param);

// The parameter set the shading reads, filled by Update: every parameter (map amounts as
// fractions) and the switches derived from them.
struct OUtilityParams {
    Mtl* subMtl = nullptr;
    int subMtlOn = 0;
    Color color;
    int colorMapOn = 0;
    float colorMapAmt = 0.0f;
    Texmap* colorMap = nullptr;
    Color transColor;
    int transMapOn = 0;
    float transMapAmt = 0.0f;
    Texmap* transMap = nullptr;
    int bumpMapOn = 0;
    float bumpMapAmt = 0.0f;
    Texmap* bumpMap = nullptr;
    int displaceMapOn = 0;
    float displaceMapAmt = 0.0f;
    Texmap* displaceMap = nullptr;
    int bumpShadowsOn = 0;
    float bumpShadowsAmt = 0.0f;
    int twoSided = 0, faceMap = 0, faceted = 0;

    int giGenerateOn = 0;
    Mtl* genMtl = nullptr;
    int genMtlOn = 0;
    Color genFilterCol;
    int genFilterMapOn = 0;
    float genFilterMapAmt = 0.0f;
    Texmap* genFilterMap = nullptr;
    float genMult = 0.0f;
    int genMultMapOn = 0;
    float genMultMapAmt = 0.0f;
    Texmap* genMultMap = nullptr;

    int giReceiveOn = 0;
    int minShadeOn = 0;
    int minShade = -3;
    int localRatesOn = 0;
    int viewRate = 15;
    int secRate = 5;
    Color rcvFilterCol;
    int rcvFilterMapOn = 0;
    float rcvFilterMapAmt = 0.0f;
    Texmap* rcvFilterMap = nullptr;
    float rcvMult = 0.0f;
    int rcvMultMapOn = 0;
    float rcvMultMapAmt = 0.0f;
    Texmap* rcvMultMap = nullptr;

    // Derived switches.
    int subMtlActive = 0;   // "Sub Material On" and a sub-material set
    int subMtlIsEngine = 0; // ... and it is an engine material
    int colorMapActive = 0; // on, set and amount not 0
    int transMapActive = 0; // on and set
    int bumpActive = 0;     // on, set and amount not 0
    int bumpShadowsActive = 0;
    int displaceActive = 0;
    int genMtlActive = 0; // set and on
    int genMtlIsEngine = 0;
    int genFilterMapActive = 0, genMultMapActive = 0, rcvFilterMapActive = 0, rcvMultMapActive = 0;
};

class OUtilityMtl : public OstrelMaxMtlBase {
public:
    OUtilityMtl();
    ~OUtilityMtl() override;

    // Identity, references and sub-animatables.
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
    int NumParamBlocks() override { return 2; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Sub-maps and sub-materials, through the parameters at time 0.
    int NumSubTexmaps() override { return kNumSubMaps; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;
    int NumSubMtls() override { return kNumSubMtls; }
    Mtl* GetSubMtl(int i) override;
    void SetSubMtl(int i, Mtl* m) override;

    // The cache.
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    void Reset() override;
    ULONG Requirements(int subMtlNum) override;
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // The host's queries, the sub-material's while it is on and set.
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override;
    float WireSize(int mtlNum = 0, BOOL backFace = FALSE) override;
    BOOL GetSelfIllumColorOn(int mtlNum = 0, BOOL backFace = FALSE) override;
    float GetSelfIllum(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetSelfIllumColor(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color c, TimeValue t) override;
    void SetDiffuse(Color c, TimeValue t) override;
    void SetSpecular(Color c, TimeValue t) override;
    void SetShininess(float v, TimeValue t) override;
    float EvalDisplacement(ShadeContext& sc) override;
    Interval DisplacementValidity(TimeValue t) override;

    // Shading (outilitymtl_shade.cpp).
    void Shade(ShadeContext& sc) override;
    ULONG OsRequirements() override { return Requirements(-1); }
    void ReflectiveCoefficient(Color& out, OstrelSContext& sc) override;
    void RefractiveCoefficient(Color& out, OstrelSContext& sc) override;
    ULONG OsPhotonShade(OtPhotonShadePacket& packet) override;
    void OsBakeShade(OstrelSContext&) override {}
    void OsEvalDiffuse(OstrelSContext& sc) override;
    void OsEvalSpecular(OstrelSContext& sc) override;
    void OsEvalBRDF(OstrelSContext& sc) override;
    void OsEvalBump(OstrelSContext& sc) override;
    void OsQuickShade(OstrelSContext& sc) override;
    // c times the receive (generate) filter and multiplier, each map-blended.
    void ApplyGIReceive(Color& c, ShadeContext& sc) const;
    void ApplyGIGenerate(Color& c, ShadeContext& sc) const;

    // Render set-up (outilitymtl_render.cpp).
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    // At each frame: the lighting client's rates, the photon split switches and the photon shader.
    void SetupPhotonShader();

    // The lighting client through the hook's management, when every link is there.
    void FetchLumaClient();
    // Gives the lighting client back and makes a new hook, then fetches a client through it.
    void ResetHook();

    // The parameter access family: GetValue at t narrowing the cache's validity (amounts as
    // fractions), and SetValue of the materials, maps, their switches and the colour.
    Mtl* GetSubMaterial(TimeValue t) { return Value<Mtl*>(pblock, ou_sub_material, t); }
    int GetSubMaterialOn(TimeValue t) { return Value<int>(pblock, ou_sub_material_on, t); }
    Color GetColor(TimeValue t) { return Value<Color>(pblock, ou_color, t); }
    float GetColorMapAmt(TimeValue t) { return Percent(pblock, ou_color_map_amt, t); }
    Texmap* GetColorMap(TimeValue t) { return Value<Texmap*>(pblock, ou_color_map, t); }
    int GetColorMapOn(TimeValue t) { return Value<int>(pblock, ou_color_map_on, t); }
    Color GetTransColor(TimeValue t) { return Value<Color>(pblock, ou_trans_color, t); }
    float GetTransMapAmt(TimeValue t) { return Percent(pblock, ou_trans_map_amt, t); }
    Texmap* GetTransMap(TimeValue t) { return Value<Texmap*>(pblock, ou_trans_map, t); }
    int GetTransMapOn(TimeValue t) { return Value<int>(pblock, ou_trans_map_on, t); }
    float GetBumpMapAmt(TimeValue t) { return Percent(pblock, ou_bump_map_amt, t); }
    Texmap* GetBumpMap(TimeValue t) { return Value<Texmap*>(pblock, ou_bump_map, t); }
    int GetBumpMapOn(TimeValue t) { return Value<int>(pblock, ou_bump_map_on, t); }
    int GetBumpShadowsOn(TimeValue t) { return Value<int>(pblock, ou_bump_shadows_on, t); }
    float GetBumpShadowsAmt(TimeValue t) { return Value<float>(pblock, ou_bump_shadows_amt, t); }
    float GetDisplaceMapAmt(TimeValue t) { return Percent(pblock, ou_displace_map_amt, t); }
    Texmap* GetDisplaceMap(TimeValue t) { return Value<Texmap*>(pblock, ou_displace_map, t); }
    int GetDisplaceMapOn(TimeValue t) { return Value<int>(pblock, ou_displace_map_on, t); }
    int GetTwoSided(TimeValue t) { return Value<int>(pblock, ou_two_sided, t); }
    int GetFaceMap(TimeValue t) { return Value<int>(pblock, ou_facemap, t); }
    int GetFaceted(TimeValue t) { return Value<int>(pblock, ou_faceted, t); }
    int GetGIGenerateOn(TimeValue t) { return Value<int>(giBlock, gi_generate_on, t); }
    Mtl* GetGIGenMtl(TimeValue t) { return Value<Mtl*>(giBlock, gi_gen_mtl, t); }
    int GetGIGenMtlOn(TimeValue t) { return Value<int>(giBlock, gi_gen_mtl_on, t); }
    Color GetGIGenFilterCol(TimeValue t) { return Value<Color>(giBlock, gi_gen_filter_col, t); }
    Texmap* GetGIGenFilterMap(TimeValue t) { return Value<Texmap*>(giBlock, gi_gen_filter_map, t); }
    int GetGIGenFilterMapOn(TimeValue t) { return Value<int>(giBlock, gi_gen_filter_map_on, t); }
    float GetGIGenFilterMapAmt(TimeValue t) { return Percent(giBlock, gi_gen_filter_map_amt, t); }
    float GetGIGenMult(TimeValue t) { return Value<float>(giBlock, gi_gen_mult, t); }
    Texmap* GetGIGenMultMap(TimeValue t) { return Value<Texmap*>(giBlock, gi_gen_mult_map, t); }
    int GetGIGenMultMapOn(TimeValue t) { return Value<int>(giBlock, gi_gen_mult_map_on, t); }
    float GetGIGenMultMapAmt(TimeValue t) { return Percent(giBlock, gi_gen_mult_map_amt, t); }
    int GetGIReceiveOn(TimeValue t) { return Value<int>(giBlock, gi_receive_on, t); }
    int GetGIRcvMinShadeOn(TimeValue t) { return Value<int>(giBlock, gi_rcv_min_shade_on, t); }
    int GetGIRcvMinShade(TimeValue t) { return Value<int>(giBlock, gi_rcv_minshade, t); }
    int GetGIRcvLocalRatesOn(TimeValue t) { return Value<int>(giBlock, gi_rcv_local_rates_on, t); }
    int GetGIRcvViewRate(TimeValue t) { return Value<int>(giBlock, gi_rcv_view_rate, t); }
    int GetGIRcvSecRate(TimeValue t) { return Value<int>(giBlock, gi_rcv_sec_rate, t); }
    Color GetGIRcvFilterCol(TimeValue t) { return Value<Color>(giBlock, gi_rcv_filter_col, t); }
    Texmap* GetGIRcvFilterMap(TimeValue t) { return Value<Texmap*>(giBlock, gi_rcv_filter_map, t); }
    int GetGIRcvFilterMapOn(TimeValue t) { return Value<int>(giBlock, gi_rcv_filter_map_on, t); }
    float GetGIRcvFilterMapAmt(TimeValue t) { return Percent(giBlock, gi_rcv_filter_map_amt, t); }
    float GetGIRcvMult(TimeValue t) { return Value<float>(giBlock, gi_rcv_mult, t); }
    Texmap* GetGIRcvMultMap(TimeValue t) { return Value<Texmap*>(giBlock, gi_rcv_mult_map, t); }
    int GetGIRcvMultMapOn(TimeValue t) { return Value<int>(giBlock, gi_rcv_mult_map_on, t); }
    float GetGIRcvMultMapAmt(TimeValue t) { return Percent(giBlock, gi_rcv_mult_map_amt, t); }

    void SetSubMaterial(Mtl* m, TimeValue t) { Store(pblock, ou_sub_material, t, m); }
    void SetSubMaterialOn(int on, TimeValue t) { Store(pblock, ou_sub_material_on, t, on); }
    void SetColor(Color c, TimeValue t) { Store(pblock, ou_color, t, c); }
    void SetColorMap(Texmap* m, TimeValue t) { Store(pblock, ou_color_map, t, m); }
    void SetColorMapOn(int on, TimeValue t) { Store(pblock, ou_color_map_on, t, on); }
    void SetTransMap(Texmap* m, TimeValue t) { Store(pblock, ou_trans_map, t, m); }
    void SetTransMapOn(int on, TimeValue t) { Store(pblock, ou_trans_map_on, t, on); }
    void SetBumpMap(Texmap* m, TimeValue t) { Store(pblock, ou_bump_map, t, m); }
    void SetBumpMapOn(int on, TimeValue t) { Store(pblock, ou_bump_map_on, t, on); }
    void SetDisplaceMap(Texmap* m, TimeValue t) { Store(pblock, ou_displace_map, t, m); }
    void SetDisplaceMapOn(int on, TimeValue t) { Store(pblock, ou_displace_map_on, t, on); }
    void SetGIGenMtl(Mtl* m, TimeValue t) { Store(giBlock, gi_gen_mtl, t, m); }
    void SetGIGenMtlOn(int on, TimeValue t) { Store(giBlock, gi_gen_mtl_on, t, on); }
    void SetGIGenFilterMap(Texmap* m, TimeValue t) { Store(giBlock, gi_gen_filter_map, t, m); }
    void SetGIGenFilterMapOn(int on, TimeValue t) { Store(giBlock, gi_gen_filter_map_on, t, on); }
    void SetGIGenMultMap(Texmap* m, TimeValue t) { Store(giBlock, gi_gen_mult_map, t, m); }
    void SetGIGenMultMapOn(int on, TimeValue t) { Store(giBlock, gi_gen_mult_map_on, t, on); }
    void SetGIRcvFilterMap(Texmap* m, TimeValue t) { Store(giBlock, gi_rcv_filter_map, t, m); }
    void SetGIRcvFilterMapOn(int on, TimeValue t) { Store(giBlock, gi_rcv_filter_map_on, t, on); }
    void SetGIRcvMultMap(Texmap* m, TimeValue t) { Store(giBlock, gi_rcv_mult_map, t, m); }
    void SetGIRcvMultMapOn(int on, TimeValue t) { Store(giBlock, gi_rcv_mult_map_on, t, on); }

    // References.
    OstrelHook* hook = nullptr;
    IParamBlock2* pblock = nullptr;                        // outility_base_params
    IParamBlock2* giBlock = nullptr;                       // gi_params
    ReferenceTarget* slotRefs[kNumRefs - kSubMtlRef] = {}; // references 3 to 12

    // Engine state and the cache.
    OstrelLumaClient* lumaClient = nullptr;
    IOsStdPhotonShader* photonShader = nullptr;
    int rendering = 0;
    OUtilityParams params;
    Interval ivalid = NEVER;
    int photonSplit[2] = {0, 0}; // the render options' split switches of passes 0 and 1

private:
    template <class V> V Value(IParamBlock2* block, ParamID id, TimeValue t) {
        V v{};
        if (block) block->GetValue(id, t, v, ivalid);
        return v;
    }
    float Percent(IParamBlock2* block, ParamID id, TimeValue t) {
        return float(Value<int>(block, id, t)) * 0.01f;
    }
    template <class V> void Store(IParamBlock2* block, ParamID id, TimeValue t, V v) {
        if (block) block->SetValue(id, t, v);
    }
    // The sub-material while "Sub Material On" and a sub-material are set now.
    Mtl* ActiveSubMtl();
    // The active sub-material's answer, else own.
    template <class R> R FromSubMtl(R (Mtl::*query)(int, BOOL), R own, int mtlNum, BOOL backFace);
    // Sets v on the active sub-material; false when there is none.
    template <class V> bool ToSubMtl(void (Mtl::*set)(V, TimeValue), V v, TimeValue t);
    IParamBlock2* BlockOf(OUtilityBlockID block) { return block == outility_base_params ? pblock : giBlock; }
    // The lighting client back to the hook's lighting server when it has one; cleared either way.
    void ReleaseLumaClient();
    void ReadCache(TimeValue t);
    // The own colour and transparency at the sample.
    void OwnColor(ShadeContext& sc) const;
    void BumpNormal(ShadeContext& sc) const;
    void FacetedAndBumped(ShadeContext& sc) const;
    ULONG PhotonFromDelegate(OtPhotonShadePacket& packet, OstrelSContext& sc);
};

class OUtilityMtlClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return "Ostrel Utility"; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return OUTILITYMTL_CLASS_ID; }
    const char* Category() override { return "Ostrel Materials"; }
    const char* GetInternalName() override { return "Ostrel_Utility_Mtl"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOUtilityMtlDesc();

// The rollout refreshes: which controls of the base and the GI rollout are enabled, from the
// block's values at t. While an accessor is storing a new map or material (param, value), that
// value counts as set already.
struct PendingSlot {
    ParamID param = -1;
    ReferenceTarget* value = nullptr;
};
void UpdateBaseRollout(IParamMap2* map, TimeValue t, PendingSlot pending = {});
void UpdateGIRollout(IParamMap2* map, TimeValue t);
