// "Blinn Highlight": a highlight shader with a Blinn half-vector lobe and an optional anisotropic
// lobe turned about the normal by an angle.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the first five ids are those of every highlight of the advanced material.
// Changing these values breaks scenes saved earlier.
enum BlinnParam : ParamID {
    bl_specular_color = 0,
    bl_specular_level = 1, // percent fraction
    bl_glossiness = 2,     // percent fraction
    bl_soften = 3,
    bl_gain = 4,
    bl_anisotropy = 5,
    bl_angle = 6, // degrees
};

class BlinnHighlight : public LibHighlightShader {
public:
    BlinnHighlight();
    ClassDesc2* GetDesc() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetBlinnHighlightDesc();
