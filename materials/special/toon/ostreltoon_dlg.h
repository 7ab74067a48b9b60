// The procedures of the toon material's paint and ink rollouts: static objects that every
// material shares, each remembering the rollout it last served. Each refreshes which controls of
// its rollout are enabled (and what the paint rollout's combo box, padlock and shade swatch show,
// or the ink rollout's sample count) when the rollout opens, when one of the controls it watches
// is used and when the editor updates the rollout.
#pragma once

#include "host/iparamm2.h"

class PaintDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    void SetThing(ReferenceTarget*) override {}
    void Update(TimeValue t, Interval& valid, IParamMap2* pmap) override;
    void Update(TimeValue t) override;

    IParamMap2* map = nullptr;
    HWND hwnd = nullptr;
};

class InkDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    void SetThing(ReferenceTarget*) override {}
    void Update(TimeValue t, Interval& valid, IParamMap2* pmap) override;
    void Update(TimeValue t) override;

    IParamMap2* map = nullptr;
    HWND hwnd = nullptr;
};

extern PaintDlgProc thePaintDlgProc;
extern InkDlgProc theInkDlgProc;

// The refreshes of the two rollouts at t.
void UpdatePaintRollout(IParamMap2* map, TimeValue t);
void UpdateInkRollout(IParamMap2* map, TimeValue t);

// The ink samples of a quality q: the integer points (i, j), -q <= i, j <= q, with
// i * i + j * j <= q * q.
int InkSampleCount(int quality);
