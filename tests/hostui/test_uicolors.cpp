// The host's dialog colours and its 3-D frame.
#include <gtest/gtest.h>
#include "host/testing/msgbox.h"
#include "host/uicolors.h"

namespace {

// Indices of the Windows system colours go straight into GetColor and must give what GetSysColor
// gives.
TEST(ColorManager, SystemColourIndicesAnswerTheDesktopColours) {
    for (int index : {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_WINDOW, COLOR_MENU})
        EXPECT_EQ(GetColorManager()->GetColor(index), GetSysColor(index)) << index;
}

struct FrameCase {
    const char* name;
    BOOL in;
    // A raised frame is white at the top and left with shadow at the bottom and right; a sunken
    // one is the reverse.
    bool topLeftWhite;
};

const FrameCase frameCases[] = {{"Sunken", TRUE, false}, {"Raised", FALSE, true}};

class WhiteFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WhiteFrame, DrawsWhiteAndShadowSidesAndKeepsThePen) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not dc: a new memory context holds a monochrome bitmap, and one
    // made to match it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, 12, 12};
    // A black ground shows which pixels the frame left alone.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HPEN mine = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    SelectObject(dc, mine);

    // The right and bottom edges are exclusive, so the far sides are drawn at 10, not 11.
    WhiteRect3D(dc, {1, 1, 11, 11}, GetParam().in);

    // The bitmap may not hold a colour exactly, so the expected ones are first mapped to what it
    // can show.
    COLORREF white = GetNearestColor(dc, RGB(255, 255, 255));
    COLORREF shadow = GetNearestColor(dc, GetSysColor(COLOR_BTNSHADOW));
    COLORREF topLeft = GetParam().topLeftWhite ? white : shadow;
    COLORREF bottomRight = GetParam().topLeftWhite ? shadow : white;
    EXPECT_EQ(GetPixel(dc, 1, 5), topLeft);      // left side
    EXPECT_EQ(GetPixel(dc, 5, 1), topLeft);      // top side
    EXPECT_EQ(GetPixel(dc, 10, 5), bottomRight); // right side
    EXPECT_EQ(GetPixel(dc, 5, 10), bottomRight); // bottom side
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0)); // inside untouched
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)); // outside untouched
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), mine);

    // The bitmap must be out of dc before it can be deleted. The pen is still selected, so it is
    // deleted after dc.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(mine);
}

INSTANTIATE_TEST_SUITE_P(WhiteRect3D, WhiteFrame, ::testing::ValuesIn(frameCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
