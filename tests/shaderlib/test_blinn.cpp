// The Blinn highlight: its isotropic and anisotropic lobes on the small engine scene (fixtures.h)
// and on a host context against hand-computed colours, the lights it takes and leaves, the
// tangent, the rotation and the anisotropic lobe by themselves, its files and what it shares
// with the Phong highlight.
#include <cmath>
#include <limits>
#include "common/mathconst.h"
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/testing/chunkbytes.h"
#include "host/shaping.h"
#include "shaders/blinn.h"
#include "shaders/sheen.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kUnwritten(7.0f, 7.0f, 7.0f);
const Point3 kUp(0.0f, 0.0f, 1.0f), kHeadOn(0.0f, 0.0f, -1.0f);

// The direction to a light whose half vector with the head-on view makes cosine c with the
// normal +Z: twice the half vector's angle off the normal.
Point3 LightFor(float c) {
    float s = std::sqrt(1.0f - c * c);
    return Point3(2.0f * s * c, 0.0f, 2.0f * c * c - 1.0f);
}

// A light that answers for any direction, also from behind the normal, with N.L as computed.
class WrapLight : public LightDesc {
public:
    WrapLight(Point3 dir, Color color) : dir(Normalize(dir)), color(color) {}
    BOOL Illuminate(ShadeContext&, Point3& normal, Color& c, Point3& d, float& dot_nl, float& k) override {
        c = color;
        d = dir;
        dot_nl = normal % dir;
        k = 1.0f;
        return TRUE;
    }
    Point3 dir;
    Color color;
};

// The highlight of the test material, shaded in its highlight pass; Ci and Oi start as kUnwritten.
class BlinnTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        blinn = Make<BlinnHighlight>(GetBlinnHighlightDesc());
        mtl.SetHighlightShader(blinn);
        pb = blinn->GetParamBlock(0);
        // The key light alone, seen head-on.
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, kHeadOn);
        fill->shadowed = true;
    }
    void TearDown() override {
        mtl.SetHighlightShader(nullptr);
        SceneTest::TearDown();
    }
    Shaded Highlight(ShadeContext& context) {
        mtl.RenderBegin(0, 0);
        OtShadePacket p(context, &mtl);
        mtl.PreparePacket(p, context.CurTime());
        p.lightBias = mtl.lightBias;
        p.pass = 1;
        p.Ci = p.Oi = kUnwritten;
        blinn->Shade(p);
        return {p.Ci, p.Oi};
    }
    Shaded Highlight() { return Highlight(*sc); }

    BlinnHighlight* blinn = nullptr;
    IParamBlock2* pb = nullptr;
};

// (N.H)^(4 x 2^(10 glossiness)) x level with the key light's colour, N.H softened over the light's
// coefficient below soften, the power gained, times the light's specular weight.
TEST_F(BlinnTest, TheIsotropicLobeIsTheHalfVectorsPower) {
    struct Case {
        const char* what;
        float c; // N.H
        float glossiness, level, soften, gain, bias, specularWeight;
        float lobe;
    };
    // The light's coefficient is its N.L, 2 c^2 - 1: 0.62 for c = 0.9.
    const Case cases[] = {
        {"glossiness 0: exponent 4", 0.9f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.6561f},
        {"glossiness 1: exponent 4096", 0.9999f, 1.0f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.6639022f},
        {"the level scales", 0.9f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f * 0.6561f},
        {"the specular weight scales", 0.9f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 2.0f, 2.0f * 0.6561f},
        {"soften below the coefficient: none", 0.9f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.6561f},
        // Softening scales N.H before the power.
        {"soften above it: t (2 - t), t = 0.62", 0.9f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f,
         std::pow(0.9f * 0.62f * 1.38f, 4.0f)},
        {"bias 0.25 halves the coefficient: t = 0.31", 0.9f, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f, 1.0f,
         std::pow(0.9f * 0.31f * 1.69f, 4.0f)},
        {"gain 0.75", 0.9f, 0.0f, 1.0f, 0.0f, 0.75f, 0.5f, 1.0f, gain(0.6561f, 0.75f)},
        {"the half vector on the normal", 1.0f, 0.5f, 0.8f, 0.1f, 0.5f, 0.5f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedContext one;
        SetGeometry(*one, Point3(0.0f, 0.0f, 0.0f), kUp, kHeadOn);
        key->direction = -LightFor(c.c);
        AddLight(*one, key.get(), OSLIGHT_HIGHLIGHTS, 1.0f, c.specularWeight);
        pb->SetValue(bl_glossiness, 0, c.glossiness);
        pb->SetValue(bl_specular_level, 0, c.level);
        pb->SetValue(bl_soften, 0, c.soften);
        pb->SetValue(bl_gain, 0, c.gain);
        pb->SetValue(bl_specular_color, 0, Color(1.0f, 0.5f, 0.25f));
        mtl.lightBias = c.bias;
        one->out.t = kWhite;
        Shaded s = Highlight(*one);
        ExpectColor(Color(1.0f, 0.5f, 0.25f) * kKeyColor * c.lobe, s.Ci, "Ci", 2e-4f);
        ExpectColor(kWhite, s.Oi, "Oi");
        ExpectColor(s.Ci, one->out.c, "the context's colour");
        ExpectColor(kBlack, one->out.t, "the context's transparency");
    }
}

// The lights the engine's context offers: only those of the highlight loops, without the skip
// flag, in front of the surface, with a record in the light list.
TEST_F(BlinnTest, TheEngineTakesOnlyTheHighlightLightsOfItsList) {
    pb->SetValue(bl_glossiness, 0, 0.0f);
    key->direction = -LightFor(0.9f);
    WrapLight behind(Point3(0.0f, 0.6f, -0.8f), kWhite);
    struct Case {
        const char* what;
        ULONG flags;
        bool behind, shortList;
        float lobe;
    };
    const Case cases[] = {
        {"a highlight light", OSLIGHT_HIGHLIGHTS, false, false, 0.6561f},
        {"not of the highlight loops", 0, false, false, 0.0f},
        {"skipped", OSLIGHT_HIGHLIGHTS | OSLIGHT_SKIP, false, false, 0.0f},
        {"another light behind the normal adds nothing", OSLIGHT_HIGHLIGHTS, true, false, 0.6561f},
        {"a light without a record is left out", OSLIGHT_HIGHLIGHTS, false, true, 0.6561f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedContext one;
        SetGeometry(*one, Point3(0.0f, 0.0f, 0.0f), kUp, kHeadOn);
        AddLight(*one, key.get(), c.flags);
        if (c.behind) AddLight(*one, &behind);
        OstrelLightList shortList;
        if (c.shortList) {
            // A second light the list has no record for, and a count past the context's lights.
            AddLight(*one, &behind);
            shortList.entries.push_back(one->lightList->entries[0]);
            one->lightList = &shortList;
            one->nLights = 3;
        }
        ExpectColor(kKeyColor * (c.lobe * 0.8f), Highlight(*one).Ci, "Ci at level 0.8", 2e-4f);
    }
}

TEST_F(BlinnTest, RayClassThreeOrNoLightListLeaveTheOutputsAlone) {
    struct Case {
        const char* what;
        int rayClass;
        bool lights;
    };
    for (const Case& c : {Case{"ray class 3", 3, true}, Case{"no light list", 0, false}}) {
        SCOPED_TRACE(c.what);
        ScopedContext one;
        if (c.lights) AddLight(*one, key.get());
        one->rayClass = c.rayClass;
        one->out.t = kWhite;
        Shaded s = Highlight(*one);
        ExpectColor(kUnwritten, s.Ci, "Ci");
        ExpectColor(kUnwritten, s.Oi, "Oi");
        ExpectColor(kBlack, one->out.t, "the context's transparency is set first");
    }
}

// On a host context every light counts, without flags, N.L test or specular weight; its output
// takes the colour.
TEST_F(BlinnTest, AHostContextTakesEveryLightItHas) {
    pb->SetValue(bl_glossiness, 0, 0.0f);
    pb->SetValue(bl_soften, 0, 0.0f);
    TestShadeContext host;
    host.view = kHeadOn;
    key->direction = -LightFor(0.9f);
    // Behind the normal, at 60 degrees from the view: H at cos 0.5 from the normal.
    WrapLight behind(Point3(0.0f, 0.8660254f, -0.5f), Color(0.5f, 0.5f, 0.5f));
    host.AddLight(key.get());
    host.AddLight(&behind);
    host.AddLight(nullptr); // a light the context cannot give
    Shaded s = Highlight(host);
    // Level 0.8: the key light at N.H 0.9 and the light behind at N.H 0.5, exponent 4.
    ExpectColor((kKeyColor * 0.6561f + Color(0.5f, 0.5f, 0.5f) * 0.0625f) * 0.8f, s.Ci, "Ci", 2e-4f);
    ExpectColor(kWhite, s.Oi, "Oi");
    ExpectColor(s.Ci, host.out.c, "the context's colour");
}

// The anisotropic lobe about the tangent of an unturned object, (0.01, 1, 0) for the normal +Z, at
// N.H 0.99; no specular weight in this branch.
TEST_F(BlinnTest, TheAnisotropicLobeTurnsWithTheAngle) {
    ScopedContext one;
    SetGeometry(*one, Point3(0.0f, 0.0f, 0.0f), kUp, kHeadOn);
    key->direction = -LightFor(0.99f);
    AddLight(*one, key.get(), OSLIGHT_HIGHLIGHTS, 1.0f, 3.0f);
    pb->SetValue(bl_soften, 0, 0.0f);
    struct Case {
        const char* what;
        float anisotropy, angle;
        float lobe;
        float specularWeight;
    };
    const float isotropic = std::pow(0.99f, 128.0f);
    const Case cases[] = {
        {"anisotropy 0 is isotropic at any angle", 0.0f, 90.0f, isotropic, 3.0f},
        {"angle 0", 0.5f, 0.0f, 0.017848783f, 1.0f},
        {"angle 90", 0.5f, 90.0f, 0.32261016f, 1.0f},
        {"angle 180: the tangent's opposite, the same lobe", 0.5f, 180.0f, 0.017848783f, 1.0f},
        {"anisotropy 1 narrows across the tangent", 1.0f, 90.0f, 0.31220984f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(bl_anisotropy, 0, c.anisotropy);
        pb->SetValue(bl_angle, 0, c.angle);
        ExpectColor(kKeyColor * (c.lobe * 0.8f * c.specularWeight), Highlight(*one).Ci, "Ci", 2e-5f);
    }
}

TEST(AnisotropicLobe, HandComputedValues) {
    const Point3 T = Normalize(Point3(0.01f, 1.0f, 0.0f));
    struct Case {
        float g, s, a180, c;
        float lobe;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f, 0.99f, 0.017848783f}, {0.5f, 0.5f, 0.5f, 0.99f, 0.32261016f},
        {0.5f, 0.5f, 1.0f, 0.99f, 0.017848783f}, {0.2f, 0.3f, 0.25f, 0.99f, 0.72776366f},
        {0.5f, 0.0f, 0.5f, 0.99f, 0.32270356f},  {0.2f, 0.3f, 0.25f, 0.9f, 0.043712162f},
        {0.5f, 1.0f, 0.5f, 0.99f, 0.31220984f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AnisotropicLobe(c.g, c.s, c.a180, kUp, kHeadOn, LightFor(c.c), T), c.lobe, 2e-6f)
            << c.g << " " << c.s << " " << c.a180 << " " << c.c;
    // A half vector at or below the surface's horizon has no lobe.
    EXPECT_EQ(AnisotropicLobe(0.5f, 0.5f, 0.0f, kUp, Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.6f, 0.8f), T),
              0.0f);
    EXPECT_EQ(AnisotropicLobe(0.5f, 0.5f, 0.0f, kUp, Point3(0.0f, 0.6f, 0.0f), Point3(0.0f, -0.6f, 0.0f), T),
              0.0f);
}

// Glossiness a little above 1 (its range goes to 1000 %) narrows the width across the tangent to
// exactly 0 for this pair of values; with the half vector in the plane of tangent and normal the
// lobe is 0, not 0 / 0.
TEST(AnisotropicLobe, AWidthOfZeroGivesNoLobe) {
    const float g = 0x1.0893fap+0f, s = 0x1.3b6454p-4f;
    ASSERT_EQ(0.015f + 0.485f * (1.0f - g) * (1.0f - s), 0.0f) << "the width across the tangent";
    const float lobe =
        AnisotropicLobe(g, s, 0.0f, kUp, kHeadOn, Point3(0.6f, 0.0f, 0.8f), Point3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(lobe, 0.0f);
}

TEST(RotateAboutAxis, TurnsRightHandedAboutTheAxis) {
    struct Case {
        Point3 v, axis;
        float theta;
        Point3 want;
    };
    const Case cases[] = {
        {Point3(1, 0, 0), Point3(0, 0, 1), kHalfPi, Point3(0, 1, 0)},
        {Point3(0, 1, 0), Point3(1, 0, 0), kHalfPi, Point3(0, 0, 1)},
        {Point3(0, 0, 1), Point3(0, 1, 0), kHalfPi, Point3(1, 0, 0)},
        {Point3(0.3f, -0.2f, 0.5f), Point3(0, 0, 1), kPi, Point3(-0.3f, 0.2f, 0.5f)},
        {Point3(0.0f, 0.0f, 2.0f), Point3(0, 0, 1), 1.0f, Point3(0.0f, 0.0f, 2.0f)},
        {Point3(1, 0, 0), Normalize(Point3(1, 1, 1)), 2.0943951f, Point3(0, 1, 0)},
        {Point3(1, 2, 3), Point3(0, 1, 0), 0.0f, Point3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        Point3 got = RotateAboutAxis(c.v, c.axis, c.theta);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(got[j], c.want[j], 1e-6f) << c.theta << " " << j;
    }
}

// The tangent: the object's (0.01, 0, 1) made perpendicular to the normal, unless it lies within
// about 1.8 degrees (cos 0.9995) of the normal; then (0.01, 1, 0); and when the object's transform
// takes that one near the normal too (sheared, or flattened to nothing), the world axis least
// aligned with the normal.
TEST(BlinnTangent, TakesTheFirstObjectDirectionThatIsNotTheNormal) {
    const Point3 first = Normalize(Point3(0.01f, 0.0f, 1.0f)), second = Normalize(Point3(0.01f, 1.0f, 0.0f));
    // The normal turned off the first direction about the y axis by an angle in degrees.
    auto Off = [&](float degrees) {
        return Normalize(RotateAboutAxis(first, Point3(0, 1, 0), DegToRad(degrees)));
    };
    const Matrix3 sheared(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, 0, 1), Point3(0, 0, 0));
    const Matrix3 flat(Point3(0, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0));
    struct Case {
        const char* what;
        Matrix3 objectTM;
        Point3 normal;
        Point3 along; // the direction the tangent comes from
    };
    const Case cases[] = {
        {"+Z: the first is too close", Matrix3(), kUp, second},
        {"+X: the first", Matrix3(), Point3(1, 0, 0), first},
        {"1.7 degrees off the first: the second", Matrix3(), Off(1.7f), second},
        {"1.9 degrees off the first: the first", Matrix3(), Off(1.9f), first},
        {"the opposite of the first", Matrix3(), -first, second},
        {"turned object", RotateXMatrix(kHalfPi), Point3(1, 0, 0),
         VectorTransform(RotateXMatrix(kHalfPi), first)},
        {"sheared: both near the normal", sheared, kUp, Point3(1, 0, 0)},
        {"flattened", flat, kUp, Point3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestShadeContext host;
        host.normal = c.normal;
        host.objectTM = c.objectTM;
        ScopedContext engine;
        SetGeometry(*engine, Point3(0, 0, 0), c.normal, kHeadOn);
        SetObjectTM(*engine, c.objectTM);
        const Point3 along = Normalize(c.along);
        const Point3 want = Normalize(along - (along % c.normal) * c.normal);
        for (ShadeContext* context :
             {static_cast<ShadeContext*>(&host), static_cast<ShadeContext*>(engine.sc)}) {
            Point3 T = BlinnTangent(*context);
            EXPECT_NEAR(T % c.normal, 0.0f, 1e-5f);
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(T[j], want[j], 1e-5f) << j;
        }
    }
}

// What the Phong highlight shares with this one: the queries, update and changes.
TEST_F(BlinnTest, TheHighlightQueriesReadTheBlock) {
    pb->SetValue(bl_specular_color, 0, Color(0.25f, 0.5f, 1.0f));
    pb->SetValue(bl_specular_level, 0, 0.6f);
    pb->SetValue(bl_glossiness, 0, 0.3f);
    ExpectColor(Color(0.25f, 0.5f, 1.0f), blinn->GetSpecularColor(0), "specular colour");
    EXPECT_FLOAT_EQ(blinn->GetSpecularLevel(0), 0.6f);
    EXPECT_FLOAT_EQ(blinn->GetGlossiness(0), 0.3f);
    Interval valid(0, 100);
    blinn->Update(50, valid);
    EXPECT_EQ(valid, Interval(0, 100));
    blinn->ivalid = FOREVER;
    pb->SetValue(bl_soften, 0, 0.5f);
    EXPECT_EQ(blinn->ivalid, FOREVER) << "a change needs nothing of the shader";
}

// The highlights tell the photon pass nothing: the base's answer.
TEST_F(BlinnTest, TheHighlightsTellThePhotonPassNothing) {
    for (ClassDesc2* desc : {GetBlinnHighlightDesc(), GetSheenDesc()}) {
        SCOPED_TRACE(desc->ClassName());
        auto* s = Make(desc);
        OtShadePacket p(*sc, &mtl);
        OtPhotonShadePacket photon;
        photon.diffuse = photon.reflect = photon.transmit = kUnwritten;
        EXPECT_EQ(s->GetSurfaceProps(p, photon), ULONG(PHOTON_ABSORBED));
        ExpectColor(kUnwritten, photon.diffuse, "diffuse");
        ExpectColor(kUnwritten, photon.reflect, "reflection");
        ExpectColor(kUnwritten, photon.transmit, "transmission");
        s->DeleteMe();
    }
}

std::vector<uint8_t> Int32(int v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Files before version 100 stored level and glossiness as percentages, which the post-load
// callback turns into fractions.
TEST_F(BlinnTest, LoadingUpgradesOldFiles) {
    const std::vector<uint8_t> base = ChunkBytes(0x100, Int32(256), false);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        IOResult result;
        size_t callbacks;
        float level, glossiness;
    };
    const Case cases[] = {
        {"version 0 (no version chunk)", base, IO_OK, 1, 0.8f, 0.5f},
        {"version 100", Concat({base, ChunkBytes(0x1001, Int32(100), false)}), IO_OK, 0, 80.0f, 50.0f},
        {"version 101", Concat({base, ChunkBytes(0x1001, Int32(101), false)}), IO_OK, 1, 80.0f, 50.0f},
        {"a short version chunk", Concat({base, ChunkBytes(0x1001, {100, 0}, false)}), IO_ERROR, 0, 80.0f,
         50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* loaded = static_cast<BlinnHighlight*>(GetBlinnHighlightDesc()->Create(TRUE));
        IParamBlock2* block = loaded->GetParamBlock(0);
        block->SetValue(bl_specular_level, 0, 80.0f);
        block->SetValue(bl_glossiness, 0, 50.0f);
        ChunkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(loaded->Load(&r), c.result);
        EXPECT_EQ(r.PendingCallbacks(), c.callbacks);
        AnimateOn(); // the upgrade sets no keys
        r.RunPostLoadCallbacks();
        AnimateOff();
        EXPECT_FLOAT_EQ(block->GetFloat(bl_specular_level), c.level);
        EXPECT_FLOAT_EQ(block->GetFloat(bl_glossiness), c.glossiness);
        EXPECT_EQ(block->GetController(bl_specular_level), nullptr);
        loaded->DeleteMe();
    }
}

TEST(BlinnHighlightCurve, IsThePhongCurveOfTheBlinnGraphValues) {
    BlinnGraphValues() = {0.1f, 0.8f, 0.5f};
    EXPECT_FLOAT_EQ(BlinnHighlightCurve(0.0f), 0.8f);
    EXPECT_NEAR(BlinnHighlightCurve(0.25f), 0.8f * std::pow(std::cos(0.25f * kPi), 2.0f), 1e-6f);
    BlinnGraphValues() = {0.0f, 1.0f, 0.75f};
    EXPECT_NEAR(BlinnHighlightCurve(0.25f), gain(std::cos(0.25f * kPi), 0.75f), 1e-6f);
}

} // namespace
