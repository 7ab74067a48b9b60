// The class table of the shader library.
#include "shader_classes.h"

#include "resource.h"
#include "support/module.h"
#include "support/oshaderbase.h"

namespace {

// Shaders with an index of refraction refract through it and use both generators.
constexpr ULONG kRefracting = OSHADER_REQ_IOR | OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN;
constexpr ULONG kAllProps = OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT;
// Skin also sets a bit of its own that the material does not read.
constexpr ULONG kSkinRequirements = OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_2D_MAPPING | 0x80;

} // namespace

// clang-format off
const ShaderClassRow kShaderClasses[kShaderRowCount] = {
    // class id                          name               internal name     category                  public requirements        surface props                                  mtl req        default Cs               default Os           two-sided
    {{0x370e6599, 0x72725aad}, IDS_VELVET_NAME,    "Velvet",         kBaseShaderCategory,      1, kRefracting,        kAllProps,                                     0,             {0.35f, 0.0f, 0.0f},     {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x5ec22927, 0x4eaf4ca0}, IDS_LAMBERT_NAME,   "Lambert",        kBaseShaderCategory,      1, 0,                  OSHADER_PROPS_DIFFUSE,                         0,             {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x3de857c5, 0x60033cfb}, IDS_BLINN_NAME,     "BlinnHighlight", kHighlightShaderCategory, 1, 0,                  0,                                             0,             {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x20bf19d9, 0x56cb6b25}, IDS_WAX_NAME,       "Wax",            kBaseShaderCategory,      1, kRefracting,        kAllProps,                                     0,             {0.87f, 0.85f, 0.76f},   {1.0f, 1.0f, 1.0f}, TRUE},
    {{0x52470ef8, 0x1b39732c}, IDS_ORENNAYAR_NAME, "OrenNayar",      kBaseShaderCategory,      1, kRefracting,        kAllProps,                                     0,             {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x19c01bcd, 0x799b7a00}, IDS_GHOST_NAME,     "Ghost",          kBaseShaderCategory,      1, 0,                  0,                                             MTLREQ_TRANSP, {1.0f, 1.0f, 1.0f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x1289652b, 0x74a86c74}, IDS_GLOWWORM_NAME,  "GlowWorm",       kBaseShaderCategory,      1, 0,                  OSHADER_PROPS_DIFFUSE,                         0,             {0.878f, 1.0f, 0.69f},   {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x15033354, 0x18596a0f}, IDS_SHEEN_NAME,     "Sheen",          kHighlightShaderCategory, 1, 0,                  0,                                             0,             {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x52338ef8, 0x1b36732c}, IDS_CARPAINT_NAME,  "CarPaint",       kBaseShaderCategory,      1, OSHADER_REQ_REFLECT_GEN, OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT, 0,        {1.0f, 0.0f, 0.0f},      {1.0f, 1.0f, 1.0f}, FALSE},
    {{0x6b544b4d, 0x616636c2}, IDS_SKIN_NAME,      "Skin",           kBaseShaderCategory,      1, kSkinRequirements,  OSHADER_PROPS_DIFFUSE,                         0,             {0.765f, 0.655f, 0.49f}, {1.0f, 1.0f, 1.0f}, FALSE},
    // Volume's transparency requirement holds only while it does not refract.
    {{0x52470212, 0x1b36242c}, IDS_VOLUME_NAME,    "Volume",         kBaseShaderCategory,      0, kRefracting,        kAllProps,                                     MTLREQ_TRANSP, {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
    // Cloth asks for the bake pre-pass only while a bake is switched on.
    {{0x71e60103, 0x721b44b7}, IDS_CLOTH_NAME,     "OtCloth",        kBaseShaderCategory,      0, OSHADER_REQ_BAKE,   OSHADER_PROPS_DIFFUSE,                         0,             {0.5f, 0.5f, 0.5f},      {1.0f, 1.0f, 1.0f}, FALSE},
};
// clang-format on

const char* LibShaderDesc::ClassName() {
    const char* s = GetString(row.name);
    return s ? s : "";
}

HINSTANCE LibShaderDesc::HInstance() { return hInstance; }
