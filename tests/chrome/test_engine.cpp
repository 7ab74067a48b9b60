// The material's engine clients and photon shader as the engine records them: fetching, render
// begin and end, the pre-frame set-up's exact calls, reset and destruction, and every walk from
// the hook to a server with links missing.
#include <algorithm>
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/testing/notify.h"
#include "host/testing/refholder.h"

namespace {

using namespace ostrel_testing;
// One string per recorded call, in call order, so comparing two of these checks the calls, their
// arguments, their order and the absence of extra calls at once.
typedef std::vector<std::string> Lines;

// The match is on the whole line, so an expected call must carry its arguments exactly as
// recorded, pointers formatted through Ptr. A line that was not recorded counts 0.
size_t Count(const std::string& line) {
    Lines record = EngineRecord();
    return size_t(std::count(record.begin(), record.end(), line));
}

// Asks by trying to unregister: success proves the registration was there, and it is put back at
// once so that a later RenderEnd still finds it. When the attempt fails nothing has changed.
bool Registered(ChromeMtl* mtl, NOTIFYPROC proc, int code) {
    if (!UnRegisterNotification(proc, mtl, code)) return false;
    RegisterNotification(proc, mtl, code);
    return true;
}

// A material updated and rendering, its clients' records cleared.
class FrameTest : public ChromeFixture {
protected:
    // Update comes first so that values a test has just set in the blocks are in the material's
    // cached parameters when the set-up reads them. The broadcast reaches the material only
    // between RenderBegin and RenderEnd.
    void Frame() {
        Update();
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    }
    // RenderBegin logs BeginRender(1) on the client; clearing the log afterwards leaves just the
    // calls of the frames that follow. The lighting client's log is not cleared.
    void Begin() {
        mtl->RenderBegin(0);
        ClearCallLog(mtl->reflectClient);
    }
    // Several tests stop in the middle of a render. Ending it before the base tears down takes the
    // frame notifications off the material while it still exists.
    void TearDown() override {
        if (mtl && mtl->rendering) mtl->RenderEnd(0);
        ChromeFixture::TearDown();
    }
    // The reflection client's configuration of a material with its defaults but for what the
    // test changed: the kind and list, environment, tracing, switches, gloss and decay.
    Lines ReflectionSetup(const std::string& env, int traceOn, const std::string& gloss, const Lines& decay) {
        Lines l = {"SetExcludeList(" + Ptr(&mtl->reflectList) + ")", "SetRayKind(2)"};
        // The environment part is one element that may hold several calls parted by newlines, so
        // the result has to be compared through Joined and not element by element.
        l.push_back(env);
        for (const char* s :
             {"SetAntialiasOn(1)", "SetSelfTraceOn(1)", "SetAtmosphericsOn(1)", "SetMaterialIDsOn(1)",
              "SetInsideObjectsOn(1)", "SetInsideAtmosphericsOn(1)", "SetRefractMode(1)", "SetRayFactor(1)"})
            l.push_back(s);
        // The eight switches were just appended, so eight back from the end is the place between
        // the environment and SetAntialiasOn. The 8 must change with the number of switches in the
        // list above.
        l.insert(l.end() - 8, "SetTraceOn(" + std::to_string(traceOn) + ")");
        l.push_back(gloss);
        l.insert(l.end(), decay.begin(), decay.end());
        return l;
    }
};

// One line per call, joined, so that a whole part of a log compares as one text.
std::string Joined(const Lines& lines) {
    // Ends every element with a newline, which makes an element that holds several calls equal to
    // the same calls kept apart: {"a\nb"} and {"a", "b"} both give "a\nb\n".
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

TEST_F(ChromeFixture, RenderBeginStartsTheClientsAndRegistersForTheFrames) {
    EXPECT_EQ(mtl->RenderBegin(0), 1);
    EXPECT_EQ(mtl->rendering, 1);
    EXPECT_EQ(CallLog(mtl->reflectClient), Lines{"BeginRender(1)"});
    EXPECT_EQ(CallLog(mtl->lumaClient), Lines{"BeginRender(1)"});
    // The probe leaves both registrations in place, so the two EXPECT_FALSE lines below show that
    // RenderEnd removed them.
    EXPECT_TRUE(Registered(mtl, &ChromeMtl::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_TRUE(Registered(mtl, &ChromeMtl::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
    EXPECT_EQ(mtl->RenderEnd(0), 1);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_FALSE(Registered(mtl, &ChromeMtl::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_FALSE(Registered(mtl, &ChromeMtl::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
}

TEST_F(FrameTest, ThePreFrameSetUpConfiguresTheReflectionClientAndThePhotonShader) {
    Begin();
    // Drops the client creations from the engine's record, so that the exact comparison below sees
    // the photon shader's creation alone.
    ResetEngine();
    Frame();
    // The block's default glossiness of 80 arrives here as 0.8, with gloss type 1; in the next
    // test 40 arrives unscaled, with gloss type 0. The decay colour is handed over as the address
    // of the material's own member, not as a value.
    EXPECT_EQ(Joined(CallLog(mtl->reflectClient)),
              Joined(ReflectionSetup(
                  "SetEnvMap(" + Ptr(nullptr) +
                      ")\nSetEnvMode(0)\nSetEnvColor(0, 0, 0)\n"
                      "SetEnvMapAmount(1)",
                  1,
                  "SetGlossOn(0)\nSetGlossType(1)\nSetGlossSamples(10)\nSetGlossAdaptive(1)\n"
                  "SetGlossMaxError(0.01)\nSetGlossiness(0.8)\nSetGlossMapOn(0)",
                  {"Falloff.SetDecayType(0)", "Falloff.SetDecayFadeTo(1)", "Falloff.SetDecayStart(0)",
                   "Falloff.SetDecayEnd(100)", "Falloff.SetDecayColor(" + Ptr(&mtl->params.decayColor) + ")",
                   "Falloff.SetDecayEnvLevel(1)"})));
    ASSERT_NE(mtl->photonShader, nullptr);
    EXPECT_EQ(PhotonShaderMode(mtl->photonShader), 1);
    EXPECT_EQ(EngineRecord(), (Lines{"GetNewOsStdPhotonShader(1, " + Ptr(mtl->reflectClient) + ", " +
                                     Ptr(nullptr) + ", " + Ptr(nullptr) + ")"}));
    // SetReflectCaustics follows the material's own parameter: it is 1 here although the engine's
    // caustics are off and noCaustics is 1.
    EXPECT_EQ(CallLog(mtl->photonShader),
              (Lines{"SetReflectCaustics(1)", "SetReflectGloss(0)", "Prepare()"}));
    EXPECT_EQ(mtl->noCaustics, 1) << "the engine's caustics are off";
}

TEST_F(FrameTest, TheSetUpFollowsTheChromeParameters) {
    auto* env = new ChromeTestMap;
    auto* gloss = new ChromeTestMap;
    mtl->SetSubTexmap(sub_environment, env);
    mtl->SetSubTexmap(sub_gloss, gloss);
    ICurveCtl* curve = NewCurveControl();
    // The set-up passes curves 0, 1 and 2 to SetDecayCurves in one call, so the control needs
    // three of them. Without a control, as in the test above, that call is not made.
    curve->SetNumCurves(3);
    mtl->ReplaceReference(kDecayCurveRef, curve);
    IParamBlock2* pb = Chrome();
    pb->SetValue(local_environment_on, 0, 1);
    // A percentage: 50 must reach the client as SetEnvMapAmount(0.5).
    pb->SetValue(environment_map_amt, 0, 50);
    pb->SetValue(environment_color, 0, Color(0.5f, 0.25f, 1.0f));
    pb->SetValue(reflection_type, 0, 0);
    pb->SetValue(gloss_on, 0, 1);
    pb->SetValue(gloss_type, 0, 0);
    pb->SetValue(glossiness, 0, 40.0f);
    pb->SetValue(gloss_sample_rate, 0, 4);
    pb->SetValue(gloss_adapt_on, 0, 0);
    pb->SetValue(decay_on, 0, 1);
    // The client's numbering differs from the parameter's: 2 here must arrive as SetDecayType(3).
    pb->SetValue(decay_type, 0, 2);
    pb->SetValue(decay_to_type, 0, 0);
    pb->SetValue(decay_start, 0, 5.0f);
    pb->SetValue(decay_env_level, 0, 0.5f);
    Block(os_shader_base_params)->SetValue(gen_caustics, 0, 0);
    Begin();
    Frame();
    // The order of the calls depends on the case. With a local environment the mode is set before
    // the map, while the default set-up sets the map first, and the joined text holds both to
    // their order. The decay end is left at its default of 100.
    EXPECT_EQ(Joined(CallLog(mtl->reflectClient)),
              Joined(ReflectionSetup(
                  "SetEnvMode(2)\nSetEnvMap(" + Ptr(env) +
                      ")\nSetEnvColor(0.5, 0.25, 1)\n"
                      "SetEnvMapAmount(0.5)",
                  0,
                  "SetGlossOn(1)\nSetGlossType(0)\nSetGlossSamples(4)\nSetGlossAdaptive(0)\n"
                  "SetGlossMaxError(0.01)\nSetGlossiness(40)\nSetGlossMapOn(1)",
                  {"Falloff.SetDecayType(3)", "Falloff.SetDecayFadeTo(0)", "Falloff.SetDecayStart(5)",
                   "Falloff.SetDecayEnd(100)", "Falloff.SetDecayColor(" + Ptr(&mtl->params.decayColor) + ")",
                   "Falloff.SetDecayEnvLevel(0.5)",
                   "Falloff.SetDecayCurves(" + Ptr(curve->GetControlCurve(0)) + ", " +
                       Ptr(curve->GetControlCurve(1)) + ", " + Ptr(curve->GetControlCurve(2)) + ")"})));
    EXPECT_EQ(CallLog(mtl->photonShader),
              (Lines{"SetReflectCaustics(0)", "SetReflectGloss(1)", "Prepare()"}));
}

// noCaustics is 0 just when both switches are 1. Engine 1 with material 0, for example, still
// gives 1.
TEST_F(FrameTest, NoCausticsUnlessTheEngineAndTheMaterialBothWantThem) {
    struct Case {
        int engine, material, noCaustics;
    };
    for (Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{0, 1, 1}, Case{1, 1, 0}}) {
        Settings().caustics = c.engine;
        Block(os_shader_base_params)->SetValue(gen_caustics, 0, c.material);
        // Each case gets a render of its own, begun after both switches are set and ended before
        // the next case changes them.
        mtl->RenderBegin(0);
        Frame();
        mtl->RenderEnd(0);
        EXPECT_EQ(mtl->noCaustics, c.noCaustics) << c.engine << c.material;
    }
}

TEST_F(FrameTest, ManyFramesMakeOnePhotonShaderAndResetDeletesIt) {
    Begin();
    for (int i = 0; i < 5; ++i)
        Frame();
    // This count has to precede the Reset below, which replaces the reflection client and with it
    // the address in the expected line.
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(1, " + Ptr(mtl->reflectClient) + ", " + Ptr(nullptr) + ", " +
                    Ptr(nullptr) + ")"),
              1u);
    EXPECT_EQ(LivePhotonShaders(), 1);
    // Reset sets the member to null, so the address is kept as text to find the deletion in the
    // record.
    const std::string first = Ptr(mtl->photonShader);
    mtl->RenderEnd(0);
    mtl->Reset();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(Count("DeletePhotonShader(" + first + ")"), 1u);
    EXPECT_EQ(LivePhotonShaders(), 0);
    mtl->RenderBegin(0);
    Frame();
    EXPECT_NE(mtl->photonShader, nullptr) << "the next frame makes a new one";
    EXPECT_EQ(LivePhotonShaders(), 1);
}

// Without RenderBegin the material is not registered for the broadcast. The empty log also shows
// that construction and Update configure nothing on the client.
TEST_F(FrameTest, AFrameOutsideARenderChangesNothing) {
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
}

TEST_F(FrameTest, TheFrameFetchesAMissingReflectionClientOnlyOnce) {
    mtl->RenderBegin(0);
    // The client is given back through its server before the pointer is cleared, which keeps the
    // count of live clients right: 0 here, and 1 again once the frame has fetched.
    mtl->hook->GetManagement()->GetRayServer()->ReleaseRayClient(mtl->reflectClient);
    mtl->reflectClient = nullptr;
    OstrelLumaClient* luma = mtl->lumaClient;
    ResetEngine();
    // Broadcast directly and not through Frame, whose Update could fetch the client itself and
    // hide whether the set-up does. The second broadcast must find the client from the first.
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, luma);
    EXPECT_EQ(Count("CreateRayClient(2)"), 1u);
    EXPECT_EQ(Count("CreateLumaClient(2)"), 0u);
    EXPECT_EQ(LiveRays(), 1);
}

TEST_F(FrameTest, AnInactiveClientIsNotConfiguredAndNoPhotonShaderIsKeptWhenTheEngineGivesNone) {
    Settings().makePhotonShaders = 0;
    Begin();
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    mtl->RenderEnd(0);
    mtl->Reset();
    // Set before the second material is made, so that its clients are created inactive. The
    // fixture's material is no longer rendering and takes no part in the broadcast below.
    Settings().clientsActive = 0;
    ChromeMtl* other = NewChrome();
    other->RenderBegin(0);
    // Clears what the start of the render may have logged, so that a line found later can come
    // from the frame alone.
    ClearCallLog(other->reflectClient);
    Interval valid = FOREVER;
    other->Update(0, valid);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    EXPECT_TRUE(CallLog(other->reflectClient).empty());
    other->RenderEnd(0);
    other->DeleteMe();
}

TEST_F(ChromeFixture, ResetGivesTheClientsBackAndMakesThemAgainThroughANewHook) {
    ReferenceTarget* oldHook = mtl->GetReference(kHookRef);
    // Holds the old hook alive through the Reset. If it were freed, the new hook could take the
    // same address and the comparison of the two would prove nothing.
    TestRefHolder keep;
    keep.ReplaceReference(0, oldHook);
    const std::string reflect = Ptr(mtl->reflectClient), luma = Ptr(mtl->lumaClient);
    ResetEngine();
    mtl->Reset();
    // Both clients go back before new ones are asked for, and in both halves the ray client comes
    // before the lighting client.
    EXPECT_EQ(EngineRecord(), (Lines{"ReleaseRayClient(" + reflect + ")", "ReleaseLumaClient(" + luma + ")",
                                     "CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_NE(mtl->GetReference(kHookRef), oldHook);
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
}

TEST_F(ChromeTest, DestructionGivesEveryClientAndThePhotonShaderBack) {
    struct Case {
        const char* name;
        void (*end)(ChromeMtl*);
        bool rendering;
    };
    const Case cases[] = {{"through the host", [](ChromeMtl* m) { m->DeleteMe(); }, false},
                          {"DeleteThis", [](ChromeMtl* m) { m->DeleteThis(); }, false},
                          {"while rendering", [](ChromeMtl* m) { m->DeleteMe(); }, true}};
    for (const Case& c : cases) {
        ChromeMtl* mtl = NewChrome();
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        mtl->RenderBegin(0);
        // The frame makes the photon shader, so that destruction has one to delete besides the two
        // clients.
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        // The last case is destroyed in mid-render, so destruction itself must remove the
        // notifications; otherwise the broadcast at the end of the loop would call into a deleted
        // material.
        if (!c.rendering) mtl->RenderEnd(0);
        c.end(mtl);
        EXPECT_EQ(LiveRays(), 0) << c.name;
        EXPECT_EQ(LiveLumas(), 0) << c.name;
        EXPECT_EQ(LivePhotonShaders(), 0) << c.name;
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME); // nobody listens any more
    }
}

// Every walk from the hook to a client with one link missing: nothing is dereferenced, and a
// client goes back only to a server that is there.
TEST_F(ChromeTest, MissingLinksFaultNowhere) {
    struct Case {
        const char* name;
        // A pointer to the setting that is switched off, which lets one loop break a different
        // link each time.
        int EngineSettings::*link;
        // The clients expected while the link is missing. The two servers are independent: without
        // a ray server the lighting client is still made, whereas without management neither is.
        int rayClients, lumaClients;
    };
    const Case cases[] = {{"no management", &EngineSettings::hooksHaveManagement, 0, 0},
                          {"no ray server", &EngineSettings::hasRayServer, 0, 1},
                          {"no lighting server", &EngineSettings::hasLumaServer, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the link that the previous case switched off; otherwise the missing links would
        // add up from case to case.
        ResetEngine();
        Settings().*c.link = 0;
        ChromeMtl* mtl = NewChrome();
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        mtl->LocalRequirements(0);
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
        // Reset gives back the clients that exist and fetches again through a new hook, so the
        // counts must come out as they were after construction.
        mtl->Reset();
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        mtl->DeleteMe();
        EXPECT_EQ(LiveRays(), 0);
        EXPECT_EQ(LiveLumas(), 0);
    }
}

TEST_F(ChromeFixture, AHookSetToNothingTakesItsClientsWithIt) {
    // The clients were fetched through the hook, so they have to be given back while it can still
    // be reached; the counts of 0 below show that they were not just forgotten.
    mtl->DeleteReference(kHookRef);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_EQ(LiveRays(), 0);
    EXPECT_EQ(LiveLumas(), 0);
    Update(); // no hook: nothing to fetch through
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u);
}

} // namespace
