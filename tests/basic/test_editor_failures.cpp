// What the editor dialog does with messages that find no dialog, with a material destroyed while
// its dialog is open, and with values outside what its controls can show.
#include <climits>
#include <cmath>
#include <limits>
#include "editor_fixture.h"
#include "host/testing/hold.h"

namespace {

TEST_F(EditorTest, RolloutMessagesWithoutADialogAreAnsweredZero) {
    HWND stray = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ULONG flags = mtl->flags;
    DLGPROC procs[] = {BasicDlgProc, ExtendedDlgProc, RaytraceDlgProc, MapsDlgProc, DynamicsDlgProc};
    for (DLGPROC proc : procs) {
        EXPECT_EQ(proc(stray, WM_COMMAND, MAKEWPARAM(IDC_BP_2SIDED, BN_CLICKED), 0), 0);
        EXPECT_EQ(proc(stray, WM_PAINT, 0, 0), 0);
        EXPECT_EQ(proc(stray, CC_SPINNER_CHANGE, MAKEWPARAM(IDC_BP_GLOSS_SPIN, 0), 0), 0);
        EXPECT_EQ(proc(stray, CC_SPINNER_BUTTONDOWN, 0, 0), 0);
        EXPECT_EQ(proc(stray, WM_INITDIALOG, 0, 0), FALSE) << "no dialog in the message";
        EXPECT_EQ(GetWindowLongPtrA(stray, GWLP_USERDATA), 0);
    }
    EXPECT_EQ(UndoStack::Level(), 0) << "no undo step begun";
    EXPECT_EQ(mtl->flags, flags);
    // The graph's procedure with no dialog in its parent: nothing, not even the default answers.
    HWND graph = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, stray, nullptr, nullptr, nullptr);
    EXPECT_EQ(RayMtlGraphWndProc(graph, WM_NCHITTEST, 0, 0), 0);
    EXPECT_EQ(RayMtlGraphWndProc(graph, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(RayMtlGraphWndProc(graph, WM_ERASEBKGND, 0, 0), 0);
    DestroyWindow(stray);
}

TEST_F(EditorTest, AClosedDialogLeavesItsRolloutsDeaf) {
    Open();
    HWND basic = Window(kRollBasic), graph = Item(kRollBasic, IDC_BP_GRAPH);
    dlg->DeleteThis();
    dlg = nullptr;
    EXPECT_EQ(GetWindowLongPtrA(basic, GWLP_USERDATA), 0);
    ULONG flags = mtl->flags;
    SendMessageA(basic, WM_COMMAND, MAKEWPARAM(IDC_BP_2SIDED, BN_CLICKED), 0);
    EXPECT_EQ(mtl->flags, flags);
    EXPECT_EQ(SendMessageA(graph, WM_NCHITTEST, 0, 0), 0);
    mtl->SetIOR(3.0f, 0); // a change message with no dialog to redraw
    DeletePages();
}

// The material goes first (the dialog's pointer to it is cleared); closing the dialog then
// keeps nothing and clears nothing of it.
TEST_F(EditorTest, ADialogClosesAfterItsMaterialWasDestroyed) {
    OpenAll();
    HWND basic = Window(kRollBasic);
    mtl->DeleteMe();
    mtl = nullptr;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->theMtl, nullptr);
    // Whatever reaches the rollouts meanwhile finds no material.
    InvalidateRect(basic, nullptr, FALSE);
    dlg->RedrawRollups();
    PumpMessages();
    SendMessageA(basic, WM_COMMAND, MAKEWPARAM(IDC_BP_WIRE, BN_CLICKED), 0);
    dlg->SetTime(dlg->curTime + 1);
    dlg->ActivateDlg(TRUE);
    EXPECT_EQ(dlg->FindSubTexFromHWND(Item(kRollBasic, IDC_BP_BUMP_MAP)), slot_bump);
    dlg->DeleteThis();
    dlg = nullptr;
    EXPECT_EQ(GetWindowLongPtrA(basic, GWLP_USERDATA), 0);
    DeletePages();
}

TEST(RoundPercent, RoundsHalfAwayFromZeroAndKeepsToTheIntRange) {
    struct Case {
        float value;
        int percent;
    };
    const Case cases[] = {
        {0.25f, 25},
        {0.125f, 13},
        {-0.125f, -13},
        {0.0f, 0},
        {-0.004f, 0},
        {1.234f, 123},
        {21474836.47f, INT_MAX}, // x 100 lies past the int range
        {-21474836.47f, INT_MIN},
        {1.0e30f, INT_MAX},
        {-std::numeric_limits<float>::infinity(), INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundPercent(c.value), c.percent) << c.value;
}

TEST_F(EditorTest, TheSpecularLevelSpinnerReachesTheTopOfItsRange) {
    Open();
    Type(kRollBasic, IDC_BP_LEVEL_EDIT, "2147483647");
    PumpMessages();
    EXPECT_FLOAT_EQ(mtl->GetShinStr(), 2147483647.0f / 100.0f);
    EXPECT_EQ(State(kRollBasic, IDC_BP_LEVEL_EDIT), "2147483647");
}

TEST(ColorToCOLORREF, KeepsEachChannelTo0To255) {
    struct Case {
        Color c;
        COLORREF rgb;
    };
    const Case cases[] = {
        {Color(1.002f, 0.5f, -0.1f), RGB(255, 128, 0)}, // not black and near white
        {Color(0.0f, 1.0f, 0.2f), RGB(0, 255, 51)},
        {Color(2.0f, -5.0f, 0.998f), RGB(255, 0, 254)},
        {Color(0.001f, 0.003f, 0.5f), RGB(0, 1, 128)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToCOLORREF(c.c), c.rgb) << c.c.r << " " << c.c.g << " " << c.c.b;
}

TEST_F(EditorTest, ASwatchShowsAColourOutsideItsRangeClamped) {
    mtl->SetSpecular(Color(1.002f, 0.5f, -0.1f), 0);
    Open();
    EXPECT_EQ(State(kRollBasic, IDC_BP_SPECULAR_SWATCH), "FF8000");
}

} // namespace
