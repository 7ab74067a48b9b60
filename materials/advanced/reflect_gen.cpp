// The reflection generator: references, sub-maps, chunks, the cache of Update, requirements and
// the reflection ray client's set-up. Its descriptor and block are in gen_blocks.cpp.
#include "reflect_gen.h"

#include "chunks.h"
#include "gen_common.h"
#include "host/ioapi.h"
#include "resource.h"
#include "support/module.h"

using namespace generator;

namespace {

// Its version is only read; the callback goes once the scene is in.
class ReflectGenPLCB : public PostLoadCallback {
public:
    explicit ReflectGenPLCB(ReflectGen* gen) : gen(gen) {}
    // Deletes itself, so it has to come from new, as in Load, and must not be used after this
    // call.
    void proc(ILoad*) override { delete this; }
    int Priority() override { return 5; }
    ReflectGen* gen;
};

} // namespace

// Indexed by reference number, so the order has to follow kBlockRef, kFocusMapRef, kCurvesRef.
const int ReflectGen::kSubAnimNames[kNumRefs] = {IDS_SUB_PARAMETERS, IDS_SUB_REFL_FOCUS_MAP, IDS_DECAY_CURVE};
const int ReflectGen::kVersion = kReflectGenVersion;
const UINT ReflectGen::kListButton = IDC_REFL_EXCLUDE;
const UINT ReflectGen::kListIndicator = IDC_REFL_EXCLUDE_INDICATOR;
// Filled by position: a parameter id in the wrong place would make the shared gloss code read
// another setting.
const GlossParamIDs ReflectGen::kGlossParams = {
    refl_gloss_on,       refl_gloss_type,      refl_gloss_sample_rate, refl_glossiness,
    refl_gloss_adapt_on, refl_gloss_max_error, refl_focus_map_amt,     refl_focus_map,
    refl_focus_map_on,   refl_gen_caustics_on};

ReflectGen::ReflectGen(BOOL) {
    GetReflectGenDesc()->MakeAutoParamBlocks(this);
    InitExcludeList();
}

ReflectGen::~ReflectGen() = default;

ReflectGen* ReflectGen::Create() { return new ReflectGen(FALSE); }

RefTargetHandle ReflectGen::GetReference(int i) {
    switch (i) {
    case kBlockRef:
        return pblock;
    case kFocusMapRef:
        return focusMap;
    case kCurvesRef:
        return decayCurves;
    default:
        return nullptr;
    }
}

// Only stores the pointer. The host's ReplaceReference records the dependency and then calls this,
// so other code should change a reference through ReplaceReference and not by assigning the
// member.
void ReflectGen::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case kBlockRef:
        pblock = dynamic_cast<IParamBlock2*>(target);
        break;
    case kFocusMapRef:
        focusMap = dynamic_cast<Texmap*>(target);
        break;
    case kCurvesRef:
        // Has to come before the assignment below, which overwrites the pointer to the old
        // control.
        if (!target) HideCurves(decayCurves);
        decayCurves = dynamic_cast<ICurveCtl*>(target);
        break;
    default:
        break;
    }
}

IOResult ReflectGen::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new ReflectGenPLCB(this));
    return generator::Load(iload, excludeList, version);
}

// Sub-maps.

Texmap* ReflectGen::GetSubTexmap(int i) {
    // Receives the validity that the getter reports; a caller of this method has no use for it,
    // and the value is the one at time 0.
    Interval scratch = FOREVER;
    return i == 0 ? GetMap(pblock, refl_focus_map, 0, scratch) : nullptr;
}

void ReflectGen::SetSubTexmap(int i, Texmap* m) {
    if (i == 0) Set(pblock, refl_focus_map, 0, m);
}

int ReflectGen::SubTexmapOn(int i) {
    Interval scratch = FOREVER;
    return i == 0 ? GetInt(pblock, refl_focus_map_on, 0, scratch) : 0;
}

TSTR ReflectGen::GetSubTexmapSlotName(int i) { return i == 0 ? Text(IDS_SLOT_REFL_FOCUS) : TSTR(); }

// The block's parameters.

int ReflectGen::GetPreventInternalReflect(TimeValue t, Interval& v) {
    return GetInt(pblock, refl_prevent_intern_refl_on, t, v);
}
int ReflectGen::GetDecayOn(TimeValue t, Interval& v) { return GetInt(pblock, refl_decay_on, t, v); }
int ReflectGen::GetDecayType(TimeValue t, Interval& v) { return GetInt(pblock, refl_decay_type, t, v); }
int ReflectGen::GetDecayFadeTo(TimeValue t, Interval& v) { return GetInt(pblock, refl_decay_to_type, t, v); }
float ReflectGen::GetDecayStart(TimeValue t, Interval& v) { return GetFloat(pblock, refl_decay_start, t, v); }
float ReflectGen::GetDecayEnd(TimeValue t, Interval& v) { return GetFloat(pblock, refl_decay_end, t, v); }
float ReflectGen::GetDecayEnvLevel(TimeValue t, Interval& v) {
    return GetFloat(pblock, refl_decay_env_level, t, v);
}
Color ReflectGen::GetDecayColor(TimeValue t, Interval& v) { return GetColor(pblock, refl_decay_color, t, v); }

void ReflectGen::SetDecayStart(float d, TimeValue t) { Set(pblock, refl_decay_start, t, d); }
void ReflectGen::SetDecayEnd(float d, TimeValue t) { Set(pblock, refl_decay_end, t, d); }
void ReflectGen::SetDecayCurves(ICurveCtl* curves, TimeValue) { ReplaceReference(kCurvesRef, curves); }

// The cache.

void ReflectGen::Update(TimeValue t, Interval& valid) {
    // ivalid starts as NEVER, so the first call fills the cache. Each getter then narrows ivalid
    // from FOREVER to the span in which its value holds. If that leaves 0 to 100, a call at 50
    // reuses everything and a call at 101 reads all settings again.
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        source = GetInt(pblock, reflection_source, t, ivalid);
        ReadGloss(t, ivalid);
        decayOn = GetDecayOn(t, ivalid);
        decayType = GetDecayType(t, ivalid);
        decayStart = GetDecayStart(t, ivalid);
        decayEnd = GetDecayEnd(t, ivalid);
        fadeToType = GetDecayFadeTo(t, ivalid);
        decayColor = GetDecayColor(t, ivalid);
        envLevel = GetDecayEnvLevel(t, ivalid);
        // With an active focus map the angular glossiness is scaled a second time.
        if (gloss.type == 1 && focusMap && gloss.on && GetFocusMapOn(t, ivalid))
            gloss.glossiness = Hundredth(gloss.glossiness);
        // Passing ivalid lets the map shorten the cache's life, so that an animated map is updated
        // again when its own interval ends.
        if (focusMap) focusMap->Update(t, ivalid);
    }
    // Stays outside the test because the caller's interval must also be narrowed when the cache is
    // reused.
    valid &= ivalid;
}

ULONG ReflectGen::Requirements(int subMtlNum) {
    Interval scratch = FOREVER;
    // gloss.on is the cached switch of the last Update, while the map's switch is read from the
    // block at time 0. A focus map that is not in use asks for nothing.
    if (focusMap && gloss.on && GetFocusMapOn(0, scratch)) return focusMap->Requirements(subMtlNum);
    return 0;
}

void ReflectGen::SetupRayClient(OstrelRayClient* client, TimeValue t) {
    // The settings sent are those of the last Update, so Update has to run for this time first; t
    // itself serves only the question whether the gloss map is in use.
    if (!SetupClient(client, excludeList, OSTREL_RAY_REFLECTION, source, gloss, GlossMapInUse(t))) return;
    OstrelRayFalloff* falloff = client->GetFalloff();
    if (!falloff) return;
    // The falloff keeps 0 for no decay, so the block's types move up by one: linear 0 becomes 1,
    // cubic 1 becomes 2 and custom 2 becomes 3.
    falloff->SetDecayType(decayOn ? decayType + 1 : 0);
    falloff->SetDecayFadeTo(fadeToType);
    falloff->SetDecayStart(decayStart);
    falloff->SetDecayEnd(decayEnd);
    falloff->SetDecayColor(&decayColor);
    falloff->SetDecayEnvLevel(envLevel);
    // The control is made on demand, so it can still be null here.
    if (decayCurves)
        falloff->SetDecayCurves(decayCurves->GetControlCurve(0), decayCurves->GetControlCurve(1),
                                decayCurves->GetControlCurve(2));
}

ICurveCtl* ReflectGen::CreateDecayCurves(TimeValue) {
    ICurveCtl* curves = NewCurves(IDS_DECAY_CURVE);
    // Leads to SetReference, which stores the control in decayCurves; the pointer returned is for
    // the caller's convenience.
    ReplaceReference(kCurvesRef, curves);
    return curves;
}
