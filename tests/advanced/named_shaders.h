// Small shaders for the texture-map manager's tests, whose parameters carry the names a test
// gives them (computed names), so that rows can be matched by name across shader changes.
#pragma once

#include <memory>
#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "support/oshaderbase.h"

class NamedShaderDesc : public ClassDesc2 {
public:
    // nameOf(id) names parameter id of every block.
    NamedShaderDesc(const char* name, ULONG id, int blocks, const char* (*nameOf)(ParamID))
        : name(name), id(id), blocks(blocks), nameOf(nameOf) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(id, 0x7e57a000); }
    const char* Category() override { return "OstrelBaseShader"; }

    const char* name;
    ULONG id;
    int blocks;
    const char* (*nameOf)(ParamID);
    // What the shader answers when the manager asks whether a block, or one parameter, is mapped.
    BlockID hiddenBlock = -1;
    ParamID hiddenParam = -1;
};

class NamedShader : public OMaxShaderBase {
public:
    explicit NamedShader(NamedShaderDesc* d) : desc(d) { MakeShaderBlocks(); }
    ClassDesc2* GetDesc() override { return desc; }
    int NumParamBlocks() override { return desc->blocks; }
    void Shade(OtShadePacket&) override {}
    BOOL CheckParamID(BlockID id) override {
        ++checks;
        return id != desc->hiddenBlock;
    }
    BOOL CheckBlockParam(BlockID, ParamID id) override {
        ++checks;
        return id != desc->hiddenParam;
    }
    RefTargetHandle Clone(RemapDir& remap) override;

    NamedShaderDesc* desc;
    int checks = 0; // how often the manager asked
};

inline NamedShader* MakeNamed(NamedShaderDesc& d) { return static_cast<NamedShader*>(d.Create(FALSE)); }

// Base shaders. Base A: "Alpha" (float, range 0 .. 10), "Beta" (colour), "Gamma" (percentage
// with a spinner), and an animatable integer, an animatable switch and a constant float that
// are never rows (ids 0 .. 5).
extern NamedShaderDesc baseADesc;
// Base A's parameters with their ids, listed as Gamma (2), Alpha (0), Beta (1).
extern NamedShaderDesc baseAReorderedDesc;
// Three rows more than base A: "Delta", "alpha", "Epsilon" (colour), "BETA" (float), "Zeta",
// "Eta".
extern NamedShaderDesc baseBDesc;
// Two rows fewer than base A: "GAMMA" (percentage).
extern NamedShaderDesc baseCDesc;
// Two blocks: block 0 "Kept" (id 0) and "Skipped" (id 1, the parameter the shader leaves out),
// block 1 "Hidden" (id 2, the block the shader leaves out).
extern NamedShaderDesc checkedDesc;
// 40 floats "P0" .. "P39".
extern NamedShaderDesc fortyDesc;
// 130 floats "P0" .. "P129"; parameter 0 has a name of more than 99 characters.
extern NamedShaderDesc manyDesc;
// Highlights. High A: "Shine" (colour), "Level" (percentage), "Soft" (float).
extern NamedShaderDesc highADesc;
// "LEVEL" (percentage), "shine" (float), "Fresh" (float).
extern NamedShaderDesc highBDesc;
// High A's names again, as a new class.
extern NamedShaderDesc highA2Desc;

// The name of manyDesc's parameter 0.
extern const char* const kLongName;
