// Oren-Nayar and Velvet shading a sample of the small engine scene (fixtures.h) against
// hand-computed colours: their lobes, the common shading tail (luminosity, refraction,
// reflection), the common shadow opacity, and cosines that rounding takes past 1.
#include <cmath>
#include "fixtures.h"
#include "shaders/oren_nayar.h"
#include "shaders/velvet.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f), kGrey(0.5f, 0.5f, 0.5f);
const Color kCs(0.5f, 0.25f, 1.0f);
// Cs (Kd lights + extra) with Kd 1 and no ambient colour: (0.5, 0.2225, 0.93).
const Color kDiffuseCs(0.5f, 0.2225f, 0.93f);

class OrenNayarTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Use(GetOrenNayarDesc());
        mtl.cs = kCs;
        mtl.UpdateNow(); // the material's answers follow the shader's requirement word
    }
};

TEST_F(OrenNayarTest, RoughnessZeroIsLambertAndOsDoesNotScaleCi) {
    Block()->SetValue(on_roughness, 0, 0.0f);
    // What shows through is the lit colour itself, so that only a factor Os could change Ci.
    refracted = kDiffuseCs;
    for (Color os : {kWhite, Color(0.5f, 0.25f, 0.0f)}) {
        mtl.os = os;
        Shaded s = Shade();
        ExpectColor(kDiffuseCs, s.Ci, "Ci", 1e-5f);
        ExpectColor(os, s.Oi, "Oi");
    }
    mtl.os = kWhite;
    // With ambient: + Cs Ka ambient ambient_color = Cs 2 (0.1, 0.2, 0.3) (1, 0.5, 0.25)
    Block()->SetValue(on_Ka, 0, 2.0f);
    Block()->SetValue(on_ambient_color, 0, Color(1.0f, 0.5f, 0.25f));
    ExpectColor(kDiffuseCs + kCs * Color(0.2f, 0.2f, 0.15f), Shade().Ci, "with ambient", 1e-5f);
}

// Seen from the key light's side (V = L of the key light), roughness 0.5: s = 0.25,
// A = 1 - 0.125 / 0.58, B = 0.1125 / 0.34. The key light is in the view's plane (cos phi 1,
// alpha = beta = acos 0.8: sin 0.6, tan 0.75); the fill light's plane is at right angles (cos phi 0).
TEST_F(OrenNayarTest, RoughnessBrightensLightFromTheViewersSide) {
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), -kKeyL);
    const float A = 1.0f - 0.125f / 0.58f, B = 0.1125f / 0.34f;
    Color sum = kKeyColor * (0.8f * (A + B * 0.6f * 0.75f)) + kFillColor * (0.6f * A * kFillDiffuse);
    Shaded s = Shade();
    ExpectColor(kCs * (sum + kExtra), s.Ci, "Ci", 1e-5f);
    // From the other side the key light's plane turns away (cos phi clamps to 0).
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), kView);
    Color away = kKeyColor * (0.8f * A) + kFillColor * (0.6f * A * kFillDiffuse);
    ExpectColor(kCs * (away + kExtra), Shade().Ci, "seen from the far side", 1e-5f);
}

// A normal a rounding step longer than 1, a light straight above and a head-on view: N.V and
// N.L come out as 1.0000001, whose arc cosine is no number unless the cosine is kept to 1.
TEST_F(OrenNayarTest, ACosineRoundingPastOneStillHasItsAngle) {
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0000001f), Point3(0.0f, 0.0f, -1.0f));
    key->direction = Point3(0.0f, 0.0f, -1.0f);
    fill->direction = Point3(0.0f, 0.0f, -1.0f);
    mtl.cs = kWhite;
    mtl.extraLight = kBlack;
    const float A = 1.0f - 0.125f / 0.58f;
    Shaded s = Shade();
    for (int j = 0; j < 3; ++j)
        ASSERT_TRUE(std::isfinite(s.Ci[j])) << j;
    ExpectColor((kKeyColor + kFillColor * kFillDiffuse) * A, s.Ci, "head-on: the A term alone", 1e-5f);
}

// The tail after the lit colour: luminosity fills the headroom below 1, refraction mixes in what
// shows through by Tx, the reflection is blended or added by rc = Kr reflect_color.
TEST_F(OrenNayarTest, TheTailAddsLuminosityRefractionAndReflection) {
    Block()->SetValue(on_roughness, 0, 0.0f);
    struct Case {
        const char* what;
        float kd;
        Color luminosity, os, reflect;
        float kr;
        int mode;
        Color ci;
        int reflections, refractions;
    };
    // Kd 2: Cs (2 lights + extra) = (0.975, 0.42, 1.71)
    const Color twice(0.975f, 0.42f, 1.71f);
    const Case cases[] = {
        {"nothing more", 1, kBlack, kWhite, kBlack, 1, 0, kDiffuseCs, 0, 0},
        {"luminosity only below 1", 2, kWhite, kWhite, kBlack, 1, 0, Color(1.0f, 1.0f, 1.71f), 0, 0},
        {"half the luminosity headroom", 2, kGrey, kWhite, kBlack, 1, 0,
         twice + 0.5f * Color(0.025f, 0.58f, 0.0f), 0, 0},
        {"refraction through Tx", 1, kBlack, kGrey, kBlack, 1, 0,
         kDiffuseCs + (refracted - kDiffuseCs) * 0.5f, 0, 1},
        {"blend with white replaces", 1, kBlack, kWhite, kWhite, 1, 0, reflected, 1, 0},
        {"additive adds", 1, kBlack, kWhite, kWhite, 1, 1, kDiffuseCs + reflected, 1, 0},
        {"blend by Kr reflect_color", 1, kBlack, kWhite, Color(1.0f, 0.5f, 0.0f), 0.5f, 0,
         kDiffuseCs + (reflected - kDiffuseCs) * Color(0.5f, 0.25f, 0.0f), 1, 0},
        {"Kr 0 traces nothing", 1, kBlack, kWhite, kWhite, 0, 0, kDiffuseCs, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(on_Kd, 0, c.kd);
        Block()->SetValue(on_luminosity_color, 0, c.luminosity);
        Block()->SetValue(on_reflect_color, 0, c.reflect);
        Block()->SetValue(on_Kr, 0, c.kr);
        Block()->SetValue(on_reflect_comp_mode, 0, c.mode);
        mtl.os = c.os;
        rays.clear();
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.Oi, "Oi");
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.reflections);
        EXPECT_EQ(Traced(OSTREL_RAY_REFRACTION), c.refractions);
    }
}

TEST_F(OrenNayarTest, TheRefractionRayGoesIntoTheSurface) {
    mtl.os = kGrey;
    Block()->SetValue(on_ior_amount, 0, 1.5f);
    Shade();
    ASSERT_EQ(Traced(OSTREL_RAY_REFRACTION), 1);
    const TestRay& r = rays.back();
    // I = (0.6, 0, -0.8) bent into index 1.5: sin 0.6 / 1.5 = 0.4 along x, downwards.
    EXPECT_NEAR(r.dir.x, 0.4f, 1e-6f);
    EXPECT_LT(r.dir.z, 0.0f);
}

// With Tx = 1 - Os: opaque while Tx is black; else 1 - (1 - clamp01(rc)) absorption(Tx), the
// absorption colour A taken over one unit without a hit (Tx A).
TEST_F(OrenNayarTest, TheShadowPassLetsThroughWhatTheAbsorptionLeavesLessTheReflection) {
    sc->mode = SCMODE_SHADOW;
    struct Case {
        const char* what;
        Color os, reflect, absorption;
        Color oi;
    };
    const Case cases[] = {
        {"Tx black is opaque", kWhite, kBlack, kWhite, kWhite},
        {"Tx white, no reflection, no absorption: clear", kBlack, kBlack, kWhite, kBlack},
        {"half of each", kGrey, kGrey, kGrey, Color(0.875f, 0.875f, 0.875f)},
        {"a reflection above 1 counts as 1", kBlack, Color(2.0f, 2.0f, 2.0f), kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mtl.os = c.os;
        mtl.absorption = c.absorption;
        Block()->SetValue(on_reflect_color, 0, c.reflect);
        Shaded s = Shade();
        ExpectColor(c.oi, s.Oi, "Oi", 1e-6f);
    }
    EXPECT_TRUE(rays.empty()) << "a shadow query traces nothing";
}

TEST_F(OrenNayarTest, TheCompositeModeTakesEffectAtTheNextRenderSetUp) {
    Block()->SetValue(on_roughness, 0, 0.0f);
    Block()->SetValue(on_reflect_color, 0, kWhite);
    Block()->SetValue(on_reflect_comp_mode, 0, 1);
    ExpectColor(reflected, ShadeWithoutSetUp(*sc).Ci, "still blending", 1e-5f);
    ExpectColor(kDiffuseCs + reflected, Shade().Ci, "adding after the set-up", 1e-5f);
    Block()->SetValue(on_reflect_comp_mode, 0, 0);
    ExpectColor(kDiffuseCs + reflected, ShadeWithoutSetUp(*sc).Ci, "still adding", 1e-5f);
}

// Velvet with linear lobes (roughness 1, edginess 1) and backscatter 0.5, seen with V =
// (-0.6, 0, 0.8): sin_v 0.6; the key light has L.V 0.28, N.L 0.8, the fill light L.V 0.48, N.L 0.6
// and specular weight 0.25. sheen = sheen_color sum Cl (0.5 L.V + 0.6 N.L) w_s.
class VelvetTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Use(GetVelvetDesc());
        mtl.cs = kCs;
        mtl.UpdateNow();
        Block()->SetValue(vel_roughness, 0, 1.0f);
        Block()->SetValue(vel_edginess, 0, 1.0f);
        Block()->SetValue(vel_backscatter, 0, 0.5f);
    }
    const Color kSheenColor{0.6f, 0.4f, 0.4f};
    Color Sheen(float keyLobe, float fillLobe) const {
        return kSheenColor * (kKeyColor * keyLobe + kFillColor * (fillLobe * kFillSpecular));
    }
};

TEST_F(VelvetTest, SheenAddsBackscatterAndEdgeOverCsTimesOs) {
    struct Case {
        const char* what;
        float roughness, edginess, ks, g;
        Color os;
        Color sheen;
    };
    const Case cases[] = {
        {"linear lobes", 1.0f, 1.0f, 1.0f, 0.5f, kWhite, Sheen(0.14f + 0.48f, 0.24f + 0.36f)},
        {"Ks scales the sheen", 1.0f, 1.0f, 2.0f, 0.5f, kWhite, 2.0f * Sheen(0.14f + 0.48f, 0.24f + 0.36f)},
        {"Os scales the diffuse part only", 1.0f, 1.0f, 1.0f, 0.5f, kGrey,
         Sheen(0.14f + 0.48f, 0.24f + 0.36f)},
        // Squares: 0.5 0.28^2 + 0.36 0.8 and 0.5 0.48^2 + 0.36 0.6 ...
        {"squared lobes", 0.5f, 2.0f, 1.0f, 0.5f, kWhite, Sheen(0.0392f + 0.288f, 0.1152f + 0.216f)},
        // ... and with g = 0.25 both bases are halved before the squares: a quarter of each.
        {"bias 0.25 halves the bases", 0.5f, 2.0f, 1.0f, 0.25f, kWhite,
         0.25f * Sheen(0.0392f + 0.288f, 0.1152f + 0.216f)},
        {"roughness 0 leaves no backscatter below L.V = 1", 0.0f, 1.0f, 1.0f, 0.5f, kWhite,
         Sheen(0.48f, 0.36f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(vel_roughness, 0, c.roughness);
        Block()->SetValue(vel_edginess, 0, c.edginess);
        Block()->SetValue(vel_Ks, 0, c.ks);
        mtl.lightBias = c.g;
        mtl.os = c.os;
        Shaded s = Shade();
        // Tx = 1 - Os refracts the grey case: take its refraction back out.
        Color diffuse = kDiffuseCs * c.os;
        if (c.os != kWhite) diffuse = diffuse + (refracted - diffuse) * (kWhite - c.os);
        ExpectColor(diffuse + c.sheen, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.Oi, "Oi");
    }
}

// Head-on (N.V a rounding step above 1 with a normal of length 1.0000001) the view has no sine:
// the edge lobe is 0, not the square root of a negative number; with roughness 0 a light along
// the view gives the whole backscatter.
TEST_F(VelvetTest, HeadOnTheEdgeLobeVanishes) {
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0000001f), Point3(0.0f, 0.0f, -1.0f));
    key->direction = Point3(0.0f, 0.0f, -1.0f); // along the view: L.V = 1
    Block()->SetValue(vel_roughness, 0, 0.0f);
    Block()->SetValue(vel_edginess, 0, 20.0f);
    mtl.extraLight = kBlack;
    mtl.cs = kBlack; // the sheen alone
    Shaded s = Shade();
    for (int j = 0; j < 3; ++j)
        ASSERT_TRUE(std::isfinite(s.Ci[j])) << j;
    // The fill light has L.V 0.6 < 1: nothing.
    ExpectColor(kSheenColor * kKeyColor * 0.5f, s.Ci, "Ci", 1e-5f);
}

// g = 1 bends every positive cosine to 1 and leaves 0 at 0 (the rational bias is 0 / 0 there).
TEST_F(VelvetTest, FullBiasKeepsAZeroCosineZero) {
    key->direction = -Point3(0.8f, 0.0f, 0.6f); // L.V = 0, N.L 0.6
    mtl.lightBias = 1.0f;
    mtl.cs = kBlack;
    Shaded s = Shade();
    // key: backscatter 0, edge bias(0.6) = 1 times N.L 0.6; fill: bias(0.48) = 1, so 0.5 + 1 x 0.6
    ExpectColor(Sheen(0.6f, 0.5f + 0.6f), s.Ci, "Ci", 1e-5f);
}

// The reflection weight: Kr, or locked to the sheen Kr (0.5 R.V + 0.6 N.R) with the mirror
// R = (0.6, 0, 0.8) of the view: R.V 0.28, N.R 0.8, so 0.62 Kr.
TEST_F(VelvetTest, TheReflectionFollowsTheSheenLobeWhenLocked) {
    Block()->SetValue(vel_Ks, 0, 0.0f);
    struct Case {
        const char* what;
        int lock;
        float kr;
        Color reflect;
        float weight;
        int traced;
    };
    const Case cases[] = {
        {"unlocked", 0, 0.5f, kWhite, 0.5f, 1},
        {"locked", 1, 1.0f, Color(1.0f, 0.5f, 0.5f), 0.62f, 1},
        {"locked, Kr 0", 1, 0.0f, kWhite, 0.0f, 0},
        {"black reflect colour", 0, 1.0f, kBlack, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(vel_lock_reflect_to_sheen, 0, c.lock);
        Block()->SetValue(vel_Kr, 0, c.kr);
        Block()->SetValue(vel_reflect_color, 0, c.reflect);
        rays.clear();
        Shaded s = Shade();
        ExpectColor(kDiffuseCs + (reflected - kDiffuseCs) * (c.reflect * c.weight), s.Ci, "Ci", 1e-5f);
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.traced);
    }
}

TEST_F(VelvetTest, TheShadowPassUsesTheVelvetReflectionWeight) {
    sc->mode = SCMODE_SHADOW;
    mtl.os = kBlack; // Tx white, no absorption
    Block()->SetValue(vel_reflect_color, 0, kWhite);
    Block()->SetValue(vel_Kr, 0, 1.0f);
    struct Case {
        int lock;
        float oi; // 1 - (1 - weight)
    };
    for (const Case& c : {Case{0, 1.0f}, Case{1, 0.62f}}) {
        Block()->SetValue(vel_lock_reflect_to_sheen, 0, c.lock);
        ExpectColor(Color(c.oi, c.oi, c.oi), Shade().Oi, c.lock ? "locked" : "unlocked", 1e-5f);
    }
    EXPECT_TRUE(rays.empty());
}

TEST_F(VelvetTest, TheLockTakesEffectAtTheNextRenderSetUp) {
    Block()->SetValue(vel_Ks, 0, 0.0f);
    Block()->SetValue(vel_reflect_color, 0, kWhite);
    Block()->SetValue(vel_lock_reflect_to_sheen, 0, 0);
    Shade();
    Block()->SetValue(vel_lock_reflect_to_sheen, 0, 1);
    ExpectColor(reflected, ShadeWithoutSetUp(*sc).Ci, "still unlocked: weight Kr 1", 1e-5f);
    ExpectColor(kDiffuseCs + (reflected - kDiffuseCs) * 0.62f, Shade().Ci, "locked after the set-up", 1e-5f);
}

// On the host's renderers every light weighs 1: lights (1.1, 0.94, 1.08), + extra (1.15, 1.04, 1.23).
TEST_F(SceneTest, RoughShadersShadeHostContextsToo) {
    TestShadeContext host;
    host.view = kView;
    host.ambientLight = kAmbient;
    host.AddLight(key.get());
    host.AddLight(fill.get());
    mtl.cs = kCs;
    const Color lit(0.575f, 0.26f, 1.23f);

    Use(GetOrenNayarDesc())->GetParamBlock(0)->SetValue(on_roughness, 0, 0.0f);
    mtl.UpdateNow();
    ExpectColor(lit, ShadeOn(host).Ci, "Oren-Nayar, roughness 0", 1e-5f);

    IParamBlock2* pb = Use(GetVelvetDesc())->GetParamBlock(0);
    mtl.UpdateNow();
    pb->SetValue(vel_roughness, 0, 1.0f);
    pb->SetValue(vel_edginess, 0, 1.0f);
    pb->SetValue(vel_backscatter, 0, 0.5f);
    pb->SetValue(vel_reflect_color, 0, kWhite);
    pb->SetValue(vel_lock_reflect_to_sheen, 0, 1);
    // The sheen as in the engine's scene with weight 1 for the fill light; then the locked
    // reflection, weight 0.62 from the host context's mirror direction.
    Color sheen = Color(0.6f, 0.4f, 0.4f) * (kKeyColor * 0.62f + kFillColor * 0.6f);
    Color ci = lit + sheen;
    ExpectColor(ci + (reflected - ci) * 0.62f, ShadeOn(host).Ci, "Velvet", 1e-5f);
}

} // namespace
