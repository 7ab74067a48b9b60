// The light bias of the shaders' light loops: how a light's diffuse coefficient x is bent by the
// packet's bias g (0.5 = none). Safe on any render thread: the functions read only their
// arguments.
#pragma once

// x / ((1/g - 2)(1 - x) + 1): Schlick's rational bias, x for g = 0.5, 1 for g = 1 and x > 0. A
// coefficient of 0 stays 0 for every g, also at g = 1, where the formula is 0 / 0.
inline float SchlickBias(float g, float x) {
    if (x == 0.0f) return 0.0f;
    return x / (1.0f + (1.0f / g - 2.0f) * (1.0f - x));
}

// g = 0.5: x; g < 0.5: 2 g x; g > 0.5: SchlickBias(g, x)
inline float LightBias(float g, float x) {
    if (g == 0.5f) return x;
    if (g < 0.5f) return 2.0f * g * x;
    return SchlickBias(g, x);
}
