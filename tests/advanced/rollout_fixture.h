// What the tests of the manager's rollup and of the generators' rollouts share: a material as it
// is made (the default shader, the Phong highlight, a manager and both generators) in the one
// material editor on screen, and the editor's pages taken down after each test.
#pragma once

#include <string>
#include <vector>
#include "fixtures.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "host/testing/ui.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/gen_dlg.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/rollout_ids.h"
#include "materials/advanced/texmap_mgr_dlg.h"
#include "tests/common/rollout_actions.h"
#include "tests/common/rollout_controls.h"

class EditorRolloutTest : public AdvancedTest {
public:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    static IRollupWindow* Rollup() { return Editor().Params()->GetMtlEditorRollup(); }

    void SetUp() override {
        AdvancedTest::SetUp();
        mtl = NewDefaultMtl();
        mgr = mtl->GetTexmapMgr();
        refl = mtl->GetReflectGen();
        refr = mtl->GetRefractGen();
    }
    void TearDown() override {
        DeletePages();
        if (mtl) mtl->DeleteMe();
        PumpMessages();
        AdvancedTest::TearDown();
    }

    // A material with the default shader and the Phong highlight, its manager and generators.
    static OstrelMtl* NewDefaultMtl() {
        OstrelMtl* m = NewMtl();
        m->ReplaceReference(kBaseShaderRef, Make<OMaxShaderBase>(GetDefaultShaderDesc()));
        m->ReplaceReference(kHighlightShaderRef, Make<OMaxShaderBase>(GetPhongHighlightDesc()));
        m->ReplaceReference(kTexmapMgrRef, TexmapMgr::Create(m));
        m->ReplaceReference(kReflectGenRef, ReflectGen::Create());
        m->ReplaceReference(kRefractGenRef, RefractGen::Create());
        return m;
    }
    static void DeletePages() {
        while (Rollup()->GetNumPanels() > 0)
            Editor().Params()->DeleteRollupPage(Rollup()->GetPanelDlg(0));
        PumpMessages();
    }
    // The page of dialog opened and scrolled to the top of the editor, where the screen shows it.
    static void ShowPage(HWND dialog) {
        Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(dialog), TRUE);
        RECT page, panel;
        GetWindowRect(GetParent(dialog), &page);
        GetWindowRect(Rollup()->GetHWnd(), &panel);
        Rollup()->SetScrollPos(Rollup()->GetScrollPos() + page.top - panel.top);
        UpdateWindow(Editor().GetHWnd());
        PumpMessages();
    }
    // The editor's texture-map messages that arrived since count of them.
    static std::vector<TestMtlEditor::TexmapButton> ButtonsSince(size_t count) {
        const auto& all = Editor().TexmapButtons();
        return {all.begin() + ptrdiff_t(count), all.end()};
    }
    static TestTexmap* NamedMap(const char* name) {
        auto* m = new TestTexmap;
        m->SetName(TSTR(name));
        return m;
    }

    OstrelMtl* mtl = nullptr;
    TexmapMgr* mgr = nullptr;
    ReflectGen* refl = nullptr;
    RefractGen* refr = nullptr;
};
