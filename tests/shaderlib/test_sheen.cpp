// The Sheen highlight on the small engine scene (fixtures.h) against hand-computed colours: its
// back-scatter and edge lobes with the gain and the light bias, its own validity, and the curve
// its graph draws.
#include <cmath>
#include "common/mathconst.h"
#include "fixtures.h"
#include "host/shaping.h"
#include "shaders/sheen.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kWhite(1.0f, 1.0f, 1.0f);
const Color kUnwritten(7.0f, 7.0f, 7.0f);
const Color kSheenColor(1.0f, 0.5f, 0.25f);

class SheenTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        sheen = Make<Sheen>(GetSheenDesc());
        mtl.SetHighlightShader(sheen);
        pb = sheen->GetParamBlock(0);
        pb->SetValue(shn_sheen_color, 0, kSheenColor);
        pb->SetValue(shn_roughness, 0, 1.0f);
        pb->SetValue(shn_edginess, 0, 1.0f);
        pb->SetValue(shn_backscatter, 0, 0.5f);
    }
    void TearDown() override {
        mtl.SetHighlightShader(nullptr);
        SceneTest::TearDown();
    }
    // The highlight pass; Oi starts as kUnwritten.
    Shaded Highlight() {
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        p.lightBias = mtl.lightBias;
        p.pass = 1;
        p.Oi = kUnwritten;
        sheen->ShadeAndEnd(p);
        return {p.Ci, p.Oi};
    }
    Sheen* sheen = nullptr;
    IParamBlock2* pb = nullptr;
};

// Seen with V = (-0.6, 0, 0.8) (sin_v 0.6): the key light has L.V 0.28 and N.L 0.8, the fill light
// L.V 0.48, N.L 0.6 and specular weight 0.25.
TEST_F(SheenTest, BackScatterAndEdgeLobes) {
    const float g = 0.75f;
    struct Case {
        const char* what;
        float roughness, edginess, backscatter, level, gain, bias;
        float key, fill; // the lobes, back + edge
    };
    const Case cases[] = {
        {"roughness 1: a linear back-scatter lobe", 1.0f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f,
         0.5f * 0.28f + 0.6f * 0.8f, 0.5f * 0.48f + 0.6f * 0.6f},
        {"the level scales", 1.0f, 1.0f, 0.5f, 2.0f, 0.5f, 0.5f, 2.0f * (0.14f + 0.48f),
         2.0f * (0.24f + 0.36f)},
        {"roughness 0.5, edginess 2: squares", 0.5f, 2.0f, 0.5f, 1.0f, 0.5f, 0.5f,
         0.5f * 0.28f * 0.28f + 0.36f * 0.8f, 0.5f * 0.48f * 0.48f + 0.36f * 0.6f},
        {"bias 0.25 halves both bases", 1.0f, 1.0f, 0.5f, 1.0f, 0.5f, 0.25f, 0.5f * 0.14f + 0.3f * 0.8f,
         0.5f * 0.24f + 0.3f * 0.6f},
        {"gain before and after the power", 1.0f, 1.0f, 0.5f, 1.0f, g, 0.5f,
         gain(gain(0.28f, g) * 0.5f, g) + gain(0.6f * 0.8f, g),
         gain(gain(0.48f, g) * 0.5f, g) + gain(0.6f * 0.6f, g)},
        // gain(0.28) x 10 = 1.568 and gain(0.48) x 10 = 4.608 are gained as 1.
        {"back-scatter past 1 is gained as 1", 1.0f, 1.0f, 10.0f, 1.0f, g, 0.5f, 1.0f + gain(0.48f, g),
         1.0f + gain(0.36f, g)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(shn_roughness, 0, c.roughness);
        pb->SetValue(shn_edginess, 0, c.edginess);
        pb->SetValue(shn_backscatter, 0, c.backscatter);
        pb->SetValue(shn_sheen_level, 0, c.level);
        pb->SetValue(shn_gain, 0, c.gain);
        mtl.lightBias = c.bias;
        Shaded s = Highlight();
        ExpectColor(kSheenColor * (kKeyColor * c.key + kFillColor * (c.fill * kFillSpecular)), s.Ci, "Ci",
                    1e-5f);
        ExpectColor(kUnwritten, s.Oi, "Oi as the packet held it");
    }
}

// A light behind the viewer's line adds no back-scatter, only its edge lobe; seen head-on there
// is no edge lobe; a normal a rounding step longer than 1 seen head-on has none either.
TEST_F(SheenTest, TheLobesOfTheViewAndTheLightsPlace) {
    struct Case {
        const char* what;
        Point3 N, I;
        float key, fill;
    };
    const Case cases[] = {
        // V = (-0.96, 0, 0.28): the key light has L.V -0.352, sin_v 0.96; the fill light L.V 0.168.
        {"the key light behind the view line", Point3(0, 0, 1), Point3(0.96f, 0.0f, -0.28f), 0.96f * 0.8f,
         0.5f * 0.168f + 0.96f * 0.6f},
        {"head-on", Point3(0, 0, 1), Point3(0, 0, -1), 0.5f * 0.8f, 0.5f * 0.6f},
        {"head-on with a long normal", Point3(0.0f, 0.0f, 1.0000001f), Point3(0, 0, -1), 0.5f * 0.8f,
         0.5f * 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGeometry(*sc, Point3(0, 0, 0), c.N, c.I);
        Shaded s = Highlight();
        for (int j = 0; j < 3; ++j)
            ASSERT_TRUE(std::isfinite(s.Ci[j])) << j;
        ExpectColor(kSheenColor * (kKeyColor * c.key + kFillColor * (c.fill * kFillSpecular)), s.Ci, "Ci",
                    1e-5f);
    }
}

TEST_F(SheenTest, KeepsItsOwnValidityAndNeedsNothingOnAChange) {
    struct Case {
        Interval own;
        TimeValue t;
        Interval ownAfter, validAfter;
    };
    const Case cases[] = {
        {Interval(0, 10), 50, FOREVER, Interval(0, 100)},
        {Interval(0, 10), 5, Interval(0, 10), Interval(0, 10)},
        {NEVER, 5, FOREVER, Interval(0, 100)},
    };
    for (const Case& c : cases) {
        sheen->ivalid = c.own;
        Interval valid(0, 100);
        sheen->Update(c.t, valid);
        EXPECT_EQ(sheen->ivalid, c.ownAfter) << c.t;
        EXPECT_EQ(valid, c.validAfter) << c.t;
    }
    sheen->ivalid = Interval(0, 10);
    pb->SetValue(shn_gain, 0, 0.3f);
    EXPECT_EQ(sheen->ivalid, Interval(0, 10));
    ExpectColor(Color(0.0f, 0.0f, 0.0f), sheen->GetSpecularColor(0), "no highlight colour");
    EXPECT_EQ(sheen->GetGlossiness(0), 0.0f);
    EXPECT_EQ(sheen->GetSpecularLevel(0), 0.0f);
}

TEST(SheenCurve, HandComputedValues) {
    struct Case {
        SheenGraphValues values; // backscatter, edginess, roughness, level, gain
        float x;
        float want;
    };
    const float c25 = std::cos(0.25f * kPi);
    const Case cases[] = {
        // a = 1: the back-scatter alone
        {{0.5f, 2.0f, 0.5f, 1.0f, 0.5f}, 0.0f, 0.5f},
        // a = cos 45: a^2 0.5 back-scatter, (1 - a^2) edge
        {{0.5f, 2.0f, 0.5f, 1.0f, 0.5f}, 0.25f, 0.5f * c25 * c25 + (1.0f - c25 * c25)},
        {{0.5f, 2.0f, 0.5f, 2.0f, 0.5f}, 0.25f, 2.0f * (0.5f * c25 * c25 + (1.0f - c25 * c25))},
        {{0.5f, 2.0f, 0.5f, 2.0f, 0.75f},
         0.25f,
         2.0f * (gain(0.5f * c25 * c25, 0.75f) + gain(1.0f - c25 * c25, 0.75f))},
        // roughness 1, edginess 1: linear in a and sin
        {{1.0f, 1.0f, 1.0f, 1.0f, 0.5f}, 0.25f, c25 + std::sqrt(1.0f - c25 * c25)},
        // towards the edge the back-scatter goes and the edge lobe reaches 1
        {{0.5f, 2.0f, 0.5f, 1.0f, 0.5f}, 0.4999f, 1.0f},
    };
    for (const Case& c : cases) {
        SheenGraph() = c.values;
        EXPECT_NEAR(SheenCurve(c.x), c.want, 1e-5f) << c.x << " level " << c.values.level;
    }
}

} // namespace
