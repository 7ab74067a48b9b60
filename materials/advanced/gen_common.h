// What the reflection and refraction generators share: typed block reads, the glossiness
// conversion, their two chunks, their curve controls, their include/exclude lists, cloning and
// the first part of the ray-client set-up.
#pragma once

#include "host/iparamb2.h"
#include "host/mtl.h"
#include "reflect_gen.h"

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

// Steps shared by both set-ups: nothing for a missing or inactive client; else the list, the ray
// kind, tracing, the seven switches and the factor, the six glossiness settings and whether a
// focus map is in use. Answers whether the client took them.
bool SetupClient(OstrelRayClient* client, OsExcludeList& list, int rayKind, int source,
                 const GlossSettings& gloss, BOOL glossMapOn);

// A new generator of from's class: a clone of from's block and of each further reference, the
// same list, then BaseClone.
template <class G> RefTargetHandle Clone(G& from, RemapDir& remap) {
    auto* copy = new G(FALSE);
    copy->ReplaceReference(G::kBlockRef, remap.CloneRef(from.pblock));
    copy->excludeList = from.excludeList;
    for (int i = G::kBlockRef + 1; i < G::kNumRefs; ++i)
        if (RefTargetHandle r = from.GetReference(i)) copy->ReplaceReference(i, remap.CloneRef(r));
    from.BaseClone(&from, copy, remap);
    copy->ivalid = NEVER;
    return copy;
}

// The rollout of the descriptor's blocks for gen; the editor window is kept for the map buttons.
ParamDlg* CreateRollouts(ClassDesc2* desc, MtlBase* gen, HWND hwMtlEdit, IMtlParams* imp);

} // namespace generator
