// "(None)": the empty highlight shader. A material whose highlight shader it is skips its
// highlight pass; called anyway, it leaves nothing to composite (black, opaque).
#pragma once

#include "shader_desc.h"
#include "support/oshaderbase.h"

inline constexpr Class_ID NONE_HIGHLIGHT_CLASS_ID{0x4a3ddab8, 0x68ddd6bd};

class OMaxHighlightShaderTest2 : public OMaxShaderBase {
public:
    OMaxHighlightShaderTest2();

    ClassDesc2* GetDesc() override;
    int NumParamBlocks() override { return 0; }
    // Ci = 0, Oi = 1
    void Shade(OtShadePacket& packet) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
};

class OMaxHighlightShaderTest2ClassDesc : public BuiltinShaderDesc {
public:
    OMaxHighlightShaderTest2ClassDesc();
    void* Create(BOOL loading) override;
};

ClassDesc2* GetNoneHighlightDesc();
