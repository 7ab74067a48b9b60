// The highlight compositor: blends the highlight pass's result onto the base pass's by one of the
// blend modes, then mixes the blend back towards the base by the composite amount.
#pragma once

#include "host/shadectx.h"

// Writes the composite of base and highlight into sc.out.c and sc.out.t, and nothing else of sc.
// Color Burn (11) replaces zero components of the base copy itself before it divides by them.
void CompositeShadeOutput(ShadeContext& sc, ShadeOutput& base, ShadeOutput& highlight, int mode, float amount);

// Colour helpers of the hue, saturation, colour and luminosity modes; hues in degrees.
float HueToChannel(float m1, float m2, float h);
Color HslToRgb(float h, float l, float s);
// A red maximum with equal green and blue gives hue 360, not 0.
void RgbToHsl(float r, float g, float b, float& h, float& l, float& s);
// Per component c + ((x - a) / w) (d - c).
Color RemapChannels(const Color& x, float a, float w, float c, float d);
