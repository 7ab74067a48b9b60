// The texture-map manager's rollup: its line controls, the page, and the messages of the lines.
#include "texmap_mgr_dlg.h"

#include <cmath>
#include "host/custcont.h"
#include "ostrelmtl.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {

// The eight controls of one line of template 1042, in its columns.
struct LineControls {
    int swatch, valueEdit, valueSpin, name, amountEdit, amountSpin, mapButton, onCheck;
};

// The template's lines. It has 31; the entries after line 30 are 0, which names no control, so
// that the rows the page has no line for are passed over.
const LineControls kLines[TexmapMgr::kRows] = {
    {1049, 1116, 1122, 1008, 1080, 1091, 1136, 1081}, // 0
    {1050, 1117, 1123, 1009, 1082, 1092, 1137, 1083}, // 1
    {1051, 1118, 1124, 1010, 1084, 1093, 1138, 1085}, // 2
    {1052, 1119, 1125, 1011, 1086, 1094, 1139, 1087}, // 3
    {1053, 1120, 1126, 1012, 1088, 1095, 1140, 1089}, // 4
    {1054, 1121, 1127, 1013, 1090, 1096, 1141, 1097}, // 5
    {1055, 1128, 1129, 1014, 1098, 1099, 1142, 1100}, // 6
    {1056, 1130, 1131, 1015, 1101, 1102, 1143, 1103}, // 7
    {1057, 1132, 1133, 1016, 1104, 1105, 1144, 1106}, // 8
    {1058, 1134, 1135, 1017, 1107, 1108, 1145, 1109}, // 9
    {1059, 1146, 1147, 1018, 1110, 1111, 1148, 1112}, // 10
    {1060, 1149, 1150, 1019, 1113, 1114, 1151, 1115}, // 11
    {1061, 1152, 1153, 1020, 1154, 1155, 1156, 1157}, // 12
    {1062, 1158, 1159, 1021, 1160, 1161, 1162, 1163}, // 13
    {1063, 1164, 1165, 1022, 1166, 1167, 1168, 1169}, // 14
    {1064, 1170, 1171, 1023, 1172, 1173, 1174, 1175}, // 15
    {1065, 1176, 1177, 1024, 1178, 1179, 1180, 1181}, // 16
    {1066, 1182, 1183, 1025, 1184, 1185, 1186, 1187}, // 17
    {1067, 1188, 1189, 1026, 1190, 1191, 1192, 1193}, // 18
    {1068, 1194, 1195, 1027, 1196, 1197, 1198, 1199}, // 19
    {1069, 1200, 1201, 1028, 1202, 1203, 1204, 1205}, // 20
    {1070, 1206, 1207, 1029, 1208, 1209, 1210, 1211}, // 21
    {1071, 1212, 1213, 1030, 1214, 1215, 1216, 1217}, // 22
    {1072, 1218, 1219, 1031, 1220, 1221, 1222, 1223}, // 23
    {1073, 1224, 1225, 1032, 1226, 1227, 1228, 1229}, // 24
    {1074, 1230, 1231, 1033, 1232, 1233, 1234, 1235}, // 25
    {1075, 1236, 1237, 1034, 1238, 1239, 1240, 1241}, // 26
    {1076, 1242, 1243, 1035, 1244, 1245, 1246, 1247}, // 27
    {1077, 1248, 1249, 1036, 1250, 1251, 1252, 1253}, // 28
    {1078, 1254, 1255, 1037, 1256, 1257, 1258, 1259}, // 29
    {1079, 1260, 1261, 1038, 1262, 1263, 1264, 1265}, // 30
};

// LineOf and FindSubTexFromHWND stop at this count, while kLines itself has kRows entries so that
// HideRow can index it with a manager row.
constexpr int kTemplateLines = TexmapMgr::kMaxShownRows;
// The material's sub-texmap of manager row 0.
constexpr int kFirstRowSubTex = kNumOwnMaps;
// The row's scale that asks for an automatic spinner, and the scale of a parameter without one.
constexpr float kAutoScale = -1.0f;
constexpr float kPlainScale = 0.1f;

// The line whose column (a member of LineControls) holds id, or -1.
int LineOf(int LineControls::*column, int id) {
    // An id of 0 means "no control" in the table, so it must not be taken for a line.
    if (id == 0) return -1;
    for (int r = 0; r < kTemplateLines; ++r)
        if (kLines[r].*column == id) return r;
    return -1;
}

// A null string becomes an empty one, so callers can pass data() on without a test.
TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

// True for the rows edited with a spinner. False does not by itself mean a colour: ROW_NONE gives
// false too, which is why ReloadRows and UpdateAllRowValues sort those rows out before they touch
// a swatch.
bool IsFloatRow(int type) { return type == ROW_FLOAT || type == ROW_PERCENT; }

// Shown and stored amounts: a whole number of percent against a fraction.
int AmountPercent(float amount) { return int(std::lround(amount * 100.0f)); }

} // namespace

// The constructor builds and fills the page before the manager's dialog member is assigned, so
// while WM_INITDIALOG runs that member still has its former value.
ParamDlg* TexmapMgr::CreateDialog(HWND hwMtlEdit, IMtlParams* imp) {
    dialog = new TexmapMgrDlg(hwMtlEdit, imp, owner);
    return dialog;
}

// Without imp the time is 0 and no page is made; without mtl there is no manager, and the methods
// that read rows must test mgr first.
TexmapMgrDlg::TexmapMgrDlg(HWND hwMtlEdit, IMtlParams* imp, OstrelMtl* mtl)
    : hwMtlEdit(hwMtlEdit), curTime(imp ? imp->GetTime() : 0), ip(imp), theMtl(mtl),
      mgr(mtl ? mtl->GetTexmapMgr() : nullptr), dadMgr(this) {
    // This comes last because adding the page calls back into WndProc, which already uses mgr,
    // curTime and dadMgr.
    CreateRollup();
}

TexmapMgrDlg::~TexmapMgrDlg() { Destroy(); }

// The object frees itself, so it must have come from new, as in CreateDialog, and the caller must
// not touch it afterwards. The destructor takes the page down through Destroy.
void TexmapMgrDlg::DeleteThis() { delete this; }

void TexmapMgrDlg::Destroy() {
    if (hRollup) {
        // The open state has to be asked for while the page still exists. CreateRollup reads the
        // stored value to give the next page the same state.
        if (theMtl) theMtl->managerRollupClosed = ip->IsRollupPanelOpen(hRollup) ? 0 : 1;
        // With the user data cleared, messages that arrive while the page is being deleted find no
        // dialog, and TexmapMgrDlgProc answers them with 0.
        SetWindowLongPtrA(hRollup, GWLP_USERDATA, 0);
        ip->DeleteRollupPage(hRollup);
        // A null handle makes a second Destroy skip the page, and keeps SetTime and ReloadDialog
        // away from it.
        hRollup = nullptr;
    }
    // Another rollup may have become the manager's since; that one stays.
    if (mgr && mgr->dialog == this) mgr->dialog = nullptr;
}

void TexmapMgrDlg::CreateRollup() {
    if (!ip) return;
    const DWORD flags = theMtl && theMtl->managerRollupClosed ? DWORD(APPENDROLL_CLOSED) : 0;
    // The page's handle is not taken from this call: TexmapMgrDlgProc stores it in hRollup when
    // WM_INITDIALOG arrives with this object as lParam.
    ip->AddRollupPage(hInstance, MAKEINTRESOURCEA(IDD_TEXMAP_MGR), TexmapMgrDlgProc,
                      Text(IDS_TEXMAP_MANAGER).data(), reinterpret_cast<LPARAM>(this), flags,
                      ROLLUP_CAT_STANDARD);
    if (!hRollup || !mgr) return;
    // The page shows exactly the manager's lines, each as high as a map button and a gap.
    RECT button = {};
    GetClientRect(GetDlgItem(hRollup, kLines[0].mapButton), &button);
    IRollupWindow* rollup = ip->GetMtlEditorRollup();
    if (rollup)
        rollup->SetPageDlgHeight(rollup->GetPanelIndex(hRollup), (button.bottom + 2) * mgr->NumRows() + 8);
}

INT_PTR CALLBACK TexmapMgrDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TexmapMgrDlg* dlg = nullptr;
    if (msg == WM_INITDIALOG) {
        dlg = reinterpret_cast<TexmapMgrDlg*>(lParam);
        if (!dlg) return 0;
        // The handle must be set before WndProc sees WM_INITDIALOG, because the row set-up finds
        // its controls through hRollup.
        dlg->hRollup = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dlg));
    } else {
        // Windows sends some messages before WM_INITDIALOG; the user data is still 0 then, and
        // they end here.
        dlg = reinterpret_cast<TexmapMgrDlg*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!dlg) return 0;
    }
    return dlg->WndProc(hwnd, msg, wParam, lParam);
}

// ParamDlg.

void TexmapMgrDlg::SetThing(ReferenceTarget* m) {
    // The manager left behind must not keep a rollup that may go before it.
    if (mgr && mgr->dialog == this) mgr->dialog = nullptr;
    // Null, or a thing of another class, leaves theMtl and mgr null; ReloadRows then hides the
    // lines instead of reading rows.
    theMtl = dynamic_cast<OstrelMtl*>(m);
    mgr = theMtl ? theMtl->GetTexmapMgr() : nullptr;
    if (mgr) mgr->dialog = this;
    if (hRollup) ReloadRows();
}

ReferenceTarget* TexmapMgrDlg::GetThing() { return theMtl; }

// The time is kept even without a page, since later edits are written to the manager at curTime.
void TexmapMgrDlg::SetTime(TimeValue t) {
    curTime = t;
    if (hRollup) UpdateAllRowValues();
}

void TexmapMgrDlg::ReloadDialog() {
    if (hRollup) ReloadRows();
}

int TexmapMgrDlg::FindSubTexFromHWND(HWND hwnd) {
    // The test for a null window matters: GetDlgItem returns null for a control that is not there,
    // and a null hwnd would match it.
    if (!hwnd || !hRollup) return -1;
    for (int r = 0; r < kTemplateLines; ++r)
        if (GetDlgItem(hRollup, kLines[r].mapButton) == hwnd) return kFirstRowSubTex + r;
    return -1;
}

// The lines.

void TexmapMgrDlg::InitRowControls(int r) {
    // The caller must pass an r inside the table, as the entry is taken before any test.
    const LineControls& line = kLines[r];
    if (!mgr || line.mapButton == 0) return;
    if (IsFloatRow(mgr->GetRowType(r))) {
        // The limits in the units the spinner shows.
        const float shown = mgr->GetRowType(r) == ROW_PERCENT ? 100.0f : 1.0f;
        // A percentage row with stored limits 0 and 1 gets a spinner from 0 to 100; a float row
        // keeps its limits as they are.
        const float low = mgr->GetRangeLow(r) * shown, high = mgr->GetRangeHigh(r) * shown;
        const bool info = mgr->HasSpinInfo(r) != 0;
        const float scale = info ? mgr->GetSpinScale(r) : kPlainScale;
        ISpinnerControl* spin =
            SetupFloatSpinner(hRollup, line.valueSpin, line.valueEdit, low, high, 0.0f, scale);
        if (spin && info) {
            spin->SetAutoScale(scale == kAutoScale);
            // The edit field is linked again here to give it the parameter's own spinner type.
            spin->LinkToEdit(GetDlgItem(hRollup, line.valueEdit), EditSpinnerType(mgr->GetSpinType(r)));
        }
        ReleaseISpinner(spin);
    }
    // The amount is edited as a whole percentage, 0 to 100, for colour rows as well. The starting
    // 0 is replaced when SetupRow shows the row.
    ReleaseISpinner(SetupIntSpinner(hRollup, line.amountSpin, line.amountEdit, 0, 100, 0));
    if (ICustButton* button = GetICustButton(GetDlgItem(hRollup, line.mapButton))) {
        // The button is given the address of a member of this dialog, so the page must not outlive
        // the object; the destructor deletes the page first.
        button->SetDADMgr(&dadMgr);
        ReleaseICustButton(button);
    }
}

void TexmapMgrDlg::ReloadRows() {
    const int shown = mgr ? mgr->NumRows() : 0;
    for (int r = 0; r < shown; ++r) {
        if (mgr->GetRowType(r) == ROW_NONE)
            HideRow(r);
        else
            SetupRow(r);
    }
    // This runs to the end of the table, not just of the template; entries without controls hold 0
    // and HideRow skips them.
    for (int r = shown; r < TexmapMgr::kRows; ++r)
        HideRow(r);
}

void TexmapMgrDlg::HideRow(int r) {
    if (r < 0 || r >= TexmapMgr::kRows) return;
    const LineControls& line = kLines[r];
    for (int id : {line.swatch, line.valueEdit, line.valueSpin, line.name, line.amountEdit, line.amountSpin,
                   line.mapButton, line.onCheck})
        if (id) ShowWindow(GetDlgItem(hRollup, id), SW_HIDE);
}

// A percentage row stored as 0.25 is shown as 25. The limits set in InitRowControls use the same
// factor, and both must change together.
float TexmapMgrDlg::ShownValue(int r) {
    const float v = mgr->GetFloatValue(r, curTime);
    return mgr->GetRowType(r) == ROW_PERCENT ? v * 100.0f : v;
}

// The value spinner's brackets and value, or the swatch's colour, caption and brackets.
void TexmapMgrDlg::ShowValue(int r) {
    const LineControls& line = kLines[r];
    const BOOL key = mgr->ValueKeyAtTime(r, curTime);
    if (IsFloatRow(mgr->GetRowType(r))) {
        if (ISpinnerControl* spin = GetISpinner(GetDlgItem(hRollup, line.valueSpin))) {
            spin->SetKeyBrackets(key);
            // FALSE asks the spinner not to report the change, so showing a value does not come
            // back through OnSpinnerChange as an edit.
            spin->SetValue(ShownValue(r), FALSE);
            ReleaseISpinner(spin);
        }
    } else if (IColorSwatch* swatch =
                   GetIColorSwatch(GetDlgItem(hRollup, line.swatch), mgr->GetColorValue(r, curTime).toRGB(),
                                   mgr->GetRowName(r).data())) {
        swatch->SetKeyBrackets(key);
        ReleaseIColorSwatch(swatch);
    }
}

void TexmapMgrDlg::ShowAmount(int r) {
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(hRollup, kLines[r].amountSpin))) {
        // The amount is rounded, not cut off: 0.256 shows as 26.
        spin->SetValue(AmountPercent(mgr->GetAmount(r, curTime)), FALSE);
        ReleaseISpinner(spin);
    }
}

void TexmapMgrDlg::SetupRow(int r) {
    // A row past the template's lines has a map button id of 0 and is left alone, even though the
    // manager has it.
    if (!mgr || r < 0 || r >= mgr->NumRows() || kLines[r].mapButton == 0) return;
    const LineControls& line = kLines[r];
    const bool isFloat = IsFloatRow(mgr->GetRowType(r));
    // The value spinner with its edit field and the swatch exclude each other, so a row whose type
    // has changed switches from one to the other here.
    ShowWindow(GetDlgItem(hRollup, line.valueSpin), isFloat ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hRollup, line.valueEdit), isFloat ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hRollup, line.swatch), isFloat ? SW_HIDE : SW_SHOW);
    ShowValue(r);
    // The message is sent, not posted, so the name's text needs to last no longer than this call.
    SendMessageA(GetDlgItem(hRollup, line.name), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(mgr->GetRowName(r).data()));
    ShowAmount(r);
    if (ICustButton* button = GetICustButton(GetDlgItem(hRollup, line.mapButton))) {
        Texmap* map = mgr->GetTexmap(r);
        button->SetText((map ? map->GetFullName() : Text(IDS_NO_MAP)).data());
        ReleaseICustButton(button);
    }
    SetCheckBox(hRollup, line.onCheck, mgr->GetOn(r, curTime));
}

void TexmapMgrDlg::UpdateAllRowValues() {
    const int shown = mgr ? mgr->NumRows() : 0;
    for (int r = 0; r < shown; ++r)
        if (mgr->GetRowType(r) != ROW_NONE) UpdateRowValues(r);
}

// Row types are not tested here, so a caller must leave out ROW_NONE rows, as UpdateAllRowValues
// does.
void TexmapMgrDlg::UpdateRowValues(int r) {
    if (!mgr || r < 0 || r >= kTemplateLines) return;
    ShowValue(r);
    ShowAmount(r);
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(hRollup, kLines[r].amountSpin))) {
        spin->SetKeyBrackets(mgr->AmountKeyAtTime(r, curTime));
        ReleaseISpinner(spin);
    }
}

// Messages.

INT_PTR TexmapMgrDlg::WndProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        for (int r = 0; mgr && r < mgr->NumRows(); ++r)
            InitRowControls(r);
        // This must follow the set-up loop, which starts the spinners at 0; the other way round,
        // the values just shown would be overwritten.
        ReloadRows();
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        break;
    case CC_SPINNER_CHANGE:
        OnSpinnerChange(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case CC_COLOR_CHANGE:
        OnColorChange(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        break;
    default:
        break;
    }
    // For WM_INITDIALOG, 0 also tells Windows not to set the keyboard focus to a control of the
    // page.
    return 0;
}

void TexmapMgrDlg::OnCommand(int id) {
    if (int r = LineOf(&LineControls::mapButton, id); r >= 0) {
        // The editor opens the map, or its browser, for that sub-texmap of the material.
        PostMessageA(hwMtlEdit, WM_TEXMAP_BUTTON, WPARAM(kFirstRowSubTex + r),
                     reinterpret_cast<LPARAM>(theMtl));
    } else if (int c = LineOf(&LineControls::onCheck, id); c >= 0 && mgr) {
        mgr->SetOn(c, GetCheckBox(hRollup, id), curTime);
    }
}

void TexmapMgrDlg::OnSpinnerChange(int id, HWND spinner) {
    // At most one of the two searches finds a line. With neither, no spinner is taken and no row
    // is written.
    const int valueRow = LineOf(&LineControls::valueSpin, id);
    const int amountRow = LineOf(&LineControls::amountSpin, id);
    ISpinnerControl* spin = nullptr;
    if (mgr && (valueRow >= 0 || amountRow >= 0))
        spin = GetISpinner(spinner ? spinner : GetDlgItem(hRollup, id));
    if (spin && valueRow >= 0) {
        // A percentage row's manager stores a hundredth of what the spinner shows.
        mgr->SetFloatValue(valueRow, spin->GetFVal(), curTime);
    } else if (spin) {
        // The reverse of AmountPercent: 25 is stored as 0.25. The division has to be in float, as
        // whole numbers would give 0 for anything below 100. The brackets follow because setting
        // the amount may have made a key at this time.
        mgr->SetAmount(amountRow, float(spin->GetIVal()) / 100.0f, curTime);
        spin->SetKeyBrackets(mgr->AmountKeyAtTime(amountRow, curTime));
    }
    // Only a spinner taken here is given back; other spinners' changes still mark the material.
    if (spin) ReleaseISpinner(spin);
    if (ip) ip->MtlChanged();
}

void TexmapMgrDlg::OnColorChange(int id, HWND swatchWindow) {
    const int r = LineOf(&LineControls::swatch, id);
    if (r < 0 || !mgr) return;
    IColorSwatch* swatch = GetIColorSwatch(swatchWindow ? swatchWindow : GetDlgItem(hRollup, id));
    if (!swatch) return;
    // The colour is copied out before the swatch is released, since the pointer must not be used
    // after that.
    const COLORREF c = swatch->GetColor();
    ReleaseIColorSwatch(swatch);
    // Each channel goes from 0..255 to 0..1, so 255 becomes 1 and 51 becomes 0.2.
    mgr->SetColorValue(r, Color(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f),
                       curTime);
}
