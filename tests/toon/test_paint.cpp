// The paints: Gooch without and with lights, its blended shadows and highlight; the multilevel
// bands and their specular switch; the engine's multipliers and specular queries; the background
// and the pass-through paints; shadow rays, GI rays, the G-buffer id, the faceted and bumped
// normal, and what comes back restored.
#include <cmath>
#include <memory>
#include "common/mathconst.h"
#include "fixtures.h"

namespace {

using namespace ostrel_testing;

// A light at a position (or, with fixedDir set, from that unit direction) whose colour is cut to
// shadowFactor while the context receives shadows and the light is shadowed; the diffuse
// coefficient is N.L, and no light arrives where N.L <= 0.
class ToonLight : public LightDesc {
public:
    ToonLight(Point3 position, Color color) : position(position), color(color) {}
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& dir, float& dot_nl,
                    float& diffuseCoef) override {
        dir = fixed ? fixedDir : Normalize(position - sc.P());
        dot_nl = normal % dir;
        if (dot_nl <= 0.0f) return FALSE;
        c = shadowed && sc.shadow ? color * shadowFactor : color;
        diffuseCoef = dot_nl;
        return TRUE;
    }
    Point3 LightPosition() override { return position; }
    void Fix(Point3 d) {
        fixed = true;
        fixedDir = d;
        position = d * 10.0f;
    }

    Point3 position;
    Color color;
    bool shadowed = false;
    float shadowFactor = 0.25f;
    bool fixed = false;
    Point3 fixedDir;
};

const Color kL(0.4f, 0.6f, 0.8f);    // lit
const Color kS(0.2f, 0.1f, 0.0f);    // shade, with the lock off
const float kY = 0.1f, kB = 0.2f;    // Gooch y and b
const Color kWarm = kL + Color(kY, kY, 0.0f);
const Color kCool = kS + Color(0.0f, 0.0f, kB);

class PaintTest : public ToonFixture {
protected:
    void SetUp() override {
        ToonFixture::SetUp();
        Paint()->SetValue(otoon_paint_lock_on, 0, 0);
        Paint()->SetValue(otoon_paint_lit_color, 0, kL);
        Paint()->SetValue(otoon_paint_shad_color, 0, kS);
        Paint()->SetValue(otoon_gooch_y, 0, kY);
        Paint()->SetValue(otoon_gooch_b, 0, kB);
    }
    ToonLight* Light(Point3 position, Color color) {
        lights.emplace_back(new ToonLight(position, color));
        return lights.back().get();
    }
    // Shades a host sample, front face, normal +Z, view -Z, with the lights given.
    Color ShadeHost(std::initializer_list<ToonLight*> with = {}) {
        Update();
        TestShadeContext sc;
        for (ToonLight* l : with)
            sc.AddLight(l);
        mtl->Shade(sc);
        return sc.out.c;
    }
    // The same sample on the engine's context.
    Color ShadeEngine(std::initializer_list<ToonLight*> with = {}, float diffuseMult = 1.0f,
                      float specularMult = 1.0f, int indirectSpecular = 0) {
        Update();
        ScopedContext sc;
        for (ToonLight* l : with)
            AddLight(*sc, l);
        sc->directDiffuseMult = diffuseMult;
        sc->directSpecularMult = specularMult;
        sc->indirectSpecular = indirectSpecular;
        mtl->Shade(*sc);
        return sc->out.c;
    }
    std::vector<std::string> LumaCalls() { return CallLog(mtl->lumaClient); }

    std::vector<std::unique_ptr<ToonLight>> lights;
};

// Without lights the direction (1, 1, 0) / sqrt 2 lights the normal turned toward the viewer:
// cool + ((Nf . dir) + 1) / 2 (warm - cool), plus the ambient light on the lit colour.
TEST_F(PaintTest, GoochWithoutLightsLightsFromOneFixedDirection) {
    struct Case {
        const char* name;
        Point3 N, V;
        float t; // (Nf . (1, 1, 0) / sqrt 2 + 1) / 2
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"facing the viewer", Point3(0, 0, 1), Point3(0, 0, -1), 0.5f},
        {"toward the direction", Point3(h, h, 0.0f), Point3(-h, -h, 0.0f), 1.0f},
        {"away from it", Point3(-h, -h, 0.0f), Point3(h, h, 0.0f), 0.0f},
        {"seen from behind: turned", Point3(h, h, 0.0f), Point3(h, h, 0.0f), 0.0f},
        {"edge on: no normal", Point3(h, h, 0.0f), Point3(0, 0, 1), 0.5f},
    };
    const Color ambient(0.1f, 0.2f, 0.5f);
    Update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestShadeContext sc;
        sc.normal = c.N;
        sc.view = c.V;
        sc.ambientLight = ambient;
        mtl->Shade(sc);
        EXPECT_TRUE(Near(kCool + (kWarm - kCool) * c.t + ambient * kL, sc.out.c));
        EXPECT_EQ(sc.out.t, Color(0, 0, 0));
    }
}

// Each light adds cool + t (warm - cool), t = I (w + 1) / 2: a full cool term each. The light is
// asked along its own direction, so one behind the surface still adds its cool term (w = -1).
TEST_F(PaintTest, EachLightAddsAFullCoolTerm) {
    ToonLight* front = Light(Point3(0, 0, 10), Color(1, 1, 1));  // w 1, I 1: warm
    ToonLight* dim = Light(Point3(0, 0, 10), Color(0.5f, 0.25f, 0.75f)); // I 0.5
    ToonLight* black = Light(Point3(0, 0, 10), Color(0, 0, 0)); // I 0: cool
    ToonLight* behind = Light(Point3(0, 0, -10), Color(1, 1, 1)); // w -1: t 0
    EXPECT_TRUE(Near(kWarm, ShadeHost({front})));
    EXPECT_TRUE(Near(kCool + (kWarm - kCool) * 0.5f, ShadeHost({dim})));
    EXPECT_TRUE(Near(kCool, ShadeHost({black})));
    EXPECT_TRUE(Near(kCool * 2.0f, ShadeHost({black, black})));
    EXPECT_TRUE(Near(kWarm + kCool, ShadeHost({front, black})));
    EXPECT_TRUE(Near(kCool, ShadeHost({behind})));
    // A light at 60 degrees: w = 1/2, and N.L as its diffuse coefficient.
    ToonLight* slanted = Light(Point3(0.0f, std::sqrt(3.0f), 1.0f) * 10.0f, Color(1, 1, 1));
    EXPECT_TRUE(Near(kCool + (kWarm - kCool) * (0.75f * 1.0f), ShadeHost({slanted}), 1e-4f));
    // A light along (0.6, 0, 0.8): w 0.8 and I 1 (t 0.9); ambient only, w 1 and the light asked
    // along the turned normal, where N.L gives I 0.8 (t 0.8).
    ToonLight* side = Light(Point3(3, 0, 4), Color(1, 1, 1));
    EXPECT_TRUE(Near(kCool + (kWarm - kCool) * 0.9f, ShadeHost({side}), 1e-5f));
    side->ambientOnly = TRUE;
    EXPECT_TRUE(Near(kCool + (kWarm - kCool) * 0.8f, ShadeHost({side}), 1e-5f));
    // A light that does not light diffusely adds nothing.
    front->affectDiffuse = FALSE;
    EXPECT_TRUE(Near(Color(0, 0, 0), ShadeHost({front})));
}

// The shadow blend: e = 1 - (Iu - Is), Is and Iu the light's intensity with and without shadows.
TEST_F(PaintTest, ShadowsAreBlendedWhereTheLightFacesTheSurface) {
    ToonLight* light = Light(Point3(0, 0, 10), Color(0.8f, 0.8f, 0.8f));
    light->shadowed = true; // a quarter of it in shadow
    struct Case {
        const char* name;
        int receive, blend;
        Color colour;
        float t;
    };
    const float I = 0.8f;
    const Case cases[] = {
        {"no shadows", 0, 0, Color(0.8f, 0.8f, 0.8f), I},
        {"shadows, not blended", 1, 0, Color(0.8f, 0.8f, 0.8f), 0.25f * I},
        {"blended", 1, 1, Color(0.8f, 0.8f, 0.8f), I * (1.0f - (I - 0.25f * I))},
        {"blend without receiving", 0, 1, Color(0.8f, 0.8f, 0.8f), I},
        {"Iu above 1 counts as 1", 1, 1, Color(2, 2, 2), 2.0f * (1.0f - (1.0f - 0.5f))},
        {"Is above 1 makes Iu 1", 1, 1, Color(8, 8, 8), 8.0f * (1.0f - (1.0f - 2.0f))},
        {"Iu 0 leaves e 1", 1, 1, Color(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        light->color = c.colour;
        Paint()->SetValue(otoon_gooch_allow_shadow, 0, c.receive);
        Paint()->SetValue(otoon_gooch_blend_shadow, 0, c.blend);
        EXPECT_TRUE(Near(kCool + (kWarm - kCool) * c.t, ShadeHost({light}), 1e-5f));
    }
    // A light behind the turned normal (w <= 0) is not blended and lights without shadows:
    // t = I (w + 1) / 2 with w = -1/2, along its own direction.
    ToonLight* low = Light(Point3(0.0f, std::sqrt(3.0f), -1.0f) * 10.0f, Color(0.8f, 0.8f, 0.8f));
    low->shadowed = true;
    Paint()->SetValue(otoon_gooch_allow_shadow, 0, 1);
    Paint()->SetValue(otoon_gooch_blend_shadow, 0, 1);
    EXPECT_TRUE(Near(kCool + (kWarm - kCool) * (0.8f * 0.25f), ShadeHost({low}), 1e-4f));
}

TEST_F(PaintTest, TheGoochHighlightAndTheEnginesMultipliers) {
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 1);
    Paint()->SetValue(otoon_paint_spec_color, 0, Color(1.0f, 0.5f, 0.25f));
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 0.2f); // exponent 10 x 0.2 = 2
    // At 60 degrees: H halfway to the viewer, Nf . H = cos 30 degrees.
    ToonLight* light = Light(Point3(0.0f, std::sqrt(3.0f), 1.0f) * 10.0f, Color(1, 1, 1));
    const Color diffuse = kCool + (kWarm - kCool) * 0.75f;
    const float s = std::cos(kPi / 6.0f), spec = s * s;
    const Color C(1.0f, 0.5f, 0.25f);
    EXPECT_TRUE(Near(diffuse + C * spec, ShadeHost({light}), 1e-4f));
    // The engine's context: the direct multipliers scale the light and the highlight.
    const Color engineDiffuse = kCool + (kWarm - kCool) * (0.75f * 0.5f);
    EXPECT_TRUE(Near(engineDiffuse + C * (spec * 0.25f), ShadeEngine({light}, 0.5f, 0.25f), 1e-4f));
    EXPECT_EQ(LumaCalls(), std::vector<std::string>{}) << "no indirect specular asked";
    // With indirect specular the lighting client's Gooch query adds its colour.
    Settings().areaSpecular = Color(0.1f, 0.2f, 0.4f);
    EXPECT_TRUE(Near(engineDiffuse + C * (Color(spec * 0.25f, spec * 0.25f, spec * 0.25f) + Color(0.1f, 0.2f, 0.4f)),
                     ShadeEngine({light}, 0.5f, 0.25f, 1), 1e-4f));
    EXPECT_EQ(LumaCalls(), std::vector<std::string>{"GatherSpecular(4, 1, 2)"});
    // A light that is ambient only or does not light speculars has no highlight.
    light->affectSpecular = FALSE;
    EXPECT_TRUE(Near(diffuse, ShadeHost({light}), 1e-4f));
    // Without "Specular Color On" no highlight and no query.
    light->affectSpecular = TRUE;
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 0);
    EXPECT_TRUE(Near(engineDiffuse, ShadeEngine({light}, 0.5f, 0.25f, 1), 1e-4f));
    EXPECT_EQ(LumaCalls().size(), 1u);
}

// The highlight sees shadows as "Receive Shadows" says, whatever the last light's blend left.
TEST_F(PaintTest, TheHighlightReceivesShadowsAfterABlend) {
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 1);
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 0.1f); // exponent 1
    Paint()->SetValue(otoon_gooch_allow_shadow, 0, 1);
    Paint()->SetValue(otoon_gooch_blend_shadow, 0, 1);
    ToonLight* light = Light(Point3(0, 0, 10), Color(0.8f, 0.8f, 0.8f));
    light->shadowed = true;
    const float e = 1.0f - (0.8f - 0.2f);
    const Color diffuse = kCool + (kWarm - kCool) * (0.8f * e);
    EXPECT_TRUE(Near(diffuse + Color(0.2f, 0.2f, 0.2f), ShadeHost({light})))
        << "the highlight of the shadowed light: 0.8 x 0.25";
    Paint()->SetValue(otoon_gooch_allow_shadow, 0, 0);
    EXPECT_TRUE(Near(kWarm * 0.8f + kCool * 0.2f + Color(0.8f, 0.8f, 0.8f), ShadeHost({light})));
}

// With n levels the diffuse sum D picks a band between the shade and the lit colour.
TEST_F(PaintTest, MultilevelBandsFollowTheDiffuseSum) {
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    ToonLight* light = Light(Point3(0, 0, 10), Color(1, 1, 1));
    struct Case {
        int levels;
        float D; // the light's intensity at the sample
        Color want;
    };
    const Case cases[] = {
        {1, 0.0f, kL},
        {1, 0.6f, kL},
        {2, 0.3f, kL},
        {2, 0.0f, kS},
        {3, 0.6f, kL},
        {3, 0.3f, (kL + kS) * 0.5f},
        {3, 0.0f, kS},
        {5, 0.3f, kS + (kL - kS) * 0.5f},
        {5, 1.5f, kL},
        {255, 1.5f, kL},
    };
    for (const Case& c : cases) {
        Paint()->SetValue(otoon_paint_levels, 0, c.levels);
        light->color = Color(c.D, c.D, c.D);
        EXPECT_TRUE(Near(c.want, ShadeHost({light}))) << c.levels << " levels, D " << c.D;
    }
    Paint()->SetValue(otoon_paint_levels, 0, 3);
    EXPECT_TRUE(Near(kS, ShadeHost())) << "no lights: D is 0";
    light->color = Color(0.6f, 0.6f, 0.6f);
    EXPECT_TRUE(Near((kL + kS) * 0.5f, ShadeEngine({light}, 0.5f))) << "the engine's diffuse multiplier";
}

// P above 0.25 shows the specular colour; exactly 0.25 keeps the paint.
TEST_F(PaintTest, MultilevelSpecularSwitchesAboveAQuarter) {
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    Paint()->SetValue(otoon_paint_levels, 0, 2);
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 1);
    Paint()->SetValue(otoon_paint_spec_color, 0, Color(1.0f, 0.0f, 1.0f));
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 0.0f); // exponent 2^0 = 1: P = R . L
    ToonLight* light = Light(Point3(0, 0, 0), Color(1, 1, 1));
    struct Case {
        float z; // R . L, R = +Z
        bool specular;
    };
    for (Case c : {Case{0.25f, false}, Case{0.2501f, true}, Case{0.9f, true}}) {
        light->Fix(Normalize(Point3(0.0f, std::sqrt(1.0f - c.z * c.z), c.z)));
        light->fixedDir.z = c.z; // exactly
        EXPECT_EQ(ShadeHost({light}), c.specular ? Color(1, 0, 1) : kL) << c.z;
    }
    // The highlight of a light that is ambient only does not count.
    light->ambientOnly = TRUE;
    EXPECT_EQ(ShadeHost({light}), kL);
    light->ambientOnly = FALSE;
    // On the engine's context the specular multiplier, then the lighting client's mean.
    light->fixedDir = Point3(0.0f, 0.6f, 0.8f);
    EXPECT_EQ(ShadeEngine({light}, 1.0f, 0.25f), kL) << "0.8 x 0.25 = 0.2";
    Settings().areaSpecular = Color(0.0f, 0.15f, 0.0f); // mean 0.05
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 10.0f);    // exponent 2: 0.64 x 0.25 = 0.16
    EXPECT_EQ(ShadeEngine({light}, 1.0f, 0.25f, 1), kL) << "0.16 + 0.05";
    Settings().areaSpecular = Color(0.3f, 0.3f, 0.3f);
    EXPECT_EQ(ShadeEngine({light}, 1.0f, 0.25f, 1), Color(1, 0, 1)) << "0.16 + 0.3";
    EXPECT_EQ(LumaCalls(), (std::vector<std::string>{"GatherSpecular(4, 0, 8)", "GatherSpecular(4, 0, 8)"}))
        << "model 0, exponent 4 x 2^(10 / 10)";
}

TEST_F(PaintTest, TheShadeColourFollowsTheLockAndTheMapsMoveTheColours) {
    Paint()->SetValue(otoon_paint_lock_on, 0, 1);
    Paint()->SetValue(otoon_paint_shade_amt, 0, 50.0f);
    const Color S = kL * 0.5f;
    const Color cool = S + Color(0.0f, 0.0f, kB);
    EXPECT_TRUE(Near(cool + (kWarm - cool) * 0.5f, ShadeHost())) << "S = L x amount / 100";
    // A lit colour map at 25 % moves L, and S with it.
    mtl->SetSubTexmap(sub_lit_color, new ToonTestMap(AColor(0.0f, 0.0f, 0.0f, 1.0f)));
    Paint()->SetValue(otoon_paint_lit_color_mapamt, 0, 25.0f);
    const Color L2 = kL * 0.75f, S2 = L2 * 0.5f;
    const Color warm2 = L2 + Color(kY, kY, 0.0f), cool2 = S2 + Color(0.0f, 0.0f, kB);
    EXPECT_TRUE(Near(cool2 + (warm2 - cool2) * 0.5f, ShadeHost()));
    // With the lock off the shade colour map moves S.
    Paint()->SetValue(otoon_paint_lock_on, 0, 0);
    mtl->SetSubTexmap(sub_lit_color, nullptr);
    mtl->SetSubTexmap(sub_shade_color, new ToonTestMap(AColor(1.0f, 1.0f, 1.0f, 1.0f)));
    const Color S3 = kS + (Color(1, 1, 1) - kS) * 1.0f;
    const Color cool3 = S3 + Color(0.0f, 0.0f, kB);
    EXPECT_TRUE(Near(cool3 + (kWarm - cool3) * 0.5f, ShadeHost()));
}

TEST_F(PaintTest, TheBackgroundAsksTheRendererUnlessOpaque) {
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintBackground));
    struct Case {
        int opaque, fog;
        std::vector<std::string> calls;
        Color transparency;
    };
    const Case cases[] = {
        {0, 0, {"execute 0x1000", "bg", "execute 0x1001"}, Color(0.5f, 0.25f, 0.75f)},
        {0, 1, {"execute 0x1000", "bg fog", "execute 0x1001"}, Color(0.5f, 0.25f, 0.75f)},
        {1, 0, {"bg"}, Color(0, 0, 0)},
        {1, 1, {"bg fog"}, Color(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Shader()->SetValue(otoon_opaque_alpha_on, 0, c.opaque);
        Shader()->SetValue(otoon_fog_bg, 0, c.fog);
        Update();
        NotingShadeContext sc;
        sc.background = Color(0.3f, 0.6f, 0.9f);
        sc.backgroundTransp = Color(0.5f, 0.25f, 0.75f);
        mtl->Shade(sc);
        EXPECT_EQ(sc.calls, c.calls) << c.opaque << c.fog;
        EXPECT_EQ(sc.out.c, Color(0.3f, 0.6f, 0.9f));
        EXPECT_EQ(sc.out.t, c.transparency);
    }
}

TEST_F(PaintTest, PassThroughShadesTheSubMaterialWithTheToonsNormal) {
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintPassThrough));
    Update();
    TestShadeContext sc;
    sc.out.c = Color(0.1f, 0.1f, 0.1f);
    mtl->Shade(sc);
    EXPECT_EQ(sc.out.c, Color(0.1f, 0.1f, 0.1f)) << "without a sub-material the colour stays";
    EXPECT_EQ(sc.out.t, Color(1, 1, 1)) << "clear";

    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    Shader()->SetValue(otoon_faceted_on, 0, 1);
    Update();
    sc.gNormal = Point3(0, 1, 0);
    mtl->Shade(sc);
    EXPECT_EQ(sub->shades, 1);
    EXPECT_EQ(sub->lastNormal, Point3(0, 1, 0)) << "the faceted normal";
    EXPECT_EQ(sc.out.c, sub->color);
    EXPECT_EQ(sc.out.t, sub->transparency);
    EXPECT_EQ(sc.Normal(), Point3(0, 0, 1)) << "put back";
}

// The bump: N' = normalize(N + d x amount / 100), d turned on back faces.
TEST_F(PaintTest, TheBumpMapBendsTheNormalAndTheNormalComesBack) {
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintPassThrough));
    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    auto* bump = new ToonTestMap;
    bump->perturb = Point3(2.0f, 0.0f, 0.0f);
    mtl->SetSubTexmap(sub_bump, bump);
    struct Case {
        int on;
        float amount;
        BOOL backFace;
        Point3 normal;
    };
    const Case cases[] = {
        {1, 50.0f, FALSE, Normalize(Point3(1, 0, 1))},
        {1, 50.0f, TRUE, Normalize(Point3(-1, 0, 1))},
        {1, 0.0f, FALSE, Point3(0, 0, 1)},
        {0, 50.0f, FALSE, Point3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        Shader()->SetValue(otoon_bump_mapon, 0, c.on);
        Shader()->SetValue(otoon_bump_mapamt, 0, c.amount);
        Update();
        TestShadeContext sc;
        sc.backFace = c.backFace;
        mtl->Shade(sc);
        EXPECT_EQ(sub->lastNormal, c.normal) << c.on << " " << c.amount << " " << c.backFace;
        EXPECT_EQ(sc.Normal(), Point3(0, 0, 1));
    }
}

TEST_F(PaintTest, ShadowRaysAreOpaqueExceptInPassThrough) {
    struct Case {
        int paintType;
        bool withSub;
        Color transparency;
        int shades;
    };
    const Case cases[] = {
        {kPaintBackground, false, Color(0, 0, 0), 0}, {kPaintGooch, false, Color(0, 0, 0), 0},
        {kPaintMultilevel, false, Color(0, 0, 0), 0}, {kPaintGooch, true, Color(0, 0, 0), 0},
        {kPaintPassThrough, false, Color(0.5f, 0.5f, 0.5f), 0}, {kPaintPassThrough, true, Color(0.25f, 0.25f, 0.25f), 1},
        {7, false, Color(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        ToonSubMtl* sub = c.withSub ? new ToonSubMtl : nullptr;
        mtl->SetSubMtl(0, sub);
        Paint()->SetValue(otoon_paint_type, 0, c.paintType);
        Update();
        for (bool engine : {false, true}) {
            ScopedContext esc;
            TestShadeContext hsc;
            ShadeContext& sc = engine ? static_cast<ShadeContext&>(*esc) : hsc;
            sc.mode = SCMODE_SHADOW;
            sc.out.c = Color(0.1f, 0.2f, 0.3f);
            sc.out.t = Color(0.5f, 0.5f, 0.5f);
            mtl->Shade(sc);
            EXPECT_EQ(sc.out.t, c.transparency) << c.paintType << (c.withSub ? " with" : "") << " " << engine;
            if (!c.withSub) {
                EXPECT_EQ(sc.out.c, Color(0.1f, 0.2f, 0.3f)) << c.paintType;
            }
        }
        if (sub) {
            EXPECT_EQ(sub->shades, 2 * c.shades) << c.paintType;
        }
    }
    EXPECT_TRUE(CallLog(mtl->inkClient).empty()) << "no ink test for a shadow ray";
}

// GI and photon rays while the engine shades none keep the output as it came.
TEST_F(PaintTest, GIRaysAreSkippedOnlyWhileTheEngineShadesNone) {
    struct Case {
        int rayClass, skip;
        bool untouched;
    };
    const Case cases[] = {{6, 1, true}, {9, 1, true}, {5, 1, false}, {6, 0, false}};
    for (const Case& c : cases) {
        mtl->skipGIRays = c.skip;
        Update();
        ScopedContext sc;
        sc->rayClass = c.rayClass;
        sc->out.c = Color(0.1f, 0.2f, 0.3f);
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        sc->out.gbufId = 3;
        mtl->SetGBufID(8);
        mtl->Shade(*sc);
        EXPECT_EQ(sc->out.c == Color(0.1f, 0.2f, 0.3f), c.untouched) << c.rayClass << " " << c.skip;
        EXPECT_EQ(sc->out.t == Color(0.5f, 0.5f, 0.5f), c.untouched) << c.rayClass << " " << c.skip;
        EXPECT_EQ(sc->out.gbufId, c.untouched ? 3 : 8);
    }
    // A host context has no ray class: it is always shaded.
    mtl->skipGIRays = 1;
    TestShadeContext host;
    host.out.c = Color(0.1f, 0.2f, 0.3f);
    mtl->Shade(host);
    EXPECT_NE(host.out.c, Color(0.1f, 0.2f, 0.3f));
}

TEST_F(PaintTest, TheGBufferIdIsSetOnlyWhenTheMaterialHasOne) {
    Update();
    for (ULONG id : {0u, 6u}) {
        mtl->SetGBufID(id);
        TestShadeContext sc;
        sc.out.gbufId = 9;
        mtl->Shade(sc);
        EXPECT_EQ(sc.out.gbufId, id ? int(id) : 9) << id;
    }
}

TEST_F(PaintTest, APaintTypeOutsideTheFourPaintsNothing) {
    Paint()->SetValue(otoon_paint_type, 0, 4);
    Update();
    TestShadeContext sc;
    sc.out.c = Color(0.1f, 0.2f, 0.3f);
    sc.out.t = Color(0.5f, 0.5f, 0.5f);
    mtl->Shade(sc);
    EXPECT_EQ(sc.out.c, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sc.out.t, Color(0.5f, 0.5f, 0.5f));
}

// Every paint hands the context back receiving shadows as it came, after setting its own.
TEST_F(PaintTest, TheReceiveShadowFlagComesBack) {
    ToonLight* light = Light(Point3(0, 0, 10), Color(1, 1, 1));
    light->shadowed = true;
    Paint()->SetValue(otoon_gooch_allow_shadow, 0, 1);
    Paint()->SetValue(otoon_gooch_blend_shadow, 0, 1);
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 1);
    for (int type : {int(kPaintGooch), int(kPaintMultilevel)}) {
        Paint()->SetValue(otoon_paint_type, 0, type);
        Update();
        for (BOOL before : {FALSE, TRUE}) {
            TestShadeContext sc;
            sc.AddLight(light);
            sc.shadow = before;
            mtl->Shade(sc);
            EXPECT_EQ(sc.shadow, before) << type;
        }
    }
    // Multilevel reads the lights with the paint's own switch: a shadowed light is cut.
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    Paint()->SetValue(otoon_paint_levels, 0, 3);
    Paint()->SetValue(otoon_paint_spec_color_on, 0, 0);
    light->color = Color(0.8f, 0.8f, 0.8f); // 0.2 in shadow: the middle band needs more than 0
    EXPECT_TRUE(Near((kL + kS) * 0.5f, ShadeHost({light})));
    Paint()->SetValue(otoon_gooch_allow_shadow, 0, 0);
    EXPECT_TRUE(Near(kL, ShadeHost({light})));
}

} // namespace
