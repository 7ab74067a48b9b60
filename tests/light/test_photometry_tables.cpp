// The engine's lookup tables filled directly: values on the grid, between grid angles, outside
// the vertical axis, and the mirroring of one-sided type B axes.
#include <gtest/gtest.h>

#include <cmath>
#include "common/mathconst.h"
#include "ostrelcore/photometry_testing.h"

namespace {

// Measures v from straight down and h from +X toward +Y: v = 0 gives (0, 0, -1), while h = 0 and v
// = 90 give (1, 0, 0). The result already has length 1.
Point3 TypeCDir(float h, float v) {
    return Point3(std::sin(DegToRad(v)) * std::cos(DegToRad(h)),
                  std::sin(DegToRad(v)) * std::sin(DegToRad(h)), -std::cos(DegToRad(v)));
}

// Tilts h toward +X and v toward +Y.
Point3 TypeBDir(float h, float v) {
    // The tangents grow without bound toward 90 degrees, so the cases keep to smaller tilts, at
    // most 60.
    return Normalize(Point3(std::tan(DegToRad(h)), std::tan(DegToRad(v)), -1.0f));
}

// The values run by horizontal angle first, so there must be h.size() * v.size() of them. The size
// is set before the entries, and Prepare comes last, once the table is full.
template <class Table>
void Fill(Table& t, const std::vector<float>& h, const std::vector<float>& v,
          const std::vector<float>& values) {
    t.SetSize(int(h.size()), int(v.size()));
    for (size_t i = 0; i < h.size(); ++i)
        t.SetHAngle(int(i), h[i]);
    for (size_t j = 0; j < v.size(); ++j)
        t.SetVAngle(int(j), v[j]);
    for (size_t i = 0; i < h.size(); ++i)
        for (size_t j = 0; j < v.size(); ++j)
            t.SetValue(int(i), int(j), values[i * v.size() + j]);
    t.Prepare();
}

TEST(PhotometryTables, TypeCGridMidpointsAndRange) {
    LPLookupTableTypeC table;
    Fill(table, {0, 90, 180, 360}, {0, 30, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3});
    struct Case {
        float h, v, value;
    };
    // At 135, 60 the vertical midpoints are 5.5 and 8.5, whose mean is 7. At 270, 30 the value
    // lies halfway from 8 down to 2. One degree past the last vertical angle gives 0, not the edge
    // value.
    const Case cases[] = {
        {0, 0, 1},      {90, 30, 5},  {180, 90, 9}, {45, 30, 3.5f},
        {90, 15, 4.5f}, {135, 60, 7}, {270, 30, 5}, {359, 90, 9 - 6 * 179.0f / 180},
        {0, 91, 0},     {0, 180, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, table.GetValue(TypeCDir(c.h, c.v)), 2e-3f) << c.h << ", " << c.v;
}

TEST(PhotometryTables, TypeBMirrorsOneSidedAxes) {
    LPLookupTableTypeB table;
    Fill(table, {0, 45, 90}, {0, 30, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<float>{-90, -45, 0, 45, 90}), LPLookupTableProbe::HAngles(&table));
    EXPECT_EQ((std::vector<float>{-90, -30, 0, 30, 90}), LPLookupTableProbe::VAngles(&table));
    struct Case {
        float h, v, value;
    };
    // A negative tilt reads the mirrored side: -22.5, 15 lies between 1.5 and 4.5 and gives 3.
    const Case cases[] = {
        {0, 0, 1},     {45, 30, 5},      {-45, 30, 5},    {45, -30, 5},
        {-45, -30, 5}, {22.5f, 0, 2.5f}, {-22.5f, 15, 3}, {0, -60, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, table.GetValue(TypeBDir(c.h, c.v)), 1e-4f) << c.h << ", " << c.v;
    // Above the horizon counts as on it.
    EXPECT_NEAR(table.GetValue(Point3(1.0f, 0.0f, 0.0f)), table.GetValue(Point3(1.0f, 0.0f, 0.5f)), 1e-6f);
}

TEST(PhotometryTables, TwoSidedTypeBAxesStayAsFilled) {
    LPLookupTableTypeB table;
    Fill(table, {-90, 0, 90}, {-90, 0, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ((std::vector<float>{-90, 0, 90}), LPLookupTableProbe::HAngles(&table));
    EXPECT_NEAR(5.0f, table.GetValue(Point3(0.0f, 0.0f, -1.0f)), 1e-6f);
    // Halfway between 4 at -90 and 5 at 0.
    EXPECT_NEAR(4.5f, table.GetValue(TypeBDir(0, -45)), 1e-4f);
    // Straight behind is no tilt at all, not the axis.
    EXPECT_EQ(0.0f, table.GetValue(Point3(0.0f, 0.0f, 1.0f)));
}

// Asks before any size is set and again after preparing a table of size zero.
TEST(PhotometryTables, EmptyTableGivesZero) {
    LPLookupTableTypeC table;
    EXPECT_EQ(0.0f, table.GetValue(Point3(0.0f, 0.0f, -1.0f)));
    table.SetSize(0, 0);
    table.Prepare();
    EXPECT_EQ(0.0f, table.GetValue(Point3(0.0f, 0.0f, -1.0f)));
}

} // namespace
