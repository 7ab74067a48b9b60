#include "photometry_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "common/mathconst.h"
#include "host/testing/ui.h"
#include "support/module.h"

namespace {

constexpr char kParentClass[] = "PhotometryPanelTestParent";

// The path the test's open-file dialog has selected.
std::string theSelection;

// Answers the selected path as the open-file dialog does: its length with the terminator, the
// text only when the buffer holds it.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CDM_GETFILEPATH) {
        const size_t needed = theSelection.size() + 1;
        if (needed <= size_t(wParam))
            std::memcpy(reinterpret_cast<char*>(lParam), theSelection.c_str(), needed);
        return LRESULT(needed);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// One hidden window for the whole program, with a client area larger than the panel.
HWND Parent() {
    static HWND parent = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kParentClass;
        RegisterClassA(&wc);
        return CreateWindowExA(0, kParentClass, "open", WS_OVERLAPPED | WS_CAPTION, 0, 0, 720, 480, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }();
    return parent;
}

} // namespace

void PreviewPanelTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    parent = Parent();
    ASSERT_NE(nullptr, parent);
    theSelection.clear();
    Open();
    ASSERT_NE(nullptr, panel);
}

void PreviewPanelTest::TearDown() {
    Close();
    theSelection.clear();
}

void PreviewPanelTest::Open() {
    Close();
    dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lCustData = reinterpret_cast<LPARAM>(&options);
    panel = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(IDD_PHOTOMETRY_PREVIEW), parent,
                               reinterpret_cast<DLGPROC>(PhotometryPreviewHookProc),
                               reinterpret_cast<LPARAM>(&dialog));
}

void PreviewPanelTest::Close() {
    if (panel) DestroyWindow(panel);
    panel = nullptr;
    PumpMessages();
}

LONG_PTR PreviewPanelTest::Notify(UINT code) {
    OFNOTIFYA notice = {};
    notice.hdr.hwndFrom = parent;
    notice.hdr.code = code;
    notice.lpOFN = &dialog;
    SetWindowLongPtrA(panel, DWLP_MSGRESULT, 0);
    SendMessageA(panel, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    return GetWindowLongPtrA(panel, DWLP_MSGRESULT);
}

void PreviewPanelTest::Select(const std::string& path) {
    theSelection = path;
    Notify(CDN_SELCHANGE);
}

void PreviewPanelTest::Click(int id, bool checked) {
    CheckDlgButton(panel, id, checked ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

std::pair<int, int> PreviewPanelTest::SliderRange(int id) const {
    return {int(SendMessageA(Item(id), TBM_GETRANGEMIN, 0, 0)),
            int(SendMessageA(Item(id), TBM_GETRANGEMAX, 0, 0))};
}

std::vector<InfoRow> PreviewPanelTest::Rows() const {
    HWND list = Item(IDC_PV_FILE_INFO);
    std::vector<InfoRow> rows;
    const int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string cells[2];
        for (int sub = 0; sub < 2; ++sub) {
            char text[1024] = "";
            LVITEMA item = {};
            item.iSubItem = sub;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            cells[sub] = text;
        }
        rows.emplace_back(cells[0], cells[1]);
    }
    return rows;
}

RECT PreviewPanelTest::PreviewRect() const {
    RECT rc;
    GetClientRect(Item(IDC_PV_PREVIEW), &rc);
    MapWindowPoints(Item(IDC_PV_PREVIEW), panel, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void PreviewPanelTest::PaintPreview(Canvas& canvas) const {
    DRAWITEMSTRUCT item = canvas.item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = IDC_PV_PREVIEW;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = Item(IDC_PV_PREVIEW);
    SendMessageA(panel, WM_DRAWITEM, IDC_PV_PREVIEW, reinterpret_cast<LPARAM>(&item));
}

TempFolder::TempFolder() {
    char folder[MAX_PATH], name[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "pv", 0, name);
    // The unique name becomes the folder.
    DeleteFileA(name);
    CreateDirectoryA(name, nullptr);
    path = name;
}

TempFolder::~TempFolder() {
    for (const std::string& f : files)
        DeleteFileA(f.c_str());
    RemoveDirectoryA(path.c_str());
}

std::string TempFolder::Write(const std::string& name, const std::string& text) {
    const std::string file = path + "\\" + name;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    files.push_back(file);
    return file;
}

IesText LobeFile(const Point3& direction) {
    IesText text;
    text.v.clear();
    text.h.clear();
    for (int v = 0; v <= 180; v += 10)
        text.v.push_back(float(v));
    for (int h = 0; h <= 360; h += 15)
        text.h.push_back(float(h));
    for (float h : text.h) {
        for (float v : text.v) {
            const float hr = DegToRad(h), vr = DegToRad(v);
            const Point3 d(std::sin(vr) * std::cos(hr), std::sin(vr) * std::sin(hr), -std::cos(vr));
            text.values.push_back(1000.0f * std::pow(std::max(0.0f, d % direction), 6.0f));
        }
    }
    return text;
}

std::string FixturePath(const std::string& name) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(DataPath(name).c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full, length) : DataPath(name);
}
