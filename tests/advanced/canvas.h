// A 32-bit bitmap in a memory device context for tests that look at what was painted: filled
// with a sentinel colour, read back as pixels or as a picture of letters.
#pragma once

#include <string>
#include <vector>
#include "tests/common/dib_canvas.h"

class Canvas : public DibCanvas {
public:
    static constexpr uint32_t kSentinel = 0xff00ff;

    Canvas(int w, int h) : DibCanvas(w, h, kSentinel) {}

    // One letter a pixel: F button face, B button shadow, W white, . untouched, ? other.
    std::vector<std::string> Picture() const {
        std::vector<uint32_t> p = Pixels();
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += Letter(p[size_t(y * width + x)]);
            rows.push_back(row);
        }
        return rows;
    }

private:
    // A DIB pixel is 0xRRGGBB, a COLORREF 0xBBGGRR.
    static uint32_t DibColour(COLORREF c) {
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    static char Letter(uint32_t p) {
        if (p == kSentinel) return '.';
        if (p == 0xffffff) return 'W';
        if (p == DibColour(GetSysColor(COLOR_BTNFACE))) return 'F';
        if (p == DibColour(GetSysColor(COLOR_BTNSHADOW))) return 'B';
        return '?';
    }
};

// Black over a control's client area, so that only a new painting shows anything there.
inline void BlackenControl(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    HDC dc = GetDC(control);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(control, dc);
}

// Whether the control shows what paint(dc, client rectangle) draws over black into a bitmap of
// its size.
template <class Paint> bool ControlShows(HWND control, Paint paint) {
    RECT r;
    GetClientRect(control, &r);
    HDC dc = GetDC(control);
    Canvas shown(r.right, r.bottom), want(r.right, r.bottom);
    BitBlt(shown.dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(control, dc);
    FillRect(want.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    paint(want.dc, r);
    return shown.Pixels() == want.Pixels();
}
