// Illuminant colours: the display colours of catalogue entries, the converter's pieces, the
// stored tables, and the light's spectrum colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include "light/spectrum.h"
#include "light_fixture.h"

namespace {

Color ColorOf(int entry, float kelvin) {
    Color c(-1.0f, -1.0f, -1.0f);
    EXPECT_TRUE(IlluminantDisplayColor(entry, kelvin, c)) << entry << " at " << kelvin;
    return c;
}

void ExpectNear(const Color& expected, const Color& actual, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(IlluminantColor, CatalogueEntriesGiveTheirDisplayColours) {
    struct Case {
        const char* name;
        int entry;
        float kelvin;
        Color expected;
    };
    const Case cases[] = {
        {"CIE D65, the system's own white", 1, 6500.0f, Color(1.0f, 1.0f, 1.0f)},
        {"blackbody at 1000 K, blue through the gamut step", 8, 1000.0f, Color(1.0f, 0.182f, 0.0f)},
        {"blackbody at 6500 K", 8, 6500.0f, Color(1.0f, 0.974f, 0.996f)},
        {"blackbody at 25000 K", 8, 25000.0f, Color(0.649f, 0.744f, 1.0f)},
        {"CIE D50", 0, 6500.0f, Color(1.0f, 0.921f, 0.805f)},
        {"low-pressure sodium", 21, 6500.0f, Color(1.0f, 0.492f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, ColorOf(c.entry, c.kelvin), 0.005f);
    }
}

TEST(IlluminantColor, EntriesThatMeanTheSameLightAgree) {
    struct Case {
        const char* name;
        int entryA;
        float kelvinA;
        int entryB;
        float kelvinB;
    };
    const Case cases[] = {
        {"CIE Dxx at 5000 K is CIE D50", 3, 5000.0f, 0, 6500.0f},
        {"CIE Dxx at 7500 K is CIE D75", 3, 7500.0f, 2, 6500.0f},
        {"Fluorescent is Cool White", 13, 6500.0f, 11, 6500.0f},
        {"CIE Dxx below the daylight range takes 4000 K", 3, 2000.0f, 3, 4000.0f},
        {"CIE Dxx at the parameter's lowest temperature", 3, 1000.0f, 3, 4000.0f},
        {"a temperature the chromaticity entries do not read", 9, 1000.0f, 9, 25000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Color a = ColorOf(c.entryA, c.kelvinA);
        EXPECT_EQ(a, ColorOf(c.entryB, c.kelvinB));
    }
}

TEST(IlluminantColor, NoColourLeavesTheCallersOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int entry;
        float kelvin;
    };
    const Case cases[] = {
        {"below the catalogue", -1, 6500.0f},
        {"past the catalogue", kNumIlluminants, 6500.0f},
        {"a blackbody of no temperature", 8, nan},
        {"daylight of no temperature", 3, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Color color(0.25f, 0.5f, 0.75f);
        EXPECT_FALSE(IlluminantDisplayColor(c.entry, c.kelvin, color));
        EXPECT_EQ(color, Color(0.25f, 0.5f, 0.75f));
    }
}

TEST(IlluminantColor, TheDaylightLocusChangesItsFitAt7000K) {
    // The two fits nearly meet at 7000 K: 7000 takes the high-temperature one, 6999 the other.
    struct Case {
        double kelvin, x;
    };
    const Case cases[] = {
        {7000.0, 0.30535696793002914},
        {6999.0, 0.30537100509752924},
        {5000.0, 0.345741},
        {25000.0, 0.2498536704},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DaylightLocusX(c.kelvin), c.x, 1e-8) << c.kelvin;
    // The other fit at each side of the split is another number.
    EXPECT_GT(std::fabs(DaylightLocusX(7000.0) - 0.3053574314868805), 4e-7);
    EXPECT_GT(std::fabs(DaylightLocusX(6999.0) - 0.30537060318155496), 3e-7);
}

TEST(SpectrumToColorTest, DaylightAcceptsOnly4000To25000K) {
    struct Case {
        float kelvin;
        int written;
    };
    const Case cases[] = {{3999.0f, 0}, {4000.0f, 1}, {6500.0f, 1}, {25000.0f, 1}, {25001.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        SpectrumToColor converter;
        float out[kSpectrumSamples];
        std::fill(out, out + kSpectrumSamples, -7.0f);
        EXPECT_EQ(converter.SetDaylight(c.kelvin, out), c.written);
        EXPECT_EQ(converter.Spectrum(), nullptr); // a caller's array leaves the own buffer alone
        EXPECT_EQ(out[40] != -7.0f, c.written == 1);
        EXPECT_EQ(converter.SetDaylight(c.kelvin, nullptr), c.written);
        EXPECT_EQ(converter.Spectrum() != nullptr, c.written == 1);
    }
}

TEST(SpectrumToColorTest, DaylightAt6500KIsCloseToTheStoredD65) {
    SpectrumToColor converter;
    ASSERT_EQ(converter.SetDaylight(6504.0f, nullptr), 1);
    const float* d = converter.Spectrum();
    // The CIE table of D65 is the daylight method at 6504 K, rounded.
    for (int i = 0; i < kSpectrumSamples; ++i)
        EXPECT_NEAR(d[i], kIlluminantD65[i], 0.05f) << 380 + 5 * i << " nm";
}

TEST(SpectrumToColorTest, ABlackbodyPeaksWhereWiensLawSays) {
    SpectrumToColor converter;
    ASSERT_EQ(converter.SetBlackbody(5000.0f, nullptr), 1);
    const float* s = converter.Spectrum();
    // 2.8978e-3 m K / 5000 K = 580 nm, sample 40.
    EXPECT_EQ(std::max_element(s, s + kSpectrumSamples) - s, 40);
    EXPECT_GT(s[0], 0.0f);
}

TEST(SpectrumToColorTest, WithoutASpectrumTheTristimulusValuesAreZero) {
    SpectrumToColor converter;
    double xyz[3] = {1.0, 2.0, 3.0};
    converter.ToXYZ(xyz, nullptr);
    EXPECT_EQ(xyz[0], 0.0);
    EXPECT_EQ(xyz[1], 0.0);
    EXPECT_EQ(xyz[2], 0.0);
}

TEST(SpectrumToColorTest, TheStoredTablesGiveTheCieWhitePoints) {
    // A typing error in a table moves its chromaticity.
    struct Case {
        const char* name;
        const float* table;
        double x, y;
    };
    const Case cases[] = {
        {"A", kIlluminantA, 0.4476, 0.4074},
        {"B", kIlluminantB, 0.3484, 0.3516},
        {"C", kIlluminantC, 0.3101, 0.3162},
        {"D65", kIlluminantD65, 0.3127, 0.3290},
    };
    SpectrumToColor converter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double xyz[3];
        converter.ToXYZ(xyz, c.table);
        double sum = xyz[0] + xyz[1] + xyz[2];
        EXPECT_NEAR(xyz[0] / sum, c.x, 0.0005);
        EXPECT_NEAR(xyz[1] / sum, c.y, 0.0005);
    }
}

TEST(SpectrumToColorTest, TheTablesHoldTheirKnownSamples) {
    struct Case {
        const char* name;
        const float* table;
        int index; // -1: the largest sample
        float value, tolerance;
    };
    const Case cases[] = {
        {"x-bar 380", kCieXBar, 0, 0.0014f, 0.0f},         {"x-bar 385", kCieXBar, 1, 0.0022f, 0.0f},
        {"x-bar 390", kCieXBar, 2, 0.0042f, 0.0f},         {"y-bar 555", kCieYBar, 35, 1.0002f, 0.0f},
        {"z-bar peak", kCieZBar, -1, 1.7826f, 0.0f},       {"A 380", kIlluminantA, 0, 0.0453f, 0.0f},
        {"A 555", kIlluminantA, 35, 0.4462f, 0.0f},        {"A 765", kIlluminantA, 77, 1.0f, 0.0f},
        {"A 775", kIlluminantA, 79, 1.0f, 0.0f},           {"B 380", kIlluminantB, 0, 0.1036f, 0.0f},
        {"B largest", kIlluminantB, -1, 0.4862f, 0.0f},    {"B 775", kIlluminantB, 79, 0.4137f, 0.0f},
        {"C 380", kIlluminantC, 0, 0.1527f, 0.0f},         {"C largest", kIlluminantC, -1, 0.5742f, 0.0f},
        {"C 775", kIlluminantC, 79, 0.2980f, 0.0f},        {"F 395", kIlluminantF, 3, 0.0f, 0.0f},
        {"F 400", kIlluminantF, 4, 0.2431f, 0.0f},         {"F 430", kIlluminantF, 10, 0.637f, 0.0f},
        {"F 490", kIlluminantF, 22, 0.31f, 0.01f},         {"F largest", kIlluminantF, -1, 0.9966f, 0.0f},
        {"F 580", kIlluminantF, 40, 0.9966f, 0.0f},        {"F 700", kIlluminantF, 64, 0.0527f, 0.0f},
        {"F 705", kIlluminantF, 65, 0.0f, 0.0f},           {"D65 380", kIlluminantD65, 0, 50.0f, 0.05f},
        {"D65 450", kIlluminantD65, 14, 117.0f, 0.01f},    {"D65 560", kIlluminantD65, 36, 100.0f, 0.0f},
        {"D65 700", kIlluminantD65, 64, 71.609f, 0.0005f}, {"S0 380", kDaylightS0, 0, 63.4f, 0.0f},
        {"S1 380", kDaylightS1, 0, 38.5f, 0.0f},           {"S2 380", kDaylightS2, 0, 3.0f, 0.0f},
        {"S0 560", kDaylightS0, 36, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = c.index >= 0 ? c.table[c.index] : *std::max_element(c.table, c.table + kSpectrumSamples);
        EXPECT_NEAR(v, c.value, c.tolerance);
    }
    // The 5 nm samples of D65 and of the daylight components lie halfway between the 10 nm ones.
    for (const float* table : {kIlluminantD65, kDaylightS0, kDaylightS1, kDaylightS2})
        for (int i = 1; i < kSpectrumSamples - 1; i += 2)
            EXPECT_NEAR(table[i], 0.5f * (table[i - 1] + table[i + 1]), 0.001f) << 380 + 5 * i;
    // The fluorescent spectrum is flat near 0.31 from 460 to 525 nm.
    for (int i = 16; i <= 29; ++i)
        EXPECT_NEAR(kIlluminantF[i], 0.31f, 0.01f) << 380 + 5 * i;
}

TEST(SpectrumToColorTest, TheColourSystemMapsItsWhiteAndPrimaries) {
    SpectrumToColor converter;
    ASSERT_EQ(converter.InitColorSystem(kBT709ColorSystem), 1);
    struct Case {
        const char* name;
        const double* chromaticity;
        double r, g, b;
    };
    const Case cases[] = {
        {"white", kBT709ColorSystem.white, 1.0, 1.0, 1.0},
        {"red", kBT709ColorSystem.red, 1.0, 0.0, 0.0},
        {"green", kBT709ColorSystem.green, 0.0, 1.0, 0.0},
        {"blue", kBT709ColorSystem.blue, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double xyz[3] = {c.chromaticity[0], c.chromaticity[1], c.chromaticity[2]};
        double rgb[3];
        converter.XYZToRGB(xyz[0], xyz[1], xyz[2], rgb[0], rgb[1], rgb[2]);
        SpectrumToColor::NormalizeByMax(rgb);
        EXPECT_NEAR(rgb[0], c.r, 1e-9);
        EXPECT_NEAR(rgb[1], c.g, 1e-9);
        EXPECT_NEAR(rgb[2], c.b, 1e-9);
    }
    // A colour outside the gamut moves towards white until its smallest component is 0.
    double r, g, b;
    converter.XYZToRGB(0.569, 0.412, 0.019, r, g, b);
    EXPECT_NEAR(std::min({r, g, b}), 0.0, 1e-12);
    EXPECT_GT(r, g);
}

TEST(SpectrumToColorTest, ASingularSystemOrMatrixChangesNothing) {
    double out[3][3];
    for (auto& row : out)
        std::fill(row, row + 3, 42.0);
    const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 0}};
    EXPECT_EQ(SpectrumToColor::InvertMatrix3(out, singular), 0);
    for (auto& row : out)
        for (double v : row)
            EXPECT_EQ(v, 42.0);

    const double m[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}};
    ASSERT_EQ(SpectrumToColor::InvertMatrix3(out, m), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += m[i][k] * out[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12) << i << j;
        }

    SpectrumToColor converter;
    ASSERT_EQ(converter.InitColorSystem(kBT709ColorSystem), 1);
    ColorSystemDef flat = kBT709ColorSystem;
    std::copy(flat.red, flat.red + 3, flat.green); // two primaries alike
    EXPECT_EQ(converter.InitColorSystem(flat), 0);
    double r, g, b;
    converter.XYZToRGB(0.3127 / 0.3290, 1.0, 0.3583 / 0.3290, r, g, b);
    EXPECT_NEAR(r, 1.0, 1e-9); // still the BT.709 system
    EXPECT_NEAR(g, 1.0, 1e-9);
    EXPECT_NEAR(b, 1.0, 1e-9);
}

TEST(SpectrumToColorTest, TheTransferCurvesAndNormalisations) {
    struct Case {
        const char* name;
        double in;
        int mode;
        float gamma;
        double out;
    };
    const Case cases[] = {
        {"sRGB: 0.0031308 takes the power", 0.0031308, 0, 2.2f, 0.04044990748269014},
        {"sRGB: just below is linear", 0.0031307, 0, 2.2f, 12.92 * 0.0031307},
        {"sRGB: 1 stays", 1.0, 0, 2.2f, 1.0},
        {"power 1 / gamma", 0.25, 1, 2.0f, 0.5},
        {"another mode leaves it", 0.25, 7, 2.0f, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double r = c.in, g = c.in, b = c.in;
        SpectrumToColor::GammaEncode(r, g, b, c.mode, c.gamma);
        EXPECT_NEAR(r, c.out, 1e-12);
        EXPECT_EQ(r, g);
        EXPECT_EQ(r, b);
    }

    double xyz[3] = {0.5, 0.25, 1.0};
    SpectrumToColor::NormalizeByY(xyz);
    EXPECT_EQ(xyz[0], 2.0);
    EXPECT_EQ(xyz[1], 1.0);
    EXPECT_EQ(xyz[2], 4.0);
    double dark[3] = {0.5, 0.0, 1.0};
    SpectrumToColor::NormalizeByY(dark);
    EXPECT_EQ(dark[0], 0.5);
    EXPECT_EQ(dark[2], 1.0);
    double rgb[3] = {0.5, 2.0, 1.0};
    SpectrumToColor::NormalizeByMax(rgb);
    EXPECT_EQ(rgb[0], 0.25);
    EXPECT_EQ(rgb[1], 1.0);
    EXPECT_EQ(rgb[2], 0.5);
    double black[3] = {0.0, 0.0, 0.0};
    SpectrumToColor::NormalizeByMax(black);
    EXPECT_EQ(black[1], 0.0);
}

using LightSpectrumTest = LightTest;

TEST_F(LightSpectrumTest, TheLightsSpectrumColourFollowsItsEntryAndTemperature) {
    struct Case {
        int entry;
        float kelvin;
    };
    const Case cases[] = {{8, 2000.0f}, {3, 1000.0f}, {21, 6500.0f}, {1, 6500.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Set(blk_ies_color, ies_spectra_type, c.entry);
        Set(blk_ies_color, ies_spectra_temperature, c.kelvin);
        light->UpdateSpectrumColor();
        EXPECT_EQ(light->Block(blk_ies_color)->GetColor(ies_spectrum_color), ColorOf(c.entry, c.kelvin));
    }
}

} // namespace
