// The engine's hook and management object, the servers and their clients' call records and
// traces, and the photon shader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "host/interface.h"
#include "host/scene.h"
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "support/osexcludelist.h"
#include "support/qmclassdesc.h"

namespace {

using namespace ostrel_testing;
// Drives the engine's hook, servers, clients and photon shaders and compares the text their calls
// leave behind with an expected list. Setter and trace calls go to the log of the client or shader
// they were made on, while creation, release and the about rollouts go to one engine-wide record.
// Plain answers come from Settings, and ray hits from a trace function that a test installs. Tests
// change both without restoring them and rely on the reset around each test, so new tests should
// use the fixtures here.
typedef std::vector<std::string> Calls;

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the hook is made, so each test starts with an engine record that
        // holds only its own calls.
        ResetEngine();
        hook = static_cast<OstrelHook*>(NewOstrelHook());
        management = hook->GetManagement();
    }
    void TearDown() override {
        // The hook goes first, while the engine state it was made under still stands.
        hook->DeleteMe();
        ResetEngine();
    }
    OstrelHook* hook = nullptr;
    // Borrowed: it is the engine's one object, shared by all hooks, so nothing here deletes it.
    OstrelManagement* management = nullptr;
};

TEST_F(Engine, EveryHookHandsOutTheOneManagementObject) {
    auto* other = static_cast<OstrelHook*>(NewOstrelHook());
    EXPECT_NE(nullptr, management);
    EXPECT_EQ(management, other->GetManagement());
    EXPECT_EQ(OSTREL_HOOK_CLASS_ID, other->ClassID());
    other->DeleteMe();
}

TEST_F(Engine, AHookSavedInASceneLoadsAgain) {
    ChunkWriter w;
    ASSERT_EQ(IO_OK, SaveScene(&w, {hook}));
    // The reader works on the writer's bytes in place, so the writer has to stay alive until the
    // load is done.
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ASSERT_EQ(IO_OK, LoadScene(r, roots, &error)) << error.data();
    ASSERT_EQ(1u, roots.size());
    auto* loaded = static_cast<OstrelHook*>(roots[0]);
    EXPECT_EQ(OSTREL_HOOK_CLASS_ID, loaded->ClassID());
    // The loaded hook leads to the running engine's management object, not to one restored from
    // the scene.
    EXPECT_EQ(management, loaded->GetManagement());
    // This is a second hook, owned by the test; the fixture deletes only its own.
    loaded->DeleteMe();
}

TEST_F(Engine, ManagementAnswersWhatTheTestSet) {
    // A reference to the live settings: management was fetched in SetUp, before these changes, and
    // still has to answer with them.
    EngineSettings& s = Settings();
    s.threadCount = 6;
    s.rendering = 1;
    s.renderFlag = 0;
    s.maxTraceDepth = 9;
    s.giDepth = 4;
    s.caustics = 1;
    s.shadeGIRays = 0;
    s.bumpShadowOffset = 1;
    s.photonShadingOn = 0;
    // Only the middle entry is set, so the zeros expected for 0 and 2 show that the index is
    // respected.
    s.photonSplit[1] = 1;
    // Each item is an on flag followed by three depths: item 0 is on with depths 2, 3 and 4, item
    // 1 is off.
    s.renderItems = {{1, {2, 3, 4}}, {0, {9, 9, 9}}};
    EXPECT_EQ(6, management->GetRenderState()->GetThreadCount());
    EXPECT_EQ(1, management->GetRenderState()->IsRendering());
    EXPECT_EQ(0, management->GetRenderFlagSource()->GetRenderFlag());
    EXPECT_EQ(9, management->GetRayServer()->GetMaxTraceDepth());
    OstrelLumaServer* luma = management->GetLumaServer();
    EXPECT_EQ(4, luma->GetGIDepth());
    EXPECT_EQ(1, luma->CausticsOn());
    EXPECT_EQ(0, luma->ShadeGIRays());
    EXPECT_EQ(1, luma->UseBumpShadowOffset());
    OstrelRenderOptions* options = management->GetRenderOptions();
    EXPECT_EQ(0, options->PhotonShadingOn());
    EXPECT_EQ(0, options->GetPhotonSplit(0));
    EXPECT_EQ(1, options->GetPhotonSplit(1));
    EXPECT_EQ(0, options->GetPhotonSplit(2));
    ASSERT_EQ(2, options->GetItemCount());
    EXPECT_EQ(1, options->ItemOn(0));
    EXPECT_EQ(4, options->GetItemDepth(0, 2));
    EXPECT_EQ(0, options->ItemOn(1));
    // Item 2 is past the two items, and depth 3 in the next line is past the three depths; both
    // answer 0.
    EXPECT_EQ(0, options->GetItemDepth(2, 0));
    EXPECT_EQ(0, options->GetItemDepth(0, 3));
}

TEST_F(Engine, RequirementSourceAnswersTheBitsOfTheMask) {
    Settings().reflectionBits = 0x10;
    Settings().refractionBits = 0x300;
    struct Case {
        int mask;
        ULONG bits;
    };
    // Bit 1 of the mask selects the reflection bits and bit 2 the refraction bits; mask 3 joins
    // them, 0x10 | 0x300 = 0x310.
    const Case cases[] = {{0, 0}, {1, 0x10}, {2, 0x300}, {3, 0x310}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bits, management->GetRequirementSource()->GetRequirements(c.mask)) << c.mask;
}

TEST_F(Engine, ServersMakeAndReleaseClients) {
    OstrelRayServer* rays = management->GetRayServer();
    OstrelLumaServer* luma = management->GetLumaServer();
    // The counts are compared with these starting values, so the test does not depend on them
    // being zero.
    int rayClients = LiveRayClients(), lumaClients = LiveLumaClients();
    OstrelRayClient* a = rays->CreateRayClient(2);
    OstrelRayClient* b = rays->CreateRayClient(4);
    OstrelLumaClient* l = luma->CreateLumaClient(2);
    EXPECT_EQ(rayClients + 2, LiveRayClients());
    EXPECT_EQ(lumaClients + 1, LiveLumaClients());
    EXPECT_EQ(4, ClientKind(b));
    EXPECT_EQ(management, a->GetManagement());
    rays->ReleaseRayClient(a);
    rays->ReleaseRayClient(a); // a second release frees nothing
    rays->ReleaseRayClient(b);
    luma->ReleaseLumaClient(l);
    EXPECT_EQ(rayClients, LiveRayClients());
    EXPECT_EQ(lumaClients, LiveLumaClients());
    // The second release of a frees nothing but is recorded all the same, so its line appears
    // twice. Order matters, since the whole list is compared.
    Calls expected = {"CreateRayClient(2)",
                      "CreateRayClient(4)",
                      "CreateLumaClient(2)",
                      "ReleaseRayClient(" + Ptr(a) + ")",
                      "ReleaseRayClient(" + Ptr(a) + ")",
                      "ReleaseRayClient(" + Ptr(b) + ")",
                      "ReleaseLumaClient(" + Ptr(l) + ")"};
    EXPECT_EQ(expected, EngineRecord());
}

TEST_F(Engine, RayClientsRecordTheirSettersInOrder) {
    OstrelRayClient* c = management->GetRayServer()->CreateRayClient(2);
    OsExcludeList list;
    c->SetExcludeList(&list);
    c->SetRayKind(4);
    c->SetEnvMap(nullptr);
    c->SetEnvColor(0.0f, 0.5f, 1.0f);
    c->SetEnvMode(2);
    c->SetEnvMapAmount(0.25f);
    c->SetTraceOn(TRUE);
    c->SetAntialiasOn(1);
    c->SetSelfTraceOn(1);
    c->SetAtmosphericsOn(1);
    c->SetMaterialIDsOn(1);
    c->SetInsideObjectsOn(1);
    c->SetInsideAtmosphericsOn(1);
    c->SetRefractMode(1);
    c->SetRayFactor(1.0f);
    c->SetGlossOn(0);
    c->SetGlossSamples(4);
    c->SetGlossiness(0.0f);
    // One call, three lines in the log: the switch, the step count and the variance are recorded
    // separately.
    c->SetDispersion(TRUE, 3, 0.125f);
    OstrelRayFalloff* f = c->GetFalloff();
    ASSERT_NE(nullptr, f);
    // Falloff calls land in the log of the client that owns the falloff, marked with a "Falloff."
    // prefix.
    f->SetAbsorptionType(2);
    f->SetAbsorptionEnd(100.0f);
    c->BeginRender(1);
    Calls expected = {"SetExcludeList(" + Ptr(list.GetListPtr()) + ")",
                      "SetRayKind(4)",
                      "SetEnvMap(null)",
                      "SetEnvColor(0, 0.5, 1)",
                      "SetEnvMode(2)",
                      "SetEnvMapAmount(0.25)",
                      "SetTraceOn(1)",
                      "SetAntialiasOn(1)",
                      "SetSelfTraceOn(1)",
                      "SetAtmosphericsOn(1)",
                      "SetMaterialIDsOn(1)",
                      "SetInsideObjectsOn(1)",
                      "SetInsideAtmosphericsOn(1)",
                      "SetRefractMode(1)",
                      "SetRayFactor(1)",
                      "SetGlossOn(0)",
                      "SetGlossSamples(4)",
                      "SetGlossiness(0)",
                      "SetDispersionOn(1)",
                      "SetSpectralSteps(3)",
                      "SetDispersionVariance(0.125)",
                      "Falloff.SetAbsorptionType(2)",
                      "Falloff.SetAbsorptionEnd(100)",
                      "BeginRender(1)"};
    EXPECT_EQ(expected, CallLog(c));
    // The exclude list is passed by the address of its host list.
    EXPECT_EQ(static_cast<void*>(&list), list.GetListVoidPtr());
    management->GetRayServer()->ReleaseRayClient(c);
}

TEST_F(Engine, ClientsMadeInactiveOrWithoutFalloffSaySo) {
    Settings().clientsActive = 0;
    Settings().clientsHaveFalloff = 0;
    OstrelRayClient* c = management->GetRayServer()->CreateRayClient(2);
    EXPECT_EQ(0, c->IsActive());
    // A client can come without a falloff, so callers have to check the pointer before using it.
    EXPECT_EQ(nullptr, c->GetFalloff());
    management->GetRayServer()->ReleaseRayClient(c);
}

class Traces : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        // The client needs the management object, so the base SetUp has to run first.
        client = management->GetRayServer()->CreateRayClient(2);
        // The view ray runs towards the surface and has unit length, 0.36 + 0.64 = 1, so the
        // directions checked later need no scaling.
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0.0f, 0.6f, -0.8f));
    }
    void TearDown() override {
        // The reverse of SetUp: the client is released while the management object is still at
        // hand, then the base resets the engine.
        management->GetRayServer()->ReleaseRayClient(client);
        Engine::TearDown();
    }
    OstrelRayClient* client = nullptr;
    // As a member it is built before SetUp and destroyed after TearDown, so the context spans both
    // resets.
    ScopedContext sc;
};

TEST_F(Traces, WithoutASceneEveryRayMissesAndSeesTheEnvironment) {
    client->SetEnvColor(0.2f, 0.3f, 0.4f);
    Color absorb(1, 1, 1);
    const Color env(0.2f, 0.3f, 0.4f);
    // No trace function is installed, so all nine kinds of trace answer with the environment
    // colour set above, whatever their index or gloss.
    EXPECT_EQ(env, client->TraceReflection(*sc, 0.5f, 1));
    EXPECT_EQ(env, client->TraceGlossyReflection(*sc, 0.5f));
    EXPECT_EQ(env, client->TraceGlossyReflectionMap(*sc, 0.5f, 0.3f));
    EXPECT_EQ(env, client->TraceRefraction(*sc, 1.5f, 1.0f, &absorb, 1e30f));
    EXPECT_EQ(env, client->TraceGlossyRefraction(*sc, 1.5f, 1.0f, &absorb));
    EXPECT_EQ(env, client->TraceGlossyRefractionMap(*sc, 1.5f, 1.0f, 0.2f, &absorb));
    EXPECT_EQ(env, client->TraceDispersedRefraction(*sc, 1.5f, 1.0f, &absorb));
    EXPECT_EQ(env, client->TraceDispersedGlossyRefraction(*sc, 1.5f, 1.0f, &absorb));
    EXPECT_EQ(env, client->TraceDispersedGlossyRefractionMap(*sc, 1.5f, 1.0f, 0.2f, &absorb));
    Calls expected = {"SetEnvColor(0.2, 0.3, 0.4)",
                      "TraceReflection(0.5, 1)",
                      "TraceGlossyReflection(0.5)",
                      "TraceGlossyReflectionMap(0.5, 0.3)",
                      "TraceRefraction(1.5, 1, " + Ptr(&absorb) + ", 1e+30)",
                      "TraceGlossyRefraction(1.5, 1, " + Ptr(&absorb) + ")",
                      "TraceGlossyRefractionMap(1.5, 1, 0.2, " + Ptr(&absorb) + ")",
                      "TraceDispersedRefraction(1.5, 1, " + Ptr(&absorb) + ")",
                      "TraceDispersedGlossyRefraction(1.5, 1, " + Ptr(&absorb) + ")",
                      "TraceDispersedGlossyRefractionMap(1.5, 1, 0.2, " + Ptr(&absorb) + ")"};
    EXPECT_EQ(expected, CallLog(client));
}

TEST_F(Traces, TheScenesAnswerComesBackAlongTheRightRay) {
    std::vector<TestRay> rays;
    // The function keeps a reference to the local list, so it is usable only while this test body
    // runs.
    SetTraceFunction([&](const TestRay& r, TestHit& h) {
        rays.push_back(r);
        // The colour depends on the ray kind, so each result also shows which kind of ray was
        // sent.
        h.color = r.kind == OSTREL_RAY_REFLECTION ? Color(1, 0, 0) : Color(0, 0, 1);
        return true;
    });
    EXPECT_EQ(Color(1, 0, 0), client->TraceReflection(*sc, 1.0f, 0));
    EXPECT_EQ(Color(0, 0, 1), client->TraceRefraction(*sc, 1.0f, 1.0f, nullptr, 1e30f));
    ASSERT_EQ(2u, rays.size());
    EXPECT_EQ(client, rays[0].client);
    EXPECT_EQ(sc.sc, rays[0].sc);
    // Mirroring (0, 0.6, -0.8) about the normal (0, 0, 1) keeps y and turns z round: -0.8 - 2 *
    // (-0.8) = 0.8.
    EXPECT_NEAR(0.6f, rays[0].dir.y, 1e-6f);
    EXPECT_NEAR(0.8f, rays[0].dir.z, 1e-6f);
    // Index 1 lets the ray through unbent.
    EXPECT_NEAR(0.6f, rays[1].dir.y, 1e-6f);
    EXPECT_NEAR(-0.8f, rays[1].dir.z, 1e-6f);
}

TEST_F(Traces, ShadowRaysAnswerOcclusionAndFilterTheLight) {
    struct Case {
        const char* name;
        bool hit;
        float dist;
        int occluded;
        Color filter;
    };
    // A hit counts only between the bias of 0.1 and the light's distance of 10: 5 lies inside, 20
    // is beyond the light, and 0.01 is too close to the start.
    const Case cases[] = {
        {"nothing in the way", false, 0.0f, 0, Color(1, 1, 1)},
        {"a tinted blocker", true, 5.0f, 1, Color(0.6f, 0.3f, 0.3f)},
        {"a blocker beyond the light", true, 20.0f, 0, Color(1, 1, 1)},
        {"a blocker within the bias", true, 0.01f, 0, Color(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SetTraceFunction([&](const TestRay& r, TestHit& h) {
            EXPECT_EQ(OSTREL_RAY_SHADOW, r.kind);
            h.dist = c.dist;
            // The tint is offered in every case, misses included, so a filter that stays white
            // shows that the engine ignored it.
            h.filter = Color(0.6f, 0.3f, 0.3f);
            return c.hit;
        });
        ISectPacket packet(nullptr);
        packet.origin = Point3(0, 0, 0);
        packet.dir = Point3(0, 0, 1);
        packet.bias = 0.1f;
        packet.maxDist = 10.0f;
        EXPECT_EQ(c.occluded, client->ShadowOccluded(packet, packet, *sc, 1, 1)) << c.name;
        // The packet's hit list has to agree with the answer: empty exactly when nothing occludes.
        EXPECT_EQ(c.occluded == 0, packet.hits.IsEmpty() != 0) << c.name;
        // The first query may have left a hit in the packet, so the list is emptied before the
        // packet is used again.
        packet.hits.Init();
        Color filter(1, 1, 1);
        EXPECT_EQ(c.occluded, client->ShadowFilter(*sc, packet, filter, 0)) << c.name;
        // The filter goes in as white and is multiplied by the blocker's tint, so an occluded ray
        // leaves the tint itself.
        EXPECT_EQ(c.filter, filter) << c.name;
    }
}

TEST_F(Traces, InkRaysWriteTheEdgeTheyFound) {
    SetTraceFunction([](const TestRay& r, TestHit& h) {
        h.id = 0x8;
        return r.kind == OSTREL_RAY_INK;
    });
    OstrelInkQuery q;
    EXPECT_EQ(0xF069, q.mask);
    EXPECT_EQ(1, client->TraceInkEdge(*sc, q));
    // The id that the trace function reported comes back to the caller in the query's edge field.
    EXPECT_EQ(0x8, q.edge);
    // Every field as the caller wrote it, the edge before the engine answered.
    q = OstrelInkQuery{3.5f, 4, 0x2, 0x41, 1.5f, 2.25f, 3.0f, 6.5f, 0};
    EXPECT_EQ(1, client->TraceInkEdge(*sc, q));
    Calls record = CallLog(client);
    ASSERT_EQ(2u, record.size());
    // Masks are logged in decimal: 0xF069 is 61545 here, and 0x41 is 65 in the next line. The
    // final 1 is the edge before the call, although the same field held 8 afterwards.
    EXPECT_EQ("TraceInkEdge(2.5, 1, 0, 61545, 20, 2, 2, 5, 1)", record[0]);
    EXPECT_EQ("TraceInkEdge(3.5, 4, 2, 65, 1.5, 2.25, 3, 6.5, 0)", record[1]);
}

TEST_F(Engine, LumaClientsRecordAndAnswer) {
    OstrelLumaClient* c = management->GetLumaServer()->CreateLumaClient(2);
    Settings().albedoWeight = 0.25f;
    Settings().indirect = Color(0.5f, 1.0f, 0.0f);
    Settings().areaSpecular = Color(0.1f, 0.2f, 0.3f);
    ScopedContext sc;
    EXPECT_EQ(0.25f, c->GetAlbedoWeight());
    // The stored colour is scaled by the amount passed: (0.5, 1, 0) * 0.5 = (0.25, 0.5, 0).
    EXPECT_EQ(Color(0.25f, 0.5f, 0.0f), c->GetIndirectIllum(*sc, 0.5f));
    EXPECT_EQ(nullptr, c->GetCausticsMap());
    Settings().caustics = 1;
    // The client was made while caustics were off, so the map depends on the setting at the time
    // of the call, not at creation.
    EXPECT_NE(nullptr, c->GetCausticsMap());
    OstrelSpecularQuery q;
    q.model = 1;
    q.exponent = 256.0f;
    c->GatherSpecular(*sc, q);
    // The answer is written into the query: element 2 holds the third channel of the colour set
    // above.
    EXPECT_EQ(0.3f, q.result[2]);
    c->BeginRender(1);
    c->SetLocalRatesOn(TRUE);
    c->SetViewRate(4);
    c->SetSecondaryRate(2);
    // The getters called earlier leave no line; only the gather and the calls after it are logged.
    Calls expected = {"GatherSpecular(4, 1, 256)", "BeginRender(1)", "SetLocalRatesOn(1)", "SetViewRate(4)",
                      "SetSecondaryRate(2)"};
    EXPECT_EQ(expected, CallLog(c));
    management->GetLumaServer()->ReleaseLumaClient(c);
}

TEST_F(Engine, LumaIlluminateSumsTheContextsLights) {
    OstrelLumaClient* c = management->GetLumaServer()->CreateLumaClient(2);
    ScopedContext sc;
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
    // The light stands straight above the point, along both the normal and the view, so its full
    // 0.5 arrives. The context gets a bare pointer, and ownership stays here.
    std::unique_ptr<TestLight> light{TestLight::Omni(Point3(0, 0, 5), Color(0.5f, 0.5f, 0.5f))};
    AddLight(*sc, light.get());
    OstrelLightQuery q;
    q.kind = 6;
    q.exponent = 10.0f;
    c->Illuminate(*sc, q);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), q.diffuse);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), q.specular);
    // The same query is used again, so the 0.5 left in its specular field has to be overwritten
    // with black for a kind without highlights.
    q.kind = 2;
    c->Illuminate(*sc, q);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), q.specular);
    management->GetLumaServer()->ReleaseLumaClient(c);
}

TEST_F(Engine, PhotonShadersRecordTheirSettingsAndAnswer) {
    OstrelRayClient* refl = management->GetRayServer()->CreateRayClient(2);
    IOsStdPhotonShader* p = GetNewOsStdPhotonShader(1, management, refl, nullptr, nullptr);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, PhotonShaderMode(p));
    EXPECT_EQ(1, LivePhotonShaders());
    // Set after the shader was made: its answers are looked up when it is called.
    Settings().photonAbsorbed = 1;
    Settings().photonFlags = PHOTON_REFLECTED;
    OtPhotonShadePacket packet;
    p->SetReflectCaustics(TRUE);
    p->SetReflectGloss(FALSE);
    p->Prepare();
    EXPECT_EQ(1, p->PhotonAbsorbed(packet));
    EXPECT_EQ(PHOTON_REFLECTED, p->PhotonShade(packet));
    Calls expected = {"SetReflectCaustics(1)", "SetReflectGloss(0)", "Prepare()", "PhotonAbsorbed()",
                      "PhotonShade()"};
    // Has to be read before the delete below, because the log is found through the shader.
    EXPECT_EQ(expected, CallLog(p));
    // Unlike clients, a photon shader has no release call on a server; the caller owns it and
    // deletes it.
    delete p;
    EXPECT_EQ(0, LivePhotonShaders());
    // Holds only creation and deletion, since the shader's own calls went to its log. Ptr(p) is
    // used here just to print the address.
    Calls record = {"CreateRayClient(2)", "GetNewOsStdPhotonShader(1, " + Ptr(refl) + ", null, null)",
                    "DeletePhotonShader(" + Ptr(p) + ")"};
    EXPECT_EQ(record, EngineRecord());
    // Released only after the comparison, so the expected record needs no line for it.
    management->GetRayServer()->ReleaseRayClient(refl);
}

TEST_F(Engine, PhotonShadersCanBeRefused) {
    // Two separate refusals: first a usable mode with the switch off, then the switch on with mode
    // 5, which is not accepted. Callers have to be ready for null.
    Settings().makePhotonShaders = 0;
    EXPECT_EQ(nullptr, GetNewOsStdPhotonShader(0, management, nullptr, nullptr, nullptr));
    Settings().makePhotonShaders = 1;
    EXPECT_EQ(nullptr, GetNewOsStdPhotonShader(5, management, nullptr, nullptr, nullptr));
}

TEST_F(Engine, TheLogKeepsLevelAndText) {
    management->GetLog()->Print(2, "RSH: Update()\n");
    management->GetLog()->Print(0, "RSH: UpdateViewDepParams()\n");
    // Each line is the level, a colon and the text, with the text's own line break kept.
    Calls expected = {"2: RSH: Update()\n", "0: RSH: UpdateViewDepParams()\n"};
    EXPECT_EQ(expected, LogLines());
}

// Gives the about rollouts fixed answers to show. It describes a class without making one, so
// Create answers null.
class AboutDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Ostrel Glass"; }
    SClass_ID SuperClassID() override { return 0xC00; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    const char* Category() override { return "Ostrel Materials"; }
    const char* GetInternalName() override { return "OstrelGlass"; }
    HINSTANCE GetHInstance() override { return nullptr; }
    CStr GetOwnerNotice() override { return CStr("notice"); }
};

TEST_F(Engine, AboutRolloutsShowTheDescriptorsAnswers) {
    AboutDesc desc;
    AddMeditAbout(nullptr, &desc);
    RemoveMeditAbout();
    AddCreateAbout(nullptr, &desc);
    RemoveCreateAbout();
    // The class name and the notice come from the descriptor above; its category and internal name
    // are not shown. Each removal is recorded without arguments.
    Calls expected = {
        "AddMeditAbout(Ostrel Glass 1.0, Nov 17 2006, host 0x23281500, notice)", "RemoveMeditAbout()",
        "AddCreateAbout(Ostrel Glass 1.0, Nov 17 2006, host 0x23281500, notice)", "RemoveCreateAbout()"};
    EXPECT_EQ(expected, EngineRecord());
    EXPECT_NE(nullptr, GetOstrelVersionString());
}

} // namespace
