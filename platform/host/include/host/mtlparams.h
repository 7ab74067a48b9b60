// What the material editor offers the parameter dialogs of materials and maps.
#pragma once

#include "host/rollup.h"

// Posted to the material editor window by a map button: wParam the sub-texmap index, lParam the
// material or map that owns it. The editor then opens that map (or its browser).
constexpr UINT WM_TEXMAP_BUTTON = WM_USER + 0x4002;

class IMtlParams {
public:
    // The edited material changed: the editor redraws its sample.
    virtual void MtlChanged() = 0;
    // Adds a page to the editor's rollup window and answers its dialog; the dialog has had its
    // WM_INITDIALOG (with param) when this returns.
    virtual HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                               LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) = 0;
    virtual void DeleteRollupPage(HWND hRollup) = 0;
    virtual BOOL IsRollupPanelOpen(HWND hRollup) = 0;
    virtual int GetRollupScrollPos() = 0;
    virtual void SetRollupScrollPos(int pos) = 0;
    virtual TimeValue GetTime() = 0;
    virtual IRollupWindow* GetMtlEditorRollup() = 0;

protected:
    ~IMtlParams() = default;
};
