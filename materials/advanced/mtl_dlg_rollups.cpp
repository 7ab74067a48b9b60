// The editor dialog's three own rollups: "Base Shader" (the base drop-down and five switches),
// "Highlight Shader" (the highlight drop-down, the composite amount and mode) and "Basic Surface
// Properties" (seven rows of swatch, amount, map button and switch). Controls are wired by hand
// to the material's blocks; amounts show x 100 and are stored x 0.01.
#include "gen_common.h"
#include "host/custcont.h"
#include "mtl_dlg.h"
#include "mtl_dlg_ids.h"
#include "rollout_ids.h"
#include "shared/shader_swatches.h"

using generator::Text;

namespace {

// The Base Shader rollup's check boxes; the first three change what the views draw.
struct BaseSwitch {
    int control;
    BaseParam param;
    bool redrawViews;
};
// The click handler and UpdateBaseRollup both loop over this table, so a switch added here is
// stored and refreshed without further code.
const BaseSwitch kBaseSwitches[] = {
    {IDC_OMTL_TWOSIDED, omtl_twosided_on, true},
    {IDC_OMTL_FACEMAP, omtl_facemap_on, true},
    {IDC_OMTL_FACETED, omtl_faceted_on, true},
    {IDC_OMTL_OPAQUE_ALPHA, omtl_opaque_alpha_on, false},
    {IDC_OMTL_TRANSP_SHADOWS, omtl_transp_shadows_on, false},
};

// After a swatch change: which shader swatches follow, and whether the views are drawn again.
enum SwatchFollow { kFollowNone, kFollowCs, kFollowOs };

// One row of the Basic Surface Properties rollup; 0 where the row has no such control.
struct SurfaceRow {
    // Control id of the colour swatch. The handlers test it for 0 before they use the picker title
    // or the colour.
    int swatch;
    int pickerTitle;
    // Rows without a swatch still name a colour to fill the field, but it is not read for them.
    BaseParam color;
    SwatchFollow follow;
    // The range is in shown units, a hundred times the stored amount: -999 to 999 stores about
    // -9.99 to 9.99, and 0 to 100 stores 0 to 1. The environment row has no spinner, so its range
    // and amount go unused.
    int spin, edit, spinMin, spinMax;
    BaseParam amount;
    int mapButton;
    // The sub-texmap index, sent to the editor window when the map button is clicked and returned
    // by FindSubTexFromHWND for the same button.
    int subTex;
    int onBox;
    BaseParam on;
    bool switchFollowsTime; // UpdateSurfaceForTime refreshes the switch box too
};
// clang-format off
const SurfaceRow kSurfaceRows[] = {
    // swatch              picker title          colour                 follow      spinner                edit                     range       amount                    map button         sub-texmap       switch box            switch                  time
    {IDC_OMTL_CS_SWATCH,   IDS_CS_COLOR,         omtl_Cs_color,         kFollowCs,  IDC_OMTL_CS_AMT_SPIN,   IDC_OMTL_CS_AMT_EDIT,   0,    100,  omtl_Cs_map_amt,          IDC_OMTL_CS_MAP,   map_cs,          IDC_OMTL_CS_MAP_ON,   omtl_Cs_map_on,         false},
    {IDC_OMTL_OS_SWATCH,   IDS_OS_PICKER,        omtl_Os_color,         kFollowOs,  IDC_OMTL_OS_AMT_SPIN,   IDC_OMTL_OS_AMT_EDIT,   0,    100,  omtl_Os_map_amt,          IDC_OMTL_OS_MAP,   map_os,          IDC_OMTL_OS_MAP_ON,   omtl_Os_map_on,         false},
    {IDC_OMTL_XTRA_SWATCH, IDS_XTRA_LIGHT_COLOR, omtl_xtra_light_color, kFollowNone, IDC_OMTL_XTRA_AMT_SPIN, IDC_OMTL_XTRA_AMT_EDIT, 0,    100,  omtl_xtra_light_map_amt,  IDC_OMTL_XTRA_MAP, map_extra_light, IDC_OMTL_XTRA_MAP_ON, omtl_xtra_light_map_on, true},
    {0,                    0,                    omtl_Cs_color,         kFollowNone, IDC_OMTL_LD_AMT_SPIN,   IDC_OMTL_LD_AMT_EDIT,   -999, 999,  omtl_Ld_map_amt,          IDC_OMTL_LD_MAP,   map_diffusion,   IDC_OMTL_LD_MAP_ON,   omtl_Ld_map_on,         false},
    {0,                    0,                    omtl_Cs_color,         kFollowNone, IDC_OMTL_BUMP_AMT_SPIN, IDC_OMTL_BUMP_AMT_EDIT, -999, 999,  omtl_bump_map_amt,        IDC_OMTL_BUMP_MAP, map_bump,        IDC_OMTL_BUMP_MAP_ON, omtl_bump_map_on,       false},
    {0,                    0,                    omtl_Cs_color,         kFollowNone, IDC_OMTL_DISP_AMT_SPIN, IDC_OMTL_DISP_AMT_EDIT, -999, 999,  omtl_disp_map_amt,        IDC_OMTL_DISP_MAP, map_disp,        IDC_OMTL_DISP_MAP_ON, omtl_disp_map_on,       false},
    {0,                    0,                    omtl_Cs_color,         kFollowNone, 0,                      0,                      0,    0,    omtl_Cs_map_amt,          IDC_OMTL_ENV_MAP,  map_env,         IDC_OMTL_ENV_MAP_ON,  omtl_env_map_on,        false},
};
// clang-format on
constexpr int kCsRow = 0, kOsRow = 1;

// The field is a pointer to member, so one search serves swatches, spinners, map buttons and
// switch boxes. An id of 0 is refused because 0 marks a missing control: searching swatches for it
// would otherwise return the diffusion row.
const SurfaceRow* RowBy(int SurfaceRow::*field, int id) {
    if (id == 0) return nullptr;
    for (const SurfaceRow& r : kSurfaceRows)
        if (r.*field == id) return &r;
    return nullptr;
}

// The spinner's value x 0.01 in single precision, as every amount here is stored.
float FromPercent(int v) { return float(v) * 0.01f; }

void SetSpinner(HWND rollup, int id, float value, BOOL keyFrame) {
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(rollup, id))) {
        // FALSE keeps the spinner from sending a change message, so showing a value does not write
        // it back to the material. A stored 0.35 shows as 35.
        spin->SetValue(value * 100.0f, FALSE);
        spin->SetKeyBrackets(keyFrame);
        ReleaseISpinner(spin);
    }
}

// Entries go in by class-list index, and StartPick passes the selected position straight to
// GetClassID. The drop-down therefore has to keep this order; a list that sorted itself would
// create the wrong class.
void FillList(HWND list, ShaderClassList* classes) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < classes->Count(); ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(classes->GetName(i)));
}

// The entry of the shader's class; none for a reference cleared by script.
void SelectShader(HWND list, ShaderClassList* classes, OMaxShaderBase* shader) {
    // CB_SETCURSEL with -1 clears the selection. Setting it from code sends no CBN_SELCHANGE, so a
    // refresh does not start a pick.
    SendMessageA(list, CB_SETCURSEL, shader ? WPARAM(classes->IndexOf(shader->ClassID())) : WPARAM(-1), 0);
}

// Reads the parameter block without a test, so callers make sure first that the material has one.
// The key state is taken at the same time as the colour, so that brackets and colour agree.
void ShowRowSwatch(HWND rollup, const SurfaceRow& r, OstrelMtl* mtl, TimeValue t) {
    ShowMtlSwatch(rollup, r.swatch, mtl->pblock->GetColor(r.color, t), Text(r.pickerTitle).data(),
                  mtl->IsParamKeyFrame(r.color, t));
}

} // namespace

// The static procedures: the dialog from WM_INITDIALOG's lParam, afterwards from the user data.
template <HWND OstrelMtlDlg::*Field, INT_PTR (OstrelMtlDlg::*Proc)(HWND, UINT, WPARAM, LPARAM)>
static INT_PTR RouteRollup(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    OstrelMtlDlg* dlg;
    // Windows sends some messages before WM_INITDIALOG. The user data is still 0 then, as it is
    // again after DeleteOwnRollup has cleared it, and both cases return FALSE without touching a
    // dialog.
    if (msg == WM_INITDIALOG) {
        dlg = reinterpret_cast<OstrelMtlDlg*>(lParam);
        if (!dlg) return FALSE;
        // The handle is stored before the procedure runs, because the refresh methods called from
        // WM_INITDIALOG return early while their rollup's handle is null.
        dlg->*Field = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    } else {
        dlg = reinterpret_cast<OstrelMtlDlg*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!dlg) return FALSE;
    }
    return (dlg->*Proc)(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK OstrelMtlDlg::BaseShaderDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RouteRollup<&OstrelMtlDlg::hBaseRollup, &OstrelMtlDlg::BaseShaderProc>(hwnd, msg, wParam, lParam);
}
INT_PTR CALLBACK OstrelMtlDlg::HighlightShaderDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RouteRollup<&OstrelMtlDlg::hHighlightRollup, &OstrelMtlDlg::HighlightShaderProc>(hwnd, msg, wParam,
                                                                                            lParam);
}
INT_PTR CALLBACK OstrelMtlDlg::SurfacePropsDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RouteRollup<&OstrelMtlDlg::hSurfaceRollup, &OstrelMtlDlg::SurfacePropsProc>(hwnd, msg, wParam,
                                                                                       lParam);
}

// Base Shader.

INT_PTR OstrelMtlDlg::BaseShaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hBaseRollup = hwnd;
    switch (msg) {
    case WM_INITDIALOG:
        // The list must be filled before UpdateBaseRollup, which can only select an entry that is
        // already there.
        FillList(GetDlgItem(hwnd, IDC_OMTL_BASE_SHADER), baseList);
        UpdateBaseRollup();
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDC_OMTL_BASE_SHADER) {
            // Other notifications of the drop-down, such as opening or closing it, are ignored.
            if (HIWORD(wParam) == CBN_SELCHANGE) StartPick(kBaseShader, GetDlgItem(hwnd, id));
            break;
        }
        for (const BaseSwitch& s : kBaseSwitches) {
            if (s.control != id || !mtl->pblock) continue;
            mtl->pblock->SetValue(s.param, curTime, int(GetCheckBox(hwnd, id)));
            // Shows all five boxes again from the block, so that they display what was stored and
            // not merely what was clicked.
            UpdateBaseRollup();
            if (s.redrawViews) GetCOREInterface()->RedrawViews(curTime, REDRAW_NORMAL, nullptr);
        }
        break;
    }
    // Picks from both drop-downs arrive here, since StartPick posts to this rollup in either case.
    // A `which` that names neither shader is ignored.
    case WM_OMTL_PICK_SHADER: {
        const int which = LOWORD(wParam);
        // The rollup that got this message is gone once the pick completes.
        if (which == kBaseShader || which == kHighlightShader)
            CompletePick(which, reinterpret_cast<OMaxShaderBase*>(lParam));
        break;
    }
    }
    return FALSE;
}

// Does nothing until the page exists. If the material has no parameter block, all the boxes are
// shown cleared.
void OstrelMtlDlg::UpdateBaseRollup() {
    if (!hBaseRollup || !mtl) return;
    SelectShader(GetDlgItem(hBaseRollup, IDC_OMTL_BASE_SHADER), baseList, mtl->baseShader);
    for (const BaseSwitch& s : kBaseSwitches)
        SetCheckBox(hBaseRollup, s.control, mtl->pblock ? mtl->pblock->GetInt(s.param, 0) : FALSE);
}

// Highlight Shader.

INT_PTR OstrelMtlDlg::HighlightShaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hHighlightRollup = hwnd;
    switch (msg) {
    case WM_INITDIALOG: {
        FillList(GetDlgItem(hwnd, IDC_OMTL_HIGHLIGHT_SHADER), highlightList);
        HWND modes = GetDlgItem(hwnd, IDC_OMTL_COMP_TYPE);
        SendMessageA(modes, CB_RESETCONTENT, 0, 0);
        // The order sets the stored numbers, because a list position is used directly as the
        // composite type: 0 additive, 1 subtractive, 2 normal. Reordering the entries would change
        // the meaning of saved materials.
        for (int id : {IDS_COMP_ADDITIVE, IDS_COMP_SUBTRACTIVE, IDS_COMP_NORMAL})
            SendMessageA(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(id).data()));
        // The starting value 0 is replaced at once by UpdateHighlightRollup. The returned control
        // is released here, and later code fetches it again by its id.
        ReleaseISpinner(SetupIntSpinner(hwnd, IDC_OMTL_COMP_AMT_SPIN, IDC_OMTL_COMP_AMT_EDIT, 0, 100, 0));
        UpdateHighlightRollup();
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != CBN_SELCHANGE) break;
        if (LOWORD(wParam) == IDC_OMTL_HIGHLIGHT_SHADER) {
            StartPick(kHighlightShader, GetDlgItem(hwnd, IDC_OMTL_HIGHLIGHT_SHADER));
        } else if (LOWORD(wParam) == IDC_OMTL_COMP_TYPE) {
            const int sel = int(SendMessageA(GetDlgItem(hwnd, IDC_OMTL_COMP_TYPE), CB_GETCURSEL, 0, 0));
            Interval valid = FOREVER;
            // Choosing the mode already in force writes nothing, so the material is not changed
            // for it.
            if (sel != CB_ERR && sel != mtl->GetCompType(0, valid)) mtl->SetCompType(sel, 0);
        }
        break;
    case CC_SPINNER_CHANGE:
        if (LOWORD(wParam) == IDC_OMTL_COMP_AMT_SPIN)
            if (ISpinnerControl* spin = GetISpinner(reinterpret_cast<HWND>(lParam))) {
                // The amount is stored before the key brackets are read, since storing it may
                // itself set a key at curTime. A spinner value of 25 is stored as 0.25.
                mtl->SetCompAmt(FromPercent(spin->GetIVal()), curTime);
                spin->SetKeyBrackets(mtl->IsCompAmtKeyFrame(curTime));
                ReleaseISpinner(spin);
            }
        imp->MtlChanged();
        break;
    }
    return FALSE;
}

void OstrelMtlDlg::UpdateHighlightRollup() {
    if (!hHighlightRollup || !mtl) return;
    SelectShader(GetDlgItem(hHighlightRollup, IDC_OMTL_HIGHLIGHT_SHADER), highlightList,
                 mtl->highlightShader);
    Interval valid = FOREVER;
    // A type of 3 or more, set by script, selects nothing.
    const int type = mtl->GetCompType(0, valid);
    SendMessageA(GetDlgItem(hHighlightRollup, IDC_OMTL_COMP_TYPE), CB_SETCURSEL,
                 type >= 0 && type < 3 ? WPARAM(type) : WPARAM(-1), 0);
    // The amount is read at curTime, while the composite type above is read at time 0.
    UpdateHighlightAmount(curTime);
}

// Kept apart from UpdateHighlightRollup so that SetTime can refresh the amount alone, without
// selecting the two drop-down entries again.
void OstrelMtlDlg::UpdateHighlightAmount(TimeValue t) {
    if (!hHighlightRollup || !mtl) return;
    Interval valid = FOREVER;
    SetSpinner(hHighlightRollup, IDC_OMTL_COMP_AMT_SPIN, mtl->GetCompAmt(t, valid),
               mtl->IsCompAmtKeyFrame(t));
}

// Basic Surface Properties.

INT_PTR OstrelMtlDlg::SurfacePropsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hSurfaceRollup = hwnd;
    // Fetched anew for each message, as the material can change between them. When it is null,
    // clicks and colour or spinner changes store nothing.
    IParamBlock2* pb = mtl ? mtl->pblock : nullptr;
    switch (msg) {
    case WM_INITDIALOG:
        for (const SurfaceRow& r : kSurfaceRows) {
            if (r.spin) ReleaseISpinner(SetupIntSpinner(hwnd, r.spin, r.edit, r.spinMin, r.spinMax, 0));
            if (ICustButton* button = GetICustButton(GetDlgItem(hwnd, r.mapButton))) {
                // Each map button shares the dialog's one drag-and-drop manager, which was
                // initialised in the constructor before this page was added.
                button->SetDADMgr(&dadMgr);
                ReleaseICustButton(button);
            }
        }
        // Runs after the loop because the spinners need their ranges before the stored amounts are
        // shown.
        LoadSurfaceRollup();
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Edits and other controls also send WM_COMMAND; only button clicks matter here. Amounts
        // arrive through CC_SPINNER_CHANGE instead.
        if (!pb || HIWORD(wParam) != BN_CLICKED) break;
        if (id == IDC_OMTL_USE_OS_AS_TX) {
            pb->SetValue(omtl_use_Os_as_Tx_on, curTime, int(GetCheckBox(hwnd, id)));
            mtl->UpdateShaderOsSwatches();
            const bool tx = pb->GetInt(omtl_use_Os_as_Tx_on, curTime) != 0;
            // The label changes together with the box: row 2 reads as transparency when it is
            // ticked and as opacity otherwise. LoadSurfaceRollup makes the same choice.
            SetDlgItemTextA(hwnd, IDC_OMTL_OS_LABEL, Text(tx ? IDS_TRANSP_LABEL : IDS_OPACITY_LABEL).data());
        } else if (const SurfaceRow* r = RowBy(&SurfaceRow::onBox, id)) {
            pb->SetValue(r->on, curTime, int(GetCheckBox(hwnd, id)));
        } else if (const SurfaceRow* b = RowBy(&SurfaceRow::mapButton, id)) {
            // Posted, so the editor acts on it after this handler has returned. The cast to Mtl*
            // comes before LPARAM because the integer carries no type, and a pointer to the
            // derived class may hold a different address than its Mtl base.
            PostMessageA(hwMtlEdit, WM_TEXMAP_BUTTON, WPARAM(b->subTex), LPARAM(static_cast<Mtl*>(mtl)));
        }
        break;
    }
    case CC_SPINNER_CHANGE:
        if (const SurfaceRow* r = RowBy(&SurfaceRow::spin, LOWORD(wParam)); r && pb)
            if (ISpinnerControl* spin = GetISpinner(reinterpret_cast<HWND>(lParam))) {
                // The row supplies the parameter, so one line serves all six spinners. A bump
                // spinner at -250, for instance, stores -2.5.
                pb->SetValue(r->amount, curTime, FromPercent(spin->GetIVal()));
                spin->SetKeyBrackets(mtl->IsParamKeyFrame(r->amount, curTime));
                ReleaseISpinner(spin);
            }
        imp->MtlChanged();
        break;
    case CC_COLOR_CHANGE:
        if (const SurfaceRow* r = RowBy(&SurfaceRow::swatch, LOWORD(wParam)); r && pb)
            if (IColorSwatch* swatch = GetIColorSwatch(reinterpret_cast<HWND>(lParam))) {
                pb->SetValue(r->color, curTime, Color(swatch->GetColor()));
                // Asked after the colour is stored, as with the amounts, so that a key made by the
                // change shows its brackets at once.
                swatch->SetKeyBrackets(mtl->IsParamKeyFrame(r->color, curTime));
                ReleaseIColorSwatch(swatch);
                // Only the first two rows have a colour that shaders show in swatches of their
                // own. A change in the second also redraws the views; the extra light colour does
                // neither.
                if (r->follow == kFollowCs) mtl->UpdateShaderCsSwatches();
                if (r->follow == kFollowOs) {
                    mtl->UpdateShaderOsSwatches();
                    GetCOREInterface()->RedrawViews(curTime, REDRAW_NORMAL, nullptr);
                }
            }
        imp->MtlChanged();
        break;
    }
    return FALSE;
}

// The full refresh, used when the page opens and by ReloadDialog. Unlike UpdateSurfaceForTime it
// also sets the map names, all the switch boxes and the label of row 2.
void OstrelMtlDlg::LoadSurfaceRollup() {
    HWND hwnd = hSurfaceRollup;
    IParamBlock2* pb = mtl ? mtl->pblock : nullptr;
    if (!hwnd || !pb) return;
    for (const SurfaceRow& r : kSurfaceRows) {
        SetCheckBox(hwnd, r.onBox, pb->GetInt(r.on, curTime));
        // The environment row has no amount and is passed over. The switch box and map button
        // exist in all seven rows, so they need no such test.
        if (r.spin)
            SetSpinner(hwnd, r.spin, pb->GetFloat(r.amount, curTime),
                       mtl->IsParamKeyFrame(r.amount, curTime));
        if (r.swatch) ShowRowSwatch(hwnd, r, mtl, curTime);
        if (ICustButton* button = GetICustButton(GetDlgItem(hwnd, r.mapButton))) {
            Texmap* map = mtl->GetSubTexmap(r.subTex);
            // The button shows the map's full name, or the "no map" text when the slot is empty.
            button->SetText((map ? map->GetFullName() : Text(IDS_NO_MAP)).data());
            ReleaseICustButton(button);
        }
    }
    const int tx = pb->GetInt(omtl_use_Os_as_Tx_on, curTime);
    SetCheckBox(hwnd, IDC_OMTL_USE_OS_AS_TX, tx);
    SendDlgItemMessageA(hwnd, IDC_OMTL_OS_LABEL, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(Text(tx ? IDS_TRANSP_LABEL : IDS_OPACITY_LABEL).data()));
}

// Refreshes what is shown at t: amounts, colours and the one switch marked to follow time, that of
// the extra light. Map names, the other switches and the transparency box stay as
// LoadSurfaceRollup left them.
void OstrelMtlDlg::UpdateSurfaceForTime(TimeValue t) {
    HWND hwnd = hSurfaceRollup;
    IParamBlock2* pb = mtl ? mtl->pblock : nullptr;
    if (!hwnd || !pb) return;
    for (const SurfaceRow& r : kSurfaceRows) {
        if (r.switchFollowsTime) SetCheckBox(hwnd, r.onBox, pb->GetInt(r.on, t));
        if (r.spin) SetSpinner(hwnd, r.spin, pb->GetFloat(r.amount, t), mtl->IsParamKeyFrame(r.amount, t));
        if (r.swatch) ShowRowSwatch(hwnd, r, mtl, t);
    }
}

// Redraws this one swatch at curTime. The row is found by position, so kCsRow and kOsRow have to
// change if the first rows of the table are moved.
void OstrelMtlDlg::UpdateCsSwatch() {
    if (hSurfaceRollup && mtl && mtl->pblock)
        ShowRowSwatch(hSurfaceRollup, kSurfaceRows[kCsRow], mtl, curTime);
}

void OstrelMtlDlg::UpdateOsSwatch() {
    if (hSurfaceRollup && mtl && mtl->pblock)
        ShowRowSwatch(hSurfaceRollup, kSurfaceRows[kOsRow], mtl, curTime);
}

// Translates a map button's window into its sub-texmap index, or -1 for any other window. Null is
// refused first because GetDlgItem returns null for a control it cannot find, and the two would
// then compare equal.
int OstrelMtlDlg::FindSubTexFromHWND(HWND hwnd) {
    if (!hwnd || !hSurfaceRollup) return -1;
    for (const SurfaceRow& r : kSurfaceRows)
        if (GetDlgItem(hSurfaceRollup, r.mapButton) == hwnd) return r.subTex;
    return -1;
}
