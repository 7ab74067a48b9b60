// The rollout of "Ostrel Default": the material's Cs swatch and its opacity (or transparency)
// swatch with its label, and the colour changes the user makes there.
#include "default_shader.h"

#include "host/custcont.h"
#include "resource.h"
#include "support/module.h"

// Built on the first call, so the static block descriptor in the shader's file can take its
// address during start-up, whichever file is initialised first.
ShdDlgProc* GetShdDlgProc() {
    static ShdDlgProc proc;
    return &proc;
}

INT_PTR ShdDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    Record(t, map, hWnd);
    if (msg == WM_INITDIALOG) {
        UpdateShaderSwatches(this, hWnd, map, t);
    } else if (msg == CC_COLOR_CHANGE) {
        int id = LOWORD(wParam);
        // The shader is null once its destructor has cleared it; the cast then gives null as well,
        // and the handler leaves at the test below.
        auto* s = dynamic_cast<OMaxShaderBase*>(shader);
        IOShaderBaseMtl* mtl = s ? s->GetMtl() : nullptr;
        if (!mtl || (id != IDC_DEFAULT_OS_SWATCH && id != IDC_DEFAULT_CS_SWATCH)) return 0;
        IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(hWnd, id));
        if (!swatch) return 0;
        // Only the low 24 bits of the swatch value hold the colour.
        Color c(DWORD(swatch->GetColor() & 0xffffff));
        if (id == IDC_DEFAULT_OS_SWATCH) {
            mtl->SetOsColor(c, t);
            // Asked after the colour is set, because setting it can change whether there is a key
            // at t.
            swatch->SetKeyBrackets(mtl->IsOsKeyFrame(t));
        } else {
            mtl->SetCsColor(c, t);
            swatch->SetKeyBrackets(mtl->IsCsKeyFrame(t));
        }
        // Pairs with GetIColorSwatch; the early returns above all come before a swatch is held.
        ReleaseIColorSwatch(swatch);
    }
    return 0;
}

void ShdDlgProc::DeleteThis() {
    // A null window makes UpdateCsSwatch and UpdateOsSwatch return early, so later redraws do not
    // touch a closed rollout.
    if (auto* s = dynamic_cast<OMaxMainShaderTest2*>(shader)) s->rolloutWindow = nullptr;
    rollout = nullptr;
    pmap = nullptr;
}

void ShdDlgProc::Update(TimeValue t, Interval&, IParamMap2*) { Update(t); }

void ShdDlgProc::Update(TimeValue t) { UpdateShaderSwatches(this, rollout, pmap, t); }

void OMaxMainShaderTest2::SetSwatchRollout(HWND rollout, TimeValue t) {
    // The swatch updates below draw into this window and read the material's colours and keys at
    // this time.
    rolloutWindow = rollout;
    dialogTime = t;
}

void OMaxMainShaderTest2::RedrawMtlSwatches() {
    UpdateCsSwatch();
    UpdateOsSwatch();
}

void OMaxMainShaderTest2::UpdateCsSwatch() {
    IOShaderBaseMtl* mtl = GetMtl();
    if (!rolloutWindow || !mtl) return;
    ShowMtlSwatch(rolloutWindow, IDC_DEFAULT_CS_SWATCH, mtl->GetCsColor(dialogTime, FOREVER),
                  GetString(IDS_CAPTION_DIFFUSE), mtl->IsCsKeyFrame(dialogTime));
}

// While Os is used as transparency, the swatch and its label say so.
void OMaxMainShaderTest2::UpdateOsSwatch() {
    IOShaderBaseMtl* mtl = GetMtl();
    if (!rolloutWindow || !mtl) return;
    // This one flag picks the label and the caption together, so the two cannot disagree.
    bool tx = mtl->GetUseOsAsTx(dialogTime, FOREVER) != 0;
    const char* label = GetString(tx ? IDS_TRANSPARENCY : IDS_OPACITY);
    SetDlgItemTextA(rolloutWindow, IDC_DEFAULT_OS_LABEL, label ? label : "");
    ShowMtlSwatch(rolloutWindow, IDC_DEFAULT_OS_SWATCH, mtl->GetOsColor(dialogTime, FOREVER),
                  GetString(tx ? IDS_CAPTION_TRANSPARENCY : IDS_CAPTION_OPACITY),
                  mtl->IsOsKeyFrame(dialogTime));
}
