// Skin on the small engine scene (fixtures.h) against colours computed by hand (noise and the
// engine's deep scattering scripted): the bump, the oily and wet highlights, the subdermal lobes,
// the combine and the reflection; rays of class 6 and the lights the engine marks; the area
// sampling of the subdermal light; and the guards on wetness, pattern sizes, the wet highlight's
// base and the light list.
#include <cmath>
#include <functional>
#include <vector>
#include "fixtures.h"
#include "host/testing/noise.h"
#include "shaders/shading.h"
#include "shaders/skin.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kCs(0.5f, 0.25f, 1.0f);
const Color kDeep(0.02f, 0.01f, 0.005f); // the engine's deep scattering
const Point3 kUVW(0.3f, 0.6f, 0.9f);
// The third gradient of the cell noise: with cell_bump_amt 0.03 the bump (0.015, -0.0075, 0.003).
const Point3 kGradient(0.5f, -0.25f, 0.1f);
// A view at a grazing angle (N.V 0.28), where the wet reflection's weight passes 0.01.
const Point3 kGrazing(0.96f, 0.0f, -0.28f);

bool Finite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

// A light from a fixed direction that records where it was asked from and with which normal; a
// test may make it fail for some of its calls.
class RecordingLight : public LightDesc {
public:
    RecordingLight(Point3 dir, Color color) : dir(Normalize(dir)), color(color) {}
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& d, float& dot_nl, float& k) override {
        points.push_back(sc.P());
        normals.push_back(normal);
        d = dir;
        dot_nl = k = normal % dir;
        c = color;
        if (fails && fails(int(points.size()) - 1)) return FALSE;
        return dot_nl > 0.0f;
    }
    Point3 LightPosition() override { return dir * 100.0f; }
    Point3 dir;
    Color color;
    std::vector<Point3> points, normals;
    std::function<bool(int call)> fails;
};

class SkinTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        skin = Use<OtSkin>(GetOtSkinDesc());
        mtl.cs = kCs;
        mtl.UpdateNow();
        pb = Block();
        // The subdermal probes aim at the lights' positions, far along their directions.
        key->position = kKeyL * 100.0f;
        fill->position = kFillL * 100.0f;
        SetUVW(*sc, kUVW);
        noise.noise3 = [](const Point3&) { return 0.25f; };
        noise.cell = [this](const NoiseCall& call, float* dist, int* ids, Point3* grads) {
            for (int k = 0; k < call.n; ++k) {
                dist[k] = 0.1f * float(k + 1);
                if (ids) ids[k] = k;
                if (grads) grads[k] = k == 2 ? gradient : Point3(9.0f, 9.0f, 9.0f);
            }
        };
        SetSubsurfaceFunction([this](const SubsurfaceCall& call) {
            deepCalls.push_back(call);
            return kDeep;
        });
    }
    // A shade whose packet values the test may change after the material put them in.
    Shaded ShadePoked(const std::function<void(OtShadePacket&)>& poke) {
        mtl.RenderBegin(0, 0);
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        p.lightBias = mtl.lightBias;
        poke(p);
        skin->ShadeAndEnd(p);
        return {p.Ci, p.Oi};
    }
    static void SetFloat(OtShadePacket& p, ParamID id, float v) { p.floatValues[p.rowIndex[id]] = v; }

    OtSkin* skin = nullptr;
    IParamBlock2* pb = nullptr;
    NoiseScript noise;
    Point3 gradient = kGradient;
    std::vector<SubsurfaceCall> deepCalls;
};

// Computed by hand step by step (in double precision) for the defaults with reflections on:
// wetness 0.2, oiliness 0.5, subdermal colour (0.345, 0.04, 0), its intensity 0.5, cs_blend 0.5.
TEST_F(SkinTest, EveryTermOfTheSample) {
    pb->SetValue(skin_reflections_on, 0, TRUE);
    struct Case {
        const char* what;
        Point3 I;
        float bias;
        Color ci;
        int reflections;
    };
    const Case cases[] = {
        {"grazing: with the wet reflection", kGrazing, 0.5f, Color(0.7560209f, 0.4397700f, 0.9186824f), 1},
        {"light bias 0.25: a full cosine biased to 0.5", kGrazing, 0.25f,
         Color(0.6495735f, 0.3443003f, 0.9327033f), 1},
        {"the scene's view: the reflection's weight stays below 0.01", kView, 0.5f,
         Color(0.7048316f, 0.3995750f, 0.9019220f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), c.I);
        mtl.lightBias = c.bias;
        rays.clear();
        deepCalls.clear();
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 2e-5f);
        ExpectColor(kWhite, s.Oi, "Oi");
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.reflections);
        ASSERT_EQ(deepCalls.size(), 1u);
    }
    // What the noise and the engine were asked: the swirl at uvw / 20, the cells at
    // uvw / 0.05 x (0.25 x 0.35 + 0.65), the deep scattering about the bumped normal.
    const std::vector<NoiseCall> swirl = noise.Calls(NoiseCall::kNoise3);
    ASSERT_FALSE(swirl.empty());
    EXPECT_NEAR(swirl[0].p.x, 0.015f, 1e-7f);
    EXPECT_NEAR(swirl[0].p.z, 0.045f, 1e-7f);
    const std::vector<NoiseCall> cells = noise.Calls(NoiseCall::kFractalCell);
    ASSERT_FALSE(cells.empty());
    EXPECT_NEAR(cells[0].p.x, 6.0f * 0.7375f, 1e-5f);
    EXPECT_NEAR(cells[0].p.y, 12.0f * 0.7375f, 1e-5f);
    EXPECT_EQ(cells[0].iterations, 1.0f);
    EXPECT_EQ(cells[0].lacunarity, 0.5f);
    EXPECT_EQ(cells[0].n, 3);
    EXPECT_TRUE(cells[0].ids && cells[0].grads);
    EXPECT_EQ(cells[0].gradStep, 0.5f);
    const SubsurfaceCall& deep = deepCalls[0];
    EXPECT_EQ(deep.I, kView);
    EXPECT_NEAR(deep.N.x, 0.015f, 1e-7f);
    EXPECT_NEAR(deep.N.z, 1.003f, 1e-6f);
    ExpectColor(Color(0.345f, 0.04f, 0.0f), deep.deep, "deep colour");
    ExpectColor(Color(0.345f, 0.04f, 0.0f), deep.shallow, "shallow colour");
    EXPECT_FLOAT_EQ(deep.thickness, 5.0f);
    EXPECT_FLOAT_EQ(deep.amount, 1.0f);
    EXPECT_EQ(deep.shallowPoint, 0.0f);
    EXPECT_EQ(deep.deepPoint, 1.0f);
    EXPECT_EQ(deep.blendBias, 0.5f);
    EXPECT_EQ(deep.useLocalSettings, 0);
    EXPECT_EQ(deep.localSampleRate, 10);
}

// On rays of class 6 only the diffuse light (over the unbumped normal), the extra light and the
// ambient term remain.
TEST_F(SkinTest, RaysOfClassSixSeeOnlyTheDiffuseLight) {
    pb->SetValue(skin_reflections_on, 0, TRUE);
    pb->SetValue(skin_ambient_color, 0, Color(1.0f, 1.0f, 1.0f));
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    sc->rayClass = 6;
    Shaded s = Shade();
    ExpectColor(kCs * (kLit + kExtra) + kAmbient, s.Ci, "Ci", 1e-5f);
    EXPECT_TRUE(noise.Calls(NoiseCall::kNoise3).empty()) << "no bump";
    EXPECT_TRUE(noise.Calls(NoiseCall::kFractalCell).empty()) << "no bump";
    EXPECT_TRUE(deepCalls.empty()) << "no deep scattering";
    EXPECT_TRUE(rays.empty()) << "no reflection";
}

// A light the engine marks (flag 1 or 8 of its record) or a context that wants diffuse only
// switches the highlights, the subdermal term and the reflection off for that light and every
// later one; the bump and the deep scattering stay.
TEST_F(SkinTest, AMarkedLightEndsTheDetailForItselfAndTheLightsAfterIt) {
    pb->SetValue(skin_reflections_on, 0, TRUE);
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    // Diffuse only over Nb = N + (0.015, -0.0075, 0.003): N.L 0.8114 and 0.5958.
    const Color diffuseOnly =
        kCs * (kKeyColor * 0.8114f + kFillColor * (0.5958f * kFillDiffuse) + kExtra) + kDeep;
    struct Case {
        const char* what;
        ULONG keyFlags, fillFlags;
        int contextDiffuseOnly;
        Color ci;
        int reflections;
    };
    const Case cases[] = {
        {"none", OSLIGHT_HIGHLIGHTS, OSLIGHT_HIGHLIGHTS, 0, Color(0.7560209f, 0.4397700f, 0.9186824f), 1},
        {"the first light, flag 8", OSLIGHT_HIGHLIGHTS | 0x8, OSLIGHT_HIGHLIGHTS, 0, diffuseOnly, 0},
        {"the first light, flag 1", OSLIGHT_SKIP, OSLIGHT_HIGHLIGHTS, 0, diffuseOnly, 0},
        {"diffuse only", OSLIGHT_HIGHLIGHTS, OSLIGHT_HIGHLIGHTS, 1, diffuseOnly, 0},
        {"the second light, flag 8", OSLIGHT_HIGHLIGHTS, OSLIGHT_HIGHLIGHTS | 0x8, 0,
         Color(0.7412275f, 0.4268942f, 0.9680397f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sc->lightList->entries[0].flags = c.keyFlags;
        sc->lightList->entries[1].flags = c.fillFlags;
        sc->diffuseOnly = c.contextDiffuseOnly;
        rays.clear();
        deepCalls.clear();
        ExpectColor(c.ci, Shade().Ci, "Ci", 2e-5f);
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.reflections);
        EXPECT_EQ(deepCalls.size(), 1u);
    }
}

// A light without a record in the engine's list, or a context without a list, counts as unmarked
// (and the engine lights it with weights 1): the same as a record with weights 1 and no marks.
TEST_F(SkinTest, ALightWithoutARecordCountsUnmarked) {
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    pb->SetValue(skin_reflections_on, 0, TRUE);
    sc->lightList->entries[1].diffuseWeight = sc->lightList->entries[1].specularWeight = 1.0f;
    const Color full = Shade().Ci;
    ExpectColor(Color(0.8215259f, 0.4902499f, 1.1646761f), full, "weights 1", 2e-5f);
    OstrelLightList shortList;
    shortList.entries.push_back(sc->lightList->entries[0]);
    OstrelLightList* own = sc->lightList;
    sc->lightList = &shortList;
    ExpectColor(full, Shade().Ci, "no record for the second light", 1e-6f);
    sc->lightList = nullptr;
    ExpectColor(full, Shade().Ci, "no light list", 1e-6f);
    sc->lightList = own;
}

// With illum_samples above 1 the subdermal light of each light is the mean over jittered points
// in a square of side illum_radius about P in the surface's plane, each probe aimed at the light;
// then P is probed once more (aimed) and lit over the bumped normal. With 1 sample, or without an
// engine context, P alone is probed.
TEST_F(SkinTest, TheSubdermalLightIsSampledOverASquareOfTheIllumRadius) {
    RecordingLight light(kKeyL, kKeyColor);
    ScopedContext one;
    SetGeometry(*one, Point3(1.0f, 2.0f, 0.0f), Point3(0, 0, 1), kView);
    AddLight(*one, &light);
    pb->SetValue(skin_illum_radius, 0, 4.0f);
    const Point3 P(1.0f, 2.0f, 0.0f);
    for (int samples : {1, 16}) {
        SCOPED_TRACE(samples);
        pb->SetValue(skin_illum_samples, 0, samples);
        light.points.clear();
        light.normals.clear();
        ShadeOn(*one);
        const int probes = samples > 1 ? samples + 1 : 1;
        ASSERT_EQ(int(light.points.size()), probes + 1);
        bool spread = false;
        for (int k = 0; k < probes; ++k) {
            const Point3 at = light.points[size_t(k)];
            EXPECT_EQ(at.z, 0.0f) << k;
            EXPECT_LE(std::fabs(at.x - P.x), 2.0f) << k;
            EXPECT_LE(std::fabs(at.y - P.y), 2.0f) << k;
            spread = spread || at != P;
            const Point3 aim = Normalize(light.LightPosition() - at);
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(light.normals[size_t(k)][j], aim[j], 1e-6f) << k;
        }
        EXPECT_EQ(spread, samples > 1) << "jittered points";
        EXPECT_EQ(light.points[size_t(probes - 1)], P) << "P probed last";
        EXPECT_EQ(light.points[size_t(probes)], P);
        EXPECT_NEAR(light.normals[size_t(probes)].x, 0.015f, 1e-7f) << "the bumped normal";
        EXPECT_EQ(one->P(), P) << "the context's point back at P";
    }
    // The host's renderers have no engine context: no sampling.
    TestShadeContext host;
    host.point = P;
    host.view = kView;
    host.AddLight(&light);
    light.points.clear();
    Shaded s = ShadeOn(host);
    EXPECT_EQ(light.points.size(), 2u);
    EXPECT_TRUE(Finite(s.Ci));
    EXPECT_GT(Mean(s.Ci), 0.0f);
}

// The sampled light is the mean of what the jittered probes see, with the light weights of the
// last probe that saw the light: one unlit probe out of 16 (the last one) takes away a sixteenth
// of the subdermal term, not all of it.
TEST_F(SkinTest, TheSampledLightIsTheMeanOfTheLitProbes) {
    RecordingLight light(kKeyL, kKeyColor);
    ScopedContext one;
    SetGeometry(*one, Point3(0, 0, 0), Point3(0, 0, 1), kView);
    AddLight(*one, &light);
    pb->SetValue(skin_illum_samples, 0, 16);
    auto ShadeWith = [&](std::function<bool(int)> fails) {
        light.points.clear();
        light.fails = std::move(fails);
        return ShadeOn(*one).Ci;
    };
    const Color all = ShadeWith(nullptr);
    const Color none = ShadeWith([](int call) { return call < 16; });
    const Color lastUnlit = ShadeWith([](int call) { return call == 15; });
    ExpectColor(all - (all - none) * (1.0f / 16.0f), lastUnlit, "15 of 16", 1e-6f);
    EXPECT_GT(Mean(all - none), 0.005f) << "the subdermal term shows";
    pb->SetValue(skin_illum_samples, 0, 1);
    ExpectColor(all, ShadeWith(nullptr), "one probe at P sees what 16 lit probes see", 1e-6f);
}

TEST_F(SkinTest, AWetnessOfOneIsTakenAsJustBelowOne) {
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    pb->SetValue(skin_reflections_on, 0, TRUE);
    const Shaded clamped = ShadePoked([](OtShadePacket& p) { SetFloat(p, skin_wetness, 0.999999f); });
    const Shaded one = ShadePoked([](OtShadePacket& p) { SetFloat(p, skin_wetness, 1.0f); });
    EXPECT_TRUE(Finite(one.Ci));
    ExpectColor(clamped.Ci, one.Ci, "Ci");
}

// Once the specular sum's mean reaches 1 the diffuse and subdermal light no longer shows: Cs
// changes nothing.
TEST_F(SkinTest, ABrightSpecularHidesWhatLiesBeneath) {
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    for (float specular : {1.0f, 30.0f}) {
        SCOPED_TRACE(specular);
        pb->SetValue(skin_specular_color, 0, Color(specular, specular, specular));
        pb->SetValue(skin_oiliness, 0, specular > 1.0f ? 10.0f : 0.5f);
        mtl.cs = kCs;
        const Color first = Shade().Ci;
        mtl.cs = Color(0.1f, 0.9f, 0.2f);
        const Color second = Shade().Ci;
        if (specular > 1.0f) {
            ExpectColor(first, second, "only the specular");
        } else {
            EXPECT_GT(std::fabs(first.g - second.g), 0.1f);
        }
    }
}

// Sizes of 0 (the ranges allow them) count as 0.001.
TEST_F(SkinTest, PatternSizesOfZeroCountAsATinyOne) {
    pb->SetValue(skin_cell_size, 0, 0.0f);
    pb->SetValue(skin_swirl_size, 0, 0.0f);
    EXPECT_TRUE(Finite(Shade().Ci));
    const std::vector<NoiseCall> swirl = noise.Calls(NoiseCall::kNoise3);
    const std::vector<NoiseCall> cells = noise.Calls(NoiseCall::kFractalCell);
    ASSERT_EQ(swirl.size(), 1u);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(swirl[0].p.y, 600.0f, 1e-3f);
    EXPECT_NEAR(cells[0].p.y, 600.0f * 0.7375f, 1e-2f);
}

// A bump that tips the specular normal away from the half vector while the bumped normal still
// faces it: the wet highlight's base Ns.H is negative, and a power of wetness x 150 = 31.5 of it
// would be no number.
TEST_F(SkinTest, AWetHighlightBehindTheSpecularNormalIsNone) {
    gradient = Point3(0.0f, 0.0f, -50.0f); // bump (0, 0, -1.5): Nb = (0, 0, -0.5)
    key->direction = -Point3(0.28f, 0.0f, -0.96f);
    fill->shadowed = true;
    pb->SetValue(skin_wetness, 0, 0.21f);
    const Shaded s = Shade();
    EXPECT_TRUE(Finite(s.Ci));
    EXPECT_GT(Mean(s.Ci), 0.0f);
}

TEST_F(SkinTest, TheSwitchesTakeEffectAtTheNextRenderSetUp) {
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), kGrazing);
    Shade();
    pb->SetValue(skin_reflections_on, 0, TRUE);
    rays.clear();
    ShadeWithoutSetUp(*sc);
    EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), 0);
    Shade();
    EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), 1);
    EXPECT_EQ(skin->reflectionsOn, 1);
}

// Before any render set-up the caches are empty: no subdermal term, no deep scattering.
TEST_F(SkinTest, ANewSkinShadesWithoutSubdermalOrDeepScattering) {
    const Shaded s = ShadeWithoutSetUp(*sc);
    EXPECT_TRUE(deepCalls.empty());
    EXPECT_TRUE(Finite(s.Ci));
}

TEST_F(SkinTest, TheShadowPassIsTheOpacity) {
    sc->mode = SCMODE_SHADOW;
    mtl.os = Color(0.25f, 0.5f, 0.75f);
    Shaded s = Shade();
    ExpectColor(mtl.os, s.Oi, "Oi");
    EXPECT_TRUE(noise.Calls().empty());
    EXPECT_TRUE(deepCalls.empty());
}

TEST_F(SkinTest, SurfacePropertiesAreTheDiffuseColour) {
    pb->SetValue(skin_Kd, 0, 0.5f);
    mtl.RenderBegin(0, 0);
    OtShadePacket p(*sc, &mtl);
    mtl.PreparePacket(p, 0);
    OtPhotonShadePacket photon;
    const Color untouched(9.0f, 9.0f, 9.0f);
    photon.reflect = photon.transmit = untouched;
    EXPECT_EQ(skin->GetSurfaceProps(p, photon), 0u);
    ExpectColor(kCs * 0.5f, photon.diffuse, "diffuse");
    ExpectColor(untouched, photon.reflect, "reflection");
    ExpectColor(untouched, photon.transmit, "transmission");
}

} // namespace
