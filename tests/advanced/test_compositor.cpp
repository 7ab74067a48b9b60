/*
 * Checks how a highlight's shading output is composited over a base's, for each blend mode and
 * amount, and the hue, lightness and saturation conversions beside it. Most tests go through the
 * fixture's Run, which calls CompositeShadeOutput on copies of the two outputs and leaves the
 * result in the shared context's out, where the test reads colour and transparency. The colour
 * burn test calls the function directly, because that mode also writes to the base it is given.
 * Expected values are worked out by hand from small inputs, and the modes that divide or convert
 * to hue have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "host/testing/scene.h"
#include "materials/advanced/compositor.h"

namespace {

ShadeOutput Output(Color c, Color t) {
    ShadeOutput o;
    o.c = c;
    o.t = t;
    return o;
}

// Takes the value got before the one wanted.
void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
}

struct Composite : testing::Test {
    TestShadeContext sc;
    // The outputs come by value, so a mode that alters its base changes a copy here. The two
    // fields set first are not part of the blend and must come through unchanged.
    void Run(ShadeOutput base, ShadeOutput highlight, int mode, float amount) {
        sc.out.ao = 0.75f;
        sc.out.gbufId = 9;
        CompositeShadeOutput(sc, base, highlight, mode, amount);
        EXPECT_EQ(sc.out.ao, 0.75f);
        EXPECT_EQ(sc.out.gbufId, 9);
    }
};

TEST_F(Composite, EachModeAtFullAmountGivesItsBlend) {
    // The base colour is below, equal to and above the highlight's on red, green and blue, so
    // modes that compare the two meet each case.
    const ShadeOutput x = Output(Color(0.2f, 0.5f, 1.0f), Color(0.0f, 0.5f, 0.25f));
    const ShadeOutput y = Output(Color(0.5f, 0.5f, 0.25f), Color(0.5f, 1.0f, 0.0f));
    struct Case {
        int mode;
        Color c, t;
    } cases[] = {
        {0, {0.7f, 1.0f, 1.25f}, {0.5f, 1.5f, 0.25f}},
        {1, {-0.3f, 0.0f, 0.25f}, {-0.5f, 0.5f, -0.75f}},
        {2, {0.6f, 0.75f, 1.0f}, {0.4f, 1.0f, 0.25f}}, // weights (0.8, 0.5, 0) from the base colour
        {3, {0.7f, 1.0f, 1.25f}, {0.5f, 1.0f, 0.0f}},
        {5, {0.1f, 0.25f, 0.25f}, {0.0f, 0.5f, 0.0f}},
        {6, {0.6f, 0.75f, 1.0f}, {0.5f, 1.0f, 0.25f}},
        {7, {0.2f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}},     // light colour, dark transparency
        {8, {0.2f, 0.5f, 1.0f}, {0.0f, 0.75f, 0.125f}},  // overlay of 0.25 + 0.5 Y
        {9, {0.2f, 0.5f, 0.5f}, {0.0f, 1.0f, -0.5f}},
        {12, {0.2f, 0.5f, 0.25f}, {0.0f, 0.5f, 0.0f}},
        {13, {0.5f, 0.5f, 1.0f}, {0.5f, 1.0f, 0.25f}},
        {14, {0.3f, 0.0f, 0.75f}, {0.5f, 0.5f, 0.25f}},
        {15, {0.5f, 0.5f, 0.75f}, {0.5f, 0.5f, 0.25f}},
        {20, {0.7f, 1.0f, 1.25f}, {0.5f, 1.0f, 0.0f}},
        {21, {0.7f, 1.0f, 1.25f}, {0.5f, 1.0f, 0.0f}},
        {22, {0.7f, 1.0f, 1.25f}, {0.5f, 1.0f, 0.0f}},
        {-1, {0.7f, 1.0f, 1.25f}, {0.5f, 1.0f, 0.0f}},
    };
    // Results are not clamped: mode 1 is base + highlight - 1, so red gives 0.2 + 0.5 - 1 = -0.3.
    // Mode 3 adds the colours but takes the highlight's transparency, and 20, 21, 22 and -1 are
    // expected to give the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Run(x, y, c.mode, 1.0f);
        ExpectColor(sc.out.c, c.c, "colour");
        ExpectColor(sc.out.t, c.t, "transparency");
    }
}

TEST_F(Composite, HslModesMixHueLightnessAndSaturationAndMakeTheTransparencyGrey) {
    // Base: hue 360, lightness 0.5, saturation 0.5. Highlight: hue 240, lightness 0.25, saturation 1.
    const ShadeOutput x = Output(Color(0.75f, 0.25f, 0.25f), Color(0.9f, 0.1f, 0.0f));
    const ShadeOutput y = Output(Color(0.0f, 0.0f, 0.5f), Color(0.3f, 0.3f, 0.3f));
    struct Case {
        int mode;
        Color c;
    } cases[] = {
        {16, {0.25f, 0.25f, 0.75f}},
        {17, {1.0f, 0.0f, 0.0f}},
        {18, {0.0f, 0.0f, 1.0f}},
        {19, {0.375f, 0.125f, 0.125f}},
    };
    // Mode 16 takes hue from the highlight, 17 saturation, 18 both of these and 19 lightness; the
    // rest stays the base's. For 19, lightness 0.25 and saturation 0.5 give 0.25 * 1.5 = 0.375 and
    // 0.25 * 0.5 = 0.125.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Run(x, y, c.mode, 1.0f);
        ExpectColor(sc.out.c, c.c, "colour");
        // The grey is the mean of the blended colour; the two input transparencies play no part in
        // it.
        float m = (c.c.r + c.c.g + c.c.b) / 3.0f;
        ExpectColor(sc.out.t, Color(m, m, m), "transparency");
    }
}

TEST_F(Composite, AmountZeroGivesTheBaseAndAmountsBetweenMix) {
    // No channel of the base is 0, because mode 11 replaces zeros even at amount 0.
    const ShadeOutput x = Output(Color(0.2f, 0.5f, 1.0f), Color(0.1f, 0.5f, 0.25f));
    const ShadeOutput y = Output(Color(0.5f, 0.5f, 0.25f), Color(0.5f, 0.5f, 0.0f));
    for (int mode = 0; mode <= 21; ++mode) {
        SCOPED_TRACE(mode);
        Run(x, y, mode, 0.0f);
        ExpectColor(sc.out.c, x.c, "colour");
        ExpectColor(sc.out.t, x.t, "transparency");
    }
    Run(x, y, 0, 0.5f);
    ExpectColor(sc.out.c, Color(0.45f, 0.75f, 1.125f), "colour");
    ExpectColor(sc.out.t, Color(0.35f, 0.75f, 0.25f), "transparency");
}

// The weight is 1 - base colour, held at 0 from below: a base of 1.5 would otherwise take light
// away. The same weights apply to the transparency, so over a black base it becomes 0.25 + 0.5 =
// 0.75.
TEST_F(Composite, NormalAddsNothingWhereTheBaseIsFull) {
    ShadeOutput y = Output(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f));
    Run(Output(Color(1.0f, 1.5f, 0.0f), Color(0.0f, 0.0f, 0.0f)), y, 2, 1.0f);
    ExpectColor(sc.out.c, Color(1.0f, 1.5f, 0.5f), "colour");
    ExpectColor(sc.out.t, Color(0.0f, 0.0f, 0.5f), "transparency");
    Run(Output(Color(0.0f, 0.0f, 0.0f), Color(0.25f, 0.0f, 0.0f)), y, 2, 1.0f);
    ExpectColor(sc.out.c, Color(0.5f, 0.5f, 0.5f), "colour");
    ExpectColor(sc.out.t, Color(0.75f, 0.5f, 0.5f), "transparency");
}

TEST_F(Composite, DissolveKeepsTheBaseForBlackAndAddsABrightHighlight) {
    const ShadeOutput x = Output(Color(0.2f, 0.3f, 0.4f), Color(0.1f, 0.1f, 0.1f));
    // Repeating the same input would expose an outcome that varies between calls; a black and a
    // white highlight must give the same answer each time.
    for (int i = 0; i < 200; ++i) {
        Run(x, Output(Color(0.0f, 0.0f, 0.0f), Color(0.5f, 0.5f, 0.5f)), 4, 1.0f);
        ExpectColor(sc.out.c, x.c, "black highlight");
        ExpectColor(sc.out.t, x.t, "black highlight");
        Run(x, Output(Color(1.0f, 1.0f, 1.0f), Color(0.5f, 0.5f, 0.5f)), 4, 1.0f);
        ExpectColor(sc.out.c, Color(1.2f, 1.3f, 1.4f), "bright highlight");
        ExpectColor(sc.out.t, Color(0.6f, 0.6f, 0.6f), "bright highlight");
    }
}

TEST_F(Composite, ColorDodgeDividesByZeroUnchecked) {
    Run(Output(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f)),
        Output(Color(0.5f, 1.0f, 0.75f), Color(0.0f, 0.0f, 0.0f)), 10, 1.0f);
    // The mode is base / (1 - highlight): 0.5 / 0.5 = 1, 0.5 / 0 is infinite and 0.5 / 0.25 = 2.
    EXPECT_NEAR(sc.out.c.r, 1.0f, 1e-6f);
    EXPECT_TRUE(std::isinf(sc.out.c.g));
    EXPECT_NEAR(sc.out.c.b, 2.0f, 1e-6f);
    ExpectColor(sc.out.t, Color(0.5f, 0.5f, 0.5f), "transparency");
}

TEST_F(Composite, ColorBurnReplacesZerosInTheCallersBase) {
    ShadeOutput base = Output(Color(0.0f, 0.5f, 0.0f), Color(0.0f, 0.0f, 0.0f));
    ShadeOutput y = Output(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f));
    CompositeShadeOutput(sc, base, y, 11, 1.0f);
    ExpectColor(base.c, Color(0.001f, 0.5f, 0.001f), "base colour");
    ExpectColor(base.t, Color(0.01f, 0.01f, 0.01f), "base transparency");
    // The mode is 1 - (1 - highlight) / base, taken after the replacement: 1 - 0.5 / 0.001 = -499,
    // and 1 - 0.5 / 0.01 = -49 for the transparency.
    EXPECT_NEAR(sc.out.c.r, -499.0f, 1e-2f);
    EXPECT_NEAR(sc.out.c.g, 0.0f, 1e-6f);
    EXPECT_NEAR(sc.out.t.r, -49.0f, 1e-3f);

    // Even at amount 0 the replacement comes first, so the output is the altered base and not the
    // one passed in.
    ShadeOutput zeroAmount = Output(Color(0.0f, 0.5f, 0.0f), Color(0.0f, 0.0f, 0.0f));
    CompositeShadeOutput(sc, zeroAmount, y, 11, 0.0f);
    ExpectColor(sc.out.c, Color(0.001f, 0.5f, 0.001f), "colour");
    ExpectColor(sc.out.t, Color(0.01f, 0.01f, 0.01f), "transparency");

    // The transparency is only replaced when all of it is zero.
    ShadeOutput partial = Output(Color(1.0f, 1.0f, 1.0f), Color(0.0f, 0.5f, 0.0f));
    CompositeShadeOutput(sc, partial, y, 11, 1.0f);
    EXPECT_EQ(partial.t, Color(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(std::isinf(sc.out.t.r));
}

TEST(Hsl, KnownValues) {
    struct Case {
        Color rgb;
        float h, l, s;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, 360.0f, 0.5f, 1.0f}, // red maximum with equal green and blue
        {{0.0f, 1.0f, 0.0f}, 120.0f, 0.5f, 1.0f},
        {{0.0f, 0.0f, 1.0f}, 240.0f, 0.5f, 1.0f},
        {{1.0f, 0.5f, 0.0f}, 30.0f, 0.5f, 1.0f},
        {{1.0f, 1.0f, 0.0f}, 60.0f, 0.5f, 1.0f}, // the green match replaces the red one
        {{0.5f, 0.5f, 0.5f}, 0.0f, 0.5f, 0.0f},
        {{0.75f, 0.25f, 0.25f}, 360.0f, 0.5f, 0.5f},
        {{0.6f, 0.8f, 1.0f}, 210.0f, 0.8f, 1.0f},
    };
    // Each row is converted both ways. For (0.6, 0.8, 1), lightness is (1 + 0.6) / 2 = 0.8 and hue
    // is 240 + 60 * (0.6 - 0.8) / 0.4 = 210.
    for (const Case& c : cases) {
        float h, l, s;
        RgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b, h, l, s);
        SCOPED_TRACE(testing::Message() << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b);
        EXPECT_NEAR(h, c.h, 1e-3f);
        EXPECT_NEAR(l, c.l, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        ExpectColor(HslToRgb(c.h, c.l, c.s), c.rgb, "back to rgb");
    }
    ExpectColor(HslToRgb(400.0f, 2.0f, -1.0f), Color(1.0f, 1.0f, 1.0f), "clamped");
    // HslToRgb clamps the hue, so -30 becomes 0, pure red, and not 330.
    ExpectColor(HslToRgb(-30.0f, 0.5f, 1.0f), Color(1.0f, 0.0f, 0.0f), "clamped hue");

    // HueToChannel wraps its angle instead: 390 becomes 30, halfway up the rise from 0 to 60, and
    // 210 is halfway down the fall from 180 to 240.
    EXPECT_FLOAT_EQ(HueToChannel(0.0f, 1.0f, -30.0f), 0.0f);  // 330
    EXPECT_FLOAT_EQ(HueToChannel(0.0f, 1.0f, 390.0f), 0.5f);  // 30
    EXPECT_FLOAT_EQ(HueToChannel(0.0f, 1.0f, 210.0f), 0.5f);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.6f, 100.0f), 0.6f);

    Color r = RemapChannels(Color(0.0f, 0.5f, 1.0f), 0.0f, 1.0f, 0.25f, 0.75f);
    ExpectColor(r, Color(0.25f, 0.5f, 0.75f), "remap");
}

} // namespace
