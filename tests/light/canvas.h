// A white 32-bit bitmap in a memory device context, and the item record of an owner draw over it,
// for tests that look at what a drawing put where.
#pragma once

#include <windows.h>
#include <cmath>
#include <cstdint>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height) {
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
            bits[k] = 0xffffff;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, width, height};
    }
    explicit Canvas(int size) : Canvas(size, size) {}
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The colour at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) {
        GdiFlush();
        return bits[y * width + x] & 0xffffff;
    }
    // Distances from the centre of the pixels of one colour (0xRRGGBB), or of every pixel drawn
    // on the white ground.
    std::vector<float> Distances(uint32_t colour) {
        return Select([colour](uint32_t c) { return c == colour; });
    }
    std::vector<float> Drawn() {
        return Select([](uint32_t c) { return c != 0xffffff; });
    }

    const int width, height;
    HDC dc;
    DRAWITEMSTRUCT item = {};

private:
    template <class Match> std::vector<float> Select(Match match) {
        GdiFlush();
        std::vector<float> out;
        const float cx = float(width / 2), cy = float(height / 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (match(bits[y * width + x] & 0xffffff))
                    out.push_back(std::hypot(float(x) - cx, float(y) - cy));
        return out;
    }
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};
