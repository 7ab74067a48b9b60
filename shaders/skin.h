// "Skin": cellular pores and a swirl that bump the normal, an oily and a wet highlight, a
// subdermal term of single-scattering lobes, the engine's deep subsurface scattering and Fresnel
// reflections.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum SkinParam : ParamID {
    skin_ambient_color = 0,
    skin_Ka = 1,
    skin_Kd = 2,
    skin_subdermal_color = 3,
    skin_subdermal_intensity = 4,
    skin_cell_size = 5,
    skin_cell_bump_amt = 6,
    skin_swirl_size = 7,
    skin_swirl_amt = 8,
    skin_specular_color = 9,
    skin_reflections_on = 10, // switch
    skin_oiliness = 11,
    skin_wetness = 12,
    skin_illum_samples = 13, // integer
    skin_illum_radius = 14,  // not animatable
    skin_cs_blend = 15,
    skin_sss_intensity = 16,
    skin_sss_depth = 17,          // world units
    skin_sss_local_settings = 18, // switch
    skin_sss_sample_rate = 19,    // integer
    skin_subdermal_on = 20,       // switch
    skin_sss_on = 21,             // switch
};

class OtSkin : public LibBaseShader {
public:
    OtSkin();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetOtSkinDesc();
