// The shading packet: sample set-up, the parameter table, the light loop on a two-light scene,
// the output, and the ray, absorption and Fresnel services.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include "fake_shader_mtl.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "ostrelcore/testing.h"
#include "support/otshadepacket.h"

namespace {

using namespace ostrel_testing;

// Sine and cosine of 45 degrees, about 0.7071068, the angle most set-ups below use.
const float s = std::sqrt(0.5f);

void ExpectColor(const Color& want, const Color& got, const char* what) {
    EXPECT_NEAR(want.r, got.r, 1e-5f) << what;
    EXPECT_NEAR(want.g, got.g, 1e-5f) << what;
    EXPECT_NEAR(want.b, got.b, 1e-5f) << what;
}

// A point at the origin facing +Z, seen from above, lit by an omni light straight above and a
// directional light at 45 degrees from +X.
class TwoLights : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // The last vector is the direction of view, pointing from the eye to the surface, hence
        // straight down for a point seen from above.
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
        sc->ambientLight = Color(0.1f, 0.1f, 0.1f);
        // The order of adding fixes the numbers sl_illum takes: 0 is the light above, 1 the
        // slanted one. The last two arguments are the diffuse and the specular weight.
        AddLight(*sc, above.get(), OSLIGHT_HIGHLIGHTS, 1.0f, 1.0f);
        AddLight(*sc, slanted.get(), OSLIGHT_HIGHLIGHTS, 0.5f, 2.0f);
    }
    // Engine settings outlive a single test, so they are cleared on the way out as well as on the
    // way in.
    void TearDown() override { ResetEngine(); }

    ScopedContext sc;
    // The context receives bare pointers through get(), so the fixture keeps the lights alive for
    // the whole test.
    std::unique_ptr<TestLight> above{TestLight::Omni(Point3(0, 0, 10), Color(1.0f, 0.5f, 0.25f))};
    // The vector is the way the light travels; the direction towards the light, as found in L, is
    // its unit opposite (0.7071, 0, 0.7071).
    std::unique_ptr<TestLight> slanted{TestLight::Directional(Point3(-1, 0, -1), Color(0.2f, 0.4f, 0.6f))};
    FakeShaderMtl mtl;
};

TEST_F(TwoLights, DiffuseIsTheLambertSumWithTheLightWeights) {
    OtShadePacket p;
    // The material has to be set before BeginOtShade, which reads its colours into the packet.
    p.SetMtl(&mtl);
    p.BeginOtShade(*sc);
    // d = 1 x (1, 0.5, 0.25) + 0.5 x cos 45 x (0.2, 0.4, 0.6)
    ExpectColor(Color(1.0707107f, 0.6414214f, 0.4621320f), p.diffuse(p.N), "diffuse");
    ExpectColor(Color(0.1f, 0.1f, 0.1f), p.ambient(), "ambient");
}

TEST_F(TwoLights, SpecularIsThePhongSumWithTheLightWeights) {
    OtShadePacket p;
    p.BeginOtShade(*sc);
    Point3 V = -p.I;
    // R = N; roughness 0.25: exponent 4; s = (1, 0.5, 0.25) + 2 x cos^4 45 x (0.2, 0.4, 0.6)
    ExpectColor(Color(1.1f, 0.7f, 0.55f), p.specular(p.N, V, 0.25), "specular");
    // The smaller the roughness the narrower the lobe: only the light along R stays.
    ExpectColor(Color(1.0f, 0.5f, 0.25f), p.specular(p.N, V, 0.001), "narrow");
    // The exponent is the reciprocal of the roughness, 4 for 0.25 and 1000 for 0.001, so 0 has no
    // finite exponent and is expected to give black.
    ExpectColor(Color(0.0f, 0.0f, 0.0f), p.specular(p.N, V, 0.0), "no roughness");
}

TEST_F(TwoLights, AShadowedLightIsSkipped) {
    // Changed after the light was added; it still counts because the context refers to this same
    // object.
    above->shadowed = true;
    OtShadePacket p;
    p.BeginOtShade(*sc);
    // What remains is the slanted light with diffuse weight 0.5 and cosine 0.7071, so red is 0.2 x
    // 0.3536 = 0.0707.
    ExpectColor(Color(0.2f, 0.4f, 0.6f) * (0.5f * s), p.diffuse(p.N), "diffuse");
    // The shadowed light leaves the record of the last light that reached the point.
    ASSERT_EQ(1, p.sl_illum(1, p.P, p.N, 1.5707963267948966));
    // The return value is the one sign of a refusal: Cl and L still hold the slanted light's
    // values, so a light loop must not read them after a 0.
    EXPECT_EQ(0, p.sl_illum(0, p.P, p.N, 1.5707963267948966));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f), p.Cl);
    EXPECT_NEAR(s, p.L.x, 1e-6f);
    // A context that receives no shadows sees the light again.
    sc->shadow = FALSE;
    EXPECT_EQ(1, p.sl_illum(0, p.P, p.N, 1.5707963267948966));
}

TEST_F(TwoLights, SlIllumDescribesTheLightItAccepts) {
    OtShadePacket p;
    p.BeginOtShade(*sc);
    ASSERT_EQ(2, p.lightCount);
    ASSERT_EQ(1, p.sl_illum(1, p.P, p.N, 1.5707963267948966));
    EXPECT_NEAR(s, p.L.x, 1e-6f);
    EXPECT_NEAR(s, p.L.z, 1e-6f);
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f), p.Cl);
    EXPECT_NEAR(s, p.NdotL, 1e-6f);
    EXPECT_NEAR(s, p.NdotLRaw, 1e-6f);
    EXPECT_EQ(0.5f, p.lightDiffuseWeight);
    EXPECT_EQ(2.0f, p.lightSpecularWeight);

    struct Case {
        int light;
        double halfAngle;
        int lit;
    };
    const Case cases[] = {
        {0, 0.3926990816987241, 1}, // straight above, inside a cone of 22.5 degrees
        {1, 0.3926990816987241, 0}, // 45 degrees off the normal
        {1, 0.7853981633974483, 1}, // exactly on the cone's edge
        {2, 1.5707963267948966, 0}, // no such light
        {-1, 1.5707963267948966, 0},
    };
    // A light that is not accepted leaves the record of the last one that was.
    int lastLit = 1; // the call above
    // The rows share one packet, so each refusal is checked against what earlier rows left. Row 0
    // is accepted and lastLit becomes 0; row 1 is refused and must still show weights 1 and 1; row
    // 2 brings back light 1 with 0.5 and 2, which the two invalid numbers must leave alone.
    for (const Case& c : cases) {
        EXPECT_EQ(c.lit, p.sl_illum(c.light, p.P, p.N, c.halfAngle)) << c.light << " " << c.halfAngle;
        if (c.lit) {
            lastLit = c.light;
        } else {
            EXPECT_EQ(lastLit == 0 ? 1.0f : 0.5f, p.lightDiffuseWeight) << c.light << " " << c.halfAngle;
            EXPECT_EQ(lastLit == 0 ? 1.0f : 2.0f, p.lightSpecularWeight);
            EXPECT_EQ(lastLit == 0 ? Color(1.0f, 0.5f, 0.25f) : Color(0.2f, 0.4f, 0.6f), p.Cl);
            EXPECT_NEAR(lastLit == 0 ? 1.0f : s, p.NdotL, 1e-6f);
            EXPECT_NEAR(lastLit == 0 ? 1.0f : s, p.NdotLRaw, 1e-6f);
            EXPECT_NEAR(lastLit == 0 ? 0.0f : s, p.L.x, 1e-6f);
        }
    }
}

TEST_F(TwoLights, SlIllumWorksForThePointItIsGivenAndMovesTheContextThere) {
    OtShadePacket p;
    p.BeginOtShade(*sc);
    Point3 beside(10.0f, 0.0f, 0.0f);
    ASSERT_EQ(1, p.sl_illum(0, beside, p.N, 1.5707963267948966));
    // From (10, 0, 0) the omni light at (0, 0, 10) lies at 45 degrees.
    EXPECT_NEAR(s, p.NdotL, 1e-6f);
    // The context is left at the given point when the call returns, so a caller that needs the old
    // position has to put it back.
    EXPECT_EQ(beside, sc->P());
}

TEST_F(TwoLights, HostContextsUseTheirOwnLights) {
    TestShadeContext host;
    host.AddLight(above.get());
    host.AddLight(slanted.get());
    // This constructor binds the context and the material in one step, with no separate SetMtl or
    // BeginOtShade.
    OtShadePacket p(host, &mtl);
    // A null engineContext marks a packet running on a host context; with an engine context both
    // pointers are set, to the same object.
    EXPECT_EQ(nullptr, p.engineContext);
    EXPECT_EQ(&host, p.hostContext);
    // Without a light list every light weighs 1.
    ExpectColor(Color(1.0f, 0.5f, 0.25f) + Color(0.2f, 0.4f, 0.6f) * s, p.diffuse(p.N), "diffuse");
}

TEST(ShadePacket, BeginReadsTheSampleAndTheMaterialAndKeepsTheValues) {
    ScopedContext sc;
    SetGeometry(*sc, Point3(1, 2, 3), Point3(0, 1, 0), Point3(0, -1, 0));
    sc->mode = SCMODE_SHADOW;
    Color indirect(0.1f, 0.0f, 0.0f);
    sc->SetDiffuseIndirectIllum(indirect);
    FakeShaderMtl mtl;
    mtl.cs = Color(0.9f, 0.8f, 0.7f);
    mtl.os = Color(1.0f, 0.25f, 0.0f);
    mtl.extraLight = Color(0.0f, 0.2f, 0.0f);
    mtl.absorb = Color(0.5f, 0.5f, 0.5f);
    OtShadePacket p;
    p.SetMtl(&mtl);
    // The fields set from here to lightBias must survive BeginOtShade, since they are set up once
    // and not per sample. Ci is made white to show that it, by contrast, is cleared.
    p.rowIndex[3] = 9;
    p.floatValues[9] = 2.0f;
    p.pass = 1;
    p.lightBias = 0.7f;
    p.Ci = Color(1.0f, 1.0f, 1.0f);
    p.BeginOtShade(*sc);
    EXPECT_EQ(sc.sc, p.engineContext);
    EXPECT_EQ(sc.sc, p.hostContext);
    EXPECT_EQ(Point3(1, 2, 3), p.P);
    EXPECT_EQ(Point3(0, 1, 0), p.N);
    EXPECT_EQ(Point3(0, -1, 0), p.I);
    EXPECT_EQ(1, p.shadowPass);
    EXPECT_EQ(mtl.cs, p.Cs);
    EXPECT_EQ(mtl.os, p.Os);
    // Transmission is the complement of opacity per channel: 1 - (1, 0.25, 0) = (0, 0.75, 1).
    EXPECT_EQ(Color(0.0f, 0.75f, 1.0f), p.Tx);
    // The sum of two sources: red comes from the context's indirect light and green from the
    // material's extra light.
    EXPECT_EQ(Color(0.1f, 0.2f, 0.0f), p.extraDiffuse);
    EXPECT_EQ(mtl.absorb, p.absorbColor);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), p.Ci);
    // Full opacity is the starting value, so a shader that leaves Oi alone ends up with no
    // transparency in the output.
    EXPECT_EQ(Color(1.0f, 1.0f, 1.0f), p.Oi);
    EXPECT_EQ(9, p.rowIndex[3]);
    EXPECT_EQ(1, p.pass);
    EXPECT_EQ(0.7f, p.lightBias);
}

TEST(ShadePacket, ParametersAreReadThroughTheRowIndexTable) {
    OtShadePacket p;
    EXPECT_EQ(0.5f, p.lightBias);
    // A read takes two steps, from parameter id to row and from row to value. Each table has a
    // half of 256 entries per pass, and the second half serves pass 1.
    p.rowIndex[5] = 7; // base shader parameter 5 is manager row 7
    p.colorValues[7] = Color(0.1f, 0.2f, 0.3f);
    p.floatValues[7] = 0.5f;
    p.rowIndex[256 + 5] = 3; // highlight shader parameter 5 is row 3
    // Row numbers count from the start of their own half: in pass 1, id 5 reads rowIndex[261],
    // finds 3, and takes the value at 256 + 3 = 259.
    p.colorValues[256 + 3] = Color(0.4f, 0.5f, 0.6f);
    p.floatValues[256 + 3] = 1.5f;
    // Rows run from 0 to 255 within a half, so 300 must give black and 0 and not a value from
    // somewhere else in the table.
    p.rowIndex[6] = 300; // a row beyond the table
    struct Case {
        int pass, id;
        Color c;
        float f;
    };
    const Color none(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {0, 5, Color(0.1f, 0.2f, 0.3f), 0.5f},
        {1, 5, Color(0.4f, 0.5f, 0.6f), 1.5f},
        {0, 4, none, 0.0f}, // unmapped
        {0, 6, none, 0.0f}, // row out of range
        {0, -1, none, 0.0f},
        {0, 256, none, 0.0f},
        {2, 5, none, 0.0f}, // no such pass
        {-1, 5, none, 0.0f},
    };
    for (const Case& c : cases) {
        // The pass alone picks the half, so the same id 5 gives 0.5 in pass 0 and 1.5 in pass 1.
        p.pass = c.pass;
        EXPECT_EQ(c.c, p.c(c.id)) << c.pass << " " << c.id;
        EXPECT_EQ(c.f, p.f(c.id)) << c.pass << " " << c.id;
    }
}

TEST(ShadePacket, EndWritesTheResultIntoTheContextsOutput) {
    TestShadeContext host;
    OtShadePacket p(host, nullptr);
    p.Ci = Color(0.2f, 0.3f, 0.4f);
    p.Oi = Color(1.0f, 0.5f, 0.0f);
    p.EndOtShade();
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f), host.out.c);
    // The context's output holds transparency where the packet holds opacity, so t is 1 - Oi per
    // channel.
    EXPECT_EQ(Color(0.0f, 0.5f, 1.0f), host.out.t);
}

class PacketRays : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // The clients must be on the material before a ray is asked for, as the packet traces
        // through them. They are made here and so released in TearDown.
        mtl.reflectClient = server()->CreateRayClient(2);
        mtl.refractClient = server()->CreateRayClient(2);
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(s, 0.0f, -s));
        // Stands in for the scene. The ray is recorded before `answer` is consulted, so misses are
        // counted too. A hit lies at distance 2, which the distance tests rely on, and is red for
        // reflection and green for other kinds.
        SetTraceFunction([this](const TestRay& ray, TestHit& hit) {
            rays.push_back(ray);
            if (!answer) return false;
            hit.color = ray.kind == OSTREL_RAY_REFLECTION ? Color(1.0f, 0.0f, 0.0f) : Color(0.0f, 1.0f, 0.0f);
            hit.dist = 2.0f;
            return true;
        });
        packet.SetMtl(&mtl);
        packet.BeginOtShade(*sc);
    }
    void TearDown() override {
        // Both clients go back to the server before the engine is reset.
        server()->ReleaseRayClient(mtl.reflectClient);
        server()->ReleaseRayClient(mtl.refractClient);
        ResetEngine();
    }
    OstrelRayServer* server() { return sc->GetManagement()->GetRayServer(); }

    ScopedContext sc;
    FakeShaderMtl mtl;
    OtShadePacket packet;
    std::vector<TestRay> rays;
    bool answer = true;
};

TEST_F(PacketRays, ReflectionAndRefractionGoThroughTheMaterialsClients) {
    EXPECT_EQ(Color(1.0f, 0.0f, 0.0f), packet.reflected_col(packet.I, packet.N, Color(0.5f, 0.5f, 0.5f), 0));
    // The last argument is the reach of the ray; 1e30 is far beyond the hit at 2, so distance
    // plays no part here.
    EXPECT_EQ(Color(0.0f, 1.0f, 0.0f), packet.refracted_col(packet.I, packet.N, 1.5f, 1.0f, 1e30f));
    ASSERT_EQ(2u, rays.size());
    EXPECT_EQ(mtl.reflectClient, rays[0].client);
    EXPECT_EQ(OSTREL_RAY_REFLECTION, rays[0].kind);
    EXPECT_EQ(Point3(0, 0, 0), rays[0].origin);
    EXPECT_NEAR(s, rays[0].dir.x, 1e-6f);
    EXPECT_NEAR(s, rays[0].dir.z, 1e-6f);
    EXPECT_EQ(mtl.refractClient, rays[1].client);
    EXPECT_EQ(OSTREL_RAY_REFRACTION, rays[1].kind);
    // Snell's law on entering: the sine 0.7071 divided by 1.5 is 0.4714, and the ray goes on
    // downwards.
    EXPECT_NEAR(s / 1.5f, rays[1].dir.x, 1e-6f);
    EXPECT_LT(rays[1].dir.z, 0.0f);
}

// A bumped normal need not be unit length: the mirror direction is the unit normal's.
TEST_F(PacketRays, ReflectionMirrorsAboutTheUnitNormal) {
    for (float length : {1.0f, 0.5f, 3.0f}) {
        rays.clear();
        // With a normal of length 3, the plain formula I - 2(I.N)N would give z = 17 x 0.7071 and
        // a ray almost straight up, so the normal has to be normalized first.
        packet.reflected_col(packet.I, packet.N * length, Color(1, 1, 1), 0);
        ASSERT_EQ(1u, rays.size());
        EXPECT_NEAR(s, rays[0].dir.x, 1e-6f) << length;
        EXPECT_NEAR(s, rays[0].dir.z, 1e-6f) << length;
    }
}

TEST_F(PacketRays, RefractionBendsTheViewRayWhicheverWayItIsGiven) {
    struct Case {
        const char* what;
        BOOL backFace;
        float dirX; // of the ray bent at 45 degrees: sin(45) / 1.5 entering, and no ray leaving (total
                    // internal reflection turns it back to the mirror direction)
    };
    const Case cases[] = {{"entering", FALSE, s / 1.5f}, {"leaving", TRUE, s}};
    for (const Case& c : cases) {
        // backFace decides whether the sine is divided or multiplied by the index. Leaving gives
        // 0.7071 x 1.5 = 1.06, above 1, so no refracted direction exists.
        sc->backFace = c.backFace;
        // The same line of sight as given, reversed and three times as long; each must produce the
        // same ray.
        for (Point3 V : {packet.I, -packet.I, packet.I * 3.0f}) {
            rays.clear();
            packet.refracted_col(V, packet.N, 1.5f, 1.0f, 1e30f);
            ASSERT_EQ(1u, rays.size()) << c.what;
            EXPECT_NEAR(c.dirX, rays[0].dir.x, 1e-6f) << c.what << " V.z " << V.z;
            // Compares the sign of z alone: down through the surface when entering, back up when
            // reflected inside.
            EXPECT_EQ(c.backFace ? 1.0f : -1.0f, rays[0].dir.z > 0.0f ? 1.0f : -1.0f) << c.what;
        }
    }
}

TEST_F(PacketRays, AMissSeesTheClientsEnvironment) {
    answer = false;
    mtl.reflectClient->SetEnvColor(0.3f, 0.2f, 0.1f);
    EXPECT_EQ(Color(0.3f, 0.2f, 0.1f), packet.reflected_col(packet.I, packet.N, Color(1, 1, 1), 0));
    TestTexmap env(AColor(0.5f, 0.5f, 1.0f, 1.0f));
    mtl.reflectClient->SetEnvMode(2);
    mtl.reflectClient->SetEnvMap(&env);
    mtl.reflectClient->SetEnvMapAmount(0.5f);
    // In mode 2 the map scaled by its amount is the whole answer, 0.5 x (0.5, 0.5, 1). The colour
    // set earlier adds nothing, or red would exceed 0.25.
    EXPECT_EQ(Color(0.25f, 0.25f, 0.5f), packet.reflected_col(packet.I, packet.N, Color(1, 1, 1), 0));
    // Without a client there is no environment.
    FakeShaderMtl bare;
    // The ray services follow the newly set material without another BeginOtShade.
    packet.SetMtl(&bare);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), packet.refracted_col(packet.I, packet.N, 1.5f, 1.0f, 1e30f));
}

TEST_F(PacketRays, RaysReachNoFurtherThanTheirDistance) {
    // The hit at 2 lies beyond the reach of 1 and counts as a miss, which shows the client's
    // environment, black as none was set.
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), packet.refracted_col(packet.I, packet.N, 1.5f, 1.0f, 1.0f));
}

TEST_F(PacketRays, ProbesAnswerHitsBetweenTheirDistances) {
    struct Case {
        float minDist, maxDist;
        int hit;
    };
    // With the hit at 2, a reach of 1.5 is too short and a minimum of 2.5 starts too late. The
    // last row shows that both limits are inclusive.
    const Case cases[] = {{0.0f, 10.0f, 1}, {0.0f, 1.5f, 0}, {2.5f, 10.0f, 0}, {2.0f, 2.0f, 1}};
    for (const Case& c : cases) {
        Point3 at;
        // A value no hit can have, so the 2 expected below must have been written by the probe.
        float dist = -1.0f;
        ULONG id = 0;
        EXPECT_EQ(c.hit, packet.ray_probe(packet.P, packet.I, c.minDist, c.maxDist, at, dist, id, 1))
            << c.minDist << " " << c.maxDist;
        if (c.hit) {
            EXPECT_EQ(2.0f, dist);
        }
        EXPECT_EQ(OSTREL_RAY_PROBE, rays.back().kind);
    }
}

TEST(ShadePacket, AbsorptionFollowsBeersLaw) {
    ScopedContext sc;
    OtShadePacket p;
    p.BeginOtShade(*sc);
    // Set after BeginOtShade, which takes this field from the material when there is one.
    p.absorbColor = Color(0.5f, 1.0f, 0.0f);
    const Color white(1.0f, 1.0f, 1.0f);
    struct Case {
        float dist;
        Color out;
    };
    // The factor per channel is the absorption colour to the power of the distance: 0.5 squared is
    // 0.25, and 1 stays 1. At distance 0 even the channel of 0 passes everything.
    const Case cases[] = {
        {2.0f, Color(0.25f, 1.0f, 0.0f)},
        {1.0f, Color(0.5f, 1.0f, 0.0f)},
        {0.5f, Color(std::sqrt(0.5f), 1.0f, 0.0f)},
        {0.0f, white},
    };
    for (const Case& c : cases)
        ExpectColor(c.out, p.absorption(white, c.dist), "distance");
    ExpectColor(Color(0.1f, 0.4f, 0.0f), p.absorption(Color(0.4f, 0.4f, 0.4f), 2.0f), "scaled");
    // Without a hit the distance is 1; with one, the hit's distance past the ray's start.
    ExpectColor(Color(0.5f, 1.0f, 0.0f), p.absorption(white), "no hit");
    IntersectionInfo hit;
    hit.dist = 3.0f;
    sc->isect = &hit;
    sc->rayStartDist = 1.0f;
    // The distance is 3 - 1 = 2, hence the same 0.25 as in the first row.
    ExpectColor(Color(0.25f, 1.0f, 0.0f), p.absorption(white), "hit");
    // `hit` is destroyed before the context, so the pointer to it is taken back first.
    sc->isect = nullptr;
}

TEST(Fresnel, IsTheDielectricTerm) {
    struct Case {
        Point3 view;
        BOOL backFace;
        float ior;
        float F;
    };
    // Head-on, the first row is ((1.5 - 1) / (1.5 + 1)) squared = 0.04, and equal indices reflect
    // nothing. Of the two leaving rows with index 1.5, the sine 0.7071 x 1.5 exceeds 1 and
    // reflects fully, while 0.4359 x 1.5 = 0.654 still lets light out.
    const Case cases[] = {
        {Point3(0, 0, -1), FALSE, 1.5f, 0.04f},
        {Point3(0, 0, -1), FALSE, 1.0f, 0.0f},
        {Point3(s, 0.0f, -s), FALSE, 1.5f, 0.0502399f},
        {Point3(s, 0.0f, -s), TRUE, 1.5f, 1.0f}, // leaving the glass beyond the critical angle
        {Point3(0.43589f, 0.0f, -0.9f), TRUE, 1.5f, 0.0463326f},
        // An index of 0 reflects everything, head-on too, entering or leaving.
        {Point3(0, 0, -1), FALSE, 0.0f, 1.0f},
        {Point3(0, 0, -1), TRUE, 0.0f, 1.0f},
        {Point3(s, 0.0f, -s), FALSE, 0.0f, 1.0f},
        {Point3(1, 0, 0), TRUE, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ScopedContext sc;
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), c.view);
        sc->backFace = c.backFace;
        // The free function and the packet's method are held to the same values, so the two cannot
        // drift apart.
        EXPECT_NEAR(c.F, fresnel(*sc, c.ior), 1e-5f) << c.ior << " " << c.backFace;
        OtShadePacket p;
        p.BeginOtShade(*sc);
        EXPECT_NEAR(c.F, p.fresnel(c.ior), 1e-5f) << c.ior << " " << c.backFace;
    }
}

TEST(ShadePacket, SubsurfaceLightMixesTheColoursByTheBlendBiasUnlessATestAnswers) {
    // The subsurface function belongs to the engine and not to the context, so one left over from
    // before would answer in place of the default.
    ResetEngine();
    ScopedContext sc;
    OtShadePacket p;
    p.BeginOtShade(*sc);
    // The normal has length 2 on purpose: the comparison with the recorded call shows that it is
    // handed on without being normalized.
    const Point3 I(0.0f, 0.6f, -0.8f), N(0.0f, 0.0f, 2.0f);
    const Color deep(0.8f, 0.2f, 0.0f), shallow(1.0f, 0.9f, 0.8f);
    // (shallow 0.75 + deep 0.25) x 2
    ExpectColor(Color(1.9f, 1.45f, 1.2f),
                p.subsurface_scatter(I, N, deep, shallow, 20.0f, 2.0f, 0.1f, 0.9f, 0.25f, 1, 12), "default");
    ExpectColor(Color(0.0f, 0.0f, 0.0f),
                p.subsurface_scatter(I, N, deep, shallow, 20.0f, 0.0f, 0.1f, 0.9f, 0.25f, 1, 12),
                "no amount");
    std::vector<SubsurfaceCall> calls;
    // Once installed, the function's colour is returned as it is, with neither the amount nor the
    // blend bias applied on top.
    SetSubsurfaceFunction([&](const SubsurfaceCall& c) {
        calls.push_back(c);
        return Color(0.125f, 0.25f, 0.5f);
    });
    ExpectColor(Color(0.125f, 0.25f, 0.5f),
                p.subsurface_scatter(I, N, deep, shallow, 20.0f, 2.0f, 0.1f, 0.9f, 0.25f, 1, 12), "answered");
    // One entry, since the two default calls came before the function was installed.
    ASSERT_EQ(calls.size(), 1u);
    const SubsurfaceCall& c = calls[0];
    EXPECT_EQ(c.I, I);
    EXPECT_EQ(c.N, N);
    EXPECT_EQ(c.deep, deep);
    EXPECT_EQ(c.shallow, shallow);
    EXPECT_EQ(c.thickness, 20.0f);
    EXPECT_EQ(c.amount, 2.0f);
    EXPECT_EQ(c.shallowPoint, 0.1f);
    EXPECT_EQ(c.deepPoint, 0.9f);
    EXPECT_EQ(c.blendBias, 0.25f);
    EXPECT_EQ(c.useLocalSettings, 1);
    EXPECT_EQ(c.localSampleRate, 12);
    EXPECT_EQ(c.sc, sc.sc);
    // Also drops the function that refers to the local `calls` before that vector goes away.
    ResetEngine();
    ExpectColor(Color(1.9f, 1.45f, 1.2f),
                p.subsurface_scatter(I, N, deep, shallow, 20.0f, 2.0f, 0.1f, 0.9f, 0.25f, 1, 12),
                "the engine's own again after a reset");
}

TEST(ShadePacket, MonoOfAMapIsEvaluatedAtTheGivenPointAndDirection) {
    ScopedContext sc;
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
    OtShadePacket p;
    p.BeginOtShade(*sc);
    TestTexmap map;
    Point3 seenP, seenV;
    // Runs inside eval_texmap_mono, so it sees the context as the map does, at the temporary point
    // and direction.
    map.colorFn = [&](ShadeContext& c) {
        seenP = c.P();
        seenV = c.V();
        return AColor(0.6f, 0.6f, 0.6f, 1.0f);
    };
    // The map's colour is an even grey, so the expected 0.6 does not depend on how the channels
    // are weighted.
    EXPECT_NEAR(0.6f, p.eval_texmap_mono(&map, Point3(1, 2, 3), Point3(1, 0, 0)), 1e-6f);
    EXPECT_EQ(Point3(1, 2, 3), seenP);
    EXPECT_EQ(Point3(1, 0, 0), seenV);
    // Unlike sl_illum, this call puts position and view direction back when it is done.
    EXPECT_EQ(Point3(0, 0, 0), sc->P());
    EXPECT_EQ(Point3(0, 0, -1), sc->V());
    // No map gives 0, so callers need not test the pointer themselves.
    EXPECT_EQ(0.0f, p.eval_texmap_mono(nullptr, p.P, p.I));
    p.set_baked_color(Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), p.baked_color());
}

} // namespace
