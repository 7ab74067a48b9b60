// "Car Paint": metallic paint, a candy colour that comes through with the light, cellular metal
// flakes, a colour at grazing angles and a Fresnel-weighted traced reflection.
#pragma once

#include "lib_shader.h"
#include "shader_dlg.h"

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
    // With m the mean of the lights' diffuse sum: the paint colour (PaintColor at the object-space
    // point), Ci = paint (Ka ambient + Kd sum + extra), the traced reflection blended in by
    // fresnel(ior) reflect_color, then Oi = Os and Ci x Os.
    void Shade(OtShadePacket& p) override;
    // Reflection fresnel(ior) reflect_color and no transmission; unless the photon pass is of kind
    // 1, also the diffuse Kd x the paint of a fully lit point (m = 1) with its flakes at P itself.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetCarPaintDesc();

// The paint under a light term m with the flakes at the point q: the candy colour over Cs by
// bias(candy_bias, m), the flakes (the cell noise's first distance at q / flake_size) by
// flake_amount bias(flake_bias, m) (1 - bias(0.6, d1) / spread), none at a flake_amount of 0, and
// the falloff colour by falloff_amount (1 - |N.I|).
Color PaintColor(OtShadePacket& p, float m, const Point3& q);

// The rollout's user procedure: the material's Cs swatch.
class CarPaintShdDlgProc : public LibShaderDlgProc {};
CarPaintShdDlgProc* GetCarPaintShdDlgProc();
