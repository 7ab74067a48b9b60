// Shadow queries per second for each shape of light, at a fully lit point (the estimator stops
// after the initial rays) and a penumbra point (it runs to the maximum), with the engine's call
// records off. Each has its floor: the same points, transforms, normalisations and occluder test
// as the scene's trace function, the same number of rays per query, and no packet, client or
// estimator (what the generator cannot beat). Most of the gap at a penumbra point is the engine
// client's: it records every hit in the packet's list, one allocation per blocked ray, which the
// query frees at its end. Then the per-frame work, Update with UpdateViewDepParams, at 64 and 4096
// maximum samples (64 sets of 64 or 4096 points generated, mapped and scaled).
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include "ostrelcore/testing.h"
#include "shadows/shadow_gen.h"
#include "shadows/shadow_type.h"
#include "tests/shadows/occluder.h"

namespace {

using namespace ostrel_testing;

// A ball halfway between the light, 10 above the ground, and the ground.
const BallOccluder kBall{Point3(0.0f, 0.0f, 5.0f), 1.0f};
std::atomic<int> raysTraced{0};

enum Shape : int { kSharp, kSoftAdaptive, kSoftPaths, kRectangle, kDisc, kSphere };
const int kModeOf[] = {shadow_sharp,     shadow_soft_edge, shadow_soft_edge,
                       shadow_rectangle, shadow_disc,      shadow_sphere};
const char* const kShapeNames[] = {"Sharp", "SoftEdge", "SoftEdgePaths", "Rectangle", "Disc", "Sphere"};

// The ground points: far from the ball's shadow, and on its edge for the shape.
Point3 LitPoint() { return Point3(8.0f, 0.0f, 0.0f); }
Point3 PenumbraPoint(Shape shape) {
    return shape == kSharp || shape == kSoftAdaptive || shape == kSoftPaths ? Point3(2.3f, 0.0f, 0.0f)
                                                                            : Point3(2.0f, 0.0f, 0.0f);
}

// One light with the ray-traced shadow type, its generator through one frame, and an engine
// context at the point.
class Rig {
public:
    Rig(Shape shape, const Point3& point, int maxSamples = 64) {
        ResetEngine();
        Settings().recordCalls = 0;
        SetTraceFunction([](const TestRay& r, TestHit& h) {
            raysTraced.fetch_add(1, std::memory_order_relaxed);
            h.dist = 0.5f * (r.minDist + r.maxDist);
            h.filter = Color(0.0f, 0.0f, 0.0f);
            return kBall.Blocks(r.origin, r.dir, r.minDist, r.maxDist);
        });
        type = static_cast<OtRayShadowType*>(GetOtRayShadowsDesc()->Create(FALSE));
        IParamBlock2* pb = type->pblock;
        pb->SetValue(sp_mode, 0, kModeOf[shape]);
        pb->SetValue(sp_transparency_on, 0, FALSE);
        pb->SetValue(sp_max_samples, 0, maxSamples);
        pb->SetValue(sp_blur, 0, 1.0f);
        desc.lightPos = Point3(0.0f, 0.0f, 10.0f);
        gen.reset(static_cast<OtRayShadowGen*>(type->CreateShadowGenerator(nullptr, &desc, 0)));
        Frame();
        SetGeometry(*sc, point, Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, -1.0f));
        sc->SetRayDiam(0.5f);
        sc->pathTracing = shape == kSoftPaths;
        sc->sampleSetIndex = 5;
    }
    ~Rig() {
        gen.reset();
        type->DeleteMe();
        SetTraceFunction(nullptr);
        ResetEngine();
    }
    void Frame() {
        Matrix3 lightToWorld = TransMatrix(desc.lightPos);
        gen->Update(0, rc, nullptr, lightToWorld, 1.0f, 0.0f, 0.0f);
        gen->UpdateViewDepParams(Matrix3());
    }
    float Query() {
        Color colour(1.0f, 1.0f, 1.0f);
        Point3 n(0.0f, 0.0f, 1.0f);
        return gen->Sample(*sc, n, colour);
    }
    // The rays one query sends.
    int RaysPerQuery() {
        raysTraced = 0;
        Query();
        return raysTraced;
    }

    struct Deleter {
        void operator()(OtRayShadowGen* g) const { g->DeleteThis(); }
    };
    OtRayShadowType* type = nullptr;
    ObjLightDesc desc;
    RendContext rc;
    std::unique_ptr<OtRayShadowGen, Deleter> gen;
    ScopedContext sc;
};

void Generator(benchmark::State& state, Shape shape, bool penumbra) {
    Rig rig(shape, penumbra ? PenumbraPoint(shape) : LitPoint());
    const int rays = rig.RaysPerQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Query());
    state.SetItemsProcessed(state.iterations());
    state.counters["rays"] = rays;
}

// The floor: the same ray targets and origins, normalised and tested against the ball, as many
// as the generator sent, and the mean of their answers.
void Floor(benchmark::State& state, Shape shape, bool penumbra) {
    Rig rig(shape, penumbra ? PenumbraPoint(shape) : LitPoint());
    const int rays = rig.RaysPerQuery();
    OtRayShadowGen& g = *rig.gen;
    OstrelSContext& sc = *rig.sc;
    const int set = sc.sampleSetIndex % kSampleSets;
    const float bias = g.settings.bias, radius = g.settings.halfXScale;
    for (auto _ : state) {
        const Point3 p0 = sc.P();
        Point3 dPdx, dPdy;
        sc.DPPhysical(dPdx, dPdy);
        float lit = 0.0f;
        int k = 0;
        for (int traced = 0; traced < rays; ++k) {
            Point3 origin = p0, target = rig.desc.lightPos;
            if (shape == kSoftAdaptive || shape == kSoftPaths) {
                origin = p0 + dPdx * g.setX[set][k] + dPdy * g.setY[set][k];
            } else if (shape == kRectangle || shape == kDisc) {
                target = Point3(g.setX[set][k], g.setY[set][k], g.setZ[set][k]) * g.lightToCam;
            } else if (shape == kSphere) {
                const Point3 unit(g.setX[set][k], g.setY[set][k], g.setZ[set][k]);
                target = (unit * radius) * g.lightToCam;
                if (VectorTransform(unit, g.lightToCam) % Normalize(target - origin) > 0.0f) continue;
            }
            const Point3 d = target - origin;
            const float dist = Length(d);
            lit += kBall.Blocks(origin, Normalize(d), bias, dist) ? 0.0f : 1.0f;
            ++traced;
        }
        benchmark::DoNotOptimize(lit / float(rays));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rays"] = rays;
}

void FrameWork(benchmark::State& state) {
    Rig rig(kRectangle, LitPoint(), int(state.range(0)));
    for (auto _ : state)
        rig.Frame();
    state.SetItemsProcessed(state.iterations());
}

struct Registered {
    Registered() {
        for (int s = kSharp; s <= kSphere; ++s)
            for (bool penumbra : {false, true}) {
                std::string where = penumbra ? "/Penumbra" : "/Lit";
                benchmark::RegisterBenchmark(("BM_Query/" + std::string(kShapeNames[s]) + where).c_str(),
                                             Generator, Shape(s), penumbra);
                benchmark::RegisterBenchmark(("BM_Floor/" + std::string(kShapeNames[s]) + where).c_str(),
                                             Floor, Shape(s), penumbra);
            }
        benchmark::RegisterBenchmark("BM_UpdateWithView", FrameWork)->Arg(64)->Arg(4096);
    }
} registered;

} // namespace
