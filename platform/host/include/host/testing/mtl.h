// Test control: the host operations every material must supply, with plain answers, on top of
// whatever material base a test needs (Mtl itself, or a renderer's material base).
#pragma once

#include "host/mtl.h"

template <class Base = Mtl> class TestMtlOf : public Base {
public:
    void Shade(ShadeContext& sc) override { sc.out.c = shadeColor; }
    Color GetAmbient(int, BOOL) override { return Color(); }
    Color GetDiffuse(int, BOOL) override { return Color(); }
    Color GetSpecular(int, BOOL) override { return Color(); }
    float GetShininess(int, BOOL) override { return 0.0f; }
    float GetShinStr(int, BOOL) override { return 0.0f; }
    float GetXParency(int, BOOL) override { return 0.0f; }
    void SetAmbient(Color, TimeValue) override {}
    void SetDiffuse(Color, TimeValue) override {}
    void SetSpecular(Color, TimeValue) override {}
    void SetShininess(float, TimeValue) override {}
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    Color shadeColor{1.0f, 0.0f, 0.0f};
};
