// Test control: a texture map that render threads may evaluate at once. It answers like
// TestTexmap (host/testing/texmap.h): a fixed colour or the colour function's answer, a fixed
// mono value unless none was set (then the colour's intensity) and a fixed normal perturbation,
// and it counts its evaluations, here atomically. Set its answers before the threads start; the
// colour function is called from every thread at once and must bear that.
#pragma once

#include <atomic>
#include <functional>
#include "host/mtl.h"

class ThreadSafeTexmap : public Texmap {
public:
    explicit ThreadSafeTexmap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : color(color) {}

    Class_ID ClassID() override { return Class_ID(0x7e570002, 0x7e570002); }
    void GetClassName(TSTR& s) override { s = "ThreadSafeTexmap"; }

    AColor EvalColor(ShadeContext& sc) override {
        colorEvals.fetch_add(1, std::memory_order_relaxed);
        return Colour(sc);
    }
    float EvalMono(ShadeContext& sc) override {
        monoEvals.fetch_add(1, std::memory_order_relaxed);
        return hasMono ? mono : Intens(Colour(sc));
    }
    Point3 EvalNormalPerturb(ShadeContext&) override {
        perturbEvals.fetch_add(1, std::memory_order_relaxed);
        return perturb;
    }
    void SetMono(float v) {
        mono = v;
        hasMono = true;
    }
    int Evaluations() const { return colorEvals.load() + monoEvals.load() + perturbEvals.load(); }

    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    AColor color;
    std::function<AColor(ShadeContext&)> colorFn;
    Point3 perturb{0.0f, 0.0f, 0.0f};
    std::atomic<int> colorEvals{0}, monoEvals{0}, perturbEvals{0};

private:
    AColor Colour(ShadeContext& sc) const { return colorFn ? colorFn(sc) : color; }
    float mono = 0.0f;
    bool hasMono = false;
};
