// The include/exclude dialog, driven through its test hook.
#include <gtest/gtest.h>

#include <functional>
#include "host/nametab.h"
#include "host/testing/excldlg.h"
#include "host/testing/scene.h"

namespace {

// Runs `steps` inside the dialog, then presses `button` (0: leaves the dialog to the hook's end).
struct Driver {
    std::function<void(HWND)> steps;
    int button = IDOK;
    // Stays -1 if the hook did not run; otherwise it is 1 or 0 for a visible or hidden radio
    // button.
    int visibleIllumRadio = -1;

    // Static because the hook is a plain function that gets its Driver back through self.
    static void Run(HWND dlg, void* self) {
        auto* d = static_cast<Driver*>(self);
        // Reads the control's own style bit. IsWindowVisible would also depend on whether the
        // dialog itself is on screen.
        d->visibleIllumRadio =
            (GetWindowLongA(GetDlgItem(dlg, IDC_EXCL_ILLUM), GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
        if (d->steps) d->steps(dlg);
        if (d->button) Click(dlg, d->button);
    }
    // SendMessage returns after the dialog has handled the click, so steps run strictly one after
    // the other.
    static void Click(HWND dlg, int id) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dlg, id)));
    }
    // Checks radio button id of the group first..last as a click does.
    static void Choose(HWND dlg, int first, int last, int id) {
        // CheckRadioButton moves the mark without notifying the dialog, so the click message must
        // follow.
        CheckRadioButton(dlg, first, last, id);
        Click(dlg, id);
    }
    static void Select(HWND dlg, int box, const char* name) {
        HWND h = GetDlgItem(dlg, box);
        // Starting at -1 searches the whole list for an exact match.
        LRESULT i = SendMessageA(h, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
        ASSERT_NE(LB_ERR, i) << name;
        // LB_SETSEL works on multiple-selection boxes and adds to what is selected, so two calls
        // select two names.
        SendMessageA(h, LB_SETSEL, TRUE, i);
    }
};

class ExclusionDialog : public ::testing::Test {
protected:
    // The dialog call returns when the dialog has closed, so the hook and d are needed just for
    // its duration. The previous hook is put back so that later dialogs are not driven by a dead
    // Driver.
    INT_PTR Run(Driver& d, BOOL doShadows = FALSE) {
        ExclusionDialogHook previous = SetExclusionDialogHook(&Driver::Run, &d);
        INT_PTR r = DoExclusionListDialog(nullptr, &list, doShadows);
        SetExclusionDialogHook(previous, nullptr);
        return r;
    }
    TestNodeScene scene;
    ExclList list;
};

TEST_F(ExclusionDialog, OkMovesTheChosenNodesIntoTheList) {
    INode* a = scene.Add("Alpha");
    scene.Add("Beta");
    INode* c = scene.Add("Gamma");
    Driver d;
    d.steps = [](HWND dlg) {
        Driver::Select(dlg, IDC_EXCL_SCENE, "Alpha");
        Driver::Select(dlg, IDC_EXCL_SCENE, "Gamma");
        // One press moves both selected nodes. Beta was not selected and stays out, hence a count
        // of 2.
        Driver::Click(dlg, IDC_EXCL_ADD);
        Driver::Choose(dlg, IDC_EXCL_INCLUDE, IDC_EXCL_EXCLUDE, IDC_EXCL_INCLUDE);
    };
    EXPECT_EQ(IDOK, Run(d));
    ASSERT_EQ(2, list.Count());
    EXPECT_NE(-1, list.FindNode(a));
    EXPECT_NE(-1, list.FindNode(c));
    EXPECT_TRUE(list.TestFlag(NT_INCLUDE));
}

TEST_F(ExclusionDialog, RemoveAndClearTakeNodesOut) {
    INode* a = scene.Add("Alpha");
    INode* b = scene.Add("Beta");
    list.AddNode(a);
    list.AddNode(b);
    struct Case {
        const char* name;
        std::function<void(HWND)> steps;
        int left;
    };
    const Case cases[] = {
        {"remove one",
         [](HWND dlg) { Driver::Select(dlg, IDC_EXCL_LIST, "Beta"), Driver::Click(dlg, IDC_EXCL_REMOVE); },
         1},
        {"clear", [](HWND dlg) { Driver::Click(dlg, IDC_EXCL_CLEAR); }, 0},
    };
    for (const Case& c : cases) {
        // The list is put back after a row, so that both rows start with two nodes.
        ExclList before = list;
        Driver d;
        d.steps = c.steps;
        EXPECT_EQ(IDOK, Run(d)) << c.name;
        EXPECT_EQ(c.left, list.Count()) << c.name;
        list = before;
    }
}

TEST_F(ExclusionDialog, CancelLeavesTheListUntouched) {
    INode* a = scene.Add("Alpha");
    list.AddNode(a);
    // With 0 no button is pressed, and the dialog ends with the hook as if cancelled.
    for (int button : {IDCANCEL, 0}) {
        Driver d;
        // These edits must stay within the dialog: neither the emptied list nor the include choice
        // may reach list without OK.
        d.steps = [](HWND dlg) {
            Driver::Click(dlg, IDC_EXCL_CLEAR),
                Driver::Choose(dlg, IDC_EXCL_INCLUDE, IDC_EXCL_EXCLUDE, IDC_EXCL_INCLUDE);
        };
        d.button = button;
        EXPECT_EQ(IDCANCEL, Run(d));
        ASSERT_EQ(1, list.Count());
        EXPECT_FALSE(list.TestFlag(NT_INCLUDE));
    }
}

TEST_F(ExclusionDialog, ShadowChoiceSetsTheAffectFlagsOnlyWhenOffered) {
    struct Case {
        BOOL doShadows;
        int radio;
        ULONG affect;
        int visible;
    };
    // In the last row the choice is not offered. The click on the hidden shadow button is then
    // ignored, and both affect bits stay set.
    const Case cases[] = {
        {TRUE, IDC_EXCL_ILLUM, NT_AFFECT_ILLUM, 1},
        {TRUE, IDC_EXCL_SHADOW, NT_AFFECT_SHADOWCAST, 1},
        {TRUE, IDC_EXCL_BOTH, NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST, 1},
        {FALSE, IDC_EXCL_SHADOW, NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST, 0},
    };
    for (const Case& c : cases) {
        // Needed because OK in the previous row stored its own choice in the flags.
        list.SetFlags(NT_DEFAULT_FLAGS);
        Driver d;
        int radio = c.radio;
        d.steps = [radio](HWND dlg) { Driver::Choose(dlg, IDC_EXCL_ILLUM, IDC_EXCL_BOTH, radio); };
        EXPECT_EQ(IDOK, Run(d, c.doShadows));
        EXPECT_EQ(c.affect, list.Flags() & (NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST)) << c.radio;
        EXPECT_EQ(c.visible, d.visibleIllumRadio);
    }
}

} // namespace
