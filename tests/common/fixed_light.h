// A light that reaches every point from a fixed direction with a fixed colour and diffuse
// coefficient. Its answer depends on its members alone, so render threads may share one.
#pragma once

#include "host/mtl.h"

class FixedLight : public LightDesc {
public:
    FixedLight(Point3 dir, Color color, float coef) : dir(Normalize(dir)), color(color), coef(coef) {}
    BOOL Illuminate(ShadeContext&, Point3& normal, Color& c, Point3& d, float& dot_nl,
                    float& diffCoef) override {
        c = color;
        d = dir;
        dot_nl = normal % dir;
        diffCoef = coef;
        return TRUE;
    }
    Point3 dir;
    Color color;
    float coef;
};
