// The flux of files in absolute photometry (no lumen rating): the exact integral of the candela
// table over the sphere, whatever symmetry or half-range the file is written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "common/mathconst.h"
#include "ies_fixtures.h"

namespace {

const double kPiD = double(kPi);

// One distribution with a known flux, written as a file of one photometric type and layout.
struct FluxCase {
    const char* name;
    int type;
    std::vector<float> v, h;
    std::vector<float> values; // nH x nV, horizontal-major
    double lumens;
};

// I(v) = 1000 (1 - v / 90) below the horizon, the same in every plane: 2 pi 1000 (1 - 2 / pi).
const double kCone = 2000.0 * kPiD - 4000.0;
const std::vector<float> kConeRow = {1000, 0};

const FluxCase kFluxCases[] = {
    // Type C: one distribution in each symmetry the files use, and the half ranges.
    {"C rotational", 1, {0, 90}, {0}, kConeRow, kCone},
    {"C quadrant", 1, {0, 90}, {0, 45, 90}, {1000, 0, 1000, 0, 1000, 0}, kCone},
    {"C bilateral", 1, {0, 90}, {0, 90, 180}, {1000, 0, 1000, 0, 1000, 0}, kCone},
    {"C bilateral 90-270", 1, {0, 90}, {90, 180, 270}, {1000, 0, 1000, 0, 1000, 0}, kCone},
    {"C full", 1, {0, 90}, {0, 120, 240, 360}, {1000, 0, 1000, 0, 1000, 0, 1000, 0}, kCone},
    {"C finer vertical grid", 1, {0, 30, 60, 90}, {0}, {1000, 2000.0f / 3, 1000.0f / 3, 0}, kCone},
    {"C constant sphere", 1, {0, 180}, {0}, {250, 250}, 4.0 * kPiD * 250.0},
    {"C upper half", 1, {90, 180}, {0}, {500, 500}, 2.0 * kPiD * 500.0},
    // 1000 cd in the 0 plane falling linearly to 0 in the 180 plane, over the whole sphere:
    // 1000 x pi / 2 x 2 twice.
    {"C bilateral, horizontal slope", 1, {0, 180}, {0, 180}, {1000, 1000, 0, 0}, 2000.0 * kPiD},
    {"C full, horizontal slope", 1, {0, 180}, {0, 180, 360}, {1000, 1000, 0, 0, 1000, 1000}, 2000.0 * kPiD},
    // Type B: vertical angles are elevations. 1000 cd straight ahead, falling linearly to the
    // edges in both angles: (pi / 2) x (4 / pi) x 1000 = 2000, in each half-range layout.
    {"B bilateral", 2, {-90, 0, 90}, {0, 90}, {0, 1000, 0, 0, 0, 0}, 2000.0},
    {"B full", 2, {-90, 0, 90}, {-90, 0, 90}, {0, 0, 0, 0, 1000, 0, 0, 0, 0}, 2000.0},
    {"B bilateral, upper vertical half", 2, {0, 90}, {0, 90}, {1000, 0, 0, 0}, 2000.0},
    {"B constant hemisphere", 2, {-90, 90}, {-90, 90}, {300, 300, 300, 300}, 2.0 * kPiD * 300.0},
    // A band along the horizontal plane: pi x (4 / pi) x 1000. Weighting the horizontal angles
    // by their cosine instead would give pi x 1000.
    {"B horizontal band", 2, {-90, 0, 90}, {-90, 90}, {0, 1000, 0, 0, 1000, 0}, 4000.0},
};

TEST(IesFlux, AbsolutePhotometryIsTheExactIntegralOfTheTable) {
    for (const FluxCase& c : kFluxCases) {
        SCOPED_TRACE(c.name);
        IesText text;
        text.lumens = -1.0f;
        text.type = c.type;
        text.v = c.v;
        text.h = c.h;
        text.values = c.values;
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 0));
        EXPECT_EQ(0, reader.GetWarnings());
        EXPECT_NEAR(c.lumens, reader.flux, 1e-5 * c.lumens);
        // The multiplier scales the flux with the peak.
        text.multiplier = 2.5f;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 0));
        EXPECT_NEAR(2.5 * c.lumens, reader.flux, 2.5e-5 * c.lumens);
    }
}

TEST(IesFlux, TypeBFloodlightFixture) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("absolute_type_b.ies").c_str(), 0));
    EXPECT_EQ(LP_SYMMETRY_BILATERAL, reader.symmetry);
    EXPECT_NEAR(2000.0f, reader.flux, 2000.0f * 1e-3f);
}

// A lumen rating is the flux; the table is integrated only without one.
TEST(IesFlux, RatedLampsKeepTheirLumens) {
    struct Case {
        int lamps;
        float lumens;
        double flux;
    };
    const Case cases[] = {
        {2, 500.0f, 1000.0},
        {1, -1.0f, kCone},
        {0, 1000.0f, kCone},
    };
    for (const Case& c : cases) {
        IesText text;
        text.lamps = c.lamps;
        text.lumens = c.lumens;
        text.v = {0, 90};
        text.h = {0};
        text.values = kConeRow;
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 0));
        EXPECT_NEAR(c.flux, reader.flux, 1e-5 * c.flux) << c.lamps << " x " << c.lumens;
    }
}

} // namespace
