// The preview panel of the photometry file dialog: the hook procedure of the open-file dialog and
// the panel's state. The dialog is modal, so one state serves it.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include "ies_parser.h"
#include "photometry_dialog.h"
#include "photometry_preview.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Filled by InitPanel at WM_INITDIALOG and emptied by Destroyed at WM_DESTROY. A non-null reader
// is the one sign that the selected file was read: dragging, the enabled controls and OK depend on
// it.
struct PreviewPanel {
    std::unique_ptr<IES_Parser> reader; // the selected file, when it reads
    // The caller's block, not owned; null when the caller gave none, and then the boxes keep the
    // template's state and nothing is written back.
    PhotometryFileOptions* options = nullptr;
    HBRUSH hBrush = nullptr, vBrush = nullptr;
    bool dragging = false;
    // The mouse position already applied, in the panel's coordinates; Drag turns the view by the
    // difference to it.
    POINT last = {};
};
PreviewPanel thePanel;

// The options' check boxes; the unit is the radio pair "cd" / "lm".
const struct {
    int id;
    int32_t PhotometryFileOptions::*field;
} kOptionBoxes[] = {
    {IDC_PV_SET_PHYSICAL_POWER, &PhotometryFileOptions::setPhysicalPower},
    {IDC_PV_LOAD_SHAPE_SIZE, &PhotometryFileOptions::loadShapeSize},
    {IDC_PV_SET_AUTO_DECAY, &PhotometryFileOptions::setAutoDecay},
};

constexpr int kHRange = 360, kVRange = 180, kSliderPage = 45;

bool Checked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

void ReadOptions(HWND hDlg, const PhotometryFileOptions& options) {
    for (const auto& box : kOptionBoxes)
        CheckDlgButton(hDlg, box.id, options.*box.field ? BST_CHECKED : BST_UNCHECKED);
    // CheckRadioButton clears the other buttons in the id range from the first to the last, so the
    // two unit ids must stay in this order with no foreign button between them.
    CheckRadioButton(hDlg, IDC_PV_UNIT_CD, IDC_PV_UNIT_LM,
                     options.unitLumens ? IDC_PV_UNIT_LM : IDC_PV_UNIT_CD);
}

// Runs at OK and again at WM_DESTROY, so the choices also reach the block when the dialog is
// cancelled.
void WriteOptions(HWND hDlg) {
    if (!thePanel.options) return;
    for (const auto& box : kOptionBoxes)
        thePanel.options->*box.field = Checked(hDlg, box.id) ? 1 : 0;
    thePanel.options->unitLumens = Checked(hDlg, IDC_PV_UNIT_LM) ? 1 : 0;
}

// A disabled unit button keeps its check, so the unit is still stored while the physical power is
// off.
void EnableUnits(HWND hDlg) {
    const BOOL on = Checked(hDlg, IDC_PV_SET_PHYSICAL_POWER);
    EnableWindow(GetDlgItem(hDlg, IDC_PV_UNIT_CD), on);
    EnableWindow(GetDlgItem(hDlg, IDC_PV_UNIT_LM), on);
}

HWND Item(HWND hDlg, int id) { return GetDlgItem(hDlg, id); }

int SliderPos(HWND hDlg, int id) { return int(SendMessageA(Item(hDlg, id), TBM_GETPOS, 0, 0)); }
void SetSliderPos(HWND hDlg, int id, int pos) { SendMessageA(Item(hDlg, id), TBM_SETPOS, TRUE, pos); }
void SetSliderRange(HWND hDlg, int id, int lo, int hi) {
    SendMessageA(Item(hDlg, id), TBM_SETRANGEMIN, FALSE, lo);
    SendMessageA(Item(hDlg, id), TBM_SETRANGEMAX, TRUE, hi);
}

void RedrawPreview(HWND hDlg) { InvalidateRect(Item(hDlg, IDC_PV_PREVIEW), nullptr, FALSE); }

// The file's own angle ranges while "Graph" is checked and a file is read, else the full turn
// and the half turn.
void SetSliderRanges(HWND hDlg) {
    // The float angles are cut to whole degrees, so a range of 0 to 67.5 becomes 0 to 67. A slider
    // standing beyond the new maximum is pulled back to it.
    if (thePanel.reader && Checked(hDlg, IDC_PV_GRAPH)) {
        float lo, hi;
        thePanel.reader->GetHAngleRange(&lo, &hi);
        SetSliderRange(hDlg, IDC_PV_H_ANGLE, int(lo), int(hi));
        thePanel.reader->GetVAngleRange(&lo, &hi);
        SetSliderRange(hDlg, IDC_PV_V_ANGLE, int(lo), int(hi));
    } else {
        SetSliderRange(hDlg, IDC_PV_H_ANGLE, 0, kHRange);
        SetSliderRange(hDlg, IDC_PV_V_ANGLE, 0, kVRange);
    }
}

int ListClientWidth(HWND list) {
    RECT rc;
    GetClientRect(list, &rc);
    return int(rc.right - rc.left);
}

void FillSecondColumn(HWND list) {
    const int first = int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // The second column takes what the first leaves: a list 300 wide with a first column of 120
    // gives it 180. A first column wider than the list gives 0, not a negative width.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, std::max(0, ListClientWidth(list) - first));
}

// The first column as wide as the wider of its content and its header.
void SizeColumns(HWND list) {
    // Each automatic width is applied to the column and read back as a number, so that the larger
    // can be set at the end.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    const int content = int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
    const int header = int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, std::max(content, header));
    FillSecondColumn(list);
}

void InitPanel(HWND hDlg, const OPENFILENAMEA* dialog) {
    // The state outlives a dialog, so what an earlier one left is dropped before any control is
    // set up; the slider ranges below then start as the full ones.
    thePanel.reader.reset();
    thePanel.dragging = false;
    thePanel.options = dialog ? reinterpret_cast<PhotometryFileOptions*>(dialog->lCustData) : nullptr;
    // The brushes are handed out by ColourOf at each repaint, so they must live as long as the
    // panel; Destroyed deletes them.
    thePanel.hBrush = CreateSolidBrush(RGB(230, 150, 150));
    thePanel.vBrush = CreateSolidBrush(RGB(150, 150, 230));
    SetSliderRanges(hDlg);
    for (int id : {IDC_PV_H_ANGLE, IDC_PV_V_ANGLE})
        SendMessageA(Item(hDlg, id), TBM_SETPAGESIZE, 0, kSliderPage);
    if (thePanel.options) ReadOptions(hDlg, *thePanel.options);
    // This reads the physical power box, so it has to follow ReadOptions.
    EnableUnits(hDlg);
    InitFileInfoList(Item(hDlg, IDC_PV_FILE_INFO));
}

// The path the open-file dialog has selected; empty when there is none or when it does not fit.
void SelectedPath(HWND hDlg, char (&path)[kPhotometrySelectionPathSize]) {
    path[0] = '\0';
    // The panel is a child of the open-file dialog, and it is the parent that answers this
    // message.
    const LRESULT length = SendMessageA(GetParent(hDlg), CDM_GETFILEPATH, kPhotometrySelectionPathSize,
                                        reinterpret_cast<LPARAM>(path));
    // The length includes the terminator and is negative on failure. With a buffer of 1024, an
    // answer of 1024 just fits, while 1025 means the path was cut and is dropped whole.
    if (length <= 0 || length > kPhotometrySelectionPathSize) path[0] = '\0';
    path[kPhotometrySelectionPathSize - 1] = '\0';
}

// Call only with a reader in place, and with the list already emptied, since the rows are
// appended.
void ShowReader(HWND hDlg, HWND list) {
    IES_Parser& reader = *thePanel.reader;
    // A graph needs the sliders limited to the file's angles; the other view keeps the full ranges
    // and turns to an angle chosen for this file.
    if (Checked(hDlg, IDC_PV_GRAPH)) {
        SetSliderRanges(hDlg);
    } else {
        const PreviewAngles view = AutomaticPreviewView(reader);
        SetSliderPos(hDlg, IDC_PV_H_ANGLE, view.h);
        SetSliderPos(hDlg, IDC_PV_V_ANGLE, view.v);
    }
    if (const int warnings = reader.GetWarnings()) {
        char text[kPhotometryWarningTextSize] = "";
        reader.GetWarningText(text, warnings);
        AddFileInfoRow(list, "WARNINGS!", text);
    }
    for (int i = 0; i < reader.GetNumInfo(); ++i) {
        // Each answer is valid until the reader's next one.
        const char* label = reader.GetInfoLabel(i);
        const std::string name = label ? label : "";
        AddFileInfoRow(list, name.c_str(), reader.GetInfoText(i));
    }
}

void SelectionChanged(HWND hDlg) {
    HWND list = Item(hDlg, IDC_PV_FILE_INFO);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    char path[kPhotometrySelectionPathSize];
    SelectedPath(hDlg, path);
    // The old file goes before the new one is tried, so a selection that fails leaves no reader
    // and FileOk refuses it.
    thePanel.reader.reset();
    if (HasIesExtension(path)) {
        auto reader = std::make_unique<IES_Parser>();
        const int code = reader->ReadFile(path, LP_OPT_LENIENT | LP_OPT_KEEP_KEYWORDS);
        // The panel takes the reader only on success; on failure the local one still supplies the
        // error text and then dies. A file that is not found or does not open adds no row.
        if (code == LP_OK) {
            thePanel.reader = std::move(reader);
            ShowReader(hDlg, list);
        } else if (code != LP_ERR_FILE_NOT_FOUND && code != LP_ERR_OPEN) {
            AddFileInfoRow(list, "ERROR!:", reader->GetErrorText(code));
        }
    }
    const BOOL shown = thePanel.reader != nullptr;
    for (int id : {IDC_PV_PREVIEW_GROUP, IDC_PV_H_ANGLE, IDC_PV_V_ANGLE})
        EnableWindow(Item(hDlg, id), shown);
    // Also needed after a failure, so that the previous file's picture does not stay.
    RedrawPreview(hDlg);
    // Comes after the rows are added, because the first column is measured from its content.
    SizeColumns(list);
}

// OK: accepted only with a file that reads; TRUE when the dialog is to stay open.
BOOL FileOk(HWND hDlg) {
    if (!thePanel.reader) {
        MessageBoxA(GetParent(hDlg), GetString(IDS_CAN_NOT_OPEN_PHOTOMETRY), "Can Not Open File",
                    MB_OK | MB_ICONEXCLAMATION);
        // The dialog reads its answer from DWLP_MSGRESULT when the hook returns TRUE; a nonzero
        // value there keeps it open.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    WriteOptions(hDlg);
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    return FALSE;
}

BOOL Notify(HWND hDlg, const NMHDR& header) {
    switch (header.code) {
    case CDN_INITDONE: {
        RECT rc;
        GetClientRect(GetParent(hDlg), &rc);
        // Stretches the panel over the dialog's whole client area. The change of size sends
        // WM_SIZE, through which Resized fits the list to the new width.
        SetWindowPos(hDlg, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return FALSE;
    }
    case CDN_SELCHANGE:
        SelectionChanged(hDlg);
        return FALSE;
    case CDN_FILEOK:
        return FileOk(hDlg);
    }
    return FALSE;
}

RECT PreviewRect(HWND hDlg) {
    HWND preview = Item(hDlg, IDC_PV_PREVIEW);
    RECT rc;
    GetClientRect(preview, &rc);
    // Mouse messages come in the panel's coordinates, so the rectangle is moved into them; its two
    // corners are mapped as two points.
    MapWindowPoints(preview, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Without a file there is nothing to turn: the sliders stay.
void StartDrag(HWND hDlg, POINT at) {
    const RECT rc = PreviewRect(hDlg);
    // A border of one pixel does not start a drag: with left 10 and right 110, x from 11 to 108
    // counts as inside.
    const bool inside = at.x > rc.left && at.x < rc.right - 1 && at.y > rc.top && at.y < rc.bottom - 1;
    if (!inside || !thePanel.reader) return;
    // With the capture, moves and the button's release still arrive when the mouse leaves the
    // panel.
    SetCapture(hDlg);
    thePanel.dragging = true;
    thePanel.last = at;
}

void Drag(HWND hDlg, POINT at) {
    const RECT rc = PreviewRect(hDlg);
    const int width = std::max(1, int(rc.right - rc.left)), height = std::max(1, int(rc.bottom - rc.top));
    // Dragging across the whole preview turns by 180 degrees. At a width of 200, a move of 50
    // pixels to the left adds 45: from 340 that gives 385, which wraps to 25. The vertical angle
    // does not wrap but stops at 0 and 180.
    int h = SliderPos(hDlg, IDC_PV_H_ANGLE) + (int(thePanel.last.x) - int(at.x)) * 180 / width;
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    int v = SliderPos(hDlg, IDC_PV_V_ANGLE) + (int(thePanel.last.y) - int(at.y)) * 180 / height;
    v = std::clamp(v, 0, 180);
    // The slider itself holds the position within its range, so in graph mode a drag cannot leave
    // the file's angles.
    SetSliderPos(hDlg, IDC_PV_H_ANGLE, h);
    SetSliderPos(hDlg, IDC_PV_V_ANGLE, v);
    thePanel.last = at;
    RedrawPreview(hDlg);
}

void EndDrag() {
    if (!thePanel.dragging) return;
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED back to this
    // panel at once. The test above keeps a capture that no drag took from being released.
    thePanel.dragging = false;
    ReleaseCapture();
}

void DrawPreview(HWND hDlg, const DRAWITEMSTRUCT& item) {
    // The sliders and check boxes are the only store of the view, so they are read afresh at each
    // drawing. The reader is lent for this call and is null when no file was read.
    PhotometryPreview preview;
    preview.reader = thePanel.reader.get();
    preview.hAngle = SliderPos(hDlg, IDC_PV_H_ANGLE);
    preview.vAngle = SliderPos(hDlg, IDC_PV_V_ANGLE);
    preview.graph = Checked(hDlg, IDC_PV_GRAPH);
    preview.useTable = Checked(hDlg, IDC_PV_USE_LUT);
    DrawPhotometryPreviewItem(item, preview);
}

void Command(HWND hDlg, int id) {
    // Only boxes with an immediate effect are handled; the other options are read from their
    // controls by WriteOptions.
    switch (id) {
    case IDC_PV_USE_LUT:
        RedrawPreview(hDlg);
        break;
    case IDC_PV_GRAPH:
        SetSliderRanges(hDlg);
        RedrawPreview(hDlg);
        break;
    case IDC_PV_SET_PHYSICAL_POWER:
        EnableUnits(hDlg);
        break;
    }
}

// The list keeps its height and left edge and ends 15 pixels short of the panel's width.
void Resized(HWND hDlg, int width) {
    HWND list = Item(hDlg, IDC_PV_FILE_INFO);
    if (!list) return; // the panel itself is being made
    RECT rc;
    GetWindowRect(list, &rc);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    // For a width of 400 and a left edge at 10, the list becomes 375 wide. SWP_NOMOVE makes the
    // two zeros for the position count for nothing.
    SetWindowPos(list, nullptr, 0, 0, std::max(0, width - 15 - int(rc.left)), rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FillSecondColumn(list);
}

void Destroyed(HWND hDlg) {
    EndDrag();
    // The child controls still exist during WM_DESTROY, so their state can be read; this must come
    // before the options pointer is cleared.
    WriteOptions(hDlg);
    thePanel.reader.reset();
    DeleteObject(thePanel.hBrush);
    DeleteObject(thePanel.vBrush);
    thePanel.hBrush = thePanel.vBrush = nullptr;
    thePanel.options = nullptr;
}

// The system paints the control's background with the returned brush but does not take it over.
// Zero leaves a control to the default colours.
UINT_PTR ColourOf(HWND hDlg, HWND control) {
    if (control == Item(hDlg, IDC_PV_H_ANGLE)) return reinterpret_cast<UINT_PTR>(thePanel.hBrush);
    if (control == Item(hDlg, IDC_PV_V_ANGLE)) return reinterpret_cast<UINT_PTR>(thePanel.vBrush);
    if (control == Item(hDlg, IDC_PV_PREVIEW))
        return reinterpret_cast<UINT_PTR>(GetStockObject(LTGRAY_BRUSH));
    return 0;
}

// The macros keep the sign, which a captured drag needs to the left of or above the panel: LOWORD
// would turn -5 into 65531.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

} // namespace

void InitFileInfoList(HWND list) {
    const DWORD styles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    // Given as both mask and value, so the list's other extended styles stay as they are.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
    const char* const names[] = {"Name", "Info"};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(names[i]);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    // Both columns must exist by now, since the second is sized from the width of the first.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
    FillSecondColumn(list);
}

void AddFileInfoRow(HWND list, const char* name, const char* info) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(name ? name : "");
    // The list may place the row at another index than asked, so the returned one is used for the
    // second cell; a negative index means that no row was made. The list copies both texts, so
    // callers may pass temporary ones.
    item.iItem = int(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (item.iItem < 0) return;
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(info ? info : "");
    SendMessageA(list, LVM_SETITEMTEXTA, item.iItem, reinterpret_cast<LPARAM>(&item));
}

UINT_PTR CALLBACK PhotometryPreviewHookProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // For the hook of an Explorer-style dialog, lParam is the OPENFILENAME given to the
        // dialog, which carries the options block in lCustData.
        InitPanel(hDlg, reinterpret_cast<const OPENFILENAMEA*>(lParam));
        return TRUE;
    case WM_NOTIFY:
        return Notify(hDlg, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM:
        if (wParam != IDC_PV_PREVIEW) return FALSE;
        DrawPreview(hDlg, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        StartDrag(hDlg, PointOf(lParam));
        return FALSE;
    case WM_MOUSEMOVE:
        if (thePanel.dragging) Drag(hDlg, PointOf(lParam));
        return FALSE;
    case WM_LBUTTONUP:
        EndDrag();
        return FALSE;
    case WM_CAPTURECHANGED:
        // A drag whose capture went elsewhere has ended.
        if (reinterpret_cast<HWND>(lParam) != hDlg) thePanel.dragging = false;
        return FALSE;
    case WM_HSCROLL:
        // Sent when the user moves a slider, not when the code sets a position; that is why Drag
        // and SelectionChanged redraw by themselves.
        if (reinterpret_cast<HWND>(lParam) == Item(hDlg, IDC_PV_H_ANGLE) ||
            reinterpret_cast<HWND>(lParam) == Item(hDlg, IDC_PV_V_ANGLE))
            RedrawPreview(hDlg);
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) Command(hDlg, LOWORD(wParam));
        return FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ColourOf(hDlg, reinterpret_cast<HWND>(lParam));
    case WM_SIZE:
        Resized(hDlg, LOWORD(lParam));
        return FALSE;
    case WM_DESTROY:
        Destroyed(hDlg);
        return FALSE;
    }
    return FALSE;
}
