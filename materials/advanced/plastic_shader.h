// "Plastic": a small demonstration base shader, the classic plastic model. A private class: the
// host knows it, so scenes and scripts can make it, but the material's shader lists do not
// offer it.
#pragma once

#include "shader_desc.h"
#include "support/oshaderbase.h"

inline constexpr Class_ID PLASTIC_SHADER_CLASS_ID{0x4a3ddab8, 0x683ad6bc};

// Block sh1_pb1 (id 0); the ids are where the packet holds the evaluated values. Changing these
// values breaks scenes saved earlier.
enum PlasticParam : ParamID {
    sh_Ks = 0,
    sh_Kd = 1,
    sh_Ka = 2,
    sh_roughness = 3,
    sh_specularcolor = 4,
};

class OMaxMainShaderTest1 : public OMaxShaderBase {
public:
    OMaxMainShaderTest1();

    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 1; }
    // Oi = Os; Ci = Os (Cs (Ka ambient + Kd diffuse(N)) + specularcolor Ks specular(N, -I, roughness))
    void Shade(OtShadePacket& packet) override;
    // The diffuse colour Kd Cs.
    ULONG GetSurfaceProps(OtShadePacket& packet, OtPhotonShadePacket& photon) override;
    ULONG GetSurfacePropsMask() override { return OSHADER_PROPS_DIFFUSE; }
    // Keeps its validity: FOREVER from the first update on, since it prepares nothing.
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    void Reset() override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

class OMaxMainShaderTest1ClassDesc : public BuiltinShaderDesc {
public:
    OMaxMainShaderTest1ClassDesc();
    void* Create(BOOL loading) override;
};

ClassDesc2* GetPlasticShaderDesc();
