// Wax shading a sample of the small engine scene (fixtures.h) against hand-computed colours: the
// diffuse term, the Velvet sheen, the engine's subsurface light with the arguments it is handed,
// the tail, the reflection, rays of class 6 and the shadow pass; and what it tells the photon
// pass.
#include <vector>
#include "fixtures.h"
#include "shaders/shading.h"
#include "shaders/wax.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kCs(0.5f, 0.25f, 1.0f);
// Kd diffuse(N) Cs with Kd 1: (0.475, 0.1975, 0.78), mean 0.4841667.
const Color kDc(0.475f, 0.1975f, 0.78f);
constexpr float kDcMean = (0.475f + 0.1975f + 0.78f) / 3.0f;
// dc + extra Cs: (0.5, 0.2225, 0.93).
const Color kDiffuseCs(0.5f, 0.2225f, 0.93f);
// The engine's answer to every subsurface call.
const Color kSubsurface(0.1f, 0.2f, 0.3f);

// Linear lobes (roughness 1, edginess 1, backscatter 0.5) seen with V = (-0.6, 0, 0.8), sin_v
// 0.6: the key light 0.5 x 0.28 + 0.6 x 0.8, the fill light (0.5 x 0.48 + 0.6 x 0.6) x 0.25;
// sheen_color white.
const Color kSheen = kKeyColor * 0.62f + kFillColor * (0.6f * kFillSpecular);

class WaxTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        wax = Use<Wax>(GetWaxDesc());
        mtl.cs = kCs;
        mtl.UpdateNow();
        Block()->SetValue(wax_roughness, 0, 1.0f);
        Block()->SetValue(wax_edginess, 0, 1.0f);
        Block()->SetValue(wax_backscatter, 0, 0.5f);
        SetSubsurfaceFunction([this](const SubsurfaceCall& call) {
            calls.push_back(call);
            return kSubsurface;
        });
    }
    Wax* wax = nullptr;
    std::vector<SubsurfaceCall> calls;
};

TEST_F(WaxTest, TheSubsurfaceLightFillsInWhereTheDiffuseLightIsWeak) {
    struct Case {
        const char* what;
        float kd, intensity, shallow, deep;
        int rayClass;
        Color ci;
        int subsurfaceCalls;
        float amount, shallowSent, deepSent;
    };
    const float amount = 1.0f - kDcMean;
    const Case cases[] = {
        {"the default points", 1.0f, 1.0f, 0.0f, 1.0f, 0, kDiffuseCs + kSubsurface + kSheen, 1, amount, 0.0f,
         1.0f},
        {"intensity scales the amount", 1.0f, 2.0f, 0.0f, 1.0f, 0, kDiffuseCs + kSubsurface + kSheen, 1,
         2.0f * amount, 0.0f, 1.0f},
        {"both points 0: the deep one raised", 1.0f, 1.0f, 0.0f, 0.0f, 0, kDiffuseCs + kSubsurface + kSheen,
         1, amount, 0.0f, 0.0001f},
        {"the shallow point past the deep one: pulled below it", 1.0f, 1.0f, 0.8f, 0.5f, 0,
         kDiffuseCs + kSubsurface + kSheen, 1, amount, 0.4999f, 0.5f},
        {"lit mean of 1 or more: none", 3.0f, 1.0f, 0.0f, 1.0f, 0, 3.0f * kDc + kCs * kExtra + kSheen, 0, 0,
         0, 0},
        {"intensity 0: none", 1.0f, 0.0f, 0.0f, 1.0f, 0, kDiffuseCs + kSheen, 0, 0, 0, 0},
        {"class 6: no sheen, 1.8 times the amount", 1.0f, 1.0f, 0.0f, 1.0f, 6, kDiffuseCs + kSubsurface, 1,
         1.8f * amount, 0.0f, 1.0f},
        {"class 5 is not class 6", 1.0f, 1.0f, 0.0f, 1.0f, 5, kDiffuseCs + kSubsurface + kSheen, 1, amount,
         0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(wax_Kd, 0, c.kd);
        Block()->SetValue(wax_intensity, 0, c.intensity);
        Block()->SetValue(wax_shallow_point, 0, c.shallow);
        Block()->SetValue(wax_deep_point, 0, c.deep);
        sc->rayClass = c.rayClass;
        calls.clear();
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(kWhite, s.Oi, "Oi = Os");
        ASSERT_EQ(int(calls.size()), c.subsurfaceCalls);
        if (calls.empty()) continue;
        const SubsurfaceCall& call = calls[0];
        EXPECT_EQ(call.I, kView);
        EXPECT_EQ(call.N, Point3(0.0f, 0.0f, 1.0f));
        ExpectColor(Color(0.8f, 0.2f, 0.0f), call.deep, "deep_color");
        ExpectColor(Color(1.0f, 0.9f, 0.8f), call.shallow, "shallow_color");
        EXPECT_FLOAT_EQ(call.thickness, 20.0f);
        EXPECT_NEAR(call.amount, c.amount, 1e-6f);
        EXPECT_FLOAT_EQ(call.shallowPoint, c.shallowSent);
        EXPECT_FLOAT_EQ(call.deepPoint, c.deepSent);
        EXPECT_LT(call.shallowPoint, call.deepPoint);
        EXPECT_FLOAT_EQ(call.blendBias, 0.5f);
        EXPECT_EQ(call.useLocalSettings, 0);
        EXPECT_EQ(call.localSampleRate, 10);
    }
}

// Luminosity fills the headroom below 1 and Tx = 1 - Os mixes in what shows through, before the
// subsurface light and the sheen are added.
TEST_F(WaxTest, TheTailComesBeforeTheSubsurfaceLightAndTheSheen) {
    Block()->SetValue(wax_luminosity_color, 0, kWhite);
    mtl.os = Color(0.5f, 0.5f, 0.5f);
    Color ci = kDiffuseCs + ClampMin(kWhite - kDiffuseCs);
    ci = ci + (refracted - ci) * 0.5f;
    Shaded s = Shade();
    ExpectColor(ci + kSubsurface + kSheen, s.Ci, "Ci", 1e-5f);
    ExpectColor(mtl.os, s.Oi, "Oi");
    EXPECT_EQ(Traced(OSTREL_RAY_REFRACTION), 1);
}

// The reflection weight: Kr, or locked to the sheen Kr (0.5 R.V + 0.6 N.R) = 0.62 Kr with the
// mirror R = (0.6, 0, 0.8); nothing on rays of class 6, whatever reflect_color is.
TEST_F(WaxTest, TheReflectionIsVelvetsAndLeftOutOnRaysOfClassSix) {
    const Color lit = kDiffuseCs + kSubsurface + kSheen;
    struct Case {
        const char* what;
        int lock, mode, rayClass;
        float kr;
        Color reflect;
        Color ci;
        int traced;
    };
    const Case cases[] = {
        {"locked, blend", 1, 0, 0, 1.0f, kWhite, lit + (reflected - lit) * 0.62f, 1},
        {"unlocked, additive", 0, 1, 0, 0.5f, kWhite, lit + reflected * 0.5f, 1},
        {"Kr 0", 0, 0, 0, 0.0f, kWhite, lit, 0},
        {"black reflect colour", 1, 0, 0, 1.0f, kBlack, lit, 0},
        {"class 6 with white reflect colour", 1, 0, 6, 1.0f, kWhite, kDiffuseCs + kSubsurface, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(wax_lock_reflect_to_sheen, 0, c.lock);
        Block()->SetValue(wax_reflect_comp_mode, 0, c.mode);
        Block()->SetValue(wax_Kr, 0, c.kr);
        Block()->SetValue(wax_reflect_color, 0, c.reflect);
        sc->rayClass = c.rayClass;
        rays.clear();
        ExpectColor(c.ci, Shade().Ci, "Ci", 1e-5f);
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.traced);
    }
}

// The shadow pass is the common shadow opacity with the Velvet weight, on every ray class; it
// asks the engine for no subsurface light.
TEST_F(WaxTest, TheShadowPassIgnoresTheRayClass) {
    sc->mode = SCMODE_SHADOW;
    mtl.os = kBlack; // Tx white, no absorption
    Block()->SetValue(wax_reflect_color, 0, kWhite);
    for (int rayClass : {0, 6}) {
        sc->rayClass = rayClass;
        for (int lock : {0, 1}) {
            Block()->SetValue(wax_lock_reflect_to_sheen, 0, lock);
            const float oi = lock ? 0.62f : 1.0f;
            ExpectColor(Color(oi, oi, oi), Shade().Oi, lock ? "locked" : "unlocked", 1e-5f);
        }
    }
    EXPECT_TRUE(rays.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(WaxTest, TheLocalSettingsReachTheEngineFromTheNextRenderSetUp) {
    Shade();
    Block()->SetValue(wax_use_local_settings, 0, TRUE);
    Block()->SetValue(wax_local_sample_rate, 0, 20);
    ShadeWithoutSetUp(*sc);
    Shade();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].useLocalSettings, 0);
    EXPECT_EQ(calls[1].localSampleRate, 10);
    EXPECT_EQ(calls[2].useLocalSettings, 1);
    EXPECT_EQ(calls[2].localSampleRate, 20);
    EXPECT_EQ(wax->useLocalSettings, 1);
}

// A new Wax shades with the caches of no render set-up: unlocked, blending, no local settings,
// sample rate 0.
TEST_F(WaxTest, BeforeAnyRenderSetUpTheCachesAreEmpty) {
    Block()->SetValue(wax_reflect_color, 0, kWhite);
    const Color lit = kDiffuseCs + kSubsurface + kSheen;
    ExpectColor(reflected, ShadeWithoutSetUp(*sc).Ci, "unlocked blend with weight Kr 1", 1e-5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].localSampleRate, 0);
    ExpectColor(lit + (reflected - lit) * 0.62f, Shade().Ci, "locked after the set-up", 1e-5f);
}

TEST_F(WaxTest, SurfacePropertiesLeaveTheLockOut) {
    Block()->SetValue(wax_Kd, 0, 0.5f);
    Block()->SetValue(wax_Kr, 0, 0.5f);
    Block()->SetValue(wax_reflect_color, 0, Color(1.0f, 0.5f, 0.0f));
    Block()->SetValue(wax_ior_amount, 0, 1.3f);
    mtl.os = Color(0.75f, 0.5f, 0.25f);
    mtl.RenderBegin(0, 0);
    OtShadePacket p(*sc, &mtl);
    mtl.PreparePacket(p, 0);
    OtPhotonShadePacket photon;
    EXPECT_EQ(wax->GetSurfaceProps(p, photon), 0u);
    ExpectColor(kCs * 0.5f, photon.diffuse, "diffuse");
    ExpectColor(Color(0.5f, 0.25f, 0.0f), photon.reflect, "reflection: Kr reflect_color, unlocked");
    ExpectColor(Color(0.25f, 0.5f, 0.75f), photon.transmit, "transmission Tx");
    EXPECT_FLOAT_EQ(photon.ior, 1.3f);
    EXPECT_TRUE(calls.empty());
}

} // namespace
