// The glass shading is the same on any number of render threads: a fixed grid of samples (front
// and back faces, shadow rays, maps, gloss, dispersion, absorption, photons) shaded on one thread
// and then on four at once, each with its own context, gives the same bits.
#include <cstring>
#include <memory>
#include <thread>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "host/testing/scene.h"
#include "host/testing/threadsafe_texmap.h"

namespace {

using namespace ostrel_testing;

// Shades a fixed grid of samples once on the test thread for reference answers, then on four
// threads at the same time, and compares every answer with the reference. The fixture wires the
// maps and finishes Update and the render start before any shading, so the threads share one
// prepared material, its maps and two lights. What a thread writes goes to its own context and its
// own result vector. Further checks make sure that the grid holds shadow and photon samples, that
// its answers vary and that two of the maps were evaluated.
enum SampleKind { kCamera, kShadow, kPhoton };

struct Sample {
    Point3 N, V;
    BOOL backFace;
    SampleKind kind;
    float dist; // where a shadow ray leaves the glass
};

struct Answer {
    Color c, t;
    ULONG flags = 0;
    OtPhotonSurface surface;
    // Compares bytes, not float values, so 0.0 and -0.0 count as different and a NaN equals a NaN
    // with the same bits.
    bool operator==(const Answer& o) const {
        return std::memcmp(&c, &o.c, sizeof c) == 0 && std::memcmp(&t, &o.t, sizeof t) == 0 &&
               flags == o.flags && std::memcmp(&surface, &o.surface, sizeof surface) == 0;
    }
};

std::vector<Sample> Grid() {
    std::vector<Sample> samples;
    for (int i = 0; i < 96; ++i) {
        // Everything derives from i, so each call builds the same grid. b runs from 0 to 0.5 and
        // repeats every 11 samples.
        const float a = 0.07f * float(i), b = 0.05f * float(i % 11);
        Sample s;
        s.N = Normalize(Point3(std::sin(a) * 0.4f, std::cos(a) * 0.3f, 1.0f));
        // V keeps a negative z while N keeps a positive one; V's x before normalizing runs from
        // -0.25 to 0.25.
        s.V = Normalize(Point3(b - 0.25f, 0.1f * std::sin(a), -1.0f));
        s.backFace = (i % 3) == 1;
        // The shadow test comes first: i = 19 meets both conditions and becomes a shadow sample.
        // The 96 samples split into 24 shadow, 15 photon and 57 camera ones. The face repeats
        // every 3 samples, so each kind meets both faces.
        s.kind = SampleKind(i % 4 == 3 ? kShadow : (i % 5 == 4 ? kPhoton : kCamera));
        // Distances run from 10 to 94 in steps of 7.
        s.dist = 10.0f + 7.0f * float(i % 13);
        samples.push_back(s);
    }
    return samples;
}

// Everything the engine asks a ray: a colour that depends on the ray alone.
bool Scene(const TestRay& ray, TestHit& hit) {
    // Reads and writes no shared state, so threads can call it at once. A ray along (0, 0, -1)
    // gets (0.5, 0.5, 0.75), and another direction gives another colour.
    hit.color = Color(0.5f + 0.5f * ray.dir.x, 0.5f + 0.5f * ray.dir.y, 0.5f - 0.25f * ray.dir.z);
    hit.dist = 3.0f;
    return true;
}

class GlassThreads : public GlassFixture {
protected:
    void SetUp() override {
        GlassFixture::SetUp();
        IParamBlock2* refr = Block(refraction_params);
        IParamBlock2* refl = Block(reflection_params);
        filter->color = AColor(0.8f, 0.9f, 0.7f, 1.0f);
        gloss->SetMono(0.6f);
        bump->perturb = Point3(0.2f, -0.1f, 0.0f);
        refr->SetValue(refr_filter_map, 0, static_cast<ReferenceTarget*>(filter));
        refr->SetValue(refr_filter_map_amt, 0, 60);
        refr->SetValue(refr_gloss_on, 0, 1);
        refr->SetValue(refr_focus_map, 0, static_cast<ReferenceTarget*>(gloss));
        refr->SetValue(refr_disperse_on, 0, 1);
        refr->SetValue(refr_absorption_on, 0, 1);
        refr->SetValue(refr_absorption_type, 0, int(kAbsorbLinear));
        refl->SetValue(refl_gloss_on, 0, 1);
        Block(miscellaneous_params)->SetValue(bump_map, 0, static_cast<ReferenceTarget*>(bump));
        Block(os_shader_base_params)->SetValue(opaque_alpha, 0, 0);
        SetTraceFunction(Scene);
        Settings().recordSamples = 0;
        Settings().photonFlags = PHOTON_REFLECTED | PHOTON_STORED;
        Interval valid = FOREVER;
        // These calls change the shared material, so they have to be finished before threads shade
        // it. The assertion checks that the photon shader exists after RenderEnd; if it fails, the
        // test body does not run.
        mtl->Update(0, valid);
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
        ASSERT_NE(mtl->photonShader, nullptr);
    }
    void TearDown() override {
        // The trace function is set outside the fixture object, so it is cleared here to keep
        // Scene from reaching later tests.
        SetTraceFunction(nullptr);
        GlassFixture::TearDown();
    }

    // One thread's pass over the grid with its own context.
    std::vector<Answer> ShadeGrid(OstrelSContext& sc, int threadIndex, const std::vector<Sample>& grid) {
        sc.threadIndex = threadIndex;
        std::vector<Answer> answers;
        for (const Sample& s : grid) {
            // One context serves the whole grid, so each sample sets its geometry, face, mode and
            // photon state again.
            SetGeometry(sc, Point3(0.0f, 0.0f, 0.0f), s.N, s.V);
            sc.backFace = s.backFace;
            sc.mode = s.kind == kShadow ? SCMODE_SHADOW : SCMODE_NORMAL;
            sc.photonPass = s.kind == kPhoton;
            IntersectionInfo hit;
            hit.dist = s.dist;
            sc.isect = &hit;
            OtPhotonResult result;
            sc.photonPacket.sc = &sc;
            sc.photonPacket.result = &result;
            // Flags and output are read back as the answer, so they start from zero; otherwise a
            // path that leaves them alone would report the previous sample's values.
            sc.photonFlags = 0;
            sc.out.c = sc.out.t = Color(0.0f, 0.0f, 0.0f);
            mtl->Shade(sc);
            // hit lives for one pass of the loop, so the context must not keep its address.
            sc.isect = nullptr;
            Answer a;
            a.c = sc.out.c;
            a.t = sc.out.t;
            a.flags = sc.photonFlags;
            a.surface = sc.photonPacket.surface;
            answers.push_back(a);
        }
        return answers;
    }

    // Created with the fixture object, so they exist when SetUp puts them into the blocks. All
    // threads evaluate these same three maps.
    ThreadSafeTexmap* filter = new ThreadSafeTexmap;
    ThreadSafeTexmap* gloss = new ThreadSafeTexmap;
    ThreadSafeTexmap* bump = new ThreadSafeTexmap;
};

TEST_F(GlassThreads, FourThreadsShadeAsOneDoes) {
    const std::vector<Sample> grid = Grid();
    TestLight key, fill;
    key.position = Point3(5.0f, 5.0f, 10.0f);
    fill.position = Point3(-5.0f, 2.0f, 8.0f);
    fill.color = Color(0.3f, 0.4f, 0.5f);

    ScopedContext alone;
    AddLight(*alone, &key);
    AddLight(*alone, &fill);
    // Finishes before any thread starts, so the reference comes from undisturbed shading.
    const std::vector<Answer> reference = ShadeGrid(*alone, 0, grid);

    constexpr int kThreads = 4;
    std::unique_ptr<ScopedContext> contexts[kThreads];
    // Contexts and their lights are made here on the test thread, one context for each worker.
    for (auto& c : contexts) {
        c = std::make_unique<ScopedContext>();
        AddLight(**c, &key);
        AddLight(**c, &fill);
    }
    std::vector<Answer> results[kThreads];
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while earlier threads run. Each thread
    // writes just results[i], so no lock is needed.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { results[i] = ShadeGrid(**contexts[i], i, grid); });
    // Joining comes before the results are read and before the contexts, grid and lights that the
    // threads refer to go away.
    for (std::thread& t : threads)
        t.join();

    int photons = 0, shadows = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        photons += grid[k].kind == kPhoton;
        shadows += grid[k].kind == kShadow;
    }
    ASSERT_GT(photons, 0);
    ASSERT_GT(shadows, 0);
    // The grid is no uniform answer: samples differ from their neighbours.
    int differing = 0;
    for (size_t k = 1; k < reference.size(); ++k)
        differing += !(reference[k] == reference[k - 1]);
    // 96 samples make 95 neighbouring pairs, and at least 49 of them must differ.
    EXPECT_GT(differing, int(reference.size()) / 2);
    for (int i = 0; i < kThreads; ++i) {
        // Equal sizes are required first because the loop below indexes both vectors with k.
        ASSERT_EQ(results[i].size(), reference.size());
        for (size_t k = 0; k < reference.size(); ++k)
            EXPECT_TRUE(results[i][k] == reference[k]) << "thread " << i << ", sample " << k;
    }
    // The counts cover the reference pass as well as the four threads.
    EXPECT_GT(filter->colorEvals.load(), 0);
    EXPECT_GT(bump->perturbEvals.load(), 0);
}

} // namespace
