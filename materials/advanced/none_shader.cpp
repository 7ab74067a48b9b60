// The "(None)" highlight shader and its descriptor.
#include "none_shader.h"

#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"

namespace {

// Supplies a highlight shader that writes black at full opacity, and the one static descriptor
// that creates its instances and that each instance reports as its own.
const ShaderClassRow kNoneRow = {NONE_HIGHLIGHT_CLASS_ID, IDS_NONE_NAME, "OShader4", kHighlightShaderCategory,
                                 1};
// Defined after kNoneRow because its constructor reads that row, and objects within one source
// file are initialized in order of definition.
OMaxHighlightShaderTest2ClassDesc noneDesc;

} // namespace

ClassDesc2* GetNoneHighlightDesc() { return &noneDesc; }

OMaxHighlightShaderTest2ClassDesc::OMaxHighlightShaderTest2ClassDesc() : BuiltinShaderDesc(kNoneRow) {}

void* OMaxHighlightShaderTest2ClassDesc::Create(BOOL) { return NewShader<OMaxHighlightShaderTest2>(); }

OMaxHighlightShaderTest2::OMaxHighlightShaderTest2() { MakeShaderBlocks(); }

ClassDesc2* OMaxHighlightShaderTest2::GetDesc() { return &noneDesc; }

void OMaxHighlightShaderTest2::Shade(OtShadePacket& p) {
    p.Ci = Color(0.0f, 0.0f, 0.0f);
    p.Oi = Color(1.0f, 1.0f, 1.0f);
}

RefTargetHandle OMaxHighlightShaderTest2::Clone(RemapDir& remap) {
    return CloneShaderReferences(this, new OMaxHighlightShaderTest2, remap);
}
