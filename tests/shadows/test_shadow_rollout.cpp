// The shadow type's rollout made from the module's template in the command panel and driven by
// the messages its controls send: the mode list, the lock, the controls each mode uses, the
// shared lock-bracket images, and the type and rollout going in either order.
#include "host/custcont.h"
#include "host/interface.h"
#include "host/testing/custcont.h"
#include "host/testing/ui.h"
#include "host/uicolors.h"
#include "materials/advanced/shared/lock_bracket.h"
#include "shadow_fixture.h"
#include "shadows/resource.h"
#include "tests/common/lock_bracket_checks.h"

namespace {

// Opens the rollout in the command panel and works it as a user would, by sending the messages
// that a pick or a click sends. It then reads back the state of the controls, the parameter block
// and the pointers between type and dialog. Open() and Close() bracket a rollout, and TearDown()
// closes one left open before the base fixture deletes the type. The lock's images sit in one
// global list shared by the open rollouts, so the tests that count its uses start from a null list
// and end with one.
std::string TextOf(HWND hwnd) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

class ShadowRollout : public ShadowTypeTest {
protected:
    void TearDown() override {
        // Also runs when a test has closed the rollout itself; dlg is null then and only messages
        // are pumped.
        Close();
        ShadowTypeTest::TearDown();
    }
    void Open() {
        dlg = static_cast<OtRayShadowParamDlg*>(type->CreateShadowParamDlg(GetCOREInterface()));
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->pmap, nullptr);
        rollout = dlg->pmap->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        // Messages posted while the rollout was made are handled before the test looks at its
        // controls.
        PumpMessages();
    }
    void Close() {
        if (dlg) dlg->DeleteThis();
        dlg = nullptr;
        rollout = nullptr;
        PumpMessages();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    // What the list does when the user picks an entry: the selection, then the notice.
    void Choose(int item) const {
        // CB_SETCURSEL does not make the list notify its parent, so the notice has to be sent
        // separately below.
        SendMessageA(Item(IDC_MODE), CB_SETCURSEL, WPARAM(item), 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_MODE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(IDC_MODE)));
    }

    OtRayShadowParamDlg* dlg = nullptr;
    HWND rollout = nullptr;
};

TEST_F(ShadowRollout, TheListOffersTheFiveModesAndShowsTheCurrentOne) {
    Set(sp_mode, shadow_disc);
    Open();
    HWND list = Item(IDC_MODE);
    const char* names[] = {"Sharp", "Soft Edge", "Rectangle Area", "Disc Area", "Sphere Area"};
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i) {
        char text[64] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, names[i]);
    }
    // An entry's index is the mode's value, so the order of the names above is part of what the
    // block stores.
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), shadow_disc);
    // Type and dialog point at each other. Whichever goes first has to clear the other's pointer,
    // as the last two tests check.
    EXPECT_EQ(type->paramDlg, dlg);
    EXPECT_EQ(dlg->shadowType, type);
    EXPECT_EQ(dlg->ip, GetCOREInterface());
}

TEST_F(ShadowRollout, TheLockWearsTheBracketImagesTheHighlightAndItsTooltip) {
    Open();
    ExpectLockBracket(Item(IDC_SCALE_LOCK), "Preserve Aspect Ratio");
}

TEST_F(ShadowRollout, EachModeEnablesWhatItUsesAndRetitlesTheScales) {
    struct Case {
        int mode;
        bool blur, adaptive, area, x, y, z, lock, path;
        const char *xLabel, *yLabel, *zLabel;
    };
    // Sharp and Soft Edge leave the scale labels as the last mode titled them.
    const Case cases[] = {
        {shadow_rectangle, false, true, true, true, true, false, true, true, "X Scale", "Y Scale", "n/a"},
        {shadow_sharp, false, false, false, false, false, false, false, false, "X Scale", "Y Scale", "n/a"},
        {shadow_disc, false, true, true, true, false, false, false, true, "Diameter", "n/a", "n/a"},
        {shadow_soft_edge, true, true, false, false, false, false, false, true, "Diameter", "n/a", "n/a"},
        {shadow_sphere, false, true, true, true, false, false, false, true, "Diameter", "n/a", "n/a"},
    };
    Open();
    // One rollout goes through the cases in order, which matters for the labels: Sharp still reads
    // "X Scale" after Rectangle, and Soft Edge still reads "Diameter" after Disc.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(c.mode);
        // The pick has to reach the block as well as the controls.
        EXPECT_EQ(Int(sp_mode), c.mode);
        EXPECT_EQ(Enabled(IDC_BLUR_LABEL), c.blur);
        EXPECT_EQ(Enabled(IDC_BLUR_EDIT), c.blur);
        for (int id : {IDC_ADAPTIVE_GROUP, IDC_INITIAL_LABEL, IDC_MAX_LABEL, IDC_ERROR_LABEL,
                       IDC_INITIAL_EDIT, IDC_MAX_EDIT, IDC_ERROR_EDIT})
            EXPECT_EQ(Enabled(id), c.adaptive) << id;
        EXPECT_EQ(Enabled(IDC_AREA_GROUP), c.area);
        EXPECT_EQ(Enabled(IDC_X_SCALE_LABEL), c.x);
        EXPECT_EQ(Enabled(IDC_X_SCALE_EDIT), c.x);
        EXPECT_EQ(Enabled(IDC_Y_SCALE_LABEL), c.y);
        EXPECT_EQ(Enabled(IDC_Y_SCALE_EDIT), c.y);
        EXPECT_EQ(Enabled(IDC_Z_SCALE_LABEL), c.z);
        EXPECT_EQ(Enabled(IDC_Z_SCALE_EDIT), c.z);
        // The lock goes with the y scale: only Rectangle has two enabled scales to couple.
        EXPECT_EQ(Enabled(IDC_SCALE_LOCK), c.lock);
        for (int id : {IDC_PATH_LABEL, IDC_PATH_GROUP, IDC_PATH_EDIT})
            EXPECT_EQ(Enabled(id), c.path) << id;
        EXPECT_EQ(TextOf(Item(IDC_X_SCALE_LABEL)), c.xLabel);
        EXPECT_EQ(TextOf(Item(IDC_Y_SCALE_LABEL)), c.yLabel);
        EXPECT_EQ(TextOf(Item(IDC_Z_SCALE_LABEL)), c.zLabel);
    }
}

TEST_F(ShadowRollout, TheRolloutOpensWithTheEnablingOfTheStoredMode) {
    Set(sp_mode, shadow_soft_edge);
    // The mode was stored before the rollout existed and no selection notice is sent, so the
    // enabling has to come from the opening itself.
    Open();
    EXPECT_TRUE(Enabled(IDC_BLUR_EDIT));
    EXPECT_FALSE(Enabled(IDC_X_SCALE_EDIT));
    EXPECT_FALSE(Enabled(IDC_SCALE_LOCK));
}

TEST_F(ShadowRollout, PressingTheLockCouplesTheScales) {
    Set(sp_mode, shadow_rectangle);
    Set(sp_x_scale, 10.0f);
    Set(sp_y_scale, 5.0f);
    Set(sp_z_scale, 2.5f);
    Open();
    HWND lock = Item(IDC_SCALE_LOCK);
    RECT rc;
    GetClientRect(lock, &rc);
    // The click lands in the middle of the button's client area, whatever size the dialog gives
    // it.
    SendMouse(lock, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
    SendMouse(lock, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2);
    EXPECT_EQ(Int(sp_scale_lock_on), TRUE);
    // Y doubles from 5 to 10, so x goes from 10 to 20 and z from 2.5 to 5. Z follows although its
    // controls are disabled in this mode.
    Set(sp_y_scale, 10.0f);
    EXPECT_EQ(Float(sp_x_scale), 20.0f);
    EXPECT_EQ(TextOf(Item(IDC_X_SCALE_EDIT)), "20.0") << "the coupled scales show at once";
    EXPECT_EQ(TextOf(Item(IDC_Z_SCALE_EDIT)), "5.0");
}

TEST_F(ShadowRollout, TwoRolloutsShareOneImageListThatTheLastOneDestroys) {
    // A list left over from an earlier test would hide who makes and who destroys it here.
    ASSERT_EQ(hLockBracketImages, nullptr);
    auto* second = static_cast<OtRayShadowType*>(GetOtRayShadowsDesc()->Create(FALSE));
    Open();
    HIMAGELIST first = hLockBracketImages;
    ASSERT_NE(first, nullptr);
    ShadowParamDlg* other = second->CreateShadowParamDlg(GetCOREInterface());
    ASSERT_NE(other, nullptr);
    // The same handle: the second rollout adds a use and makes no list of its own.
    EXPECT_EQ(hLockBracketImages, first);
    Close();
    EXPECT_EQ(hLockBracketImages, first) << "one rollout still uses it";
    other->DeleteThis();
    PumpMessages();
    EXPECT_EQ(hLockBracketImages, nullptr);
    EXPECT_EQ(second->paramDlg, nullptr);
    // The fixture knows nothing of this second type, so the test deletes it, after its rollout has
    // gone.
    second->DeleteMe();
}

TEST(LockBracketImages, UsesAreCountedAndAReleaseWithoutAUseDoesNothing) {
    // A plain TEST runs no fixture, so the module handle is set here.
    hInstance = GetModuleHandleA(nullptr);
    ASSERT_EQ(hLockBracketImages, nullptr);
    // TRUE gives a use back and FALSE takes one; at this point there is none to give back.
    LockBracketImages(TRUE);
    EXPECT_EQ(hLockBracketImages, nullptr);
    // With two uses taken, the first release must leave the list alone and the second must destroy
    // it.
    LockBracketImages(FALSE);
    LockBracketImages(FALSE);
    ASSERT_NE(hLockBracketImages, nullptr);
    LockBracketImages(TRUE);
    EXPECT_NE(hLockBracketImages, nullptr);
    LockBracketImages(TRUE);
    EXPECT_EQ(hLockBracketImages, nullptr);
    LockBracketImages(TRUE); // no use left: nothing happens, the next use makes the list anew
    // If the release before this had taken the count below zero, this use would only bring it back
    // to zero.
    LockBracketImages(FALSE);
    ASSERT_NE(hLockBracketImages, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(hLockBracketImages), 4);
    LockBracketImages(TRUE);
    EXPECT_EQ(hLockBracketImages, nullptr);
}

TEST_F(ShadowRollout, TheTypeCanGoBeforeItsOpenRollout) {
    Open();
    type->DeleteMe();
    // Cleared so that TearDown() does not delete the type a second time.
    type = nullptr;
    // The type clears this pointer as it goes, and the mode change below runs with it null.
    EXPECT_EQ(dlg->shadowType, nullptr);
    // The rollout still answers its messages, then goes without touching the type.
    Choose(shadow_disc);
    Close();
    EXPECT_EQ(hLockBracketImages, nullptr);
}

TEST_F(ShadowRollout, TheRolloutCanGoBeforeItsType) {
    Open();
    Close();
    // Cleared by the closing rollout, so the type keeps no pointer to a dialog that is gone.
    EXPECT_EQ(type->paramDlg, nullptr);
    EXPECT_EQ(hLockBracketImages, nullptr);
    Set(sp_blur, 2.0f); // the block's changes reach no rollout any more
    EXPECT_EQ(Float(sp_blur), 2.0f);
}

} // namespace
