// The material's colour swatches in a shader's rollout: a shader's editor shows its material's
// Cs and opacity (or transparency) swatches beside its own parameters. The shader implements
// SwatchShader, its rollout's user procedure derives from ShaderSwatchDlgProc, and
// UpdateShaderSwatches ties them together. Everything here belongs to the user-interface thread.
#pragma once

#include "host/color.h"
#include "host/iparamm2.h"

// What a shader with material swatches in its rollout offers.
class SwatchShader {
public:
    // The open rollout window (nullptr: none) and the time the swatches show.
    virtual void SetSwatchRollout(HWND rollout, TimeValue t) = 0;
    // Redraws the Cs swatch and then the opacity/transparency swatch from the host material; does
    // nothing while no rollout is known.
    virtual void RedrawMtlSwatches() = 0;

protected:
    ~SwatchShader() = default;
};

// The user procedure of such a rollout keeps the window, the map and the shader it last saw.
class ShaderSwatchDlgProc : public ParamMap2UserDlgProc {
public:
    // Records the window and the map; the owner of the map's block becomes the shader (none
    // without a block), which records the window and t.
    void Record(TimeValue t, IParamMap2* map, HWND hwnd);

    HWND rollout = nullptr;
    IParamMap2* pmap = nullptr;
    SwatchShader* shader = nullptr;

protected:
    ~ShaderSwatchDlgProc() = default;
};

// Nothing unless hwnd and map are both given; otherwise Record(t, map, hwnd) and the shader's
// swatches are redrawn.
void UpdateShaderSwatches(ShaderSwatchDlgProc* proc, HWND hwnd, IParamMap2* map, TimeValue t);

// Shows a material colour on swatch control id of the rollout: the colour, the caption of its
// colour picker and the key brackets.
void ShowMtlSwatch(HWND rollout, int id, const Color& c, const char* caption, BOOL keyFrame);
