// "Cloth" (private): an Oren-Nayar diffuse term, the Velvet sheen as an optional highlight and a
// light-scatter term estimated around the shading point, at shade time or in a bake pre-pass.
#pragma once

#include "lib_shader.h"

// The blocks, which are also the references of the same numbers.
enum ClothBlock : BlockID { cloth_pb1 = 0, cloth_pb2 = 1 };

// Block cloth_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum ClothParam : ParamID {
    cloth_ambient = 0,
    cloth_roughness = 1,
    cloth_Ka = 2,
    cloth_Kd = 3,
    cloth_fabric_weight = 4,
    cloth_scatter_intensity = 5,
    cloth_illum_radius = 6,      // world units, not animatable
    cloth_illum_min_samples = 7, // integer
    cloth_illum_max_samples = 8, // integer
    cloth_illum_max_error = 9,   // percent fraction, not animatable
    cloth_illum_bake_on = 10,    // switch
    cloth_sheen_col = 11,
    cloth_sheen_backscatter = 12,
    cloth_sheen_edginess = 13,
    cloth_sheen_roughness = 14,
    cloth_illum_scatter_on = 15, // switch
    cloth_sheen_level = 16,
    cloth_skylight_mult = 17,
    cloth_sheen_on = 18,         // switch
    cloth_illum_num_probes = 19, // integer
    cloth_translucency_on = 20,  // switch
    cloth_trans_bake_on = 21,    // switch
    cloth_trans_intensity = 22,
    cloth_trans_depth = 23,       // world units, not animatable
    cloth_trans_min_samples = 24, // integer
    cloth_trans_max_samples = 25, // integer
    cloth_trans_max_error = 26,   // percent fraction, not animatable
    cloth_trans_bleed_col = 27,
};

// Block cloth_pb2.
enum ClothPatternParam : ParamID {
    cloth_ptrn_bump = 0,
};

class OtCloth : public LibBaseShader {
public:
    OtCloth();
    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 2; }
    const MtlSwatchIds& Swatches() override;
    // The bake pre-pass while light scattering or translucency is on with its auto-bake, read
    // from the block at time 0; the query writes nothing into the shader, so any thread may ask.
    ULONG GetShaderRequirements() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetOtClothDesc();
