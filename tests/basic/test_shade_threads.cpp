// One material shaded from several threads at once, one context per thread, gives bit for bit
// what one thread gives: host and engine contexts, shadow rays, photon packets, normal passes,
// maps on and two lights.
#include <cstring>
#include <thread>
#include "host/testing/threadsafe_texmap.h"
#include "shade_fixture.h"

namespace {

// Shades 48 fixed samples on one thread, then on four threads that share the material, and
// compares the stored results byte by byte. Each thread owns a Shader with its lights and
// contexts, so the material, its maps and the engine settings are what the threads share. All of
// that is set up before the first thread starts, and the threads call nothing on the material but
// Shade.
constexpr int kSamples = 48;
constexpr int kThreads = 4;

// Everything a sample writes, as plain floats.
struct Outcome {
    // An engine sample fills 22 of these and a host sample 10. The rest must stay zero, because
    // the whole struct is compared.
    float v[24] = {};
};

// The cursor is taken by reference, so successive calls write one after the other.
void Put(float*& at, const Color& c) {
    *at++ = c.r;
    *at++ = c.g;
    *at++ = c.b;
}
void Put(float*& at, const Point3& p) {
    *at++ = p.x;
    *at++ = p.y;
    *at++ = p.z;
}

// The lights and contexts of one thread.
class Shader {
public:
    Shader()
        : first(Point3(0.6f, 0.0f, 0.8f), Color(1.0f, 0.8f, 0.6f), 0.8f, 0.8f),
          second(Point3(0.0f, 0.6f, 0.8f), Color(0.3f, 0.4f, 0.5f), 0.8f, 0.6f) {
        host.AddLight(&first);
        host.AddLight(&second);
        ostrel_testing::AddLight(*engine, &first);
        ostrel_testing::AddLight(*engine, &second);
    }

    // The index alone decides the sample, so any thread can repeat it. For example, i = 10 gives
    // kind 4, an engine normal pass, with the normal along (0, -0.05, 1) and the view along (0.06,
    // 0.03, -1). Kinds 0 and 1 use the host context, 2 to 5 the engine's.
    Outcome Shade(RayMtl* mtl, int i) {
        Outcome o;
        float* at = o.v;
        Point3 N = Normalize(Point3(0.1f * float(i % 5), -0.05f * float(i % 3), 1.0f));
        Point3 V = Normalize(Point3(0.02f * float(i % 7), 0.03f, -1.0f));
        int kind = i % 6;
        if (kind < 2) {
            // Contexts are reused from sample to sample and Shade may leave a changed normal
            // behind, so the inputs are set again each time; otherwise the result would depend on
            // the order of samples.
            host.normal = host.origNormal = host.gNormal = N;
            host.view = V;
            host.mode = kind == 1 ? SCMODE_SHADOW : SCMODE_NORMAL;
            host.out.Reset();
            mtl->Shade(host);
            Put(at, host.out.c);
            Put(at, host.out.t);
            Put(at, host.normal);
            *at++ = host.ior;
            return o;
        }
        OstrelSContext& sc = *engine;
        ostrel_testing::SetGeometry(sc, Point3(0.0f, 0.0f, 0.0f), N, V);
        sc.out.Reset();
        sc.mode = kind == 3 ? SCMODE_SHADOW : SCMODE_NORMAL;
        sc.normalPass = kind == 4 ? 1 : 0;
        sc.photonPass = kind == 5 ? 1 : 0;
        sc.photonFlags = 0;
        sc.photonPacket = OtPhotonShadePacket();
        // The fresh packet has lost its link to the context, so it is set again.
        sc.photonPacket.sc = &sc;
        sc.SetBumpDisplaceAmt(1.0f);
        mtl->Shade(sc);
        Put(at, sc.out.c);
        Put(at, sc.out.t);
        Put(at, sc.Normal());
        *at++ = sc.GetIOR();
        *at++ = sc.BumpDisplaceAmt();
        Put(at, sc.GetDiffuseIndirectIllum());
        *at++ = float(sc.photonFlags);
        Put(at, sc.photonPacket.diffuse);
        Put(at, sc.photonPacket.reflect);
        *at++ = float(sc.photonPacket.word1);
        return o;
    }

    // The contexts are given the addresses of the lights, so the lights are declared first and
    // destroyed last.
    FixedLight first, second;
    TestShadeContext host;
    ostrel_testing::ScopedContext engine;
};

class ShadeThreadsTest : public ShadeTest {};

TEST_F(ShadeThreadsTest, ManyThreadsShadeAsOne) {
    // The clients keep their call records: render threads append to them at once.
    ostrel_testing::Settings().bumpShadowOffset = 1;
    ostrel_testing::Settings().indirect = Grey(0.2f);
    ostrel_testing::Settings().caustics = 1;
    ostrel_testing::Settings().causticsDiffuse = Grey(0.05f);
    ostrel_testing::Settings().causticsSpecular = Grey(0.1f);
    // The hit depends on the ray direction alone and touches no shared state, so it is the same on
    // whichever thread asks.
    ostrel_testing::SetTraceFunction([](const ostrel_testing::TestRay& ray, ostrel_testing::TestHit& hit) {
        hit.color = Color(ray.dir.x * 0.5f + 0.5f, ray.dir.y * 0.5f + 0.5f, 0.25f);
        return true;
    });
    mtl->SetReflect(Grey(0.3f), 0);
    mtl->SetTransparency(Grey(0.2f), 0);
    mtl->SetTranslucency(Grey(0.1f), 0);
    mtl->SetTransparentShadows(1);
    mtl->photonShader = GetNewOsStdPhotonShader(0, nullptr, nullptr, nullptr, nullptr);
    auto map = [&](int slot, AColor c) {
        auto* m = new ThreadSafeTexmap(c);
        m->colorFn = [](ShadeContext& sc) {
            Point3 N = sc.Normal();
            return AColor(N.x * 0.5f + 0.5f, N.y * 0.5f + 0.5f, 0.5f, 1.0f);
        };
        mtl->SetSubTexmap(slot, m);
        mtl->SetMapAmount(slot, 0.5f, 0);
        return m;
    };
    map(slot_diffuse, AColor(1.0f, 0.0f, 0.0f, 1.0f));
    map(slot_reflect, AColor(0.0f, 1.0f, 0.0f, 1.0f));
    map(slot_environment, AColor(0.0f, 0.0f, 1.0f, 1.0f));
    map(slot_bump, AColor(0.0f, 0.0f, 0.0f, 1.0f))->perturb = Point3(0.2f, 0.1f, 0.0f);
    Refresh();

    std::vector<Outcome> alone(kSamples);
    {
        Shader one;
        for (int i = 0; i < kSamples; ++i)
            alone[size_t(i)] = one.Shade(mtl, i);
    }
    // Full size from the start: each thread writes only to its own row and nothing is resized
    // while they run.
    std::vector<std::vector<Outcome>> together(kThreads, std::vector<Outcome>(kSamples));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Shader mine;
            // Each round overwrites the last, so the comparison sees the final round; the
            // repetition gives the threads more time to overlap.
            for (int round = 0; round < 20; ++round)
                for (int i = 0; i < kSamples; ++i)
                    together[size_t(t)][size_t(i)] = mine.Shade(mtl, (i + t * 7) % kSamples);
        });
    for (std::thread& t : threads)
        t.join();
    // Each thread starts 7 samples further on, so different samples run at the same time. Slot 47
    // of thread 1 holds sample (47 + 7) % 48 = 6 and is compared with that one.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kSamples; ++i)
            EXPECT_EQ(0, std::memcmp(&alone[size_t((i + t * 7) % kSamples)], &together[size_t(t)][size_t(i)],
                                     sizeof(Outcome)))
                << "thread " << t << " sample " << (i + t * 7) % kSamples;
}

} // namespace
