// The engine's per-sample services called from several render threads at once on the same
// clients and photon shader: every thread gets the answers one thread alone gets, and every call
// lands in its record exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;

// Runs a fixed round of engine services first on one thread and then on four threads at once, all
// using the same ray client, luma client and photon shader. Each round builds its own context,
// light and queries from its number, so equal numbers must give equal answers on every thread.
// Afterwards the call logs must hold each call exactly once per round, which would fail if threads
// lost or doubled entries.
constexpr int kThreads = 4;
constexpr int kRounds = 500;

// What one round of services answers at a sample.
struct Answers {
    Color reflection, filter, diffuse, specular, indirect, caustics;
    float specularResult = 0.0f, fresnelTerm = 0.0f;
    int ink = 0, absorbed = 0;
    ULONG photon = 0;
    // Floats are compared exactly on purpose: the same inputs through the same arithmetic must
    // give the same bits, whichever thread runs them.
    bool operator==(const Answers& o) const {
        return reflection == o.reflection && filter == o.filter && diffuse == o.diffuse &&
               specular == o.specular && indirect == o.indirect && caustics == o.caustics &&
               specularResult == o.specularResult && fresnelTerm == o.fresnelTerm && ink == o.ink &&
               absorbed == o.absorbed && photon == o.photon;
    }
};

class ThreadedServices : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // Gives the caustics, indirect light and highlights settings of their own, made before the
        // clients and not changed while threads run.
        Settings().caustics = 1;
        Settings().causticsDiffuse = Color(0.1f, 0.2f, 0.3f);
        Settings().indirect = Color(0.5f, 0.25f, 1.0f);
        Settings().areaSpecular = Color(0.7f, 0.0f, 0.0f);
        Settings().photonFlags = PHOTON_REFLECTED;
        // A pure function of the ray, as a scene shared by every thread must be.
        SetTraceFunction([](const TestRay& r, TestHit& h) {
            h.dist = 2.0f;
            // Turns each direction component from -1..1 into 0..1, so the colour depends on the
            // ray: straight up in z gives (0.5, 0.5, 1). An answer mixed up with another thread's
            // ray would then show.
            h.color = Color(r.dir.x * 0.5f + 0.5f, r.dir.y * 0.5f + 0.5f, r.dir.z * 0.5f + 0.5f);
            h.filter = Color(0.5f, 0.5f, 0.5f);
            h.id = 8;
            return true;
        });
        hook = static_cast<OstrelHook*>(NewOstrelHook());
        OstrelManagement* m = hook->GetManagement();
        rays = m->GetRayServer()->CreateRayClient(2);
        luma = m->GetLumaServer()->CreateLumaClient(2);
        photons = GetNewOsStdPhotonShader(0, m, nullptr, nullptr, luma);
    }
    void TearDown() override {
        // The photon shader was built with the luma client, so it goes first; the hook goes last
        // because the servers that take the clients back are reached through it.
        delete photons;
        hook->GetManagement()->GetRayServer()->ReleaseRayClient(rays);
        hook->GetManagement()->GetLumaServer()->ReleaseLumaClient(luma);
        hook->DeleteMe();
        ResetEngine();
    }

    // Sample k of a round, on a context and light of the calling thread.
    Answers Round(int k) {
        ScopedContext sc;
        // Runs from 0 to 0.49 and repeats every 50 rounds, so the 500 rounds go ten times through
        // 50 different tilts.
        float a = 0.01f * float(k % 50);
        SetGeometry(*sc, Point3(0, 0, 0), Normalize(Point3(a, 0.0f, 1.0f)),
                    Normalize(Point3(0.0f, a, -1.0f)));
        std::unique_ptr<TestLight> light{TestLight::Omni(Point3(1, 2, 5), Color(0.8f, 0.8f, 0.6f))};
        AddLight(*sc, light.get());
        Answers out;
        out.reflection = rays->TraceReflection(*sc, 1.0f, 0);
        ISectPacket packet(nullptr);
        packet.dir = Point3(0, 0, 1);
        packet.maxDist = 10.0f;
        // The filter is passed in and changed by the query, so it has to start as white.
        out.filter = Color(1, 1, 1);
        rays->ShadowFilter(*sc, packet, out.filter, 0);
        OstrelInkQuery ink;
        rays->TraceInkEdge(*sc, ink);
        out.ink = ink.edge;
        OstrelLightQuery q;
        q.kind = 6;
        q.exponent = 8.0f;
        luma->Illuminate(*sc, q);
        out.diffuse = q.diffuse;
        out.specular = q.specular;
        OstrelSpecularQuery sq;
        luma->GatherSpecular(*sc, sq);
        out.specularResult = sq.result[0];
        out.indirect = luma->GetIndirectIllum(*sc, 0.5f);
        Color specular;
        luma->GetCausticsMap()->Estimate(1.0f, out.caustics, specular, sc->P(), sc->Normal(), sc->Normal(),
                                         sc->V(), 0, 1.0f, specular);
        out.fresnelTerm = fresnel(*sc, 1.5f);
        OtPhotonShadePacket photon;
        // Both calls get the same packet, made fresh for this round, so no photon state passes
        // from one round to the next.
        out.absorbed = photons->PhotonAbsorbed(photon);
        out.photon = photons->PhotonShade(photon);
        hook->GetManagement()->GetLog()->Print(1, "sample");
        return out;
    }

    OstrelHook* hook = nullptr;
    OstrelRayClient* rays = nullptr;
    OstrelLumaClient* luma = nullptr;
    IOsStdPhotonShader* photons = nullptr;
};

// Matches whole lines, so a line garbled by two threads writing at once would be missing from the
// count.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

TEST_F(ThreadedServices, EveryThreadGetsTheAnswersOfOneAndEveryCallIsRecordedOnce) {
    std::vector<Answers> alone;
    for (int k = 0; k < kRounds; ++k)
        alone.push_back(Round(k));
    // Sized before the threads start, so the outer vector never grows under them and each thread
    // appends only to its own entry.
    std::vector<std::vector<Answers>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < kRounds; ++k)
                got[size_t(i)].push_back(Round(k));
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(got[size_t(i)] == alone) << "thread " << i;

    // The lone run counts as well: 500 rounds times 4 + 1 runs is 2500.
    const size_t calls = size_t(kRounds) * (kThreads + 1);
    std::vector<std::string> rayCalls = CallLog(rays), lumaCalls = CallLog(luma),
                             photonCalls = CallLog(photons);
    // Each round makes three ray client calls, 7500 in all. The total together with the three
    // counts below leaves no room for any other line.
    EXPECT_EQ(3 * calls, rayCalls.size());
    EXPECT_EQ(calls, Count(rayCalls, "TraceReflection(1, 0)"));
    EXPECT_EQ(calls, Count(rayCalls, "ShadowFilter(0)"));
    EXPECT_EQ(calls, Count(rayCalls, "TraceInkEdge(2.5, 1, 0, 61545, 20, 2, 2, 5, 1)"));
    // Only Illuminate and GatherSpecular appear in this log; the indirect light and the caustics
    // estimate of each round add no lines to it.
    EXPECT_EQ(2 * calls, lumaCalls.size());
    EXPECT_EQ(calls, Count(lumaCalls, "Illuminate(6, 0, 8)"));
    EXPECT_EQ(calls, Count(lumaCalls, "GatherSpecular(4, 0, 0)"));
    EXPECT_EQ(2 * calls, photonCalls.size());
    EXPECT_EQ(calls, Count(photonCalls, "PhotonShade()"));
    std::vector<std::string> log = LogLines();
    // Each round prints one line, so the log holds 2500 lines and, by the next check, nothing
    // else.
    EXPECT_EQ(calls, log.size());
    EXPECT_EQ(calls, Count(log, "1: sample"));
}

} // namespace
