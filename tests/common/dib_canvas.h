// A 32-bit top-down bitmap in a memory device context, filled with one colour, for tests that
// read back what a drawing put where.
#pragma once

#include <windows.h>
#include <cstdint>
#include <vector>

class DibCanvas {
public:
    DibCanvas(int width, int height, uint32_t fill) : width(width), height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int k = 0; k < width * height; ++k)
            bits[k] = fill;
    }
    ~DibCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    // The colour at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const {
        GdiFlush();
        return bits[y * width + x] & 0xffffff;
    }
    // Every pixel as 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels() const {
        GdiFlush();
        std::vector<uint32_t> out(bits, bits + width * height);
        for (uint32_t& p : out)
            p &= 0xffffff;
        return out;
    }

    const int width, height;
    HDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};
