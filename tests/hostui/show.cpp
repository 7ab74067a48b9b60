// Shows the controls dialog of the tests, dressed, with its colour picker open, and a material
// editor with three pages, until it is ended (or for the seconds given as its argument), so that
// tools/run-wine --screenshot can take a picture of them.
#include <cstdlib>
#include "host/custcont.h"
#include "host/testing/mtleditor.h"
#include "resource.h"
#include "tests/common/show_loop.h"

namespace {

INT_PTR CALLBACK Quiet(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

void Dress(HWND dialog) {
    ReleaseISpinner(SetupFloatSpinner(dialog, IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, 0.0f, 100.0f, 12.5f));
    ISpinnerControl* spin = SetupIntSpinner(dialog, IDC_INT_SPIN, IDC_INT_EDIT, 0, 10, 3);
    spin->SetKeyBrackets(TRUE);
    ReleaseISpinner(spin);
    ICustButton* check = GetICustButton(GetDlgItem(dialog, IDC_CHECK));
    check->SetType(CBT_CHECK);
    check->SetCheck(TRUE);
    ReleaseICustButton(check);
    ICustButton* map = GetICustButton(GetDlgItem(dialog, IDC_MAP_B));
    map->Disable();
    ReleaseICustButton(map);
    ReleaseIColorSwatch(GetIColorSwatch(GetDlgItem(dialog, IDC_SWATCH), RGB(200, 60, 30), "Diffuse"));
    ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, IDC_PLAIN_EDIT));
    edit->SetText("text");
    ReleaseICustEdit(edit);
}

} // namespace

int main(int argc, char** argv) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    HWND frame = CreateWindowExA(0, "STATIC", "controls", WS_POPUP | WS_BORDER | WS_VISIBLE, 760, 80, 300,
                                 200, nullptr, nullptr, self, nullptr);
    Dress(CreateDialogParamA(self, MAKEINTRESOURCEA(IDD_CONTROLS), frame, &Quiet, 0));

    TestMtlEditor editor;
    IMtlParams* ip = editor.Params();
    Dress(ip->AddRollupPage(self, MAKEINTRESOURCEA(IDD_CONTROLS), &Quiet, "Controls"));
    ip->AddRollupPage(self, MAKEINTRESOURCEA(IDD_PAGE_SHORT), &Quiet, "Closed Page", 0, APPENDROLL_CLOSED);
    ip->AddRollupPage(self, MAKEINTRESOURCEA(IDD_PAGE_TALL), &Quiet, "Tall Page");
    ShowWindow(editor.GetHWnd(), SW_SHOW);
    // Open the colour picker of the first dialog's swatch, as a click does.
    HWND swatch = GetDlgItem(GetWindow(frame, GW_CHILD), IDC_SWATCH);
    SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(swatch, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
