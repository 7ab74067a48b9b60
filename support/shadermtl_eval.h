// Evaluations that a shader-hosting material answers through IOShaderBaseMtl: a colour with its
// map blended in (Cs, Os, extra light), glossiness scaled by a glossiness map, and the
// environment along the view. They read only what they are given, so the engine may call them
// from every render thread at once.
#pragma once

#include "host/mtl.h"
#include "host/shadectx.h"

// The map's colour m, taken as premultiplied by its alpha, laid over K and mixed in by amount a:
// L = (r, g, b) + (1 - alpha) K; result = K + (L - K) a. Amounts above 1 carry on past L. A
// mapped colour parameter of a shader is blended by the same rule.
inline Color LayMapOver(const Color& K, const AColor& m, float a) {
    Color L = Color(m.r, m.g, m.b) + K * (1.0f - m.a);
    return K + (L - K) * a;
}

// K with its map blended in at the shading point; K itself while there is no map, its switch is
// off or its amount is 0 (the map is not evaluated then).
inline Color BlendColorMap(const Color& K, Texmap* map, int mapOn, float amount, ShadeContext& sc) {
    if (!map || !mapOn || amount == 0.0f) return K;
    return LayMapOver(K, map->EvalColor(sc), amount);
}

// Opacity at the shading point. While Os is used as transparency, Os and its map are read as
// transparency and the opacity is white minus the blend.
inline Color BlendOpacityMap(const Color& Os, Texmap* map, int mapOn, float amount, int useOsAsTx,
                             ShadeContext& sc) {
    Color c = BlendColorMap(Os, map, mapOn, amount, sc);
    return useOsAsTx ? Color(1.0f, 1.0f, 1.0f) - c : c;
}

// A generator's glossiness-map amount: its integer percentage as a fraction.
inline float GlossMapAmount(int percent) { return float(percent) * 0.01f; }

// The part of glossiness g that a map of amount m leaves alone: (1 - m) g below a full amount,
// nothing from 100 % on. A material prepares it with g and m before the render.
inline float GlossRemainder(float g, float m) { return m < 1.0f ? (1.0f - m) * g : 0.0f; }

// Glossiness at a point where the map's mono value is v: v g m plus the prepared remainder.
inline float GlossWithMap(float v, float g, float m, float remainder) { return v * g * m + remainder; }
inline float GlossWithMap(float v, float g, float m) { return GlossWithMap(v, g, m, GlossRemainder(g, m)); }

// A refraction generator's own glossiness while its glossiness map is active (without one it is
// g): g + (v g - g) m.
inline float GeneratorGloss(float g, float m, float v) { return g + (v * g - g) * m; }

// The environment seen along the view: the colour of the material's environment map while it is
// set and switched on, else cube(sc), the material's automatic environment in that direction.
template <class CubeFn>
Color EvalEnvironmentAlongView(ShadeContext& sc, Texmap* envMap, int envMapOn, CubeFn cube) {
    if (envMap && envMapOn) return Color(sc.EvalEnvironMap(envMap, sc.V()));
    return cube(sc);
}
