// The host path of Shade (scanline renderer and material editor): shadow rays, the map step,
// the environments in and outside the editor, the composition and one full sample by hand.
#include <cmath>
#include "host/shaping.h"
#include "shade_fixture.h"
#include "tests/common/sample_render.h"

namespace {

// Shades single samples through the material's Shade and compares out.c, out.t or the context's
// index with values worked out by hand. The context sc and the global environment belong to the
// fixture and start anew for every test. A test sets material parameters or maps, calls Refresh so
// that Shade sees them, adjusts sc or global, and then shades. HostEnvironmentTest builds on the
// same path to find out which environment source answers a reflected or refracted ray. The last
// test leaves the single sample and renders whole pictures.
class HostShadeTest : public ShadeTest {
protected:
    // The context holds a pointer to global, not a copy, so a test may change global at any time
    // and the next Shade sees it.
    void SetUp() override {
        ShadeTest::SetUp();
        sc.globContext = &global;
    }
    // Each call shades afresh with the present state of sc. The transparency of the same sample
    // stays in sc.out.t for a test that needs it.
    Color ShadeColor() {
        mtl->Shade(sc);
        return sc.out.c;
    }
    TestShadeContext sc;
    PlainGlobal global;
};

struct ShadowCase {
    const char* name;
    Color T, R, want;
};

TEST_F(HostShadeTest, ShadowRays) {
    // The wanted value is T (1 - R): 0.5 x (1 - 0.2) = 0.4 in the last row, while a black T or a
    // white R lets nothing through.
    const ShadowCase cases[] = {
        {"black transparency", kBlack, Grey(0.2f), kBlack},
        {"white reflectivity", Grey(0.5f), kWhite, kBlack},
        {"T 0.5 with R 0.2", Grey(0.5f), Grey(0.2f), Grey(0.4f)},
    };
    sc.mode = SCMODE_SHADOW;
    for (const ShadowCase& c : cases) {
        mtl->SetTransparency(c.T, 0);
        mtl->SetReflect(c.R, 0);
        Refresh();
        // The 0.9 matches none of the wanted values, so a Shade that left out.t alone in shadow
        // mode would fail.
        sc.out.t = Grey(0.9f);
        mtl->Shade(sc);
        EXPECT_TRUE(Near(c.want, sc.out.t)) << c.name;
    }
}

TEST_F(HostShadeTest, ShadowRayThroughTheTransparencyAndReflectMaps) {
    mtl->SetTransparency(Grey(0.5f), 0);
    mtl->SetTransparencyColorOn(0, 0); // the grey of the amount
    mtl->SetTransparencyAmount(0.5f, 0);
    PutMono(slot_transparency, 1.0f, 0.5f); // 0.5 + 0.5 (1 - 0.5) = 0.75
    // The map brings the reflectivity to 0.2, which leaves 1 - 0.2 = 0.8 of the transparency: 0.75
    // x 0.8 = 0.6.
    PutMap(slot_reflect, AColor(0.2f, 0.2f, 0.2f, 1.0f));
    Refresh();
    sc.mode = SCMODE_SHADOW;
    mtl->Shade(sc);
    EXPECT_TRUE(Near(Grey(0.75f * 0.8f), sc.out.t));
}

// Reflectivity alone shows against a white environment: out.c = R.
TEST_F(HostShadeTest, ReflectModes) {
    global.color = kWhite;
    ReflectionOnly(Grey(0.3f));
    EXPECT_TRUE(Near(Grey(0.3f), ShadeColor())) << "colour";
    // Mode 2 takes the reflectivity from the index of refraction, so the colour 0.3 set above no
    // longer counts; f is about 0.0465.
    mtl->SetReflectColorOn(2, 0);
    Refresh();
    // Head-on at index 1.55: ((n - 1) / (n + 1))^2.
    float f = std::pow(0.55f / 2.55f, 2.0f);
    EXPECT_TRUE(Near(Grey(f), ShadeColor())) << "Fresnel";
    PutMap(slot_reflect, AColor(0.5f, 1.0f, 0.0f, 1.0f), 0.5f);
    Refresh();
    // R + a (R x a x map - R): the amount enters twice.
    Color R = Grey(f);
    // With a = 0.5 the red channel is f x (1 - 0.5 + 0.25 x 0.5) = 0.625 f; green comes to 0.75 f
    // and blue, where the map is 0, to 0.5 f.
    Color want = R + (R * (Color(0.5f, 1.0f, 0.0f) * 0.5f) - R) * 0.5f;
    EXPECT_TRUE(Near(want, ShadeColor())) << "Fresnel with map";
    // Mode 0 uses the amount as a grey and blends it towards the map by the slot's amount: 0.3 +
    // 0.5 x 0.2 = 0.4.
    mtl->SetReflectColorOn(0, 0);
    mtl->SetReflectAmount(0.3f, 0);
    Refresh();
    // The map's mono value is its colour's intensity, 0.5.
    EXPECT_TRUE(Near(Grey(0.3f + 0.5f * (0.5f - 0.3f)), ShadeColor())) << "grey through the map's mono";
}

TEST_F(HostShadeTest, IorMap) {
    struct Case {
        float ior, mono, want;
    };
    // The map blends between 1 and the material's index, want = 1 + mono (ior - 1). For 0.8 and
    // 0.5 that is 1 - 0.5 x 0.2 = 0.9, so an index below 1 is raised towards 1.
    const Case cases[] = {{1.55f, 1.0f, 1.55f}, {1.55f, 0.0f, 1.0f}, {0.8f, 0.5f, 0.9f}};
    for (const Case& c : cases) {
        mtl->SetIOR(c.ior, 0);
        SlotMap* map = PutMono(slot_ior, c.mono);
        (void)map;
        Refresh();
        // Shade leaves the index it used in the context, which is where the check reads it.
        mtl->Shade(sc);
        EXPECT_NEAR(c.want, sc.GetIOR(), 1e-6f) << c.ior << " " << c.mono;
    }
    // The loop ended with an index of 0.8 halved in effect to 0.9 by the map; once the map is gone
    // the full 0.8 must return.
    mtl->SetSubTexmap(slot_ior, nullptr);
    Refresh();
    mtl->Shade(sc);
    EXPECT_NEAR(0.8f, sc.GetIOR(), 1e-6f) << "without the map the cached index";
}

TEST_F(HostShadeTest, LightBiasHalvesTheReflectivity) {
    global.color = kWhite;
    ReflectionOnly(Grey(0.6f));
    // The map value is not the factor itself: a plain product would give 0.6 x 0.25 = 0.15, but
    // 0.25 here halves the reflectivity.
    PutMono(slot_diffusion, 0.25f);
    Refresh();
    EXPECT_TRUE(Near(Grey(0.3f), ShadeColor()));
}

TEST_F(HostShadeTest, ReflectionGain) {
    global.color = Grey(0.25f);
    ReflectionOnly(kWhite);
    EXPECT_TRUE(Near(Grey(0.25f), ShadeColor())) << "gain 0.5 leaves the environment";
    mtl->SetReflectionGain(0.8f, 0);
    Refresh();
    EXPECT_TRUE(Near(Grey(gain(0.25f, 0.8f)), ShadeColor()));
    // Guards the check above: the expected value must differ clearly from 0.25, or a Shade that
    // ignored the gain would pass too.
    EXPECT_GT(std::fabs(gain(0.25f, 0.8f) - 0.25f), 0.01f);
}

// Q = 0.2 from the ambient light; R 0.5 of a white environment.
TEST_F(HostShadeTest, ReflectionTypeOneAddsOthersBlend) {
    global.color = kWhite;
    ReflectionOnly(Grey(0.5f));
    mtl->SetDiffuse(kWhite, 0);
    mtl->SetAmbient(Grey(0.2f), 0);
    sc.ambientLight = kWhite;
    for (int type : {0, 1, 2}) {
        mtl->SetReflectionType(type, 0);
        Refresh();
        // Type 1 adds to 0.7. Types 0 and 2 let the reflection cover only what Q leaves free, 0.2
        // + 0.5 x 0.8 = 0.6.
        Color want = type == 1 ? Grey(0.2f + 0.5f) : Grey(0.2f + 0.5f * (1.0f - 0.2f));
        EXPECT_TRUE(Near(want, ShadeColor())) << type;
    }
}

TEST_F(HostShadeTest, GreySelfIllumination) {
    mtl->SetDiffuse(Color(0.8f, 0.4f, 0.2f), 0);
    mtl->SetSpecularLevel(0.0f, 0);
    // With the colour switched off the amount scales the diffuse colour, so 0.5 gives (0.4, 0.2,
    // 0.1). The row with amount 0 comes out black, which shows that no other light adds to the
    // sample.
    mtl->SetLuminosityColorOn(0, 0);
    struct Case {
        float amount;
        Color want;
    };
    const Case cases[] = {{1.0f, Color(0.8f, 0.4f, 0.2f)}, {0.5f, Color(0.4f, 0.2f, 0.1f)}, {0.0f, kBlack}};
    for (const Case& c : cases) {
        mtl->SetSelfIllumAmount(c.amount, 0);
        Refresh();
        EXPECT_TRUE(Near(c.want, ShadeColor())) << c.amount;
    }
}

// Refraction alone: T white, nothing else, so out.c = the refraction environment.
class HostEnvironmentTest : public HostShadeTest {
protected:
    // Black diffuse and a zero specular level remove the surface's own light, so whatever reaches
    // out.c came through the material.
    void TransparentOnly() {
        mtl->SetDiffuse(kBlack, 0);
        mtl->SetSpecularLevel(0.0f, 0);
        mtl->SetTransparency(kWhite, 0);
        Refresh();
    }
};

// The sources are added from weakest to strongest, and the earlier ones stay in place. Each check
// therefore proves precedence as well as presence; reordering the steps would lose that.
TEST_F(HostEnvironmentTest, ReflectionSources) {
    global.color = Color(0.1f, 0.2f, 0.3f);
    ReflectionOnly(kWhite);
    EXPECT_TRUE(Near(global.color, ShadeColor())) << "the global environment";
    TestTexmap envMap(AColor(0.4f, 0.4f, 0.4f, 1.0f));
    global.envMap = &envMap;
    EXPECT_TRUE(Near(Grey(0.4f), ShadeColor())) << "the render's environment map";
    PutMap(slot_environment, AColor(0.6f, 0.5f, 0.4f, 1.0f));
    Refresh();
    EXPECT_TRUE(Near(Color(0.6f, 0.5f, 0.4f), ShadeColor())) << "slot 9";
    sc.inMtlEditor = TRUE;
    EXPECT_TRUE(Near(Color(0.6f, 0.5f, 0.4f), ShadeColor())) << "slot 9 in the editor";
    // Turning maps off takes slot 9 out of play although it is still filled.
    sc.doMaps = FALSE;
    // In the editor without a map the automatic cube answers: a node without record is black,
    // an editor render without environment map the grey 0.2.
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "the cube of a node without record";
    global.envMap = nullptr;
    // This flag marks the whole render as an editor render and is separate from sc.inMtlEditor,
    // which has been set since the slot 9 check.
    global.inMtlEdit = TRUE;
    EXPECT_TRUE(Near(Grey(0.2f), ShadeColor())) << "the cube of an editor render without environment";
    // Comes last so that it covers every lookup above, whichever source answered.
    EXPECT_EQ(Point3(0.0f, 0.0f, -1.0f), sc.view) << "the view is put back";
}

TEST_F(HostEnvironmentTest, RefractionSources) {
    TransparentOnly();
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "no map outside the editor";
    PutMap(slot_environment, AColor(0.6f, 0.5f, 0.4f, 1.0f));
    Refresh();
    EXPECT_TRUE(Near(Color(0.6f, 0.5f, 0.4f), ShadeColor())) << "slot 9 under the environment lock";
    // No Refresh follows, so the lock has to be read while shading. Slot 9 stays filled and serves
    // refraction only while the lock is on.
    mtl->SetEnvLock(0);
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "slot 9 without the lock";
    // The lock is still off here, so slot 10 answers without it.
    PutMap(slot_trans_env, AColor(0.2f, 0.3f, 0.4f, 1.0f));
    Refresh();
    EXPECT_TRUE(Near(Color(0.2f, 0.3f, 0.4f), ShadeColor())) << "slot 10";
    sc.inMtlEditor = TRUE;
    EXPECT_TRUE(Near(Color(0.2f, 0.3f, 0.4f), ShadeColor())) << "slot 10 in the editor";
    sc.doMaps = FALSE;
    global.inMtlEdit = TRUE;
    EXPECT_TRUE(Near(Grey(0.2f), ShadeColor())) << "the refraction cube in the editor";
    // Only the context's flag changes; global.inMtlEdit stays TRUE, so that flag alone must not
    // bring in the cube.
    sc.inMtlEditor = FALSE;
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "no cube outside the editor";
}

// A map that handles its own view is asked for its colour, not along the refracted ray; the
// host's EvalEnvironMap points the view along the ray while the map evaluates.
class ViewMap : public TestTexmap {
public:
    // Turns the view direction into a colour by moving each axis from -1..1 to 0..1, so a test can
    // read the direction from out.c: (0.6, 0, -0.8) becomes (0.8, 0.5, 0.1).
    AColor EvalColor(ShadeContext& sc) override {
        Point3 v = sc.V();
        return AColor(v.x * 0.5f + 0.5f, v.y * 0.5f + 0.5f, v.z * 0.5f + 0.5f, 1.0f);
    }
    BOOL HandleOwnViewPerturb() override { return own; }
    bool own = false;
};

TEST_F(HostEnvironmentTest, RefractionAlongTheBentRay) {
    TransparentOnly();
    // The view is slanted because a head-on ray passes straight on and would not tell the bent
    // direction from the view.
    sc.view = Normalize(Point3(0.6f, 0.0f, -0.8f));
    auto* map = new ViewMap;
    mtl->SetSubTexmap(slot_trans_env, map);
    mtl->maps->slots[slot_trans_env].on = 1;
    Refresh();
    sc.SetIOR(1.55f);
    // Taken before shading, from the entry view, with the same index that the context was given.
    Point3 bent = sc.RefractVector(1.55f);
    Color got = ShadeColor();
    EXPECT_TRUE(Near(Color(bent.x * 0.5f + 0.5f, bent.y * 0.5f + 0.5f, bent.z * 0.5f + 0.5f), got));
    // Changed without a Refresh, so the map must be asked about its view handling at each sample.
    map->own = true;
    EXPECT_TRUE(Near(Color(0.8f, 0.5f, 0.1f), ShadeColor())) << "its own view";
    // The vector is wrapped in a Color merely to compare it with Near.
    EXPECT_TRUE(Near(Color(0.6f, 0.0f, -0.8f), Color(sc.V()))) << "the view is put back";
}

TEST_F(HostShadeTest, FacetedNormalIsPutBack) {
    mtl->SetFaceted(1);
    Refresh();
    FixedLight* light = Light(Point3(0.0f, 1.0f, 0.0f), kWhite, 1.0f, 1.0f);
    sc.AddLight(light);
    // The shading normal and the face normal point in clearly different directions, so a faceted
    // normal left behind in the context would show.
    sc.normal = Normalize(Point3(0.0f, 0.1f, 1.0f));
    sc.gNormal = Point3(0.0f, 1.0f, 0.0f);
    Point3 entry = sc.normal;
    mtl->Shade(sc);
    // An exact comparison: the normal must be the saved one, not one computed back to nearly the
    // same value.
    EXPECT_EQ(entry, sc.normal);
    // The bump bends the normal by perturb, a second change that has to be undone on top of the
    // faceting.
    PutMap(slot_bump, AColor(0.0f, 0.0f, 0.0f, 1.0f))->perturb = Point3(1.0f, 0.0f, 0.0f);
    Refresh();
    mtl->Shade(sc);
    EXPECT_EQ(entry, sc.normal) << "also after the bump";
}

// One light at (0.6, 0, 0.8) of colour 1, ambient 0.1 under an ambient light 0.5, diffuse
// (0.8, 0.4, 0.2), defaults otherwise (Phong, glossiness 0.4, level 0.5, soften 0.1, white
// specular, no reflection or transparency), by hand through the eleven steps.
TEST_F(HostShadeTest, OneFullSample) {
    mtl->SetDiffuse(Color(0.8f, 0.4f, 0.2f), 0);
    mtl->SetAmbient(Grey(0.1f), 0);
    mtl->SetExtraLighting(Color(0.05f, 0.0f, 0.0f), 0);
    mtl->SetFluorescence(Grey(0.5f), 0);
    Refresh();
    sc.ambientLight = Grey(0.5f);
    FixedLight* light = Light(Point3(0.6f, 0.0f, 0.8f), kWhite, 0.8f, 0.8f);
    sc.AddLight(light);
    Color DL = Grey(0.8f);
    // The exponent 16 belongs to glossiness 0.4, as 2^(10 x 0.4). With the level 0.5 the highlight
    // is about 0.0141.
    Color SL = Grey(std::pow(0.8f, 16.0f) * 0.5f); // R.L = 0.8, soften inactive (d' 0.8 > 0.1)
    // The first term is ambient 0.1 x 0.5 = 0.05. Red adds up to 0.05 + 0.8 + 0.05 = 0.9, green
    // and blue to 0.85.
    Color Y = Grey(0.05f) + DL + Color(0.05f, 0.0f, 0.0f);
    Color translucent = kBlack;
    // The brightest channel of the light, 0.9, goes through a bias of 0.7 and gives a grey of
    // about 0.947.
    float phi = std::pow(MaxComponent(Y), std::log(0.7f) / std::log(0.5f));
    Color Q = Color(0.8f, 0.4f, 0.2f) * Y + translucent;
    // Fluorescence 0.5 moves the lit colour halfway to that grey; red goes from 0.72 to about
    // 0.834.
    Q = Q + Grey(0.5f) * (Grey(phi) - Q);
    // The highlight fills only the part that Q leaves below white, so red ends near 0.836.
    Color want = Q + (kWhite - Q) * SL;
    EXPECT_TRUE(Near(want, ShadeColor(), 2e-5f));
    EXPECT_TRUE(Near(kBlack, sc.out.t));
}

// Fluorescence bias 0 from a file, light above 1 and a black or coloured fluorescence; a
// negative light level: nothing becomes NaN or infinite.
TEST_F(HostShadeTest, FluorescenceStaysFinite) {
    // Taken literally, a bias of 0 makes the exponent log(0) / log(0.5) infinite. A light of 3
    // raised to it is infinite as well, and times a black fluorescence it would be NaN.
    mtl->SetFluorescenceBias(0.0f, 0);
    FixedLight* light = Light(Point3(0.0f, 0.0f, 1.0f), Grey(3.0f), 1.0f, 1.0f);
    sc.AddLight(light);
    for (Color F : {kBlack, Grey(0.5f)}) {
        // The -5 outweighs the light of 3, so the sum of light goes below zero, where a power with
        // a fractional exponent has no real value.
        for (Color ambient : {kBlack, Grey(-5.0f)}) {
            mtl->SetFluorescence(F, 0);
            mtl->SetAmbient(kWhite, 0);
            Refresh();
            sc.ambientLight = ambient;
            Color c = ShadeColor();
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::isfinite(c[i])) << Text(F) << " " << Text(ambient);
        }
    }
}

TEST_F(HostShadeTest, MapsOffLeavesEveryMapAlone) {
    SlotMap* diffuse = PutMap(slot_diffuse, AColor(1.0f, 0.0f, 0.0f, 1.0f));
    Refresh();
    sc.doMaps = FALSE;
    mtl->Shade(sc);
    EXPECT_EQ(0, diffuse->colorEvals);
    EXPECT_EQ(0.0f, mtl->EvalDisplacement(sc));
    sc.doMaps = TRUE;
    EXPECT_EQ(0.0f, mtl->EvalDisplacement(sc)) << "no displacement slot";
    // Mono 0.5 times the slot amount 0.5 gives 0.25.
    SlotMap* displacement = PutMono(slot_displacement, 0.5f, 0.5f);
    (void)displacement;
    Refresh();
    EXPECT_FLOAT_EQ(0.25f, mtl->EvalDisplacement(sc));
}

TEST_F(HostShadeTest, SampleSlotRendersLit) {
    struct Case {
        int type;
        const char* picture;
    };
    for (const Case& c : {Case{SHADE_PHONG, "basic-phong"}, Case{SHADE_BLINN, "basic-blinn"},
                          Case{SHADE_METAL, "basic-metal"}}) {
        mtl->SetShadingType(c.type);
        EXPECT_TRUE(SampleRendersLit(mtl, c.picture));
    }
    // The loop ends on metal, so the type is set back before the reflective picture is rendered.
    mtl->SetShadingType(SHADE_PHONG);
    mtl->SetReflect(Grey(0.5f), 0);
    mtl->SetTransparency(Grey(0.3f), 0);
    EXPECT_TRUE(SampleRendersLit(mtl, "basic-reflective"));
}

} // namespace
