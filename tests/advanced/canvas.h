// A 32-bit bitmap in a memory device context for tests that look at what was painted: filled
// with a sentinel colour, read back as pixels or as a picture of letters.
#pragma once

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class Canvas {
public:
    static constexpr uint32_t kSentinel = 0xff00ff;

    Canvas(int w, int h) : w(w), h(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int k = 0; k < w * h; ++k)
            bits[k] = kSentinel;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Every pixel as 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels() const {
        GdiFlush();
        std::vector<uint32_t> out(bits, bits + w * h);
        for (uint32_t& p : out)
            p &= 0xffffff;
        return out;
    }
    // One letter a pixel: F button face, B button shadow, W white, . untouched, ? other.
    std::vector<std::string> Picture() const {
        std::vector<uint32_t> p = Pixels();
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x)
                row += Letter(p[size_t(y * w + x)]);
            rows.push_back(row);
        }
        return rows;
    }
    HDC dc;

private:
    // A DIB pixel is 0xRRGGBB, a COLORREF 0xBBGGRR.
    static uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    static char Letter(uint32_t p) {
        if (p == kSentinel) return '.';
        if (p == 0xffffff) return 'W';
        if (p == Pixel(GetSysColor(COLOR_BTNFACE))) return 'F';
        if (p == Pixel(GetSysColor(COLOR_BTNSHADOW))) return 'B';
        return '?';
    }
    int w, h;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};
