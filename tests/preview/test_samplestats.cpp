// The one-line render of the module tests: statistics of the object's pixels and the picture.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "host/testing/samplestats.h"
#include "shade_fixture.h"
#include "tests/common/sample_render.h"

namespace {

void Lambert(ShadeContext& sc) { LambertShade(sc, Color(0.9f, 0.6f, 0.3f)); }

TEST(SampleStats, CountsTheObjectAndItsLitPixels) {
    struct Case {
        const char* what;
        Color c, t;
        bool lit;
    };
    const Case cases[] = {
        {"grey", Color(0.5f, 0.5f, 0.5f), Color(0.0f, 0.0f, 0.0f), true},
        {"black", Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f), false},
        {"below one level", Color(0.003f, 0.003f, 0.003f), Color(0.0f, 0.0f, 0.0f), false},
        {"black and clear: the background shows, the object is still black", Color(0.0f, 0.0f, 0.0f),
         Color(1.0f, 1.0f, 1.0f), false},
    };
    for (const Case& c : cases) {
        FnMtl mtl([&](ShadeContext& sc) {
            sc.out.c = c.c;
            sc.out.t = c.t;
        });
        SampleStats stats = RenderSampleStats(&mtl, {nullptr, SampleGeometry::Sphere, 32});
        EXPECT_TRUE(stats.result.rendered) << c.what;
        // The sphere covers a disc of radius 32 x tan(asin(1/4)) / (2 x 0.3) = 13.8 pixels.
        EXPECT_NEAR(597.0, double(stats.objectPixels), 40.0) << c.what;
        EXPECT_EQ(c.lit ? stats.objectPixels : 0, stats.litPixels) << c.what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.c[k], stats.meanColor[k], 1e-6f) << c.what;
            EXPECT_NEAR(c.c[k], stats.minColor[k], 1e-6f) << c.what;
            EXPECT_NEAR(c.c[k], stats.maxColor[k], 1e-6f) << c.what;
        }
    }
}

// Lambert x (0.9, 0.6, 0.3) under the editor's lights: the sphere runs from its unlit rim to
// N.L = 1 facing the key light; the cube's faces lie between 0.35 and 0.77 (their N.L sums).
TEST(SampleStats, SpreadOfALitSphereAndCube) {
    struct Case {
        SampleGeometry geometry;
        const char* picture;
        float minLow, minHigh, maxLow, maxHigh; // bounds of the red channel's extremes
    };
    const Case cases[] = {
        {SampleGeometry::Sphere, "lambert-sphere", 0.0f, 0.05f, 0.85f, 0.9f},
        {SampleGeometry::Cube, "lambert-cube", 0.25f, 0.35f, 0.6f, 0.75f},
    };
    for (const Case& c : cases) {
        FnMtl mtl(Lambert);
        SampleStats stats = RenderSampleStats(&mtl, {c.picture, c.geometry, 96});
        EXPECT_TRUE(stats.result.rendered) << c.picture;
        EXPECT_EQ(0, stats.result.nonFinitePixels) << c.picture;
        EXPECT_GT(stats.litPixels, stats.objectPixels * 9 / 10) << c.picture;
        EXPECT_GE(stats.minColor.r, c.minLow) << c.picture;
        EXPECT_LE(stats.minColor.r, c.minHigh) << c.picture;
        EXPECT_GE(stats.maxColor.r, c.maxLow) << c.picture;
        EXPECT_LE(stats.maxColor.r, c.maxHigh + 1e-5f) << c.picture;
        std::string file = std::string("\\pictures\\") + c.picture + ".bmp";
        ASSERT_GE(stats.picturePath.size(), file.size());
        EXPECT_EQ(file, stats.picturePath.substr(stats.picturePath.size() - file.size()));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(stats.picturePath.c_str()));
    }
}

// The checks of the module tests, over materials that pass and fail them.
TEST(SampleStats, ChecksOfTheModuleTests) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(ShadeContext&)> shade;
        bool finite, lit;
        const char* failure; // found in the failure message of the lit check
    };
    const Case cases[] = {
        {"lit", Lambert, true, true, ""},
        {"black", [](ShadeContext&) {}, true, false, "uniformly black"},
        {"non-finite", [&](ShadeContext& sc) { sc.out.c = Color(nan, 0.0f, 0.0f); }, false, false,
         "non-finite pixels (magenta in "},
        {"throws", [](ShadeContext&) -> void { throw std::runtime_error("broken"); }, false, false,
         "not rendered: FnMtl: the material failed to render: broken"},
    };
    for (const Case& c : cases) {
        FnMtl mtl(c.shade);
        EXPECT_EQ(c.finite, bool(SampleRendersFinite(&mtl, "checks"))) << c.what;
        ::testing::AssertionResult lit = SampleRendersLit(&mtl, "checks");
        EXPECT_EQ(c.lit, bool(lit)) << c.what;
        EXPECT_NE(std::string::npos, std::string(lit.message()).find(c.failure))
            << c.what << ": " << lit.message();
    }
}

TEST(SampleStats, NoPictureUnlessAsked) {
    FnMtl mtl(Lambert);
    EXPECT_TRUE(RenderSampleStats(&mtl).picturePath.empty());
}

} // namespace
