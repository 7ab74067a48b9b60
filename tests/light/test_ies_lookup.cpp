// The reader's direct lookup and the engine tables it builds: angle conventions, values on and
// between the grid, folding by symmetry, the tables' axes, and agreement between the two.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include "ies_fixtures.h"
#include "ostrelcore/photometry_testing.h"

namespace {

// A file of each symmetry, with uneven angle steps so that the table's bins see crowded and
// sparse stretches.
struct Distribution {
    const char* name;
    int type;
    std::vector<float> v, h;
};
// FoldingBySymmetry picks its rows from here by position, so a new row belongs at the end. The
// lists cover complete ranges because Load reads with options 0, which refuses a range that would
// need repair.
const Distribution kDistributions[] = {
    {"C rotational", 1, {0, 5, 10, 30, 60, 90}, {0}},
    {"C quadrant", 1, {0, 0.5f, 1, 2, 5, 10, 30, 60, 90, 120, 180}, {0, 5, 10, 45, 90}},
    {"C bilateral", 1, {0, 22.5f, 45, 67.5f, 90}, {0, 30, 60, 90, 135, 180}},
    {"C bilateral 90-270", 1, {0, 45, 90, 135, 180}, {90, 120, 180, 225, 270}},
    {"C full", 1, {90, 120, 150, 180}, {0, 60, 120, 180, 240, 300, 360}},
    {"B bilateral", 2, {0, 10, 30, 60, 90}, {0, 30, 90}},
    {"B full", 2, {-90, -40, 0, 15, 90}, {-90, -10, 0, 45, 90}},
};

// The values are left to DefaultValue, which is positive, so a zero from a lookup means the
// direction is outside the file's range. The check is an EXPECT because an ASSERT cannot return
// from a function with a result; after a failed read the caller still gets the reader.
std::unique_ptr<IesProbe> Load(const Distribution& d) {
    IesText text;
    text.type = d.type;
    text.v = d.v;
    text.h = d.h;
    auto reader = std::make_unique<IesProbe>();
    EXPECT_EQ(LP_OK, ReadText(*reader, text.Text(), 0)) << d.name;
    return reader;
}

// No file is loaded: the two conversions need only the photometric type. In type C, v opens from
// straight down (-z) and h turns from +x towards +y; in type B, h tilts away from -z towards +x
// and v towards +y.
TEST(IesLookup, AngleConventions) {
    struct Case {
        int type;
        float h, v;
        Point3 dir;
    };
    // Both the sine and the cosine of 45 degrees. Type C at h 180, v 45 thus gives x = r * cos 180
    // = -r and z = -r.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {1, 0, 0, {0.0f, 0.0f, -1.0f}}, {1, 0, 90, {1.0f, 0.0f, 0.0f}},    {1, 90, 90, {0.0f, 1.0f, 0.0f}},
        {1, 180, 45, {-r, 0.0f, -r}},   {1, 270, 90, {0.0f, -1.0f, 0.0f}}, {1, 0, 180, {0.0f, 0.0f, 1.0f}},
        {2, 0, 0, {0.0f, 0.0f, -1.0f}}, {2, 45, 0, {r, 0.0f, -r}},         {2, 0, -45, {0.0f, -r, -r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " h " << c.h << " v " << c.v);
        IesProbe reader;
        reader.photometricType = c.type;
        Point3 dir = reader.AnglesToDir(c.h, c.v);
        EXPECT_NEAR(c.dir.x, dir.x, 1e-6f);
        EXPECT_NEAR(c.dir.y, dir.y, 1e-6f);
        EXPECT_NEAR(c.dir.z, dir.z, 1e-6f);
        // No case expects -1, so an output that DirToAngles leaves unwritten shows up in the
        // comparison.
        float h = -1, v = -1;
        reader.DirToAngles(c.dir, &h, &v);
        // Straight down and up carry no azimuth.
        if (c.type == 2 || (c.v != 0 && c.v != 180)) {
            EXPECT_NEAR(c.h, h, 1e-4f);
        }
        EXPECT_NEAR(c.v, v, 1e-4f);
    }
}

TEST(IesLookup, AngleRangesByType) {
    struct Case {
        int type;
        float hLo, hHi, vLo, vHi;
    };
    // A type that is neither C nor B gets the empty range 0 to 0, including a number that is no
    // type.
    const Case cases[] = {{1, 0, 360, 0, 180}, {2, -90, 90, -90, 90}, {3, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        IesProbe reader;
        reader.photometricType = c.type;
        float lo, hi;
        reader.GetHAngleRange(&lo, &hi);
        EXPECT_EQ(c.hLo, lo);
        EXPECT_EQ(c.hHi, hi);
        reader.GetVAngleRange(&lo, &hi);
        EXPECT_EQ(c.vLo, lo);
        EXPECT_EQ(c.vHi, hi);
    }
}

// The quadrant fixture: raw values 300 200 0 / 250 150 0 / 200 100 0 over v 0 45 90, h 0 45 90.
TEST(IesLookup, InterpolateOnAndBetweenGridAngles) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    struct Case {
        float h, v, raw;
    };
    // Values between grid angles are linear in both angles: at 22.5, 22.5 the four corners 300,
    // 200, 250 and 150 average to 225. Folding comes first, so 270 is read at 90 and 315 at 45. An
    // angle outside the vertical range gives 0 instead of the nearest edge value.
    const Case cases[] = {
        {0, 0, 300},
        {0, 45, 200},
        {45, 45, 150},
        {90, 0, 200},
        {90, 90, 0},
        {0, 22.5f, 250},
        {45, 67.5f, 75},
        {22.5f, 0, 275},
        {22.5f, 22.5f, 225},
        // Folded into the first quadrant.
        {135, 45, 150},
        {180, 0, 300},
        {270, 45, 100},
        {315, 0, 250},
        // Beyond the vertical range.
        {0, 91, 0},
        {0, -1, 0},
    };
    // The reader holds values relative to the peak, so the raw candela are divided by 300 before
    // they are compared.
    for (const Case& c : cases)
        EXPECT_NEAR(c.raw / 300.0f, reader.Interpolate(c.h, c.v), 1e-6f) << c.h << ", " << c.v;
    // Straight up, past the last vertical angle 90.
    EXPECT_EQ(0.0f, reader.GetValue(Point3(0.0f, 0.0f, 1.0f)));
}

TEST(IesLookup, NothingBeforeLoading) {
    IesProbe reader;
    EXPECT_EQ(0.0f, reader.Interpolate(0, 0));
    EXPECT_EQ(nullptr, reader.GetLookupTable());
    EXPECT_EQ(LP_ERR_NO_DATA, reader.BuildLookupTable());
    // With TRUE the answer comes through the lookup table, which cannot be built here; the result
    // must still be a plain 0.
    EXPECT_EQ(0.0f, reader.GetIntensity(Point3(0.0f, 0.0f, -1.0f), TRUE));
}

// Pairs of angles that each symmetry maps onto each other, checked in the reader and the table.
TEST(IesLookup, FoldingBySymmetry) {
    struct Case {
        int distribution;
        float h1, v1, h2, v2;
    };
    // Quadrant files fold 200 and 340 onto 20, and bilateral ones fold 300 onto 60. The 90-270
    // layout mirrors h to 180 - h, so 45 meets 135 and 315 meets 225. The type B half ranges drop
    // the sign of the angle.
    const Case cases[] = {
        {0, 0, 20, 123, 20},  {0, 0, 20, 301, 20},   {1, 45, 40, 135, 40},   {1, 20, 40, 200, 40},
        {1, 20, 40, 340, 40}, {1, 7, 100, 353, 100}, {2, 60, 30, 300, 30},   {2, 100, 50, 260, 50},
        {3, 45, 30, 135, 30}, {3, 315, 30, 225, 30}, {3, 10, 100, 170, 100}, {5, 30, 20, -30, 20},
        {5, 60, 20, -60, 20}, {5, 30, 45, 30, -45},  {5, -20, 70, 20, -70},
    };
    for (const Case& c : cases) {
        const Distribution& d = kDistributions[c.distribution];
        SCOPED_TRACE(testing::Message()
                     << d.name << ": " << c.h1 << "," << c.v1 << " ~ " << c.h2 << "," << c.v2);
        auto reader = Load(d);
        float a = reader->Interpolate(c.h1, c.v1), b = reader->Interpolate(c.h2, c.v2);
        // Two dark directions would agree whatever the folding did, so the pair must be lit to
        // prove anything.
        EXPECT_GT(a, 0.0f);
        EXPECT_NEAR(a, b, 1e-6f);
        LPLookupTableBase* table = reader->GetLookupTable();
        ASSERT_NE(nullptr, table);
        // The table is asked by direction, so the angles pass through AnglesToDir and back; the
        // wider tolerance leaves room for that rounding.
        EXPECT_NEAR(a, table->GetValue(reader->AnglesToDir(c.h1, c.v1)), 1e-5f);
        EXPECT_NEAR(a, table->GetValue(reader->AnglesToDir(c.h2, c.v2)), 1e-5f);
    }
}

TEST(IesLookup, TableAxesCoverTheWholeRange) {
    struct Case {
        int type;
        std::vector<float> v, h;
        std::vector<float> tableH;
    };
    // The table's axis spans the whole range with the file's planes mirrored in. {0, 60, 180}
    // gains 360 - 60 = 300 and 360. {90, 150, 270} gains 180 - 150 = 30, and also 0 and 360 as
    // ends. A type B axis gets 0 even where the file has no such plane.
    const Case cases[] = {
        {1, {0, 90}, {0}, {0, 360}},
        {1, {0, 90}, {0, 45, 90}, {0, 45, 90, 135, 180, 225, 270, 315, 360}},
        {1, {0, 90}, {0, 60, 180}, {0, 60, 180, 300, 360}},
        {1, {0, 90}, {90, 150, 270}, {0, 30, 90, 150, 270, 360}},
        {1, {0, 90}, {0, 100, 360}, {0, 100, 360}},
        {2, {-90, 90}, {0, 30, 90}, {-90, -30, 0, 30, 90}},
        {2, {-90, 90}, {-90, 20, 90}, {-90, 0, 20, 90}},
    };
    for (const Case& c : cases) {
        IesText text;
        text.type = c.type;
        text.v = c.v;
        text.h = c.h;
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 0));
        LPLookupTableBase* table = reader.GetLookupTable();
        ASSERT_NE(nullptr, table);
        EXPECT_EQ(c.tableH, LPLookupTableProbe::HAngles(table));
        // Every cell holds the folded lookup at its angles.
        std::vector<float> th = LPLookupTableProbe::HAngles(table), tv = LPLookupTableProbe::VAngles(table);
        // Added planes are checked too: in the 90-270 case plane 0 folds to 180, which lies a
        // quarter of the way from 150 to 270 and is interpolated there.
        for (size_t i = 0; i < th.size(); ++i)
            for (size_t j = 0; j < tv.size(); ++j)
                EXPECT_NEAR(reader.Interpolate(th[i], tv[j]),
                            LPLookupTableProbe::Value(table, int(i), int(j)), 1e-6f);
    }
}

TEST(IesLookup, TableKindFollowsThePhotometricType) {
    for (const Distribution& d : kDistributions) {
        auto reader = Load(d);
        LPLookupTableBase* table = reader->GetLookupTable();
        ASSERT_NE(nullptr, table);
        // The type B table is also a type C table by inheritance, as the next check shows, so only
        // the cast to type B can tell the two kinds apart.
        EXPECT_EQ(d.type == IES_TYPE_B, dynamic_cast<LPLookupTableTypeB*>(table) != nullptr) << d.name;
        EXPECT_NE(nullptr, dynamic_cast<LPLookupTableTypeC*>(table)) << d.name;
    }
}

TEST(IesLookup, TableIsBuiltOnceAndRebuiltOnRequest) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    LPLookupTableBase* first = reader.GetLookupTable();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, reader.GetLookupTable());
    // The old pointer is not compared after this, since a rebuilt table may be given the same
    // address or another one.
    EXPECT_EQ(LP_OK, reader.BuildLookupTable());
    ASSERT_NE(nullptr, reader.GetLookupTable());
    reader.DeleteLookupTable();
    EXPECT_NE(nullptr, reader.GetLookupTable());
    // A failed read leaves no table.
    EXPECT_EQ(LP_ERR_UNEXPECTED_EOF, reader.ReadFile(DataPath("err09_truncated.ies").c_str(), 1));
    EXPECT_EQ(nullptr, reader.GetLookupTable());
}

// The engine's table stands in for the reader at render time: both must give the same factor.
TEST(IesLookup, TableAgreesWithTheReaderAtRandomDirections) {
    // The fixed seed repeats the same directions on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(1234);
    std::normal_distribution<float> normal;
    for (const Distribution& d : kDistributions) {
        SCOPED_TRACE(d.name);
        auto reader = Load(d);
        LPLookupTableBase* table = reader->GetLookupTable();
        ASSERT_NE(nullptr, table);
        int lit = 0;
        for (int k = 0; k < 1000; ++k) {
            // Three independent normal values, normalized, spread evenly over the sphere; uniform
            // coordinates would crowd towards the corners of a cube.
            Point3 dir = Normalize(Point3(normal(random), normal(random), normal(random)));
            float direct = reader->GetValue(dir);
            ASSERT_NEAR(direct, table->GetValue(dir), 2e-5f) << dir.x << " " << dir.y << " " << dir.z;
            EXPECT_NEAR(direct, reader->GetIntensity(dir, TRUE), 2e-5f);
            // Without the table GetIntensity must take the same path as GetValue, hence exact
            // equality; the table is allowed a small rounding difference.
            EXPECT_EQ(direct, reader->GetIntensity(dir, FALSE));
            lit += direct > 0.0f;
        }
        // Guards against a run in which both sides merely agree on 0. A file that covers half the
        // sphere should light about 500 of the 1000 directions.
        EXPECT_GT(lit, 200);
    }
}

// Straight behind a type B light both tilts are undefined; it is dark like the directions next to
// it, in the reader and in the engine's table.
TEST(IesLookup, TypeBStraightBehindIsDark) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("absolute_type_b.ies").c_str(), 0));
    const Point3 axis(0.0f, 0.0f, -1.0f);
    // Shows that the light is at full strength straight ahead, so the zeros below come from the
    // direction and not from an empty table.
    ASSERT_FLOAT_EQ(1.0f, reader.GetValue(axis));
    // The zero vector is included because it has no direction at all; a NaN from it would fail the
    // comparison with 0.
    const Point3 dark[] = {{0.0f, 0.0f, 1.0f},
                           {0.0f, 0.0f, 0.0f},
                           Normalize(Point3(1e-3f, 0.0f, 1.0f)),
                           Normalize(Point3(0.0f, -1e-3f, 1.0f))};
    for (const Point3& dir : dark) {
        SCOPED_TRACE(testing::Message() << dir.x << " " << dir.y << " " << dir.z);
        EXPECT_EQ(0.0f, reader.GetValue(dir));
        EXPECT_EQ(0.0f, reader.GetIntensity(dir, TRUE));
        EXPECT_EQ(0.0f, reader.GetIntensity(dir, FALSE));
    }
}

TEST(IesLookup, DummyTableForwardsToTheReader) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    // The dummy is given the reader's address and is declared after it, so it is destroyed first.
    // It must give exactly the reader's values, as there is no grid of its own to round on.
    std::unique_ptr<LPLookupTableBase> dummy(new LPDummyLookupTable(&reader));
    dummy->Prepare();
    const Point3 dirs[] = {{0.0f, 0.0f, -1.0f}, {0.6f, 0.0f, -0.8f}, {0.0f, 0.0f, 1.0f}};
    for (const Point3& dir : dirs)
        EXPECT_EQ(reader.GetValue(dir), dummy->GetValue(dir));
}

// Tables are owned through the base; deleting one must run the whole destructor.
TEST(IesLookup, TablesAreDestroyedThroughTheirBase) {
    // Counts destructor runs from the most derived level. The override also makes the compiler
    // insist on a virtual destructor in the parent, while the delete below tests the one in the
    // base.
    struct Counted : LPLookupTableTypeB {
        explicit Counted(int* gone) : gone(gone) {}
        ~Counted() override { ++*gone; }
        int* gone;
    };
    int gone = 0;
    LPLookupTableBase* table = new Counted(&gone);
    delete table;
    EXPECT_EQ(1, gone);
}

// Type A has no table; only a stored record can hold one.
TEST(IesLookup, NoTableForOtherTypes) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    // The type is changed after a good read, so the refusal below is due to the type and not to
    // missing data, which would answer LP_ERR_NO_DATA.
    reader.photometricType = IES_TYPE_A;
    EXPECT_EQ(IES_ERR_PHOTOMETRY_TYPE, reader.BuildLookupTable());
    EXPECT_EQ(nullptr, reader.GetLookupTable());
    // Type A directions map to angle 0, no folding.
    EXPECT_FLOAT_EQ(1.0f, reader.GetValue(Point3(0.3f, 0.4f, 0.5f)));
}

} // namespace
