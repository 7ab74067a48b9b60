// Test control: a texture map whose answers the test chooses.
#pragma once

#include <functional>
#include <vector>
#include "host/mtl.h"

// Answers a fixed colour (or the colour function's answer), a fixed mono value unless none was
// set (then the colour's intensity) and a fixed normal perturbation, and counts its evaluations
// and updates. MappingsRequired sets the bits of the map channels the test lists.
class TestTexmap : public Texmap {
public:
    explicit TestTexmap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : color(color) {}

    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x7e570001); }
    void GetClassName(TSTR& s) override { s = "TestTexmap"; }

    AColor EvalColor(ShadeContext& sc) override {
        ++colorEvals;
        return colorFn ? colorFn(sc) : color;
    }
    float EvalMono(ShadeContext& sc) override {
        ++monoEvals;
        if (hasMono) return mono;
        return Intens(colorFn ? colorFn(sc) : color);
    }
    Point3 EvalNormalPerturb(ShadeContext&) override {
        ++perturbEvals;
        return perturb;
    }
    void SetMono(float v) {
        mono = v;
        hasMono = true;
    }

    void Update(TimeValue t, Interval&) override {
        ++updates;
        lastUpdate = t;
    }
    void MappingsRequired(int, BitArray& mapreq, BitArray&) override {
        for (int c : channels)
            mapreq.Set(c);
    }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    AColor color;
    std::function<AColor(ShadeContext&)> colorFn;
    Point3 perturb{0.0f, 0.0f, 0.0f};
    int colorEvals = 0, monoEvals = 0, perturbEvals = 0;
    std::vector<int> channels; // the map channels the map requires
    int updates = 0;
    TimeValue lastUpdate = 0;

private:
    float mono = 0.0f;
    bool hasMono = false;
};
