// The light as the host's views light with it: EvalLightState.
#include <functional>
#include <string>
#include "host/render.h"
#include "host/testing/animate.h"
#include "render_fixture.h"

namespace {

// Every test here follows one path: write parameter blocks on the fixture's light, call Eval, then
// compare the fields of the LightState that comes back. Nothing is drawn, so a failure points at
// EvalLightState or at the parameters it reads.
class LightStateTest : public LightRenderTest {
protected:
    // Evaluates at time 0. The extra value goes in as the caller's request and may come back
    // changed in the same field. Validity starts at FOREVER so that a narrower interval afterwards
    // can only come from the call. The result check is an EXPECT because gtest's ASSERT macros
    // need a function that returns void.
    LightState Eval(ULONG extra = 0, Interval* validOut = nullptr) {
        LightState state;
        state.extra = extra;
        Interval valid = FOREVER;
        EXPECT_EQ(light->EvalLightState(0, valid, &state), REF_SUCCEED);
        if (validOut) *validOut = valid;
        return state;
    }
};

TEST_F(LightStateTest, TheStateCarriesTheLightsSettings) {
    Set(blk_common_color, cc_color, Color(0.5f, 0.25f, 1.0f));
    Set(blk_common_color, cc_multiplier, 2.0f);
    Set(blk_display, dp_vp_illum_amt, 1.5f);
    Set(blk_focus, fo_focus_hotspot, 25.0f);
    Set(blk_focus, fo_focus_falloff, 35.0f);
    Set(blk_atten, at_atten_on, 1);
    Set(blk_atten, at_near_on, 1);
    Set(blk_atten, at_near_start, 2.0f);
    Set(blk_atten, at_near_end, 4.0f);
    Set(blk_atten, at_far_start, 40.0f);
    Set(blk_atten, at_far_end, 80.0f);
    Set(blk_base, bp_cast_shadows_on, 1);
    Set(blk_surfaces, sf_ambient_only_on, 1);
    Set(blk_surfaces, sf_affect_specular_on, 0);
    LightState s = Eval();
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.color, Color(0.5f, 0.25f, 1.0f));
    // The intensity is the multiplier times the viewport amount, 2.0 * 1.5 = 3.0. The colour above
    // stays as it was set, so neither factor is folded into it.
    EXPECT_EQ(s.intens, 3.0f);
    EXPECT_EQ(s.hotsize, 25.0f);
    EXPECT_EQ(s.fallsize, 35.0f);
    EXPECT_TRUE(s.useNearAtten);
    EXPECT_EQ(s.nearAttenStart, 2.0f);
    EXPECT_EQ(s.nearAttenEnd, 4.0f);
    // The test never writes at_far_on, so this expectation rests on the far switch being on
    // already in the fixture's light.
    EXPECT_TRUE(s.useAtten);
    EXPECT_EQ(s.attenStart, 40.0f);
    EXPECT_EQ(s.attenEnd, 80.0f);
    EXPECT_EQ(s.aspect, 1.0f);
    EXPECT_FALSE(s.overshoot);
    EXPECT_TRUE(s.shadow);
    EXPECT_TRUE(s.ambientOnly);
    EXPECT_TRUE(s.affectDiffuse);
    EXPECT_FALSE(s.affectSpecular);
    EXPECT_EQ(s.extra, 0u);
    // Both attenuation switches count only with attenuation on.
    Set(blk_atten, at_atten_on, 0);
    // Only the main switch has changed. at_near_on is still 1, which shows that the near flag
    // depends on both.
    LightState off = Eval();
    EXPECT_FALSE(off.useNearAtten);
    EXPECT_FALSE(off.useAtten);
}

TEST_F(LightStateTest, ADarkOrHiddenLightIsOffAndBlackButKeepsItsIntensity) {
    struct Case {
        const char* name;
        std::function<void()> dim;
        // Only the viewport amount feeds the intensity: amount 0 gives 2 * 0 = 0, while the other
        // three rows keep 2 * 1 = 2.
        float intens;
    };
    const Case cases[] = {
        {"viewport amount 0", [&] { Set(blk_display, dp_vp_illum_amt, 0.0f); }, 0.0f},
        {"viewport lighting off", [&] { Set(blk_display, dp_vp_illum_on, 0); }, 2.0f},
        {"light off", [&] { Set(blk_base, bp_enabled_on, 0); }, 2.0f},
        {"black", [&] { Set(blk_common_color, cc_color, Color(0.0f, 0.0f, 0.0f)); }, 2.0f},
    };
    Set(blk_common_color, cc_multiplier, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row leaves its own setting dimmed, so all four are put back before the next one.
        // The check that the light is on then proves that the row's single change is what turns it
        // off.
        Set(blk_display, dp_vp_illum_amt, 1.0f);
        Set(blk_display, dp_vp_illum_on, 1);
        Set(blk_base, bp_enabled_on, 1);
        Set(blk_common_color, cc_color, Color(0.5f, 0.5f, 0.5f));
        EXPECT_TRUE(Eval().on);
        c.dim();
        LightState s = Eval();
        EXPECT_FALSE(s.on);
        EXPECT_EQ(s.color, Color(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(s.intens, c.intens);
    }
}

// The spectrum colour counts only in photometric mode. There the expected colour is the product by
// component: 0.5 * 1, 1 * 0.5 and 1 * 0.25 give (0.5, 0.5, 0.25).
TEST_F(LightStateTest, APhotometricLightIsTintedByItsSpectrum) {
    Set(blk_common_color, cc_color, Color(0.5f, 1.0f, 1.0f));
    Set(blk_ies_color, ies_spectrum_color, Color(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(Eval().color, Color(0.5f, 1.0f, 1.0f));
    light->SetPhotometricOn(TRUE, 0);
    EXPECT_EQ(Eval().color, Color(0.5f, 0.5f, 0.25f));
}

// Only omni and directional lights have a state type to themselves; spot and all area lights
// become SPOT_LIGHT. The rectangular area light alone changes the shape.
TEST_F(LightStateTest, LightTypesMapToTheHostsThree) {
    struct Case {
        int type, stateType, shape;
    };
    const Case cases[] = {
        {light_omni, OMNI_LIGHT, SPOT_SHAPE_CIRCLE},          {light_spot, SPOT_LIGHT, SPOT_SHAPE_CIRCLE},
        {light_directional, DIRECT_LIGHT, SPOT_SHAPE_CIRCLE}, {light_rect_area, SPOT_LIGHT, SPOT_SHAPE_RECT},
        {light_disc_area, SPOT_LIGHT, SPOT_SHAPE_CIRCLE},     {light_sphere, SPOT_LIGHT, SPOT_SHAPE_CIRCLE},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        LightState s = Eval();
        EXPECT_EQ(s.type, c.stateType) << c.type;
        EXPECT_EQ(s.shape, c.shape) << c.type;
    }
}

// The extra field carries the question in and the answer out. A value of exactly 0x100 asks; 0x10
// is added for inverse decay, 0x20 for inverse square and 0x02 for far attenuation, so the last
// two together give 0x122. 0x101 comes back unchanged, so testing just the 0x100 bit would be
// wrong. When decay is reported, attenStart holds the decay scale, or 1 in auto mode, instead of
// the far start.
TEST_F(LightStateTest, ARequestForDecayLearnsTheDecayAndTheFarAttenuation) {
    struct Case {
        const char* name;
        int mode, unit;
        BOOL photometric;
        int decayType;
        BOOL farAtten;
        ULONG extraIn, extraOut;
        float attenStart;
    };
    // The block holds decay scale 6 and far start 40.
    const Case cases[] = {
        {"auto, photometric with a unit", decay_auto, 1, TRUE, 0, FALSE, 0x100, 0x120, 1.0f},
        {"auto, no unit", decay_auto, 0, TRUE, 0, FALSE, 0x100, 0x100, 40.0f},
        {"auto, not photometric", decay_auto, 2, FALSE, 0, FALSE, 0x100, 0x100, 40.0f},
        {"on, inverse", decay_on, 0, FALSE, 0, FALSE, 0x100, 0x110, 6.0f},
        {"on, inverse square", decay_on, 0, FALSE, 1, FALSE, 0x100, 0x120, 6.0f},
        {"off", decay_off, 1, TRUE, 1, FALSE, 0x100, 0x100, 40.0f},
        {"off with far attenuation", decay_off, 0, FALSE, 0, TRUE, 0x100, 0x102, 40.0f},
        {"on with far attenuation", decay_on, 0, FALSE, 1, TRUE, 0x100, 0x122, 6.0f},
        {"no request", decay_on, 0, FALSE, 1, TRUE, 0x0, 0x0, 40.0f},
        {"another request", decay_on, 0, FALSE, 1, TRUE, 0x101, 0x101, 40.0f},
    };
    Set(blk_atten, at_decay_scale, 6.0f);
    Set(blk_atten, at_far_start, 40.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes every setting it depends on, so rows can be added or reordered without
        // one leaking into the next.
        Set(blk_atten, at_decay_mode, c.mode);
        Set(blk_atten, at_decay_type, c.decayType);
        light->SetPowerUnit(c.unit, 0);
        light->SetPhotometricOn(c.photometric, 0);
        Set(blk_atten, at_atten_on, int(c.farAtten));
        Set(blk_atten, at_far_on, int(c.farAtten));
        LightState s = Eval(c.extraIn);
        EXPECT_EQ(s.extra, c.extraOut);
        EXPECT_EQ(s.attenStart, c.attenStart);
    }
}

TEST_F(LightStateTest, AnimatedSettingsNarrowTheValidity) {
    Interval valid;
    Eval(0, &valid);
    EXPECT_EQ(valid, FOREVER);
    AnimateOn();
    // With animation on, a write at time 100 makes the multiplier vary over time instead of
    // replacing one constant value.
    light->Block(blk_common_color)->SetValue(cc_multiplier, 100, 3.0f);
    AnimateOff();
    Eval(0, &valid);
    EXPECT_NE(valid, FOREVER);
    // NEVER would also differ from FOREVER, so the interval must be shown to hold the time that
    // was evaluated.
    EXPECT_TRUE(valid.InInterval(0));
}

} // namespace
