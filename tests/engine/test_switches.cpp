// The engine's switches for the links an object walks from its hook to a client: a hook without
// management object, a management object without a server or render options, and servers that
// stop making clients; ResetEngine puts every link back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;
// Turns off single links in the chain from hook to management object to servers and options, and
// looks at what a caller then gets. The switches are fields of the engine's settings, shared by
// all hooks, and act on a hook that already exists. The last test limits how many clients the
// servers will make and follows the live counts through refusal, release and reset.
typedef std::vector<std::string> Calls;

class Switches : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        hook = static_cast<OstrelHook*>(NewOstrelHook());
    }
    void TearDown() override {
        hook->DeleteMe();
        ResetEngine();
    }
    // The links as the hook hands them out now.
    struct Links {
        bool management, rays, luma, options;
    };
    // Asks afresh on each call. A null management object makes the other three links false without
    // being dereferenced.
    Links Walk() {
        OstrelManagement* m = hook->GetManagement();
        return {m != nullptr, m && m->GetRayServer(), m && m->GetLumaServer(), m && m->GetRenderOptions()};
    }
    OstrelHook* hook = nullptr;
};

TEST_F(Switches, EachSwitchTakesAwayItsLinkUntilTheEngineIsReset) {
    struct Case {
        const char* name;
        std::function<void(EngineSettings&)> set;
        Links links;
    };
    // Without the management object all four links are gone, since the other three are reached
    // through it; every other switch takes away just its own.
    const Case cases[] = {
        {"every link", [](EngineSettings&) {}, {true, true, true, true}},
        {"no management", [](EngineSettings& s) { s.hooksHaveManagement = 0; }, {false, false, false, false}},
        {"no ray server", [](EngineSettings& s) { s.hasRayServer = 0; }, {true, false, true, true}},
        {"no luma server", [](EngineSettings& s) { s.hasLumaServer = 0; }, {true, true, false, true}},
        {"no render options", [](EngineSettings& s) { s.hasRenderOptions = 0; }, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(Settings());
        Links got = Walk();
        EXPECT_EQ(c.links.management, got.management);
        EXPECT_EQ(c.links.rays, got.rays);
        EXPECT_EQ(c.links.luma, got.luma);
        EXPECT_EQ(c.links.options, got.options);
        // Resetting inside the loop lets the next case start from a full set of links.
        ResetEngine();
        got = Walk();
        EXPECT_TRUE(got.management && got.rays && got.luma && got.options) << "after ResetEngine";
    }
}

TEST_F(Switches, TheManagementObjectItselfStaysTheSameBehindAnyHook) {
    OstrelManagement* before = hook->GetManagement();
    // This changes what the management object hands out, not the object itself, so its address
    // stays the same.
    Settings().hasRayServer = 0;
    EXPECT_EQ(before, hook->GetManagement());
    Settings().hooksHaveManagement = 0;
    auto* other = static_cast<OstrelHook*>(NewOstrelHook());
    EXPECT_EQ(nullptr, other->GetManagement()) << "the switch holds for every hook";
    other->DeleteMe();
}

TEST_F(Switches, ServersMakeClientsWhileTheirAllowanceLasts) {
    OstrelManagement* m = hook->GetManagement();
    // Clients are counted relative to these starting numbers, so the checks do not assume that no
    // others are alive.
    const int rays = LiveRayClients(), lumas = LiveLumaClients();
    // An allowance of 2 lets two requests through and refuses the third with null; an allowance of
    // 0 refuses the first.
    Settings().rayClientsLeft = 2;
    Settings().lumaClientsLeft = 0;
    OstrelRayClient* a = m->GetRayServer()->CreateRayClient(2);
    OstrelRayClient* b = m->GetRayServer()->CreateRayClient(2);
    OstrelRayClient* c = m->GetRayServer()->CreateRayClient(2);
    OstrelLumaClient* l = m->GetLumaServer()->CreateLumaClient(2);
    EXPECT_NE(nullptr, a);
    EXPECT_NE(nullptr, b);
    EXPECT_EQ(nullptr, c);
    EXPECT_EQ(nullptr, l);
    // The refused third request leaves the allowance at 0 and does not push it below, where -1
    // would mean unlimited.
    EXPECT_EQ(0, Settings().rayClientsLeft);
    EXPECT_EQ(rays + 2, LiveRayClients());
    EXPECT_EQ(lumas, LiveLumaClients());
    // Every request is recorded, the refused ones too.
    Calls expected = {"CreateRayClient(2)", "CreateRayClient(2)", "CreateRayClient(2)",
                      "CreateLumaClient(2)"};
    EXPECT_EQ(expected, EngineRecord());
    // Releasing gives nothing back to the allowance; a reset makes it unlimited again.
    m->GetRayServer()->ReleaseRayClient(a);
    EXPECT_EQ(nullptr, m->GetRayServer()->CreateRayClient(2));
    // The management object and client b are used beyond this reset, so it must leave both valid.
    ResetEngine();
    EXPECT_EQ(-1, Settings().rayClientsLeft);
    std::vector<OstrelLumaClient*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(m->GetLumaServer()->CreateLumaClient(2));
    for (OstrelLumaClient* x : made) {
        EXPECT_NE(nullptr, x);
        m->GetLumaServer()->ReleaseLumaClient(x);
    }
    // Client a went back earlier and c was never made, so releasing b brings the ray count back to
    // its start.
    m->GetRayServer()->ReleaseRayClient(b);
    EXPECT_EQ(rays, LiveRayClients());
    EXPECT_EQ(lumas, LiveLumaClients());
}

} // namespace
