// The material's engine clients as the engine records them: construction, clone, reset and
// destruction, a refused ink client, every walk from the hook to a server with links missing,
// and the render's begin, pre-frame set-up and end.
#include <algorithm>
#include <functional>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "host/testing/refholder.h"

namespace {

using namespace ostrel_testing;
// Follows the ink client and the lighting client through the material's life by comparing the text
// lines that the recording engine keeps. A test changes the engine's settings, drives the material
// through construction, update, render begin, frame notification, render end, reset or
// destruction, and then checks the record, the per-client call logs and the counts of live
// clients. Record and settings are shared by all materials, so ResetEngine is called where a test
// needs an empty record or default links. Settings that affect construction have to be changed
// before NewToon, since the clients are requested there.
typedef std::vector<std::string> Lines;

// The record is copied once so that both iterators given to std::count belong to the same vector.
size_t Count(const std::string& line) {
    Lines record = EngineRecord();
    return size_t(std::count(record.begin(), record.end(), line));
}

// Looks for the part anywhere in a line, so "Release" covers both kinds of client. An empty record
// answers true.
bool NoLineHas(const std::string& part) {
    for (const std::string& line : EngineRecord())
        if (line.find(part) != std::string::npos) return false;
    return true;
}

// Whether the material is registered for the frame notification: asked by taking the
// registration away and putting it back.
bool Registered(OstrelToon* mtl, NOTIFYPROC proc, int code) {
    // Unregistering answers zero when there was no such registration, and then nothing may be
    // added. Otherwise the registration is put back, so asking leaves the state as it was.
    if (!UnRegisterNotification(proc, mtl, code)) return false;
    RegisterNotification(proc, mtl, code);
    return true;
}

TEST_F(ToonTest, ConstructionMakesAnInkClientAndALightingClient) {
    OstrelToon* mtl = NewToon();
    ASSERT_NE(mtl->inkClient, nullptr);
    ASSERT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(ClientKind(mtl->inkClient), 2);
    // The whole record is compared, so this fixes the order, ink before lighting, and also that
    // construction makes no other recorded call.
    EXPECT_EQ(EngineRecord(), (Lines{"CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
    EXPECT_TRUE(CallLog(mtl->inkClient).empty()) << "nothing configured before a render";
    mtl->DeleteMe();
    EXPECT_EQ(LiveRays(), 0);
    EXPECT_EQ(LiveLumas(), 0);
}

// A server that makes no ink client: every update and render begin asks for one again, and the
// lighting client made at construction stays the one.
TEST_F(ToonTest, ARefusedInkClientLeavesTheLightingClientAlone) {
    // Must come before NewToon, because the constructor already asks for an ink client.
    Settings().rayClientsLeft = 0;
    OstrelToon* mtl = NewToon();
    EXPECT_EQ(mtl->inkClient, nullptr);
    OstrelLumaClient* luma = mtl->lumaClient;
    ASSERT_NE(luma, nullptr);
    // Three rounds with two requests each, plus the one at construction, make the 7 ray client
    // requests counted below. The lighting client exists from the start, so its count stays at 1.
    for (int i = 0; i < 3; ++i) {
        Interval valid = FOREVER;
        mtl->Update(TimeValue(i * 10), valid);
        mtl->RenderBegin(0);
        mtl->RenderEnd(0);
    }
    EXPECT_EQ(mtl->lumaClient, luma);
    EXPECT_EQ(Count("CreateLumaClient(2)"), 1u) << "made once, never overwritten";
    EXPECT_EQ(Count("CreateRayClient(2)"), 7u) << "construction, then each update and render begin";
    EXPECT_EQ(LiveLumas(), 1);
    // The lighting client is begun in every render although its ink counterpart is missing. The
    // log has no other lines, so update and render end add none.
    EXPECT_EQ(CallLog(luma), (Lines{"BeginRender(1)", "BeginRender(1)", "BeginRender(1)"}));
    mtl->DeleteMe();
    EXPECT_EQ(LiveLumas(), 0);
}

TEST_F(ToonFixture, ResetGivesTheClientsBackAndMakesThemAgainThroughANewHook) {
    ReferenceTarget* oldHook = mtl->GetReference(kHookRef);
    TestRefHolder keep; // so that the new hook cannot take the old one's place in memory
    keep.ReplaceReference(0, oldHook);
    // The addresses are kept as text because Reset gives these clients back, and the record names
    // them by address.
    const std::string ink = Ptr(mtl->inkClient), luma = Ptr(mtl->lumaClient);
    ResetEngine();
    // Makes the cache valid at time 0, so that the check on ivalid after the reset shows that
    // Reset itself emptied it.
    Update();
    mtl->Reset();
    // Both old clients go back before new ones are requested, while the old hook can still lead to
    // their servers.
    EXPECT_EQ(EngineRecord(), (Lines{"ReleaseRayClient(" + ink + ")", "ReleaseLumaClient(" + luma + ")",
                                     "CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_NE(mtl->GetReference(kHookRef), nullptr);
    EXPECT_NE(mtl->GetReference(kHookRef), oldHook);
    EXPECT_FALSE(mtl->ivalid.InInterval(0));
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
    mtl->Reset();
    EXPECT_EQ(LiveRays(), 1) << "twice in a row";
    EXPECT_EQ(LiveLumas(), 1);
}

// The clone keeps the hook and clients it made for itself, and gives them back when it goes.
TEST_F(ToonFixture, AClonesHookAndClientsAreItsOwn) {
    Ink()->SetValue(otoon_ink_quality, 0, 3);
    mtl->SetSubTexmap(sub_lit_color, new ToonTestMap(AColor(1.0f, 0.0f, 0.0f, 1.0f)));
    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    // The original's cache is valid from here on, so an invalid one in the clone shows that the
    // interval was not carried over.
    Update();
    // Clears the record only; the live counts go on. That is why one original and one clone give 2
    // below.
    ResetEngine();
    DefaultRemapDir remap;
    auto* copy = static_cast<OstrelToon*>(mtl->Clone(remap));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(EngineRecord(), (Lines{"CreateRayClient(2)", "CreateLumaClient(2)"}))
        << "the clone's own clients, and nothing given back";
    EXPECT_NE(copy->hook, nullptr);
    EXPECT_NE(copy->hook, mtl->hook);
    EXPECT_NE(copy->inkClient, nullptr);
    EXPECT_NE(copy->inkClient, mtl->inkClient);
    EXPECT_NE(copy->lumaClient, mtl->lumaClient);
    EXPECT_EQ(LiveRays(), 2);
    EXPECT_EQ(LiveLumas(), 2);
    EXPECT_FALSE(copy->ivalid.InInterval(0));
    EXPECT_EQ(copy->GetParamBlockByID(ink_params)->GetInt(otoon_ink_quality), 3);
    // Blocks have to be separate objects, or a change to the clone would show in the original. The
    // quality of 3 shows that their contents were copied all the same.
    for (ToonBlockID b : {paint_params, ink_params, shader_params, advanced_params})
        EXPECT_NE(copy->GetParamBlockByID(b), mtl->GetParamBlockByID(b)) << b;
    ASSERT_NE(copy->GetSubTexmap(sub_lit_color), nullptr);
    EXPECT_NE(copy->GetSubTexmap(sub_lit_color), mtl->GetSubTexmap(sub_lit_color));
    ASSERT_NE(copy->GetSubMtl(0), nullptr);
    EXPECT_NE(copy->GetSubMtl(0), sub);

    // The clone renders through its own clients.
    Interval valid = FOREVER;
    copy->Update(0, valid);
    copy->RenderBegin(0);
    EXPECT_EQ(CallLog(copy->inkClient), Lines{"BeginRender(1)"});
    // The update and render begin above went to the clone, so a line here would mean it still
    // called the original's client.
    EXPECT_TRUE(CallLog(mtl->inkClient).empty());
    copy->RenderEnd(0);
    // Deleting the clone takes the counts from 2 to 1: it gives back its own pair and leaves the
    // original's alone.
    copy->DeleteMe();
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
    EXPECT_NE(mtl->inkClient, nullptr) << "the original keeps its own";
    EXPECT_EQ(mtl->GetSubMtl(0), sub);
}

TEST_F(ToonTest, DestructionGivesEveryClientBack) {
    struct Case {
        const char* name;
        std::function<void(OstrelToon*)> end;
    };
    // The cases differ in how much clean-up comes before the destructor: the host's deletion,
    // none, or a deletion with the render still open and its notifications registered.
    const Case cases[] = {{"through the host", [](OstrelToon* m) { m->DeleteMe(); }},
                          {"the destructor alone", [](OstrelToon* m) { delete m; }},
                          {"while rendering", [](OstrelToon* m) {
                               m->RenderBegin(0);
                               m->DeleteMe();
                           }}};
    for (const Case& c : cases) {
        OstrelToon* mtl = NewToon();
        EXPECT_EQ(LiveRays(), 1) << c.name;
        c.end(mtl);
        EXPECT_EQ(LiveRays(), 0) << c.name;
        EXPECT_EQ(LiveLumas(), 0) << c.name;
        // A registration left behind would make this broadcast call into the deleted material.
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME); // nobody listens any more
    }
}

// Once the hook is gone its clients are given back through it, and nothing later calls through it.
TEST_F(ToonTest, AMaterialWithoutItsHookCallsNothingThroughIt) {
    OstrelToon* mtl = NewToon();
    const std::string ink = Ptr(mtl->inkClient), luma = Ptr(mtl->lumaClient);
    // Dropping the reference has to release the clients at that moment, since the servers are
    // reached through the hook and there is no way to them afterwards.
    mtl->ReplaceReference(kHookRef, nullptr);
    EXPECT_EQ(mtl->hook, nullptr);
    EXPECT_EQ(mtl->inkClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_EQ(Count("ReleaseRayClient(" + ink + ")"), 1u);
    EXPECT_EQ(Count("ReleaseLumaClient(" + luma + ")"), 1u);
    EXPECT_EQ(LiveRays(), 0);
    // From here the record must stay empty to the end, which covers update, render, notification
    // and destruction. A second release in the destructor would show up as well.
    ResetEngine();
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    mtl->RenderBegin(0);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    mtl->RenderEnd(0);
    EXPECT_EQ(mtl->skipGIRays, 0);
    mtl->DeleteMe();
    EXPECT_TRUE(EngineRecord().empty());
}

// Every walk from the hook to a client with one link missing: nothing is dereferenced, and a
// client goes back only to a server that is there.
TEST_F(ToonTest, MissingLinksFaultNowhere) {
    // The member pointer picks the one engine setting to switch off, and the two counts say which
    // clients can still be made without it.
    struct Case {
        const char* name;
        int EngineSettings::*link;
        int rayClients, lumaClients;
    };
    // Both servers are reached through the management, so losing it costs both clients, while
    // losing one server costs only its own.
    const Case cases[] = {{"no management", &EngineSettings::hooksHaveManagement, 0, 0},
                          {"no ray server", &EngineSettings::hasRayServer, 0, 1},
                          {"no lighting server", &EngineSettings::hasLumaServer, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also restores the link the previous round switched off, so that exactly one is missing
        // at a time.
        ResetEngine();
        Settings().*c.link = 0;
        OstrelToon* mtl = NewToon();
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        EXPECT_EQ(mtl->skipGIRays, 0);
        mtl->RenderEnd(0);
        mtl->Reset();
        // Reset gives back what there was and asks again under the same missing link, so the
        // counts have to match those after construction.
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        mtl->DeleteMe();
        EXPECT_EQ(LiveRays(), 0);
        EXPECT_EQ(LiveLumas(), 0);
    }
    // Clients made while the servers were there, given back after they went: only dropped.
    ResetEngine();
    OstrelToon* mtl = NewToon();
    // The links go only after construction, so the material holds clients whose servers can no
    // longer be reached. Reset must then null the pointers without a release call.
    Settings().hasRayServer = 0;
    Settings().hasLumaServer = 0;
    mtl->Reset();
    EXPECT_EQ(mtl->inkClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_TRUE(NoLineHas("Release"));
    mtl->DeleteMe();
    // With the management gone too, no client is made at all, and destruction has nothing to give
    // back.
    Settings().hooksHaveManagement = 0;
    mtl = NewToon();
    mtl->DeleteMe();
    EXPECT_TRUE(NoLineHas("Release"));
    ResetEngine();
}

TEST_F(ToonFixture, RenderBeginStartsTheClientsAndRegistersForTheFrames) {
    EXPECT_EQ(mtl->RenderBegin(0), 1);
    EXPECT_EQ(mtl->rendering, 1);
    EXPECT_EQ(CallLog(mtl->inkClient), Lines{"BeginRender(1)"});
    EXPECT_EQ(CallLog(mtl->lumaClient), Lines{"BeginRender(1)"});
    // Registered puts the registration back, so the broadcast below and RenderEnd still find both
    // in place.
    EXPECT_TRUE(Registered(mtl, &OstrelToon::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_TRUE(Registered(mtl, &OstrelToon::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
    BroadcastNotification(NOTIFY_POST_RENDERFRAME);
    EXPECT_EQ(mtl->RenderEnd(0), 1);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_FALSE(Registered(mtl, &OstrelToon::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_FALSE(Registered(mtl, &OstrelToon::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
}

// Before each frame: the ink client's settings in their order, then the GI-ray switch.
TEST_F(ToonFixture, ThePreFrameNotificationConfiguresTheInkClient) {
    // The log is compared as a whole, so a missing, extra or reordered call fails, as does a
    // changed argument.
    const Lines settings = {"SetExcludeList(null)",
                            "SetEnvMode(0)",
                            "SetEnvMap(null)",
                            "SetEnvMapAmount(1)",
                            "SetEnvColor(0, 0, 0)",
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
                            "SetGlossiness(0)"};
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    EXPECT_TRUE(CallLog(mtl->inkClient).empty()) << "outside a render nothing is set";

    mtl->RenderBegin(0);
    // Removes the BeginRender line, so that the log holds nothing but what the notification adds.
    ClearCallLog(mtl->inkClient);
    struct Case {
        int shadeGIRays, skip;
    };
    // Both rounds run within one render, which shows that the settings are sent again and the GI
    // switch is read again before every frame. The flag is the inverse of the engine's switch: 1
    // gives 0, and 0 gives 1.
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        Settings().shadeGIRays = c.shadeGIRays;
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        EXPECT_EQ(CallLog(mtl->inkClient), settings);
        EXPECT_EQ(mtl->skipGIRays, c.skip);
        ClearCallLog(mtl->inkClient);
    }
    EXPECT_EQ(CallLog(mtl->lumaClient), Lines{"BeginRender(1)"}) << "the lighting client is not set up";
    EXPECT_TRUE(NoLineHas("GetNewOsStdPhotonShader")) << "the toon makes no photon shader";
    mtl->RenderEnd(0);
}

TEST_F(ToonTest, AnInactiveInkClientIsNotConfigured) {
    Settings().clientsActive = 0;
    OstrelToon* mtl = NewToon();
    mtl->RenderBegin(0);
    // Changed after the render began, so the flag of 1 below can only come from the notification
    // handler, called directly here without a broadcast.
    Settings().shadeGIRays = 0;
    mtl->OnRenderNotify();
    // Being inactive does not keep the client from being begun; only the settings calls are left
    // out.
    EXPECT_EQ(CallLog(mtl->inkClient), Lines{"BeginRender(1)"});
    EXPECT_EQ(mtl->skipGIRays, 1) << "the GI switch is read all the same";
    mtl->RenderEnd(0);
    mtl->DeleteMe();
}

} // namespace
