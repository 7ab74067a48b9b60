// The stand-in's homes of rollup pages: the material editor, which offers IMtlParams to the
// dialogs of materials and maps, the render-effects dialog, which offers IRendParams to effects,
// and the command panel of the core interface.
#include <vector>
#include "host/interface.h"
#include "host/macrorec.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/effects.h"
#include "host/testing/mtleditor.h"
#include "rollup_internal.h"
#include "ui_internal.h"

namespace hostui {
namespace {

constexpr const char* kEditorClass = "HostMtlEditor";
constexpr const char* kEffectsClass = "HostRenderEffects";
constexpr const char* kCommandPanelClass = "HostCommandPanel";
constexpr int kWidth = 360, kHeight = 600; // client area

// A top-level window whose client area is one rollup window. It starts hidden: the stand-in runs
// mostly under tests, and a program that wants it on screen shows it. Closing it from its frame
// does nothing: its owner ends it.
class RollupHome {
public:
    HWND hwnd_ = nullptr;
    RollupWindow* rollup_ = nullptr;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<RollupHome*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
        switch (msg) {
        case WM_NCCREATE:
            SetObject(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            break;
        case WM_SIZE:
            if (self && self->rollup_) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                MoveWindow(self->rollup_->GetHWnd(), 0, 0, rc.right, rc.bottom, TRUE);
            }
            return 0;
        case WM_CLOSE:
            return 0;
        case WM_DESTROY:
            if (self) self->hwnd_ = nullptr, self->rollup_ = nullptr;
            break;
        default:
            if (self && self->Handle(msg, wParam, lParam)) return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

protected:
    virtual ~RollupHome() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    // Pages added to the rollup window and removed from it.
    HWND AddPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title, LPARAM param,
                 DWORD flags, int category) {
        return rollup_ ? rollup_->Append(hInst, dlgTemplate, dlgProc, title, param, flags, category)
                       : nullptr;
    }
    void DeletePage(HWND hRollup) {
        if (rollup_) rollup_->Delete(hRollup);
    }
    void Open(const char* cls, const char* title, int x) {
        RECT rc = {0, 0, kWidth, kHeight};
        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
        AdjustWindowRect(&rc, style, FALSE);
        hwnd_ = CreateWindowExA(0, cls, title, style, x, 0, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                                nullptr, Module(), this);
        if (!hwnd_) return;
        GetClientRect(hwnd_, &rc);
        rollup_ = RollupWindow::Create(hwnd_, rc);
    }
    // Messages of the window the home has for itself; true when handled.
    virtual bool Handle(UINT /*msg*/, WPARAM, LPARAM) { return false; }
};

// The command panel stays while the host runs, and is made again should its window go. It is
// never destroyed: at process end its pages' procedures may live in modules already unloaded.
class CommandPanel final : public RollupHome {
public:
    static RollupWindow* Rollup() {
        static CommandPanel* panel = new CommandPanel;
        if (!panel->hwnd_ || !IsWindow(panel->hwnd_))
            panel->Open(kCommandPanelClass, "Command Panel", kWidth + 40);
        return panel->rollup_;
    }
};

} // namespace
} // namespace hostui

using namespace hostui;

class MtlEditorWindow final : public RollupHome, public IMtlParams {
public:
    MtlEditorWindow() { Open(kEditorClass, "Material Editor", 0); }

    void MtlChanged() override { ++changed_; }
    HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                       LPARAM param, DWORD flags, int category) override {
        return AddPage(hInst, dlgTemplate, dlgProc, title, param, flags, category);
    }
    void DeleteRollupPage(HWND hRollup) override { DeletePage(hRollup); }
    BOOL IsRollupPanelOpen(HWND hRollup) override {
        return rollup_ && rollup_->IsPanelOpen(rollup_->GetPanelIndex(hRollup));
    }
    int GetRollupScrollPos() override { return rollup_ ? rollup_->GetScrollPos() : 0; }
    void SetRollupScrollPos(int pos) override {
        if (rollup_) rollup_->SetScrollPos(pos);
    }
    TimeValue GetTime() override { return GetCOREInterface()->GetTime(); }
    IRollupWindow* GetMtlEditorRollup() override { return rollup_; }

    int changed_ = 0;
    std::vector<TestMtlEditor::TexmapButton> buttons_;

private:
    bool Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != WM_TEXMAP_BUTTON) return false;
        buttons_.push_back({int(wParam), lParam});
        return true;
    }
};

class RenderEffectsWindow final : public RollupHome, public IRendParams {
public:
    RenderEffectsWindow() { Open(kEffectsClass, "Render Effects", 2 * (kWidth + 40)); }

    TimeValue GetTime() override { return GetCOREInterface()->GetTime(); }
    HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                       LPARAM param, DWORD flags, int category) override {
        return AddPage(hInst, dlgTemplate, dlgProc, title, param, flags, category);
    }
    void DeleteRollupPage(HWND hRollup) override { DeletePage(hRollup); }
};

void hostui::RegisterEditorClasses() {
    RegisterHostClass(kEditorClass, &RollupHome::Proc, 0, 0);
    RegisterHostClass(kEffectsClass, &RollupHome::Proc, 0, 0);
    RegisterHostClass(kCommandPanelClass, &RollupHome::Proc, 0, 0);
}

TestMtlEditor::TestMtlEditor() : editor_(new MtlEditorWindow) {}
TestMtlEditor::~TestMtlEditor() { delete editor_; }
HWND TestMtlEditor::GetHWnd() const { return editor_->hwnd_; }
IMtlParams* TestMtlEditor::Params() const { return editor_; }
int TestMtlEditor::MtlChangedCount() const { return editor_->changed_; }
const std::vector<TestMtlEditor::TexmapButton>& TestMtlEditor::TexmapButtons() const {
    return editor_->buttons_;
}

TestRenderEffects::TestRenderEffects() : dialog_(new RenderEffectsWindow) {}
TestRenderEffects::~TestRenderEffects() { delete dialog_; }
HWND TestRenderEffects::GetHWnd() const { return dialog_->hwnd_; }
IRendParams* TestRenderEffects::Params() const { return dialog_; }
IRollupWindow* TestRenderEffects::Rollup() const { return dialog_->rollup_; }

HWND Interface::AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                              LPARAM param, DWORD flags, int category) {
    RollupWindow* r = CommandPanel::Rollup();
    return r ? r->Append(hInst, dlgTemplate, dlgProc, title, param, flags, category) : nullptr;
}

void Interface::DeleteRollupPage(HWND hRollup) {
    if (RollupWindow* r = CommandPanel::Rollup()) r->Delete(hRollup);
}

IRollupWindow* CommandPanelRollup() { return CommandPanel::Rollup(); }

void Interface::RollupMouseMessage(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (RollupWindow* r = RollupWindow::Containing(hDlg)) r->Mouse(hDlg, message, lParam);
}

MacroRecorder* Interface::GetMacroRecorder() {
    static MacroRecorder recorder;
    return &recorder;
}
