// Shadow rays through a ray client: what the scene's trace function sees of the packet, the hits
// that stay in the packet until its owner clears them, and the call records under several
// threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;

// Sends shadow queries through one ray client while a trace function set by the test plays the
// scene. The tests follow the packet from the caller to that function, then the hits that collect
// in the packet's list, and last the call log when four threads query the same client. The fixture
// makes the client from the hook's ray server, so it has to be released before the hook is
// deleted.
class ShadowRays : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        hook = static_cast<OstrelHook*>(NewOstrelHook());
        rays = hook->GetManagement()->GetRayServer();
        client = rays->CreateRayClient(4);
    }
    void TearDown() override {
        rays->ReleaseRayClient(client);
        hook->DeleteMe();
        ResetEngine();
    }
    OstrelHook* hook = nullptr;
    OstrelRayServer* rays = nullptr;
    OstrelRayClient* client = nullptr;
    ScopedContext sc;
};

TEST_F(ShadowRays, TheTraceFunctionSeesTheWholePacket) {
    ISectPacket packet(nullptr);
    packet.origin = Point3(1, 2, 3);
    packet.dir = Point3(0, 1, 0);
    packet.kind = 24;
    packet.bias = 0.25f;
    packet.maxDist = 7.5f;
    packet.contextWord2 = 0xBEEF;
    packet.faceNum = 42;
    packet.contextWord1 = 0xCAFE;
    packet.weight = 0.9f;
    // Keeps the addresses the trace function saw, to prove that it gets the caller's own packet
    // and not a copy.
    std::vector<const ISectPacket*> seen;
    SetTraceFunction([&](const TestRay& r, TestHit&) {
        seen.push_back(r.packet);
        EXPECT_EQ(Point3(1, 2, 3), r.origin);
        EXPECT_EQ(0.25f, r.minDist);
        EXPECT_EQ(7.5f, r.maxDist);
        // False means the ray hit nothing, so both queries return 0.
        return false;
    });
    Color filter(1, 1, 1);
    EXPECT_EQ(0, client->ShadowOccluded(packet, packet, *sc, 1, 0));
    EXPECT_EQ(0, client->ShadowFilter(*sc, packet, filter, 1));
    ASSERT_EQ(2u, seen.size());
    for (const ISectPacket* p : seen) {
        ASSERT_EQ(&packet, p);
        EXPECT_EQ(24, p->kind);
        EXPECT_EQ(0xBEEFu, p->contextWord2);
        EXPECT_EQ(42, p->faceNum);
        EXPECT_EQ(0xCAFEu, p->contextWord1);
        EXPECT_EQ(0.9f, p->weight);
    }
}

TEST_F(ShadowRays, HitsStayInThePacketUntilItsOwnerClearsThem) {
    SetTraceFunction([](const TestRay&, TestHit& h) {
        h.dist = 1.0f;
        return true;
    });
    // Made on the heap so that the test can delete it and still look at the hits afterwards.
    auto* packet = new ISectPacket(nullptr);
    packet->maxDist = 10.0f;
    EXPECT_EQ(1, client->ShadowOccluded(*packet, *packet, *sc, 0, 0));
    EXPECT_EQ(1, client->ShadowOccluded(*packet, *packet, *sc, 0, 0));
    EXPECT_EQ(2, LiveIntersections());
    packet->hits.Init();
    EXPECT_EQ(0, LiveIntersections());
    EXPECT_EQ(1, client->ShadowOccluded(*packet, *packet, *sc, 0, 0));
    // The packet's destructor leaves them: the owner must clear the list.
    IntersectionList left;
    // Takes hold of the list before the packet goes; without this nothing could reach the
    // remaining hit to free it.
    left.head = packet->hits.head;
    delete packet;
    EXPECT_EQ(1, LiveIntersections());
    left.Init();
    EXPECT_EQ(0, LiveIntersections());
}

TEST_F(ShadowRays, RecordingIsSafeFromManyThreadsAndCanBeTurnedOff) {
    // Each run has its own context and packet, so the client and its log are all the threads
    // share.
    auto query = [&](int count) {
        ScopedContext own;
        ISectPacket mine(nullptr);
        for (int k = 0; k < count; ++k)
            client->ShadowOccluded(mine, mine, *own, 1, 1);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(query, 500);
    for (std::thread& t : threads)
        t.join();
    // Four threads of 500 queries make 2000 entries, counted once all threads have joined.
    EXPECT_EQ(2000u, CallLog(client).size());
    for (const std::string& line : CallLog(client))
        ASSERT_EQ("ShadowOccluded(1, 1)", line);

    // Neither the ten further queries nor SetRayKind may add to the 2000 entries.
    Settings().recordCalls = 0;
    query(10);
    client->SetRayKind(8);
    EXPECT_EQ(2000u, CallLog(client).size());
}

} // namespace
