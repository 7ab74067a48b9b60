// The rollup window behind the command panel and the material editor.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "host/rollup.h"

namespace hostui {

class RollupWindow final : public IRollupWindow {
public:
    // A rollup window as a child of parent, filling rc; it lives as long as its window.
    static RollupWindow* Create(HWND parent, const RECT& rc);
    // The rollup window whose page holds hwnd (a page dialog or a window inside one).
    static RollupWindow* Containing(HWND hwnd);

    HWND Append(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param,
                DWORD flags, int category);
    void Delete(HWND dlg);
    // Mouse messages of a window inside a page: a left drag scrolls the panel.
    void Mouse(HWND from, UINT msg, LPARAM lParam);

    HWND GetHWnd() override { return hwnd_; }
    int GetNumPanels() override { return int(pages_.size()); }
    HWND GetPanelDlg(int index) override;
    int GetPanelIndex(HWND dlg) override;
    IRollupPanel* GetPanel(HWND dlg) override;
    void SetPanelTitle(int index, const char* title) override;
    void SetPanelOpen(int index, BOOL isOpen) override;
    BOOL IsPanelOpen(int index) override;
    void SetPageDlgHeight(int index, int height) override;
    int GetPageDlgHeight(int index) override;
    void OpenAll() override;
    void CloseAll() override;
    int GetScrollPos() override { return scroll_; }
    void SetScrollPos(int pos) override;
    BOOL RegisterRollupCallback(IRollupCallback* callback) override;
    void UnRegisterRollupCallback(IRollupCallback* callback) override;

    struct Page;

private:
    explicit RollupWindow(HWND hwnd);
    ~RollupWindow();
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    friend void RegisterRollupClasses();

    Page* PageAt(int index) const;
    int IndexOf(const Page* page) const;
    void Layout();
    void Scroll(UINT code);
    void DropPage(Page* page, POINT inPanel);
    void SetAllOpen(bool open);

    HWND hwnd_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<IRollupCallback*> callbacks_;
    int scroll_ = 0;
    bool handScroll_ = false;
    bool dying_ = false;
    int handY_ = 0, handStart_ = 0;
};

} // namespace hostui
