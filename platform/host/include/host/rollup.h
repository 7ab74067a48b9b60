// Rollup windows: the host's scrolling panels (the command panel, the material editor) that
// stack rollup pages. A page is a title bar over a dialog made from a module's template with the
// module's dialog procedure; the procedure gets the page's param in WM_INITDIALOG and keeps its
// own data in the dialog window (GWLP_USERDATA). Clicking the title opens or closes the page.
#pragma once

#include <windows.h>
#include "host/classid.h"
#include "host/hostapi.h"

// AddRollupPage flags.
enum : DWORD { APPENDROLL_CLOSED = 1 };

// Pages are kept in ascending category; pages of one category in the order they were added.
enum : int { ROLLUP_CAT_SYSTEM = 2000, ROLLUP_CAT_STANDARD = 4000, ROLLUP_CAT_CUSTATTRIB = 6000 };

class IRollupPanel {
public:
    // The page's dialog.
    virtual HWND GetHWnd() = 0;
    virtual int GetIndex() = 0;

protected:
    ~IRollupPanel() = default;
};

// What the owner of a panel's pages may take over from the panel.
class IRollupCallback {
public:
    virtual void* GetInterface(ULONG /*id*/) { return nullptr; }
    // A page was dragged onto another; TRUE when handled, and the panel then moves nothing.
    virtual BOOL HandleDrop(IRollupPanel* /*src*/, IRollupPanel* /*target*/, bool /*before*/) {
        return FALSE;
    }
    // The class whose page order the panel may remember; FALSE when there is none.
    virtual BOOL GetEditObjClassID(SClass_ID& /*sid*/, Class_ID& /*cid*/) { return FALSE; }
    // TRUE when the owner opened or closed the pages itself.
    virtual BOOL HandleOpenAll() { return FALSE; }
    virtual BOOL HandleCloseAll() { return FALSE; }

protected:
    ~IRollupCallback() = default;
};

class IRollupWindow {
public:
    virtual HWND GetHWnd() = 0;
    virtual int GetNumPanels() = 0;
    // The dialog of page index, or nullptr.
    virtual HWND GetPanelDlg(int index) = 0;
    // The index of the page whose dialog is dlg, or -1.
    virtual int GetPanelIndex(HWND dlg) = 0;
    virtual IRollupPanel* GetPanel(HWND dlg) = 0;
    virtual void SetPanelTitle(int index, const char* title) = 0;
    virtual void SetPanelOpen(int index, BOOL isOpen) = 0;
    virtual BOOL IsPanelOpen(int index) = 0;
    // The height of a page's dialog in pixels, which sets how much of it an open page shows.
    virtual void SetPageDlgHeight(int index, int height) = 0;
    virtual int GetPageDlgHeight(int index) = 0;
    // Opens or closes every page, unless a registered callback takes that over.
    virtual void OpenAll() = 0;
    virtual void CloseAll() = 0;
    // The scroll position in pixels, kept between 0 and the height that does not fit.
    virtual int GetScrollPos() = 0;
    virtual void SetScrollPos(int pos) = 0;
    virtual BOOL RegisterRollupCallback(IRollupCallback* callback) = 0;
    virtual void UnRegisterRollupCallback(IRollupCallback* callback) = 0;

protected:
    ~IRollupWindow() = default;
};
