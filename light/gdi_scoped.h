// GDI objects selected into a device context for one drawing step and released after it, and
// the figures the preview's drawings share.
#pragma once

#include <windows.h>

// A pen of its own, selected while the object lives.
class ScopedPen {
public:
    ScopedPen(HDC dc, int style, int width, COLORREF colour)
        : dc(dc), pen(CreatePen(style, width, colour)), old(SelectObject(dc, pen)) {}
    ~ScopedPen() {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
};

// A circle of radius r around (cx, cy) in the selected pen and brush.
inline void Circle(HDC dc, int cx, int cy, int r) { Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1); }
