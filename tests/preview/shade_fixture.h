// Materials whose host path the test writes as a function of the context, and reading the
// slot's pixels as 8-bit levels.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "host/sampleslot.h"
#include "host/testing/mtl.h"

class FnMtl : public TestMtlOf<Mtl> {
public:
    explicit FnMtl(std::function<void(ShadeContext&)> shade, const char* name = "FnMtl")
        : shade(std::move(shade)), name(name) {}
    // Records "Shade" once for a run of calls.
    void Shade(ShadeContext& sc) override {
        if (calls.empty() || calls.back() != "Shade") calls.push_back("Shade");
        shade(sc);
    }
    void GetClassName(TSTR& s) override { s = name.c_str(); }
    void Update(TimeValue t, Interval& valid) override {
        calls.push_back("Update");
        updateTime = t;
        valid &= updateValidity;
    }
    Interval Validity(TimeValue) override {
        calls.push_back("Validity");
        return validity;
    }

    std::function<void(ShadeContext&)> shade;
    std::string name;
    std::vector<std::string> calls;
    TimeValue updateTime = -1;
    Interval updateValidity = FOREVER, validity = FOREVER;
};

// A Lambert surface of the given colour: the sum of light colour x N.L over the lights that reach
// the point.
inline void LambertShade(ShadeContext& sc, const Color& diffuse) {
    Color sum;
    for (int i = 0; i < sc.nLights; ++i) {
        Point3 n = sc.Normal(), dir;
        Color c;
        float dot = 0.0f, coef = 0.0f;
        if (sc.Light(i)->Illuminate(sc, n, c, dir, dot, coef)) sum += c * dot;
    }
    sc.out.c = sum * diffuse;
    sc.out.t = Color(0.0f, 0.0f, 0.0f);
}

// One channel of a bitmap pixel (0xAARRGGBB): 0 red, 1 green, 2 blue.
inline int Level(uint32_t pixel, int channel) { return int((pixel >> (16 - 8 * channel)) & 0xff); }
