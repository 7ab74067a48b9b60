// The preview graph drawn into a bitmap: when it draws, and where its curves lie.
#include <gtest/gtest.h>

#include <windows.h>
#include <cmath>
#include <limits>
#include "ies_fixtures.h"

namespace {

// A white 32-bit bitmap in a memory device context, and the item record of an owner draw.
class Canvas {
public:
    explicit Canvas(int size) : size(size) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size;
        info.bmiHeader.biHeight = -size; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int k = 0; k < size * size; ++k)
            bits[k] = 0xffffff;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, size, size};
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Distances from the centre of the pixels of one colour (0xRRGGBB), or of every pixel drawn
    // on the white ground.
    std::vector<float> Distances(uint32_t colour) {
        return Select([colour](uint32_t c) { return c == colour; });
    }
    std::vector<float> Drawn() {
        return Select([](uint32_t c) { return c != 0xffffff; });
    }
    DRAWITEMSTRUCT item = {};

private:
    template <class Match> std::vector<float> Select(Match match) {
        GdiFlush();
        std::vector<float> out;
        const float c = float(size / 2);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (match(bits[y * size + x] & 0xffffff))
                    out.push_back(std::hypot(float(x) - c, float(y) - c));
        return out;
    }
    int size;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};

constexpr uint32_t kRed = 0xff0000;

TEST(IesGraph, NothingToDrawWithoutDataOrLight) {
    Canvas canvas(101);
    IES_Parser empty;
    EXPECT_EQ(LP_ERR_NO_DATA, empty.DrawGraph(&canvas.item, 0, 45, FALSE));
    IesText dark;
    dark.values.assign(9, 0.0f);
    IES_Parser reader;
    ASSERT_EQ(LP_OK, ReadText(reader, dark.Text(), 1));
    EXPECT_EQ(LP_ERR_NO_DATA, reader.DrawGraph(&canvas.item, 0, 45, FALSE));
    EXPECT_TRUE(canvas.Distances(kRed).empty());
}

// A rotationally symmetric file: through any vertical angle the horizontal curve is a circle of
// radius R x intensity, R being half the width less 1.
TEST(IesGraph, HorizontalCurveLiesAtTheIntensity) {
    IesText text;
    text.h = {0.0f};
    text.values = {100.0f, 50.0f, 0.0f};
    struct Case {
        float v;
        float intensity;
        BOOL useTable;
    };
    const Case cases[] = {{0, 1.0f, FALSE}, {45, 0.5f, FALSE}, {22.5f, 0.75f, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        IES_Parser reader;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 1));
        Canvas canvas(101);
        ASSERT_EQ(LP_OK, reader.DrawGraph(&canvas.item, 0, c.v, c.useTable));
        std::vector<float> red = canvas.Distances(kRed);
        ASSERT_GT(red.size(), size_t(40));
        const float expected = 49.5f * c.intensity;
        for (float d : red)
            EXPECT_NEAR(expected, d, 1.6f);
    }
}

// Whatever a table holds, the graph stays inside its circle: a damaged value must not ask the
// device for a figure far larger than the control.
TEST(IesGraph, CurvesStayInsideTheGraphWhateverTheValues) {
    const float values[] = {-20000.0f, 20000.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        for (BOOL useTable : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << value << (useTable ? " through the table" : ""));
            IesProbe reader;
            ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
            reader.values.assign(reader.values.size(), value);
            Canvas canvas(101);
            ASSERT_EQ(LP_OK, reader.DrawGraph(&canvas.item, 30, 45, useTable));
            std::vector<float> drawn = canvas.Drawn();
            ASSERT_FALSE(drawn.empty());
            for (float d : drawn)
                ASSERT_LE(d, 49.5f + 4.0f);
        }
    }
}

} // namespace
