// What the generators' rollout procedures share: the messages, the map buttons with their drag
// and drop, the lists, the enabling rules, the curve window and the preview.
#include "gen_dlg.h"

#include "host/custcont.h"
#include "host/interface.h"
#include "host/mtlparams.h"
#include "ostrelmtl.h"
#include "rollout_ids.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

bool Contains(const int* ids, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}

TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

} // namespace

namespace generator {

void RefreshRollout(IParamBlock2* pb) {
    IParamMap2* map = pb ? pb->GetMap() : nullptr;
    // A block has a map only while it is shown somewhere, and a map without a window has no
    // controls to bring up to date.
    if (!map || !map->GetHWnd()) return;
    // The cast lets only this family of procedures through; a map with another user procedure, or
    // none, is left alone.
    if (auto* proc = dynamic_cast<GenParamsDlgProc*>(map->GetUserDlgProc()))
        proc->Refresh(map, GetCOREInterface()->GetTime());
}

} // namespace generator

INT_PTR GenParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                  LPARAM lParam) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!pb) return FALSE;
    // TakeGenerator keeps the previous generator when the owner is of another kind. Clearing it
    // here stops this message from acting on the generator of whichever rollout was served last.
    if (!TakeGenerator(pb->GetOwner())) thing = nullptr;
    // Messages of a window on its way out leave the procedure without one.
    hRollout = msg == WM_DESTROY || msg == WM_NCDESTROY ? nullptr : hWnd;
    switch (msg) {
    case WM_INITDIALOG:
        InitDADMgr(hWnd);
        UpdateRollout(map, t, TRUE);
        return TRUE;
    case WM_DESTROY:
        Destroyed();
        // The curve window is only hidden, and the generator keeps its control, so the curve
        // button can show it again later.
        if (ICurveCtl* curves = Curves()) {
            ORGBCurveCtl wrapper(curves);
            wrapper.Hide();
        }
        return FALSE;
    case WM_DRAWITEM: {
        OGradCtl gradient(Curves());
        gradient.Paint(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), PreviewFlags(), PreviewColor(pb, t));
        return TRUE;
    }
    case WM_COMMAND:
        return Command(map, t, LOWORD(wParam), HIWORD(wParam));
    case CC_COLOR_CHANGE:
        ColorChanged(LOWORD(wParam));
        return FALSE;
    // An edit in the curve window changes what the gradient shows, so each of these messages leads
    // to a repaint of the preview.
    case WM_CURVE_SELECT:
    case WM_CURVE_POINT_CHANGED:
    case WM_CURVE_TANGENT_CHANGED:
    case WM_CURVE_POINT_DELETED:
        InvalidatePreview();
        return TRUE;
    default:
        return FALSE;
    }
}

// Tries the refresh ids, the list button, the map buttons and the curve button in that order, and
// the first match ends the search. An id listed among the refresh ids therefore never reaches a
// later branch. FALSE means the command belongs to none of them.
INT_PTR GenParamsDlgProc::Command(IParamMap2* map, TimeValue t, int id, int code) {
    if (Contains(controls.refreshIds, controls.numRefreshIds, id)) {
        UpdateRollout(map, t, FALSE);
        return TRUE;
    }
    if (id == controls.listButton) {
        if (thing) ExcludeList()->ProcessButtonMessage(code);
        return TRUE;
    }
    for (int i = 0; i < controls.numButtons; ++i)
        if (controls.buttons[i].id == id) {
            PostMapButton(controls.buttons[i].subMap);
            return TRUE;
        }
    if (id == controls.curveButton) {
        ICurveCtl* curves = Curves();
        // Curves are made on first use. MakeCurves works through the generator pointer, hence the
        // test of thing before the call.
        if (!curves && thing) curves = MakeCurves(t);
        if (curves) {
            ORGBCurveCtl wrapper(curves);
            wrapper.Show(hRollout);
        }
        return TRUE;
    }
    return FALSE;
}

void GenParamsDlgProc::PostMapButton(int subMap) {
    // The index is the owner material's: without an owner, or an editor to ask, there is none.
    OstrelMtl* owner = thing ? Owner() : nullptr;
    HWND editor = thing ? EditorWindow() : nullptr;
    if (!owner || !editor) return;
    // The message is posted, so the editor handles it after this procedure has returned, when the
    // shared object may already serve another rollout; that is why the owner travels with it. If
    // the generator's first map has index 3 in the owner, its sub-map 1 is sent as 4.
    PostMessageA(editor, WM_TEXMAP_BUTTON, WPARAM(FirstMapIndex(owner) + subMap),
                 reinterpret_cast<LPARAM>(owner));
}

void GenParamsDlgProc::SetThing(ReferenceTarget* m) {
    if (!m) return;
    auto* gen = dynamic_cast<MtlBase*>(m);
    IParamBlock2* pb = gen ? gen->GetParamBlock(0) : nullptr;
    IParamMap2* map = pb ? pb->GetMap() : nullptr;
    // The map is tested first, so a generator whose block has no parameter map does not replace
    // the current one.
    if (!map || !TakeGenerator(gen)) return;
    UpdateRollout(map, GetCOREInterface()->GetTime(), FALSE);
}

void GenParamsDlgProc::Refresh(IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!pb || !map->GetHWnd() || !TakeGenerator(pb->GetOwner())) return;
    // This call does not come from a window message, so hRollout may still name another rollout;
    // it must be set before UpdateRollout looks up controls in it.
    hRollout = map->GetHWnd();
    UpdateRollout(map, t, FALSE);
}

// Map buttons.

void GenParamsDlgProc::InitDADMgr(HWND hWnd) {
    for (int i = 0; i < controls.numButtons; ++i)
        if (ICustButton* button = GetICustButton(GetDlgItem(hWnd, controls.buttons[i].id))) {
            button->SetDADMgr(this);
            // Each button interface obtained from GetICustButton has to be given back; controls
            // that yield none are skipped by the condition.
            ReleaseICustButton(button);
        }
}

void GenParamsDlgProc::UpdateMapButtons(HWND hWnd) {
    for (int i = 0; i < controls.numButtons; ++i)
        if (ICustButton* button = GetICustButton(GetDlgItem(hWnd, controls.buttons[i].id))) {
            Texmap* map = thing ? thing->GetSubTexmap(controls.buttons[i].subMap) : nullptr;
            // The text is a temporary that lives until the end of this statement, so its data
            // pointer must not be kept beyond the SetText call.
            button->SetText((map ? map->GetFullName() : Text(IDS_NO_MAP)).data());
            ReleaseICustButton(button);
        }
}

int GenParamsDlgProc::SubMapOf(HWND hwnd) {
    // Only the buttons of the rollout whose generator this is.
    if (!hwnd || !hRollout || GetParent(hwnd) != hRollout) return -1;
    const int id = GetDlgCtrlID(hwnd);
    for (int i = 0; i < controls.numButtons; ++i)
        if (controls.buttons[i].id == id) return controls.buttons[i].subMap;
    // The result is -1 because 0 can be a real sub-map index; callers test the sign before using
    // it.
    return -1;
}

BOOL GenParamsDlgProc::OkToDrop(ReferenceTarget* dropThis, HWND hfrom, HWND hto, POINT, SClass_ID type,
                                BOOL) {
    // Dropping a button's map back onto the same button is refused. The target is not looked up
    // here; Drop ignores a window that is not one of this rollout's map buttons.
    if (hfrom == hto) return FALSE;
    return type == TEXMAP_CLASS_ID && dynamic_cast<Texmap*>(dropThis) != nullptr;
}

ReferenceTarget* GenParamsDlgProc::GetInstance(HWND hwnd, POINT, SClass_ID) {
    const int subMap = SubMapOf(hwnd);
    return subMap >= 0 && thing ? thing->GetSubTexmap(subMap) : nullptr;
}

void GenParamsDlgProc::Drop(ReferenceTarget* dropThis, HWND hwnd, POINT, SClass_ID, DADMgr*, BOOL) {
    auto* map = dynamic_cast<Texmap*>(dropThis);
    const int subMap = SubMapOf(hwnd);
    if (!map || subMap < 0 || !thing) return;
    // The map is set before the labels are refreshed, because UpdateMapButtons reads the names
    // back from the generator.
    thing->SetSubTexmap(subMap, map);
    UpdateMapButtons(hRollout);
}

// Lists, rules, curves.

void GenParamsDlgProc::FillLists(IParamBlock2* pb, TimeValue t) {
    for (int i = 0; i < controls.numLists; ++i) {
        const ListItems& list = controls.lists[i];
        HWND combo = GetDlgItem(hRollout, list.id);
        // Emptying the list first lets it be filled again without doubling its items.
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (int k = 0; k < list.count; ++k)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(list.items[k]).data()));
        // The parameter's value serves directly as the item index, so the order of the table must
        // match the parameter's values: 0 selects the first item, 2 the third. An index past the
        // end leaves the list with no selection.
        SendMessageA(combo, CB_SETCURSEL, WPARAM(pb->GetInt(list.param, t)), 0);
    }
}

void GenParamsDlgProc::UpdateExcludeList(BOOL traced) {
    if (!thing) return;
    OsExcludeList* list = ExcludeList();
    // The list is tied to the current rollout window before its controls are updated, since each
    // generator has its own list while this procedure moves between rollouts.
    list->InitUI(hRollout);
    list->UpdateUI(traced);
}

void GenParamsDlgProc::ApplyRules(IParamMap2* map, const EnableRule* rules, int count, unsigned state) {
    for (int i = 0; i < count; ++i) {
        const EnableRule& rule = rules[i];
        // A state of kTraced and kCurve is 1 + 16 = 17: a rule on kCurve gives 17 & 16 = 16 and
        // enables its control, while one on kDecay gives 17 & 8 = 0 and disables it. Rules run in
        // table order, so the last one for a control wins.
        const BOOL on = (state & rule.when) != 0;
        switch (rule.kind) {
        case kMapParam:
            map->Enable(ParamID(rule.id), on);
            break;
        case kWindow:
            EnableWindow(GetDlgItem(hRollout, rule.id), on);
            break;
        case kCustButton:
            if (ICustButton* button = GetICustButton(GetDlgItem(hRollout, rule.id))) {
                button->Enable(on);
                ReleaseICustButton(button);
            }
            break;
        }
    }
}

void GenParamsDlgProc::ShowCurveControls(BOOL customType, BOOL inUse, TimeValue t) {
    if (inUse && thing && !Curves()) MakeCurves(t);
    EnableWindow(GetDlgItem(hRollout, controls.curveButton), inUse);
    // Visibility follows customType while the button's enabling follows inUse, so a custom curve
    // that is not in use still shows its button, greyed out.
    for (int id : {controls.curveButton, controls.preview})
        ShowWindow(GetDlgItem(hRollout, id), customType ? SW_SHOW : SW_HIDE);
}

void GenParamsDlgProc::InvalidatePreview() {
    // The background is not erased; the gradient is painted again when the resulting WM_DRAWITEM
    // reaches DlgProc.
    if (HWND preview = GetDlgItem(hRollout, controls.preview)) InvalidateRect(preview, nullptr, FALSE);
}
