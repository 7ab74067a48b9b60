// The handlers of the light's area, focus, attenuation, surface, photon and shadow blocks: the
// locked area scales, the ordered hotspot/falloff pairs and attenuation ranges, the curve types
// and the refreshes of the rollouts that show them.
#include <cstdio>
#include "host/interface.h"
#include "macro_off.h"
#include "olight_accessor_steps.h"
#include "olight_accessors.h"
#include "olight_dlgprocs.h"

// Reacts to a parameter being set by adjusting what depends on it, before the block stores the new
// value. The handlers find the light behind the owner, clamp or correct v, move the tied
// parameters, then invalidate display meshes and refresh rollouts. Because the block still returns
// the old value for id, comparisons use v for the parameter being set and read only its partners.
// Photon and shadow focus share one routine driven by constant descriptions, and the attenuation
// ranges follow a table of rules. The flag defined here is static, so while one light's locked
// scales move, the area handler returns early for every light.
BOOL PBAccessor_AreaParams::updating = FALSE;

namespace {

// The refresh of a rollout's every control.
constexpr ParamID kWholeMap = ParamID(0xFFFF);

// A curve type became "Custom" (or the diffuse curve came on): the light makes the curve it does
// not have yet and tells the track view.
void NewCurveIfNone(OLight* light, int curveRef, TimeValue t) {
    // An existing curve is kept, so leaving "Custom" and coming back does not replace it. The
    // track view is told only when a curve was really made.
    if (light->GetReference(curveRef)) return;
    if (!light->MakeCurveCtl(curveRef, t)) return;
    light->NotifyDependents(FOREVER, PART_SUBANIM_LIST, REFMSG_SUBANIM_LIST_CHANGED, NOTIFY_MASK_ANY, true);
}

// A hotspot and falloff pair that stays ordered (hotspot <= falloff) by moving the other value.
struct FocusPair {
    OLightBlockID block;
    ParamID hotspot, falloff;
};

// Example: with hotspot 40 and falloff 45, setting the hotspot to 50 finds 45 < 50 and moves the
// falloff to 50. Equal values are allowed and cause no write.
void KeepFocusPairOrdered(OLight* light, const FocusPair& pair, ParamID id, float v, TimeValue t) {
    IParamBlock2* pb = light->Block(pair.block);
    if (!pb) return;
    MacroRecorderOff quiet;
    if (id == pair.hotspot && pb->GetFloat(pair.falloff, t) < v) pb->SetValue(pair.falloff, t, v);
    if (id == pair.falloff && pb->GetFloat(pair.hotspot, t) > v) pb->SetValue(pair.hotspot, t, v);
}

// The photon and the shadow focus: a switch, a curve type with its curve, and an ordered pair,
// shown by one rollout.
struct FocusGroup {
    ParamID on, type;
    FocusPair pair;
    int curveRef;
    OLight_DlgProcBase* rollout;
};
const FocusGroup kPhotonFocus = {cp_photon_focus_on,
                                 cp_photon_focus_type,
                                 {blk_common_photon, cp_photon_focus_hotspot, cp_photon_focus_falloff},
                                 ref_photon_focus_curve,
                                 &theComPhotonParamsDlgProc};
const FocusGroup kShadowFocus = {sh_focus_on,
                                 sh_focus_type,
                                 {blk_shadow, sh_focus_hotspot, sh_focus_falloff},
                                 ref_shadow_focus_curve,
                                 &theShadowParamsDlgProc};

// Handles one id of the group and ignores any other, so callers can pass every id they do not
// treat themselves.
void HandleFocusGroup(OLight* light, const FocusGroup& group, PB2Value& v, ParamID id, TimeValue t) {
    // Nothing depends on the switch's value here, only the refresh. That is why other handlers can
    // run this branch through CallSetOf when something else changes how the group is shown.
    if (id == group.on) {
        group.rollout->UpdateLightUI(t, light, 0);
        light->displayCache.Invalidate();
    } else if (id == group.type) {
        ClampInt(v, 0, kCustomCurveType);
        // Tested after the clamp: a value of 5 becomes 2 and so also gets its curve.
        if (v.i == kCustomCurveType) NewCurveIfNone(light, group.curveRef, t);
        group.rollout->UpdateLightUI(t, light, 0);
    } else if (id == group.pair.hotspot || id == group.pair.falloff) {
        KeepFocusPairOrdered(light, group.pair, id, v.f, t);
    }
}

void SetScale(OLight* light, int axis, float s, TimeValue t) {
    if (axis == 0) light->SetXScale(s, t);
    if (axis == 1) light->SetYScale(s, t);
    if (axis == 2) light->SetZScale(s, t);
}

void RedrawAreaRollout(OLight* light, TimeValue t) {
    theAreaParamsDlgProc.InvalidateLightParam(light, kWholeMap);
    theAreaParamsDlgProc.UpdateLightUI(t, light, 0);
}

// Attenuation ranges: setting one moves the others so that near start <= near end <= far start
// <= far end, and makes the meshes of its range stale.
struct AttenPush {
    ParamID other;
    bool raise; // true: a value below the new one becomes it; false: a value above it does
};
// The two pushes cover two of the other three bounds; the third is reached when a moved bound runs
// its own rule. With ranges 0, 40, 80, 200, setting near start to 250 raises near end and far
// start to 250, and the rule of far start then raises far end.
struct AttenRule {
    ParamID id;
    AttenPush push[2];
    DisplayCacheItem items[2];
};
const AttenRule kAttenRules[] = {
    {at_near_start, {{at_near_end, true}, {at_far_start, true}}, {item_near_start, item_near_end}},
    {at_near_end, {{at_near_start, false}, {at_far_start, true}}, {item_near_start, item_near_end}},
    {at_far_start, {{at_far_end, true}, {at_near_end, false}}, {item_far_start, item_far_end}},
    {at_far_end, {{at_far_start, false}, {at_near_end, false}}, {item_far_start, item_far_end}},
};

void KeepRangesOrdered(OLight* light, const AttenRule& rule, float v, TimeValue t) {
    IParamBlock2* pb = light->Block(blk_atten);
    if (!pb) return;
    {
        MacroRecorderOff quiet;
        for (const AttenPush& push : rule.push) {
            float other = pb->GetFloat(push.other, t);
            if (push.raise ? other < v : other > v) pb->SetValue(push.other, t, v);
        }
    }
    // The meshes go stale even when no other bound had to move, since the value being set changes
    // them too.
    for (DisplayCacheItem item : rule.items)
        light->displayCache.items[item].Invalidate();
}

} // namespace

void PBAccessor_AreaParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light || updating) return;
    Interval valid = FOREVER;
    if (id == ar_x_scale || id == ar_y_scale || id == ar_z_scale) {
        // Needs the ids of the x, y and z scales to be consecutive and in this order.
        int axis = id - ar_x_scale;
        if (light->GetScaleLockOn(t, valid)) {
            // Read at time 0, where the lock branch below stores it.
            Point3 aspect = light->GetScaleAspect(0, valid);
            float a = aspect[axis];
            // A component that is zero or negative gives no ratio: the other scales stay put and
            // the division is never reached. This also covers the -1 stored on unlocking.
            if (a > 0.0f) {
                // Setting the other scales would otherwise bring this handler back in for them,
                // and each would rescale the rest in turn.
                updating = TRUE;
                {
                    MacroRecorderOff quiet;
                    // The ratios come from the aspect taken when the lock was set, not from the
                    // current scales, so repeated edits do not drift. With aspect (1, 2, 4),
                    // setting x to 3 gives y = 6 and z = 12.
                    for (int other = 0; other < 3; ++other)
                        if (other != axis) SetScale(light, other, aspect[other] * v.f / a, t);
                }
                RedrawAreaRollout(light, t);
                updating = FALSE;
            }
        }
        light->displayCache.Invalidate();
    } else if (id == ar_scale_lock_on) {
        MacroRecorderOff quiet;
        // Stays at -1 when the lock is switched off; switching it on replaces it with the scales
        // at t.
        Point3 aspect(-1.0f, -1.0f, -1.0f);
        if (v.i)
            aspect =
                Point3(light->GetXScale(t, valid), light->GetYScale(t, valid), light->GetZScale(t, valid));
        if (IParamBlock2* pb = light->Block(blk_area)) pb->SetValue(ar_scale_aspect, 0, aspect);
        RedrawAreaRollout(light, t);
    }
}

void PBAccessor_FocusParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    float g = GetCOREInterface()->GetLightConeConstraint();
    Interval valid = FOREVER;
    MacroRecorderOff quiet;
    switch (id) {
    // Focus and light type drive each other: switching focus on turns an omni into a spot, and the
    // handler of the type sets the focus switch in return. The guard in OstrelAccessor_Base::Set
    // ends this loop by letting the inner write through without running this handler again.
    case fo_focus_on: {
        int type = light->GetLightType(0);
        if (v.i && type == light_omni) {
            light->SetLightType(light_spot, 0);
            theBaseParamsDlgProc.UpdateLightUI(t, light, 0);
        } else if (!v.i && type == light_spot) {
            light->SetLightType(light_omni, 0);
            theBaseParamsDlgProc.UpdateLightUI(t, light, 0);
        } else if (type == light_directional) {
            // A directional light keeps its type, but its photon and shadow focus handlers run
            // again to refresh their rollouts.
            CallSetOf(light, blk_common_photon, cp_photon_focus_on);
            CallSetOf(light, blk_shadow, sh_focus_on);
        }
        light->displayCache.Invalidate();
        break;
    }
    case fo_focus_type:
        ClampInt(v, 0, kCustomCurveType);
        if (v.i == kCustomCurveType) NewCurveIfNone(light, ref_focus_curve, t);
        break;
    // Unlike the photon and shadow pairs, these two stay at least g apart. With g = 2 and falloff
    // 51, a hotspot of 50 moves the falloff to 52.
    case fo_focus_hotspot:
        if (light->GetFocusFalloff(t, valid) < v.f + g) light->SetFocusFalloff(v.f + g, t);
        break;
    case fo_focus_falloff:
        // Raised to g first, so that the hotspot limit v.f - g below cannot be negative.
        if (v.f < g) v.f = g;
        if (light->GetFocusHotspot(t, valid) > v.f - g) light->SetFocusHotspot(v.f - g, t);
        break;
    default:
        break;
    }
    theFocusParamsDlgProc.UpdateLightUI(t, light, 0);
}

void PBAccessor_AttenParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    // The decay start and the curve type match no rule and are handled below.
    for (const AttenRule& rule : kAttenRules)
        if (rule.id == id) KeepRangesOrdered(light, rule, v.f, t);
    if (id == at_decay_start) light->displayCache.items[item_decay_start].Invalidate();
    if (id == at_atten_type) {
        ClampInt(v, 0, kCustomCurveType);
        if (v.i == kCustomCurveType) NewCurveIfNone(light, ref_atten_curve, t);
        theAttenParamsDlgProc.UpdateLightUI(t, light, 0);
    }
    theAttenParamsDlgProc.InvalidateLightParam(light, id);
}

void PBAccessor_SurfaceParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    // Switching the curve off leaves it in place for the next time.
    if (id == sf_diffuse_curve_on && v.i) NewCurveIfNone(light, ref_diffuse_curve, t);
    theSurfaceParamsDlgProc.InvalidateLightParam(light, id);
}

void PBAccessor_ComPhotonParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    if (id == cp_active_photon_type) {
        ClampInt(v, 0, 1);
        // Gets the clamped value directly, as the block does not hold it yet.
        thePhotonParamsDlgProc.SetPhotonType(v.i, light);
        thePhotonParamsDlgProc.UpdateLightUI(t, light, 0);
        theComPhotonParamsDlgProc.UpdateLightUI(t, light, 0);
    } else {
        HandleFocusGroup(light, kPhotonFocus, v, id, t);
    }
    theComPhotonParamsDlgProc.InvalidateLightParam(light, id);
}

void PBAccessor_PhotonParams::SetParam(PB2Value&, ReferenceMaker* owner, ParamID id, int, TimeValue) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    // Runs the photon focus handler with its current value, which refreshes the common photon
    // rollout and invalidates the display cache.
    if (id == ph_on) CallSetOf(light, blk_common_photon, cp_photon_focus_on);
    thePhotonParamsDlgProc.InvalidateLightParam(light, id);
}

TSTR PBAccessor_ShadowParams::GetLocalName(ReferenceMaker*, ParamID, int tabIndex) {
    // One buffer serves all calls, so each call overwrites the previous name. 64 bytes hold the
    // text with any int.
    static char name[64];
    std::snprintf(name, sizeof name, "Shadow plugin %d", tabIndex);
    return TSTR(name);
}

void PBAccessor_ShadowParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    // Acts only on the shadow focus parameters; for other ids just the invalidation below takes
    // place.
    HandleFocusGroup(light, kShadowFocus, v, id, t);
    theShadowParamsDlgProc.InvalidateLightParam(light, id);
}
