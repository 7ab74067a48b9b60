// What the tests of the generators' rollouts share: a generator's rollout opened in the
// material editor as the material's dialog opens it, and what its controls show.
#pragma once

#include <vector>
#include "materials/advanced/shared/lock_bracket.h"
#include "rollout_fixture.h"

class GenRolloutTest : public EditorRolloutTest {
protected:
    void TearDown() override {
        for (IAutoMParamDlg* d : dialogs)
            if (d) d->DeleteThis();
        dialogs.clear();
        PumpMessages();
        EditorRolloutTest::TearDown();
    }
    // The generator's rollout, opened; its window is rollout.
    IAutoMParamDlg* Open(MtlBase* gen) {
        auto* d = dynamic_cast<IAutoMParamDlg*>(gen->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        dialogs.push_back(d);
        rollout = d->GetMap(0)->GetHWnd();
        Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(rollout), TRUE);
        PumpMessages();
        return d;
    }
    void Close(IAutoMParamDlg* d) {
        for (IAutoMParamDlg*& held : dialogs)
            if (held == d) held = nullptr;
        d->DeleteThis();
        PumpMessages();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }
    BOOL Enabled(int id) const { return IsWindowEnabled(Item(id)); }
    bool Shown(int id) const { return (GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    static std::string ComboText(HWND list, int i) {
        char text[128] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The user's pick in a list of the rollout.
    void Choose(int id, int entry) const { ChooseEntry(Item(id), entry); }

    std::vector<IAutoMParamDlg*> dialogs;
    HWND rollout = nullptr;
};
