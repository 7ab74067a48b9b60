// TexmapMgrDlg: the "Texmap Manager" rollup of the advanced material in the material editor. It
// shows one line per row of the material's texture-map manager (at most 31, the separator an
// empty line): the parameter's value (a spinner, or a swatch for a colour), its name, the map
// amount in percent, the map's button and its on switch, and writes every edit through the
// manager's row operations at the editor's time. The material's editor dialog makes it through
// TexmapMgr::CreateDialog and the material editor frees it with DeleteThis; while it lives the
// manager's dialog member points to it. Everything runs on the user-interface thread.
#pragma once

#include "host/mtlparams.h"
#include "host/texdadmgr.h"
#include "texmap_mgr.h"

class OstrelMtl;

class TexmapMgrDlg : public ParamDlg {
public:
    // The rollup for mtl's manager, made at once in the editor of imp; hwMtlEdit takes the map
    // buttons' messages.
    TexmapMgrDlg(HWND hwMtlEdit, IMtlParams* imp, OstrelMtl* mtl);
    ~TexmapMgrDlg() override;
    TexmapMgrDlg(const TexmapMgrDlg&) = delete;
    TexmapMgrDlg& operator=(const TexmapMgrDlg&) = delete;

    Class_ID ClassID() override { return TEXMAPMGR_CLASS_ID; }
    // Another material in the same lines; the rows it shows are those the rollup was made with.
    void SetThing(ReferenceTarget* m) override;
    ReferenceTarget* GetThing() override;
    void SetTime(TimeValue t) override;
    void ReloadDialog() override;
    // Stores whether the page was closed in the material, takes the page down and frees the
    // rollup.
    void DeleteThis() override;
    void ActivateDlg(BOOL) override {}
    // 7 + r for the map button of line r, the material's sub-texmap of the row; else -1.
    int FindSubTexFromHWND(HWND hwnd) override;

    // The page, with as many lines as the manager shows rows.
    void CreateRollup();
    INT_PTR WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The spinners' limits, scales and edit types and the map button's drag and drop of line r.
    void InitRowControls(int r);
    // Every line from the manager; the lines it does not show hidden.
    void ReloadRows();
    void HideRow(int r);
    // Value, name, amount, map name and switch of line r at the current time.
    void SetupRow(int r);
    // Values, amounts and key brackets of every line at the current time; names, map names and
    // switches stay as they were.
    void UpdateAllRowValues();
    void UpdateRowValues(int r);

    HWND hRollup = nullptr; // the page, or none
    HWND hwMtlEdit;
    TimeValue curTime;
    IMtlParams* ip;
    OstrelMtl* theMtl;
    TexmapMgr* mgr;
    TexDADMgr dadMgr;

private:
    // The value of line r as its spinner shows it (percent for a percentage row).
    float ShownValue(int r);
    void ShowValue(int r);
    void ShowAmount(int r);
    void OnCommand(int id);
    void OnSpinnerChange(int id, HWND spinner);
    void OnColorChange(int id, HWND swatch);
    void Destroy();
};

// The page's dialog procedure: keeps the TexmapMgrDlg of WM_INITDIALOG's lParam in the window's
// user data and hands it every message; answers 0 before there is one.
INT_PTR CALLBACK TexmapMgrDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
