// Editing the light in the command panel: the rollouts it builds, swaps, keeps and removes, and
// what the general, colour and photometry rollouts show and do, driven by window messages.
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "host/custcont.h"
#include "host/objparam.h"
#include "host/uicolors.h"
#include "host/testing/animate.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/custcont.h"
#include "host/testing/dialogs.h"
#include "host/testing/excldlg.h"
#include "host/testing/hold.h"
#include "host/testing/msgbox.h"
#include "host/testing/shadowtype.h"
#include "host/testing/ui.h"
#include "tests/light/ies_fixtures.h"
#include "light/olight_dlgprocs.h"
#include "light/olight_rollouts.h"
#include "light/photometry_dialog.h"
#include "light/resource.h"
#include "light/rollout_ids.h"
#include "light_edit_fixture.h"
#include "ostrelcore/testing.h"
#include "tests/common/descriptor_errors.h"
#include "tests/light/canvas.h"

using ostrel_testing::EngineRecord;
using ostrel_testing::ResetEngine;

namespace {

// A match at position 0 is a starts-with test, and its true or false result adds 1 or 0. Matching
// by prefix lets an entry count even when it carries more text after the call's name.
int Count(const std::vector<std::string>& record, const std::string& prefix) {
    int n = 0;
    for (const std::string& s : record) n += s.rfind(prefix, 0) == 0;
    return n;
}

// A file dialog that picks the given path (or cancels) and counts how often it was shown.
class PickingSource : public PhotometryFileSource {
public:
    // Empty stands for a user who cancels; otherwise this is the path the dialog returns.
    std::string chosen;
    int dialogs = 0;
    // The count goes up before the cancel check, so a cancelled dialog still counts as shown. On
    // cancel the caller's buffer is left as it was.
    BOOL ShowOpenDialog(OPENFILENAMEA& dialog) override {
        ++dialogs;
        if (chosen.empty()) return FALSE;
        // strncpy writes no terminator when the path fills the space it is given. With nMaxFile at
        // 260 it copies at most 259 characters, and the next line puts the zero in the last slot,
        // index 259.
        strncpy(dialog.lpstrFile, chosen.c_str(), dialog.nMaxFile - 1);
        dialog.lpstrFile[dialog.nMaxFile - 1] = '\0';
        return TRUE;
    }
    // Zero after a FALSE from the dialog is the common dialog convention for a plain cancel, as
    // opposed to a dialog that failed to open.
    DWORD ExtendedError() override { return 0; }
    bool UniversalName(const char*, std::string&) override { return false; }
};

// The dialog procs and the photometry options are globals that outlive a test. This fixture plugs
// in its own file source, remembers the options and puts both back, so that one test's choices do
// not leak into the next.
class LightEditTest : public LightRolloutEditTest {
protected:
    void SetUp() override {
        LightRolloutEditTest::SetUp();
        // The global keeps a bare pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        theIESColorParamsDlgProc.fileSource = &files;
        saved = thePhotometryFileOptions;
    }
    void TearDown() override {
        // Many tests finish, or stop at a failed ASSERT, with the light still being edited. The
        // edit is closed first, while the file source and the base fixture's light are still there
        // for the rollouts to use.
        if (light && light->editing) End(light);
        theIESColorParamsDlgProc.fileSource = nullptr;
        thePhotometryFileOptions = saved;
        LightRolloutEditTest::TearDown();
    }
    // The window is looked up through the map on each call, because a rebuild replaces maps and
    // windows. A null result means the rollout is not open, and the tests use that as their check
    // for absence.
    HWND General() { return theBaseParamsDlgProc.map ? theBaseParamsDlgProc.map->GetHWnd() : nullptr; }
    HWND Color() { return theComColorParamsDlgProc.map ? theComColorParamsDlgProc.map->GetHWnd() : nullptr; }
    HWND Photometry() { return theIESColorParamsDlgProc.map ? theIESColorParamsDlgProc.map->GetHWnd() : nullptr; }
    // Dialog windows in the order the command panel holds them, so that one vector comparison
    // checks order, completeness and the absence of extra rollouts.
    std::vector<HWND> Panels() {
        std::vector<HWND> v;
        IRollupWindow* panel = CommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i) v.push_back(panel->GetPanelDlg(i));
        return v;
    }
    // What a newly edited light shows, top to bottom.
    std::vector<HWND> Expected(HWND second, OLight* l = nullptr) {
        // The caller says which window it expects in second place, Color() or Photometry(), since
        // that is the slot the two modes share. With the eight blocks below this makes ten
        // rollouts. A test that edits another light than the fixture's passes it as l.
        std::vector<HWND> v = {General(), second};
        for (OLightBlockID b : {blk_area, blk_focus, blk_atten, blk_surfaces, blk_indirect, blk_common_photon,
                                blk_shadow, blk_display})
            v.push_back(Dlg(b, l));
        return v;
    }
    // Writes the parameter directly, as a script would, without going through a control. A swap of
    // rollouts that follows is therefore the light's own reaction to the changed value.
    void SetPhotometric(BOOL on) { light->Block(blk_base)->SetValue(bp_photometric_on, 0, on); }

    PickingSource files;
    PhotometryFileOptions saved;
};

// Follows one complete edit: what Begin puts up, what the global dialog procs point to meanwhile,
// and that End takes both the windows and those pointers away again.
TEST_F(LightEditTest, ANewLightShowsGeneralColourHostMadeRolloutsAndAboutInOrder) {
    Begin(light);
    ASSERT_TRUE(General());
    ASSERT_TRUE(Color());
    EXPECT_FALSE(Photometry());
    EXPECT_EQ(Panels(), Expected(Color()));
    EXPECT_TRUE(light->editing);
    EXPECT_FALSE(light->rebuilding);
    EXPECT_EQ(theBaseParamsDlgProc.light, light);
    EXPECT_EQ(theDisplayParamsDlgProc.light, light);
    // About comes last, once.
    std::vector<std::string> record = EngineRecord();
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back().rfind("AddCreateAbout", 0), 0u);
    EXPECT_EQ(Count(record, "AddCreateAbout"), 1);

    // The photon child panel sits at the top of its place holder, at the left edge.
    ASSERT_TRUE(thePhotonParamsDlgProc.childMap);
    HWND photon = Dlg(blk_common_photon);
    RECT place, child;
    // GetWindowRect answers in screen coordinates for both windows, so their tops compare
    // directly. The left edge is checked against the rollout's client origin, not the place
    // holder's left, which is why that origin has to be converted to the screen first.
    GetWindowRect(GetDlgItem(photon, IDC_PHOTON_CHILD_PLACE), &place);
    GetWindowRect(thePhotonParamsDlgProc.childMap->GetHWnd(), &child);
    EXPECT_EQ(child.top, place.top);
    POINT origin = {0, 0};
    ClientToScreen(photon, &origin);
    EXPECT_EQ(child.left, origin.x);
    EXPECT_EQ(thePhotonParamsDlgProc.childMap->GetParamBlock(), light->GetPhotonBlock(0));

    // Called without a second argument, End removes the rollouts. The tests that pass 0 leave them
    // standing for the next light.
    End(light);
    EXPECT_TRUE(Panels().empty());
    EXPECT_FALSE(theBaseParamsDlgProc.map);
    EXPECT_FALSE(thePhotonParamsDlgProc.childMap);
    // The light pointer has to go along with the map, or the global proc would keep pointing to a
    // light that is no longer edited.
    EXPECT_FALSE(theBaseParamsDlgProc.light);
    EXPECT_FALSE(light->editing);
    EXPECT_EQ(Count(EngineRecord(), "RemoveCreateAbout"), 1);
}

// Turns the mode on and off during a single edit. Photometry and colour have to trade places in
// the second slot, with the rest of the panel in the same order after each swap.
TEST_F(LightEditTest, PhotometricOnSwapsTheSecondRolloutInPlaceWhileEditing) {
    Begin(light);
    HWND general = General();
    SetPhotometric(TRUE);
    ASSERT_TRUE(Photometry());
    EXPECT_FALSE(Color());
    // The same window handle before and after shows that the general rollout was kept and not
    // closed and made again.
    EXPECT_EQ(General(), general);
    EXPECT_EQ(Panels(), Expected(Photometry()));
    EXPECT_TRUE(thePhotonParamsDlgProc.childMap);
    EXPECT_FALSE(light->rebuilding);
    // About is back after the rebuilt rollouts.
    std::vector<std::string> record = EngineRecord();
    EXPECT_EQ(record.back().rfind("AddCreateAbout", 0), 0u);
    // One entry comes from Begin and one from the swap. About has to be added again after the
    // rebuilt rollouts to stay at the bottom.
    EXPECT_EQ(Count(record, "AddCreateAbout"), 2);

    SetPhotometric(FALSE);
    ASSERT_TRUE(Color());
    EXPECT_FALSE(Photometry());
    EXPECT_EQ(Panels(), Expected(Color()));
}

// The value may change while no panel is open. The empty engine record shows that the host was not
// called at all, which is stricter than finding no panels.
TEST_F(LightEditTest, PhotometricOnFromAScriptWhileNotEditedChangesNoRollouts) {
    SetPhotometric(TRUE);
    EXPECT_TRUE(Panels().empty());
    EXPECT_FALSE(Photometry());
    EXPECT_TRUE(EngineRecord().empty());
}

// Ending with 0 leaves the maps open, and the next Begin has to bind those same map objects to the
// new light's blocks. Comparing the map pointers tells reuse from rebuilding, and comparing the
// blocks tells that the old light was let go.
TEST_F(LightEditTest, AnotherLightTakesOverTheKeptRolloutsAndShowsItsValues) {
    auto* next = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    // The fixture's light is an omni, so a different type here makes a stale list selection
    // visible.
    next->SetLightType(light_directional, 0);
    Begin(light);
    IParamMap2* general = theBaseParamsDlgProc.map;
    IParamMap2* colour = theComColorParamsDlgProc.map;
    End(light, 0);
    // The rollouts stay open, but between two edits they must not refer to a light.
    EXPECT_FALSE(theBaseParamsDlgProc.light);
    EXPECT_FALSE(light->editing);

    Begin(next);
    EXPECT_EQ(theBaseParamsDlgProc.map, general);
    EXPECT_EQ(theComColorParamsDlgProc.map, colour);
    EXPECT_EQ(general->GetParamBlock(), next->Block(blk_base));
    EXPECT_EQ(colour->GetParamBlock(), next->Block(blk_common_color));
    EXPECT_EQ(theBaseParamsDlgProc.light, next);
    EXPECT_EQ(Selected(General(), IDC_LIGHT_TYPE), light_directional);
    // The photon child panel is bound to a block of its own, so it has to move to the new light
    // separately from the rollout around it.
    ASSERT_TRUE(thePhotonParamsDlgProc.childMap);
    EXPECT_EQ(thePhotonParamsDlgProc.childMap->GetParamBlock(), next->GetPhotonBlock(0));
    EXPECT_EQ(Panels(), Expected(Color(), next));
    // The edit ends before the light is deleted, since until then the global dialog procs and maps
    // still refer to it.
    End(next);
    next->DeleteMe();
}

// The kept panel is in colour mode while the next light is photometric, so the second rollout
// cannot simply be rebound and has to be replaced.
TEST_F(LightEditTest, KeptRolloutsOfTheOtherColourModeAreRebuiltWithoutTouchingTheLight) {
    auto* next = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    next->Block(blk_base)->SetValue(bp_photometric_on, 0, TRUE);
    Begin(light);
    End(light, 0);
    Begin(next);
    Interval valid = FOREVER;
    // The mode is read back from both lights because replacing the rollout must follow the flag
    // and never write it. The interval is only there to satisfy the call; its result is not
    // checked.
    EXPECT_TRUE(next->GetPhotometricOn(0, valid));
    EXPECT_FALSE(light->GetPhotometricOn(0, valid));
    ASSERT_TRUE(Photometry());
    EXPECT_FALSE(Color());
    EXPECT_EQ(Panels(), Expected(Photometry(), next));
    EXPECT_EQ(theIESColorParamsDlgProc.map->GetParamBlock(), next->Block(blk_ies_color));
    End(next);
    next->DeleteMe();
}

// The shadow type's own rollout exists only while the light is edited, casts shadows and has a
// type that allows it. Each condition is switched off and on in turn, and the counters then show
// whether every dialog made was also deleted.
TEST_F(LightEditTest, TheShadowTypesRolloutFollowsTypeAndShadowsAndNeverOutlivesItsLight) {
    auto* type = new TestShadowType();
    // The counters sit in a shared record that this test holds too, so they can be read even after
    // the shadow type object is gone.
    std::shared_ptr<TestShadowRecord> record = type->record;
    light->ChangeShadowType(0, type, FALSE, 0);
    light->SetLightType(light_spot, 0);
    // Type and shadows are set before Begin, so that opening the rollouts makes exactly one dialog
    // and the count of 1 below is unambiguous.
    light->Block(blk_base)->SetValue(bp_cast_shadows_on, 0, TRUE);
    Begin(light);
    EXPECT_TRUE(theShadowParamsDlgProc.shadowDlg);
    EXPECT_EQ(record->dialogsMade, 1);

    // A rectangle area light closes the shadow type's rollout even though shadows are still on;
    // going back to a spot opens it again.
    light->SetLightType(light_rect_area, 0);
    EXPECT_FALSE(theShadowParamsDlgProc.shadowDlg);
    light->SetLightType(light_spot, 0);
    EXPECT_TRUE(theShadowParamsDlgProc.shadowDlg);
    light->Block(blk_base)->SetValue(bp_cast_shadows_on, 0, FALSE);
    EXPECT_FALSE(theShadowParamsDlgProc.shadowDlg);
    light->Block(blk_base)->SetValue(bp_cast_shadows_on, 0, TRUE);
    EXPECT_TRUE(theShadowParamsDlgProc.shadowDlg);

    // Leaving the rollouts for the next light closes the old light's shadow type all the same.
    End(light, 0);
    EXPECT_FALSE(theShadowParamsDlgProc.shadowDlg);
    // Compares the two counters with each other and not with a fixed number, because the switching
    // above makes several dialogs and only the balance matters.
    EXPECT_EQ(record->dialogsDeleted, record->dialogsMade);

    auto* next = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    auto* nextType = new TestShadowType();
    std::shared_ptr<TestShadowRecord> nextRecord = nextType->record;
    next->ChangeShadowType(0, nextType, FALSE, 0);
    next->Block(blk_base)->SetValue(bp_cast_shadows_on, 0, TRUE);
    next->SetLightType(light_spot, 0);
    Begin(next);
    EXPECT_TRUE(theShadowParamsDlgProc.shadowDlg);
    EXPECT_EQ(nextRecord->dialogsMade, 1);
    // Opening the second light must not make a dialog for the first light's shadow type, so the
    // first record still has to balance.
    EXPECT_EQ(record->dialogsMade, record->dialogsDeleted);
    End(next);
    EXPECT_EQ(nextRecord->dialogsDeleted, 1);
    next->DeleteMe();
}

// The items offered depend on the light type, so a change made outside the rollout has to refill
// the open lists, first in colour mode and then, in the same edit, in photometric mode.
TEST_F(LightEditTest, ATypeChangeFromAScriptRefillsTheProjectionListsOfBothColourRollouts) {
    light->SetLightType(light_spot, 0);
    Begin(light);
    EXPECT_EQ(Items(Color(), IDC_PROJECTION_TYPE).size(), 3u);
    light->SetLightType(light_directional, 0);
    EXPECT_EQ(Items(Color(), IDC_PROJECTION_TYPE), std::vector<std::string>({"Position"}));

    // The edit is still open, so this swaps the second rollout; from here on Photometry() has a
    // window and Color() has none.
    SetPhotometric(TRUE);
    light->SetLightType(light_spot, 0);
    EXPECT_EQ(Items(Photometry(), IDC_PROJECTION_TYPE),
              std::vector<std::string>({"Central Flat", "Central Curve", "Cubic Map"}));
    light->SetLightType(light_directional, 0);
    EXPECT_EQ(Items(Photometry(), IDC_PROJECTION_TYPE), std::vector<std::string>({"Position"}));
    // The distribution list follows the type as well: a directional light has no entry for loading
    // a file.
    EXPECT_EQ(Items(Photometry(), IDC_POWER_DISTRI), std::vector<std::string>({"Default *", "Uniform"}));
}

// The photometry rollout is bound to the blk_ies_color block, yet it also shows values that live
// in blk_common_color. Changes there have to be passed on to it, and only when they come from the
// light being edited.
TEST_F(LightEditTest, ColourChangesRefreshThePhotometryMirrorsOfThisLightOnly) {
    SetPhotometric(TRUE);
    light->SetLightType(light_spot, 0);
    Begin(light);
    HWND dlg = Photometry();
    light->Block(blk_common_color)->SetValue(cc_multiplier, 0, 2.5f);
    EXPECT_EQ(Text(dlg, 1008), "2.5");
    light->Block(blk_common_color)->SetValue(cc_projector_area_amt, 0, 0.25f);
    EXPECT_EQ(Text(dlg, 1010), "0.25");

    // Another light's changes leave the rollout alone.
    auto* other = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    // The other light is put into photometric mode too, so that its identity, and not its mode, is
    // what must keep its changes out of the rollout.
    other->Block(blk_base)->SetValue(bp_photometric_on, 0, TRUE);
    other->Block(blk_common_color)->SetValue(cc_multiplier, 0, 7.0f);
    other->SetLightType(light_directional, 0);
    // Had the other light's changes come through, the text would read 7 and the projection list
    // would have shrunk to the single entry of a directional light.
    EXPECT_EQ(Text(dlg, 1008), "2.5");
    EXPECT_EQ(Items(dlg, IDC_PROJECTION_TYPE).size(), 3u);
    other->DeleteMe();
}

TEST_F(LightEditTest, TheColourRolloutsNarrowTheHostsUpdateIntervalByTheAnimatedValues) {
    // Keys of the multiplier at 0 and 100: at 50 it holds for that instant only.
    AnimateOn();
    // The two keys differ, so the value is interpolated between them and changes at every tick.
    // With equal keys, the interval at 50 would not have to shrink.
    light->Block(blk_common_color)->SetValue(cc_multiplier, 0, 1.0f);
    light->Block(blk_common_color)->SetValue(cc_multiplier, 100, 2.0f);
    AnimateOff();
    Begin(light);
    Interval valid = FOREVER;
    // Update narrows the interval it is given and does not start a new one, which is why each
    // check first sets it back to FOREVER.
    theComColorParamsDlgProc.Update(50, valid, theComColorParamsDlgProc.map);
    EXPECT_TRUE(valid == Interval(50, 50));
    End(light);

    SetPhotometric(TRUE);
    Begin(light);
    valid = FOREVER;
    theIESColorParamsDlgProc.Update(50, valid, theIESColorParamsDlgProc.map);
    EXPECT_TRUE(valid == Interval(50, 50));
    // Before the first key the value holds up to it.
    valid = FOREVER;
    // Only the fact that the interval was narrowed is checked here, not its exact bounds.
    theIESColorParamsDlgProc.Update(-10, valid, theIESColorParamsDlgProc.map);
    EXPECT_FALSE(valid == FOREVER);
}

// Counts users from zero up and back down. FALSE acquires the lists and TRUE releases them; the
// lists have to survive while one user is left and go with the last.
TEST_F(LightEditTest, ImageListsAreSharedAndFreedWithTheirLastUser) {
    EXPECT_EQ(CurrentLightRolloutImages().users, 0);
    EXPECT_EQ(LightRolloutImages(TRUE).users, 0); // a release without an acquire stays at zero
    const LightRolloutImageLists& first = LightRolloutImages(FALSE);
    // The handle is copied now so that it can be compared later, when the rollouts have opened and
    // should be sharing this very list.
    HIMAGELIST shortBracket = first.shortBracket;
    ASSERT_TRUE(shortBracket);
    // Four images match the four states of a lock button: out and in, each enabled and disabled.
    EXPECT_EQ(ImageList_GetImageCount(first.tallBracket), 4);
    EXPECT_EQ(ImageList_GetImageCount(first.shortBracket), 4);
    EXPECT_EQ(ImageList_GetImageCount(first.icons), 9);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(first.tallBracket, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 48);
    ImageList_GetIconSize(first.shortBracket, &cx, &cy);
    EXPECT_EQ(cx, 12);
    EXPECT_EQ(cy, 28);

    // Two open rollouts that use images share the lists.
    Begin(light);
    // The general, colour and area rollouts each hold them.
    EXPECT_EQ(CurrentLightRolloutImages().users, 4);
    EXPECT_EQ(CurrentLightRolloutImages().shortBracket, shortBracket);
    End(light);
    // Closing the rollouts gives back their three uses and leaves the test's own, so the lists are
    // still alive at this point.
    EXPECT_EQ(CurrentLightRolloutImages().users, 1);
    EXPECT_EQ(LightRolloutImages(TRUE).users, 0);
    EXPECT_FALSE(CurrentLightRolloutImages().shortBracket);
    // One release too many must not push the count below zero, or the next acquire would bring it
    // only back to zero while the lists are in use.
    EXPECT_EQ(LightRolloutImages(TRUE).users, 0);
}

// The general rollout.
TEST_F(LightEditTest, GeneralRolloutEnablesByTypeTargetAndExcludeLock) {
    // In these rows control 1022 is enabled for the two area types only, and the distance field
    // only without a target. The exclude lock disables the shadow list with its label and renames
    // the other label to "Combined", since one list then serves both.
    struct Case {
        int type;
        BOOL target, lock;
        bool renderable, distance;
        const char* label;
    };
    const Case cases[] = {
        {light_omni, FALSE, FALSE, false, true, "Illumination"},
        {light_spot, TRUE, FALSE, false, false, "Illumination"},
        {light_directional, FALSE, TRUE, false, true, "Combined"},
        {light_rect_area, FALSE, FALSE, true, true, "Illumination"},
        {light_disc_area, TRUE, TRUE, true, false, "Combined"},
    };
    Begin(light);
    HWND dlg = General();
    EXPECT_EQ(Items(dlg, IDC_LIGHT_TYPE),
              std::vector<std::string>({"Omni", "Spot", "Directional", "Rectangle Area", "Disc Area"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        light->SetLightType(c.type, 0);
        light->Block(blk_base)->SetValue(bp_target_distance, 0, 50.0f);
        light->Block(blk_base)->SetValue(bp_exclude_lock_on, 0, c.lock);
        light->Block(blk_base)->SetValue(bp_target_on, 0, c.target);
        // The refresh is called directly, so that the checks see the state after all of this row's
        // values are set.
        theBaseParamsDlgProc.UpdateUI(0, theBaseParamsDlgProc.map, FALSE);
        // For these five types the type number is also the position in the list, so the two
        // compare without a lookup.
        EXPECT_EQ(Selected(dlg, IDC_LIGHT_TYPE), c.type);
        EXPECT_EQ(Enabled(dlg, 1022), c.renderable);
        EXPECT_EQ(Enabled(dlg, IDC_TARGET_DIST_EDIT), c.distance);
        EXPECT_EQ(Enabled(dlg, IDC_SHADOW_LIST), !c.lock);
        EXPECT_EQ(Enabled(dlg, IDC_SHADOW_LABEL), !c.lock);
        EXPECT_TRUE(Enabled(dlg, IDC_ILLUM_LIST));
        EXPECT_EQ(Text(dlg, IDC_ILLUM_LABEL), c.label);
    }
}

// Choose works the list as a user would. The hold must be closed afterwards, which level 0 shows,
// and undo has to restore the list's selection as well as the light's type.
TEST_F(LightEditTest, ChoosingALightTypeIsOneUndoStep) {
    Begin(light);
    Choose(General(), IDC_LIGHT_TYPE, light_rect_area);
    EXPECT_EQ(light->GetLightType(0), light_rect_area);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("Light Type Change"));
    EXPECT_EQ(UndoStack::Level(), 0);
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(light->GetLightType(0), light_omni);
    EXPECT_EQ(Selected(General(), IDC_LIGHT_TYPE), light_omni);
}

TEST_F(LightEditTest, ListChangesOfARolloutWithoutALightDoNothing) {
    Begin(light);
    EXPECT_EQ(RolloutLight(nullptr), nullptr);
    HWND dlg = General();
    // CB_SETCURSEL moves the selection without sending CBN_SELCHANGE, so the light hears nothing
    // of it. The notice is then given to the dialog proc by hand with a null map, the case in
    // which no light can be found.
    SendDlgItemMessageA(dlg, IDC_LIGHT_TYPE, CB_SETCURSEL, 2, 0);
    theBaseParamsDlgProc.DlgProc(0, nullptr, dlg, WM_COMMAND, MAKEWPARAM(IDC_LIGHT_TYPE, CBN_SELCHANGE), 0);
    EXPECT_EQ(light->GetLightType(0), light_omni);
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

// The colour rollout.
TEST_F(LightEditTest, ColourRolloutProjectionListAndAreaFactorByType) {
    // The projection column holds the light's projection type number, not a position in the list.
    // Type 5, "Cubic Map", is at position 0 for an omni but at position 2 for a spot.
    struct Case {
        int type;
        BOOL projector;
        int projection;
        std::vector<std::string> list;
        bool listOn, areaOn;
    };
    const std::vector<std::string> area = {"Central Flat", "Central Curve", "Surface Flat", "Surface Curve",
                                           "Position"};
    const Case cases[] = {
        {light_directional, TRUE, 4, {"Position"}, true, false},
        {light_omni, TRUE, 5, {"Cubic Map"}, true, false},
        {light_spot, TRUE, 1, {"Central Flat", "Central Curve", "Cubic Map"}, true, false},
        {light_rect_area, TRUE, 2, area, true, true},
        {light_rect_area, TRUE, 4, area, true, false}, // "Position" has no area factor
        {light_disc_area, FALSE, 0, area, false, false},
    };
    Begin(light);
    HWND dlg = Color();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.projection);
        light->SetLightType(c.type, 0);
        light->Block(blk_common_color)->SetValue(cc_projector_on, 0, c.projector);
        light->SetProjectionType(c.projection, 0);
        // Kept on in every row, so that the two area controls depend only on the light type, the
        // projector switch and the projection type.
        light->Block(blk_common_color)->SetValue(cc_projector_area_on, 0, TRUE);
        theComColorParamsDlgProc.UpdateUI(0, theComColorParamsDlgProc.map, FALSE);
        EXPECT_EQ(Items(dlg, IDC_PROJECTION_TYPE), c.list);
        // The selected position is turned into its text and compared with the name at the type's
        // number. For a directional light with type 4, position 0 of its one-entry list and index
        // 4 of the full list both give "Position".
        EXPECT_EQ(Items(dlg, IDC_PROJECTION_TYPE)[size_t(Selected(dlg, IDC_PROJECTION_TYPE))],
                  std::vector<std::string>({"Central Flat", "Central Curve", "Surface Flat", "Surface Curve",
                                            "Position", "Cubic Map"})[size_t(c.projection)]);
        EXPECT_EQ(Enabled(dlg, IDC_PROJECTION_TYPE), c.listOn);
        EXPECT_EQ(Enabled(dlg, IDC_PROJECTION_LABEL), c.listOn);
        EXPECT_EQ(Enabled(dlg, 1037), c.areaOn);
        EXPECT_EQ(Enabled(dlg, 1010), c.areaOn);
    }
    // The amount also needs its switch.
    light->SetProjectionType(0, 0);
    // The light is still the disc area of the last row, which allows an area factor. With the
    // projector on and the factor off, the switch 1037 has to stay usable so that it can be turned
    // on, while its amount 1010 is disabled.
    light->Block(blk_common_color)->SetValue(cc_projector_on, 0, TRUE);
    light->Block(blk_common_color)->SetValue(cc_projector_area_on, 0, FALSE);
    theComColorParamsDlgProc.UpdateUI(0, theComColorParamsDlgProc.map, FALSE);
    EXPECT_TRUE(Enabled(dlg, 1037));
    EXPECT_FALSE(Enabled(dlg, 1010));
}

TEST_F(LightEditTest, ChoosingAProjectionSetsTheRulesTypeInOneUndoStep) {
    light->SetLightType(light_spot, 0);
    light->Block(blk_common_color)->SetValue(cc_projector_on, 0, TRUE);
    // Setting up the light may have left undo steps; clearing them makes the count of 1 below
    // stand for the choice alone.
    UndoStack::Clear();
    Begin(light);
    Choose(Color(), IDC_PROJECTION_TYPE, 2); // "Cubic Map"
    Interval valid = FOREVER;
    // Position 2 in a spot's list is projection type 5. Storing the position itself would give
    // type 2, "Surface Flat", which a spot does not offer.
    EXPECT_EQ(light->GetProjectionType(0, valid), 5);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("Projection Type Change"));
    EXPECT_EQ(UndoStack::UndoCount(), 1);
}

// The photometry rollout.
TEST_F(LightEditTest, PhotometryRolloutListsAndEnablingBySwitches) {
    SetPhotometric(TRUE);
    Begin(light);
    HWND dlg = Photometry();
    // Spectra are numbered 0 to 26, so the 26 used in the table below is the last valid one.
    EXPECT_EQ(Items(dlg, IDC_SPECTRA_TYPE).size(), 27u);
    EXPECT_EQ(Items(dlg, IDC_SPECTRA_TYPE)[14], "Fluor. White ");
    EXPECT_EQ(Items(dlg, IDC_POWER_UNIT), std::vector<std::string>({"--", "lm", "cd", "lx"}));

    // "Diffuse" exists only for the area light in this table and moves the file entry from
    // position 2 to position 3. Code that tests for the file distribution therefore has to take
    // the light type into account.
    struct DistCase {
        int type;
        std::vector<std::string> list;
    };
    const DistCase dists[] = {
        {light_omni, {"Default *", "Uniform", "File [ load a file... ]"}},
        {light_spot, {"Default *", "Uniform", "File [ load a file... ]"}},
        {light_directional, {"Default *", "Uniform"}},
        {light_rect_area, {"Default *", "Uniform", "Diffuse", "File [ load a file... ]"}},
    };
    for (const DistCase& c : dists) {
        SCOPED_TRACE(c.type);
        light->SetLightType(c.type, 0);
        EXPECT_EQ(Items(dlg, IDC_POWER_DISTRI), c.list);
    }

    // Temperature is enabled for spectra 3 and 8 but not for 0, 9 and 26. Distance is enabled when
    // the power is shown or when the unit is 3, "lx", as illuminance depends on the distance: unit
    // 3 enables it even with show off, while unit 2 with show off does not.
    struct Case {
        int spectrum, unit;
        BOOL show;
        bool temperature, distance;
    };
    const Case cases[] = {
        {0, 0, FALSE, false, false}, {3, 1, TRUE, true, true}, {8, 3, FALSE, true, true},
        {9, 2, FALSE, false, false}, {26, 3, TRUE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spectrum);
        light->SetSpectraType(c.spectrum, 0);
        light->SetPowerUnit(c.unit, 0);
        light->Block(blk_ies_color)->SetValue(ies_power_vis_on, 0, c.show);
        theIESColorParamsDlgProc.UpdateUI(0, theIESColorParamsDlgProc.map, FALSE);
        EXPECT_EQ(Selected(dlg, IDC_SPECTRA_TYPE), c.spectrum);
        EXPECT_EQ(Selected(dlg, IDC_POWER_UNIT), c.unit);
        EXPECT_EQ(Enabled(dlg, 1012), c.temperature);
        EXPECT_EQ(Enabled(dlg, IDC_SPECTRA_TEMP_LABEL), c.temperature);
        EXPECT_EQ(Enabled(dlg, 1018), c.distance);
    }
    // The load button only for the file distribution.
    light->SetLightType(light_rect_area, 0);
    // On the rectangle area light 0 is the default and 3 is the file entry, and each number is
    // also its position in the list.
    for (int distribution : {0, 3}) {
        light->SetPowerDistriType(distribution, 0);
        theIESColorParamsDlgProc.UpdateUI(0, theIESColorParamsDlgProc.map, FALSE);
        EXPECT_EQ(Enabled(dlg, IDC_LOAD_PHOTOMETRY), distribution == 3);
        EXPECT_EQ(Selected(dlg, IDC_POWER_DISTRI), distribution);
    }
}

// Every choice opens and closes a hold of its own unless the caller already has one open, in which
// case it must add to that hold and leave the naming to it.
TEST_F(LightEditTest, EachPhotometryListChangeIsOneUndoStepUnderItsName) {
    SetPhotometric(TRUE);
    light->SetLightType(light_rect_area, 0);
    UndoStack::Clear();
    Begin(light);
    HWND dlg = Photometry();
    Interval valid = FOREVER;
    Choose(dlg, IDC_SPECTRA_TYPE, 8);
    EXPECT_EQ(light->GetSpectraType(0, valid), 8);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oLight Spectra Type Change"));
    Choose(dlg, IDC_POWER_UNIT, 3);
    EXPECT_EQ(light->GetPowerUnit(0, valid), 3);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oLight Power Unit Change"));
    // On an area light position 2 is "Diffuse", so no file is needed and the dialog counter must
    // still be 0 at the end of the three choices.
    Choose(dlg, IDC_POWER_DISTRI, 2);
    EXPECT_EQ(light->GetPowerDistriType(0, valid), 2);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oLight Power Distribution Type Change"));
    EXPECT_EQ(UndoStack::UndoCount(), 3);
    EXPECT_EQ(files.dialogs, 0);
    // Inside the caller's hold a change joins it.
    theHold.Begin();
    Choose(dlg, IDC_POWER_UNIT, 1);
    // The unit change made in between adds no step of its own: the total goes from 3 to 4, and the
    // step bears the caller's name.
    theHold.Accept("Outer");
    EXPECT_EQ(UndoStack::UndoName(), TSTR("Outer"));
    EXPECT_EQ(UndoStack::UndoCount(), 4);
}

TEST_F(LightEditTest, TheFileDistributionOpensTheFileDialogOnlyWithoutAFile) {
    SetPhotometric(TRUE);
    light->SetLightType(light_spot, 0);
    Begin(light);
    HWND dlg = Photometry();
    // The answer has to be ready before the choice, because the dialog is shown while the list's
    // notice is being handled.
    files.chosen = DataPath("ed1991.ies");
    Choose(dlg, IDC_POWER_DISTRI, 2);
    EXPECT_EQ(files.dialogs, 1);
    // After loading, the entry shows the file's name without its folder in place of the invitation
    // to load one.
    EXPECT_EQ(Items(dlg, IDC_POWER_DISTRI)[2], "File [ed1991.ies]");
    EXPECT_EQ(Selected(dlg, IDC_POWER_DISTRI), 2);

    // Leaving the file distribution does not drop the file, so coming back to it must not ask
    // again.
    Choose(dlg, IDC_POWER_DISTRI, 0);
    Choose(dlg, IDC_POWER_DISTRI, 2);
    EXPECT_EQ(files.dialogs, 1); // the light has its file
}

TEST_F(LightEditTest, ALoadAppliesTheFileOptionsEvenWhenItFails) {
    // Each row starts from multiplier 3, unit 0 and decay 2. With the first option set, the
    // multiplier becomes 1 and the second option picks the unit: 1 gives lumens, 0 gives candela,
    // which is unit 2. The fourth option sets the decay to 0. The last row has the first and
    // fourth off, so its three values stay 3, 0 and 2.
    struct Case {
        const char* name;
        std::string path;
        bool fails;
        PhotometryFileOptions options;
        float multiplier;
        int unit, decay;
    };
    const Case cases[] = {
        {"good, lumens", DataPath("ed1991.ies"), false, {1, 1, 1, 1}, 1.0f, 1, 0},
        {"good, candela, no decay", DataPath("ed1991.ies"), false, {1, 0, 1, 0}, 1.0f, 2, 2},
        {"failed, options kept", DataPath("err17_descending.ies"), true, {1, 1, 1, 1}, 1.0f, 1, 0},
        {"no physical power", DataPath("ed1991.ies"), false, {0, 1, 1, 0}, 3.0f, 0, 2},
    };
    SetPhotometric(TRUE);
    Begin(light);
    HWND dlg = Photometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every row to values that differ from those the options apply, so that a value
        // left alone can be told from one that was set.
        light->SetMultiplier(3.0f, 0);
        light->SetPowerUnit(0, 0);
        light->SetDecayMode(2, 0);
        thePhotometryFileOptions = c.options;
        files.chosen = c.path;
        // Made anew for each row, so that the calls counted below belong to this load only.
        MessageBoxHook boxes;
        // The answer is queued before the click because the error box appears inside the message
        // handling, where nobody is there to press OK.
        if (c.fails) boxes.Expect(IDOK);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_LOAD_PHOTOMETRY, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_LOAD_PHOTOMETRY)));
        Interval valid = FOREVER;
        EXPECT_FLOAT_EQ(light->GetMultiplier(0, valid), c.multiplier);
        EXPECT_EQ(light->GetPowerUnit(0, valid), c.unit);
        EXPECT_EQ(light->Block(blk_atten)->GetInt(at_decay_mode, 0), c.decay);
        if (c.fails) {
            // An assertion, since reading the first call of an empty list would be out of bounds.
            ASSERT_EQ(boxes.Calls().size(), 1u);
            const MessageBoxCall& box = boxes.Calls()[0];
            EXPECT_EQ(box.owner, dlg);
            EXPECT_EQ(box.caption, "oLight: Error while loading IES file");
            // The box names the full path and adds the light's own text for error 17, the error
            // this sample file is made to cause.
            EXPECT_EQ(box.text, "An error occured while loading file:\n" + c.path + "\n\nError Details:\n" +
                                    light->GetPhotometryError(17));
            EXPECT_EQ(box.flags & MB_ICONMASK, UINT(MB_ICONSTOP));
        }
    }
    // A cancelled dialog changes nothing.
    files.chosen.clear();
    light->SetMultiplier(3.0f, 0);
    // With no path chosen the file source answers FALSE, and the multiplier set just above has to
    // survive.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_LOAD_PHOTOMETRY, BN_CLICKED), 0);
    Interval valid = FOREVER;
    EXPECT_FLOAT_EQ(light->GetMultiplier(0, valid), 3.0f);
}

TEST_F(LightEditTest, TooltipTextsFollowSpectrumAndDistribution) {
    SetPhotometric(TRUE);
    light->SetLightType(light_rect_area, 0);
    Begin(light);
    HWND dlg = Photometry();
    ASSERT_TRUE(theIESColorParamsDlgProc.tooltip);
    // Plays the part of the tooltip control asking its owner for a text. The tool is identified by
    // the control's window handle, and the answer is copied into a string before the request
    // structure goes out of scope.
    auto Ask = [&](int id) {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = theIESColorParamsDlgProc.tooltip;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg, id));
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(dlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        // A tooltip request can be answered in two ways. With hinst set, lpszText holds a string
        // resource id disguised as a pointer and must be loaded; otherwise it points to the text
        // itself.
        if (info.hinst) {
            char text[512] = "";
            LoadStringA(info.hinst, UINT(reinterpret_cast<UINT_PTR>(info.lpszText)), text, sizeof text);
            return std::string(text);
        }
        return std::string(info.lpszText ? info.lpszText : "");
    };
    struct SpectrumCase {
        int type;
        const char* tip;
    };
    const SpectrumCase spectra[] = {
        {0, "IES Daylight Reference Color [5000K] (noon sky daylight)"},
        {8, "Blackbody Radiation Color at Given Temperature"},
        {26, "Horizon"},
    };
    for (const SpectrumCase& c : spectra) {
        light->SetSpectraType(c.type, 0);
        EXPECT_EQ(Ask(IDC_SPECTRA_TYPE), c.tip);
    }
    light->SetPowerDistriType(2, 0);
    EXPECT_EQ(Ask(IDC_POWER_DISTRI), "Diffuse");
    // The file distribution is chosen but nothing is loaded yet, so the tip tells the user what to
    // do. Once a file is there, the same question returns its full path, where the list entry
    // shows only the name.
    light->SetPowerDistriType(3, 0);
    EXPECT_EQ(Ask(IDC_POWER_DISTRI), "Please Use \"Load File\" Button to Select and Load an IES File");
    CStr path(DataPath("ed1991.ies").c_str());
    ASSERT_EQ(light->LoadPhotometryFile(path), 0);
    EXPECT_EQ(Ask(IDC_POWER_DISTRI), DataPath("ed1991.ies"));
}

TEST_F(LightEditTest, ThePowerButtonExplainsItsAbsence) {
    SetPhotometric(TRUE);
    Begin(light);
    MessageBoxHook boxes;
    // Queued before the click, since the box is shown from within the SendMessage call.
    boxes.Expect(IDOK);
    HWND dlg = Photometry();
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_POWER_WIZARD, BN_CLICKED), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].owner, dlg);
    EXPECT_EQ(boxes.Calls()[0].caption, "Not implemented yet!");
    EXPECT_EQ(boxes.Calls()[0].text,
              "once implemented, this button will bring extensive Light power calculation wizard dialog");
}

// The curve is created on the first opening and then belongs to the light. Hiding its window keeps
// the curve, so opening it again gives the same object.
TEST_F(LightEditTest, ACurveEditorMakesItsCurveOnceAndHidesWithItsRollout) {
    Begin(light);
    HWND rollout = General();
    EXPECT_FALSE(light->GetAttenCurveCtl());
    ICurveCtl* curve = OpenCurveEditor(light, ref_atten_curve, rollout, 0);
    ASSERT_TRUE(curve);
    EXPECT_EQ(light->GetAttenCurveCtl(), curve);
    EXPECT_STREQ(curve->GetTitle(), "Attenuation Curve");
    COLORREF pen = 0;
    // PS_SOLID is 0, so the style starts at -1 to make sure the value checked below was really
    // written.
    int width = 0, style = -1;
    curve->GetControlCurve(0)->GetPenProperty(pen, width, style);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, PS_SOLID);
    ASSERT_TRUE(curve->GetHWND());
    EXPECT_TRUE(IsWindowVisible(curve->GetHWND()));
    // The second opening reuses the curve.
    EXPECT_EQ(OpenCurveEditor(light, ref_atten_curve, rollout, 0), curve);
    HideCurveWindow(light, ref_atten_curve);
    // The window is hidden and not destroyed: the curve still hands out its handle.
    EXPECT_FALSE(IsWindowVisible(curve->GetHWND()));
    // The diffuse curve has a black pen; other references have no editor.
    ICurveCtl* diffuse = OpenCurveEditor(light, ref_diffuse_curve, rollout, 0);
    ASSERT_TRUE(diffuse);
    diffuse->GetControlCurve(0)->GetPenProperty(pen, width, style);
    EXPECT_EQ(pen, RGB(0, 0, 0));
    HideCurveWindow(light, ref_diffuse_curve);
    // Both a reference that is not a curve and a missing light yield null, so callers have to
    // check the result before using it.
    EXPECT_FALSE(OpenCurveEditor(light, ref_shadow, rollout, 0));
    EXPECT_FALSE(OpenCurveEditor(nullptr, ref_atten_curve, rollout, 0));
    HideCurveWindow(light, ref_focus_curve); // no curve: nothing
    // The four values check both ends of the range 0x2F71 to 0x2F74 and the first number outside
    // it on each side.
    EXPECT_TRUE(IsCurveChangeMessage(0x2F71));
    EXPECT_TRUE(IsCurveChangeMessage(0x2F74));
    EXPECT_FALSE(IsCurveChangeMessage(0x2F70));
    EXPECT_FALSE(IsCurveChangeMessage(0x2F75));
}

TEST_F(LightEditTest, TheCurvePreviewPaintsTheCurveOrAnEmptyOne) {
    // A falling curve runs from white at the left to black at the right.
    Canvas canvas(40, 8);
    // The preview itself does not make a curve, so one is created here to have something to draw.
    ICurveCtl* curve = light->MakeCurveCtl(ref_focus_curve, 0);
    ASSERT_TRUE(curve);
    PaintCurvePreview(light, ref_focus_curve, canvas.item);
    // Compares the two ends of a row halfway down the 40 by 8 canvas. A preview filled with one
    // colour would give equal pixels and fail.
    EXPECT_NE(canvas.Pixel(0, 4), canvas.Pixel(39, 4));
    PaintCurvePreview(light, ref_shadow_focus_curve, canvas.item); // not made yet: paints, makes nothing
    EXPECT_FALSE(light->GetShadowFocusCurveCtl());
}

// The box belongs to the main window, while the photometry rollout's boxes belong to the rollout's
// dialog.
TEST_F(LightEditTest, AForcedFocusIsExplainedInABoxOfTheMainWindow) {
    MessageBoxHook boxes;
    boxes.Expect(IDOK);
    ShowForcedFocusExplanation(IDS_FORCED_SHADOW_FOCUS);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const MessageBoxCall& box = boxes.Calls()[0];
    EXPECT_EQ(box.owner, GetCOREInterface()->GetMainWindow());
    EXPECT_EQ(box.caption, "Forced Focus Explanation");
    EXPECT_EQ(box.text.rfind("You've activated the shadow maps", 0), 0u);
    // Icon and buttons share one flags value. Masking them apart checks each without depending on
    // other flags, and MB_OK, being 0, could not be tested with a plain bit test.
    EXPECT_EQ(box.flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(box.flags & MB_TYPEMASK, UINT(MB_OK));
}

TEST_F(LightEditTest, EachListButtonOpensTheIncludeExcludeDialogOfItsList) {
    struct Seen {
        int dialogs = 0;
    } seen;
    // The hook runs for each include/exclude dialog that opens. The counter is passed as the
    // untyped parameter, because a lambda without captures cannot reach local variables.
    ExclusionDialogHook previous = SetExclusionDialogHook(
        [](HWND dialog, void* param) {
            ++static_cast<Seen*>(param)->dialogs;
            // Cancels the dialog from inside, otherwise it would wait for a user and the click
            // below would not return.
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        &seen);
    Begin(light);
    HWND dlg = General();
    for (int id : {IDC_ILLUM_LIST, IDC_SHADOW_LIST})
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    EXPECT_EQ(seen.dialogs, 2);
    // Other notices of the buttons open nothing.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ILLUM_LIST, BN_SETFOCUS), 0);
    EXPECT_EQ(seen.dialogs, 2);
    // The hook holds a pointer to the local counter, so it has to be taken out before this
    // function returns.
    SetExclusionDialogHook(previous, nullptr);
}

TEST_F(LightEditTest, ShowTargetDistanceSwapsTheSpinnerAndTheNote) {
    // Called before Begin, when there is no rollout window to work on; it must do nothing and not
    // fail.
    light->ShowTargetDistance(FALSE); // not edited: nothing to show or hide
    Begin(light);
    HWND dlg = General();
    // A new rollout shows the spinner and not the note.
    EXPECT_TRUE(Shown(dlg, IDC_TARGET_DIST_EDIT));
    EXPECT_FALSE(Shown(dlg, IDC_DIST_NOTE));
    light->ShowTargetDistance(FALSE);
    EXPECT_FALSE(Shown(dlg, IDC_TARGET_DIST_EDIT));
    // The spinner arrows are a control separate from the edit field, so each has to be hidden and
    // shown on its own.
    EXPECT_FALSE(Shown(dlg, IDC_TARGET_DIST_SPIN));
    EXPECT_TRUE(Shown(dlg, IDC_DIST_NOTE));
    light->ShowTargetDistance(TRUE);
    EXPECT_TRUE(Shown(dlg, IDC_TARGET_DIST_EDIT));
    EXPECT_TRUE(Shown(dlg, IDC_TARGET_DIST_SPIN));
    EXPECT_FALSE(Shown(dlg, IDC_DIST_NOTE));
}

// The area rollout.
TEST_F(LightEditTest, AreaRolloutDressesItsLockAndFillsItsListsFromTimeZero) {
    // Both values are stored before the rollout opens, so the selections checked below come from
    // filling the lists, not from a later change.
    Set(blk_area, ar_sampling_method, 0);
    Set(blk_area, ar_adaptive_error_method, 2);
    Begin(light);
    HWND dlg = Dlg(blk_area);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Items(dlg, IDC_SAMPLING_METHOD), std::vector<std::string>({"Regular", "Adaptive Halton"}));
    EXPECT_EQ(Items(dlg, IDC_ERROR_METHOD), std::vector<std::string>({"Mono", "RGB", "HDR"}));
    EXPECT_EQ(Selected(dlg, IDC_SAMPLING_METHOD), 0);
    EXPECT_EQ(Selected(dlg, IDC_ERROR_METHOD), 2);
    HWND lock = GetDlgItem(dlg, IDC_SCALE_LOCK);
    EXPECT_EQ(CustButtonTooltip(lock), "Preserve Aspect Ratio");
    CustButtonImageSet images = CustButtonImages(lock);
    EXPECT_EQ(images.list, CurrentLightRolloutImages().tallBracket);
    EXPECT_TRUE(images.list);
    // The indices follow the order of the images in the list, two for the enabled and two for the
    // disabled button, each pair with out before in.
    EXPECT_EQ(images.outEnabled, 0);
    EXPECT_EQ(images.inEnabled, 1);
    EXPECT_EQ(images.outDisabled, 2);
    EXPECT_EQ(images.inDisabled, 3);
    EXPECT_EQ(images.width, 16);
    EXPECT_EQ(images.height, 48);
    ICustButton* button = GetICustButton(lock);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetHighlightColor(), GetColorManager()->GetColor(4));
    // The interface obtained from GetICustButton has to be given back with its matching release
    // call.
    ReleaseICustButton(button);
    End(light);
    // This test acquires no lists itself, so after closing the count must be back at zero and not
    // just lower.
    EXPECT_EQ(CurrentLightRolloutImages().users, 0);
}

// Three conditions meet here: the shape decides which dimensions exist, the lock can disable a
// dimension whose aspect is 0, and the sampling method chooses between jitter and the adaptive
// controls.
TEST_F(LightEditTest, AreaRolloutEnablesByShapeLockAndSamplingMethod) {
    // Take "lock, no x": the aspect (0, 1, 1) disables x and leaves y. Method 1 turns jitter off
    // and the adaptive switch 1040 on, but adaptive is FALSE, so its labels stay disabled. Discs
    // and spheres use x alone, as a diameter, and have no lock button.
    struct Case {
        const char* what;
        int type;
        BOOL lock;
        Point3 aspect;
        int method;
        BOOL adaptive;
        bool x, y, lockButton, sampling, jitter, adaptiveOn, adaptiveLabels;
        const char* xLabel;
    };
    // Used in the rows without a lock, where the aspect does not decide what is enabled.
    const Point3 none(-1.0f, -1.0f, -1.0f);
    const Case cases[] = {
        {"rectangle", light_rect_area, FALSE, none, 1, TRUE, true, true, true, true, false, true, true, "X Scale"},
        {"disc", light_disc_area, FALSE, none, 1, TRUE, true, false, false, true, false, true, true, "Diameter"},
        {"sphere", light_sphere, FALSE, none, 0, TRUE, true, false, false, true, true, false, false, "Diameter"},
        {"lock, no x", light_rect_area, TRUE, Point3(0.0f, 1.0f, 1.0f), 1, FALSE, false, true, true, true, false, true,
         false, "X Scale"},
        {"lock, no y", light_rect_area, TRUE, Point3(1.0f, 0.0f, 1.0f), 1, TRUE, true, false, true, true, false, true,
         true, "X Scale"},
        {"lock, both", light_rect_area, TRUE, Point3(1.0f, 1.0f, 1.0f), 0, TRUE, true, true, true, true, true, false,
         false, "X Scale"},
        {"point", light_omni, FALSE, none, 1, TRUE, false, false, false, false, false, false, false, "X Scale"},
        {"spot", light_spot, FALSE, none, 0, TRUE, false, false, false, false, false, false, false, "X Scale"},
    };
    Begin(light);
    HWND dlg = Dlg(blk_area);
    ASSERT_TRUE(dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light->SetLightType(c.type, 0);
        Set(blk_area, ar_scale_lock_on, c.lock);
        light->Block(blk_area)->SetValue(ar_scale_aspect, 0, c.aspect);
        Set(blk_area, ar_sampling_method, c.method);
        Set(blk_area, ar_adaptive_on, c.adaptive);
        theAreaParamsDlgProc.UpdateUI(0, light->Block(blk_area)->GetMap(0), FALSE);
        // The z label and control 1018 are disabled in every row, whatever the shape, so they need
        // no column in the table.
        EXPECT_FALSE(Enabled(dlg, IDC_AREA_Z_LABEL));
        EXPECT_FALSE(Enabled(dlg, 1018));
        EXPECT_EQ(Enabled(dlg, IDC_AREA_DIMENSIONS), c.sampling);
        EXPECT_EQ(Enabled(dlg, IDC_AREA_X_LABEL), c.x);
        EXPECT_EQ(Enabled(dlg, 1004), c.x);
        EXPECT_EQ(Enabled(dlg, IDC_AREA_Y_LABEL), c.y);
        EXPECT_EQ(Enabled(dlg, 1005), c.y);
        EXPECT_EQ(Enabled(dlg, IDC_SCALE_LOCK), c.lockButton);
        for (int id : {IDC_SAMPLING_METHOD, IDC_AREA_SAMPLING, IDC_STRAT_LABEL, 1010})
            EXPECT_EQ(Enabled(dlg, id), c.sampling) << id;
        EXPECT_EQ(Enabled(dlg, 1039), c.jitter);
        EXPECT_EQ(Enabled(dlg, 1040), c.adaptiveOn);
        for (int id : {IDC_ERROR_METHOD_LABEL, IDC_MAX_SAMPLES_LABEL, IDC_ESTIMATE_LABEL, IDC_MAX_ERROR_LABEL})
            EXPECT_EQ(Enabled(dlg, id), c.adaptiveLabels) << id;
        EXPECT_EQ(Text(dlg, IDC_AREA_X_LABEL), c.xLabel);
    }
}

// The attenuation rollout.
TEST_F(LightEditTest, AttenuationRolloutListsCurveButtonsAndEnabling) {
    // The type column counts from 0, so 2 is "Custom". Near and far labels need both the main
    // switch and their own; in the first row both are switched on, but attenuation is off and they
    // stay disabled. The decay controls need mode 1; modes 0 and 2 disable them.
    struct Case {
        const char* what;
        BOOL on, nearOn, farOn;
        int type, decayMode;
        bool custom, nearLabels, farLabels, decay;
    };
    const Case cases[] = {
        {"all off, auto", FALSE, TRUE, TRUE, 0, 0, false, false, false, false},
        {"on, near only", TRUE, TRUE, FALSE, 1, 2, false, true, false, false},
        {"on, far, custom, decay on", TRUE, FALSE, TRUE, 2, 1, true, false, true, true},
        {"off, custom", FALSE, FALSE, FALSE, 2, 1, true, false, false, true},
    };
    // Type and decay start at 1, not 0, so that a list left at its first entry would be noticed
    // when the rollout opens.
    Set(blk_atten, at_atten_type, 1);
    Set(blk_atten, at_decay_type, 1);
    Begin(light);
    HWND dlg = Dlg(blk_atten);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Items(dlg, IDC_ATTEN_TYPE), std::vector<std::string>({"Linear", "Cubic Spline", "Custom"}));
    EXPECT_EQ(Items(dlg, IDC_DECAY_TYPE), std::vector<std::string>({"Inverse", "Inverse Square"}));
    EXPECT_EQ(Selected(dlg, IDC_ATTEN_TYPE), 1);
    EXPECT_EQ(Selected(dlg, IDC_DECAY_TYPE), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(blk_atten, at_atten_on, c.on);
        Set(blk_atten, at_near_on, c.nearOn);
        Set(blk_atten, at_far_on, c.farOn);
        Set(blk_atten, at_atten_type, c.type);
        Set(blk_atten, at_decay_mode, c.decayMode);
        theAttenParamsDlgProc.UpdateUI(0, light->Block(blk_atten)->GetMap(0), FALSE);
        EXPECT_EQ(Enabled(dlg, IDC_ATTEN_CURVE_EDIT), c.on != FALSE);
        // The type alone decides whether the curve button and preview are visible, while the main
        // switch only enables the button. In the last row attenuation is off with a custom type,
        // so the button is visible but disabled.
        EXPECT_EQ(Shown(dlg, IDC_ATTEN_CURVE_EDIT), c.custom);
        EXPECT_EQ(Shown(dlg, IDC_ATTEN_CURVE_PREVIEW), c.custom);
        EXPECT_EQ(Enabled(dlg, IDC_NEAR_GROUP), c.on != FALSE);
        EXPECT_EQ(Enabled(dlg, IDC_FAR_GROUP), c.on != FALSE);
        EXPECT_EQ(Enabled(dlg, IDC_NEAR_START_LABEL), c.nearLabels);
        EXPECT_EQ(Enabled(dlg, IDC_NEAR_END_LABEL), c.nearLabels);
        EXPECT_EQ(Enabled(dlg, IDC_FAR_START_LABEL), c.farLabels);
        EXPECT_EQ(Enabled(dlg, IDC_FAR_END_LABEL), c.farLabels);
        for (int id : {IDC_DECAY_START_LABEL, IDC_DECAY_SCALE_LABEL, IDC_DECAY_TYPE, 1020, 1044, 1024})
            EXPECT_EQ(Enabled(dlg, id), c.decay) << id;
    }
}

// Takes the route through the rollout's button, where the curve editor test calls the functions
// directly. Closing the rollout must hide the curve window too.
TEST_F(LightEditTest, TheAttenuationCurveButtonMakesTheCurveOnceAndTheRolloutHidesIt) {
    Begin(light);
    HWND dlg = Dlg(blk_atten);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(light->GetAttenCurveCtl());
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ATTEN_CURVE_EDIT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_ATTEN_CURVE_EDIT)));
    ICurveCtl* curve = light->GetAttenCurveCtl();
    ASSERT_TRUE(curve);
    ASSERT_TRUE(curve->GetHWND());
    EXPECT_TRUE(IsWindowVisible(curve->GetHWND()));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ATTEN_CURVE_EDIT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_ATTEN_CURVE_EDIT)));
    // The second click has to show the existing curve again; a new one would lose the user's
    // edits.
    EXPECT_EQ(light->GetAttenCurveCtl(), curve);
    // A curve edit notice repaints the preview and is answered.
    EXPECT_EQ(theAttenParamsDlgProc.DlgProc(0, light->Block(blk_atten)->GetMap(0), dlg, 0x2F72, 0, 0), TRUE);
    // A message outside the curve range is answered with FALSE, which leaves it to the default
    // handling.
    EXPECT_EQ(theAttenParamsDlgProc.DlgProc(0, light->Block(blk_atten)->GetMap(0), dlg, WM_USER, 0, 0), FALSE);
    End(light);
    // The curve is still asked for its window after the edit has ended: the rollout hides that
    // window and does not destroy it.
    EXPECT_FALSE(IsWindowVisible(curve->GetHWND()));
}

TEST_F(LightEditTest, TheBlockTablesAreSound) { EXPECT_TRUE(NoDescriptorErrors()); }

} // namespace
