// Colours, percentages and swatch indices of the editor dialogs.
#include "materials/basic/shared/dialog_values.h"

#include <climits>

// The host's conversion keeps each channel to 0-255 rather than to its low 8 bits, so that 1.002
// shows white and -0.1 black.
COLORREF ColorToCOLORREF(const Color& c) { return c.toRGB(); }

int RoundPercent(float value) {
    float scaled = value * 100.0f;
    if (scaled != scaled) return 0;
    float rounded = scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f;
    // From 2^31 on, either way, a float lies outside the int range.
    if (rounded >= 2147483648.0f) return INT_MAX;
    if (rounded <= -2147483648.0f) return INT_MIN;
    return int(rounded);
}

int SwatchIndexFromControl(int control, const int* controls, int count) {
    for (int i = 0; i < count; ++i)
        if (controls[i] == control) return i;
    return 0;
}
