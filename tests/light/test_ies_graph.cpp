// The preview graph drawn into a bitmap: when it draws, and where its curves lie.
#include <gtest/gtest.h>

#include <windows.h>
#include <cmath>
#include <limits>
#include "canvas.h"
#include "ies_fixtures.h"

namespace {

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
