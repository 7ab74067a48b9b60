// The base shaders' rollout procedures.
#include "shader_dlg.h"

#include "host/custcont.h"
#include "host/uicolors.h"
#include "lib_shader.h"

namespace {

// Yields nullptr both for a missing block and for a block whose owner is some other kind of
// object, so callers need only one test before they touch the shader.
LibBaseShader* OwnerOf(IParamBlock2* pb) {
    return pb ? dynamic_cast<LibBaseShader*>(pb->GetOwner()) : nullptr;
}

} // namespace

INT_PTR LibShaderDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    if (!hWnd || !map) return 0;
    // Taken afresh on each call: the procedure object is shared by all rollouts of its class, so
    // the block left from the last call may belong to another shader.
    block = map->GetParamBlock();
    Record(t, map, hWnd);
    if (msg == WM_INITDIALOG)
        UpdateShaderSwatches(this, hWnd, map, t);
    else if (msg == CC_COLOR_CHANGE)
        ColorChanged(OwnerOf(block), LOWORD(wParam), t);
    return 0;
}

// The swatch's colour, bytes / 255, becomes the material's Cs or Os at t.
void LibShaderDlgProc::ColorChanged(LibBaseShader* shader, int control, TimeValue t) {
    IOShaderBaseMtl* mtl = shader ? shader->GetMtl() : nullptr;
    if (!mtl || !rollout) return;
    const MtlSwatchIds& ids = shader->Swatches();
    // An os id of 0 means the rollout has no opacity swatch; the extra test keeps a control id of
    // 0 from matching it.
    bool cs = control == ids.cs, os = ids.os && control == ids.os;
    if (!cs && !os) return;
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(rollout, control));
    if (!swatch) return;
    // The mask drops the top byte, leaving one byte each for red (lowest), green and blue:
    // 0x0080FF gives red 255 / 255 = 1.0, green 128 / 255 = 0.502 and blue 0.
    Color c(DWORD(swatch->GetColor() & 0xffffff));
    if (cs) {
        mtl->SetCsColor(c, t);
        // Asked after the write, so that the brackets also show a key which setting the colour has
        // just made.
        swatch->SetKeyBrackets(mtl->IsCsKeyFrame(t));
    } else {
        mtl->SetOsColor(c, t);
        swatch->SetKeyBrackets(mtl->IsOsKeyFrame(t));
    }
    ReleaseIColorSwatch(swatch);
}

void LibShaderDlgProc::DeleteThis() {
    // Has to come before the fields are cleared, because the owner is found through block.
    if (LibBaseShader* s = OwnerOf(block)) s->SetSwatchRollout(nullptr, s->dialogTime);
    // The object is a function's static and is not deleted here; clearing its pointers keeps the
    // next rollout from seeing those of the closed one.
    block = nullptr;
    rollout = nullptr;
    pmap = nullptr;
    shader = nullptr;
}

void LibShaderDlgProc::Update(TimeValue t, Interval&, IParamMap2*) { Update(t); }

void LibShaderDlgProc::Update(TimeValue t) {
    // Without a map the block stays the one last set.
    if (pmap) block = pmap->GetParamBlock();
    UpdateShaderSwatches(this, rollout, pmap, t);
}

namespace {

// The host's colour of pressed-in check buttons.
constexpr int kPressedButtonColor = 38;

} // namespace

void MakeHighlightedCheckButtons(HWND rollout, const int* ids, int count) {
    for (int k = 0; k < count; ++k) {
        ICustButton* button = GetICustButton(GetDlgItem(rollout, ids[k]));
        if (!button) continue;
        button->SetType(CBT_CHECK);
        button->SetHighlightColor(GetColorManager()->GetColor(kPressedButtonColor));
        ReleaseICustButton(button);
    }
}

ShdDlgProc* GetShdDlgProc() {
    static ShdDlgProc proc;
    return &proc;
}
GlowWormShdDlgProc* GetGlowWormShdDlgProc() {
    static GlowWormShdDlgProc proc;
    return &proc;
}
GhostShdDlgProc* GetGhostShdDlgProc() {
    static GhostShdDlgProc proc;
    return &proc;
}
ONBShdDlgProc* GetONBShdDlgProc() {
    static ONBShdDlgProc proc;
    return &proc;
}
VelvetShdDlgProc* GetVelvetShdDlgProc() {
    static VelvetShdDlgProc proc;
    return &proc;
}
