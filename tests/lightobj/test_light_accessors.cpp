// The light's accessors keep dependent parameters in step: the locked area scales, ordered
// attenuation ranges and hotspot/falloff pairs, the light-type rules, the clamped list values,
// the illuminant colour, the display proxies, and the macro recorder kept quiet meanwhile.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include "host/interface.h"
#include "host/macrorec.h"
#include "host/exclusion_ids.h"
#include "host/testing/animate.h"
#include "host/testing/excldlg.h"
#include "host/testing/lightcone.h"
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "light/olight_accessors.h"
#include "light/spectrum.h"
#include "light_fixture.h"

namespace {

// Watches one block of the light: which parameters changed, and whether the macro recorder
// was on as each change was stored.
class BlockWatch : public ReferenceMaker {
public:
    explicit BlockWatch(IParamBlock2* pb) { ReplaceReference(0, pb); }
    ~BlockWatch() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle t) override { block = static_cast<IParamBlock2*>(t); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
        if (m != REFMSG_CHANGE || !block) return REF_SUCCEED;
        changes.push_back(
            {block->LastNotifyParamID(), GetCOREInterface()->GetMacroRecorder()->Enabled() != 0});
        if (onChange) onChange(block->LastNotifyParamID());
        return REF_SUCCEED;
    }
    // Whether every change of id was stored with the recorder off; false when id did not change.
    bool QuietOnly(ParamID id) const {
        bool seen = false;
        for (const Change& c : changes)
            if (c.id == id) {
                if (c.recording) return false;
                seen = true;
            }
        return seen;
    }
    bool Recorded(ParamID id) const {
        for (const Change& c : changes)
            if (c.id == id && c.recording) return true;
        return false;
    }
    int Count(ParamID id) const {
        int n = 0;
        for (const Change& c : changes)
            n += c.id == id;
        return n;
    }

    struct Change {
        ParamID id;
        bool recording;
    };
    IParamBlock2* block = nullptr;
    std::vector<Change> changes;
    std::function<void(ParamID)> onChange;
};

class LightAccessorTest : public LightTest {
protected:
    void TearDown() override {
        ResetLightConeConstraint();
        LightTest::TearDown();
    }
    IParamBlock2* B(OLightBlockID id) { return light->Block(id); }
    void SetF(OLightBlockID block, ParamID id, float v) { B(block)->SetValue(id, 0, v); }
    Point3 Scales() {
        return Point3(Float(blk_area, ar_x_scale), Float(blk_area, ar_y_scale), Float(blk_area, ar_z_scale));
    }
};

TEST_F(LightAccessorTest, ALockedAreaKeepsItsProportions) {
    struct Case {
        const char* name;
        Point3 start;
        bool lock;
        ParamID set;
        float value;
        Point3 aspect, after;
    };
    const Case cases[] = {
        {"locked, x doubled", {20, 10, 5}, true, ar_x_scale, 40.0f, {20, 10, 5}, {40, 20, 10}},
        {"locked, z set", {20, 10, 5}, true, ar_z_scale, 1.0f, {20, 10, 5}, {4, 2, 1}},
        {"unlocked", {20, 10, 5}, false, ar_x_scale, 40.0f, {-1, -1, -1}, {40, 10, 5}},
        {"locked at x = 0, x set", {0, 10, 5}, true, ar_x_scale, 7.0f, {0, 10, 5}, {7, 10, 5}},
        {"locked at x = 0, y set", {0, 10, 5}, true, ar_y_scale, 20.0f, {0, 10, 5}, {0, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(blk_area, ar_scale_lock_on, FALSE);
        SetF(blk_area, ar_x_scale, c.start.x);
        SetF(blk_area, ar_y_scale, c.start.y);
        SetF(blk_area, ar_z_scale, c.start.z);
        Set(blk_area, ar_scale_lock_on, int(c.lock));
        EXPECT_EQ(B(blk_area)->GetPoint3(ar_scale_aspect), c.aspect);
        light->displayCache.Invalidate();
        light->displayCache.shapeValid = FOREVER;
        SetF(blk_area, c.set, c.value);
        EXPECT_EQ(Scales(), c.after);
        EXPECT_EQ(light->displayCache.shapeValid, NEVER);
    }
}

TEST_F(LightAccessorTest, WhileTheLockedScalesMoveTheAreaHandlerDoesNothing) {
    SetF(blk_area, ar_x_scale, 20.0f);
    SetF(blk_area, ar_y_scale, 10.0f);
    SetF(blk_area, ar_z_scale, 5.0f);
    Set(blk_area, ar_scale_lock_on, TRUE);
    PBAccessor_AreaParams::updating = TRUE;
    SetF(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_scale_lock_on, FALSE);
    PBAccessor_AreaParams::updating = FALSE;
    EXPECT_EQ(Scales(), Point3(40, 10, 5));
    EXPECT_EQ(B(blk_area)->GetPoint3(ar_scale_aspect), Point3(20, 10, 5));
}

TEST_F(LightAccessorTest, AttenuationRangesStayOrderedAndTheirMeshesGoStale) {
    struct Case {
        const char* name;
        ParamID set;
        float value;
        float nearStart, nearEnd, farStart, farEnd;
        std::vector<int> stale;
    };
    // From near 0 to 5 and far 50 to 100. A range whose value is moved goes stale too.
    const std::vector<int> kBothRanges = {item_near_start, item_near_end, item_far_start, item_far_end};
    const Case cases[] = {
        {"near start past far start", at_near_start, 70.0f, 70, 70, 70, 100, kBothRanges},
        {"near start past everything", at_near_start, 120.0f, 120, 120, 120, 120, kBothRanges},
        {"near end inside", at_near_end, 20.0f, 0, 20, 50, 100, {item_near_start, item_near_end}},
        {"near end past far start", at_near_end, 60.0f, 0, 60, 60, 100, kBothRanges},
        {"far start below near end", at_far_start, 3.0f, 0, 3, 3, 100, kBothRanges},
        {"far start past far end", at_far_start, 150.0f, 0, 5, 150, 150, {item_far_start, item_far_end}},
        {"far end below near end", at_far_end, 3.0f, 0, 3, 3, 3, kBothRanges},
        {"far end below near start", at_far_end, 0.0f, 0, 0, 0, 0, kBothRanges},
        {"decay start", at_decay_start, 7.0f, 0, 5, 50, 100, {item_decay_start}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetF(blk_atten, at_near_start, 0.0f);
        SetF(blk_atten, at_far_end, 100.0f);
        SetF(blk_atten, at_near_end, 5.0f);
        SetF(blk_atten, at_far_start, 50.0f);
        for (CachedItemMesh& item : light->displayCache.items)
            item.Store(FOREVER, 1.0f, 2.0f);
        SetF(blk_atten, c.set, c.value);
        EXPECT_EQ(Float(blk_atten, at_near_start), c.nearStart);
        EXPECT_EQ(Float(blk_atten, at_near_end), c.nearEnd);
        EXPECT_EQ(Float(blk_atten, at_far_start), c.farStart);
        EXPECT_EQ(Float(blk_atten, at_far_end), c.farEnd);
        for (int i = 0; i < kNumDisplayItems; ++i) {
            bool stale = std::find(c.stale.begin(), c.stale.end(), i) != c.stale.end();
            EXPECT_EQ(light->displayCache.items[i].valid == NEVER, stale) << "item " << i;
        }
    }
}

TEST_F(LightAccessorTest, HotspotAndFalloffKeepTheLightConeConstraintBetweenThem) {
    SetLightConeConstraint(2.0f);
    struct Case {
        const char* name;
        float hotspot, falloff; // before
        ParamID set;
        float value;
        float hotspotAfter, falloffAfter;
    };
    const Case cases[] = {
        {"hotspot up to the falloff", 20, 51, fo_focus_hotspot, 50, 50, 52},
        {"hotspot within the constraint", 20, 60, fo_focus_hotspot, 58, 58, 60},
        {"falloff below the constraint", 20, 60, fo_focus_falloff, 1, 0, 2},
        {"falloff down to the hotspot", 20, 60, fo_focus_falloff, 21, 19, 21},
        {"falloff well above", 20, 60, fo_focus_falloff, 90, 20, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetF(blk_focus, fo_focus_falloff, 100.0f);
        SetF(blk_focus, fo_focus_hotspot, c.hotspot);
        SetF(blk_focus, fo_focus_falloff, c.falloff);
        SetF(blk_focus, c.set, c.value);
        EXPECT_EQ(Float(blk_focus, fo_focus_hotspot), c.hotspotAfter);
        EXPECT_EQ(Float(blk_focus, fo_focus_falloff), c.falloffAfter);
    }
}

TEST_F(LightAccessorTest, PhotonAndShadowFocusPairsStayOrderedWithoutTheConstraint) {
    SetLightConeConstraint(2.0f);
    struct Pair {
        OLightBlockID block;
        ParamID hotspot, falloff;
    };
    for (Pair p : {Pair{blk_common_photon, cp_photon_focus_hotspot, cp_photon_focus_falloff},
                   Pair{blk_shadow, sh_focus_hotspot, sh_focus_falloff}}) {
        SCOPED_TRACE(p.block);
        SetF(p.block, p.hotspot, 59.5f); // closer than any cone constraint: the falloff stays
        EXPECT_EQ(Float(p.block, p.falloff), 60.0f);
        SetF(p.block, p.hotspot, 70.0f);
        EXPECT_EQ(Float(p.block, p.falloff), 70.0f);
        SetF(p.block, p.falloff, 10.0f);
        EXPECT_EQ(Float(p.block, p.hotspot), 10.0f);
        SetF(p.block, p.falloff, 10.0f);
        EXPECT_EQ(Float(p.block, p.hotspot), 10.0f);
    }
}

TEST_F(LightAccessorTest, ListValuesAreClampedFromBothSides) {
    struct Case {
        OLightBlockID block;
        ParamID id;
        int value, stored;
    };
    const Case cases[] = {
        {blk_base, bp_type, 7, light_disc_area},
        {blk_base, bp_type, -1, light_omni},
        {blk_focus, fo_focus_type, 5, 2},
        {blk_focus, fo_focus_type, -1, 0},
        {blk_atten, at_atten_type, 3, 2},
        {blk_atten, at_atten_type, -3, 0},
        {blk_common_photon, cp_photon_focus_type, 9, 2},
        {blk_common_photon, cp_photon_focus_type, -1, 0},
        {blk_common_photon, cp_active_photon_type, 4, 1},
        {blk_common_photon, cp_active_photon_type, -2, 0},
        {blk_shadow, sh_focus_type, 3, 2},
        {blk_shadow, sh_focus_type, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        Set(c.block, c.id, c.value);
        EXPECT_EQ(Int(c.block, c.id), c.stored) << c.block << "/" << c.id << " = " << c.value;
    }
}

TEST_F(LightAccessorTest, FocusMakesOmniLightsSpotsAndTheLightTypeSetsTheFocus) {
    struct Case {
        const char* name;
        int type;
        BOOL focus;
        OLightBlockID block; // what is set then
        ParamID id;
        int value;
        int typeAfter;
        BOOL focusAfter;
    };
    const Case cases[] = {
        {"an omni light's focus on", light_omni, FALSE, blk_focus, fo_focus_on, TRUE, light_spot, TRUE},
        {"a spot light's focus off", light_spot, TRUE, blk_focus, fo_focus_on, FALSE, light_omni, FALSE},
        {"an area light's focus on", light_rect_area, FALSE, blk_focus, fo_focus_on, TRUE, light_rect_area,
         TRUE},
        {"a directional light's focus on", light_directional, FALSE, blk_focus, fo_focus_on, TRUE,
         light_directional, TRUE},
        {"an omni light becomes a spot", light_omni, FALSE, blk_base, bp_type, light_spot, light_spot, TRUE},
        {"a spot light becomes an omni", light_spot, TRUE, blk_base, bp_type, light_omni, light_omni, FALSE},
        {"an area light keeps its focus", light_rect_area, TRUE, blk_base, bp_type, light_disc_area,
         light_disc_area, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(blk_base, bp_type, c.type);
        Set(blk_focus, fo_focus_on, c.focus);
        ASSERT_EQ(Int(blk_base, bp_type), c.type);
        Set(c.block, c.id, c.value);
        EXPECT_EQ(Int(blk_base, bp_type), c.typeAfter);
        EXPECT_EQ(Int(blk_focus, fo_focus_on), c.focusAfter);
    }
}

TEST_F(LightAccessorTest, ProjectionTypesStayAllowedAndEachLightTypeRemembersItsLast) {
    auto projections = [&] {
        std::vector<int> v;
        for (int i = 0; i < kNumDefaultTableTypes; ++i)
            v.push_back(Int(blk_common_color, cc_projector_type_defaults, i));
        return v;
    };
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 5); // a new omni light's cubic map
    Set(blk_base, bp_type, light_spot);
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 5); // a spot allows it too
    Set(blk_common_color, cc_projection_type, 2);            // Surface Flat: not for a spot
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 0); // the spot's remembered default
    Set(blk_common_color, cc_projection_type, 1);
    EXPECT_EQ(projections(), (std::vector<int>{5, 1, 4, 0, 0}));
    Set(blk_common_color, cc_projection_type, 2);
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 1);
    // The photometry mirror goes through the same rule.
    B(blk_ies_color)->SetValue(ies_projection_type, 0, 3);
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 1);
    EXPECT_EQ(Int(blk_ies_color, ies_projection_type), 1);

    // A new light type takes its own remembered projection and distribution and leaves the
    // entries of the type it replaces.
    Set(blk_ies_color, ies_power_distri_type, 3); // the file, which a spot allows
    Set(blk_base, bp_type, light_directional);
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 4);
    EXPECT_EQ(Int(blk_ies_color, ies_power_distri_type), 0);
    EXPECT_EQ(projections(), (std::vector<int>{5, 1, 4, 0, 0}));
    EXPECT_EQ(Int(blk_ies_color, ies_distribution_defaults, light_spot), 3);
    Set(blk_base, bp_type, light_omni);
    EXPECT_EQ(Int(blk_common_color, cc_projection_type), 5);
    Set(blk_ies_color, ies_power_distri_type, 2); // diffuse: for area lights only
    EXPECT_EQ(Int(blk_ies_color, ies_power_distri_type), 0);
}

TEST_F(LightAccessorTest, ATypeChangeTellsTheDependentsAndRefreshesTheFocusLimits) {
    TestRefHolder watcher;
    watcher.ReplaceReference(0, light);
    RecordingMap focus(B(blk_focus));
    light->displayCache.shapeValid = FOREVER;
    Set(blk_base, bp_type, light_directional);
    auto first50 = std::find(watcher.messages.begin(), watcher.messages.end(), REFMSG_CHANGE);
    auto then211 = std::find(first50, watcher.messages.end(), RefMessage(0x211));
    EXPECT_NE(then211, watcher.messages.end());
    const RecordingMap::Range* falloff = focus.RangeOf(fo_focus_falloff);
    ASSERT_NE(falloff, nullptr);
    EXPECT_EQ(falloff->high, 1e14f); // the directional light's beam, set while it was being set
    EXPECT_EQ(light->displayCache.shapeValid, NEVER);
    watcher.ReplaceReference(0, nullptr, false);
}

TEST_F(LightAccessorTest, TheShadowAndIndirectSwitchesAreKeptAtTimeZero) {
    AnimateOn();
    B(blk_base)->SetValue(bp_cast_shadows_on, 100, TRUE);
    B(blk_base)->SetValue(bp_indirect_illum_on, 100, FALSE);
    AnimateOff();
    EXPECT_EQ(B(blk_base)->GetInt(bp_cast_shadows_on, 0), TRUE);
    EXPECT_EQ(B(blk_base)->GetInt(bp_indirect_illum_on, 0), FALSE);
}

TEST_F(LightAccessorTest, TheShadowSwitchHandlerDoesNotRunAgainWhileItRuns) {
    BlockWatch watch(B(blk_base));
    int nested = 0;
    watch.onChange = [&](ParamID id) {
        if (id != bp_cast_shadows_on || nested++) return;
        // Inside the handler's own write at time 0: the same parameter of the same light.
        PB2Value v;
        v.i = TRUE;
        theBaseParamsAccessor.Set(v, light, bp_cast_shadows_on, 0, 0);
    };
    Set(blk_base, bp_cast_shadows_on, TRUE);
    // The handler's write at time 0 and the block's own; the nested Set returned at once.
    EXPECT_EQ(watch.Count(bp_cast_shadows_on), 2);
    EXPECT_EQ(Int(blk_base, bp_cast_shadows_on), TRUE);
}

// Opens the shadow list's dialog and notes whether it offers the choice of what the list affects.
struct ShadowListDialog {
    static void Run(HWND dlg, void* self) {
        static_cast<ShadowListDialog*>(self)->offersChoice =
            (GetWindowLongA(GetDlgItem(dlg, IDC_EXCL_SHADOW), GWL_STYLE) & WS_VISIBLE) != 0;
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    bool Open(OsExcludeList& list) {
        ExclusionDialogHook previous = SetExclusionDialogHook(&Run, this);
        list.ProcessButtonMessage(BN_CLICKED);
        SetExclusionDialogHook(previous, nullptr);
        return offersChoice;
    }
    bool offersChoice = false;
};

TEST_F(LightAccessorTest, TheExcludeLockChoosesTheShadowListsType) {
    ShadowListDialog dialog;
    Set(blk_base, bp_exclude_lock_on, TRUE); // list type 1: the lock decides what it affects
    EXPECT_FALSE(dialog.Open(light->shadowList));
    Set(blk_base, bp_exclude_lock_on, FALSE); // list type 2: the user does
    EXPECT_TRUE(dialog.Open(light->shadowList));
}

TEST_F(LightAccessorTest, AProjectorMapSwitchesTheProjectorAndTheMirrorsSetTheColourBlock) {
    auto* map = new TestTexmap;
    light->SetProjectorMap(map, 0);
    EXPECT_EQ(Int(blk_common_color, cc_projector_on), TRUE);
    light->SetProjectorMap(nullptr, 0);
    EXPECT_EQ(Int(blk_common_color, cc_projector_on), FALSE);
    IParamBlock2* ies = B(blk_ies_color);
    auto* other = new TestTexmap;
    ies->SetValue(ies_projector_map, 0, other);
    EXPECT_EQ(B(blk_common_color)->GetReferenceTarget(cc_projector_map), other);
    EXPECT_EQ(Int(blk_common_color, cc_projector_on), TRUE);
    EXPECT_EQ(ies->GetReferenceTarget(ies_projector_map), other);
    ies->SetValue(ies_color, 0, Color(0.25f, 0.5f, 0.75f));
    ies->SetValue(ies_projector_on, 0, FALSE);
    ies->SetValue(ies_projector_area_on, 0, TRUE);
    ies->SetValue(ies_projector_area_amt, 0, 0.75f);
    EXPECT_EQ(B(blk_common_color)->GetColor(cc_color), Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(Int(blk_common_color, cc_projector_on), FALSE);
    EXPECT_EQ(Int(blk_common_color, cc_projector_area_on), TRUE);
    EXPECT_EQ(Float(blk_common_color, cc_projector_area_amt), 0.75f);
    EXPECT_EQ(Int(blk_ies_color, ies_projector_area_on), TRUE);
    EXPECT_EQ(ies->GetColor(ies_color), Color(0.25f, 0.5f, 0.75f));
}

Color Illuminant(int entry, float kelvin) {
    Color c;
    EXPECT_TRUE(IlluminantDisplayColor(entry, kelvin, c));
    return c;
}

int BlackbodyEntry() {
    for (int i = 0; i < kNumIlluminants; ++i)
        if (kIlluminants[i].source == IlluminantSource::Blackbody) return i;
    return -1;
}

TEST_F(LightAccessorTest, TheIlluminantColourFollowsEachSpectrumChangeAtOnce) {
    IParamBlock2* ies = B(blk_ies_color);
    int blackbody = BlackbodyEntry();
    ASSERT_GE(blackbody, 0);
    struct Step {
        ParamID id;
        int type;
        float kelvin;
    };
    const Step steps[] = {
        {ies_spectra_type, 13, 6500.0f},
        {ies_spectra_type, 0, 6500.0f},
        {ies_spectra_type, blackbody, 6500.0f},
        {ies_spectra_temperature, blackbody, 2000.0f},
        {ies_spectra_temperature, blackbody, 9000.0f},
        {ies_spectra_type, 11, 9000.0f},
    };
    for (const Step& s : steps) {
        if (s.id == ies_spectra_type)
            ies->SetValue(ies_spectra_type, 0, s.type);
        else
            ies->SetValue(ies_spectra_temperature, 0, s.kelvin);
        EXPECT_EQ(ies->GetColor(ies_spectrum_color), Illuminant(s.type, s.kelvin))
            << s.type << " at " << s.kelvin;
    }
    // "Fluorescent" and "Cool White" are the same illuminant.
    ies->SetValue(ies_spectra_type, 0, 13);
    Color fluorescent = ies->GetColor(ies_spectrum_color);
    ies->SetValue(ies_spectra_type, 0, 11);
    EXPECT_EQ(ies->GetColor(ies_spectrum_color), fluorescent);
    // An entry outside the catalogue leaves the colour.
    ies->SetValue(ies_spectra_type, 0, 40);
    EXPECT_EQ(ies->GetColor(ies_spectrum_color), fluorescent);
}

TEST_F(LightAccessorTest, TheProxiesShowTheActiveItemAndWriteIt) {
    IParamBlock2* d = B(blk_display);
    d->SetValue(dp_decay_solid_on, 0, FALSE);
    d->SetValue(dp_decay_selectable_on, 0, TRUE);
    d->SetValue(dp_decay_color_source, 0, 2);
    d->SetValue(dp_decay_color, 0, Color(0.1f, 0.2f, 0.3f));
    d->SetValue(dp_active_item, 0, 3);
    EXPECT_EQ(d->GetInt(dp_active_solid_on), FALSE);
    EXPECT_EQ(d->GetInt(dp_active_selectable_on), TRUE);
    EXPECT_EQ(d->GetInt(dp_active_color_source), 2);
    EXPECT_EQ(d->GetColor(dp_active_color), Color(0.1f, 0.2f, 0.3f));
    // A proxy writes the item it shows.
    d->SetValue(dp_active_color, 0, Color(0.9f, 0.8f, 0.7f));
    d->SetValue(dp_active_solid_on, 0, TRUE);
    d->SetValue(dp_active_color_source, 0, 1);
    d->SetValue(dp_active_selectable_on, 0, FALSE);
    EXPECT_EQ(d->GetColor(dp_decay_color), Color(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(d->GetInt(dp_decay_solid_on), TRUE);
    EXPECT_EQ(d->GetInt(dp_decay_color_source), 1);
    EXPECT_EQ(d->GetInt(dp_decay_selectable_on), FALSE);
    EXPECT_EQ(d->GetColor(dp_fov_color), Color(1.0f, 1.0f, 0.0f)); // other items stay
    // The item's own parameter set by a script shows in its proxy at once.
    d->SetValue(dp_decay_color, 0, Color(0.4f, 0.4f, 0.4f));
    EXPECT_EQ(d->GetColor(dp_active_color), Color(0.4f, 0.4f, 0.4f));
    d->SetValue(dp_fov_color, 0, Color(0.6f, 0.6f, 0.6f)); // not the active item's
    EXPECT_EQ(d->GetColor(dp_active_color), Color(0.4f, 0.4f, 0.4f));
    // An item outside the six copies nothing, either way.
    d->SetValue(dp_active_item, 0, 9);
    EXPECT_EQ(d->GetColor(dp_active_color), Color(0.4f, 0.4f, 0.4f));
    d->SetValue(dp_active_color, 0, Color(0.0f, 0.5f, 0.0f));
    for (int item = 0; item < kNumDisplayGroups; ++item)
        EXPECT_NE(d->GetColor(kDisplayItemParams[item].color), Color(0.0f, 0.5f, 0.0f)) << item;
    d->SetValue(dp_active_item, 0, -1);
    EXPECT_EQ(d->GetColor(dp_active_color), Color(0.0f, 0.5f, 0.0f));
}

TEST_F(LightAccessorTest, TheTrackViewHearsOfNewGroupingAndNewCurves) {
    TestRefHolder watcher;
    watcher.ReplaceReference(0, light);
    Set(blk_display, dp_group_tv_parameters, FALSE);
    EXPECT_TRUE(watcher.Heard(REFMSG_SUBANIM_LIST_CHANGED));
    watcher.messages.clear();
    Set(blk_display, dp_fov_solid_on, FALSE);
    EXPECT_FALSE(watcher.Heard(REFMSG_SUBANIM_LIST_CHANGED));
    watcher.ReplaceReference(0, nullptr, false);
}

TEST_F(LightAccessorTest, DependentWritesRecordNoScriptLines) {
    SetF(blk_area, ar_x_scale, 20.0f);
    SetF(blk_area, ar_y_scale, 10.0f);
    BlockWatch area(B(blk_area));
    Set(blk_area, ar_scale_lock_on, TRUE);
    SetF(blk_area, ar_x_scale, 40.0f);
    EXPECT_TRUE(area.Recorded(ar_x_scale));
    EXPECT_TRUE(area.QuietOnly(ar_y_scale));
    EXPECT_TRUE(area.QuietOnly(ar_z_scale));
    EXPECT_TRUE(area.QuietOnly(ar_scale_aspect));

    BlockWatch atten(B(blk_atten));
    SetF(blk_atten, at_near_start, 70.0f);
    EXPECT_TRUE(atten.Recorded(at_near_start));
    EXPECT_TRUE(atten.QuietOnly(at_near_end));
    EXPECT_TRUE(atten.QuietOnly(at_far_start));

    BlockWatch color(B(blk_common_color));
    BlockWatch base(B(blk_base));
    Set(blk_base, bp_type, light_directional);
    EXPECT_TRUE(base.Recorded(bp_type));
    EXPECT_TRUE(color.QuietOnly(cc_projection_type));

    BlockWatch ies(B(blk_ies_color));
    B(blk_ies_color)->SetValue(ies_spectra_type, 0, 4);
    EXPECT_TRUE(ies.Recorded(ies_spectra_type));
    EXPECT_TRUE(ies.QuietOnly(ies_spectrum_color));
    EXPECT_TRUE(GetCOREInterface()->GetMacroRecorder()->Enabled());
}

TEST_F(LightAccessorTest, EveryHandlerLeavesOwnersThatAreNoLight) {
    PB2Value v;
    v.i = 3;
    v.f = 3.0f;
    OstrelAccessor_Base* all[] = {
        &theBaseParamsAccessor,    &theComColorParamsAccessor, &theIESColorParamsAccessor,
        &theAreaParamsAccessor,    &theFocusParamsAccessor,    &theAttenParamsAccessor,
        &theSurfaceParamsAccessor, &theDisplayParamsAccessor,  &theComPhotonParamsAccessor,
        &thePhotonParamsAccessor,  &theShadowParamsAccessor};
    TestRefHolder stranger;
    for (OstrelAccessor_Base* a : all)
        for (ReferenceMaker* owner :
             {static_cast<ReferenceMaker*>(nullptr), static_cast<ReferenceMaker*>(&stranger)})
            for (ParamID id = 0; id < 35; ++id) {
                PB2Value copy = v;
                a->Set(copy, owner, id, 0, 0);
                EXPECT_EQ(copy.i, 3);
            }
    Interval valid = FOREVER;
    PB2Value got = v;
    theIESColorParamsAccessor.Get(got, nullptr, ies_power, 0, 0, valid);
    EXPECT_EQ(got.f, 3.0f);
}

TEST(ShadowTableNames, NameEachEntryByItsIndex) {
    EXPECT_STREQ(theShadowParamsAccessor.GetLocalName(nullptr, sh_plugin, 12).data(), "Shadow plugin 12");
    EXPECT_STREQ(theShadowParamsAccessor.GetLocalName(nullptr, sh_plugin, INT_MIN).data(),
                 "Shadow plugin -2147483648");
}

} // namespace
