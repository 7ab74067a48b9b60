// A white canvas and the item record of an owner draw over it, for tests that look at what a
// drawing put where.
#pragma once

#include <cmath>
#include "tests/common/dib_canvas.h"

class Canvas : public DibCanvas {
public:
    Canvas(int width, int height) : DibCanvas(width, height, 0xffffff) {
        item.hDC = dc;
        item.rcItem = RECT{0, 0, width, height};
    }
    explicit Canvas(int size) : Canvas(size, size) {}

    // Distances from the centre of the pixels of one colour (0xRRGGBB), or of every pixel drawn
    // on the white ground.
    std::vector<float> Distances(uint32_t colour) const {
        return Select([colour](uint32_t c) { return c == colour; });
    }
    std::vector<float> Drawn() const {
        return Select([](uint32_t c) { return c != 0xffffff; });
    }

    DRAWITEMSTRUCT item = {};

private:
    template <class Match> std::vector<float> Select(Match match) const {
        const std::vector<uint32_t> pixels = Pixels();
        std::vector<float> out;
        const float cx = float(width / 2), cy = float(height / 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (match(pixels[size_t(y * width + x)]))
                    out.push_back(std::hypot(float(x) - cx, float(y) - cy));
        return out;
    }
};
