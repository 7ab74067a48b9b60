// "Car Paint": metallic paint, a candy colour that comes through with the light, cellular metal
// flakes, a colour at grazing angles and a Fresnel-weighted traced reflection.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; ids 0, 1 and 12 are not defined. The ids are where the packet holds the
// evaluated values. Changing these values breaks scenes saved earlier.
enum CarPaintParam : ParamID {
    cp_candy_color = 2,
    cp_candy_bias = 3,
    cp_flake = 4,
    cp_flake_size = 5,
    cp_flake_amount = 6,
    cp_flake_bias = 7,
    cp_spread = 8,
    cp_ior = 9,
    cp_reflect_color = 10,
    cp_falloff_color = 11,
    cp_falloff_amount = 13,
    cp_Ka = 14,
    cp_Kd = 15,
};

class CarPaint : public LibBaseShader {
public:
    CarPaint();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetCarPaintDesc();
