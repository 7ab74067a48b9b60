// The host's graphics port: the one palette that the host's windows share, so that dialogs drawn
// on a display with a palette show the host's colours. A dialog plugs it into its device context
// when it opens and restores what the context had when it closes.
#pragma once

#include <windows.h>
#include "host/hostapi.h"

class HOSTAPI GPort {
public:
    // Selects and realises the host's palette in hdc; answers the palette hdc had before
    // (nullptr for no device context).
    HPALETTE PlugPalette(HDC hdc);
    // Selects old, what PlugPalette answered, back into hdc; nothing for a null context or palette.
    void RestorePalette(HDC hdc, HPALETTE old);
    // The host's palette, made once and kept while the host runs.
    HPALETTE GetPalette();
};

HOSTAPI GPort* GetGPort();
