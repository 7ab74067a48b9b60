// Cloth on a small engine scene with scripted probes: the occluder probes and the light-scatter
// estimate against hand-computed means of the Halton points, the bake's factor, where the bake
// puts its result and what it leaves as it was, the shade's scatter from the bake pre-pass or
// in-line, its diffuse and sheen in one light loop against the Oren-Nayar and Velvet shaders, and
// the parameters the shading does not read.
#include <cmath>
#include <vector>
#include "fixtures.h"
#include "shaders/cloth.h"
#include "shaders/oren_nayar.h"
#include "shaders/velvet.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kLightColor(1.0f, 0.8f, 0.6f);
constexpr float kLightWeight = 0.5f;
const Point3 kUp(0.0f, 0.0f, 1.0f);

// The digits of i in base b mirrored about the point.
double RadicalInverse(int i, int b) {
    double v = 0.0, digit = 1.0 / b;
    for (; i > 0; i /= b, digit /= b)
        v += (i % b) * digit;
    return v;
}

// The estimate of n samples under one light that reaches every sample point: the mean of
// Cl (1 - u2) w_d with u2 the Halton points of base 3.
Color ExpectedEstimate(int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += 1.0 - RadicalInverse(i, 3);
    return kLightColor * float(kLightWeight * sum / n);
}

// A point at the origin facing +Z under an omni light high above; probes meet an occluder at a
// chosen distance, or nothing.
class ClothTest : public ShaderLibTest {
protected:
    void SetUp() override {
        ShaderLibTest::SetUp();
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, kView);
        light.reset(TestLight::Omni(Point3(0.0f, 0.0f, 50.0f), kLightColor));
        AddLight(*sc, light.get(), OSLIGHT_HIGHLIGHTS, kLightWeight, 1.0f);
        SetTraceFunction([this](const TestRay& ray, TestHit& hit) {
            if (ray.kind != OSTREL_RAY_PROBE) return false;
            probes.push_back(ray);
            hit.dist = occluder;
            hit.point = ray.origin + ray.dir * occluder;
            return occluderHits && occluder >= ray.minDist && occluder <= ray.maxDist;
        });
        cloth = Make<OtCloth>(GetOtClothDesc());
        mtl.SetBaseShader(cloth);
        // A short estimate of a fixed length: every sample differs, so it runs to the maximum.
        Set(cloth_illum_min_samples, 16);
        Set(cloth_illum_max_samples, 16);
    }
    void TearDown() override {
        mtl.SetBaseShader(nullptr);
        ShaderLibTest::TearDown();
    }
    template <class T> void Set(ParamID id, T v) { cloth->GetParamBlock(cloth_pb1)->SetValue(id, 0, v); }

    // The bake as the pre-pass runs it on a packet of the context; the packet stays for a look.
    void Bake(ShadeContext& context) {
        mtl.RenderBegin(0, 0);
        packet = std::make_unique<OtShadePacket>(context, &mtl);
        mtl.PreparePacket(*packet, 0);
        packet->lightBias = mtl.lightBias;
        cloth->BakeShade(*packet);
    }
    // What the bake gave: with the auto-bake off the packet's Ci.
    Color BakeInCi() {
        Set(cloth_illum_bake_on, FALSE);
        Bake(*sc);
        return packet->Ci;
    }
    Color Shade() {
        mtl.RenderBegin(0, 0);
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        p.lightBias = mtl.lightBias;
        cloth->ShadeAndEnd(p);
        return p.Ci;
    }
    Color BakedAtThePoint() { return OtShadePacket(*sc, &mtl).baked_color(); }

    ScopedContext sc;
    std::unique_ptr<TestLight> light;
    ShaderTestMtl mtl;
    OtCloth* cloth = nullptr;
    std::unique_ptr<OtShadePacket> packet;
    bool occluderHits = true;
    float occluder = 1.0f;
    std::vector<TestRay> probes;
};

TEST_F(ClothTest, AnOccluderWithinTheRadiusGivesTheEstimateOfItsBall) {
    Color baked = BakeInCi();
    // k = 2 at the neutral bias.
    ExpectColor(ExpectedEstimate(16) * 2.0f, baked, "the estimate times 2", 1e-5f);
    EXPECT_EQ(48u, probes.size()) << "illum_num_probes probes";
    EstimatorLimits limits = LastEstimatorLimits();
    EXPECT_EQ(16u, limits.minSamples);
    EXPECT_EQ(16u, limits.minSamples2);
    EXPECT_EQ(16u, limits.step);
    EXPECT_EQ(16u, limits.maxSamples);
    EXPECT_FLOAT_EQ(0.001f, limits.maxError);
    // The probes start at P, reach out to the radius and lean into the back side: the frame is
    // built about the negated normal whatever the sample counts.
    for (const TestRay& r : probes) {
        EXPECT_EQ(Point3(0.0f, 0.0f, 0.0f), r.origin);
        EXPECT_EQ(0.0f, r.minDist);
        EXPECT_EQ(4.0f, r.maxDist);
        EXPECT_LT(r.dir % kUp, -0.5f) << "cos theta + 0.5 along -N";
    }
}

// With one sample the frame is still built about the negated normal: the probes lean into the
// back side, and the one sample at the centre gives its light.
TEST_F(ClothTest, WithASingleSampleTheProbesStillLeanIntoTheBackSide) {
    Set(cloth_illum_min_samples, 1);
    Set(cloth_illum_max_samples, 1);
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(1.0f, 0.0f, 1.0f)), kView);
    Color baked = BakeInCi();
    ASSERT_EQ(48u, probes.size());
    for (const TestRay& r : probes)
        EXPECT_LT(r.dir % Normalize(Point3(1.0f, 0.0f, 1.0f)), -0.5f);
    ExpectColor(ExpectedEstimate(1) * 2.0f, baked, "index 0: u2 = 0", 1e-5f);
}

// A light that notes where each sample of the estimate asked for it: the context's point and its
// normal then.
class NotingLight : public TestLight {
public:
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& dir, float& dot_nl,
                    float& diffuseCoef) override {
        points.push_back(sc.P());
        normals.push_back(sc.Normal());
        return TestLight::Illuminate(sc, normal, c, dir, dot_nl, diffuseCoef);
    }
    std::vector<Point3> points, normals;
};

// Sample i lies at P + d u2 r, d the unit direction it makes the normal, u2 its Halton point of
// base 3, r the distance of the nearest occluder.
TEST_F(ClothTest, TheSamplesFillTheBallOfTheNearestOccluder) {
    ScopedContext lone;
    const Point3 P(1.0f, -2.0f, 0.5f);
    SetGeometry(*lone, P, kUp, kView);
    NotingLight noting;
    noting.position = Point3(0.0f, 0.0f, 50.0f);
    noting.color = kLightColor;
    AddLight(*lone, &noting, OSLIGHT_HIGHLIGHTS, kLightWeight, 1.0f);
    occluder = 0.75f;
    Set(cloth_illum_bake_on, FALSE);
    Bake(*lone);
    ASSERT_EQ(16u, noting.points.size());
    int outer = 0;
    for (size_t i = 0; i < noting.points.size(); ++i) {
        SCOPED_TRACE(i);
        const Point3 d = noting.normals[i], at = noting.points[i];
        EXPECT_NEAR(1.0f, Length(d), 1e-5f);
        Point3 want = P + d * float(RadicalInverse(int(i), 3) * 0.75);
        EXPECT_NEAR(0.0f, Length(want - at), 1e-5f);
        outer += Length(at - P) > 0.5f;
    }
    EXPECT_GT(outer, 2) << "the points reach out towards the occluder";
    ExpectColor(ExpectedEstimate(16) * 2.0f, packet->Ci, "the estimate", 1e-5f);
}

TEST_F(ClothTest, NoOccluderWithinTheRadiusGivesNoScatter) {
    struct Case {
        const char* name;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {"nothing met", false, 1.0f},
        {"met at the radius", true, 4.0f},
        {"met a hair inside the radius", true, 4.0f - 0.00005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        occluderHits = c.hits;
        occluder = c.distance;
        ResetEngine();
        ExpectColor(kBlack, BakeInCi(), "no scatter");
        EXPECT_EQ(0, EstimatorLimitCalls()) << "no estimate made";
    }
}

TEST_F(ClothTest, TheBakeFactorIsTheLightBiasOfTwo) {
    const Color unbiased = BakeInCi() * 0.5f;
    struct Case {
        float g, k;
    };
    for (Case c : {Case{0.5f, 2.0f}, Case{0.25f, 1.0f}, Case{0.75f, 1.2f}}) {
        mtl.lightBias = c.g;
        ExpectColor(unbiased * c.k, BakeInCi(), "k", 1e-5f);
    }
}

TEST_F(ClothTest, WithoutLightsOrAnEngineContextTheBakeIsBlackAndProbesNothing) {
    ScopedContext dark;
    SetGeometry(*dark, Point3(0.0f, 0.0f, 0.0f), kUp, kView);
    Set(cloth_illum_bake_on, FALSE);
    Bake(*dark);
    ExpectColor(kBlack, packet->Ci, "no lights");
    TestShadeContext host;
    host.AddLight(light.get());
    host.view = kView;
    Bake(host);
    ExpectColor(kBlack, packet->Ci, "the host's context");
    EXPECT_TRUE(probes.empty());
}

// The bake and the estimate put back what they move: N in the packet (also with translucency
// off, so that the highlight pass sees the surface's normal) and the context's point and normal.
TEST_F(ClothTest, TheBakeLeavesTheNormalAndTheContextAsTheyWere) {
    const Point3 P(1.0f, 2.0f, 3.0f), N = Normalize(Point3(0.2f, 0.1f, 1.0f));
    SetGeometry(*sc, P, N, kView);
    for (BOOL translucency : {FALSE, TRUE}) {
        Set(cloth_translucency_on, translucency);
        Color baked = BakeInCi();
        EXPECT_GT(baked.r, 0.0f) << "the estimate ran";
        EXPECT_EQ(N, packet->N);
        EXPECT_EQ(P, packet->P);
        EXPECT_EQ(P, sc->P());
        EXPECT_EQ(N, sc->Normal());
    }
}

TEST_F(ClothTest, TheAutoBakeKeepsTheResultForThePointAndLeavesCi) {
    Color inCi = BakeInCi();
    EXPECT_EQ(0, BakedPoints());
    Set(cloth_illum_bake_on, TRUE);
    Bake(*sc);
    ExpectColor(kBlack, packet->Ci, "Ci untouched");
    EXPECT_EQ(1, BakedPoints());
    ExpectColor(inCi, BakedAtThePoint(), "the point's baked colour");
}

// The material's bake pre-pass goes through a packet of its own; the later shade of the point
// reads its result, weighed by how far bumping turned the normal: max(0, n.m)^2.
TEST_F(ClothTest, TheShadeReadsWhatTheBakePrePassKeptForThePoint) {
    Set(cloth_Kd, 0.0f);
    Set(cloth_sheen_on, FALSE);
    mtl.cs = Color(1.0f, 0.5f, 0.25f);
    const Color expected = ExpectedEstimate(16) * 2.0f;
    mtl.RenderBegin(0, 0);
    mtl.BakeShade(*sc);
    ExpectColor(expected, BakedAtThePoint(), "baked");
    ExpectColor(mtl.cs * expected, Shade(), "the shade's scatter", 1e-5f);
    // A bumped normal at 60 degrees from the original: (1/2)^2.
    sc->SetNormal(Point3(std::sqrt(0.75f), 0.0f, 0.5f));
    ExpectColor(mtl.cs * expected * 0.25f, Shade(), "bumped", 1e-5f);
    sc->SetNormal(Point3(0.0f, 0.0f, -1.0f));
    ExpectColor(kBlack, Shade(), "bumped past a right angle");
    // Another point has nothing baked.
    SetGeometry(*sc, Point3(0.5f, 0.0f, 0.0f), kUp, kView);
    ExpectColor(kBlack, Shade(), "unbaked point");
}

TEST_F(ClothTest, WithoutTheAutoBakeTheShadeBakesInLine) {
    Set(cloth_Kd, 0.0f);
    Set(cloth_sheen_on, FALSE);
    Set(cloth_illum_bake_on, FALSE);
    ExpectColor(mtl.cs * ExpectedEstimate(16) * 2.0f, Shade(), "in-line scatter", 1e-5f);
    EXPECT_EQ(0, BakedPoints());
    EXPECT_EQ(48u, probes.size());
}

TEST_F(ClothTest, ScatteringOffAddsNothingAndAsksForNoBake) {
    Set(cloth_illum_scatter_on, FALSE);
    Set(cloth_illum_bake_on, FALSE);
    const Color plain = Shade();
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(0u, cloth->GetShaderRequirements());
    Set(cloth_illum_bake_on, TRUE);
    mtl.BakeShade(*sc); // a pre-pass asked for by another material's settings
    EXPECT_EQ(plain, Shade()) << "the baked colour is not read";
    EXPECT_EQ(0u, cloth->GetShaderRequirements());
    Set(cloth_translucency_on, TRUE);
    Set(cloth_trans_bake_on, TRUE);
    EXPECT_EQ(ULONG(OSHADER_REQ_BAKE), cloth->GetShaderRequirements()) << "translucency with its auto-bake";
    EXPECT_EQ(plain, Shade());
}

TEST_F(ClothTest, WithSheenOffTheSheenLevelIsIgnored) {
    Set(cloth_illum_scatter_on, FALSE);
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, Normalize(Point3(0.0f, 0.9f, -0.3f)));
    Set(cloth_sheen_level, 1.0f);
    const Color withSheen = Shade();
    Set(cloth_sheen_on, FALSE);
    const Color without = Shade();
    EXPECT_GT(withSheen.r, without.r) << "the grazing view shows the sheen";
    for (float level : {0.0f, 5.0f, 9999999.0f}) {
        Set(cloth_sheen_level, level);
        EXPECT_EQ(without, Shade()) << level;
    }
}

// Values that are stored, shown and saved but take no part in the shading, each changed on a
// shade that runs every part (sheen, in-line scatter with its probes and estimate).
TEST_F(ClothTest, TheUnusedParametersLeaveTheImageUnchanged) {
    Set(cloth_illum_bake_on, FALSE);
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, Normalize(Point3(0.0f, 0.9f, -0.3f)));
    const Color before = Shade();
    ASSERT_GT(before.r, 0.0f);
    struct FloatCase {
        ParamID id;
        float value;
    };
    for (FloatCase c : {FloatCase{cloth_fabric_weight, 7.0f}, FloatCase{cloth_scatter_intensity, 0.0f},
                        FloatCase{cloth_skylight_mult, 3.0f}, FloatCase{cloth_Ka, 9.0f},
                        FloatCase{cloth_trans_intensity, 0.0f}, FloatCase{cloth_trans_depth, 0.5f},
                        FloatCase{cloth_trans_max_error, 0.5f}}) {
        Set(c.id, c.value);
        EXPECT_EQ(before, Shade()) << "parameter " << c.id;
    }
    Set(cloth_trans_min_samples, 2);
    Set(cloth_trans_max_samples, 3);
    Set(cloth_ambient, Color(1.0f, 1.0f, 1.0f));
    Set(cloth_trans_bleed_col, Color(0.0f, 1.0f, 0.0f));
    cloth->GetParamBlock(cloth_pb2)->SetValue(cloth_ptrn_bump, 0, 50.0f);
    sc->ambientLight = Color(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(before, Shade());
}

TEST_F(ClothTest, ACloneHasItsOwnGeneratorAndShadesAlike) {
    Set(cloth_illum_bake_on, FALSE);
    const Color original = Shade();
    DefaultRemapDir remap;
    auto* copy = static_cast<OtCloth*>(cloth->Clone(remap));
    EXPECT_NE(&copy->halton, &cloth->halton);
    EXPECT_EQ(0, copy->illumMaxSamples) << "the clone's caches wait for its set-up";
    mtl.SetBaseShader(copy);
    cloth = copy;
    EXPECT_EQ(original, Shade());
}

// In one light loop: the Oren-Nayar diffuse of the Oren-Nayar shader and the sheen of the Velvet
// shader with the same values, here on the two lights of the scene fixture.
class ClothLightLoop : public SceneTest {};

TEST_F(ClothLightLoop, DiffuseAndSheenAreTheOrenNayarAndVelvetLobes) {
    mtl.extraLight = kBlack;
    mtl.cs = Color(0.8f, 0.5f, 0.3f);
    mtl.lightBias = 0.4f;
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, Normalize(Point3(-0.3f, -0.7f, -0.5f)));
    // Oren-Nayar alone: Cs Kd sum with no ambient colour, extra light or tail.
    Use(GetOrenNayarDesc());
    Block()->SetValue(on_roughness, 0, 0.7f);
    Block()->SetValue(on_Kd, 0, 0.9f);
    const Color diffuse = Shade().Ci;
    // Velvet's sheen alone: Ks sheen with Kd 0.
    Use(GetVelvetDesc());
    Block()->SetValue(vel_Kd, 0, 0.0f);
    Block()->SetValue(vel_Ks, 0, 1.5f);
    Block()->SetValue(vel_sheen_color, 0, Color(0.3f, 0.6f, 0.9f));
    Block()->SetValue(vel_backscatter, 0, 0.4f);
    Block()->SetValue(vel_edginess, 0, 3.0f);
    Block()->SetValue(vel_roughness, 0, 0.5f);
    const Color sheen = Shade().Ci;
    ASSERT_GT(sheen.b, 0.0f);

    auto* cloth = Use<OtCloth>(GetOtClothDesc());
    IParamBlock2* pb = cloth->GetParamBlock(cloth_pb1);
    pb->SetValue(cloth_illum_scatter_on, 0, FALSE);
    pb->SetValue(cloth_roughness, 0, 0.7f);
    pb->SetValue(cloth_Kd, 0, 0.9f);
    pb->SetValue(cloth_sheen_level, 0, 1.5f);
    pb->SetValue(cloth_sheen_col, 0, Color(0.3f, 0.6f, 0.9f));
    pb->SetValue(cloth_sheen_backscatter, 0, 0.4f);
    pb->SetValue(cloth_sheen_edginess, 0, 3.0f);
    pb->SetValue(cloth_sheen_roughness, 0, 0.5f);
    mtl.os = Color(0.5f, 0.6f, 0.7f);
    Shaded s = Shade();
    ExpectColor(diffuse + sheen, s.Ci, "Ci", 1e-5f);
    ExpectColor(mtl.os, s.Oi, "Oi = Os");
    EXPECT_EQ(0, Traced(OSTREL_RAY_PROBE));
}

TEST_F(ClothLightLoop, ThePhotonPacketGetsTheDiffuseColour) {
    auto* cloth = Use<OtCloth>(GetOtClothDesc());
    cloth->GetParamBlock(cloth_pb1)->SetValue(cloth_Kd, 0, 0.5f);
    mtl.cs = Color(0.2f, 0.4f, 0.8f);
    OtShadePacket p(*sc, &mtl);
    mtl.PreparePacket(p, 0);
    OtPhotonShadePacket photon;
    EXPECT_EQ(0u, cloth->GetSurfaceProps(p, photon));
    ExpectColor(Color(0.1f, 0.2f, 0.4f), photon.diffuse, "Kd Cs");
}

} // namespace
