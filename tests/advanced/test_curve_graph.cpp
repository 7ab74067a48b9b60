// The highlight-curve graph: its one-column runs, the picture it paints into a bitmap, and the
// window procedure that takes a rollout's control over.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>
#include "host/uicolors.h"
#include "canvas.h"
#include "materials/advanced/shared/curve_graph.h"

namespace {

// A GDI line leaves out its end point, so the run has to make up for it: 3 to 3 must still give
// one pixel and 2 to 5 four, in either direction. The neighbouring columns must stay untouched.
TEST(DrawCurveLine, ARunCoversBothEnds) {
    struct Case {
        int y0, y1;
        const char* column; // rows 0..7 of column 1
    };
    const Case cases[] = {{3, 3, "...W...."}, {2, 5, "..WWWW.."}, {5, 2, "..WWWW.."}, {0, 7, "WWWWWWWW"}};
    for (const Case& c : cases) {
        Canvas canvas(3, 8);
        // The run is drawn with whatever pen is selected in the device context.
        SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
        DrawCurveLine(canvas.dc, 1, c.y0, c.y1);
        std::string column;
        for (const std::string& row : canvas.Picture()) {
            column += row[1];
            EXPECT_EQ(row[0], '.');
            EXPECT_EQ(row[2], '.');
        }
        EXPECT_EQ(column, c.column) << c.y0 << " to " << c.y1;
    }
}

float Steep(float x) { return 6.0f * x; }
float Full(float) { return 2.0f; }
float Huge(float) { return std::numeric_limits<float>::infinity(); }
float Flat(float) { return 0.5f; }

// The curve 6x in 9 x 14 pixels: four columns each side of the centre (value 0 at row 12, the
// scale 10): rows 12, 5, 2 and 2 (clipped at the top row), under the sunken frame.
TEST(CurveGraph, PaintsTheHandComputedColumns) {
    Canvas canvas(9, 14);
    PaintCurveGraph(canvas.dc, RECT{0, 0, 9, 14}, Steep);
    // Inside the frame the picture mirrors around column 4, as the same curve runs outwards on
    // both sides.
    const std::vector<std::string> want = {
        "BBBBBBBBW", "B.WW.WW.W", "BFWWBWWFW", "BFFWBWFFW", "BFFWWWFFW", "BFFWWWFFW", "BFFFWFFFW",
        "BFFFWFFFW", "BFFFWFFFW", "BFFFWFFFW", "BFFFWFFFW", "BFFFWFFFW", "BFFFWFFFW", "BWWWWWWWW",
    };
    EXPECT_EQ(canvas.Picture(), want);
    // The caller gets its context back with a different pen. It is a stock object, so there is
    // nothing to delete.
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(WHITE_PEN)) << "the white pen stays";
}

// (w - 1) / 2 columns each side of the centre: an even width leaves the column inside the right
// frame as it was.
TEST(CurveGraph, AnEvenWidthLeavesOneColumnUnpainted) {
    // Width 10 gives (10 - 1) / 2 = 4 columns a side sharing the centre, which covers 1 to 7; the
    // frame takes column 9, and 8 is left over.
    Canvas canvas(10, 14);
    PaintCurveGraph(canvas.dc, RECT{0, 0, 10, 14}, Full);
    std::vector<std::string> picture = canvas.Picture();
    for (int y = 1; y < 13; ++y)
        EXPECT_EQ(picture[y][8], '.') << y;
    for (int y = 2; y < 13; ++y)
        EXPECT_EQ(picture[y][7], 'F') << y;
}

// Right and bottom are exclusive, so {3, 2, 8, 9} is 5 by 7 pixels, the size of the second canvas.
// Pixels outside it must stay blank.
TEST(CurveGraph, AnOffsetRectangleIsPaintedInPlace) {
    Canvas moved(12, 10), home(5, 7);
    PaintCurveGraph(moved.dc, RECT{3, 2, 8, 9}, Flat);
    PaintCurveGraph(home.dc, RECT{0, 0, 5, 7}, Flat);
    std::vector<std::string> rows = moved.Picture(), want = home.Picture();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 3 && x < 8 && y >= 2 && y < 9;
            char expected = inside ? want[y - 2][x - 3] : '.';
            EXPECT_EQ(rows[y][x], expected) << x << ", " << y;
        }
}

TEST(CurveGraph, ValuesAboveTwoAreDrawnAtTwo) {
    Canvas full(9, 14), huge(9, 14);
    PaintCurveGraph(full.dc, RECT{0, 0, 9, 14}, Full);
    // The value has to be limited before it becomes a row number, as converting infinity to an
    // integer is undefined.
    PaintCurveGraph(huge.dc, RECT{0, 0, 9, 14}, Huge);
    EXPECT_EQ(huge.Picture(), full.Picture());
    EXPECT_EQ(full.Picture()[2], "BFWWWWWFW") << "filled up to the top row, white edges on the steps";
    EXPECT_EQ(full.Picture()[3], "BFFFFFFFW");
}

TEST(CurveGraph, TwoPixelsWideShowOnlyTheFrame) {
    // Both widths give (w - 1) / 2 = 0 columns a side, so the curve adds nothing to the frame.
    for (int w : {1, 2}) {
        Canvas graph(w, 10), frame(w, 10);
        PaintCurveGraph(graph.dc, RECT{0, 0, w, 10}, Full);
        WhiteRect3D(frame.dc, RECT{0, 0, w, 10}, TRUE);
        EXPECT_EQ(graph.Picture(), frame.Picture()) << w;
    }
}

// The parent plays the rollout and the graph is its child, so destroying the parent also destroys
// the graph.
class GraphWindow : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        graph = CreateWindowExA(0, "STATIC", "abc", WS_CHILD, 0, 0, 40, 20, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        InstallCurveGraph(graph, &CurveGraphWndProc<Flat>);
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND parent = nullptr, graph = nullptr;
};

TEST_F(GraphWindow, DoesNothingWhileTheRolloutHasNoUserData) {
    // The text "abc" has length 3, so 0 shows that the message was not passed on to the default
    // handling.
    EXPECT_EQ(SendMessageA(graph, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendMessageA(graph, WM_ERASEBKGND, 0, 0), 0);
}

TEST_F(GraphWindow, WithItsOwnerItPaintsAndLeavesTheRestToTheDefault) {
    // Any value but 0 switches the procedure on. The 1 is no usable address, so it must be tested
    // and not followed.
    SetWindowLongPtrA(parent, GWLP_USERDATA, 1);
    // Answering 1 tells Windows that the background needs no further erasing.
    EXPECT_EQ(SendMessageA(graph, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageA(graph, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(GetWindowLongPtrA(graph, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CurveGraphWndProc<Flat>));
}

} // namespace
