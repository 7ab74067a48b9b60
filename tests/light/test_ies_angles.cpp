// Angle-range checks and repairs, and the symmetry they lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include "ies_fixtures.h"

namespace {

// Writes small photometric files whose angle lists stop short of, or run past, the range their
// type and standard allow, and checks what the reader makes of them. A row of a case table becomes
// an IesText, its text goes through a temporary file into a fresh IesProbe, and the return code,
// warnings, angles and symmetry are compared with the row. The first test also checks that a
// repaired table keeps the file's values at their own angles; the second reads with repair
// switched off.
const char* const k1995 = "IESNA:LM-63-1995";
const char* const k2002 = "IESNA:LM-63-2002";

// Rows are filled by position, so a field moved here must move in the table too. Where code is not
// 0 the test stops at the code, and the empty lists and symmetry 0 are only fillers.
struct RepairCase {
    const char* name;
    const char* header;
    int type;
    std::vector<float> v, h;
    int options;
    int code;
    // Bit 1 stands for a vertical repair and bit 2 for a horizontal one, so a row that mends both
    // axes expects 3.
    int warnings;
    std::vector<float> vOut, hOut; // after repair
    // In type C rows 1 goes with a single plane, 2 with 0 to 90, 4 with 0 to 180, 8 with 90 to 270
    // and 0 with a full turn; in type B, 4 goes with 0 to 90 and 0 with -90 to 90.
    int symmetry;
};

// A repair adds the missing end angles and leaves the given ones alone: {100, 170} becomes {90,
// 100, 170, 180}. Code 17 refuses a vertical list, 18 a horizontal one, and 5 a horizontal list
// whose ends fit no symmetry, such as 0 to 200.
const RepairCase kRepairCases[] = {
    // Type C, vertical.
    {"C v from 10", k1995, 1, {10, 90}, {0}, 1, 0, 1, {0, 10, 90}, {0}, 1},
    {"C v from 95", k1995, 1, {95, 180}, {0}, 1, 0, 1, {90, 95, 180}, {0}, 1},
    {"C v to 80", k1995, 1, {0, 40, 80}, {0}, 1, 0, 1, {0, 40, 80, 90}, {0}, 1},
    {"C v 100 to 170", k1995, 1, {100, 170}, {0}, 1, 0, 1, {90, 100, 170, 180}, {0}, 1},
    {"C v to 135", k1995, 1, {0, 135}, {0}, 1, 0, 1, {0, 135, 180}, {0}, 1},
    {"C v to 80, no repair", k1995, 1, {0, 40, 80}, {0}, 0, 17, 0, {}, {}, 0},
    {"C v to 200", k1995, 1, {0, 200}, {0}, 1, 17, 0, {}, {}, 0},
    // Repair could not keep a list that starts below 0 ascending.
    {"C v from -10", k1995, 1, {-10, 90}, {0}, 1, 17, 0, {}, {}, 0},
    // Type C, horizontal, before 2002.
    {"C 1995 h to 45", k1995, 1, {0, 90}, {0, 45}, 1, 0, 2, {0, 90}, {0, 45, 90}, 2},
    {"C 1995 h to 45, keep keywords", k1995, 1, {0, 90}, {0, 45}, 4, 0, 2, {0, 90}, {0, 45, 90}, 2},
    {"C 1995 h to 45, no repair", k1995, 1, {0, 90}, {0, 45}, 0, 18, 0, {}, {}, 0},
    {"C 1995 h to 135", k1995, 1, {0, 90}, {0, 135}, 1, 0, 2, {0, 90}, {0, 135, 180}, 4},
    {"C 1995 h 0 to 270", k1995, 1, {0, 90}, {0, 270}, 1, 5, 0, {}, {}, 0},
    {"C 1995 h to 200", k1995, 1, {0, 90}, {0, 200}, 1, 5, 0, {}, {}, 0},
    {"C 1995 h to 300", k1995, 1, {0, 90}, {0, 300}, 1, 0, 2, {0, 90}, {0, 300, 360}, 0},
    {"C 1995 h 90 to 270", k1995, 1, {0, 90}, {90, 180, 270}, 0, 0, 0, {0, 90}, {90, 180, 270}, 8},
    {"C 1995 h from 10", k1995, 1, {0, 90}, {10, 90}, 1, 0, 2, {0, 90}, {0, 10, 90}, 2},
    // The end is not tested after the start was repaired.
    {"C 1995 h from 100", k1995, 1, {0, 90}, {100, 270}, 1, 0, 2, {0, 90}, {90, 100, 270}, 8},
    {"C 1995 h from 100 to 260", k1995, 1, {0, 90}, {100, 260}, 1, 5, 0, {}, {}, 0},
    {"C 1995 h from -10", k1995, 1, {0, 90}, {-10, 90}, 1, 18, 0, {}, {}, 0},
    {"C 1995 h to 400", k1995, 1, {0, 90}, {0, 400}, 1, 18, 0, {}, {}, 0},
    // Type C, horizontal, 2002: 270 is no limit, and 0 is the only start.
    {"C 2002 h to 270", k2002, 1, {0, 90}, {0, 270}, 1, 0, 2, {0, 90}, {0, 270, 360}, 0},
    {"C 2002 h 90 to 270", k2002, 1, {0, 90}, {90, 270}, 1, 0, 2, {0, 90}, {0, 90, 270, 360}, 0},
    {"C 2002 h to 45", k2002, 1, {0, 90}, {0, 45}, 1, 0, 2, {0, 90}, {0, 45, 90}, 2},
    {"C 2002 h from -5", k2002, 1, {0, 90}, {-5, 90}, 1, 18, 0, {}, {}, 0},
    {"C 2002 h to 400", k2002, 1, {0, 90}, {0, 400}, 1, 18, 0, {}, {}, 0},
    {"C 2002 h to 45, no repair", k2002, 1, {0, 90}, {0, 45}, 0, 18, 0, {}, {}, 0},
    // Both axes repaired at once.
    {"C v and h", k2002, 1, {10, 80}, {0, 45}, 1, 0, 3, {0, 10, 80, 90}, {0, 45, 90}, 2},
    // Type B.
    {"B whole", k1995, 2, {-90, 0, 90}, {-90, 0, 90}, 0, 0, 0, {-90, 0, 90}, {-90, 0, 90}, 0},
    {"B half h", k1995, 2, {-90, 90}, {0, 90}, 0, 0, 0, {-90, 90}, {0, 90}, 4},
    {"B v -80 to 80", k1995, 2, {-80, 80}, {0, 90}, 1, 0, 1, {-90, -80, 80, 90}, {0, 90}, 4},
    {"B v from 10", k1995, 2, {10, 90}, {0, 90}, 1, 0, 1, {0, 10, 90}, {0, 90}, 4},
    {"B v to 100", k1995, 2, {0, 100}, {0, 90}, 1, 17, 0, {}, {}, 0},
    {"B v from -100", k1995, 2, {-100, 90}, {0, 90}, 1, 17, 0, {}, {}, 0},
    {"B v to 80, no repair", k1995, 2, {0, 80}, {0, 90}, 0, 17, 0, {}, {}, 0},
    {"B h from 10", k1995, 2, {0, 90}, {10, 90}, 1, 0, 2, {0, 90}, {0, 10, 90}, 4},
    {"B h -45 to 45", k1995, 2, {0, 90}, {-45, 45}, 1, 0, 2, {0, 90}, {-90, -45, 45, 90}, 0},
    {"B h to 95", k1995, 2, {0, 90}, {0, 95}, 1, 18, 0, {}, {}, 0},
    {"B h from -100", k1995, 2, {0, 90}, {-100, 90}, 1, 18, 0, {}, {}, 0},
    {"B h from 10, no repair", k1995, 2, {0, 90}, {10, 90}, 0, 18, 0, {}, {}, 0},
};

// Exact comparison works because the case angles are whole numbers, which a float holds without
// rounding.
bool Contains(const std::vector<float>& list, float x) {
    return std::find(list.begin(), list.end(), x) != list.end();
}

TEST(IesAngles, RepairsWarningsAndSymmetry) {
    for (const RepairCase& c : kRepairCases) {
        SCOPED_TRACE(c.name);
        IesText text;
        text.header = c.header;
        text.type = c.type;
        text.v = c.v;
        text.h = c.h;
        IesProbe reader;
        ASSERT_EQ(c.code, ReadText(reader, text.Text(), c.options));
        if (c.code != LP_OK) continue;
        EXPECT_EQ(c.warnings, reader.GetWarnings());
        EXPECT_EQ(c.vOut, reader.VList());
        EXPECT_EQ(c.hOut, reader.HList());
        EXPECT_EQ(c.symmetry, reader.symmetry);
        // Inserted angles carry zeros; the file's own values keep their places.
        float peak = 0.0f;
        // text.values stays empty, so the file holds DefaultValue in its cells; the largest of
        // them is the divisor expected in the reader's table.
        for (size_t i = 0; i < c.h.size(); ++i)
            for (size_t j = 0; j < c.v.size(); ++j)
                peak = std::max(peak, DefaultValue(int(i), int(j)));
        for (int i = 0; i < reader.GetNumHAngles(); ++i) {
            for (int j = 0; j < reader.GetNumVAngles(); ++j) {
                float h = reader.GetHAngle(i), v = reader.GetVAngle(j);
                // One inserted angle on either axis makes the cell zero. For {10, 80} by {0, 45}
                // the table grows to 4 by 3 cells: four keep file values and eight are zero.
                if (!Contains(c.h, h) || !Contains(c.v, v)) {
                    EXPECT_EQ(0.0f, reader.GetTableValue(i, j)) << h << ", " << v;
                    continue;
                }
                // An angle inserted in front shifts the reader's indices, so the file's index is
                // looked up by angle: vertical 10 sits at 1 after the repair but at 0 in the file.
                int fi = int(std::find(c.h.begin(), c.h.end(), h) - c.h.begin());
                int fj = int(std::find(c.v.begin(), c.v.end(), v) - c.v.begin());
                EXPECT_FLOAT_EQ(DefaultValue(fi, fj) / peak, reader.GetTableValue(i, j)) << h << ", " << v;
            }
        }
        char buffer[kPhotometryWarningTextSize];
        reader.GetWarningText(buffer, reader.GetWarnings());
        EXPECT_EQ(std::string(c.warnings & 1 ? "(Vertical angles are fixed) " : "") +
                      (c.warnings & 2 ? "(Horizontal angles are fixed) " : ""),
                  buffer);
    }
}

// Ranges that need no repair, with the symmetry each implies.
TEST(IesAngles, SymmetryOfCompleteRanges) {
    struct Case {
        const char* header;
        int type;
        std::vector<float> h;
        int code;
        int symmetry;
    };
    const Case cases[] = {
        {k1995, 1, {0}, 0, 1},
        {k1995, 1, {0, 45, 90}, 0, 2},
        {k1995, 1, {0, 90, 180}, 0, 4},
        {k1995, 1, {0, 90, 180, 270, 360}, 0, 0},
        {k1995, 1, {90, 180, 270}, 0, 8},
        {k1995, 1, {0, 90, 180, 270}, 5, 0},
        {k2002, 1, {0}, 0, 1},
        {k2002, 1, {0, 180, 360}, 0, 0},
        {k1995, 2, {0, 90}, 0, 4},
        {k1995, 2, {-90, 0, 90}, 0, 0},
    };
    for (const Case& c : cases) {
        IesText text;
        text.header = c.header;
        text.type = c.type;
        // The vertical list must be complete for its type, since with options 0 a short one would
        // be refused with 17 and hide the horizontal result under test.
        text.v = c.type == IES_TYPE_B ? std::vector<float>{-90, 0, 90} : std::vector<float>{0, 90, 180};
        text.h = c.h;
        IesProbe reader;
        ASSERT_EQ(c.code, ReadText(reader, text.Text(), 0)) << c.header << " " << c.h.size();
        if (c.code == LP_OK) {
            EXPECT_EQ(c.symmetry, reader.symmetry) << c.header << " " << c.h.size();
            EXPECT_EQ(0, reader.GetWarnings());
        }
    }
}

} // namespace
