// "Volume" (private): the inside of a closed object as a participating medium, marched from the
// surface to the far side, lit, self-shadowed and combined with the refraction behind, a diffuse
// term and a traced reflection.
#pragma once

#include "lib_shader.h"

// The blocks, which are also the references of the same numbers.
enum VolumeBlock : BlockID { shvolume_pb1 = 0, shvolume_pb2 = 1 };

// Block shvolume_pb1; the ids are where the packet holds the evaluated values. Changing these
// values breaks scenes saved earlier.
enum VolumeSurfaceParam : ParamID {
    vol_ambient_color = 0,
    vol_Ka = 1,
    vol_Kd = 2,
    vol_diffuse_blend = 3, // not animatable
    vol_luminosity_color = 4,
    vol_Kl = 5,
    vol_reflect_color = 6,
    vol_Kr = 7,
    vol_reflect_comp_mode = 8, // 0 blend, 1 additive
    vol_ior_amount = 9,
    vol_refraction_on = 10, // switch
    vol_inner_col = 11,
    vol_outer_col = 12,
    vol_specular_col = 13,
    vol_specular_level = 14, // percent fraction
    vol_specular_gloss = 15,
};

// Block shvolume_pb2; ids 1, 3 and 4 are not defined.
enum VolumeParam : ParamID {
    vol_volume_samples = 0,      // integer, animatable
    vol_self_shadow_samples = 2, // integer, animatable
    vol_volume_density = 5,
    vol_shadow_density = 6,
    vol_self_shadow_bias = 7, // world units
    vol_density_map = 8,      // texture map
    vol_noise_type = 9,       // 0 none, 1 turbulence, 2 cellular
    vol_noise_invert_on = 10, // switch
    vol_noise_phase = 11,
    vol_noise_levels = 12,
    vol_noise_size = 13, // world units
    vol_noise_low = 14,
    vol_noise_high = 15,
    vol_in_self_illum = 16,
    vol_out_self_illum = 17,
    vol_lambert_level = 18,
    vol_grad_level = 19,
    vol_volume_opacity = 20,
    vol_volume_cutoff_opacity = 21,
    vol_scene_shadow_level = 22,
    vol_scene_shadow_samples = 23, // integer, animatable
    vol_volume_step_size = 24,
};

class Volume : public LibBaseShader {
public:
    Volume();
    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 2; }
    const MtlSwatchIds& Swatches() override;
    // The host's transparency requirement, unless refraction_on is on at time 0.
    ULONG GetMtlRequirements() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetVolumeDesc();
