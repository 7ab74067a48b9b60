// The material's engine clients as the engine records them: construction, repeated updates with
// a server that stops making clients, render begin and end, reset, clone and destruction, and
// every walk from the hook to a server with links missing.
#include <algorithm>
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/testing/notify.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Lines;

// Counts the record's lines that match the given text as a whole, argument included, so a call
// with another pointer or number does not count.
size_t Count(const std::string& line) {
    Lines record = EngineRecord();
    return size_t(std::count(record.begin(), record.end(), line));
}

// Whether the material is registered for the frame notification: asked by taking the
// registration away and putting it back.
bool Registered(GlassMtl* mtl, NOTIFYPROC proc, int code) {
    // The proc, the object and the code together name one registration, so both calls use the same
    // three. With nothing registered the function returns before it adds anything.
    if (!UnRegisterNotification(proc, mtl, code)) return false;
    RegisterNotification(proc, mtl, code);
    return true;
}

TEST_F(GlassTest, AServerThatStopsMakingClientsLeavesTheOthersAlone) {
    // The limit has to be set before NewGlass, because construction already asks for the clients.
    // The refraction client gets the one that is left and the reflection client stays null, which
    // shows the order of the two requests.
    Settings().rayClientsLeft = 1;
    GlassMtl* mtl = NewGlass();
    ASSERT_NE(mtl->refractClient, nullptr);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    ASSERT_NE(mtl->lumaClient, nullptr);
    OstrelRayClient* refract = mtl->refractClient;
    OstrelLumaClient* luma = mtl->lumaClient;
    // Each round gives the material two chances to fetch, Update and RenderBegin. The 8 requests
    // expected below are two from construction and 3 x 2 from the rounds.
    for (int i = 0; i < 3; ++i) {
        Interval valid = FOREVER;
        mtl->Update(TimeValue(i * 10), valid);
        mtl->RenderBegin(0);
        mtl->RenderEnd(0);
    }
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
    EXPECT_EQ(mtl->refractClient, refract);
    EXPECT_EQ(mtl->lumaClient, luma);
    EXPECT_EQ(Count("CreateLumaClient(2)"), 1u) << "the lighting client is made once";
    EXPECT_EQ(Count("CreateRayClient(2)"), 8u) << "the missing reflection client is asked for each time";
    mtl->DeleteMe();
    EXPECT_EQ(LiveRays(), 0);
    EXPECT_EQ(LiveLumas(), 0);
}

TEST_F(GlassFixture, RenderBeginStartsTheClientsAndRegistersForTheFrames) {
    EXPECT_EQ(mtl->RenderBegin(0), 1);
    EXPECT_EQ(mtl->rendering, 1);
    for (OstrelRayClient* c : {mtl->reflectClient, mtl->refractClient})
        EXPECT_EQ(CallLog(c), Lines{"BeginRender(1)"});
    EXPECT_EQ(CallLog(mtl->lumaClient), Lines{"BeginRender(1)"});
    EXPECT_TRUE(Registered(mtl, &GlassMtl::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_TRUE(Registered(mtl, &GlassMtl::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME);
    EXPECT_EQ(mtl->RenderEnd(0), 1);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_FALSE(Registered(mtl, &GlassMtl::PreFrameNotify, NOTIFY_PRE_RENDERFRAME));
    EXPECT_FALSE(Registered(mtl, &GlassMtl::PostFrameNotify, NOTIFY_POST_RENDERFRAME));
}

TEST_F(GlassFixture, RenderBeginFetchesTheMissingClientsOnly) {
    OstrelRayClient* refract = mtl->refractClient;
    // Given back by hand before the pointer is cleared, the client no longer counts as live. A
    // total of 2 after RenderBegin then means that exactly one was made.
    mtl->hook->GetManagement()->GetRayServer()->ReleaseRayClient(mtl->reflectClient);
    mtl->reflectClient = nullptr;
    mtl->RenderBegin(0);
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->refractClient, refract);
    EXPECT_EQ(LiveRays(), 2);
    EXPECT_EQ(LiveLumas(), 1);
    mtl->RenderEnd(0);
}

TEST_F(GlassFixture, ResetGivesTheClientsBackAndMakesThemAgainThroughANewHook) {
    ReferenceTarget* oldHook = mtl->GetReference(kHookRef);
    TestRefHolder keep; // so that the new hook cannot take the old one's place in memory
    keep.ReplaceReference(0, oldHook);
    const std::string refract = Ptr(mtl->refractClient), reflect = Ptr(mtl->reflectClient),
                      luma = Ptr(mtl->lumaClient);
    // Emptying the record drops the lines from construction, so the comparison below covers Reset
    // alone: all three releases come before the first request for a new client.
    ResetEngine();
    mtl->Reset();
    EXPECT_EQ(EngineRecord(), (Lines{"ReleaseRayClient(" + refract + ")", "ReleaseRayClient(" + reflect + ")",
                                     "ReleaseLumaClient(" + luma + ")", "CreateRayClient(2)",
                                     "CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_NE(mtl->GetReference(kHookRef), nullptr);
    EXPECT_NE(mtl->GetReference(kHookRef), oldHook);
    EXPECT_EQ(LiveRays(), 2);
    EXPECT_EQ(LiveLumas(), 1);
    mtl->Reset();
    EXPECT_EQ(LiveRays(), 2) << "twice in a row";
    EXPECT_EQ(LiveLumas(), 1);
}

TEST_F(GlassTest, DestructionGivesEveryClientBack) {
    struct Case {
        const char* name;
        void (*end)(GlassMtl*);
    };
    const Case cases[] = {{"through the host", [](GlassMtl* m) { m->DeleteMe(); }},
                          {"DeleteThis", [](GlassMtl* m) { m->DeleteThis(); }},
                          {"while rendering", [](GlassMtl* m) {
                               // Destroyed between RenderBegin and RenderEnd, the material still
                               // has its frame notifications registered, so destruction itself has
                               // to remove them. One left behind would be called with a destroyed
                               // material by the broadcast below.
                               m->RenderBegin(0);
                               m->DeleteMe();
                           }}};
    for (const Case& c : cases) {
        GlassMtl* mtl = NewGlass();
        EXPECT_EQ(LiveRays(), 2) << c.name;
        c.end(mtl);
        EXPECT_EQ(LiveRays(), 0) << c.name;
        EXPECT_EQ(LiveLumas(), 0) << c.name;
        EXPECT_EQ(LivePhotonShaders(), 0) << c.name;
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME); // nobody listens any more
    }
}

// Every walk from the hook to a client with one link missing: nothing is dereferenced, and a
// client goes back only to a server that is there.
TEST_F(GlassTest, MissingLinksFaultNowhere) {
    struct Case {
        const char* name;
        int EngineSettings::*link;
        int rayClients, lumaClients;
    };
    // Both servers are reached through the management object, so without it no client is made,
    // while a missing server costs just its own: the two ray clients or the one lighting client.
    const Case cases[] = {{"no management", &EngineSettings::hooksHaveManagement, 0, 0},
                          {"no ray server", &EngineSettings::hasRayServer, 0, 1},
                          {"no lighting server", &EngineSettings::hasLumaServer, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to restore the link cut by the previous case: the second row expects a lighting
        // client, which it could not get with the management object still missing.
        ResetEngine();
        Settings().*c.link = 0;
        GlassMtl* mtl = NewGlass();
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        mtl->Requirements(0);
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
        // With the link still cut, Reset gives clients back to the servers that exist and asks
        // them again, so the counts match those after construction.
        mtl->Reset();
        EXPECT_EQ(LiveRays(), c.rayClients);
        EXPECT_EQ(LiveLumas(), c.lumaClients);
        mtl->DeleteMe();
        EXPECT_EQ(LiveRays(), 0);
        EXPECT_EQ(LiveLumas(), 0);
    }
}

// A server that goes away while the material holds its client: Reset and destruction give back
// only what an existing server takes.
TEST_F(GlassTest, AClientGoesBackOnlyThroughItsExistingServer) {
    GlassMtl* mtl = NewGlass();
    const std::string luma = Ptr(mtl->lumaClient);
    // The server disappears after its client was handed out. Reset can then neither return the
    // lighting client nor ask for a new one, so the pointer must end up null while the ray clients
    // are made anew.
    Settings().hasLumaServer = 0;
    mtl->Reset();
    EXPECT_EQ(Count("ReleaseLumaClient(" + luma + ")"), 0u);
    EXPECT_EQ(Count("ReleaseRayClient(" + Ptr(nullptr) + ")"), 0u);
    EXPECT_EQ(mtl->lumaClient, nullptr) << "forgotten with the old hook";
    EXPECT_NE(mtl->reflectClient, nullptr);
    // Reset has already finished with its new hook, so here it is destruction that meets the
    // missing management object, and both ray clients stay alive.
    Settings().hooksHaveManagement = 0;
    mtl->DeleteMe();
    EXPECT_EQ(LiveRays(), 2) << "no management object, no release";
    Settings().hooksHaveManagement = 1;
}

TEST_F(GlassFixture, AHookSetToNothingTakesItsClientsWithIt) {
    // The servers are reached through the hook, so the clients have to be released before it is
    // gone; the null members and the zero counts check both halves.
    mtl->DeleteReference(kHookRef);
    EXPECT_EQ(mtl->refractClient, nullptr);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_EQ(LiveRays(), 0);
    EXPECT_EQ(LiveLumas(), 0);
    Interval valid = FOREVER;
    mtl->Update(0, valid); // no hook: nothing to fetch through
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->Requirements(0) & 0x40000u, 0x40000u);
}

TEST_F(GlassFixture, ACloneHasItsOwnHookAndClientsAndEverythingElseOfTheOriginal) {
    TestNodeScene scene;
    INode* vase = scene.Add("Vase");
    INode* table = scene.Add("Table");
    // The two lists get different nodes, and one of them a flag, so that a clone which swapped
    // them would fail the comparisons below.
    mtl->reflectList.GetListPtr()->AddNode(vase);
    mtl->refractList.GetListPtr()->AddNode(table);
    mtl->refractList.GetListPtr()->SetFlag(NT_INCLUDE);
    auto* filter = new GlassTestMap(AColor(0.5f, 0.25f, 0.125f, 1.0f));
    mtl->SetSubTexmap(sub_refr_filter, filter);
    auto* gloss = new GlassTestMap;
    mtl->SetSubTexmap(sub_spec_gloss, gloss);
    ICurveCtl* absorptivity = NewCurveControl();
    absorptivity->SetNumCurves(3);
    mtl->ReplaceReference(kAbsorptivityCurveRef, absorptivity);
    mtl->ReplaceReference(kDecayCurveRef, NewCurveControl());
    Block(refraction_params)->SetValue(refract_ior, 0, 1.33f);
    mtl->SetName("Goblet");

    DefaultRemapDir remap;
    auto* copy = static_cast<GlassMtl*>(remap.CloneRef(mtl));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), TSTR("Goblet"));
    EXPECT_TRUE(copy->TestMtlFlag(kGlassMtlFlag));
    EXPECT_NE(copy->GetReference(kHookRef), nullptr);
    EXPECT_NE(copy->GetReference(kHookRef), mtl->GetReference(kHookRef));
    // Comparing with both clients of the original also catches one taken over into the other role.
    // That the copy's two are separate objects follows from the count of 4 below.
    for (OstrelRayClient* c : {copy->refractClient, copy->reflectClient}) {
        EXPECT_NE(c, nullptr);
        EXPECT_NE(c, mtl->refractClient);
        EXPECT_NE(c, mtl->reflectClient);
    }
    EXPECT_NE(copy->lumaClient, nullptr);
    EXPECT_NE(copy->lumaClient, mtl->lumaClient);
    EXPECT_TRUE(*copy->reflectList.GetListPtr() == *mtl->reflectList.GetListPtr());
    EXPECT_TRUE(*copy->refractList.GetListPtr() == *mtl->refractList.GetListPtr());
    // The nodes themselves are not cloned: the copy's list points to the same node in the scene.
    EXPECT_EQ((*copy->refractList.GetListPtr())[0], table);
    // The hook was checked above. Slots empty in the original are skipped; the others must hold a
    // different object of the same class.
    for (int i = kBaseBlockRef; i < kNumRefs; ++i) {
        if (!mtl->GetReference(i)) continue;
        EXPECT_NE(copy->GetReference(i), nullptr) << i;
        EXPECT_NE(copy->GetReference(i), mtl->GetReference(i)) << i << ": a copy of its own";
        EXPECT_EQ(copy->GetReference(i)->ClassID(), mtl->GetReference(i)->ClassID()) << i;
    }
    auto* filterCopy = dynamic_cast<GlassTestMap*>(copy->GetSubTexmap(sub_refr_filter));
    ASSERT_NE(filterCopy, nullptr);
    EXPECT_EQ(filterCopy->color, filter->color);
    EXPECT_NE(copy->GetSubTexmap(sub_spec_gloss), nullptr);
    ASSERT_NE(copy->AbsorptivityCurve(), nullptr);
    EXPECT_EQ(copy->AbsorptivityCurve()->GetNumCurves(), 3);
    EXPECT_NE(copy->DecayCurve(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetParamBlockByID(refraction_params)->GetFloat(refract_ior), 1.33f);
    // The clone must not claim valid values at time 0, so that an Update there computes them from
    // its own blocks.
    EXPECT_FALSE(copy->ivalid.InInterval(0));
    EXPECT_EQ(LiveRays(), 4);
    copy->DeleteMe();
    EXPECT_EQ(LiveRays(), 2);
}

} // namespace
