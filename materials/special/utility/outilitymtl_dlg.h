// The procedures of the utility material's two rollouts: static objects that every material
// shares. Each refreshes which controls of its rollout are enabled when the rollout opens and
// when one of the switches or buttons it watches is used.
#pragma once

#include "host/iparamm2.h"

class OUtilityParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    // Refreshes the rollout of that material when its parameter map is open.
    void SetThing(ReferenceTarget* m) override;
};

class OUtilityGIParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    // Refreshes the rollout of that material when its parameter map is open, and shows every
    // value again.
    void SetThing(ReferenceTarget* m) override;
};

extern OUtilityParamsDlgProc theUtilityParamsDlgProc;
extern OUtilityGIParamsDlgProc theUtilityGIParamsDlgProc;
