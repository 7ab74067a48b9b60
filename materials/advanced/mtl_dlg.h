// OstrelMtlDlg: the advanced material's material-editor dialog. It shows three rollups of its
// own ("Base Shader", "Highlight Shader", "Basic Surface Properties"), wired by hand to the
// material's two blocks, and between them the dialogs of the shaders, the generators the base
// shader asks for and the texture-map manager; last the engine's About rollup. Picking another
// shader in a drop-down makes the material take it and rebuilds every rollup.
//
// Everything here runs on the host's user-interface thread. The dialog makes no undo records.
#pragma once

#include "host/interface.h"
#include "host/mtlparams.h"
#include "host/texdadmgr.h"
#include "ostrelmtl.h"
#include "shader_class_list.h"

// Posted to the Base Shader rollup to complete a pick once the drop-down's notification has
// returned: wParam which shader (kBaseShader, kHighlightShader), lParam the new instance.
constexpr UINT WM_OMTL_PICK_SHADER = 1500;

// The three own rollups, also the index of each one's closed flag in the material.
enum OwnRollup : int { kRollBaseShader = 0, kRollHighlightShader = 1, kRollSurfaceProps = 2 };

class OstrelMtlDlg : public OstrelMtlEditor {
public:
    OstrelMtlDlg(HWND hwMtlEdit, IMtlParams* imp, OstrelMtl* mtl);
    ~OstrelMtlDlg() override;
    OstrelMtlDlg(const OstrelMtlDlg&) = delete;
    OstrelMtlDlg& operator=(const OstrelMtlDlg&) = delete;

    // ParamDlg
    Class_ID ClassID() override;
    void SetThing(ReferenceTarget* m) override;
    ReferenceTarget* GetThing() override;
    void SetTime(TimeValue t) override;
    void ReloadDialog() override;
    void DeleteThis() override { delete this; }
    void ActivateDlg(BOOL) override {}
    int FindSubTexFromHWND(HWND hwnd) override;
    int FindSubMtlFromHWND(HWND) override { return -1; }
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }

    // OstrelMtlEditor
    HWND GetEditorWindow() override { return hwMtlEdit; }
    void UpdateCsSwatch() override;
    void UpdateOsSwatch() override;

    void CreateRollups(HWND hwMtlEdit, IMtlParams* imp, OstrelMtl* mtl);
    void RemoveRollups();

    // Rollup procedures: the static ones keep the dialog in the rollup's GWLP_USERDATA.
    static INT_PTR CALLBACK BaseShaderDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK HighlightShaderDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK SurfacePropsDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR BaseShaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR HighlightShaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR SurfacePropsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    void LoadSurfaceRollup();
    void UpdateSurfaceForTime(TimeValue t);
    void UpdateBaseRollup();
    void UpdateHighlightRollup();
    void UpdateHighlightAmount(TimeValue t);

    ShaderClassList* baseList = nullptr;
    ShaderClassList* highlightList = nullptr;
    HWND hBaseRollup = nullptr;
    HWND hHighlightRollup = nullptr;
    HWND hSurfaceRollup = nullptr;
    ParamDlg* texmapMgrDlg = nullptr;
    ParamDlg* baseShaderDlg = nullptr;
    ParamDlg* reflectGenDlg = nullptr;
    ParamDlg* refractGenDlg = nullptr;
    ParamDlg* highlightShaderDlg = nullptr;
    HWND hwMtlEdit = nullptr;
    IMtlParams* imp = nullptr;
    OstrelMtl* mtl = nullptr;
    TimeValue curTime = 0;
    TexDADMgr dadMgr;

private:
    // Steps 1 to 4 of a pick from shader drop-down `which`.
    void StartPick(int which, HWND list);
    // Step 5, on WM_OMTL_PICK_SHADER.
    void CompletePick(int which, OMaxShaderBase* shader);
    // The rollup's closed flag as the editor shows it now; the page's user data cleared; the page
    // removed.
    void StoreClosedFlag(OwnRollup r, HWND page);
    void DeleteOwnRollup(OwnRollup r, HWND& page);
    ShaderClassList* ListOf(int which) { return which == kBaseShader ? baseList : highlightList; }

    // The instance a posted pick carries until the pick completes; freed should the rollups go
    // before the message arrives.
    OMaxShaderBase* pendingShader = nullptr;
};
