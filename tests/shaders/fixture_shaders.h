// Shaders for the tests of the shader base: one class, FixtureShader, made by several descriptors
// that differ in their blocks, their sub-texmap count and their requirement word. FixtureShader
// keeps the base's reference handling for every index, sub-texmaps included.
#pragma once

#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "support/oshaderbase.h"

// Parameters of the sample shader's block.
enum SampleParam : ParamID {
    sample_color = 0, // colour
    sample_kd = 1,    // float
    sample_ior = 2,   // float "ior_amount"
    sample_mode = 3,  // integer, cached at render set-up
};

class FixtureShaderDesc : public ClassDesc2 {
public:
    FixtureShaderDesc(const char* name, ULONG id, int blocks, int maps, ULONG requirements)
        : name(name), id(id), blocks(blocks), maps(maps), requirements(requirements) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(id, 0x5ade0001); }
    const char* Category() override { return "OstrelBaseShader"; }

    const char* name;
    ULONG id;
    int blocks, maps;
    ULONG requirements;
};

class FixtureShader : public OMaxShaderBase {
public:
    explicit FixtureShader(FixtureShaderDesc* d);
    ~FixtureShader() override { --live; }

    ClassDesc2* GetDesc() override { return desc_; }
    int NumParamBlocks() override { return desc_->blocks; }
    int NumSubTexmaps() override { return desc_->maps; }
    ULONG GetShaderRequirements() override { return desc_->requirements; }
    Color GetDefaultCs() override { return Color(0.25f, 0.5f, 0.75f); }
    Color GetDefaultOs() override { return Color(0.9f, 0.8f, 0.7f); }
    BOOL GetDefaultTwoSided() override { return TRUE; }
    // Oi = Os, Ci = Cs x colour x Kd x Oi
    void Shade(OtShadePacket& p) override;
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    static inline int live = 0;
    int cachedMode = 0; // the mode at the last render set-up

private:
    FixtureShaderDesc* desc_;
};

// A new shader of the descriptor's class, as the host makes one.
inline FixtureShader* MakeShader(FixtureShaderDesc& d) {
    return static_cast<FixtureShader*>(d.Create(FALSE));
}

// One block "sample_pb1" of SampleParam.
extern FixtureShaderDesc sampleShaderDesc;
extern ParamBlockDesc2 samplePB;
// The sample block again, and two sub-texmaps.
extern FixtureShaderDesc mappedShaderDesc;
// No blocks, two sub-texmaps.
extern FixtureShaderDesc barrenShaderDesc;
// Two blocks: block 0 holds a nameless float (id 0) and a colour "ior_amount" (id 1), block 1 a
// percentage "ior_amount" (id 7).
extern FixtureShaderDesc pairShaderDesc;
enum : ParamID { pair_ior = 7 };
// One block each, whose only candidate is not the index of refraction: a colour, an integer,
// and a float named "IOR_amount".
extern FixtureShaderDesc colorIorShaderDesc;
extern FixtureShaderDesc intIorShaderDesc;
extern FixtureShaderDesc caseIorShaderDesc;
