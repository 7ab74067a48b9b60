// Test access to what the custom controls show outside their own window.
#pragma once

#include <string>
#include "host/custcont.h"

// The text the button's tooltip control holds; empty when it has none or it is switched off.
HOSTAPI std::string CustButtonTooltip(HWND button);

// The images a button draws in place of its text (SetImage): the list, null while it shows text,
// the indices out and in, enabled and disabled, and the cell size.
struct CustButtonImageSet {
    HIMAGELIST list = nullptr;
    int outEnabled = 0, inEnabled = 0, outDisabled = 0, inDisabled = 0, width = 0, height = 0;
};
HOSTAPI CustButtonImageSet CustButtonImages(HWND button);

// Whether a swatch shows the key brackets (SetKeyBrackets); FALSE for a window that is none.
HOSTAPI BOOL SwatchKeyBrackets(HWND swatch);
// Whether a spinner shows the key brackets; FALSE for a window that is none.
HOSTAPI BOOL SpinnerKeyBrackets(HWND spinner);

// The open colour picker of a swatch, or nullptr. Its controls: one custom edit and int spinner
// (0 to 255) per channel, and the OK and Cancel buttons (IDOK, IDCANCEL).
HOSTAPI HWND ColorPickerOf(HWND swatch);
enum : int {
    kPickerRedEdit = 101,
    kPickerRedSpin = 102,
    kPickerGreenEdit = 103,
    kPickerGreenSpin = 104,
    kPickerBlueEdit = 105,
    kPickerBlueSpin = 106,
};
