// The host's shared palette.
#include "host/gport.h"

HPALETTE GPort::GetPalette() {
    // A halftone palette covers the colour cube evenly, so every dialog colour has a near entry.
    static HPALETTE palette = [] {
        HDC screen = GetDC(nullptr);
        HPALETTE p = CreateHalftonePalette(screen);
        ReleaseDC(nullptr, screen);
        return p;
    }();
    return palette;
}

HPALETTE GPort::PlugPalette(HDC hdc) {
    if (!hdc) return nullptr;
    HPALETTE old = SelectPalette(hdc, GetPalette(), FALSE);
    RealizePalette(hdc);
    return old;
}

void GPort::RestorePalette(HDC hdc, HPALETTE old) {
    if (!hdc || !old) return;
    SelectPalette(hdc, old, FALSE);
    RealizePalette(hdc);
}

GPort* GetGPort() {
    static GPort port;
    return &port;
}
