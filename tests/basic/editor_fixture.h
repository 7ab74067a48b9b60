// The basic material's editor dialog in the host's test material editor: opening and closing
// it as the editor does, what a control shows, and the user's actions as window messages.
#pragma once

#include <string>
#include <vector>
#include "basic_fixture.h"
#include "distinctive_mtl.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "materials/basic/shared/dialog_values.h"
#include "materials/basic/shared/lock_buttons.h"
#include "raymtl_dlg.h"
#include "raymtl_dlg_ids.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/rollout_controls.h"

inline constexpr ULONG kAllRolloutsOpen = RAYMTL_ROLLUP_BASIC_OPEN | RAYMTL_ROLLUP_EXTENDED_OPEN |
                                          RAYMTL_ROLLUP_RAYTRACER_OPEN | RAYMTL_ROLLUP_MAPS_OPEN |
                                          RAYMTL_ROLLUP_DYNAMICS_OPEN;

class EditorTest : public BasicMtlTest {
public:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    static IRollupWindow* Rollup() { return Editor().Params()->GetMtlEditorRollup(); }

    void SetUp() override {
        BasicMtlTest::SetUp();
        blockLog.ReplaceReference(0, mtl->pblock);
        mapsLog.ReplaceReference(0, mtl->maps);
    }
    void TearDown() override {
        Close();
        blockLog.DeleteAllRefsFromMe();
        mapsLog.DeleteAllRefsFromMe();
        BasicMtlTest::TearDown();
    }

    // The change messages the material sent of itself since the logs were cleared: what its
    // dependent heard less what its block and its maps passed on.
    int OwnChanges() const { return listener.Changes() - blockLog.Changes() - mapsLog.Changes(); }
    void ClearLogs() {
        listener.messages.clear();
        blockLog.messages.clear();
        mapsLog.messages.clear();
    }

    // The dialog as the editor opens it for the material, rollouts open as its flags say.
    void Open() {
        dlg = static_cast<RayMtlDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        PumpMessages();
        changedAtOpen = Editor().MtlChangedCount();
    }
    void OpenAll() {
        mtl->SetFlag(kAllRolloutsOpen, TRUE);
        Open();
    }
    // The editor frees the dialog, then takes its pages down.
    void Close() {
        if (dlg) dlg->DeleteThis();
        dlg = nullptr;
        DeletePages();
    }
    static void DeletePages() {
        while (Rollup()->GetNumPanels() > 0)
            Editor().Params()->DeleteRollupPage(Rollup()->GetPanelDlg(0));
        PumpMessages();
    }

    HWND Window(RayRollout r) const { return dlg->hRollout[r]; }
    HWND Item(RayRollout r, int id) const { return GetDlgItem(Window(r), id); }
    int MtlChanges() const { return Editor().MtlChangedCount() - changedAtOpen; }

    // What a control shows: an edit's text ("hidden" when it is not shown); "checked",
    // "unchecked" or "indeterminate" for a button; a custom button's text with " in" while
    // pressed in; a swatch's colour as RRGGBB; "sel n" for a list; any other window's text.
    std::string State(RayRollout r, int id) const {
        HWND w = Item(r, id);
        if (!w) return "(none)";
        if (!IsWindowVisible(w) && IsWindowVisible(Window(r))) return "hidden";
        return ControlState(w);
    }
    BOOL Enabled(RayRollout r, int id) const { return IsWindowEnabled(Item(r, id)); }

    // Typing into an edit and pressing return.
    void Type(RayRollout r, int editId, const char* text) const {
        HWND edit = Item(r, editId);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        for (const char* c = text; *c; ++c)
            SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)*c), 1);
        SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    }
    void Click(RayRollout r, int id) const {
        HWND w = Item(r, id);
        RECT rc;
        GetClientRect(w, &rc);
        SendMouse(w, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
        SendMouse(w, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2);
    }
    // What a list does when the user picks an entry: the selection, then the notice.
    void Choose(RayRollout r, int listId, int entry) const {
        HWND list = Item(r, listId);
        SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
        SendMessageA(Window(r), WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    // The picker's OK on a swatch: its final colour change.
    void PickColor(RayRollout r, int swatchId, COLORREF c) const {
        IColorSwatch* s = GetIColorSwatch(Item(r, swatchId));
        ASSERT_NE(s, nullptr);
        s->SetColor(c, TRUE);
        ReleaseIColorSwatch(s);
    }
    // The upper arrow of a spinner, pressed and let go.
    void ArrowUp(RayRollout r, int spin) const {
        HWND s = Item(r, spin);
        SendMouse(s, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
        SendMouse(s, WM_LBUTTONUP, 3, 1);
    }

    RayMtlDlg* dlg = nullptr;
    Listener blockLog, mapsLog;
    int changedAtOpen = 0;
};
