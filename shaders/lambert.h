// "Lambert": a plain diffuse surface, lit by the engine's diffuse service.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum LambertParam : ParamID {
    lmb_ambient_color = 0,
    lmb_Ka = 1,
    lmb_Kd = 2,
};

class Lambert : public LibBaseShader {
public:
    Lambert();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Oi = Os; Ci = (Cs (Kd diffuse(N) + extra diffuse light) + Ka ambient ambient_color) Os
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetLambertDesc();
