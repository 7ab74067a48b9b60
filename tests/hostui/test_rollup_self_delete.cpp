// A rollup page that takes itself down from inside its own dialog procedure, and puts new pages
// up in the same call, as an editor rebuilding its rollups from a message to one of them does.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "resource.h"

namespace {

constexpr UINT kRebuild = WM_USER + 1;

struct Rebuilder {
    IMtlParams* ip = nullptr;
    std::vector<HWND> made;        // every page this procedure put up, oldest first
    std::vector<UINT> afterDelete; // messages the deleted page's procedure saw after its deletion began
    HWND deleting = nullptr;
};

INT_PTR CALLBACK RebuildProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        return TRUE;
    }
    auto* r = reinterpret_cast<Rebuilder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!r) return FALSE;
    if (hwnd == r->deleting) r->afterDelete.push_back(msg);
    if (msg == kRebuild) {
        r->deleting = hwnd;
        r->ip->DeleteRollupPage(hwnd);
        for (int i = 0; i < 2; ++i)
            r->made.push_back(r->ip->AddRollupPage(GetModuleHandleA(nullptr),
                                                   MAKEINTRESOURCEA(IDD_PAGE_SHORT), RebuildProc, "Again",
                                                   reinterpret_cast<LPARAM>(r)));
        return TRUE;
    }
    return FALSE;
}

TEST(RollupSelfDelete, APageDeletedFromItsOwnProcedureGoesAndTheNewPagesStay) {
    TestMtlEditor editor;
    IRollupWindow* rollup = editor.Params()->GetMtlEditorRollup();
    Rebuilder r;
    r.ip = editor.Params();
    HWND first = r.ip->AddRollupPage(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PAGE_SHORT), RebuildProc,
                                     "First", reinterpret_cast<LPARAM>(&r));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PostMessageA(first, kRebuild, 0, 0));
    PumpMessages();

    EXPECT_FALSE(IsWindow(first));
    ASSERT_EQ(r.made.size(), 2u);
    ASSERT_EQ(rollup->GetNumPanels(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rollup->GetPanelDlg(i), r.made[size_t(i)]);
        EXPECT_TRUE(IsWindow(r.made[size_t(i)]));
    }
    EXPECT_EQ(rollup->GetPanelIndex(first), -1);
    // The page's own procedure saw its destruction, inside the deletion.
    EXPECT_NE(std::find(r.afterDelete.begin(), r.afterDelete.end(), UINT(WM_DESTROY)), r.afterDelete.end());

    // The new pages still answer, and go in their turn.
    ASSERT_TRUE(PostMessageA(r.made[0], kRebuild, 0, 0));
    PumpMessages();
    EXPECT_EQ(rollup->GetNumPanels(), 3);
    EXPECT_FALSE(IsWindow(r.made[0]));
    while (rollup->GetNumPanels() > 0)
        r.ip->DeleteRollupPage(rollup->GetPanelDlg(0));
    PumpMessages();
}

} // namespace
