// Shows the basic material's editor dialog with all five rollouts open, three times side by
// side, scrolled to the Basic Parameters, the Extended Parameters and the Maps rollout, until it
// is ended (or for the seconds given as its argument), so that tools/run-wine --screenshot can
// take a picture of every rollout (the middle one with the environment locked).
#include <cstdlib>
#include "distinctive_mtl.h"
#include "host/testing/mtleditor.h"
#include "raymtl_dlg.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

constexpr ULONG kAllOpen = RAYMTL_ROLLUP_BASIC_OPEN | RAYMTL_ROLLUP_EXTENDED_OPEN | RAYMTL_ROLLUP_RAYTRACER_OPEN |
                           RAYMTL_ROLLUP_MAPS_OPEN | RAYMTL_ROLLUP_DYNAMICS_OPEN;

// The scroll position that puts page index at the top of the editor's rollup window.
int ScrollTo(IRollupWindow* rollup, int index) {
    HWND page = GetParent(rollup->GetPanelDlg(index));
    RECT pageRect, rollRect;
    GetWindowRect(page, &pageRect);
    GetWindowRect(rollup->GetHWnd(), &rollRect);
    return rollup->GetScrollPos() + (pageRect.top - rollRect.top);
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const int shown[] = {kRollBasic, kRollExtended, kRollMaps};
    TestMtlEditor editors[3];
    for (int i = 0; i < 3; ++i) {
        auto* mtl = static_cast<RayMtl*>(GetRayMtlDesc()->Create(FALSE));
        MakeDistinctive(mtl);
        mtl->SetFlag(kAllOpen, TRUE);
        // The middle editor shows the padlocks closed: the transparency environment controls off.
        if (i == 1) mtl->SetEnvLock(1);
        HWND frame = editors[i].GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        MoveWindow(frame, i * (r.right - r.left + 4), 0, r.right - r.left, 1000, TRUE);
        ShowWindow(frame, SW_SHOW);
        mtl->CreateParamDlg(frame, editors[i].Params());
        IRollupWindow* rollup = editors[i].Params()->GetMtlEditorRollup();
        editors[i].Params()->SetRollupScrollPos(ScrollTo(rollup, shown[i]));
    }
    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
