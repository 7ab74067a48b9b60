// "Glow Worm": a diffuse surface with an incandescence that shows where the surface is dark and
// fades out as the light on it grows.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum GlowWormParam : ParamID {
    gw_ambient_color = 0,
    gw_Ka = 1,
    gw_Kd = 2,
    gw_incandescence_color = 3,
    gw_glow_level = 4,
};

class GlowWorm : public LibBaseShader {
public:
    GlowWorm();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // t = Kd (sum of Cl N.L w_d + extra diffuse light) + Ka ambient ambient_color;
    // lum = clamp01(1.75 mean(t)); Oi = Os; Ci = Cs (t + (1 - lum) 0.4 incandescence glow_level) Os
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetGlowWormDesc();
