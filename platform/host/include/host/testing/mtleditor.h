// A material editor window, as the host opens one, for tests of material and map dialogs: its
// rollup window stacks the pages that the dialogs add through Params(), it counts MtlChanged
// and it keeps every texture-map button message (WM_TEXMAP_BUTTON) that reaches it. The window
// is hidden until someone shows it (ShowWindow on GetHWnd()).
#pragma once

#include <vector>
#include "host/mtlparams.h"

class HOSTAPI TestMtlEditor {
public:
    struct TexmapButton {
        int subTex;   // wParam
        LPARAM owner; // lParam: the material or map
    };

    TestMtlEditor();
    ~TestMtlEditor();
    TestMtlEditor(const TestMtlEditor&) = delete;
    TestMtlEditor& operator=(const TestMtlEditor&) = delete;

    // The editor window: the hwMtlEdit of CreateParamDlg.
    HWND GetHWnd() const;
    IMtlParams* Params() const;
    int MtlChangedCount() const;
    // Posted messages arrive when the test pumps messages (PumpMessages, host/testing/ui.h).
    const std::vector<TexmapButton>& TexmapButtons() const;

private:
    class MtlEditorWindow* editor_;
};

// One editor on screen for every test of a program that needs a shown one: Wine takes seconds
// to take a visible window down. Made at the first call and kept to the program's end.
inline TestMtlEditor& SharedMtlEditor() {
    static TestMtlEditor* editor = [] {
        auto* e = new TestMtlEditor;
        ShowWindow(e->GetHWnd(), SW_SHOWNA);
        return e;
    }();
    return *editor;
}
