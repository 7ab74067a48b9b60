// The refraction generator: references, sub-maps, chunks with the upgrade of older data, the
// cache of Update and what shading reads of it, requirements and the refraction ray client's
// set-up. Its descriptor and block are in gen_blocks.cpp.
#include "refract_gen.h"

#include "chunks.h"
#include "gen_common.h"
#include "host/control.h"
#include "host/ioapi.h"
#include "resource.h"
#include "support/module.h"

using namespace generator;

namespace {

// Data below version 2 used red's absorptivity for all three channels, absorbing exponentially:
// green and blue take red's value, or each a copy of its animation, and the type says so.
void UpgradeAbsorption(IParamBlock2* pb) {
    if (!pb) return;
    // The controller calls take a position in the block, not a parameter id, hence the conversion
    // here and for the other channels.
    const int red = pb->IDtoIndex(refr_absorptivity_red);
    if (Control* c = pb->GetControllerByIndex(red, 0)) {
        for (ParamID other : {refr_absorptivity_green, refr_absorptivity_blue}) {
            // A remap directory remembers what it has cloned and returns the same clone for the
            // same original. A fresh one for each channel gives green and blue separate
            // controllers; with a shared one, editing one channel's keys would change the other.
            DefaultRemapDir remap(FALSE);
            auto* copy = static_cast<Control*>(remap.CloneRef(c));
            pb->SetControllerByIndex(pb->IDtoIndex(other), 0, copy, FALSE);
        }
    } else {
        // Without a controller the value is constant, so reading it at time 0 is enough: a red of
        // 0.3 gives 0.3 for green and blue.
        const float k = pb->GetFloat(refr_absorptivity_red, 0);
        pb->SetValue(refr_absorptivity_green, 0, k);
        pb->SetValue(refr_absorptivity_blue, 0, k);
    }
    // Done for animated and constant data alike. SetupRayClient later passes this type on as 2,
    // because it adds one.
    pb->SetValue(refr_absorption_type, 0, 1);
}

class RefractGenPLCB : public PostLoadCallback {
public:
    explicit RefractGenPLCB(RefractGen* gen) : gen(gen) {}
    void proc(ILoad*) override {
        // Runs after loading, when Load has filled in the version and the block has its values and
        // controllers. Doing this inside Load could find the block still incomplete. Data at the
        // current version is left alone, so green and blue values that were set separately
        // survive.
        if (gen->version < kRefractGenVersion) UpgradeAbsorption(gen->GetParamBlock(0));
        // The callback was made with new in Load and ends its own life here, so nothing may touch
        // it afterwards.
        delete this;
    }
    int Priority() override { return 5; }
    RefractGen* gen;
};

} // namespace

// Indexed by reference number, so a new reference needs its name at the matching position.
const int RefractGen::kSubAnimNames[kNumRefs] = {IDS_SUB_PARAMETERS, IDS_SUB_REFR_FOCUS_MAP,
                                                 IDS_SUB_ABSORPTION_MAP, IDS_ABSORPTIVITY_CURVE};
const int RefractGen::kVersion = kRefractGenVersion;
const UINT RefractGen::kListButton = IDC_REFR_EXCLUDE;
const UINT RefractGen::kListIndicator = IDC_REFR_EXCLUDE_INDICATOR;
// The fields are filled by position, in the same order as the reflection generator's table, since
// the shared gloss code reads both.
const GlossParamIDs RefractGen::kGlossParams = {
    refr_gloss_on,       refr_gloss_type,      refr_gloss_sample_rate, refr_glossiness,
    refr_gloss_adapt_on, refr_gloss_max_error, refr_focus_map_amt,     refr_focus_map,
    refr_focus_map_on,   refr_gen_caustics_on};

RefractGen::RefractGen(BOOL) {
    GetRefractGenDesc()->MakeAutoParamBlocks(this);
    InitExcludeList();
}

RefractGen::~RefractGen() = default;

RefractGen* RefractGen::Create() { return new RefractGen(FALSE); }

RefTargetHandle RefractGen::GetReference(int i) {
    switch (i) {
    case kBlockRef:
        return pblock;
    case kFocusMapRef:
        return focusMap;
    case kAbsorptionMapRef:
        return absorptionMap;
    case kCurvesRef:
        return absorptionCurves;
    default:
        return nullptr;
    }
}

// Stores the target only if it is of the expected kind; a failed cast leaves null.
// ReplaceReference is the way in for other code, because assigning a member directly would leave
// the host without a record of the dependency.
void RefractGen::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case kBlockRef:
        pblock = dynamic_cast<IParamBlock2*>(target);
        break;
    case kFocusMapRef:
        focusMap = dynamic_cast<Texmap*>(target);
        break;
    case kAbsorptionMapRef:
        absorptionMap = dynamic_cast<Texmap*>(target);
        break;
    case kCurvesRef:
        // The window has to be closed while absorptionCurves still points to the old control.
        if (!target) HideCurves(absorptionCurves);
        absorptionCurves = dynamic_cast<ICurveCtl*>(target);
        break;
    default:
        break;
    }
}

IOResult RefractGen::Load(ILoad* iload) {
    // The callback keeps a pointer to this generator and looks at version only when the host calls
    // it, so it can be registered before the version is read.
    iload->RegisterPostLoadCallback(new RefractGenPLCB(this));
    return generator::Load(iload, excludeList, version);
}

// Sub-maps: the block numbers them 3 and 4 for the host, the generator 0 and 1.

namespace {

struct RefractSubMap {
    // Parameter ids of the map and of its switch.
    RefractParam map, on;
    int name;
};
// The position is the generator's sub-map number: 0 is the focus map, 1 the absorption map.
// Reordering the rows would swap the maps for callers that use these numbers.
const RefractSubMap kSubMaps[] = {
    {refr_focus_map, refr_focus_map_on, IDS_SLOT_REFR_FOCUS},
    {refr_absorption_map, refr_absorption_map_on, IDS_SLOT_ABSORP_COL},
};

// Gives null for a number out of range, which each caller tests. The limit 2 has to grow with
// kSubMaps.
const RefractSubMap* SubMap(int i) { return i >= 0 && i < 2 ? &kSubMaps[i] : nullptr; }

} // namespace

Texmap* RefractGen::GetSubTexmap(int i) {
    Interval scratch = FOREVER;
    const RefractSubMap* s = SubMap(i);
    return s ? GetMap(pblock, s->map, 0, scratch) : nullptr;
}

void RefractGen::SetSubTexmap(int i, Texmap* m) {
    if (const RefractSubMap* s = SubMap(i)) Set(pblock, s->map, 0, m);
}

int RefractGen::SubTexmapOn(int i) {
    Interval scratch = FOREVER;
    const RefractSubMap* s = SubMap(i);
    // Turns any non-zero switch into exactly 1.
    return s && GetInt(pblock, s->on, 0, scratch) != 0 ? 1 : 0;
}

TSTR RefractGen::GetSubTexmapSlotName(int i) {
    const RefractSubMap* s = SubMap(i);
    return s ? Text(s->name) : TSTR();
}

// The block's parameters.

int RefractGen::GetSource(TimeValue t, Interval& v) { return GetInt(pblock, refraction_source, t, v); }
int RefractGen::GetAbsorptionOn(TimeValue t, Interval& v) { return GetInt(pblock, refr_absorption_on, t, v); }
int RefractGen::GetAbsorptionType(TimeValue t, Interval& v) {
    return GetInt(pblock, refr_absorption_type, t, v);
}
int RefractGen::GetAbsorptivityLock(TimeValue t, Interval& v) {
    return GetInt(pblock, refr_absorptivity_lock, t, v);
}
int RefractGen::GetAbsorptionMapOn(TimeValue t, Interval& v) {
    return GetInt(pblock, refr_absorption_map_on, t, v);
}
int RefractGen::GetDispersionOn(TimeValue t, Interval& v) { return GetInt(pblock, refr_disperse_on, t, v); }
int RefractGen::GetSpectralSteps(TimeValue t, Interval& v) {
    return GetInt(pblock, refr_spectral_steps, t, v);
}
float RefractGen::GetAbsorptivityRed(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_absorptivity_red, t, v);
}
float RefractGen::GetAbsorptivityGreen(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_absorptivity_green, t, v);
}
float RefractGen::GetAbsorptivityBlue(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_absorptivity_blue, t, v);
}
float RefractGen::GetAbsorptionStart(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_absorption_start, t, v);
}
float RefractGen::GetAbsorptionEnd(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_absorption_end, t, v);
}
float RefractGen::GetDispersionVariance(TimeValue t, Interval& v) {
    return GetFloat(pblock, refr_disperse_variance, t, v);
}
float RefractGen::GetAbsorptionMapAmount(TimeValue t, Interval& v) {
    // Read as a fraction because GetAbsorptionColor uses it as a blend weight, where 1 means the
    // map's colour alone.
    return GetFraction(pblock, refr_absorption_map_amt, t, v);
}
Texmap* RefractGen::GetAbsorptionMap(TimeValue t, Interval& v) {
    return GetMap(pblock, refr_absorption_map, t, v);
}
Color RefractGen::GetAbsorptionColorValue(TimeValue t, Interval& v) {
    return GetColor(pblock, refr_absorption_color, t, v);
}
Point3 RefractGen::GetAbsorptivityAspect(TimeValue t, Interval& v) {
    return GetPoint3(pblock, refr_absorptivity_aspect, t, v);
}

// This and the setters below write to the block, not to the cached members, which change only when
// Update reads the block again.
void RefractGen::SetAbsorptionType(int type, TimeValue t) { Set(pblock, refr_absorption_type, t, type); }
void RefractGen::SetAbsorptivityRed(float k, TimeValue t) { Set(pblock, refr_absorptivity_red, t, k); }
void RefractGen::SetAbsorptivityGreen(float k, TimeValue t) { Set(pblock, refr_absorptivity_green, t, k); }
void RefractGen::SetAbsorptivityBlue(float k, TimeValue t) { Set(pblock, refr_absorptivity_blue, t, k); }
void RefractGen::SetAbsorptivityAspect(Point3 a, TimeValue t) { Set(pblock, refr_absorptivity_aspect, t, a); }
void RefractGen::SetAbsorptionStart(float d, TimeValue t) { Set(pblock, refr_absorption_start, t, d); }
void RefractGen::SetAbsorptionEnd(float d, TimeValue t) { Set(pblock, refr_absorption_end, t, d); }
void RefractGen::SetAbsorptionMap(Texmap* m, TimeValue t) { Set(pblock, refr_absorption_map, t, m); }
void RefractGen::SetAbsorptionMapOn(int on, TimeValue t) { Set(pblock, refr_absorption_map_on, t, on); }
// The time is ignored: the curve control is a reference of the generator, not a value in the
// block.
void RefractGen::SetAbsorptionCurves(ICurveCtl* curves, TimeValue) { ReplaceReference(kCurvesRef, curves); }

// The cache, and what shading reads of it.

void RefractGen::Update(TimeValue t, Interval& valid) {
    // Refills the whole cache when t lies outside ivalid. Starting again from FOREVER, each getter
    // cuts ivalid down to the span in which its value holds, so the most briefly valid setting
    // decides when the next refill comes.
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        source = GetSource(t, ivalid);
        ReadGloss(t, ivalid);
        focusMapOn = GetFocusMapOn(t, ivalid);
        focusMapAmount = GetFocusMapAmount(t, ivalid);
        Texmap* focus = GetFocusMap(t, ivalid);
        absorptionOn = GetAbsorptionOn(t, ivalid);
        absorptionType = GetAbsorptionType(t, ivalid);
        absorptivityRed = GetAbsorptivityRed(t, ivalid);
        absorptivityGreen = GetAbsorptivityGreen(t, ivalid);
        absorptivityBlue = GetAbsorptivityBlue(t, ivalid);
        absorptionStart = GetAbsorptionStart(t, ivalid);
        absorptionEnd = GetAbsorptionEnd(t, ivalid);
        absorptionColor = GetAbsorptionColorValue(t, ivalid);
        absorptionMapOn = GetAbsorptionMapOn(t, ivalid);
        absorptionMapAmount = GetAbsorptionMapAmount(t, ivalid);
        dispersionOn = GetDispersionOn(t, ivalid);
        dispersionVariance = GetDispersionVariance(t, ivalid);
        spectralSteps = GetSpectralSteps(t, ivalid);
        // All four conditions are needed. An amount of 0 would leave the colour unchanged, so the
        // map is then treated as off and neither updated nor evaluated.
        absorptionMapActive = absorptionOn && absorptionMapOn && absorptionMap && absorptionMapAmount != 0.0f;
        // The glossiness switch has no say here.
        focusMapActive = focusMapOn && focus && focusMapAmount != 0.0f;
        // Has to follow the two flags above. Only active maps are updated, so an animated map that
        // is switched off does not shorten ivalid.
        if (absorptionMapActive) absorptionMap->Update(t, ivalid);
        if (focusMapActive) focus->Update(t, ivalid);
    }
    // Needed on a reused cache too, or the caller would believe its result valid for longer than
    // these settings are.
    valid &= ivalid;
}

float RefractGen::EvalGlossiness(ShadeContext& sc) {
    const float g = gloss.glossiness;
    // focusMapActive was decided from the map in the block, but the map evaluated here is the
    // reference, so the pointer is tested as well.
    if (!focusMapActive || !focusMap) return g;
    const float v = focusMap->EvalMono(sc);
    // Blends from g towards g scaled by the map. With g 0.8, amount 0.5 and a map value of 0.5 the
    // result is 0.8 + 0.5 * (0.4 - 0.8) = 0.6; at amount 1 it would be 0.4. A white map, value 1,
    // changes nothing.
    return g + focusMapAmount * (v * g - g);
}

void RefractGen::GetAbsorptionColor(Color& out, ShadeContext& sc) {
    const Color c = absorptionColor;
    if (!absorptionMapActive || !absorptionMap) {
        out = c;
        return;
    }
    const AColor m = absorptionMap->EvalColor(sc);
    // A linear blend in each channel that ignores the map's alpha: a colour of 0.2, a map value of
    // 1.0 and an amount of 0.25 give 0.2 + 0.8 * 0.25 = 0.4.
    out = c + (Color(m.r, m.g, m.b) - c) * absorptionMapAmount;
}

// Hands over the cached count, so the photon gets the value of the last Update.
void RefractGen::SetPhotonSpectralSteps(OtPhotonShadePacket& photon) { photon.spectralSteps = spectralSteps; }

ULONG RefractGen::Requirements(int subMtlNum) {
    ULONG req = 0;
    // Here the gloss switch does count, unlike in focusMapActive, and the amount does not: a map
    // at amount 0 still reports its needs. Both tests use cached switches, so an Update has to
    // come first.
    if (focusMap && focusMapOn && gloss.on) req |= focusMap->Requirements(subMtlNum);
    if (absorptionMap && absorptionOn && absorptionMapOn) req |= absorptionMap->Requirements(subMtlNum);
    return req;
}

void RefractGen::SetupRayClient(OstrelRayClient* client, TimeValue t) {
    // Sends what the last Update cached. When SetupClient returns false, neither the dispersion
    // nor the absorption settings are sent.
    if (!SetupClient(client, excludeList, OSTREL_RAY_REFRACTION, source, gloss, GlossMapInUse(t))) return;
    // The dispersion settings go to the client itself, ahead of the falloff test, so they arrive
    // even when the client has no falloff.
    client->SetDispersionOn(dispersionOn);
    client->SetSpectralSteps(spectralSteps);
    client->SetDispersionVariance(dispersionVariance);
    OstrelRayFalloff* falloff = client->GetFalloff();
    if (!falloff) return;
    // The falloff takes 0 as no absorption, so the block's types are shifted by one: type 0 is
    // sent as 1, and the exponential type 1 as 2.
    falloff->SetAbsorptionType(absorptionOn ? absorptionType + 1 : 0);
    falloff->SetAbsorptivityRed(absorptivityRed);
    falloff->SetAbsorptivityGreen(absorptivityGreen);
    falloff->SetAbsorptivityBlue(absorptivityBlue);
    falloff->SetAbsorptionStart(absorptionStart);
    falloff->SetAbsorptionEnd(absorptionEnd);
    // There may be no curve control yet. When there is one, its curves 0, 1 and 2 are passed in
    // that order.
    if (absorptionCurves)
        falloff->SetAbsorptionCurves(absorptionCurves->GetControlCurve(0),
                                     absorptionCurves->GetControlCurve(1),
                                     absorptionCurves->GetControlCurve(2));
}

ICurveCtl* RefractGen::CreateAbsorptionCurves(TimeValue) {
    ICurveCtl* curves = NewCurves(IDS_ABSORPTIVITY_CURVE);
    // Goes through SetReference, which puts the new control into absorptionCurves, where
    // SetupRayClient finds it.
    ReplaceReference(kCurvesRef, curves);
    return curves;
}
