// The user procedures of the base shaders' rollouts: the material's Cs swatch (and, where the
// rollout has one, its transparency/opacity swatch) and the colours the user picks there; every
// other control is the parameter map's. One static procedure serves every rollout of its class.
#pragma once

#include "materials/advanced/shared/shader_swatches.h"

class LibBaseShader;

class LibShaderDlgProc : public ShaderSwatchDlgProc {
public:
    // Ignores calls without window or map. Each call records the window and the time in the
    // shader that owns the map's block; WM_INITDIALOG redraws the swatches; a colour change
    // (CC_COLOR_CHANGE) from the Cs or opacity swatch writes the material's colour. Answers 0.
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The shader of the block the map showed forgets its rollout; a shader already gone (its
    // block with it) is not reached.
    void DeleteThis() override;
    void Update(TimeValue t, Interval& valid, IParamMap2* pmap) override;
    // Redraws the swatches at t.
    void Update(TimeValue t) override;
    // Keeps track of the block the map shows (nullptr once the block is gone).
    void SetParamBlock(IParamBlock2* pb) override { block = pb; }

private:
    void ColorChanged(LibBaseShader* shader, int control, TimeValue t);
    IParamBlock2* block = nullptr;
};

// One procedure class per rollout, as the host names them.
class ShdDlgProc : public LibShaderDlgProc {};         // Lambert
class GlowWormShdDlgProc : public LibShaderDlgProc {}; // Glow Worm
class GhostShdDlgProc : public LibShaderDlgProc {};    // Ghost
class ONBShdDlgProc : public LibShaderDlgProc {};      // Oren-Nayar
class VelvetShdDlgProc : public LibShaderDlgProc {};   // Velvet

ShdDlgProc* GetShdDlgProc();
GlowWormShdDlgProc* GetGlowWormShdDlgProc();
GhostShdDlgProc* GetGhostShdDlgProc();
ONBShdDlgProc* GetONBShdDlgProc();
VelvetShdDlgProc* GetVelvetShdDlgProc();

// Makes each of the rollout's buttons `ids` a check button in the host's colour of pressed-in
// check buttons, as the switches of Skin and Cloth show.
void MakeHighlightedCheckButtons(HWND rollout, const int* ids, int count);
template <size_t N> void MakeHighlightedCheckButtons(HWND rollout, const int (&ids)[N]) {
    MakeHighlightedCheckButtons(rollout, ids, int(N));
}
