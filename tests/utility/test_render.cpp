// The render set-up: render begin with the lighting client, the frame notifications, the
// client's rate calls, the split switches and the photon shader's life from its creation at a
// frame to its deletion when photon shading goes off, at render end and with the material.
#include "fixtures.h"
#include "host/testing/notify.h"

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Calls;

// Drives one material through a render the way the host does: Begin, a number of Frame calls, then
// End. The material acts on a frame notification between Begin and End and ignores it outside
// them.
class RenderTest : public MtlFixture {
protected:
    void Frame() { BroadcastNotification(NOTIFY_PRE_RENDERFRAME); }
    // Update runs first so that parameters written by the test have reached the material when the
    // render starts. Failed checks here are reported without stopping the test.
    void Begin() {
        Update();
        EXPECT_EQ(mtl->RenderBegin(0), 1);
    }
    void End() { EXPECT_EQ(mtl->RenderEnd(0), 1); }
    // Counts exact matches in the engine's call record. Arguments are part of the line, so a call
    // with another client or shader pointer is not counted.
    size_t Count(const std::string& line) {
        size_t n = 0;
        for (const std::string& l : EngineRecord())
            n += l == line;
        return n;
    }
};

// The rates are written before Begin, but the first frame sends just SetLocalRatesOn(0) because
// local rates are off. Once the switch is on, the second frame sends the switch followed by both
// rates. The log is compared whole, so an extra call or another order fails.
TEST_F(RenderTest, RenderBeginStartsTheClientAndEachFrameSetsItsRates) {
    GI()->SetValue(gi_rcv_view_rate, 0, 40);
    GI()->SetValue(gi_rcv_sec_rate, 0, 9);
    Begin();
    EXPECT_EQ(mtl->rendering, 1);
    Frame();
    GI()->SetValue(gi_rcv_local_rates_on, 0, 1);
    Update();
    Frame();
    End();
    Frame(); // after the end nothing listens
    EXPECT_EQ(CallLog(mtl->lumaClient), (Calls{"BeginRender(1)", "SetLocalRatesOn(0)", "SetLocalRatesOn(1)",
                                               "SetViewRate(40)", "SetSecondaryRate(9)"}));
    EXPECT_EQ(mtl->rendering, 0);
}

TEST_F(RenderTest, RenderBeginFetchesAMissingClient) {
    mtl->hook->GetManagement()->GetLumaServer()->ReleaseLumaClient(mtl->lumaClient);
    mtl->lumaClient = nullptr;
    mtl->RenderBegin(0);
    ASSERT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(CallLog(mtl->lumaClient), (Calls{"BeginRender(1)"}));
    End();
}

TEST_F(RenderTest, ThePhotonShaderComesAtTheFirstFrameAndGoesWhenPhotonShadingIsOff) {
    Begin();
    EXPECT_EQ(mtl->photonShader, nullptr) << "not before a frame";
    Frame();
    IOsStdPhotonShader* shader = mtl->photonShader;
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(PhotonShaderMode(shader), 0) << "lighting only";
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(0, null, null, " + Ptr(mtl->lumaClient) + ")"), 1u);
    Frame();
    EXPECT_EQ(mtl->photonShader, shader) << "one shader for the render";
    // No Update follows this switch: the frame itself reads the engine's settings, so photon
    // shading can change in the middle of a render.
    Settings().photonShadingOn = 0;
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(Count("DeletePhotonShader(" + Ptr(shader) + ")"), 1u);
    Settings().photonShadingOn = 1;
    Frame();
    ASSERT_NE(mtl->photonShader, nullptr) << "a new one when it is on again";
    shader = mtl->photonShader;
    // The new shader may sit at the first one's freed address: count only what End adds.
    const size_t deletedBefore = Count("DeletePhotonShader(" + Ptr(shader) + ")");
    End();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(Count("DeletePhotonShader(" + Ptr(shader) + ")"), deletedBefore + 1);
    EXPECT_EQ(LivePhotonShaders(), 0);
}

// The two entries hold opposite values and then trade them. Mixed-up indices fail at the first
// frame, and values kept from the start of the render fail at the second.
TEST_F(RenderTest, EachFrameReadsTheSplitSwitchesOfBothPasses) {
    Settings().photonSplit[0] = 1;
    Settings().photonSplit[1] = 0;
    Begin();
    Frame();
    EXPECT_EQ(mtl->photonSplit[0], 1);
    EXPECT_EQ(mtl->photonSplit[1], 0);
    Settings().photonSplit[0] = 0;
    Settings().photonSplit[1] = 1;
    Frame();
    EXPECT_EQ(mtl->photonSplit[0], 0);
    EXPECT_EQ(mtl->photonSplit[1], 1);
    End();
}

// SetupPhotonShader is called directly, without RenderBegin, to show that the work depends on the
// rendering state and not just on being registered for notifications.
TEST_F(RenderTest, OutsideARenderTheFrameSetUpDoesNothing) {
    mtl->SetupPhotonShader();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_TRUE(CallLog(mtl->lumaClient).empty());
}

TEST_F(RenderTest, NoFaultWithoutClientManagementOptionsOrShader) {
    struct Case {
        const char* name;
        void (*take)(EngineSettings&);
    };
    const Case cases[] = {
        {"no photon shader from the engine", [](EngineSettings& s) { s.makePhotonShaders = 0; }},
        {"no render options", [](EngineSettings& s) { s.hasRenderOptions = 0; }},
        {"no management", [](EngineSettings& s) { s.hooksHaveManagement = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.take(Settings());
        Begin();
        Frame();
        EXPECT_EQ(mtl->photonShader, nullptr);
        End();
        // The reset undoes this case's switch before the next one. The part after the loop needs
        // it too, since it expects management and photon shaders to be available again.
        ResetEngine();
    }
    // And without a lighting client: the shader is made without one.
    mtl->hook->GetManagement()->GetLumaServer()->ReleaseLumaClient(mtl->lumaClient);
    mtl->lumaClient = nullptr;
    // With no clients left, RenderBegin cannot fetch a replacement as it does for a missing client
    // elsewhere, so the pointer stays null through the frame.
    Settings().lumaClientsLeft = 0;
    Begin();
    Frame();
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(0, null, null, null)"), 1u);
    End();
}

// RenderEnd is deliberately not called: deletion alone has to release the photon shader and end
// the registration for frame notifications.
TEST_F(RenderTest, AMaterialDeletedDuringARenderTakesItsShaderAndItsNotificationsAlong) {
    Begin();
    Frame();
    ASSERT_NE(mtl->photonShader, nullptr);
    const int shaders = LivePhotonShaders();
    mtl->DeleteMe();
    // The object is gone after DeleteMe, so the fixture's pointer is cleared and cannot be used
    // again.
    mtl = nullptr;
    EXPECT_EQ(LivePhotonShaders(), shaders - 1);
    Frame(); // would reach the deleted material if it were still registered
    BroadcastNotification(NOTIFY_POST_RENDERFRAME);
    EXPECT_EQ(LivePhotonShaders(), shaders - 1);
}

} // namespace
