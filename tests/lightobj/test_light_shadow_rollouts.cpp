// The indirect, shadow, photon maps and display rollouts of the light and the photon child panel
// while the light is edited in the command panel, driven by window messages.
#include <memory>
#include "host/interface.h"
#include "host/testing/hold.h"
#include "host/testing/shadowtype.h"
#include "inventory.h"
#include "light/olight_dlgprocs.h"
#include "light/rollout_ids.h"
#include "light_edit_fixture.h"
#include "tests/common/module_protocol.h"

namespace {

constexpr int kDll = 903;

// The light's shadow types: a test class and the ray-traced type of the shadows module, both in
// the class directory while the fixture lives; the light is made after them so that it offers
// them.
class LightShadowRolloutTest : public LightRolloutEditTest {
protected:
    void SetUp() override {
        LightRolloutEditTest::SetUp();
        shadows = std::make_unique<ModuleProtocol>(DefaultPluginFolder() + "\\OtRayShadows.dlo");
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        dir.AddClass(&testClass, kDll);
        if (shadows->module && shadows->LibClassDesc) {
            rayTraced = shadows->LibClassDesc(0);
            dir.AddClass(rayTraced, kDll);
        }
        light->DeleteMe();
        light = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
        UndoStack::Clear();
    }
    void TearDown() override {
        if (light && light->editing) End(light);
        UndoStack::Clear();
        if (light) light->ChangeShadowType(0, nullptr, FALSE, 0);
        GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kDll);
        LightRolloutEditTest::TearDown();
        shadows.reset();
    }
    ShadowType* Type() { return light->GetShadowGenerator(); }
    void SetCast(BOOL on) { Set(blk_base, bp_cast_shadows_on, on); }

    TestShadowTypeDesc testClass{Class_ID(0x7e570040, 1), "Test Shadows"};
    ClassDesc* rayTraced = nullptr;
    std::unique_ptr<ModuleProtocol> shadows;
};

TEST_F(LightShadowRolloutTest, TheIndirectBoxShowsAndSetsTheGeneralSwitchInOneStep) {
    Set(blk_base, bp_indirect_illum_on, FALSE);
    Begin(light);
    HWND dlg = Dlg(blk_indirect);
    ASSERT_TRUE(dlg);
    auto Expect = [&](bool on) {
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_INDIRECT_ON) == BST_CHECKED, on);
        for (int id : {1050, 1053, IDC_INDIRECT_GROUP}) EXPECT_EQ(Enabled(dlg, id), on) << id;
    };
    Expect(false);
    Click(dlg, IDC_INDIRECT_ON);
    EXPECT_EQ(Int(blk_base, bp_indirect_illum_on), TRUE);
    Expect(true);
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_EQ(std::string(UndoStack::UndoName().data()), "Parameter Change");
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Int(blk_base, bp_indirect_illum_on), FALSE);
    Expect(false);
    // A script's change shows as well.
    Set(blk_base, bp_indirect_illum_on, TRUE);
    Expect(true);
}

TEST_F(LightShadowRolloutTest, TheShadowRolloutFollowsTypeShadowsSwitchesAndShadowType) {
    struct Case {
        const char* what;
        int type;
        BOOL cast, withType, object, atmosphere, focus, projector;
        bool list, bias, objectSwitches, atmosSwitches, focusGroup, focusControls, forced;
    };
    const Case cases[] = {
        {"shadows off", light_spot, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE,
         false, false, false, false, false, false, false},
        {"spot with a shadow type", light_spot, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE,
         true, false, true, false, true, false, false},
        {"spot, own shadows, focus on", light_spot, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE,
         true, true, true, false, true, true, false},
        {"area light with a shadow type", light_rect_area, TRUE, TRUE, FALSE, TRUE, TRUE, FALSE,
         false, true, false, true, true, true, false},
        {"no object or atmospheric shadows", light_spot, TRUE, FALSE, FALSE, FALSE, TRUE, FALSE,
         true, true, false, false, false, false, false},
        {"directional, type, focus off", light_directional, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE,
         true, false, true, false, true, true, true},
        {"directional, projector forces the emissive focus", light_directional, TRUE, TRUE, TRUE, FALSE, FALSE,
         TRUE, true, false, true, false, true, false, false},
    };
    Begin(light);
    HWND dlg = Dlg(blk_shadow);
    ASSERT_TRUE(dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light->SetLightType(c.type, 0);
        // A spot switches its focus on; the emissive focus stays off here.
        Set(blk_focus, fo_focus_on, FALSE);
        light->ChangeShadowType(0, c.withType ? new TestShadowType(testClass.id) : nullptr, FALSE, 0);
        Set(blk_shadow, sh_object_on, c.object);
        Set(blk_shadow, sh_atmosphere_on, c.atmosphere);
        Set(blk_shadow, sh_focus_on, c.focus);
        Set(blk_common_color, cc_projector_on, c.projector);
        SetCast(c.cast);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CAST_SHADOWS) == BST_CHECKED, c.cast != FALSE);
        EXPECT_TRUE(Enabled(dlg, IDC_CAST_SHADOWS));
        EXPECT_EQ(Enabled(dlg, IDC_SHADOW_TYPE), c.list);
        for (int id : {IDC_RAY_SHADOW_GROUP, IDC_SHADOW_BIAS_LABEL, 1056}) EXPECT_EQ(Enabled(dlg, id), c.bias) << id;
        for (int id : {IDC_OBJECT_SHADOW_GROUP, 1177, IDC_ATMOS_SHADOW_GROUP, 1130})
            EXPECT_EQ(Enabled(dlg, id), c.cast != FALSE) << id;
        EXPECT_EQ(Enabled(dlg, 1063), c.objectSwitches);
        EXPECT_EQ(Enabled(dlg, 1062), c.objectSwitches);
        EXPECT_EQ(Enabled(dlg, 1069), c.atmosSwitches);
        EXPECT_EQ(Enabled(dlg, 1072), c.atmosSwitches);
        EXPECT_EQ(Enabled(dlg, IDC_SHADOW_FOCUS_GROUP), c.focusGroup);
        EXPECT_EQ(Enabled(dlg, IDC_SHADOW_FOCUS_ON), c.focusGroup);
        for (int id : {IDC_SHADOW_FOCUS_TYPE, 1165, 1166, 1164, IDC_SHADOW_CURVE_EDIT, IDC_SHADOW_HOTSPOT_LABEL,
                       IDC_SHADOW_FALLOFF_LABEL})
            EXPECT_EQ(Enabled(dlg, id), c.focusControls) << id;
        EXPECT_EQ(Text(dlg, IDC_SHADOW_FOCUS_ON), c.forced ? "<Forced Focus>" : "Private Focus");
        EXPECT_EQ(Shown(dlg, IDC_FORCED_FOCUS_HELP), c.forced);
    }
    // The curve button and preview only for the custom type.
    for (int type : {0, 1, 2}) {
        Set(blk_shadow, sh_focus_type, type);
        EXPECT_EQ(Shown(dlg, IDC_SHADOW_CURVE_EDIT), type == 2);
        EXPECT_EQ(Shown(dlg, IDC_SHADOW_CURVE_PREVIEW), type == 2);
    }
}

TEST_F(LightShadowRolloutTest, TheListOffersOstrelShadowsAndTheClassesAndChoosingIsOneUndoStep) {
    ASSERT_TRUE(rayTraced) << "the shadows module";
    light->SetLightType(light_spot, 0);
    SetCast(TRUE);
    Begin(light);
    HWND dlg = Dlg(blk_shadow);
    ASSERT_TRUE(dlg);
    std::vector<std::string> expected = {"Ostrel Shadows"};
    for (int i = 0; i < light->shadowTypes.Count(); ++i) expected.push_back(light->shadowTypes[i].name);
    EXPECT_EQ(Items(dlg, IDC_SHADOW_TYPE), expected);
    int test = light->FindShadowTypeEntry(testClass.id) + 1;
    int ray = light->FindShadowTypeEntry(rayTraced->ClassID()) + 1;
    ASSERT_GT(test, 0);
    ASSERT_GT(ray, 0);
    EXPECT_EQ(Selected(dlg, IDC_SHADOW_TYPE), 0);
    EXPECT_TRUE(Enabled(dlg, IDC_RAY_SHADOW_GROUP));

    struct Step {
        int entry;
        Class_ID id;
    };
    for (Step s : {Step{test, testClass.id}, Step{ray, rayTraced->ClassID()}}) {
        SCOPED_TRACE(s.entry);
        UndoStack::Clear();
        ShadowType* before = Type();
        Choose(dlg, IDC_SHADOW_TYPE, s.entry);
        ASSERT_TRUE(Type());
        EXPECT_EQ(Type()->ClassID(), s.id);
        EXPECT_EQ(light->GetReference(ref_shadow_type), Type());
        EXPECT_EQ(Selected(dlg, IDC_SHADOW_TYPE), s.entry);
        // A spot with a shadow type uses the type's shadows, not the light's own.
        EXPECT_FALSE(Enabled(dlg, IDC_RAY_SHADOW_GROUP));
        EXPECT_TRUE(theShadowParamsDlgProc.shadowDlg);
        EXPECT_EQ(UndoStack::UndoCount(), 1);
        EXPECT_EQ(std::string(UndoStack::UndoName().data()), "Shadow Type Change");
        ShadowType* chosen = Type();
        ASSERT_TRUE(UndoStack::Undo());
        EXPECT_EQ(Type(), before);
        ASSERT_TRUE(UndoStack::Redo());
        EXPECT_EQ(Type(), chosen);
        EXPECT_EQ(Selected(dlg, IDC_SHADOW_TYPE), s.entry);
    }
    // "Ostrel Shadows" takes the type away and gives the light's own shadows their bias back.
    Choose(dlg, IDC_SHADOW_TYPE, 0);
    EXPECT_FALSE(Type());
    EXPECT_TRUE(Enabled(dlg, IDC_RAY_SHADOW_GROUP));
    EXPECT_TRUE(Enabled(dlg, 1056));
    EXPECT_FALSE(theShadowParamsDlgProc.shadowDlg);
}

TEST_F(LightShadowRolloutTest, AnEntryBeyondTheLightsClassesHandsNoShadowType) {
    light->SetLightType(light_spot, 0);
    SetCast(TRUE);
    light->ChangeShadowType(0, new TestShadowType(testClass.id), FALSE, 0);
    Begin(light);
    HWND dlg = Dlg(blk_shadow);
    // The list as another light with a longer class list would have left it.
    SendDlgItemMessageA(dlg, IDC_SHADOW_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Elsewhere Shadows"));
    int beyond = light->shadowTypes.Count() + 1;
    int made = testClass.created;
    Choose(dlg, IDC_SHADOW_TYPE, beyond);
    EXPECT_FALSE(Type());
    EXPECT_EQ(testClass.created, made);
    EXPECT_EQ(Selected(dlg, IDC_SHADOW_TYPE), 0);
}

TEST_F(LightShadowRolloutTest, TheCastShadowsBoxSetsTheGeneralSwitchInOneStep) {
    SetCast(FALSE);
    Begin(light);
    HWND dlg = Dlg(blk_shadow);
    UndoStack::Clear();
    Click(dlg, IDC_CAST_SHADOWS);
    EXPECT_EQ(Int(blk_base, bp_cast_shadows_on), TRUE);
    EXPECT_TRUE(Enabled(dlg, 1177));
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_EQ(std::string(UndoStack::UndoName().data()), "Parameter Change");
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Int(blk_base, bp_cast_shadows_on), FALSE);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CAST_SHADOWS), UINT(BST_UNCHECKED));
    EXPECT_FALSE(Enabled(dlg, 1177));
}

// The photon maps rollout and its child panel.
class LightPhotonRolloutTest : public LightRolloutEditTest {
protected:
    HWND Child() { return thePhotonParamsDlgProc.childMap ? thePhotonParamsDlgProc.childMap->GetHWnd() : nullptr; }
};

TEST_F(LightPhotonRolloutTest, ThePhotonFocusFollowsTypeEmissionSwitchAndProjector) {
    struct Case {
        const char* what;
        int type;
        BOOL global, focus, projector;
        int curveType;
        bool active, fit, custom, forced;
    };
    const Case cases[] = {
        {"spot, focus off", light_spot, TRUE, FALSE, FALSE, 1, false, false, false, false},
        {"spot, focus on, custom", light_spot, TRUE, TRUE, FALSE, 2, true, false, true, false},
        {"spot, focus and projector", light_spot, TRUE, TRUE, TRUE, 0, true, true, false, false},
        {"directional emitting, no focus", light_directional, TRUE, FALSE, FALSE, 1, true, false, false, true},
        {"directional not emitting", light_directional, FALSE, FALSE, FALSE, 2, false, false, true, false},
    };
    Set(blk_caustic_photon, ph_on, FALSE);
    Set(blk_common_photon, cp_photon_focus_type, 0);
    Begin(light);
    HWND dlg = Dlg(blk_common_photon);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Items(dlg, IDC_PHOTON_FOCUS_TYPE), std::vector<std::string>({"Linear", "Cubic Spline", "Custom"}));
    EXPECT_EQ(Selected(dlg, IDC_PHOTON_FOCUS_TYPE), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light->SetLightType(c.type, 0);
        Set(blk_focus, fo_focus_on, FALSE);
        Set(blk_global_photon, ph_on, c.global);
        Set(blk_common_photon, cp_photon_focus_on, c.focus);
        Set(blk_common_color, cc_projector_on, c.projector);
        Set(blk_common_photon, cp_photon_focus_type, c.curveType);
        for (int id : {IDC_PHOTON_FOCUS_TYPE, 1141, 1142, 1074, IDC_PHOTON_CURVE_EDIT, IDC_PHOTON_HOTSPOT_LABEL,
                       IDC_PHOTON_FALLOFF_LABEL})
            EXPECT_EQ(Enabled(dlg, id), c.active) << id;
        EXPECT_EQ(Enabled(dlg, 1172), c.fit);
        EXPECT_EQ(Shown(dlg, IDC_PHOTON_CURVE_EDIT), c.custom);
        EXPECT_EQ(Shown(dlg, IDC_PHOTON_CURVE_PREVIEW), c.custom);
        EXPECT_EQ(Text(dlg, IDC_PHOTON_FOCUS_ON), c.forced ? "<Forced Focus>" : "Private Focus");
        EXPECT_EQ(Shown(dlg, IDC_FORCED_FOCUS_HELP), c.forced);
    }
}

TEST_F(LightPhotonRolloutTest, CausticShowsTheCausticBlockWhoseControlsTheChildThenEdits) {
    Set(blk_caustic_photon, ph_count, 777);
    Set(blk_caustic_photon, ph_dir_pattern, 4);
    Set(blk_global_photon, ph_dir_pattern, 1);
    Begin(light);
    HWND dlg = Dlg(blk_common_photon);
    HWND child = Child();
    ASSERT_TRUE(dlg && child);
    HWND list = GetDlgItem(dlg, IDC_PHOTON_MAP_TYPES);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    char text[32] = "";
    SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Caustic");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Selected(child, IDC_PH_DIR_PATTERN), 1);

    UndoStack::Clear();
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_PHOTON_MAP_TYPES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Int(blk_common_photon, cp_active_photon_type), 1);
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_EQ(std::string(UndoStack::UndoName().data()), "Parameter Change");
    EXPECT_EQ(thePhotonParamsDlgProc.childMap->GetParamBlock(), light->GetPhotonBlock(1));
    EXPECT_EQ(Child(), child);
    EXPECT_EQ(Text(child, 1059), "777");
    EXPECT_EQ(Selected(child, IDC_PH_DIR_PATTERN), 4);
    // The child's controls edit the caustic block now.
    BOOL wasOn = Int(blk_caustic_photon, ph_on);
    Click(child, 1070);
    EXPECT_EQ(Int(blk_caustic_photon, ph_on), !wasOn);
    Choose(child, IDC_PH_DIR_PATTERN, 0);
    EXPECT_EQ(Int(blk_caustic_photon, ph_dir_pattern), 0);
    EXPECT_EQ(Int(blk_global_photon, ph_dir_pattern), 1);
    // The same entry again changes nothing.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_PHOTON_MAP_TYPES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Int(blk_common_photon, cp_active_photon_type), 1);
    // A script's change of the type selects it in the list.
    Set(blk_common_photon, cp_active_photon_type, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(thePhotonParamsDlgProc.childMap->GetParamBlock(), light->GetPhotonBlock(0));
}

TEST_F(LightPhotonRolloutTest, TheChildPanelEnablesPatternsByTypeAndSwitches) {
    struct Case {
        const char* what;
        int type;
        BOOL generate, tweak;
        int posPattern, dirPattern;
        bool position, disc, posJitter, direction, dirJitter, tweakOn, labels;
    };
    const Case cases[] = {
        {"directional", light_directional, TRUE, TRUE, 1, 1, true, true, true, false, false, true, true},
        {"omni", light_omni, TRUE, TRUE, 0, 1, false, false, false, true, true, true, true},
        {"rectangle, Halton", light_rect_area, TRUE, TRUE, 2, 3, true, false, false, true, false, true, true},
        {"disc, regular", light_disc_area, TRUE, TRUE, 1, 1, true, true, true, true, true, true, true},
        {"no tweak", light_disc_area, TRUE, FALSE, 1, 1, false, false, false, false, false, false, true},
        {"no photons", light_disc_area, FALSE, TRUE, 1, 1, false, false, false, false, false, false, false},
    };
    Begin(light);
    HWND child = Child();
    ASSERT_TRUE(child);
    EXPECT_EQ(Items(child, IDC_PH_POS_PATTERN),
              std::vector<std::string>({"Random", "Regular", "Halton XY", "Halton ZW", "Hammersley"}));
    EXPECT_EQ(Items(child, IDC_PH_DIR_PATTERN), Items(child, IDC_PH_POS_PATTERN));
    EXPECT_EQ(Items(child, IDC_PH_DISC_MAP), std::vector<std::string>({"Concentric Map", "Polar Map", "Reject Disc"}));
    EXPECT_EQ(Items(child, IDC_PH_DIR_MAP), std::vector<std::string>({"Normal"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light->SetLightType(c.type, 0);
        Set(blk_global_photon, ph_on, c.generate);
        Set(blk_global_photon, ph_tweak_params, c.tweak);
        Set(blk_global_photon, ph_pos_pattern, c.posPattern);
        Set(blk_global_photon, ph_dir_pattern, c.dirPattern);
        EXPECT_EQ(Selected(child, IDC_PH_POS_PATTERN), c.posPattern);
        EXPECT_EQ(Selected(child, IDC_PH_DIR_PATTERN), c.dirPattern);
        for (int id : {IDC_PH_POS_PATTERN, IDC_PH_POS_GROUP, IDC_PH_POS_LABEL}) EXPECT_EQ(Enabled(child, id), c.position) << id;
        EXPECT_EQ(Enabled(child, IDC_PH_DISC_MAP), c.disc);
        EXPECT_EQ(Enabled(child, IDC_PH_DISC_LABEL), c.disc);
        EXPECT_EQ(Enabled(child, 1072), c.posJitter);
        for (int id : {IDC_PH_DIR_PATTERN, IDC_PH_DIR_MAP, IDC_PH_DIR_GROUP, IDC_PH_DIR_LABEL, IDC_PH_DIR_MAP_LABEL})
            EXPECT_EQ(Enabled(child, id), c.direction) << id;
        EXPECT_EQ(Enabled(child, 1073), c.dirJitter);
        for (int id : {1106, 1107, IDC_PH_DIMINISH_GROUP}) EXPECT_EQ(Enabled(child, id), c.tweakOn) << id;
        EXPECT_EQ(Enabled(child, IDC_PH_COUNT_LABEL), c.labels);
        EXPECT_EQ(Enabled(child, IDC_PH_POWER_LABEL), c.labels);
    }
}

// A mouse message at a screen height, in the window's client terms.
LPARAM At(HWND hwnd, int screenY) {
    POINT p = {10, screenY};
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

TEST_F(LightPhotonRolloutTest, DraggingOverTheChildPanelScrollsTheCommandPanel) {
    Begin(light);
    IRollupWindow* panel = CommandPanelRollup();
    HWND frame = GetParent(panel->GetHWnd());
    RECT was;
    GetWindowRect(frame, &was);
    MoveWindow(frame, 0, 0, 300, 300, TRUE);
    panel->OpenAll();
    panel->SetScrollPos(200);
    HWND child = Child();
    ASSERT_TRUE(child);
    RECT r;
    GetWindowRect(child, &r);
    int y = r.top + 60;
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, At(child, y));
    SendMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, At(child, y - 30));
    EXPECT_EQ(panel->GetScrollPos(), 230);
    SendMessageA(child, WM_LBUTTONUP, 0, At(child, y - 20));
    EXPECT_EQ(panel->GetScrollPos(), 220);
    panel->SetScrollPos(0);
    MoveWindow(frame, was.left, was.top, was.right - was.left, was.bottom - was.top, TRUE);
}

// The display rollout.
TEST_F(LightPhotonRolloutTest, TheDisplayRolloutListsItsItemsAndShowsTheSwatchForACustomColourOnly) {
    Set(blk_display, dp_active_item, 4);
    Begin(light);
    HWND dlg = Dlg(blk_display);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Items(dlg, IDC_DISPLAY_ITEM),
              std::vector<std::string>({"Hotspot / Falloff / Focus", "Near Attenuation", "Far Attenuation", "Decay",
                                        "Photon Focus", "Shadow Focus"}));
    EXPECT_EQ(Selected(dlg, IDC_DISPLAY_ITEM), 4);
    for (int source : {2, 0, 1, 2}) {
        SCOPED_TRACE(source);
        Click(dlg, source == 0 ? 1113 : source == 1 ? 1114 : 1115);
        EXPECT_EQ(Int(blk_display, dp_phfocus_color_source), source);
        EXPECT_EQ(Shown(dlg, IDC_DISPLAY_SWATCH), source == 2);
    }
    // Another item shows its own source: the swatch follows it.
    Set(blk_display, dp_fov_color_source, 0);
    Choose(dlg, IDC_DISPLAY_ITEM, 0);
    EXPECT_EQ(Int(blk_display, dp_active_item), 0);
    EXPECT_FALSE(Shown(dlg, IDC_DISPLAY_SWATCH));
    Set(blk_display, dp_active_item, 4);
    EXPECT_EQ(Selected(dlg, IDC_DISPLAY_ITEM), 4);
    EXPECT_TRUE(Shown(dlg, IDC_DISPLAY_SWATCH));
}

} // namespace
