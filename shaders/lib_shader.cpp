// The members every library shader shares.
#include "lib_shader.h"

#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"
#include "support/module.h"

RefTargetHandle LibShader::CloneInto(LibShader* copy, RemapDir& remap) {
    // Assigning through MtlBase copies that base part alone, so the copy's caches and rollout
    // window keep their constructor values.
    static_cast<MtlBase&>(*copy) = *this;
    // NEVER is an empty interval, so no time counts as already evaluated for the copy.
    copy->ivalid = NEVER;
    return CloneShaderReferences(this, copy, remap);
}

void LibBaseShader::UpdateCsSwatch() {
    IOShaderBaseMtl* mtl = GetMtl();
    if (!rolloutWindow || !mtl) return;
    ShowMtlSwatch(rolloutWindow, Swatches().cs, mtl->GetCsColor(dialogTime, FOREVER),
                  GetString(Swatches().csCaption), mtl->IsCsKeyFrame(dialogTime));
}

// While Os is used as transparency, the swatch's caption and its label say so.
void LibBaseShader::UpdateOsSwatch() {
    IOShaderBaseMtl* mtl = GetMtl();
    const MtlSwatchIds& ids = Swatches();
    // A shader without an opacity swatch gives id 0 and stops here.
    if (!rolloutWindow || !mtl || !ids.os) return;
    bool tx = mtl->GetUseOsAsTx(dialogTime, FOREVER) != 0;
    const char* label = GetString(tx ? IDS_TRANSPARENCY : IDS_OPACITY);
    // GetString can yield null; the label is then blanked.
    SetDlgItemTextA(rolloutWindow, ids.osLabel, label ? label : "");
    ShowMtlSwatch(rolloutWindow, ids.os, mtl->GetOsColor(dialogTime, FOREVER),
                  GetString(tx ? IDS_CAPTION_TRANSPARENCY : IDS_CAPTION_OPACITY),
                  mtl->IsOsKeyFrame(dialogTime));
}
