// What the reflection and refraction generators share: the host operations they answer alike
// (GeneratorObject), typed block reads, the glossiness conversion, their two chunks, their curve
// controls, their include/exclude lists and the first part of the ray-client set-up.
#pragma once

#include "host/curvectl.h"
#include "host/iparamb2.h"
#include "host/mtl.h"
#include "support/osexcludelist.h"
#include "support/ostrelengine.h"

// The glossiness settings both generators cache and hand to their ray client.
struct GlossSettings {
    int on = 0;
    int type = 0;
    int samples = 0;
    int adaptive = 0;
    float maxError = 0.0f;
    float glossiness = 0.0f; // after the angular conversion
};

// The ids of the parameters both generators have, each in its own block.
struct GlossParamIDs {
    ParamID on, type, samples, glossiness, adaptive, maxError;
    ParamID mapAmount, map, mapOn; // the focus map
    ParamID caustics;
};

namespace generator {

// The parameter at t, narrowing valid; 0, black or nullptr without a block.
int GetInt(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
float GetFloat(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
Color GetColor(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
Point3 GetPoint3(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
Texmap* GetMap(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
// An integer percentage as a fraction.
float GetFraction(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid);
// The glossiness at t (narrowing valid); with the angular type (read at t on an interval of its
// own) times 0.01.
float GetGlossiness(IParamBlock2* pb, ParamID gloss, ParamID type, TimeValue t, Interval& valid);
// x times the single-precision 0.01, worked in double precision.
float Hundredth(float x);
template <class V> void Set(IParamBlock2* pb, ParamID id, TimeValue t, V v) {
    if (pb) pb->SetValue(id, t, v);
}

// The list, then the version; answers the first write that fails.
IOResult Save(ISave* isave, OsExcludeList& list, int version);
// The list and the version, skipping other chunks; the first failure ends it. The version is
// taken only from a chunk of exactly 4 bytes.
IOResult Load(ILoad* iload, OsExcludeList& list, int& version);

// Closes an open curve window.
void HideCurves(ICurveCtl* curves);
// A new three-curve control titled by string titleId, preset and reset to a falling ramp.
ICurveCtl* NewCurves(int titleId);
// The list behind the rollout's list button and its indicator.
void InitList(OsExcludeList& list, UINT button, UINT indicator);
// The module's text of string id, empty without one.
TSTR Text(int id);

// Steps shared by both set-ups: nothing for a missing or inactive client; else the list, the ray
// kind, tracing, the seven switches and the factor, the six glossiness settings and whether a
// focus map is in use. Answers whether the client took them.
bool SetupClient(OstrelRayClient* client, OsExcludeList& list, int rayKind, int source,
                 const GlossSettings& gloss, BOOL glossMapOn);

// The rollout of the descriptor's blocks for gen.
ParamDlg* CreateRollouts(ClassDesc2* desc, MtlBase* gen, HWND hwMtlEdit, IMtlParams* imp);
// The open rollout of the block, if any, shows its settings again (at the host's time).
void RefreshRollout(IParamBlock2* pb);

} // namespace generator

// The host operations both generators answer alike, and the parameters they share. G gives its
// descriptor (Desc), its references (kBlockRef, kCurvesRef, kNumRefs), the string ids of its
// sub-animatables (kSubAnimNames), its version, the ids of its list's button and indicator and
// of its shared parameters (kGlossParams), and holds pblock, focusMap, gloss, ivalid,
// excludeList and hwMtlEdit.
template <class G> class GeneratorObject : public MtlBase {
public:
    void GetClassName(TSTR& s) override { s = G::Desc()->ClassName(); }
    SClass_ID SuperClassID() override { return G::Desc()->SuperClassID(); }
    Class_ID ClassID() override { return G::Desc()->ClassID(); }
    void DeleteThis() override { delete this; }
    int NumSubs() override { return G::kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override {
        return i >= 0 && i < G::kNumRefs ? generator::Text(G::kSubAnimNames[i]) : TSTR();
    }
    int NumRefs() override { return G::kNumRefs; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return Self().pblock; }
    IParamBlock2* GetParamBlockByID(BlockID id) override {
        IParamBlock2* pb = Self().pblock;
        return pb && pb->ID() == id ? pb : nullptr;
    }
    IOResult Save(ISave* isave) override { return generator::Save(isave, Self().excludeList, G::kVersion); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override {
        if (message == REFMSG_CHANGE) Self().ivalid = NEVER;
        return REF_SUCCEED;
    }
    // A new generator with a clone of the block and of each further reference, the same list,
    // then BaseClone; its version, owner and editor window stay unset.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new G(FALSE);
        copy->ReplaceReference(G::kBlockRef, remap.CloneRef(Self().pblock));
        copy->excludeList = Self().excludeList;
        for (int i = G::kBlockRef + 1; i < G::kNumRefs; ++i)
            if (RefTargetHandle r = GetReference(i)) copy->ReplaceReference(i, remap.CloneRef(r));
        BaseClone(this, copy, remap);
        copy->ivalid = NEVER;
        return copy;
    }
    // Every parameter back to its default, the curves let go of (their window closes), the list
    // started again; an open rollout shows the defaults.
    void Reset() override {
        G::Desc()->Reset(this, TRUE, TRUE);
        ReplaceReference(G::kCurvesRef, nullptr);
        InitExcludeList();
        generator::RefreshRollout(Self().pblock);
    }
    Interval Validity(TimeValue t) override {
        Interval scratch = FOREVER;
        Update(t, scratch);
        return Self().ivalid;
    }
    // The block's rollout through the descriptor; remembers the editor window either way.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override {
        ParamDlg* dlg = generator::CreateRollouts(G::Desc(), this, hwMtlEdit, imp);
        Self().hwMtlEdit = hwMtlEdit;
        return dlg;
    }
    void InitExcludeList() {
        Self().ivalid = NEVER;
        generator::InitList(Self().excludeList, G::kListButton, G::kListIndicator);
    }

    // The shared parameters at t, narrowing valid.
    int GetGlossOn(TimeValue t, Interval& valid) { return Int(G::kGlossParams.on, t, valid); }
    int GetGlossType(TimeValue t, Interval& valid) { return Int(G::kGlossParams.type, t, valid); }
    int GetGlossSamples(TimeValue t, Interval& valid) { return Int(G::kGlossParams.samples, t, valid); }
    int GetGlossAdaptive(TimeValue t, Interval& valid) { return Int(G::kGlossParams.adaptive, t, valid); }
    int GetFocusMapOn(TimeValue t, Interval& valid) { return Int(G::kGlossParams.mapOn, t, valid); }
    int GetCausticsOn(TimeValue t, Interval& valid) { return Int(G::kGlossParams.caustics, t, valid); }
    float GetGlossMaxError(TimeValue t, Interval& valid) {
        return generator::GetFloat(Self().pblock, G::kGlossParams.maxError, t, valid);
    }
    // The percentage as a fraction.
    float GetFocusMapAmount(TimeValue t, Interval& valid) {
        return generator::GetFraction(Self().pblock, G::kGlossParams.mapAmount, t, valid);
    }
    // The angular type's 0 .. 100 as 0 .. 1.
    float GetGlossiness(TimeValue t, Interval& valid) {
        return generator::GetGlossiness(Self().pblock, G::kGlossParams.glossiness, G::kGlossParams.type, t,
                                        valid);
    }
    Texmap* GetFocusMap(TimeValue t, Interval& valid) {
        return generator::GetMap(Self().pblock, G::kGlossParams.map, t, valid);
    }
    void SetFocusMapOn(int on, TimeValue t) { generator::Set(Self().pblock, G::kGlossParams.mapOn, t, on); }
    void SetFocusMap(Texmap* m, TimeValue t) { generator::Set(Self().pblock, G::kGlossParams.map, t, m); }

protected:
    // The six glossiness settings at t into the cache, narrowing valid.
    void ReadGloss(TimeValue t, Interval& valid) {
        GlossSettings& g = Self().gloss;
        g.on = GetGlossOn(t, valid);
        g.type = GetGlossType(t, valid);
        g.glossiness = GetGlossiness(t, valid);
        g.samples = GetGlossSamples(t, valid);
        g.adaptive = GetGlossAdaptive(t, valid);
        g.maxError = GetGlossMaxError(t, valid);
    }
    // The focus map is in use for the ray client: set, gloss on, an amount, and switched on at t.
    BOOL GlossMapInUse(TimeValue t) {
        Interval scratch = FOREVER;
        return Self().focusMap && Self().gloss.on && GetFocusMapAmount(t, scratch) > 0.0f &&
               GetFocusMapOn(t, scratch);
    }
    int Int(ParamID id, TimeValue t, Interval& valid) {
        return generator::GetInt(Self().pblock, id, t, valid);
    }

private:
    G& Self() { return static_cast<G&>(*this); }
};
