// "Ghost": a see-through surface whose opacity grows with the path a view ray takes through the
// object up to the fog range, optionally following the light that reaches it.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum GhostParam : ParamID {
    gh_ambient_color = 0,
    gh_Ka = 1,
    gh_Kd = 2,
    gh_fog_range = 3, // world units
    gh_illum_effect = 4,
};

class Ghost : public LibBaseShader {
public:
    Ghost();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Back faces are black and clear. A shadow query's opacity is Kd (I.N), within [0, 1]. Else
    // o = the probed thickness / fog_range (1 past it or on a miss, 0 below 0.0001); with
    // illum_effect w > 0 and c = clamp01(Kd diffuse(N) + extra + Ka ambient ambient_color), the
    // colour takes (1 - w) + w c and the opacity (1 - w) + w min(mean(c), 1);
    // Oi = o Os k; Ci = Cs light Oi.
    void Shade(OtShadePacket& p) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetGhostDesc();
