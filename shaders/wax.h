// "Wax": translucent wax, a diffuse term, the Velvet sheen and a subsurface term between a
// shallow and a deep colour, finished with the common shading tail.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum WaxParam : ParamID {
    wax_ambient_color = 0,
    wax_sheen_color = 1,
    wax_backscatter = 2,
    wax_edginess = 3,
    wax_roughness = 4,
    wax_Ka = 5,
    wax_Kd = 6,
    wax_Ks = 7,
    wax_shallow_color = 8,
    wax_deep_color = 9,
    wax_shallow_point = 10,
    wax_deep_point = 11,
    wax_blend_bias = 12,
    wax_thickness = 13, // world units
    wax_intensity = 14,
    wax_use_local_settings = 15,    // switch
    wax_local_sample_rate = 16,     // integer
    wax_lock_reflect_to_sheen = 17, // switch
    wax_reflect_comp_mode = 18,     // 0 blend, 1 additive
    wax_reflect_color = 19,
    wax_Kr = 20,
    wax_luminosity_color = 21,
    wax_Kl = 22,
    wax_ior_amount = 23,
};

class Wax : public LibBaseShader {
public:
    Wax();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetWaxDesc();
