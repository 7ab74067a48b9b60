// Shows the photometry file dialog on the light's fixture folder with a file selected, the
// preview as the intensity image or, with the argument "graph", as the polar graph, until it is
// ended (or for the seconds given as the second argument), so that tools/run-wine --screenshot can
// take a picture of it.
//   lightobj_show.exe [image|graph] [seconds] [file]
#include <windows.h>
#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "light/ies_parser.h"
#include "light/olight.h"
#include "light/olight_dlgprocs.h"
#include "light/photometry_dialog.h"
#include "light/resource.h"
#include "support/module.h"

namespace {

std::string theFile;
bool theGraph = false;
DWORD theEnd = 0;
bool theSelected = false;

BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
    char title[128] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    if (!IsWindowVisible(hwnd) || std::strcmp(title, "Pick a Light Photometry File") != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

BOOL CALLBACK MatchFileList(HWND child, LPARAM param) {
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (_stricmp(name, "SysListView32") != 0 || GetDlgCtrlID(child) == IDC_PV_FILE_INFO) return TRUE;
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
}

// Selects the file in the dialog's own list, checks "Graph" when asked, and closes the dialog
// when the time is up.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    if (GetTickCount() > theEnd) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (theSelected) return;
    HWND list = nullptr;
    EnumChildWindows(dialog, MatchFileList, reinterpret_cast<LPARAM>(&list));
    if (!list) return;
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = theFile.c_str();
    const int index = int(SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    if (index < 0) return;
    HWND panel = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, IDC_PV_FILE_INFO)) panel = child;
    if (panel && theGraph) {
        CheckDlgButton(panel, IDC_PV_GRAPH, BST_CHECKED);
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_PV_GRAPH, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_PV_GRAPH)));
    }
    if (panel) {
        CheckDlgButton(panel, IDC_PV_USE_LUT, BST_CHECKED);
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_PV_USE_LUT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_PV_USE_LUT)));
    }
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
    theSelected = true;
    if (panel && theGraph) {
        // A vertical angle at which the light shines, so that every curve shows.
        HWND slider = GetDlgItem(panel, IDC_PV_V_ANGLE);
        SendMessageA(slider, TBM_SETPOS, TRUE, 30);
        SendMessageA(panel, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    }
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    theGraph = argc > 1 && std::strcmp(argv[1], "graph") == 0;
    theEnd = GetTickCount() + DWORD(argc > 2 ? atoi(argv[2]) : 3600) * 1000;
    theFile = argc > 3 ? argv[3] : "downlight_1995.ies";

    // The light holds a file of the folder that reads, so the dialog opens there.
    std::string path = std::string(OSTREL_LIGHT_DATA) + "downlight_1995.ies";
    for (char& c : path)
        if (c == '/') c = '\\';
    auto* light = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    auto* reader = new IES_Parser;
    if (reader->ReadFile(path.c_str(), LP_OPT_LENIENT) == LP_OK)
        light->SetPhotometryParser(reader);
    else
        delete reader;
    theIESColorParamsDlgProc.SetThing(light);

    UINT_PTR timer = SetTimer(nullptr, 0, 100, Tick);
    CStr chosen;
    theIESColorParamsDlgProc.PickPhotometryFile(chosen, &thePhotometryFileOptions);
    KillTimer(nullptr, timer);
    theIESColorParamsDlgProc.SetThing(nullptr);
    light->DeleteMe();
    return 0;
}
