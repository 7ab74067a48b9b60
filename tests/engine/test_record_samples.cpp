// The engine's records with the per-sample calls left out (EngineSettings::recordSamples): the
// set-up a client or photon shader gets is still recorded, the traces and photon answers are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;
// Runs the same sequence of engine calls twice, with per-sample recording on and then off, and
// compares the call logs of a ray client, a luma client and a photon shader. Set-up calls such as
// SetRayKind, BeginRender and Prepare must show in both passes, the calls made for a sample or
// photon only in the first.
typedef std::vector<std::string> Calls;

TEST(RecordSamples, OffKeepsTheSetUpAndDropsThePerSampleCalls) {
    for (int recordSamples : {1, 0}) {
        SCOPED_TRACE(recordSamples);
        ResetEngine();
        // Set after ResetEngine, which puts the engine's settings back, and before any object is
        // made or called.
        Settings().recordSamples = recordSamples;
        auto* hook = static_cast<OstrelHook*>(NewOstrelHook());
        OstrelManagement* management = hook->GetManagement();
        OstrelRayClient* client = management->GetRayServer()->CreateRayClient(OSTREL_CLIENT_MATERIAL);
        OstrelLumaClient* luma = management->GetLumaServer()->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
        IOsStdPhotonShader* photons = GetNewOsStdPhotonShader(3, management, client, client, nullptr);
        ScopedContext sc;
        Color A;
        client->SetRayKind(4);
        client->TraceRefraction(*sc, 1.5f, 1.0f, &A, 1e30f);
        client->TraceGlossyReflection(*sc, 0.5f);
        luma->BeginRender(1);
        OstrelSpecularQuery query;
        luma->GatherSpecular(*sc, query);
        photons->Prepare();
        photons->PhotonAbsorbed(sc->photonPacket);
        photons->PhotonShade(sc->photonPacket);
        if (recordSamples) {
            // SetRayKind, TraceRefraction and TraceGlossyReflection make the three entries; with
            // recording off only the first remains.
            EXPECT_EQ(CallLog(client).size(), 3u);
            EXPECT_EQ(CallLog(luma), (Calls{"BeginRender(1)", "GatherSpecular(4, 0, 0)"}));
            EXPECT_EQ(CallLog(photons), (Calls{"Prepare()", "PhotonAbsorbed()", "PhotonShade()"}));
        } else {
            EXPECT_EQ(CallLog(client), Calls{"SetRayKind(4)"});
            EXPECT_EQ(CallLog(luma), Calls{"BeginRender(1)"});
            EXPECT_EQ(CallLog(photons), Calls{"Prepare()"});
        }
        // The photon shader was built on the management object and the client, so it goes before
        // them; the hook goes last.
        delete photons;
        management->GetRayServer()->ReleaseRayClient(client);
        management->GetLumaServer()->ReleaseLumaClient(luma);
        hook->DeleteMe();
    }
    ResetEngine();
}

} // namespace
