// The engine path: the protocol's passes, OsEvalBRDF with the engine's lighting client and ray
// clients, the diffuse-only cut, photons, the bump, and a material without engine clients.
#include <cmath>
#include <cstring>
#include "shade_fixture.h"

using ostrel_testing::CallLog;
using ostrel_testing::ScopedContext;
using ostrel_testing::Settings;

namespace {

// The fixture adds a context that faces the surface squarely, with the normal along +Z. Many
// expected values rest on that normal. The context belongs to one test, the engine's settings to
// all of them.
class EngineShadeTest : public ShadeTest {
protected:
    void SetUp() override {
        ShadeTest::SetUp();
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f),
                                    Point3(0.0f, 0.0f, -1.0f));
    }
    void TearDown() override {
        // The settings and the trace function are shared by all tests, so what a test changed must
        // be undone here or the next one would start with it.
        ostrel_testing::ResetEngine();
        ShadeTest::TearDown();
    }
    // Shades the fixture's context again on each call. Changes a test made to the context or the
    // settings stay in force from one call to the next.
    Color ShadeColor() {
        mtl->Shade(*sc);
        return sc->out.c;
    }
    // Rays of the kind see colour.
    static void SceneAnswers(int kind, Color colour) {
        // The lambda captures by value, because it is called later, when this function's arguments
        // are gone. Rays of another kind answer false and count as seeing nothing.
        ostrel_testing::SetTraceFunction(
            [kind, colour](const ostrel_testing::TestRay& ray, ostrel_testing::TestHit& hit) {
                if (ray.kind != kind) return false;
                hit.color = colour;
                return true;
            });
    }
    ScopedContext sc;
};

TEST_F(EngineShadeTest, NormalPassAnswersTheBumpedNormalAndPutsItBack) {
    sc->normalPass = 1;
    // The pass maps each component n to (n + 1) / 2, so the plain normal (0, 0, 1) becomes (0.5,
    // 0.5, 1).
    EXPECT_TRUE(Near(Color(0.5f, 0.5f, 1.0f), ShadeColor()));
    SlotMap* bump = PutMap(slot_bump, AColor(0.0f, 0.0f, 0.0f, 1.0f));
    bump->perturb = Point3(0.5f, 0.0f, 0.0f);
    Refresh();
    // The map's offset is added to the normal and the sum normalized: about (0.447, 0, 0.894),
    // which gives the colour (0.724, 0.5, 0.947).
    Point3 bent = Normalize(Point3(0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(Near(Color((bent.x + 1) * 0.5f, 0.5f, (bent.z + 1) * 0.5f), ShadeColor()));
    // Compared exactly: the bent normal serves the pass only, and whoever uses the context next
    // finds the old one.
    EXPECT_EQ(Point3(0.0f, 0.0f, 1.0f), sc->Normal());
}

TEST_F(EngineShadeTest, PhotonPassOrsTheFlags) {
    mtl->photonShader = GetNewOsStdPhotonShader(0, nullptr, nullptr, nullptr, nullptr);
    sc->photonPass = 1;
    // A bit that the photon shader does not answer. It must still be there afterwards, which shows
    // that the answer is added and not assigned.
    sc->photonFlags = 0x40;
    Settings().photonFlags = PHOTON_STORED | PHOTON_DIFFUSE;
    mtl->Shade(*sc);
    EXPECT_EQ(0x40u | PHOTON_STORED | PHOTON_DIFFUSE, sc->photonFlags);
    EXPECT_EQ(1, sc->photonShaded);
}

// Without photon shader a photon is absorbed and the packet stays as it came.
TEST_F(EngineShadeTest, PhotonWithoutPhotonShaderIsAbsorbed) {
    PutMap(slot_diffuse, AColor(1.0f, 0.0f, 0.0f, 1.0f));
    Refresh();
    // This is a reference to the context's own packet, so the state to compare with has to be
    // copied before the call.
    OtPhotonShadePacket& packet = sc->photonPacket;
    packet.sc = sc.sc;
    // The packet gets values that differ from zero and from the material's, so any write to it
    // would show.
    packet.word1 = 7;
    packet.diffuse = Grey(0.3f);
    packet.ior = 2.0f;
    OtPhotonShadePacket before = packet;
    EXPECT_EQ(PHOTON_ABSORBED, mtl->OsPhotonShade(packet));
    EXPECT_EQ(before.word1, packet.word1);
    EXPECT_EQ(before.diffuse, packet.diffuse);
    EXPECT_EQ(before.reflect, packet.reflect);
    EXPECT_EQ(before.transmit, packet.transmit);
    EXPECT_EQ(before.ior, packet.ior);
    // The same answer by way of Shade(), which hands it on in the context's flags.
    sc->photonPass = 1;
    mtl->Shade(*sc);
    EXPECT_EQ(PHOTON_ABSORBED, sc->photonFlags);
}

TEST_F(EngineShadeTest, PhotonShade) {
    mtl->photonShader = GetNewOsStdPhotonShader(0, nullptr, nullptr, nullptr, nullptr);
    mtl->SetDiffuse(Grey(0.5f), 0);
    mtl->SetReflect(Grey(0.2f), 0);
    mtl->SetTransparency(Grey(0.4f), 0);
    mtl->SetIOR(1.3f, 0);
    PutMap(slot_diffuse, AColor(1.0f, 0.0f, 0.0f, 1.0f));
    PutMap(slot_reflect, AColor(0.0f, 1.0f, 0.0f, 1.0f));
    PutMap(slot_transparency, AColor(0.0f, 0.0f, 1.0f, 1.0f));
    // A black map on the index: if it were applied, the index would leave 1.3.
    PutMono(slot_ior, 0.0f);
    Refresh();
    OtPhotonShadePacket& packet = sc->photonPacket;
    packet.sc = sc.sc;
    for (int prevent : {0, 1}) {
        // word1 is the opposite of this switch: 1 while internal reflections are allowed, 0 once
        // they are prevented.
        mtl->SetPreventInternalReflections(prevent);
        EXPECT_EQ(PHOTON_STORED, mtl->OsPhotonShade(packet));
        EXPECT_EQ(prevent ? 0u : 1u, packet.word1) << prevent;
    }
    // The maps replace the colours fully: the grey 0.5 of Diffuse leaves no trace in the red.
    EXPECT_TRUE(Near(Color(1.0f, 0.0f, 0.0f), packet.diffuse));
    EXPECT_TRUE(Near(Color(0.0f, 1.0f, 0.0f), packet.reflect));
    EXPECT_TRUE(Near(Color(0.0f, 0.0f, 1.0f), packet.transmit));
    EXPECT_FLOAT_EQ(1.3f, packet.ior) << "the index is not mapped";
    // With maps off in the context the packet gets the plain parameters. The values from the last
    // call are overwritten, not blended.
    sc->doMaps = FALSE;
    mtl->OsPhotonShade(packet);
    EXPECT_TRUE(Near(Grey(0.5f), packet.diffuse));
    EXPECT_TRUE(Near(Grey(0.2f), packet.reflect));
    EXPECT_TRUE(Near(Grey(0.4f), packet.transmit));
    // The packet is filled only after the shader has let the photon through, so the 9 put in here
    // must survive.
    Settings().photonAbsorbed = 1;
    packet.word1 = 9;
    EXPECT_EQ(PHOTON_ABSORBED, mtl->OsPhotonShade(packet));
    EXPECT_EQ(9u, packet.word1) << "an absorbed photon goes no further";
    std::vector<std::string> log = CallLog(mtl->photonShader);
    EXPECT_EQ("PhotonAbsorbed()", log.back());
}

TEST_F(EngineShadeTest, ShadowRays) {
    mtl->SetTransparency(Grey(0.5f), 0);
    mtl->SetReflect(Grey(0.2f), 0);
    Refresh();
    sc->mode = SCMODE_SHADOW;
    // White beforehand, so the black that follows must have been written by the shading.
    sc->out.t = kWhite;
    mtl->Shade(*sc);
    EXPECT_TRUE(Near(kBlack, sc->out.t)) << "transparent shadows off";
    mtl->SetTransparentShadows(1);
    mtl->Shade(*sc);
    // The transparency is reduced by what is reflected: 0.5 x (1 - 0.2) = 0.4.
    EXPECT_TRUE(Near(Grey(0.4f), sc->out.t));
}

TEST_F(EngineShadeTest, DiffuseOnlyBeyondTheDepth) {
    ostrel_testing::EngineSettings& s = Settings();
    s.diffuseOnlyBeyondDepth = 1;
    s.diffuseOnlyDepth = 2;
    s.indirect = Grey(0.5f);
    s.albedoWeight = 0.5f;
    s.directLightWeight = 1.0f;
    s.directLightAtDeeperLevels = 1;
    mtl->SetDiffuse(Color(0.8f, 0.4f, 0.0f), 0);
    Refresh();
    FixedLight* light = Light(Point3(0.0f, 0.0f, 1.0f), Grey(0.5f), 1.0f, 0.5f);
    ostrel_testing::AddLight(*sc, light);
    // Equal to the depth in the settings, so the cut begins at that depth and not one level later.
    sc->giDepth = 2;
    Color D(0.8f, 0.4f, 0.0f);
    Color direct = Grey(0.25f); // no bias, no scale
    // w = 0.4 x 0.5 + 0.5 = 0.7. The part not covered by the direct light is 1 - 0.25, so u = 0.75
    // x 0.7 = 0.525.
    float w = 0.4f * 0.5f + 0.5f, u = (1.0f - 0.25f) * w;
    // In red: the indirect light 0.5 x 0.525 = 0.2625 times 0.8 is 0.21, plus the direct 0.25 is
    // 0.46, and times D again 0.368.
    Color want = (Grey(0.5f * u) * D + direct) * D;
    EXPECT_TRUE(Near(want, ShadeColor()));
    sc->giDepth = 1;
    EXPECT_FALSE(Near(want, ShadeColor())) << "above the depth the full shading";
    sc->giDepth = 3;
    // The context's own switch goes before the cut by depth: at depth 3 both apply, yet neither
    // direct nor indirect light is in the answer.
    sc->diffuseOnly = 1;
    EXPECT_TRUE(Near(D, ShadeColor())) << "the diffuse colour alone";
}

// T white: u = 0, so the indirect light is black, set on the context, and no GI query is made;
// the caustics run for the highlight.
TEST_F(EngineShadeTest, FullyTransparentSample) {
    ostrel_testing::EngineSettings& s = Settings();
    s.indirect = kWhite;
    s.caustics = 1;
    // The diffuse caustics have no share in the expected colour; only the specular 0.2 counts, as
    // 0.1 + 0.2 = 0.3.
    s.causticsDiffuse = Grey(0.1f);
    s.causticsSpecular = Grey(0.2f);
    mtl->SetTransparency(kWhite, 0);
    Refresh();
    Color Cs = Grey(0.2f);
    // Q = the refraction (the environment of a client that sees nothing: black); the highlight is
    // 0.5 Cs over it, and Cs once more.
    EXPECT_TRUE(Near(Cs * 0.5f + Cs, ShadeColor()));
    EXPECT_EQ(1, sc->HaveDiffuseIndirectIllum());
    EXPECT_TRUE(Near(kBlack, sc->GetDiffuseIndirectIllum()));
}

TEST_F(EngineShadeTest, IndirectLight) {
    Settings().indirect = Grey(0.5f);
    Settings().albedoWeight = 1.0f;
    mtl->SetDiffuse(kWhite, 0);
    // No highlight, so the white diffuse surface shows the indirect light as it is.
    mtl->SetSpecularLevel(0.0f, 0);
    Refresh();
    // u = 1 x 1 x (1 x 1 + 0): I = 0.5, Q = D x I.
    EXPECT_TRUE(Near(Grey(0.5f), ShadeColor()));
    EXPECT_TRUE(Near(Grey(0.5f), sc->GetDiffuseIndirectIllum()));
    // The material is not changed, so this needs no Refresh(): the setting is read while shading.
    Settings().indirect = Grey(-0.5f);
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "negative indirect light raised to 0";
}

// Answers a fixed light and keeps the weight it was asked with. A lastWeight of -1 means that it
// was not asked, since the weights expected here are not negative.
class GIObject : public OstrelGIObject {
public:
    Color GetIndirectIllum(ShadeContext&, float weight) override {
        lastWeight = weight;
        return Grey(0.25f);
    }
    float lastWeight = -1.0f;
};

TEST_F(EngineShadeTest, ContextGIObjectAnswersTheIndirectLight) {
    Settings().indirect = Grey(0.5f);
    mtl->SetDiffuse(kWhite, 0);
    mtl->SetSpecularLevel(0.0f, 0);
    Refresh();
    GIObject gi;
    // The context keeps only the address of the local object, so nothing may be shaded with it
    // once this test has ended. The object's 0.25 must win over the 0.5 of the settings.
    sc->giObject = &gi;
    EXPECT_TRUE(Near(Grey(0.25f), ShadeColor()));
    EXPECT_FLOAT_EQ(1.0f, gi.lastWeight);
}

// The diffuse-only answer's sources: the Diffuse map only where the engine uses it in GI, the
// direct light only at the levels the engine asks for, the context's GI object before the client.
TEST_F(EngineShadeTest, DiffuseOnlyAnswerSources) {
    ostrel_testing::EngineSettings& s = Settings();
    // Depth 0 makes the cut apply at the first level too, so every shading in this test takes the
    // diffuse-only path.
    s.diffuseOnlyBeyondDepth = 1;
    s.diffuseOnlyDepth = 0;
    // With the indirect light black, only the direct light can show in the first three answers.
    s.indirect = kBlack;
    s.albedoWeight = 0.0f;
    s.directLightAtFirstLevel = 0;
    mtl->SetDiffuse(Grey(0.5f), 0);
    PutMap(slot_diffuse, AColor(1.0f, 0.0f, 0.0f, 1.0f));
    Refresh();
    FixedLight* light = Light(Point3(0.0f, 0.0f, 1.0f), kWhite, 1.0f, 1.0f);
    ostrel_testing::AddLight(*sc, light);
    sc->giDepth = 0;
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "no direct light at the first level, no indirect light";
    s.directLightAtFirstLevel = 1;
    EXPECT_TRUE(Near(Grey(0.5f), ShadeColor())) << "direct x D, the map left out";
    s.useDiffuseMapInGI = 1;
    EXPECT_TRUE(Near(Color(1.0f, 0.0f, 0.0f), ShadeColor())) << "direct x D with the map";
    // The map's colour is used for this answer only. Writing it into the cached parameter would
    // tint later samples.
    EXPECT_TRUE(Near(Grey(0.5f), mtl->cache.color[pb_diffuse])) << "the cache is left alone";
    s.useDiffuseMapInGI = 0;
    // The direct light is off again, so what shows now comes from the GI object alone.
    s.directLightAtFirstLevel = 0;
    GIObject gi;
    sc->giObject = &gi;
    // u = (1 - 0) x (0.5 x 0 + 1): the object's 0.25 x D x D.
    EXPECT_TRUE(Near(Grey(0.25f * 0.25f), ShadeColor()));
    EXPECT_FLOAT_EQ(1.0f, gi.lastWeight);
    // A diffuse-only sample lets nothing through.
    EXPECT_TRUE(Near(kBlack, sc->out.t));
}

// R 0.5 of what the reflection rays see; nothing else shows.
TEST_F(EngineShadeTest, GatheringRaysAndTraceInGI) {
    SceneAnswers(OSTREL_RAY_REFLECTION, Grey(0.8f));
    Settings().indirect = kBlack;
    // Half of the 0.8 that the rays see gives 0.4. The trace function must be set before the first
    // shading, not before this call.
    ReflectionOnly(Grey(0.5f));
    EXPECT_TRUE(Near(Grey(0.4f), ShadeColor())) << "a camera ray";
    // The class stays set for the rest of the test, so the last check differs from this one only
    // by the settings.
    sc->rayClass = 7;
    EXPECT_TRUE(Near(kBlack, ShadeColor())) << "class 7 without TraceInGI";
    Settings().traceInGI = 1;
    Settings().giTraceTint = Color(1.0f, 0.5f, 0.25f);
    Settings().giTraceWeight = 0.5f;
    // The trace and the weight give 0.8 x 0.5 x 0.5 = 0.2, and the tint makes that (0.2, 0.1,
    // 0.05).
    EXPECT_TRUE(Near(Color(1.0f, 0.5f, 0.25f) * 0.8f * 0.5f * 0.5f, ShadeColor())) << "tint x trace x weight";
}

TEST_F(EngineShadeTest, RefractionTraceInGI) {
    SceneAnswers(OSTREL_RAY_REFRACTION, Grey(0.6f));
    mtl->SetDiffuse(kBlack, 0);
    mtl->SetSpecularLevel(0.0f, 0);
    // White transparency lets all that the refraction rays see come through, so the first answer
    // is their 0.6 unchanged.
    mtl->SetTransparency(kWhite, 0);
    Refresh();
    EXPECT_TRUE(Near(Grey(0.6f), ShadeColor()));
    // Class 8 does for refraction what class 7 does for reflection: without TraceInGI nothing is
    // traced. With it and a weight of 0.5 the 0.6 becomes 0.3.
    sc->rayClass = 8;
    EXPECT_TRUE(Near(kBlack, ShadeColor()));
    Settings().traceInGI = 1;
    Settings().giTraceWeight = 0.5f;
    EXPECT_TRUE(Near(Grey(0.3f), ShadeColor()));
}

TEST_F(EngineShadeTest, ExactTraceArguments) {
    mtl->SetTransparency(Grey(0.5f), 0);
    mtl->SetReflect(Color(0.1f, 0.2f, 0.3f), 0);
    mtl->SetPreventInternalReflections(1);
    Refresh();
    // The setters and the update may have called the clients already; after this the logs hold the
    // calls of one shading only.
    ostrel_testing::ClearCallLog(mtl->reflectClient);
    ostrel_testing::ClearCallLog(mtl->refractClient);
    mtl->Shade(*sc);
    std::vector<std::string> reflections = CallLog(mtl->reflectClient);
    ASSERT_EQ(1u, reflections.size());
    // The reflection colour (0.1, 0.2, 0.3) reaches the client as the single number 0.2.
    EXPECT_EQ("TraceReflection(0.2, 1)", reflections[0]);
    std::vector<std::string> refractions = CallLog(mtl->refractClient);
    ASSERT_EQ(1u, refractions.size());
    // The third argument is an address that changes from run to run, so only the text before and
    // after it is compared. A find() result of 0 means that the text begins with it.
    EXPECT_EQ(0u, refractions[0].find("TraceRefraction(1.55, 0.5, 0x")) << refractions[0];
    EXPECT_NE(std::string::npos, refractions[0].find(", 1e+30)")) << refractions[0];
}

TEST_F(EngineShadeTest, TranslucencyExceptForRayClassSix) {
    Settings().translucency = Grey(0.3f);
    mtl->SetDiffuse(kWhite, 0);
    mtl->SetSpecularLevel(0.0f, 0);
    // Any translucency but black will do here. The expected 0.3 is the client's answer as it came,
    // not multiplied by this 0.5.
    mtl->SetTranslucency(Grey(0.5f), 0);
    Refresh();
    EXPECT_TRUE(Near(Grey(0.3f), ShadeColor()));
    sc->rayClass = 6;
    EXPECT_TRUE(Near(kBlack, ShadeColor()));
}

TEST_F(EngineShadeTest, LightQueryRecord) {
    struct Case {
        int type;
        float level;
        const char* want;
    };
    // The record depends on the type and on the level: Blinn asks with (6, 1, 64) while it has a
    // highlight and with (2, 0, 0) at level 0. Metal asks as Phong does.
    const Case cases[] = {
        {SHADE_PHONG, 0.5f, "Illuminate(6, 0, 16)"},
        {SHADE_BLINN, 0.5f, "Illuminate(6, 1, 64)"},
        {SHADE_METAL, 0.5f, "Illuminate(6, 0, 16)"},
        {SHADE_BLINN, 0.0f, "Illuminate(2, 0, 0)"},
    };
    for (const Case& c : cases) {
        mtl->SetShadingType(c.type);
        mtl->SetSpecularLevel(c.level, 0);
        Refresh();
        mtl->Shade(*sc);
        std::vector<std::string> log = CallLog(mtl->lumaClient);
        ASSERT_FALSE(log.empty());
        // The log is not cleared between the cases, so the last entry is the one of this shading.
        EXPECT_EQ(c.want, log.back()) << c.type;
    }
}

// The engine's lights through the record: diffuse into the diffuse light, the highlight times
// the specular level.
TEST_F(EngineShadeTest, EngineLightsAdd) {
    mtl->SetDiffuse(kWhite, 0);
    mtl->SetSpecularLevel(0.5f, 0);
    Refresh();
    ostrel_testing::ScopedContext plain;
    // The lambda runs at once. It shades a context without lights and so proves that the colour
    // found later comes from the light alone.
    Color without = [&] {
        mtl->Shade(*plain);
        return plain->out.c;
    }();
    EXPECT_TRUE(Near(kBlack, without));
    // A host light the context shows is seen twice: by the model and by the engine's record
    // (the stand-in sums the context's lights).
    FixedLight* light = Light(Point3(0.0f, 0.0f, 1.0f), Grey(0.25f), 1.0f, 1.0f);
    ostrel_testing::AddLight(*sc, light, OSLIGHT_SKIP);
    // Skipped by the model; the engine's record answers diffuse 0.25 and highlight 0.25.
    Color Q = Grey(0.25f);
    // The highlight 0.25 x 0.5 = 0.125 is laid over the diffuse 0.25: 0.25 + 0.75 x 0.125, about
    // 0.344.
    EXPECT_TRUE(Near(Q + (kWhite - Q) * Grey(0.25f * 0.5f), ShadeColor()));
}

TEST_F(EngineShadeTest, BumpShadowOffsetAndRestores) {
    Settings().bumpShadowOffset = 1;
    SlotMap* bump = PutMono(slot_bump, 0.8f, 1.0f);
    bump->perturb = Point3(0.5f, 0.0f, 0.0f);
    Refresh();
    sc->SetBumpDisplaceAmt(2.0f);
    // A point away from the origin, so a position that was moved and not put back would show.
    Point3 P(1.0f, 2.0f, 3.0f);
    sc->SetP(P);
    mtl->Shade(*sc);
    // A normal shading puts back all three things the bump may have touched: the normal, the
    // displacement amount and the point.
    EXPECT_EQ(Point3(0.0f, 0.0f, 1.0f), sc->Normal());
    EXPECT_FLOAT_EQ(2.0f, sc->BumpDisplaceAmt());
    EXPECT_EQ(P, sc->P());
    // A shadow ray returns early and leaves the offset: (min(0.8, 1) - 0.5) x 20 + 2.
    sc->mode = SCMODE_SHADOW;
    mtl->Shade(*sc);
    EXPECT_FLOAT_EQ(8.0f, sc->BumpDisplaceAmt());
    // The early return leaves the normal bent as well, so code that goes on with the context after
    // a shadow ray must set it again.
    EXPECT_NE(Point3(0.0f, 0.0f, 1.0f), sc->Normal());
    Settings().bumpShadowOffset = 0;
    // The shadow ray before has left 8 here, so the amount needs a fresh start.
    sc->SetBumpDisplaceAmt(2.0f);
    mtl->Shade(*sc);
    EXPECT_FLOAT_EQ(2.0f, sc->BumpDisplaceAmt()) << "the engine asks for no offset";
}

TEST_F(EngineShadeTest, EvalBumpSetsTheBumpedNormal) {
    SlotMap* bump = PutMap(slot_bump, AColor(0.0f, 0.0f, 0.0f, 1.0f));
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    Refresh();
    mtl->OsEvalBump(*sc);
    // Unlike Shade(), this call is meant to leave the bumped normal in the context, and nothing
    // puts it back.
    EXPECT_EQ(Normalize(Point3(1.0f, 0.0f, 1.0f)), sc->Normal());
    // Starts from the plain normal again; otherwise the second bump would be added to the first.
    ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f),
                                Point3(0.0f, 0.0f, -1.0f));
    sc->backFace = TRUE;
    mtl->OsEvalBump(*sc);
    EXPECT_EQ(Normalize(Point3(-1.0f, 0.0f, 1.0f)), sc->Normal()) << "negated on a back face";
}

TEST_F(EngineShadeTest, FluorescenceStaysFinite) {
    // Bias 0 is the extreme of the parameter, which the dialog's spinner does not reach. Together
    // with black fluorescence and ambient light outside 0 to 1 it tries the arithmetic where a
    // division or a power could fail.
    mtl->SetFluorescenceBias(0.0f, 0);
    mtl->SetAmbient(kWhite, 0);
    for (Color F : {kBlack, Grey(0.5f)}) {
        for (Color ambient : {Grey(3.0f), Grey(-5.0f)}) {
            mtl->SetFluorescence(F, 0);
            Refresh();
            // The ambient light belongs to the context and not to the material, so it can follow
            // Refresh().
            sc->ambientLight = ambient;
            Color c = ShadeColor();
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::isfinite(c[i])) << Text(F) << " " << Text(ambient);
        }
    }
}

// Without clients the engine path calls through no null: the ray clients count as not tracing
// (the maps serve), the lighting client's parts are left out.
TEST_F(EngineShadeTest, WithoutEngineClients) {
    // The two numbers say how many clients the engine still gives out: 0 means none, -1 sets no
    // limit.
    struct Case {
        const char* name;
        int rayClients, lumaClients;
    };
    const Case cases[] = {{"no ray clients", 0, -1}, {"no lighting client", -1, 0}, {"no servers", 0, 0}};
    for (const Case& c : cases) {
        Settings().rayClientsLeft = c.rayClients;
        Settings().lumaClientsLeft = c.lumaClients;
        Settings().bumpShadowOffset = 1;
        Settings().indirect = kWhite;
        // Reset() makes the clients anew, so the settings must be in place before it. The
        // parameters come after it, because it would set them back.
        mtl->Reset();
        // Works both ways: the client must be missing where the case says so and present where it
        // does not, or the case would test nothing.
        ASSERT_EQ(c.rayClients == 0, mtl->reflectClient == nullptr) << c.name;
        ASSERT_EQ(c.lumaClients == 0, mtl->lumaClient == nullptr) << c.name;
        ReflectionOnly(kWhite);
        mtl->SetTranslucency(Grey(0.5f), 0);
        PutMap(slot_environment, AColor(0.3f, 0.3f, 0.3f, 1.0f));
        PutMono(slot_bump, 1.0f)->perturb = Point3(0.1f, 0.0f, 0.0f);
        Refresh();
        sc->SetBumpDisplaceAmt(1.0f);
        Color got = ShadeColor();
        // With full reflection and no ray client the environment map is what the surface mirrors,
        // so its 0.3 arrives unchanged.
        if (!mtl->reflectClient) {
            EXPECT_TRUE(Near(Grey(0.3f), got)) << c.name << ": the map serves";
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(got[i])) << c.name;
        sc->mode = SCMODE_SHADOW;
        mtl->SetTransparentShadows(1);
        mtl->Shade(*sc);
        if (!mtl->lumaClient || !mtl->reflectClient) {
            // Had the offset been applied, the amount would be (1 - 0.5) x 20 + 1 = 11.
            EXPECT_FLOAT_EQ(1.0f, sc->BumpDisplaceAmt()) << c.name << ": no bump shadow offset";
        }
        // The shadow ray may have left a bent normal, so the mode and the geometry go back for the
        // next case.
        sc->mode = SCMODE_NORMAL;
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f),
                                    Point3(0.0f, 0.0f, -1.0f));
    }
    Settings().rayClientsLeft = -1;
    Settings().lumaClientsLeft = -1;
}

// The management object without servers: the material makes no clients at all.
TEST_F(EngineShadeTest, ManagementWithoutServers) {
    mtl->DeleteMe(); // its clients go back to their servers first
    // Must come before the new material is made, as it asks for its clients while it is being set
    // up.
    Settings().hasRayServer = 0;
    Settings().hasLumaServer = 0;
    // Stored in the fixture's pointer, since ShadeColor() shades whatever material that names.
    mtl = NewRayMtl();
    EXPECT_EQ(nullptr, mtl->reflectClient);
    EXPECT_EQ(nullptr, mtl->lumaClient);
    Refresh();
    Color got = ShadeColor();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(got[i]));
}

} // namespace
