// The sample slot's picture: pixel values of materials with a known host path, computed by hand
// from the slot's scene (camera, sphere, the editor's lights, checker and sub-samples).
#include <gtest/gtest.h>

#include "shade_fixture.h"

namespace {

constexpr int kSize = 65; // odd: the middle pixel's sub-samples lie round the view axis

// Sum of light colour x N.L over the lights that reach the point, grey lights only.
void Lambert(ShadeContext& sc) { LambertShade(sc, Color(1.0f, 1.0f, 1.0f)); }

struct PixelCase {
    const char* what;
    int x, y;
    int level; // of every channel
};

// Levels of round(255 v): inside the sphere the mean over the four sub-samples of the Lambert
// sum; the checks are 0.62 (158) and 0.32 (82).
const PixelCase kLambertCases[] = {
    {"centre: the key light at N.L = 1/sqrt(3), the fill light 0.4 at 1/sqrt(6)", 32, 32, 189},
    {"upper left, facing the key light, away from the fill light", 20, 20, 238},
    {"right, both lights", 50, 30, 125},
    {"lower right, the fill light alone", 54, 48, 99},
    {"background, light check", 2, 2, 158},
    {"background, dark check", 10, 2, 82},
};

TEST(SampleSlotPixels, LambertUnderTheEditorLights) {
    FnMtl mtl(Lambert);
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    for (const PixelCase& c : kLambertCases) {
        uint32_t p = slot.Pixel(c.x, c.y);
        EXPECT_EQ(0xffu, p >> 24) << c.what;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(c.level, Level(p, channel), 1) << c.what << ", channel " << channel;
    }
}

// A constant colour: the sphere's inside is the colour, a limb pixel the mean of the colour and
// the check by how many sub-samples meet the sphere (2 of 4 on the left and right limbs).
TEST(SampleSlotPixels, ConstantColourAndItsLimb) {
    FnMtl mtl([](ShadeContext& sc) { sc.out.c = Color(0.8f, 0.4f, 0.2f); });
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    struct Case {
        const char* what;
        int x, y, coverage;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"centre", 32, 32, 4, 0xffcc6633},
        {"left limb over a dark check", 4, 32, 2, 0xff8f5c42},    // (colour + 0.32) / 2
        {"right limb over a light check", 60, 32, 2, 0xffb58269}, // (colour + 0.62) / 2
        {"corner", 0, 0, 0, 0xff9e9e9e},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.coverage, slot.Coverage(c.x, c.y)) << c.what;
        EXPECT_EQ(c.pixel, slot.Pixel(c.x, c.y)) << c.what;
    }
    EXPECT_EQ(Color(0.8f, 0.4f, 0.2f), slot.ObjectColor(32, 32));
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), slot.ObjectColor(0, 0));
}

// Transparency shows the far side, then the background: out.c + out.t x behind, per layer.
TEST(SampleSlotPixels, TransparencyShowsTheFarSideAndTheBackground) {
    struct Case {
        const char* what;
        Color front, back; // out.t of each side; out.c is 0.12 on the front, 0.24 on the back
        int level;         // at the centre, over a light check (0.62)
    };
    const Case cases[] = {
        {"opaque", Color(0.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 1.0f), 31},                   // 0.12
        {"clear front, opaque back", Color(1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f), 92}, // 0.12 + 0.24
        {"half and half", Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f), 101}, // 0.12 + (0.24 + 0.31) / 2
    };
    for (const Case& c : cases) {
        FnMtl mtl([&](ShadeContext& sc) {
            sc.out.c = sc.backFace ? Color(0.24f, 0.24f, 0.24f) : Color(0.12f, 0.12f, 0.12f);
            sc.out.t = sc.backFace ? c.back : c.front;
        });
        SampleSlot slot(kSize);
        ASSERT_TRUE(slot.Render(&mtl).rendered);
        EXPECT_EQ(c.level, Level(slot.Pixel(32, 32), 1)) << c.what;
    }
}

TEST(SampleSlotPixels, ColoursOutsideZeroToOneAreClamped) {
    FnMtl mtl([](ShadeContext& sc) { sc.out.c = Color(2.0f, -1.0f, 0.6f); });
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    EXPECT_EQ(0xffff0099u, slot.Pixel(32, 32));
}

TEST(SampleSlotPixels, AFreshSlotShowsTheCheckerAlone) {
    SampleSlot slot(16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ((x / 2 + y / 2) % 2 == 0 ? 0xff9e9e9eu : 0xff525252u, slot.Pixel(x, y))
                << x << ", " << y;
}

TEST(SampleSlotPixels, SizeIsKeptWithinItsLimits) {
    EXPECT_EQ(1, SampleSlot(0).Size());
    EXPECT_EQ(SampleSlot::kMaxSize, SampleSlot(SampleSlot::kMaxSize + 1).Size());
    EXPECT_EQ(size_t(40 * 40), SampleSlot(40).Pixels().size());
}

} // namespace
