// Camera rays per second of each lens projection, with and without the thin-lens aperture,
// against normalising as many vectors: the least any ray costs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>
#include "host/testing/scene.h"
#include "projections.h"

namespace {

constexpr int kSamples = 4096;

struct Sample {
    float uv[2];
    float lu, lv; // aperture sample
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f), disc(-0.7f, 0.7f);
        std::vector<Sample> s(kSamples);
        for (Sample& x : s)
            x = {{unit(rng), unit(rng)}, disc(rng), disc(rng)};
        return s;
    }();
    return samples;
}

void BM_NormalizeFloor(benchmark::State& state) {
    std::vector<Point3> v;
    for (const Sample& s : Samples())
        v.emplace_back(s.uv[0] - 0.5f, s.uv[1] - 0.5f, -1.0f);
    for (auto _ : state)
        for (const Point3& p : v)
            benchmark::DoNotOptimize(Normalize(p));
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_NormalizeFloor);

void PrepareLens(OstrelLensShader& lens, TestShadeContext& sc) {
    lens.SetFOV(2.5f);
    lens.SetDOF(1);
    lens.SetFocusDistance(150.0f);
    lens.SetFStop(2.8f);
    float xscale, yscale;
    lens.SetupProjection(sc.global.devWidth, sc.global.devHeight, 1.0f, xscale, yscale);
    sc.global.xscale = xscale;
    sc.global.yscale = yscale;
    lens.InitFromContext(&sc.global);
}

template <class Lens> void RunRays(benchmark::State& state, Lens& lens, bool dof) {
    TestShadeContext sc;
    PrepareLens(lens, sc);
    OstrelCameraRay in;
    Ray ray, out;
    for (auto _ : state)
        for (const Sample& s : Samples()) {
            if (!lens.GenerateRay(sc, s.uv, nullptr, ray)) continue;
            if (dof) {
                in.origin = ray.p;
                in.direction = ray.dir;
                lens.GenerateDOFRay(s.lu, s.lv, in, out);
                benchmark::DoNotOptimize(out);
            }
            benchmark::DoNotOptimize(ray);
        }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

template <class Lens> void BM_Rays(benchmark::State& state) {
    Lens lens;
    RunRays(state, lens, state.range(0) != 0);
}
BENCHMARK_TEMPLATE(BM_Rays, SphereProjectionLens)->ArgName("dof")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Rays, PanoProjectionLens)->ArgName("dof")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Rays, CylinProjectionLens)->ArgName("dof")->Arg(0);

void BM_EnvMapperRays(benchmark::State& state) {
    EnvMapperProjectionLens lens;
    lens.SetMapType(int(state.range(0)));
    RunRays(state, lens, state.range(1) != 0);
}
BENCHMARK(BM_EnvMapperRays)
    ->ArgNames({"map", "dof"})
    ->ArgsProduct({{ENVMAP_SPHERICAL, ENVMAP_SHRINK_WRAP}, {0, 1}});

} // namespace
