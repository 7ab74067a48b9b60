// Car Paint on the small engine scene (fixtures.h) against colours computed by hand from the host's
// bias and the engine's Fresnel factor: the candy colour, the flakes at the object-space point
// (cell noise scripted), the falloff, the Fresnel-weighted reflection; and what it tells the photon
// pass.
#include <cmath>
#include "fixtures.h"
#include "host/shaping.h"
#include "host/testing/noise.h"
#include "shaders/car_paint.h"
#include "shaders/shading.h"
#include "support/ostrelengine.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kCs(0.5f, 0.25f, 1.0f);
const Color kCandy(1.0f, 0.0f, 0.515f);
const float kLitMean = (0.95f + 0.79f + 0.78f) / 3.0f; // of the lights' diffuse sum

Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

class CarPaintTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        paint = Use<CarPaint>(GetCarPaintDesc());
        mtl.cs = kCs;
        mtl.UpdateNow();
        pb = Block();
        // The first cell distance the flakes see.
        noise.cell = [this](const NoiseCall& call, float* dist, int*, Point3*) {
            for (int k = 0; k < call.n; ++k)
                dist[k] = cellDistance + float(k);
        };
    }
    // Ka ambient + Kd lights + extra with the defaults Ka 0.05, Kd 1.
    Color Light() const { return kAmbient * 0.05f + kLit + kExtra; }
    CarPaint* paint = nullptr;
    IParamBlock2* pb = nullptr;
    NoiseScript noise;
    float cellDistance = 0.05f;
};

// paint = lerp(Cs, candy, bias(0.2, m)) with m the lights' mean, flakes lerped in by
// flake_amount bias(0.2, m) (1 - bias(0.6, d1) / 0.2), the falloff by 1 - |N.I| = 0.2.
TEST_F(CarPaintTest, TheCandyFlakesAndFalloffOfTheLitPaint) {
    pb->SetValue(cp_reflect_color, 0, kBlack);
    pb->SetValue(cp_falloff_color, 0, Color(0.0f, 1.0f, 0.0f));
    struct Case {
        const char* what;
        float flakeAmount, falloffAmount;
        Point3 I;
    };
    const Case cases[] = {
        {"no flakes", 0.0f, 1.0f, kView},
        {"flakes", 0.1f, 1.0f, kView},
        {"all flakes, no falloff", 1.0f, 0.0f, kView},
        {"edge-on: the whole falloff", 0.0f, 0.5f, Point3(1.0f, 0.0f, 0.0f)},
        {"head-on: no falloff", 0.0f, 1.0f, Point3(0.0f, 0.0f, -1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), c.I);
        pb->SetValue(cp_flake_amount, 0, c.flakeAmount);
        pb->SetValue(cp_falloff_amount, 0, c.falloffAmount);
        noise.Clear();
        const float m = kLitMean;
        Color want = Lerp(kCs, kCandy, bias(0.2f, m));
        want = Lerp(want, kWhite, c.flakeAmount * bias(0.2f, m) * (1.0f - bias(0.6f, cellDistance) / 0.2f));
        want = Lerp(want, Color(0.0f, 1.0f, 0.0f), c.falloffAmount * (1.0f - std::fabs(c.I.z)));
        want = want * Light();
        ExpectColor(want, Shade().Ci, "Ci", 1e-5f);
        EXPECT_EQ(noise.Calls(NoiseCall::kCell).size(), c.flakeAmount != 0.0f ? 1u : 0u);
    }
    EXPECT_TRUE(rays.empty());
}

// The scene's own light: m 0.84; checks the formula above against plain numbers once.
TEST_F(CarPaintTest, ThePaintOfTheScenesLight) {
    pb->SetValue(cp_reflect_color, 0, kBlack);
    pb->SetValue(cp_flake_amount, 0, 0.0f);
    const float t = bias(0.2f, kLitMean); // 0.2 ^ (ln 0.84 / ln 0.5)
    EXPECT_NEAR(t, 0.66709f, 1e-4f);
    ExpectColor(Lerp(kCs, kCandy, t) * 0.8f * Light(), Shade().Ci, "Ci", 1e-5f);
}

// The flakes stay on the object: the cell noise sees the point in object space over flake_size,
// four distances and nothing else.
TEST_F(CarPaintTest, TheFlakesAreAtTheObjectSpacePoint) {
    SetGeometry(*sc, Point3(1.0f, 2.0f, 0.0f), Point3(0, 0, 1), kView);
    SetObjectTM(*sc, TransMatrix(Point3(0.5f, 0.5f, 0.0f)));
    pb->SetValue(cp_flake_size, 0, 0.25f);
    Shade();
    const std::vector<NoiseCall> calls = noise.Calls(NoiseCall::kCell);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(calls[0].p.y, 6.0f, 1e-5f);
    EXPECT_EQ(calls[0].n, 4);
    EXPECT_FALSE(calls[0].ids);
    EXPECT_FALSE(calls[0].grads);
    EXPECT_EQ(calls[0].gradStep, 0.0f);
}

// In an unlit spot m = 0: no candy and no flakes, only Cs with the falloff.
TEST_F(CarPaintTest, AnUnlitSpotShowsTheSurfaceColour) {
    key->shadowed = fill->shadowed = true;
    pb->SetValue(cp_reflect_color, 0, kBlack);
    pb->SetValue(cp_flake_amount, 0, 1.0f);
    ExpectColor(Lerp(kCs, kBlack, 0.2f) * (kAmbient * 0.05f + kExtra), Shade().Ci, "Ci", 1e-6f);
}

// With f = fresnel(ior) of the view: Ci += (r - Ci) f reflect_color, then Ci x Os.
TEST_F(CarPaintTest, TheReflectionIsWeightedByTheFresnelFactor) {
    pb->SetValue(cp_flake_amount, 0, 0.0f);
    const Color lit = Lerp(Lerp(kCs, kCandy, bias(0.2f, kLitMean)), kBlack, 0.2f) * Light();
    struct Case {
        const char* what;
        Color reflect, os;
        float ior;
        int traced;
    };
    const Case cases[] = {
        {"white", kWhite, kWhite, 2.5f, 1},
        {"a colour", Color(1.0f, 0.5f, 0.0f), kWhite, 2.5f, 1},
        {"Os scales after the reflection", kWhite, Color(0.5f, 0.5f, 0.5f), 2.5f, 1},
        {"black: nothing traced", kBlack, kWhite, 2.5f, 0},
        {"index 1: Fresnel 0, nothing traced", kWhite, kWhite, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(cp_reflect_color, 0, c.reflect);
        pb->SetValue(cp_ior, 0, c.ior);
        mtl.os = c.os;
        rays.clear();
        const float f = fresnel(*sc, c.ior);
        Color want = c.traced ? lit + (reflected - lit) * (f * c.reflect) : lit;
        Shaded s = Shade();
        ExpectColor(want * c.os, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.Oi, "Oi");
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.traced);
    }
    EXPECT_GT(fresnel(*sc, 2.5f), 0.1f);
}

// Reflection fresnel(ior) reflect_color, no transmission; the diffuse Kd x the paint of a fully
// lit point with its flakes at P itself, except in photon pass kind 1.
TEST_F(CarPaintTest, SurfacePropertiesAreThoseOfAFullyLitPoint) {
    SetGeometry(*sc, Point3(1.0f, 2.0f, 0.0f), Point3(0, 0, 1), kView);
    SetObjectTM(*sc, TransMatrix(Point3(0.5f, 0.5f, 0.0f)));
    pb->SetValue(cp_Kd, 0, 0.5f);
    pb->SetValue(cp_reflect_color, 0, Color(1.0f, 0.5f, 0.25f));
    pb->SetValue(cp_flake_size, 0, 0.5f);
    const Color untouched(9.0f, 9.0f, 9.0f);
    for (int passKind : {0, 1}) {
        SCOPED_TRACE(passKind);
        noise.Clear();
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        OtPhotonShadePacket photon;
        photon.passKind = passKind;
        photon.diffuse = photon.transmit = untouched;
        EXPECT_EQ(paint->GetSurfaceProps(p, photon), 0u);
        ExpectColor(Color(1.0f, 0.5f, 0.25f) * fresnel(*sc, 2.5f), photon.reflect, "reflection", 1e-6f);
        ExpectColor(kBlack, photon.transmit, "transmission");
        if (passKind == 1) {
            ExpectColor(untouched, photon.diffuse, "no diffuse");
            EXPECT_TRUE(noise.Calls().empty());
            continue;
        }
        // bias(b, 1) = 1: the candy colour, the flakes by 0.1 (1 - bias(0.6, d1) / 0.2), the falloff.
        Color want = Lerp(kCandy, kWhite, 0.1f * (1.0f - bias(0.6f, cellDistance) / 0.2f));
        want = Lerp(want, kBlack, 0.2f);
        ExpectColor(want * 0.5f, photon.diffuse, "diffuse", 1e-6f);
        const std::vector<NoiseCall> calls = noise.Calls(NoiseCall::kCell);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0].p.x, 2.0f, 1e-5f) << "P itself over flake_size, not the object's point";
        EXPECT_NEAR(calls[0].p.y, 4.0f, 1e-5f);
    }
}

} // namespace
