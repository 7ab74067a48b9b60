// The material swatches of shader rollouts.
#include "materials/advanced/shared/shader_swatches.h"

#include "host/custcont.h"

// Ties a rollout window to the shader that owns its parameter block, so the shader can paint the
// material's colours there. UpdateShaderSwatches records first and redraws second, since the
// redraw relies on the window and time just handed over.
void ShaderSwatchDlgProc::Record(TimeValue t, IParamMap2* map, HWND hwnd) {
    rollout = hwnd;
    pmap = map;
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    // A map whose block is gone has no shader any more.
    shader = pb ? dynamic_cast<SwatchShader*>(pb->GetOwner()) : nullptr;
    if (shader) shader->SetSwatchRollout(hwnd, t);
}

void UpdateShaderSwatches(ShaderSwatchDlgProc* proc, HWND hwnd, IParamMap2* map, TimeValue t) {
    if (!proc || !hwnd || !map) return;
    proc->Record(t, map, hwnd);
    if (proc->shader) proc->shader->RedrawMtlSwatches();
}

void ShowMtlSwatch(HWND rollout, int id, const Color& c, const char* caption, BOOL keyFrame) {
    // The swatch interface is borrowed for this one update and must be released below.
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(rollout, id), c.toRGB(), caption);
    if (!swatch) return;
    swatch->SetKeyBrackets(keyFrame);
    ReleaseIColorSwatch(swatch);
}
