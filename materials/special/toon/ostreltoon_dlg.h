// The procedures of the toon material's paint and ink rollouts: static objects that every
// material shares, each remembering the rollout it last served. Each refreshes which controls of
// its rollout are enabled (and what the paint rollout's combo box, padlock and shade swatch show,
// or the ink rollout's sample count) when the rollout opens, when one of the controls it watches
// is used and when the editor updates the rollout.
#pragma once

#include "host/iparamm2.h"

// A rollout procedure that remembers the rollout it last served (and forgets it as it goes), and
// refreshes it whenever the editor updates it.
class ToonRolloutProc : public ParamMap2UserDlgProc {
public:
    typedef void (*Refresh)(IParamMap2* map, TimeValue t);
    explicit ToonRolloutProc(Refresh refresh) : refresh(refresh) {}
    void DeleteThis() override {}
    void SetThing(ReferenceTarget*) override {}
    void Update(TimeValue t, Interval&, IParamMap2* pmap) override { refresh(pmap ? pmap : map, t); }
    void Update(TimeValue t) override { refresh(map, t); }

    IParamMap2* map = nullptr;
    HWND hwnd = nullptr;

protected:
    // Notes the rollout a message comes from; nothing once the rollout is being destroyed.
    void Remember(IParamMap2* m, HWND hWnd, UINT msg);
    Refresh refresh;
};

class PaintDlgProc : public ToonRolloutProc {
public:
    PaintDlgProc();
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class InkDlgProc : public ToonRolloutProc {
public:
    InkDlgProc();
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

extern PaintDlgProc thePaintDlgProc;
extern InkDlgProc theInkDlgProc;

// The refreshes of the two rollouts at t.
void UpdatePaintRollout(IParamMap2* map, TimeValue t);
void UpdateInkRollout(IParamMap2* map, TimeValue t);

// The ink samples of a quality q: the integer points (i, j), -q <= i, j <= q, with
// i * i + j * j <= q * q.
int InkSampleCount(int quality);
