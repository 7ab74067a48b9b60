// Volume on a small engine scene against hand-computed values: a point on the top of a slab seen
// from straight above, the slab's far side a scripted probe distance below. The march with its
// front-to-back weights, the density's noise types, map, inversion and remap, gradient normals,
// one light with absorption and self-shadowing, the specular term, both passes on front and back
// faces, the surface terms, and the object's references, slot, caches and clone.
#include <cmath>
#include <memory>
#include <vector>
#include "fixtures.h"
#include "host/noise.h"
#include "host/testing/noise.h"
#include "host/testing/texmap.h"
#include "shaders/volume.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Point3 kUp(0.0f, 0.0f, 1.0f), kDown(0.0f, 0.0f, -1.0f);

bool Along(const Point3& a, const Point3& b) { return a % b > 0.9999f; }

class VolumeTest : public ShaderLibTest {
protected:
    void SetUp() override {
        ShaderLibTest::SetUp();
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, kDown);
        SetTraceFunction([this](const TestRay& ray, TestHit& hit) {
            if (ray.kind == OSTREL_RAY_REFLECTION || ray.kind == OSTREL_RAY_REFRACTION) {
                hit.color = ray.kind == OSTREL_RAY_REFLECTION ? reflected : behind;
                return true;
            }
            if (ray.kind != OSTREL_RAY_PROBE) return false;
            probes.push_back(ray);
            // From the surface point through the slab to its far side.
            if (Length(ray.origin - start) < 1e-6f) {
                hit.dist = farSide;
                return farHits && farSide >= ray.minDist && farSide <= ray.maxDist;
            }
            return false;
        });
        volume = Make<Volume>(GetVolumeDesc());
        mtl.SetBaseShader(volume);
        mtl.UpdateNow(); // the absorption colour follows the shader's refraction generator bit
        // A constant density unless a case says otherwise.
        Set2(vol_noise_type, 0);
    }
    void TearDown() override {
        mtl.SetBaseShader(nullptr);
        ShaderLibTest::TearDown();
    }
    template <class T> void Set1(ParamID id, T v) { volume->GetParamBlock(shvolume_pb1)->SetValue(id, 0, v); }
    template <class T> void Set2(ParamID id, T v) { volume->GetParamBlock(shvolume_pb2)->SetValue(id, 0, v); }
    Shaded ShadeOn(ShadeContext& context, bool setUp = true) {
        if (setUp) mtl.RenderBegin(0, 0);
        OtShadePacket p(context, &mtl);
        mtl.PreparePacket(p, 0);
        volume->ShadeAndEnd(p);
        return {p.Ci, p.Oi};
    }
    Shaded Shade() { return ShadeOn(*sc); }
    // The density where the march reads it, on a packet of the context.
    float DensityAt(const Point3& u) {
        mtl.RenderBegin(0, 0);
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        return volume->Density(p, volume->DensitySpace(p, u));
    }
    // The lights light the volume once the self-illuminations leave room.
    void NoSelfIllumination() {
        Set2(vol_in_self_illum, 0.0f);
        Set2(vol_out_self_illum, 0.0f);
    }

    ScopedContext sc;
    ShaderTestMtl mtl;
    Volume* volume = nullptr;
    Point3 start{0.0f, 0.0f, 0.0f};
    bool farHits = true;
    float farSide = 5.0f;
    Color behind{0.2f, 0.4f, 0.6f}, reflected{0.9f, 0.8f, 0.1f};
    std::vector<TestRay> probes;
};

// n samples of opacity a each: 1 - (1 - a)^n
float Opacity(float a, int n) { return 1.0f - std::pow(1.0f - a, float(n)); }

TEST_F(VolumeTest, AConstantDensityGathersItsColourFrontToBack) {
    // Five samples (5 / step 1) of a = density 0.1 x step 1 x 1, each lit by its
    // self-illumination: colour inner x a (1 - opacity in front) summed = inner (1 - 0.9^5).
    Set1(vol_inner_col, Color(1.0f, 0.5f, 0.25f));
    Shaded s = Shade();
    ExpectColor(Color(1.0f, 0.5f, 0.25f) * Opacity(0.1f, 5), s.Ci, "Ci", 1e-5f);
    ExpectColor(kWhite * Opacity(0.1f, 5), s.Oi, "Oi", 1e-5f);
    // A shorter step takes more samples, each thinner.
    Set2(vol_volume_step_size, 0.5f);
    ExpectColor(kWhite * Opacity(0.05f, 10), Shade().Oi, "ten half steps", 1e-5f);
    // Os scales both.
    mtl.os = Color(0.5f, 0.5f, 0.5f);
    ExpectColor(kWhite * (0.5f * Opacity(0.05f, 10)), Shade().Oi, "times Os", 1e-5f);
}

// A sample's colour weighs by the transparency in front of it, so a volume dense enough to be
// opaque at the first sample shows that sample's colour rather than black.
TEST_F(VolumeTest, ADenseVolumeShowsItsFirstSample) {
    Set1(vol_inner_col, Color(0.8f, 0.6f, 0.4f));
    Set2(vol_volume_density, 5.0f);
    Shaded s = Shade();
    ExpectColor(Color(0.8f, 0.6f, 0.4f), s.Ci, "Ci");
    ExpectColor(kWhite, s.Oi, "Oi");
}

TEST_F(VolumeTest, AStepLongerThanThePathMarchesNothing) {
    Set2(vol_volume_step_size, 6.0f);
    Set1(vol_reflect_color, Color(0.5f, 0.5f, 0.5f));
    Set1(vol_diffuse_blend, 0.5f);
    TestLight light;
    light.position = Point3(0.0f, 0.0f, 10.0f);
    AddLight(*sc, &light);
    mtl.cs = Color(0.4f, 0.2f, 1.0f);
    Shaded s = Shade();
    // No march: black; half the diffuse Cs Kd diffuse(N) = 0.5 Cs; the blended reflection.
    Color ci = 0.5f * mtl.cs;
    ci += (reflected - ci) * Color(0.5f, 0.5f, 0.5f);
    ExpectColor(ci, s.Ci, "only the diffuse blend and the reflection", 1e-5f);
    ExpectColor(kBlack, s.Oi, "Oi");
    // With refraction the scene behind shows through.
    Set1(vol_refraction_on, TRUE);
    Set1(vol_diffuse_blend, 0.0f);
    Set1(vol_reflect_color, kBlack);
    s = Shade();
    ExpectColor(behind, s.Ci, "refraction");
    ExpectColor(kWhite, s.Oi, "Oi");
}

TEST_F(VolumeTest, OverTheRefractionTheMarchBlendsByItsOpacity) {
    Set1(vol_refraction_on, TRUE);
    Set1(vol_inner_col, Color(1.0f, 0.0f, 0.0f));
    const float o = Opacity(0.1f, 5);
    Shaded s = Shade();
    ExpectColor(behind + (Color(1.0f, 0.0f, 0.0f) * o - behind) * o, s.Ci, "r + (col - r) op", 1e-5f);
    ExpectColor(kWhite, s.Oi, "Oi");
    // Nothing below: the refraction alone; a farSide side at the surface: nothing at all.
    farHits = false;
    ExpectColor(behind, Shade().Ci, "probe missed");
    farHits = true;
    farSide = 0.00005f;
    probes.clear();
    s = Shade();
    ExpectColor(kBlack, s.Ci, "Ci");
    ExpectColor(kBlack, s.Oi, "Oi");
}

TEST_F(VolumeTest, AMapOrTheNoiseGivesTheDensityInvertedAndRemapped) {
    TestTexmap map;
    volume->SetSubTexmap(0, &map);
    struct Case {
        const char* name;
        float mono;
        BOOL invert;
        float low, high;
        float density;
    };
    const Case cases[] = {
        {"as it is", 0.5f, FALSE, 0.0f, 1.0f, 0.5f},
        {"remapped", 0.5f, FALSE, 0.2f, 0.6f, 0.75f},
        {"inverted, then remapped past 1", 0.3f, TRUE, 0.2f, 0.6f, 1.0f},
        {"below the low value", 0.1f, FALSE, 0.2f, 0.6f, 0.0f},
        {"clamped first", 1.7f, TRUE, 0.0f, 1.0f, 0.0f},
        {"low = high: at the step", 0.5f, FALSE, 0.5f, 0.5f, 1.0f},
        {"low = high: below it", 0.4f, FALSE, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.SetMono(c.mono);
        Set2(vol_noise_invert_on, c.invert);
        Set2(vol_noise_low, c.low);
        Set2(vol_noise_high, c.high);
        EXPECT_NEAR(c.density, DensityAt(Point3(0.0f, 0.0f, -1.0f)), 1e-6f);
        EXPECT_NEAR(Opacity(0.1f * c.density, 5), Shade().Oi.r, 1e-5f) << "the march's opacity";
    }
    volume->SetSubTexmap(0, nullptr);
    Set2(vol_noise_invert_on, FALSE);
    Set2(vol_noise_low, 0.0f);
    Set2(vol_noise_high, 1.0f);
    EXPECT_EQ(1.0f, DensityAt(Point3(3.0f, 1.0f, -2.0f))) << "noise type 0 without a map";
}

TEST_F(VolumeTest, TurbulenceSumsItsOctavesAndTheFractionOfTheLast) {
    NoiseScript script;
    script.noise4 = [](const Point3&, float) { return -0.4f; };
    Set2(vol_noise_type, 1);
    Set2(vol_noise_size, 10.0f);
    Set2(vol_noise_phase, 0.25f);
    Set2(vol_noise_levels, 2.5f);
    // |n(q)| + |n(2q)| / 2 + 0.5 |n(4q)| / 4 at q = u / noise size
    EXPECT_NEAR(0.4f + 0.2f + 0.05f, DensityAt(Point3(20.0f, 10.0f, -5.0f)), 1e-6f);
    std::vector<NoiseCall> calls = script.Calls(NoiseCall::kNoise4);
    ASSERT_EQ(3u, calls.size());
    const Point3 q(2.0f, 1.0f, -0.5f);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(q * float(1 << k), calls[k].p) << k;
        EXPECT_EQ(0.25f, calls[k].phase);
    }
    // A huge level count stops where the octaves no longer count.
    script.Clear();
    Set2(vol_noise_levels, 9999999.0f);
    float d = DensityAt(Point3(20.0f, 10.0f, -5.0f));
    EXPECT_NEAR(0.8f, d, 1e-5f);
    EXPECT_LE(script.Calls(NoiseCall::kNoise4).size(), 32u);
    // A noise size of 0 still gives a scale.
    script.Clear();
    Set2(vol_noise_levels, 1.0f);
    Set2(vol_noise_size, 0.0f);
    EXPECT_TRUE(std::isfinite(DensityAt(Point3(0.002f, 0.0f, 0.0f))));
    calls = script.Calls(NoiseCall::kNoise4);
    ASSERT_EQ(1u, calls.size());
    EXPECT_NEAR(2.0f, calls[0].p.x, 1e-4f) << "floored at 0.001";
    // Without a script the host's own noise gives densities in [0, 1] that vary.
}

TEST_F(VolumeTest, CellularNoiseIsTheFirstDistanceOfOneOctave) {
    NoiseScript script;
    script.cell = [](const NoiseCall& call, float* dist, int*, Point3*) {
        for (int k = 0; k < call.n; ++k)
            dist[k] = 0.3f;
    };
    Set2(vol_noise_type, 2);
    Set2(vol_noise_size, 2.0f);
    EXPECT_NEAR(0.3f, DensityAt(Point3(1.0f, 2.0f, -3.0f)), 1e-6f);
    std::vector<NoiseCall> calls = script.Calls(NoiseCall::kFractalCell);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(Point3(0.5f, 1.0f, -1.5f), calls[0].p);
    EXPECT_EQ(1.0f, calls[0].iterations);
    EXPECT_EQ(0.5f, calls[0].lacunarity);
    EXPECT_EQ(1, calls[0].n);
    EXPECT_TRUE(calls[0].ids && calls[0].grads);
    EXPECT_EQ(0.5f, calls[0].gradStep);
}

TEST_F(VolumeTest, TheHostsNoiseGivesVaryingDensities) {
    Set2(vol_noise_type, 1);
    Set2(vol_noise_size, 3.0f);
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 40; ++i) {
        float d = DensityAt(Point3(0.7f * float(i), 0.3f * float(i % 7), -0.9f * float(i % 5)));
        ASSERT_GE(d, 0.0f);
        ASSERT_LE(d, 1.0f);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_LT(low, high);
}

// One light beside the slab, three samples (path 3, step 1), no self-illumination, Lambert level
// 0, absorption 0.9 per unit, self-shadowing of 4 steps: the first sample is lit as it is; the
// others take the light through absorption over their distance to it and through the density on
// the way, c_i = absorption(inner lit, d_i).
TEST_F(VolumeTest, OneLightWithAbsorptionAndSelfShadowing) {
    const Color inner(1.0f, 0.5f, 0.25f);
    Set1(vol_inner_col, inner);
    NoSelfIllumination();
    Set2(vol_shadow_density, 0.5f);
    Set2(vol_self_shadow_samples, 4);
    mtl.absorption = Color(0.9f, 0.9f, 0.9f);
    farSide = 3.0f;
    TestLight light;
    light.position = Point3(4.0f, 0.0f, -1.0f);
    light.color = Color(1.0f, 1.0f, 0.5f);
    AddLight(*sc, &light);
    const float a = 0.1f;
    auto lit = [&](int i) {
        if (i == 0) return light.color;
        float dist = Length(light.position - Point3(0.0f, 0.0f, -float(i)));
        float w = 1.0f - dist * 0.1f; // the walk's depth: dist x density x 1
        return light.color * (std::pow(0.9f, dist) * w);
    };
    Color want;
    float opacity = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Color ci = inner * lit(i) * std::pow(0.9f, float(i));
        want += ci * (a * (1.0f - opacity));
        opacity += (1.0f - opacity) * a;
    }
    Shaded s = Shade();
    ExpectColor(want, s.Ci, "Ci", 1e-5f);
    ExpectColor(kWhite * Opacity(a, 3), s.Oi, "Oi", 1e-5f);
    EXPECT_EQ(Point3(0.0f, 0.0f, 0.0f), sc->P()) << "the context's point back";
    EXPECT_EQ(kUp, sc->Normal());
    // The light's probes and the walks' probes start from the samples after the first.
    int fromSamples = 0;
    for (const TestRay& r : probes)
        fromSamples += r.origin.z < -0.5f && r.minDist == 1.0f;
    EXPECT_EQ(4, fromSamples) << "two samples, each a light probe and a walk probe";

    // A light nearer than the bias is fully hidden by the walk.
    light.position = Point3(0.5f, 0.0f, -1.0f);
    Set2(vol_self_shadow_bias, 2.0f);
    Set2(vol_volume_density, 0.1f);
    Color first = inner * light.color * a; // only the first sample sees it
    ExpectColor(first, Shade().Ci, "light within the bias", 1e-5f);
}

TEST_F(VolumeTest, LambertLevelWeighsTheLightByItsCosine) {
    NoSelfIllumination();
    Set2(vol_lambert_level, 1.0f);
    Set2(vol_grad_level, 0.0f);
    farSide = 1.0f; // one sample
    TestLight light;
    light.position = Point3(0.0f, 3.0f, 3.0f); // at 45 degrees over the normal
    AddLight(*sc, &light);
    ExpectColor(kWhite * (0.1f * std::sqrt(0.5f)), Shade().Ci, "cos 45", 1e-5f);
    Set2(vol_lambert_level, 0.5f);
    ExpectColor(kWhite * (0.1f * (0.5f + 0.5f * std::sqrt(0.5f))), Shade().Ci, "half Lambert", 1e-5f);
}

// The density rises along +X, so its gradient normal leans away from +X; below 0.0001 (and
// with a negative level) the normal is the surface's.
TEST_F(VolumeTest, GradientNormalsFollowTheDensityAndANegativeLevelHasNone) {
    NoiseScript script;
    script.noise4 = [](const Point3& q, float) { return 0.5f + 0.1f * q.x; };
    Set2(vol_noise_type, 1);
    Set2(vol_noise_size, 1.0f);
    NoSelfIllumination();
    Set2(vol_lambert_level, 1.0f);
    farSide = 1.0f;
    TestLight light;
    light.position = Point3(-3.0f, 0.0f, 3.0f);
    AddLight(*sc, &light);
    Set2(vol_grad_level, 0.0f);
    const Color flat = Shade().Ci;
    for (float level : {-0.5f, -1.0f, 0.00005f}) {
        script.Clear();
        Set2(vol_grad_level, level);
        EXPECT_EQ(flat, Shade().Ci) << level;
        EXPECT_EQ(1u, script.Calls(NoiseCall::kNoise4).size()) << "one density, no gradient";
    }
    script.Clear();
    Set2(vol_grad_level, 0.5f);
    const Color leaning = Shade().Ci;
    EXPECT_EQ(4u, script.Calls(NoiseCall::kNoise4).size()) << "the density and three differences";
    // g = -(1, 0, 0); n_s = normalize(0.5 g + 0.5 N) = (-1, 0, 1) / sqrt 2, straight at the light.
    // b = 0.5: a = 0.05 and the colour 0.5 inner + 0.5 outer, lit at its full cosine.
    EXPECT_NEAR(0.05f * 0.75f, leaning.r, 1e-5f);
    EXPECT_NEAR(0.05f * 0.75f * std::sqrt(0.5f), flat.r, 1e-5f);
    EXPECT_GT(leaning.r, flat.r);
    // A constant density has no gradient: the normal stays the surface's, and finite.
    Set2(vol_noise_type, 0);
    Set2(vol_grad_level, 0.5f);
    const Color constant = Shade().Ci;
    Set2(vol_grad_level, 0.0f);
    EXPECT_EQ(Shade().Ci, constant);
}

TEST_F(VolumeTest, TheSpecularLobeIsDarkAwayFromTheMirrorDirection) {
    NoSelfIllumination();
    Set1(vol_specular_level, 1.0f);
    Set1(vol_specular_gloss, 2.5f);
    Set1(vol_inner_col, kBlack);
    Set2(vol_grad_level, 0.0f);
    farSide = 1.0f;
    TestLight light;
    AddLight(*sc, &light);
    // Straight above: R = the mirror of I = up, R.L = 1, the whole lobe: Cl x 1 x level x colour.
    light.position = Point3(0.0f, 0.0f, 5.0f);
    ExpectColor(kWhite * 0.1f, Shade().Ci, "on the mirror direction", 1e-5f);
    // Seen at an angle, a light in front of the normal but behind the mirror direction.
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), kUp, Normalize(Point3(1.0f, 0.0f, -1.0f)));
    light.position = Point3(-5.0f, 0.0f, 1.0f);
    Shaded s = Shade();
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(std::isfinite(s.Ci[j])) << j;
    EXPECT_EQ(0.0f, s.Ci.r);
}

TEST_F(VolumeTest, TheSelfShadowWalkAndTheMarchReadTheDensityInOneSpace) {
    // The object sits 100 units along +X of the world: every point the density map sees lies
    // near x = -100 in object space, whether the march or the walk towards the light asks.
    SetObjectTM(*sc, TransMatrix(Point3(100.0f, 0.0f, 0.0f)));
    TestTexmap map;
    std::vector<Point3> seen;
    map.colorFn = [&](ShadeContext& c) {
        seen.push_back(c.P());
        return AColor(0.5f, 0.5f, 0.5f, 1.0f);
    };
    volume->SetSubTexmap(0, &map);
    NoSelfIllumination();
    Set2(vol_shadow_density, 1.0f);
    Set2(vol_self_shadow_samples, 3);
    Set2(vol_grad_level, 0.0f);
    farSide = 3.0f;
    TestLight light;
    light.position = Point3(4.0f, 0.0f, 0.0f);
    AddLight(*sc, &light);
    Shade();
    ASSERT_EQ(3u + 2u * 3u, seen.size()) << "three samples, two walks of three steps";
    for (const Point3& q : seen)
        EXPECT_LT(q.x, -95.0f) << q.x;
}

TEST_F(VolumeTest, TheMarchTakesABoundedNumberOfSteps) {
    TestTexmap map;
    map.SetMono(0.0f); // no opacity, so that no sample stops the march
    volume->SetSubTexmap(0, &map);
    // Before the first render set-up the step is 0: no march.
    Shaded s = ShadeOn(*sc, false);
    EXPECT_EQ(0, map.monoEvals);
    ExpectColor(kBlack, s.Oi, "Oi");
    // A tiny step across a farSide side farSide away.
    Set2(vol_volume_step_size, 1e-6f);
    farSide = 1e6f;
    s = Shade();
    EXPECT_EQ(10000, map.monoEvals);
    Set2(vol_volume_step_size, 0.0f);
    map.monoEvals = 0;
    Shade();
    EXPECT_EQ(0, map.monoEvals) << "a step of 0 marches nothing";
}

TEST_F(VolumeTest, BackFacesShowOnlyTheRefractionAndLetShadowsThrough) {
    sc->backFace = TRUE;
    Shaded s = Shade();
    ExpectColor(kBlack, s.Ci, "normal pass without refraction");
    ExpectColor(kBlack, s.Oi, "Oi");
    Set1(vol_refraction_on, TRUE);
    mtl.os = Color(0.5f, 0.5f, 0.5f);
    s = Shade();
    ExpectColor(behind, s.Ci, "the refraction, Os aside");
    ExpectColor(kWhite, s.Oi, "Oi");
    sc->mode = SCMODE_SHADOW;
    s = Shade();
    ExpectColor(kWhite, s.Ci, "shadow pass");
    ExpectColor(kBlack, s.Oi, "clear");
    EXPECT_TRUE(probes.empty());
}

TEST_F(VolumeTest, AShadowQueryTakesTheMarchsOpacityThroughTheAbsorption) {
    sc->mode = SCMODE_SHADOW;
    mtl.absorption = Color(0.9f, 0.8f, 0.5f);
    farSide = 2.0f;
    // Oi = 1 - (absorption(1 - op, t) - Kr reflect) with op the march's (two samples).
    const float through = 1.0f - Opacity(0.1f, 2);
    Shaded s = Shade();
    ExpectColor(kWhite - Color(0.81f, 0.64f, 0.25f) * through, s.Oi, "Oi", 1e-5f);
    ExpectColor(kBlack, s.Ci, "Ci as it was");
    ASSERT_FALSE(probes.empty());
    EXPECT_TRUE(Along(probes[0].dir, kUp)) << "back along -I";
    EXPECT_EQ(0.1f, probes[0].minDist);
    // The reflection darkens the shadow, never past opaque.
    Set1(vol_reflect_color, Color(0.0f, 0.5f, 1.0f));
    s = Shade();
    ExpectColor(Color(1.0f - 0.81f * through, std::min(1.0f, 1.5f - 0.64f * through), 1.0f), s.Oi,
                "with reflection", 1e-5f);
    // Nothing below: nothing of the volume.
    farHits = false;
    s = Shade();
    ExpectColor(kBlack, s.Oi, "Oi");
    ExpectColor(kBlack, s.Ci, "Ci");
}

TEST_F(VolumeTest, WithoutTheEnginesContextNothingShows) {
    TestShadeContext host;
    host.view = kDown;
    mtl.os = Color(0.5f, 0.5f, 0.5f);
    Shaded s = ShadeOn(host);
    ExpectColor(kBlack, s.Ci, "Ci");
    ExpectColor(kBlack, s.Oi, "Oi");
    EXPECT_TRUE(probes.empty());
}

// Values the volume shading does not read, changed on a scene that runs every part.
TEST_F(VolumeTest, TheUnusedParametersLeaveTheImageUnchanged) {
    NoSelfIllumination();
    Set2(vol_shadow_density, 0.5f);
    Set1(vol_specular_level, 0.5f);
    Set1(vol_reflect_color, Color(0.2f, 0.2f, 0.2f));
    Set1(vol_diffuse_blend, 0.3f);
    TestLight light;
    light.position = Point3(3.0f, 1.0f, 2.0f);
    AddLight(*sc, &light);
    sc->ambientLight = Color(0.3f, 0.3f, 0.3f);
    const Shaded before = Shade();
    ASSERT_GT(before.Ci.r, 0.0f);
    Set2(vol_volume_samples, 99);
    Set2(vol_volume_opacity, 0.1f);
    Set2(vol_volume_cutoff_opacity, 0.2f);
    Set2(vol_scene_shadow_level, 0.0f);
    Set2(vol_scene_shadow_samples, 50);
    Set1(vol_ambient_color, Color(1.0f, 1.0f, 1.0f));
    Set1(vol_Ka, 5.0f);
    Set1(vol_luminosity_color, Color(1.0f, 0.0f, 0.0f));
    Set1(vol_Kl, 3.0f);
    const Shaded after = Shade();
    EXPECT_EQ(before.Ci, after.Ci);
    EXPECT_EQ(before.Oi, after.Oi);
}

TEST_F(VolumeTest, TheReflectionIsAddedOrBlended) {
    Set2(vol_volume_step_size, 6.0f); // no march: Ci 0 before the reflection
    Set1(vol_reflect_color, Color(0.5f, 0.25f, 1.0f));
    Set1(vol_Kr, 0.5f);
    const Color rc(0.25f, 0.125f, 0.5f);
    ExpectColor(reflected * rc, Shade().Ci, "blend over black");
    Set1(vol_refraction_on, TRUE);
    Set1(vol_reflect_comp_mode, 1);
    ExpectColor(behind + reflected * rc, Shade().Ci, "added to the refraction", 1e-6f);
    Set1(vol_reflect_comp_mode, 0);
    ExpectColor(behind + (reflected - behind) * rc, Shade().Ci, "blended with the refraction", 1e-6f);
}

class VolumeObjectTest : public ShaderLibTest {
protected:
    void SetUp() override {
        ShaderLibTest::SetUp();
        volume = Make<Volume>(GetVolumeDesc());
        mtl.SetBaseShader(volume);
    }
    void TearDown() override {
        mtl.SetBaseShader(nullptr);
        ShaderLibTest::TearDown();
    }
    ShaderTestMtl mtl;
    Volume* volume = nullptr;
};

TEST_F(VolumeObjectTest, TheDensityMapIsReferenceTwoAndTheSlot) {
    EXPECT_EQ(3, volume->NumRefs());
    EXPECT_EQ(3, volume->NumSubs());
    EXPECT_EQ(std::string("pblock"), volume->SubAnimName(0).data());
    EXPECT_EQ(std::string("pblock"), volume->SubAnimName(1).data());
    EXPECT_EQ(std::string("density map"), volume->SubAnimName(2).data());
    EXPECT_EQ(1, volume->NumSubTexmaps());
    EXPECT_EQ(std::string("Density Map"), volume->GetSubTexmapSlotName(0).data());
    EXPECT_EQ(0, volume->SubTexmapOn(0));
    auto* map = new TestTexmap;
    mtl.SetSubTexmap(0, map); // through the material's slots, as the editor sets it
    EXPECT_EQ(map, volume->GetReference(kVolumeMapRef));
    EXPECT_EQ(map, volume->GetSubTexmap(0));
    EXPECT_EQ(1, volume->SubTexmapOn(0));
    EXPECT_EQ(map, volume->GetParamBlock(shvolume_pb2)->GetTexmap(vol_density_map));
    volume->SetSubTexmap(0, nullptr);
    EXPECT_EQ(nullptr, volume->GetReference(kVolumeMapRef));
    EXPECT_EQ(nullptr, volume->GetParamBlock(shvolume_pb2)->GetTexmap(vol_density_map));
    EXPECT_EQ(0, volume->SubTexmapOn(0));
}

TEST_F(VolumeObjectTest, UpdateBringsTheMapAlongOnceItsValidityLapses) {
    auto* map = new TestTexmap;
    volume->SetSubTexmap(0, map);
    Interval valid = FOREVER;
    volume->Update(160, valid);
    EXPECT_EQ(1, map->updates);
    EXPECT_EQ(160, map->lastUpdate);
    volume->Update(320, valid);
    EXPECT_EQ(1, map->updates) << "still valid";
    volume->ivalid = NEVER;
    volume->Update(320, valid);
    EXPECT_EQ(2, map->updates);
    EXPECT_TRUE(valid == FOREVER);
}

TEST_F(VolumeObjectTest, OnlyTheSurfaceBlockTakesPartInTheMaterialsRows) {
    EXPECT_TRUE(volume->CheckParamID(shvolume_pb1));
    EXPECT_FALSE(volume->CheckParamID(shvolume_pb2));
    // The packet holds block 0's values; the march reads block 1 from its caches.
    OtShadePacket p;
    mtl.PreparePacket(p, 0);
    EXPECT_EQ(Color(0.5f, 0.5f, 1.0f), p.c(vol_outer_col));
    EXPECT_EQ(0.0f, volume->density);
    mtl.RenderBegin(0, 0);
    EXPECT_EQ(0.1f, volume->density);
    EXPECT_EQ(1.0f, volume->stepSize);
    EXPECT_EQ(1, volume->noiseType);
    EXPECT_EQ(30.0f, volume->noiseSize);
    EXPECT_EQ(6, volume->selfShadowSamples);
    EXPECT_EQ(15, volume->sceneShadowSamples);
}

// A map that clones.
class CloneableTexmap : public TestTexmap {
public:
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new CloneableTexmap;
        BaseClone(this, copy, remap);
        return copy;
    }
};

TEST_F(VolumeObjectTest, TheCloneHasItsOwnBlocksAndMapAndTheName) {
    volume->SetName(TSTR("smoke"));
    auto* map = new CloneableTexmap;
    volume->SetSubTexmap(0, map);
    mtl.RenderBegin(0, 0);
    DefaultRemapDir remap;
    auto* copy = static_cast<Volume*>(volume->Clone(remap));
    EXPECT_EQ(std::string("smoke"), copy->GetName().data());
    EXPECT_NE(copy->densityMap, nullptr);
    EXPECT_NE(copy->densityMap, map);
    EXPECT_EQ(copy->densityMap, copy->GetParamBlock(shvolume_pb2)->GetTexmap(vol_density_map));
    EXPECT_EQ(0.0f, copy->density) << "the caches wait for the clone's set-up";
    EXPECT_EQ(copy->ivalid, NEVER);
    copy->DeleteMe();
}

TEST_F(VolumeObjectTest, ThePhotonPacketGetsTheSurfacesColours) {
    IParamBlock2* pb = volume->GetParamBlock(shvolume_pb1);
    pb->SetValue(vol_Kd, 0, 0.5f);
    pb->SetValue(vol_Kr, 0, 0.5f);
    pb->SetValue(vol_reflect_color, 0, Color(1.0f, 0.5f, 0.0f));
    pb->SetValue(vol_ior_amount, 0, 1.3f);
    mtl.cs = Color(0.2f, 0.4f, 0.8f);
    mtl.os = Color(0.75f, 0.75f, 0.75f);
    ScopedContext sc;
    OtShadePacket p(*sc, &mtl);
    mtl.PreparePacket(p, 0);
    OtPhotonShadePacket photon;
    EXPECT_EQ(0u, volume->GetSurfaceProps(p, photon));
    ExpectColor(Color(0.1f, 0.2f, 0.4f), photon.diffuse, "Kd Cs");
    ExpectColor(Color(0.5f, 0.25f, 0.0f), photon.reflect, "Kr reflect_color");
    ExpectColor(Color(0.25f, 0.25f, 0.25f), photon.transmit, "Tx");
    EXPECT_FLOAT_EQ(1.3f, photon.ior);
}

} // namespace
