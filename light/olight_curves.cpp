// The light's five curve controls as they are made and coloured, and the display colours of its
// viewport items, which the curves take their pens from.
#include <algorithm>
#include <cstring>
#include "host/uicolors.h"
#include "olight.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// Where an item's default colour comes from: a host UI colour, or a fixed colour.
struct ItemColor {
    int item;    // kAnyItem: every item the group has no own row for
    bool bright; // light or custom colours: c x 0.7 + 0.3, else c x 0.7
    int uiColor; // -1: fixed
    Color fixed;
};
constexpr int kAnyItem = -1;
constexpr int kFixed = -1;

struct GroupColors {
    int count;
    ItemColor items[2];
};
const GroupColors kGroupColors[kNumDisplayGroups] = {
    // group_focus
    {2, {{0, true, COLOR_HOTSPOT, {}}, {1, false, COLOR_FALLOFF, {}}}},
    // group_near_atten: the end is the bright one
    {2, {{0, true, COLOR_END_RANGE1, {}}, {kAnyItem, false, COLOR_START_RANGE1, {}}}},
    // group_far_atten: the start is the bright one
    {2, {{0, false, COLOR_END_RANGE, {}}, {kAnyItem, true, COLOR_START_RANGE, {}}}},
    // group_decay
    {1, {{kAnyItem, false, COLOR_DECAY_RADIUS, {}}}},
    // group_photon_focus
    {2, {{2, true, kFixed, Color(1.0f, 0.3f, 1.0f)}, {3, false, kFixed, Color(0.7f, 0.0f, 0.7f)}}},
    // group_shadow_focus
    {2, {{4, true, kFixed, Color(0.3f, 1.0f, 0.3f)}, {5, false, kFixed, Color(0.0f, 0.7f, 0.0f)}}},
};

// Values of a display group's colour source.
enum ColorSource : int { source_default = 0, source_light = 1, source_custom = 2 };

const ItemColor* FindItem(int group, int item) {
    if (group < 0 || group >= kNumDisplayGroups) return nullptr;
    const GroupColors& g = kGroupColors[group];
    for (int i = 0; i < g.count; ++i)
        if (g.items[i].item == item || g.items[i].item == kAnyItem) return &g.items[i];
    return nullptr;
}

const Color kBlack(0.0f, 0.0f, 0.0f);

// The curve controls: reference, title, preset (also the reset type), and the display item
// whose colour the pen takes (group -1: black).
struct CurveRow {
    int ref;
    int title;
    int preset;
    int group;
    int item;
};
const CurveRow kCurveRows[] = {
    {ref_focus_curve, IDS_FOCUS_FALLOFF_CURVE, 4, group_focus, 0},
    {ref_atten_curve, IDS_ATTENUATION_CURVE, 4, group_far_atten, 1},
    {ref_photon_focus_curve, IDS_PHOTON_FOCUS_CURVE, 0x1E0004, group_photon_focus, 2},
    {ref_diffuse_curve, IDS_DIFFUSE_CURVE, 0x1E0002, -1, 0},
    {ref_shadow_focus_curve, IDS_SHADOW_FOCUS_CURVE, 0x1E0004, group_shadow_focus, 4},
};

const CurveRow* FindCurve(int ref) {
    for (const CurveRow& row : kCurveRows)
        if (row.ref == ref) return &row;
    return nullptr;
}

// A channel of the pen: truncated, never outside a byte.
BYTE PenChannel(float c) { return BYTE(std::clamp(int(c * 255.0f), 0, 255)); }

} // namespace

Color& OLight::GetDisplayColor(Color& out, int group, int item, TimeValue t) {
    if (group < 0 || group >= kNumDisplayGroups) return out = kBlack;
    Interval valid = FOREVER;
    int source = GetDisplayColorSource(group, t, valid);
    Color custom = GetDisplayItemColor(group, t, valid);
    return GetDisplayColor(out, group, item, source, custom, t);
}

Color& OLight::GetDisplayColor(Color& out, int group, int item, int source, const Color& custom,
                               TimeValue t) {
    const ItemColor* entry = FindItem(group, item);
    if (!entry) return out = kBlack;
    Color c;
    switch (source) {
    case source_default:
        return out = entry->uiColor == kFixed ? entry->fixed : Color(GetUIColor(entry->uiColor));
    case source_light: {
        Interval valid = FOREVER;
        c = GetLightColor(t, valid);
        break;
    }
    case source_custom:
        c = custom;
        break;
    default:
        return out = kBlack;
    }
    // A bright item c x 0.7 + 0.3, a dim one c x 0.7.
    float lift = entry->bright ? 0.3f : 0.0f;
    return out = Color(c.r * 0.7f + lift, c.g * 0.7f + lift, c.b * 0.7f + lift);
}

ICurveCtl* OLight::MakeCurveCtl(int ref, TimeValue t) {
    const CurveRow* row = FindCurve(ref);
    if (!row) return nullptr;
    // The string loader answers one buffer: the title is copied before anything loads another.
    char title[256] = {};
    if (const char* s = GetString(row->title)) std::strncpy(title, s, sizeof title - 1);
    OMonoCurveCtl wrapper;
    ICurveCtl* curve = wrapper.CreateICurveCtl(title);
    if (!curve) return nullptr;
    wrapper.Preset(row->preset, -1);
    wrapper.SetResetType(row->preset);
    ReplaceReference(ref, curve);
    Color c = kBlack;
    if (row->group >= 0) GetDisplayColor(c, row->group, row->item, t);
    UpdateCurveColors(ref, c);
    return curve;
}

void OLight::UpdateCurveColors(int ref, const Color& c) {
    ICurveCtl* ctl = FindCurve(ref) ? CurveCtl(ref) : nullptr;
    ICurve* curve = ctl ? ctl->GetControlCurve(0) : nullptr;
    if (!curve) return;
    float largest = std::max({c.r, c.g, c.b});
    Color pen = kBlack;
    if (largest > 0.0f) pen = Color(c.r * 0.7f / largest, c.g * 0.7f / largest, c.b * 0.7f / largest);
    curve->SetPenProperty(RGB(PenChannel(pen.r), PenChannel(pen.g), PenChannel(pen.b)), 2, PS_SOLID);
}
