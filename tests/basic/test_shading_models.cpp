// The Phong, Blinn and metal light loops against hand computations, on the host's context and
// the engine's, with the edge cases of each model.
#include <cmath>
#include <functional>
#include "tests/common/descriptor_errors.h"
#include "common/mathconst.h"
#include "shade_fixture.h"

using ostrel_testing::ScopedContext;

namespace {

// Checks the light loops by giving one shader known lights and parameters, calling Illum, and
// comparing the diffuse, specular and total light it leaves in the same parameter struct. A table
// of cases holds the hand-computed results and runs on both kinds of context, with the engine's
// light scales applied to the expected values. Separate tests cover the lookup of shaders by type,
// the Fresnel helpers, several lights, and inputs where the metal formula could divide by zero or
// overflow.
TEST(ShadingModels, DescriptorsAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST(ShadingModels, TableOfTypes) {
    rShader* phong = ShaderForType(1);
    // Types outside 1 to 3, tried here with 0 and 4, fall back to Phong.
    EXPECT_EQ(ShaderForType(0), phong);
    EXPECT_EQ(ShaderForType(4), phong);
    EXPECT_NE(ShaderForType(2), phong);
    EXPECT_NE(ShaderForType(3), phong);
    EXPECT_NE(ShaderForType(2), ShaderForType(3));
}

TEST(ShadingModels, ConductorFresnelAndExtinction) {
    // Rf 0.5: k = 2; head-on a conductor of index 1 reflects k^2 / (k^2 + 4).
    float k = ReflectanceToExtinction(0.5f);
    EXPECT_FLOAT_EQ(k, 2.0f);
    EXPECT_NEAR(ConductorFresnel(1.0f, k), 0.5f, 1e-6f);
    // cos 0.948683 by hand: Rs 0.513333, Rp 0.487015.
    EXPECT_NEAR(ConductorFresnel(0.948683f, 2.0f), 0.500174f, 2e-5f);
    // Solving the head-on formula for k gives k^2 = 4 Rf / (1 - Rf), which grows without bound
    // towards Rf = 1; at 0.9999 k is about 200.
    EXPECT_TRUE(std::isfinite(ReflectanceToExtinction(0.9999f)));
}

// N = +Z, V = -Z (looking straight at the point), the light at L = (0.6, 0, 0.8) of colour
// (1, 0.5, 0.25); N.L = d = 0.8. The material's defaults: glossiness 0.4 (exponent 16), level 0.5.
const Color kLightColor(1.0f, 0.5f, 0.25f);
// Unit length, since 0.36 + 0.64 = 1. The view points towards the surface, so the halfway vector
// is the normalized L - V = (0.6, 0, 1.8).
const Point3 kL(0.6f, 0.0f, 0.8f);

// Glossiness and exponent are separate inputs that must be kept in step by hand: 16 is 2 to the
// power 10 * 0.4. The metal expectations build their roughness from the glossiness, the Phong and
// Blinn ones use the exponent.
RayIllumParams BaseParams() {
    RayIllumParams p;
    p.specularLevel = 0.5f;
    p.glossiness = 0.4f;
    p.exponent = 16.0f;
    p.soften = 0.0f;
    p.baseColor = Grey(0.5f);
    p.normal = Point3(0.0f, 0.0f, 1.0f);
    p.view = Point3(0.0f, 0.0f, -1.0f);
    return p;
}

// The metal highlight at kL by hand: H = (0.316228, 0, 0.948683), c = l = e = 0.948683, G = 1.6
// (limited to 1), Rf = 0.5, k = 2, F = 0.500174, a = 1/0.9, q = 1/0.36.
float MetalSpecular(float level) {
    // The roughness is 1 - 0.4 = 0.6, hence q = 1 / 0.36, and a is 1 / 0.9 because c squared is
    // 0.9. D comes to about 0.401, so level 0.5 gives about 0.191; 0.15915494 is 1 / (2 pi).
    double c = 0.948683, q = 1.0 / 0.36, a = 1.0 / (c * c);
    double D = std::exp((1.0 - a) * q) * a * a * q * 0.15915494;
    return float(level * D * 1.0 / (1.0 + 0.05));
}
Color MetalTint() {
    // The share by which the tint moves from the base colour towards white: 0.000174 / 0.5 =
    // 0.000348, which turns grey 0.5 into 0.500174.
    float w = (0.500174f - 0.5f) / 0.5f;
    return Grey(0.5f) * (1.0f - w) + w;
}

struct ModelCase {
    const char* name;
    int type;
    // May be null for a case that runs on the base parameters; callers test it before the call.
    std::function<void(RayIllumParams&, FixedLight&)> setUp;
    // Expected sums before any light scale of the engine is applied.
    Color diffuse, specular, total;
};

// With the view straight down the normal, the mirrored direction is the normal itself, so the
// Phong cosine equals N.L = 0.8. Blinn takes N.H = 0.948683 with four times the exponent, 64.
// Metal keeps 1 - level of the diffuse, 0.8 * 0.5 = 0.4, down to none at level 2, and leaves the
// total black.
const ModelCase kModelCases[] = {
    {"phong", SHADE_PHONG, nullptr, kLightColor * 0.8f, kLightColor*(std::pow(0.8f, 16.0f) * 0.5f),
     kLightColor},
    {"blinn", SHADE_BLINN, nullptr, kLightColor * 0.8f, kLightColor*(std::pow(0.948683f, 64.0f) * 0.5f),
     kLightColor},
    {"metal", SHADE_METAL, nullptr, kLightColor * 0.4f, MetalTint() * kLightColor* MetalSpecular(0.5f),
     kBlack},
    {"phong level 0", SHADE_PHONG, [](RayIllumParams& p, FixedLight&) { p.specularLevel = 0.0f; },
     kLightColor * 0.8f, kBlack, kLightColor},
    {"blinn level 0", SHADE_BLINN, [](RayIllumParams& p, FixedLight&) { p.specularLevel = 0.0f; },
     kLightColor * 0.8f, kBlack, kLightColor},
    {"metal level 0 keeps the diffuse", SHADE_METAL,
     [](RayIllumParams& p, FixedLight&) { p.specularLevel = 0.0f; }, kLightColor * 0.8f, kBlack, kBlack},
    {"metal level 2 has no diffuse", SHADE_METAL,
     [](RayIllumParams& p, FixedLight&) { p.specularLevel = 2.0f; }, kBlack,
     MetalTint() * kLightColor* MetalSpecular(2.0f), kBlack},
    {"metal N.H = 0", SHADE_METAL,
     [](RayIllumParams& p, FixedLight& l) {
         // L - V is (1.2, 0, 0), at right angles to the normal. The light's stored N.L stays 0.8,
         // so the diffuse part remains and only the highlight goes.
         p.view = Point3(-0.6f, 0.0f, -0.8f);
         l.dir = Point3(0.6f, 0.0f, -0.8f); // H = +X
     },
     kLightColor * 0.4f, kBlack, kBlack},
    {"metal G <= 0", SHADE_METAL, [](RayIllumParams&, FixedLight& l) { l.NL = -0.5f; }, kBlack, kBlack,
     kBlack},
    {"metal seen from behind", SHADE_METAL,
     [](RayIllumParams& p, FixedLight&) { p.view = Point3(0.0f, 0.0f, 1.0f); }, kLightColor * 0.4f, kBlack,
     kBlack},
    {"bias 0.25 halves the diffuse", SHADE_PHONG, [](RayIllumParams& p, FixedLight&) { p.lightBias = 0.25f; },
     kLightColor * 0.4f, kLightColor*(std::pow(0.8f, 16.0f) * 0.5f), kLightColor},
    {"bias 0.75", SHADE_PHONG, [](RayIllumParams& p, FixedLight&) { p.lightBias = 0.75f; },
     kLightColor*(0.8f / ((1.0f / 0.75f - 2.0f) * 0.2f + 1.0f)), kLightColor*(std::pow(0.8f, 16.0f) * 0.5f),
     kLightColor},
    // d' = 0.05 under soften 0.1: h = 0.5, the cosine R.L = 1 becomes 0.75.
    {"soften", SHADE_PHONG,
     [](RayIllumParams& p, FixedLight& l) {
         p.soften = 0.1f;
         l.dir = Point3(0.0f, 0.0f, 1.0f);
         l.NL = 1.0f;
         // N.L stays 1 while the coefficient drops, which shows that the diffuse light and the
         // softening follow the coefficient.
         l.coef = 0.05f;
     },
     kLightColor * 0.05f, kLightColor*(std::pow(0.75f, 16.0f) * 0.5f), kLightColor},
    {"a light reaching only the turned normal", SHADE_PHONG,
     [](RayIllumParams&, FixedLight& l) {
         // Such a light gives no diffuse or specular light but still counts in the total for Phong
         // and Blinn; metal leaves it out there too.
         l.reaches = false;
         l.reachesTurned = true;
     },
     kBlack, kBlack, kLightColor},
    {"blinn light reaching only the turned normal", SHADE_BLINN,
     [](RayIllumParams&, FixedLight& l) {
         l.reaches = false;
         l.reachesTurned = true;
     },
     kBlack, kBlack, kLightColor},
    {"metal takes no turned light", SHADE_METAL,
     [](RayIllumParams&, FixedLight& l) {
         l.reaches = false;
         l.reachesTurned = true;
     },
     kBlack, kBlack, kBlack},
};

class ModelCases : public ::testing::TestWithParam<ModelCase> {};

// p is both input and result: Illum reads the surface from it and leaves the three sums in it, so
// a caller passes freshly made parameters.
void CheckModel(ShadeContext& sc, const ModelCase& c, RayIllumParams& p, const Color& diffuseScale,
                const Color& specularScale) {
    ShaderForType(c.type)->Illum(sc, p);
    EXPECT_TRUE(Near(c.diffuse * diffuseScale, p.diffuseLight, 1e-5f)) << "diffuse";
    EXPECT_TRUE(Near(c.specular * specularScale, p.specularLight, 1e-5f)) << "specular";
    EXPECT_TRUE(Near(c.total, p.totalLight)) << "total";
}

TEST_P(ModelCases, HostContext) {
    const ModelCase& c = GetParam();
    FixedLight light(kL, kLightColor, 0.8f, 0.8f);
    RayIllumParams p = BaseParams();
    if (c.setUp) c.setUp(p, light);
    TestShadeContext sc;
    sc.AddLight(&light);
    CheckModel(sc, c, p, kWhite, kWhite);
}

// The same on the engine's context, whose light scales multiply each contribution but not the
// total.
TEST_P(ModelCases, EngineContextWithScales) {
    const ModelCase& c = GetParam();
    FixedLight light(kL, kLightColor, 0.8f, 0.8f);
    RayIllumParams p = BaseParams();
    if (c.setUp) c.setUp(p, light);
    ScopedContext sc;
    ostrel_testing::AddLight(*sc, &light);
    // Different scales show a mix-up of the two: the plain Phong case expects a red diffuse of 0.8
    // * 0.5 = 0.4 while its red total stays 1.
    sc->diffuseLightScale = 0.5f;
    sc->specularLightScale = 0.25f;
    CheckModel(*sc, c, p, Grey(0.5f), Grey(0.25f));
}

INSTANTIATE_TEST_SUITE_P(Basic, ModelCases, ::testing::ValuesIn(kModelCases), CaseName<ModelCase>);

// Two lights add; a light the engine's list skips adds nothing, not even to the total.
TEST(ShadingModels, TwoLightsAndASkippedOne) {
    FixedLight first(kL, kLightColor, 0.8f, 0.8f);
    FixedLight second(Point3(0.0f, 0.0f, 1.0f), Grey(0.5f), 1.0f, 1.0f);
    for (int type : {SHADE_PHONG, SHADE_BLINN, SHADE_METAL}) {
        // The run with a single light is the baseline for both others: the skipped light must
        // change nothing, the second one must add exactly its own share.
        RayIllumParams both = BaseParams(), one = BaseParams(), skipped = BaseParams();
        TestShadeContext host;
        host.AddLight(&first);
        host.AddLight(&second);
        ShaderForType(type)->Illum(host, both);
        TestShadeContext single;
        single.AddLight(&first);
        ShaderForType(type)->Illum(single, one);
        ScopedContext engine;
        ostrel_testing::AddLight(*engine, &first);
        ostrel_testing::AddLight(*engine, &second, OSLIGHT_SKIP);
        ShaderForType(type)->Illum(*engine, skipped);

        EXPECT_TRUE(Near(one.diffuseLight, skipped.diffuseLight)) << type;
        EXPECT_TRUE(Near(one.specularLight, skipped.specularLight)) << type;
        EXPECT_TRUE(Near(one.totalLight, skipped.totalLight)) << type;
        // The second light along the normal: N.L = 1, R.L = 1, N.H = 1.
        float keep = type == SHADE_METAL ? 0.5f : 1.0f;
        EXPECT_TRUE(Near(one.diffuseLight + Grey(0.5f) * keep, both.diffuseLight)) << type;
        // Metal does not gather a total, so no sum is expected of it.
        if (type != SHADE_METAL) {
            EXPECT_TRUE(Near(kLightColor + Grey(0.5f), both.totalLight)) << type;
        }
        // The second light adds 0.5 (its colour) * 0.5 (the level) * 1 (the cosine 1 to any power)
        // = 0.25.
        if (type == SHADE_PHONG) {
            EXPECT_TRUE(Near(one.specularLight + Grey(0.25f), both.specularLight)) << type;
        }
    }
}

TEST(ShadingModels, MetalGlossinessOneTakesATinyRoughness) {
    FixedLight light(Point3(0.0f, 0.0f, 1.0f), kWhite, 1.0f, 1.0f);
    RayIllumParams p = BaseParams();
    p.glossiness = 1.0f;
    TestShadeContext sc;
    sc.AddLight(&light);
    ShaderForType(SHADE_METAL)->Illum(sc, p);
    // c = 1: D = q / (2 pi) with q = 1 / 0.00001^2; G = 2, limited to 1.
    double q = 1.0 / (1e-5 * 1e-5);
    // The highlight before the tint, about 7.6e8. Results this large are compared as a ratio, and
    // the ratio left over is the base colour, 0.5.
    float want = float(0.5 * q * 0.15915494 / 1.05);
    // The head-on tint: F = k^2 / (k^2 + 4) with k = 2 moves the grey 0.5 not at all.
    EXPECT_NEAR(p.specularLight.r / want, 0.5f, 1e-4f);
}

TEST(ShadingModels, MetalWhiteBaseStaysFinite) {
    FixedLight light(kL, kWhite, 0.8f, 0.8f);
    RayIllumParams p = BaseParams();
    // A reflectance of 1 makes 1 - Rf zero, which both the extinction and the tint divide by, so
    // it has to be limited before use.
    p.baseColor = kWhite;
    TestShadeContext sc;
    sc.AddLight(&light);
    ShaderForType(SHADE_METAL)->Illum(sc, p);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(p.specularLight[i]));
        EXPECT_GT(p.specularLight[i], 0.0f);
    }
}

// For a tiny positive N.H, a^2 overflows while the exponential is 0: the lobe tends to 0.
TEST(ShadingModels, MetalTinyHalfwayCosineGivesNoNaN) {
    FixedLight light(Point3(0.6f, 0.0f, -0.8f), kWhite, 0.5f, 0.5f);
    // The halfway vector is +X, so N.H is about the tilt and a about 1 / tilt^2. For 1e-10, a^2 is
    // 1e40, beyond the range of a float, and infinity times the vanished exponential would be NaN.
    // For 1e-3, a^2 is 1e12, which fits, and the exponential alone brings the lobe to 0.
    for (float tilt : {1e-19f, 1e-10f, 1e-3f}) {
        RayIllumParams p = BaseParams();
        p.normal = Normalize(Point3(tilt, 0.0f, 1.0f));
        p.view = Point3(-0.6f, 0.0f, -0.8f);
        p.glossiness = 0.9f;
        TestShadeContext sc;
        sc.AddLight(&light);
        ShaderForType(SHADE_METAL)->Illum(sc, p);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(p.specularLight[i])) << tilt;
            EXPECT_NEAR(p.specularLight[i], 0.0f, 1e-6f) << tilt;
        }
    }
}

} // namespace
