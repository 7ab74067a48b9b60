// A render-effects dialog, as the host opens one, for tests of effect rollouts: its rollup
// window stacks the pages that an effect's dialog adds through Params(). The window is hidden
// until someone shows it (ShowWindow on GetHWnd()).
#pragma once

#include "host/effect.h"

class HOSTAPI TestRenderEffects {
public:
    TestRenderEffects();
    ~TestRenderEffects();
    TestRenderEffects(const TestRenderEffects&) = delete;
    TestRenderEffects& operator=(const TestRenderEffects&) = delete;

    HWND GetHWnd() const;
    IRendParams* Params() const;
    IRollupWindow* Rollup() const;

private:
    class RenderEffectsWindow* dialog_;
};
