// A slot's map evaluated at a shading sample, as every shading path of the material blends it.
#include "support/shadermtl_eval.h"
#include "texmaps.h"

float RayMapSlot::BlendMono(ShadeContext& sc, float v) { return v + amount * (map->EvalMono(sc) - v); }

Color RayMapSlot::BlendColor(ShadeContext& sc, Color& base) {
    AColor c = map->EvalColor(sc);
    // A map may answer below 0 (a negative output level); such light would subtract.
    for (int i = 0; i < 4; ++i)
        if (c[i] < 0.0f) c[i] = 0.0f;
    base = LayMapOver(base, c, amount);
    return base;
}

Color RayMapSlot::EvalColorScaled(ShadeContext& sc) { return Color(map->EvalColor(sc)) * amount; }

Point3 RayMapSlot::PerturbNormal(ShadeContext& sc) { return map->EvalNormalPerturb(sc) * amount; }
