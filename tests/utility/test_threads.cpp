// Shading on several threads at once: the BRDF on four threads gives every thread the bits one
// thread alone gets and leaves the context as it should; a list of photons shaded on a fresh
// thread answers the same while three other threads shade theirs, the roulette included, since
// every thread draws from its own generator.
#include <cstring>
#include <thread>
#include "fixtures.h"
#include "host/testing/threadsafe_texmap.h"

namespace {

using namespace ostrel_testing;

constexpr int kSamples = 96;
constexpr int kThreads = 4;

// One sample's outputs and the context fields after it, compared bit for bit.
struct Sample {
    Color c, t, filter;
    Point3 normal;
    float bump;
    int receiveOff, minShade;
    OstrelLumaClient* client;
    bool operator==(const Sample& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

ThreadSafeTexmap* Map(AColor c, float mono) {
    auto* m = new ThreadSafeTexmap(c);
    m->SetMono(mono);
    return m;
}

class ThreadTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        mtl->SetColor(Color(0.9f, 0.6f, 0.3f), 0);
        auto* colour = new ThreadSafeTexmap;
        // A pure function of the point: every thread sees the same map.
        colour->colorFn = [](ShadeContext& sc) { return AColor(sc.P().x, 0.5f, 1.0f - sc.P().x, 1.0f); };
        mtl->SetColorMap(colour, 0);
        Base()->SetValue(ou_color_map_amt, 0, 60);
        mtl->SetTransMap(Map(AColor(0.2f, 0.3f, 1.5f, 1.0f), 0.4f), 0);
        auto* bump = Map(AColor(0.5f, 0.5f, 0.5f, 1.0f), 0.5f);
        bump->perturb = Point3(0.3f, -0.2f, 0.0f);
        mtl->SetBumpMap(bump, 0);
        Base()->SetValue(ou_bump_shadows_on, 0, 1);
        mtl->SetGIGenFilterMap(Map(AColor(0.5f, 1.0f, 0.25f, 1.0f), 0.5f), 0);
        mtl->SetGIGenMultMap(Map(AColor(1.0f, 1.0f, 1.0f, 1.0f), 1.5f), 0);
        mtl->SetGIRcvFilterMap(Map(AColor(0.25f, 0.5f, 1.0f, 1.0f), 0.5f), 0);
        mtl->SetGIRcvMultMap(Map(AColor(1.0f, 1.0f, 1.0f, 1.0f), 0.75f), 0);
        GI()->SetValue(gi_rcv_mult_map_amt, 0, 50);
        GI()->SetValue(gi_rcv_min_shade_on, 0, 1);
        GI()->SetValue(gi_rcv_local_rates_on, 0, 1);
        Update();
    }

    // Sample k: a point along x, the normal tilting with k, every second one a GI ray, every third
    // one a back face.
    std::vector<Sample> ShadeAll() {
        std::vector<Sample> out;
        for (int k = 0; k < kSamples; ++k) {
            ScopedContext sc;
            float a = float(k) / float(kSamples);
            SetGeometry(*sc, Point3(a, 0.0f, 0.0f), Normalize(Point3(a, 0.2f, 1.0f)), Point3(0, 0, -1));
            sc->rayClass = k % 2 ? 6 : 0;
            sc->backFace = k % 3 == 0;
            sc->giLumaClient = engineClient;
            sc->giReceiveOff = 0;
            sc->giMinShadeRate = 1;
            mtl->Shade(*sc);
            out.push_back({sc->out.c, sc->out.t, sc->giReceiveFilter, sc->Normal(), sc->BumpDisplaceAmt(),
                           sc->giReceiveOff, sc->giMinShadeRate, sc->giLumaClient});
        }
        return out;
    }

    OstrelLumaClient* engineClient = reinterpret_cast<OstrelLumaClient*>(0x2000);
};

TEST_F(ThreadTest, TheBRDFOnFourThreadsEqualsOneAndPutsTheContextBack) {
    const std::vector<Sample> alone = ShadeAll();
    for (int k = 0; k < kSamples; ++k) {
        const Sample& s = alone[size_t(k)];
        float a = float(k) / float(kSamples);
        EXPECT_EQ(s.normal, Normalize(Point3(a, 0.2f, 1.0f))) << k;
        EXPECT_EQ(s.bump, 0.0f) << k;
        EXPECT_EQ(s.filter, Color(1, 1, 1)) << k;
        EXPECT_EQ(s.receiveOff, 0) << k;
        EXPECT_EQ(s.client, engineClient) << k;
        EXPECT_EQ(s.minShade, -3) << k << ": written and left";
    }
    std::vector<std::vector<Sample>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 8; ++round)
                got[size_t(i)] = ShadeAll();
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(got[size_t(i)] == alone) << "thread " << i;
}

// One photon's answer.
struct PhotonAnswer {
    ULONG flags;
    Point3 position;
    Color reflect, transmit, stored;
    bool operator==(const PhotonAnswer& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class PhotonThreadTest : public ThreadTest {
protected:
    void SetUp() override {
        ThreadTest::SetUp();
        auto* sub = new HostSubMtl;
        sub->record = false;
        sub->photonFlags = PHOTON_REFLECTED | PHOTON_REFRACTED;
        sub->reflectOdds = 0.4f;
        sub->transmitOdds = 0.35f;
        sub->transparency = Color(0.5f, 0.5f, 0.5f);
        mtl->SetSubMaterial(sub, 0);
        Update();
    }
    // A list of photons, offset by `first` so that the threads' lists differ.
    std::vector<PhotonAnswer> ShadeList(int first) {
        std::vector<PhotonAnswer> out;
        for (int k = first; k < first + 200; ++k) {
            ScopedContext sc;
            float a = float(k % 50) / 50.0f;
            SetGeometry(*sc, Point3(a, 1.0f, 0.0f), Normalize(Point3(0.0f, a, 1.0f)), Point3(0, 0, -1));
            OtPhotonResult result;
            result.color = Color(1.0f, 1.0f, 1.0f);
            sc->photonPass = 1;
            sc->photonPacket.sc = sc.sc;
            sc->photonPacket.result = &result;
            sc->photonPacket.passKind = 1;
            ULONG flags = mtl->OsPhotonShade(sc->photonPacket);
            out.push_back(
                {flags, result.position, sc->photonReflectColor, sc->photonTransmitColor, result.color});
        }
        return out;
    }
};

TEST_F(PhotonThreadTest, AListShadedOnAFreshThreadAnswersTheSameWhileOthersShade) {
    std::vector<PhotonAnswer> first, second;
    std::thread([&] { first = ShadeList(0); }).join();
    int reflected = 0, transmitted = 0;
    for (const PhotonAnswer& p : first) {
        reflected += p.flags == PHOTON_REFLECTED;
        transmitted += p.flags == PHOTON_REFRACTED;
    }
    EXPECT_GT(reflected, 0) << "the roulette took every branch";
    EXPECT_GT(transmitted, 0);
    EXPECT_LT(reflected + transmitted, 200);

    std::vector<std::thread> others;
    std::vector<std::vector<PhotonAnswer>> theirs(3);
    for (int i = 0; i < 3; ++i)
        others.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round)
                theirs[size_t(i)] = ShadeList(1000 * (i + 1));
        });
    std::thread([&] { second = ShadeList(0); }).join();
    for (std::thread& t : others)
        t.join();
    EXPECT_TRUE(first == second);
}

} // namespace
