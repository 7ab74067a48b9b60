// What the tests of the material's editor dialog share: the material of the rollout tests (the
// default shader, the Phong highlight, a manager, both generators) opened in the one material
// editor on screen as the host opens it, the pick shaders and two named base shaders in the class directory,
// and the user's actions on the dialog's rollups as window messages.
#pragma once

#include <string>
#include <vector>
#include "host/interface.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/views.h"
#include "host/testing/ui.h"
#include "materials/advanced/mtl_dlg.h"
#include "materials/advanced/mtl_dlg_ids.h"
#include "named_shaders.h"
#include "pick_shaders.h"
#include "rollout_fixture.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/rollout_actions.h"
#include "tests/common/rollout_controls.h"

class MtlDlgTest : public EditorRolloutTest {
public:
    static constexpr int kPickDll = 1403;

    void SetUp() override {
        EditorRolloutTest::SetUp();
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        for (PickShaderDesc* d : kPickShaderDescs)
            dir.AddClass(d, kPickDll);
        for (NamedShaderDesc* d : {&baseADesc, &baseBDesc})
            dir.AddClass(d, kPickDll);
        PickRecord().clear();
        ClearViewRedraws();
    }
    void TearDown() override {
        Close();
        EditorRolloutTest::TearDown();
        mtl = nullptr;
        GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kPickDll);
    }

    // The dialog as the editor opens it, its posted messages handled.
    void Open() {
        dlg = static_cast<OstrelMtlDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        PumpMessages();
        changedAtOpen = Editor().MtlChangedCount();
        redrawsAtOpen = ViewRedraws().size();
    }
    // The editor frees the dialog, then takes down whatever pages are left.
    void Close() {
        if (dlg) dlg->DeleteThis();
        dlg = nullptr;
        DeletePages();
    }

    // A new shader of the class as the material's shader `which`, before the dialog opens.
    void UseShader(int which, ClassDesc2* desc) {
        mtl->SetShader(which, static_cast<OMaxShaderBase*>(desc->Create(FALSE)), REBUILD_KEEP_BY_NAME);
    }

    // The editor's page titles, top to bottom.
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < Rollup()->GetNumPanels(); ++i)
            titles.push_back(TextOf(GetParent(Rollup()->GetPanelDlg(i))));
        return titles;
    }
    static BOOL IsOpen(HWND page) { return Editor().Params()->IsRollupPanelOpen(page); }

    HWND Base(int id) const { return GetDlgItem(dlg->hBaseRollup, id); }
    HWND Highlight(int id) const { return GetDlgItem(dlg->hHighlightRollup, id); }
    HWND Surface(int id) const { return GetDlgItem(dlg->hSurfaceRollup, id); }
    static int Selection(HWND list) { return int(SendMessageA(list, CB_GETCURSEL, 0, 0)); }
    static std::string Entry(HWND list, int i) {
        char text[256] = "";
        if (SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) return "(long)";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static std::vector<std::string> Entries(HWND list) {
        std::vector<std::string> names;
        const int n = int(SendMessageA(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            names.push_back(Entry(list, i));
        return names;
    }
    // The user picks the entry of that name (or index -1: the list loses its selection) and the
    // editor handles what was posted.
    static void Pick(HWND list, const char* name) {
        const int i =
            name ? int(SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)))
                 : -1;
        ChooseEntry(list, i);
        PumpMessages();
    }
    // The user sets a spinner to v as typing into its edit does.
    static void Spin(HWND edit, int v) { TypeInto(edit, std::to_string(v).c_str()); }

    int MtlChanges() const { return Editor().MtlChangedCount() - changedAtOpen; }
    size_t Redraws() const { return ViewRedraws().size() - redrawsAtOpen; }

    OstrelMtlDlg* dlg = nullptr;
    int changedAtOpen = 0;
    size_t redrawsAtOpen = 0;
};
