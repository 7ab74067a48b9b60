// The chrome material's rollout procedures and its parameter accessor. One procedure object per
// rollout serves every chrome material of the module; they run on the host's interface thread.
#pragma once

#include "chromemtl.h"

// The chrome rollout (dialog 1062): its combo boxes, the exclude-list button, the decay curve
// and its gradient preview, and the refresh that enables and shows the controls.
class ChromeParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override { mtl = nullptr; }
    // Remembers the material and refreshes the rollout at the host's current time.
    void SetThing(ReferenceTarget* m) override;
    void Update(TimeValue t) override;

    ChromeMtl* mtl = nullptr;
    HWND rollout = nullptr;
    IParamMap2* pmap = nullptr;
};
ChromeParamsDlgProc* GetChromeParamsDlgProc();

// The enabling and showing of the chrome rollout at t (UpdateChromeRollout).
void UpdateChromeRollout(ChromeMtl* mtl, HWND hWnd, IParamMap2* map, TimeValue t);

// The base-options rollout (dialog 1063): nothing of its own.
class OsShdBaseParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue, IParamMap2*, HWND, UINT msg, WPARAM, LPARAM) override {
        return msg == WM_INITDIALOG ? TRUE : FALSE;
    }
    void DeleteThis() override {}
};
OsShdBaseParamsDlgProc* GetOsShdBaseParamsDlgProc();

// The highlight rollout of the chrome material: the shared one, whose SetThing also re-selects
// the highlight type and redraws the graph for the material now shown.
class ChromePhongDlgProc : public PhongDlgProc {
public:
    void SetThing(ReferenceTarget* m) override;
};
ChromePhongDlgProc* GetChromePhongDlgProc();

// The chrome block's accessor: a map set or cleared switches its map on or off (an environment
// map also gets the environment coordinates), and the decay start and end keep their order.
class MapPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
MapPBAccessor* GetMapPBAccessor();
