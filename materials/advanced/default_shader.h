// "Ostrel Default": the base shader a new advanced material starts with. Ambient, diffuse and
// luminosity light, refraction through its index of refraction and a reflection composited by
// blend or addition; its rollout also shows the material's Cs and Os swatches.
#pragma once

#include "materials/advanced/shared/shader_swatches.h"
#include "shader_desc.h"
#include "support/oshaderbase.h"

inline constexpr Class_ID DEFAULT_SHADER_CLASS_ID{0x4a3ddab8, 0x683ad6cf};

// Block sh1_pb1 (id 0); the ids are where the packet holds the evaluated values. Id 3 is not
// used. Changing these values breaks scenes saved earlier.
enum DefaultShaderParam : ParamID {
    dflt_ambient_color = 0,
    dflt_reflect_color = 1,
    dflt_luminosity_color = 2,
    dflt_ior_amount = 4,
    dflt_Ka = 5,
    dflt_Kd = 6,
    dflt_Kr = 7,
    dflt_Kl = 8,
    dflt_reflect_comp_mode = 9, // 0 blend, 1 additive
};

class OMaxMainShaderTest2 : public OMaxShaderBase, public SwatchShader {
public:
    OMaxMainShaderTest2();
    ~OMaxMainShaderTest2() override;

    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 1; }
    void Shade(OtShadePacket& packet) override;
    // Diffuse Kd Cs, reflection Kr reflect_color, transmission Tx and the index of refraction.
    ULONG GetSurfaceProps(OtShadePacket& packet, OtPhotonShadePacket& photon) override;
    ULONG GetShaderRequirements() override {
        return OSHADER_REQ_IOR | OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN;
    }
    ULONG GetSurfacePropsMask() override {
        return OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT;
    }
    ParamID GetIorParamID() override { return dflt_ior_amount; }
    // Both record t as the time the swatches show.
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    void Reset() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // The reflection composite mode Shade uses, read at each render set-up.
    void OnPreRender(TimeValue t) override;
    void UpdateCsSwatch() override;
    void UpdateOsSwatch() override;

    // SwatchShader
    void SetSwatchRollout(HWND rollout, TimeValue t) override;
    void RedrawMtlSwatches() override;

    int reflectCompMode = 0; // at the last render set-up
    HWND rolloutWindow = nullptr;
    TimeValue dialogTime = 0;
};

class OMaxMainShaderTest2ClassDesc : public BuiltinShaderDesc {
public:
    OMaxMainShaderTest2ClassDesc();
    void* Create(BOOL loading) override;
};

// The rollout's user procedure: the material's swatches and their colour changes; the block's
// own controls are the parameter map's.
class ShdDlgProc : public ShaderSwatchDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Forgets the shader's rollout; the procedure itself is static.
    void DeleteThis() override;
    void Update(TimeValue t, Interval& valid, IParamMap2* pmap) override;
    void Update(TimeValue t) override;
};

ClassDesc2* GetDefaultShaderDesc();
ShdDlgProc* GetShdDlgProc();
