/*
 * Makes several shader classes out of one C++ class. Each descriptor carries its own block count,
 * sub-texmap count and requirement word and passes itself to the shaders it creates, which read
 * those values back through it. Block descriptors register with their class descriptor during
 * static initialisation, before a shader can be created. At render set-up a shader caches its mode
 * from block 0; shading takes the colour and Kd from the packet.
 */
#include "fixture_shaders.h"

void* FixtureShaderDesc::Create(BOOL) { return new FixtureShader(this); }

FixtureShader::FixtureShader(FixtureShaderDesc* d) : desc_(d) {
    // Clone also comes through here, so a copy counts in live until it is destroyed.
    ++live;
    MakeShaderBlocks();
}

void FixtureShader::Shade(OtShadePacket& p) {
    // Oi comes first because Ci reads it. With Cs 0.5 grey, Os white and the sample defaults, Ci
    // is (0.08, 0.16, 0.24).
    p.Oi = p.Os;
    p.Ci = p.Cs * p.c(sample_color) * p.f(sample_kd) * p.Oi;
}

void FixtureShader::OnPreRender(TimeValue t) {
    // Without a block 0 the cached mode keeps its old value, 0 in a new shader.
    if (IParamBlock2* b = GetParamBlock(0)) cachedMode = b->GetInt(sample_mode, t);
}

RefTargetHandle FixtureShader::Clone(RemapDir& remap) {
    auto* copy = new FixtureShader(desc_);
    *static_cast<MtlBase*>(copy) = *this;
    // Clones of the source's references replace the blocks the constructor made; null references
    // are skipped. cachedMode is not copied.
    for (int i = 0; i < NumRefs(); ++i)
        if (RefTargetHandle r = GetReference(i)) copy->ReplaceReference(i, remap.CloneRef(r));
    copy->ivalid = NEVER;
    BaseClone(this, copy, remap);
    return copy;
}

// Each class descriptor comes before the block descriptors that name it.
// clang-format off
FixtureShaderDesc sampleShaderDesc("Sample Shader", 0x5ade0101, 1, 0, 7);
ParamBlockDesc2 samplePB(
    0, "sample_pb1", 0, &sampleShaderDesc, P_AUTO_CONSTRUCT, 0,
    // id          internal name    type        flags         local name
    sample_color,  "diffuse_color", TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(0.2f, 0.4f, 0.6f), p_end,
    sample_kd,     "Kd",            TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.8f, p_range, 0.0f, 10.0f, p_end,
    sample_ior,    "ior_amount",    TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.5f, p_end,
    sample_mode,   "mode",          TYPE_INT,   0,            0, p_default, 2, p_end,
    p_end);

FixtureShaderDesc mappedShaderDesc("Mapped Shader", 0x5ade0102, 1, 2, 0);
static ParamBlockDesc2 mappedPB(
    0, "sample_pb1", 0, &mappedShaderDesc, P_AUTO_CONSTRUCT, 0,
    sample_color,  "diffuse_color", TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(0.2f, 0.4f, 0.6f), p_end,
    sample_kd,     "Kd",            TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.8f, p_end,
    p_end);

FixtureShaderDesc barrenShaderDesc("Barren Shader", 0x5ade0103, 0, 2, 0);

FixtureShaderDesc pairShaderDesc("Pair Shader", 0x5ade0104, 2, 0, 7);
static ParamBlockDesc2 pairPB1(
    0, "pair_pb1", 0, &pairShaderDesc, P_AUTO_CONSTRUCT, 0,
    0,             nullptr,         TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.0f, p_end,
    1,             "ior_amount",    TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    p_end);
// The ID 7 differs from the parameter's index 0, and block 0 has a colour of the same name.
static ParamBlockDesc2 pairPB2(
    1, "pair_pb2", 0, &pairShaderDesc, P_AUTO_CONSTRUCT, 1,
    pair_ior,      "ior_amount",    TYPE_PCNT_FRAC, P_ANIMATABLE, 0, p_default, 1.2f, p_end,
    p_end);

FixtureShaderDesc colorIorShaderDesc("Colour IOR Shader", 0x5ade0105, 1, 0, 0);
static ParamBlockDesc2 colorIorPB(
    0, "colour_pb1", 0, &colorIorShaderDesc, P_AUTO_CONSTRUCT, 0,
    0,             "ior_amount",    TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(1.5f, 1.5f, 1.5f), p_end,
    p_end);

FixtureShaderDesc intIorShaderDesc("Integer IOR Shader", 0x5ade0106, 1, 0, 0);
static ParamBlockDesc2 intIorPB(
    0, "int_pb1", 0, &intIorShaderDesc, P_AUTO_CONSTRUCT, 0,
    0,             "ior_amount",    TYPE_INT,   0,            0, p_default, 2, p_end,
    p_end);

FixtureShaderDesc caseIorShaderDesc("Case IOR Shader", 0x5ade0107, 1, 0, 0);
// Type and flags fit an index of refraction; only the capitals in the name differ.
static ParamBlockDesc2 caseIorPB(
    0, "case_pb1", 0, &caseIorShaderDesc, P_AUTO_CONSTRUCT, 0,
    0,             "IOR_amount",    TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.5f, p_end,
    p_end);
// clang-format on
