// The stand-in's two homes of rollup pages: the material editor, which offers IMtlParams to the
// dialogs of materials and maps, and the command panel of the core interface.
#include <vector>
#include "host/interface.h"
#include "host/macrorec.h"
#include "host/testing/mtleditor.h"
#include "rollup_internal.h"
#include "ui_internal.h"

namespace hostui {
namespace {

ATOM g_editorAtom = 0, g_panelAtom = 0;
constexpr const char* kEditorClass = "HostMtlEditor";
constexpr const char* kCommandPanelClass = "HostCommandPanel";
constexpr int kWidth = 360, kHeight = 600;  // client area

// A top-level window whose client area is one rollup window. It starts hidden: the stand-in runs
// mostly under tests, and a program that wants it on screen shows it.
HWND CreateHome(const char* cls, const char* title, void* object, int x) {
    RECT rc = {0, 0, kWidth, kHeight};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
    AdjustWindowRect(&rc, style, FALSE);
    return CreateWindowExA(0, cls, title, style, x, 0, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                           nullptr, Module(), object);
}

RollupWindow* FillWithRollup(HWND home) {
    RECT rc;
    GetClientRect(home, &rc);
    return RollupWindow::Create(home, rc);
}

void FitRollup(HWND home, RollupWindow* rollup) {
    RECT rc;
    GetClientRect(home, &rc);
    if (rollup) MoveWindow(rollup->GetHWnd(), 0, 0, rc.right, rc.bottom, TRUE);
}

class CommandPanel {
public:
    static CommandPanel& Get() {
        static CommandPanel panel;
        return panel;
    }
    RollupWindow* Rollup() {
        if (!hwnd_ || !IsWindow(hwnd_)) {
            hwnd_ = CreateHome(kCommandPanelClass, "Command Panel", this, kWidth + 40);
            rollup_ = hwnd_ ? FillWithRollup(hwnd_) : nullptr;
        }
        return rollup_;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<CommandPanel*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
        switch (msg) {
        case WM_NCCREATE:
            SetObject(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            break;
        case WM_SIZE:
            if (self) FitRollup(hwnd, self->rollup_);
            return 0;
        case WM_CLOSE:
            return 0;  // the panel stays while the host runs
        case WM_DESTROY:
            if (self) self->hwnd_ = nullptr, self->rollup_ = nullptr;
            break;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

private:
    HWND hwnd_ = nullptr;
    RollupWindow* rollup_ = nullptr;
};

}  // namespace
}  // namespace hostui

using namespace hostui;

class MtlEditorWindow final : public IMtlParams {
public:
    MtlEditorWindow() {
        hwnd_ = CreateHome(kEditorClass, "Material Editor", this, 0);
        rollup_ = hwnd_ ? FillWithRollup(hwnd_) : nullptr;
    }
    ~MtlEditorWindow() {
        if (hwnd_) DestroyWindow(hwnd_);
    }

    void MtlChanged() override { ++changed_; }
    HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                       LPARAM param, DWORD flags, int category) override {
        return rollup_ ? rollup_->Append(hInst, dlgTemplate, dlgProc, title, param, flags, category)
                       : nullptr;
    }
    void DeleteRollupPage(HWND hRollup) override {
        if (rollup_) rollup_->Delete(hRollup);
    }
    BOOL IsRollupPanelOpen(HWND hRollup) override {
        return rollup_ && rollup_->IsPanelOpen(rollup_->GetPanelIndex(hRollup));
    }
    int GetRollupScrollPos() override { return rollup_ ? rollup_->GetScrollPos() : 0; }
    void SetRollupScrollPos(int pos) override {
        if (rollup_) rollup_->SetScrollPos(pos);
    }
    TimeValue GetTime() override { return GetCOREInterface()->GetTime(); }
    IRollupWindow* GetMtlEditorRollup() override { return rollup_; }

    HWND hwnd_ = nullptr;
    RollupWindow* rollup_ = nullptr;
    int changed_ = 0;
    std::vector<TestMtlEditor::TexmapButton> buttons_;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<MtlEditorWindow*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
        switch (msg) {
        case WM_NCCREATE:
            SetObject(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            break;
        case WM_SIZE:
            if (self) FitRollup(hwnd, self->rollup_);
            return 0;
        case WM_TEXMAP_BUTTON:
            if (self) self->buttons_.push_back({int(wParam), lParam});
            return 0;
        case WM_CLOSE:
            return 0;  // closed by its owner only
        case WM_DESTROY:
            if (self) self->hwnd_ = nullptr, self->rollup_ = nullptr;
            break;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
};

void hostui::RegisterEditorClasses() {
    g_editorAtom = RegisterHostClass(kEditorClass, &MtlEditorWindow::Proc, 0, 0);
    g_panelAtom = RegisterHostClass(kCommandPanelClass, &CommandPanel::Proc, 0, 0);
}

TestMtlEditor::TestMtlEditor() : editor_(new MtlEditorWindow) {}
TestMtlEditor::~TestMtlEditor() { delete editor_; }
HWND TestMtlEditor::GetHWnd() const { return editor_->hwnd_; }
IMtlParams* TestMtlEditor::Params() const { return editor_; }
int TestMtlEditor::MtlChangedCount() const { return editor_->changed_; }
const std::vector<TestMtlEditor::TexmapButton>& TestMtlEditor::TexmapButtons() const {
    return editor_->buttons_;
}

HWND Interface::AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                              LPARAM param, DWORD flags, int category) {
    RollupWindow* r = CommandPanel::Get().Rollup();
    return r ? r->Append(hInst, dlgTemplate, dlgProc, title, param, flags, category) : nullptr;
}

void Interface::DeleteRollupPage(HWND hRollup) {
    if (RollupWindow* r = CommandPanel::Get().Rollup()) r->Delete(hRollup);
}

IRollupWindow* Interface::GetCommandPanelRollup() { return CommandPanel::Get().Rollup(); }

void Interface::RollupMouseMessage(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (RollupWindow* r = RollupWindow::Containing(hDlg)) r->Mouse(hDlg, message, lParam);
}

MacroRecorder* Interface::GetMacroRecorder() {
    static MacroRecorder recorder;
    return &recorder;
}
