// What the glass and chrome rollouts share: enabling rules as tables, combo boxes filled from the
// module's string table, the custom-curve button with its gradient preview, and the making,
// showing and hiding of a three-channel curve control. User-interface thread only.
#pragma once

#include <windows.h>
#include "host/iparamm2.h"

class ICurveCtl;

// A control that a rollout switch enables: a parameter's controls (through the map) or a dialog
// control by id. The rule holds when any of the bits of when is in the rollout's state.
struct EnableRule {
    enum Kind : int { kParam, kControl } kind;
    int id;
    unsigned when;
};
void ApplyEnableRules(HWND rollout, IParamMap2* map, const EnableRule* rules, int count, unsigned state);

// A combo box, its items (string ids) and the selection.
void FillCombo(HWND rollout, int id, const int* strings, int count);
void SelectCombo(HWND rollout, int id, int selection);

// The "..." button and the gradient preview of a custom curve: shown for the custom-curve type,
// the button enabled while the curve is in use.
void ShowCurveButtons(HWND rollout, int curveButton, int preview, BOOL shown, BOOL enabled);
void InvalidatePreview(HWND rollout, int preview);

// A new three-channel curve control titled by string title (preset 4 on every channel, reset
// type 4), made reference ref of owner.
ICurveCtl* MakeCurve(ReferenceMaker& owner, int ref, int title);
// The curve's window shown with parent as its owner, or hidden; nothing without a curve.
void ShowCurve(ICurveCtl* curve, HWND parent);
void HideCurve(ICurveCtl* curve);
