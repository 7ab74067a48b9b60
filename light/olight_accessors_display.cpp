// The handler of the light's display block: the curve pens that follow the display colours, the
// track-view grouping, and the four proxies through which the rollout edits the active item.
#include "macro_off.h"
#include "olight_accessor_steps.h"
#include "olight_accessors.h"
#include "olight_dlgprocs.h"

namespace {

// The four parameters of an item, and the proxy of each, in one order.
constexpr int kItemFields = 4;
ParamID ItemField(const DisplayItemParams& item, int f) {
    const DisplayParam fields[kItemFields] = {item.solid, item.selectable, item.colorSource, item.color};
    return fields[f];
}
constexpr DisplayParam kProxies[kItemFields] = {dp_active_solid_on, dp_active_selectable_on,
                                                dp_active_color_source, dp_active_color};

bool IsColorField(int f) { return f == 3; }

// The curve whose pen a group's colour gives, with the item it takes the colour of.
struct CurvePen {
    int group;
    int curveRef;
    int item;
};
const CurvePen kCurvePens[] = {
    {group_focus, ref_focus_curve, 0},
    {group_far_atten, ref_atten_curve, 1},
    {group_photon_focus, ref_photon_focus_curve, 2},
    {group_shadow_focus, ref_shadow_focus_curve, 4},
};

// The item and field of a parameter of the six items; false for any other parameter.
bool FindItemField(ParamID id, int& item, int& field) {
    for (item = 0; item < kNumDisplayGroups; ++item)
        for (field = 0; field < kItemFields; ++field)
            if (ItemField(kDisplayItemParams[item], field) == id) return true;
    return false;
}

int FindProxy(ParamID id) {
    for (int f = 0; f < kItemFields; ++f)
        if (kProxies[f] == id) return f;
    return -1;
}

bool IsItem(int k) { return k >= 0 && k < kNumDisplayGroups; }

// Copies one value between two parameters of the block at t.
void CopyField(IParamBlock2* pb, ParamID to, int field, const PB2Value& v, TimeValue t) {
    if (IsColorField(field))
        pb->SetValue(to, t, Color(v.p));
    else
        pb->SetValue(to, t, v.i);
}

PB2Value ReadField(IParamBlock2* pb, ParamID id, int field, TimeValue t) {
    PB2Value v;
    if (IsColorField(field)) {
        Color c = pb->GetColor(id, t);
        v.p = Point3(c.r, c.g, c.b);
    } else {
        v.i = pb->GetInt(id, t);
    }
    return v;
}

// A colour source or colour of a group with a curve: the curve's pen from the value being set
// (the block stores it only after the handler).
void RecolorCurve(OLight* light, IParamBlock2* pb, int group, int field, const PB2Value& v, TimeValue t) {
    if (field != 2 && field != 3) return;
    for (const CurvePen& pen : kCurvePens) {
        if (pen.group != group) continue;
        const DisplayItemParams& params = kDisplayItemParams[group];
        int source = field == 2 ? v.i : pb->GetInt(params.colorSource, t);
        Color custom = field == 3 ? Color(v.p) : pb->GetColor(params.color, t);
        Color c;
        light->GetDisplayColor(c, group, pen.item, source, custom, t);
        light->UpdateCurveColors(pen.curveRef, c);
    }
}

} // namespace

void PBAccessor_DisplayParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    IParamBlock2* pb = light ? light->Block(blk_display) : nullptr;
    if (!pb) return;
    int k = id == dp_active_item ? v.i : pb->GetInt(dp_active_item, t);
    int item = -1, field = -1;
    bool ownField = FindItemField(id, item, field);

    if (ownField) RecolorCurve(light, pb, item, field, v, t);
    if (id == dp_group_tv_parameters)
        light->NotifyDependents(FOREVER, PART_SUBANIM_LIST, REFMSG_SUBANIM_LIST_CHANGED, NOTIFY_MASK_ANY,
                                true);

    {
        MacroRecorderOff quiet;
        // An item outside the six has no parameters to copy to or from.
        int proxy = FindProxy(id);
        if (proxy >= 0 && IsItem(k)) {
            CopyField(pb, ItemField(kDisplayItemParams[k], proxy), proxy, v, t);
        } else if (id == dp_active_item && IsItem(k)) {
            // Only shown, past the proxies' handler: it would write them into the item that is
            // active until this one is stored.
            AccessorOff shownOnly(theDisplayParamsAccessor);
            for (int f = 0; f < kItemFields; ++f)
                CopyField(pb, kProxies[f], f, ReadField(pb, ItemField(kDisplayItemParams[k], f), f, 0), t);
        } else if (ownField && item == k) {
            // The proxy shows the value being set.
            AccessorOff shownOnly(theDisplayParamsAccessor);
            CopyField(pb, kProxies[field], field, v, t);
        }
    }
    theDisplayParamsDlgProc.InvalidateLightParam(light, id);
    theDisplayParamsDlgProc.UpdateLightUI(t, light, 0);
}
