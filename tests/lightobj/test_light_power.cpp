// The power of the photometry block: the multiplier shown in the chosen unit, and the power set
// back into the multiplier, with and without a photometric file.
#include <cmath>
#include "host/testing/animate.h"
#include "host/testing/units.h"
#include "light/ies_parser.h"
#include "light/olight_accessors.h"
#include "light_fixture.h"

namespace {

// Checks the power parameter, which is a view of the multiplier in a chosen unit and not a number
// of its own. A table gives the light's settings, the power they should show, a power to set and
// the multiplier that should follow, so both directions of the conversion are tested from one row.
// The second test checks that the power and the other mirrored parameters follow the colour block
// over time and report its keys.
enum Unit { none = 0, lm = 1, cd = 2, lx = 3 };
constexpr int kFileDistribution = 3;
// Negative, because a peak of 0 is a case of its own: a file without positive values.
constexpr float kNoFile = -1.0f;
constexpr float kNotSet = -1.0f;

// One row of settings and expected results. The peak and flux are ignored when the peak is
// kNoFile, and the last field is ignored when the power is kNotSet.
struct PowerCase {
    const char* name;
    BOOL photometric;
    int unit;
    float peak, flux; // of the file; kNoFile: the light has none
    int distribution;
    float multiplier;
    float distance; // power_vis_distance, in system units
    double metresPerUnit;
    float shown;         // the power at that multiplier
    float power;         // then set; kNotSet: not set
    float multiplierNow; // after setting it
};

// Lumens without a file show 4 pi for multiplier 1, so 100 lumens set 100 / 12.566371 = 7.957747.
// Lux divides candela by the squared distance in metres: 50 cd at 2 m shows 12.5, and 100 lux then
// needs multiplier 8. At 100 inches the distance is 2.54 m, so 300 cd shows 300 / 6.4516 =
// 46.50009.
const PowerCase kCases[] = {
    {"no unit", TRUE, none, kNoFile, 0.0f, 0, 2.0f, 100.0f, 1.0, 2.0f, 5.0f, 5.0f},
    {"lumens without a file", TRUE, lm, kNoFile, 0.0f, 0, 1.0f, 100.0f, 1.0, 12.566371f, 100.0f, 7.957747f},
    {"candela without a file", TRUE, cd, kNoFile, 0.0f, 0, 3.0f, 100.0f, 1.0, 3.0f, kNotSet, 0.0f},
    {"lux without a file at 2 m", TRUE, lx, kNoFile, 0.0f, 0, 1.0f, 2.0f, 1.0, 0.25f, 100.0f, 400.0f},
    {"lux, 50 cd at 2 m", TRUE, lx, 50.0f, 600.0f, kFileDistribution, 1.0f, 2.0f, 1.0, 12.5f, 100.0f, 8.0f},
    {"lumens of a file", TRUE, lm, 300.0f, 1000.0f, kFileDistribution, 2.0f, 100.0f, 1.0, 2000.0f, 1500.0f,
     1.5f},
    {"candela of a file", TRUE, cd, 300.0f, 1000.0f, kFileDistribution, 2.0f, 100.0f, 1.0, 600.0f, 900.0f,
     3.0f},
    {"lux, 300 cd at 100 inches", TRUE, lx, 300.0f, 1000.0f, kFileDistribution, 1.0f, 100.0f, 0.0254,
     46.50009f, 100.0f, 2.150533f},
    {"photometry off", FALSE, cd, 300.0f, 1000.0f, kFileDistribution, 2.0f, 100.0f, 1.0, 2.0f, 7.0f, 7.0f},
    {"a file with another distribution", TRUE, cd, 300.0f, 1000.0f, 1, 2.0f, 100.0f, 1.0, 2.0f, 7.0f, 7.0f},
    // No usable conversion: nothing shown, and the multiplier stays.
    {"lux at distance 0", TRUE, lx, kNoFile, 0.0f, 0, 2.0f, 0.0f, 1.0, 0.0f, 100.0f, 2.0f},
    {"candela of a file without positive values", TRUE, cd, 0.0f, 1000.0f, kFileDistribution, 2.0f, 100.0f,
     1.0, 0.0f, 100.0f, 2.0f},
    {"lux of a file without positive values", TRUE, lx, 0.0f, 1000.0f, kFileDistribution, 2.0f, 100.0f, 1.0,
     0.0f, 100.0f, 2.0f},
    {"lumens of a file without flux", TRUE, lm, 300.0f, 0.0f, kFileDistribution, 2.0f, 100.0f, 1.0, 0.0f,
     100.0f, 2.0f},
};

// The tolerance is relative with a small fixed part: 0.004 around 2000, and 1e-7 where the
// expected value is 0.
void ExpectClose(float want, float got) { EXPECT_NEAR(got, want, 2e-6f * std::fabs(want) + 1e-7f); }

class LightPowerTest : public LightTest {};

TEST_F(LightPowerTest, ThePowerIsTheMultiplierInTheChosenUnitAndSetsItBack) {
    for (const PowerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The rows share one light, so the reader of the row before must go first or a row without
        // a file would still have one.
        light->SetPhotometryParser(nullptr);
        if (c.peak != kNoFile) {
            // An empty reader with only the two numbers the conversion needs, so no file has to be
            // written.
            auto* file = new IES_Parser;
            file->peakIntensity = c.peak;
            file->flux = c.flux;
            light->SetPhotometryParser(file);
        }
        // The system unit is not part of the light and keeps its value between rows, so each row
        // sets it.
        SetSystemUnit(UNITS_METERS, c.metresPerUnit);
        IParamBlock2* ies = light->Block(blk_ies_color);
        Set(blk_base, bp_photometric_on, int(c.photometric));
        ies->SetValue(ies_power_unit, 0, c.unit);
        ies->SetValue(ies_power_distri_type, 0, c.distribution);
        ies->SetValue(ies_power_vis_distance, 0, c.distance);
        Set(blk_common_color, cc_multiplier, c.multiplier);
        // Read only after all the inputs are in place, as the shown power depends on each of them.
        ExpectClose(c.shown, ies->GetFloat(ies_power, 0));
        if (c.power == kNotSet) continue;
        // Setting the power must change the multiplier in the colour block; the row's last number
        // is that result.
        ies->SetValue(ies_power, 0, c.power);
        ExpectClose(c.multiplierNow, Float(blk_common_color, cc_multiplier));
    }
}

// Only the colour block is given keys here. The photometry block must show the same values at the
// same times and report the keys as its own.
TEST_F(LightPowerTest, TheMirrorsFollowTheColourBlockAndItsKeys) {
    IParamBlock2* color = light->Block(blk_common_color);
    IParamBlock2* ies = light->Block(blk_ies_color);
    Set(blk_base, bp_photometric_on, TRUE);
    ies->SetValue(ies_power_unit, 0, int(cd));
    AnimateOn();
    color->SetValue(cc_multiplier, 100, 4.0f);
    color->SetValue(cc_color, 100, Color(0.5f, 0.5f, 0.5f));
    color->SetValue(cc_projector_area_amt, 100, 0.5f);
    AnimateOff();
    EXPECT_FLOAT_EQ(ies->GetFloat(ies_power, 0), 1.0f);
    // Halfway between the keys 1 and 4. Candela without a file equals the multiplier, so the power
    // can be compared with it directly.
    EXPECT_FLOAT_EQ(ies->GetFloat(ies_power, 50), 2.5f);
    EXPECT_FLOAT_EQ(ies->GetFloat(ies_power, 100), 4.0f);
    EXPECT_EQ(ies->GetColor(ies_color, 100), Color(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(ies->GetFloat(ies_projector_area_amt, 100), 0.5f);
    struct Case {
        ParamID id;
        TimeValue t;
        BOOL key;
    };
    // Neither the projector switch nor the temperature was given a key, so both answer FALSE even
    // at time 100, where the mirrored parameters have theirs.
    const Case cases[] = {
        {ies_color, 100, TRUE},         {ies_color, 50, FALSE},
        {ies_power, 100, TRUE},         {ies_power, 0, TRUE}, // the first key keeps the old value at 0
        {ies_power, 50, FALSE},         {ies_projector_area_amt, 100, TRUE},
        {ies_projector_on, 100, FALSE}, {ies_spectra_temperature, 100, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ies->KeyFrameAtTime(c.id, c.t), c.key) << c.id << " at " << c.t;
    // Called with no owner, the accessor must answer FALSE and not reach for a light.
    EXPECT_FALSE(theIESColorParamsAccessor.KeyFrameAtTime(nullptr, ies_power, 0, 100));
}

} // namespace
