// How the editor dialogs show values: colours on swatches, fractions as percentages, and which
// swatch of a dialog's table a control is.
#pragma once

#include <windows.h>
#include "host/color.h"

// Each channel as trunc(c x 255 + 0.5), kept to 0-255: red in bits 0-7, green 8-15, blue 16-23.
// (A swatch's COLORREF goes back as Color(COLORREF), each byte / 255.)
COLORREF ColorToCOLORREF(const Color& c);

// value x 100 rounded half away from zero, kept to the int range (NaN gives 0).
int RoundPercent(float value);

// The index in controls[0..count) of control; 0 when it is none of them.
int SwatchIndexFromControl(int control, const int* controls, int count);
