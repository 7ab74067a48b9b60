// Camera rays per second of each lens projection, with and without the thin-lens aperture,
// against floors that work out the same rays by hand: the centring of the sample, the
// trigonometry and, where the projection needs it, the normalisation, without the lens's
// settings, checks and calls. A projection's rate against its floor shows what the lens adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <type_traits>
#include <vector>
#include "common/mathconst.h"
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

// The lenses' settings in every run: field of view and image.
constexpr float kFov = 2.5f;
constexpr float kHeightOverWidth = 480.0f / 640.0f;

// Angle of the image point (u, v) at distance h from the centre, counter-clockwise from +u.
float Azimuth(float u, float v, float h) {
    float a = std::asin(v / h);
    return u >= 0.0f ? a : kPi - a;
}

// The fisheye's ray: the angle from the view axis grows with the distance from the centre (the
// lens aspect follows the image).
Point3 FisheyeRay(float u, float v) {
    v *= kHeightOverWidth;
    float h = std::sqrt(u * u + v * v);
    if (h == 0.0f) return Point3(0.0f, 0.0f, -1.0f);
    float phi = Azimuth(u, v, h);
    float theta = kFov * h / 2.0f;
    float sinTheta = std::sin(theta);
    return Point3(std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, -std::cos(theta));
}

// The cylinder's ray: azimuth across, elevation beta up, normalised.
Point3 CylinderRay(float u, float beta) {
    float alpha = kFov * u / 2.0f;
    float x = std::sin(alpha), y = std::tan(beta), z = -std::cos(alpha);
    float inverse = 1.0f / std::sqrt(x * x + y * y + z * z);
    return Point3(x * inverse, y * inverse, z * inverse);
}

// The panorama locks its aspect: one radian of elevation per half image height.
Point3 PanoramaRay(float u, float v) { return CylinderRay(u, v); }
Point3 CylindricalRay(float u, float v) { return CylinderRay(u, kHeightOverWidth * (kFov / 2.0f) * v); }

// The environment mapper's spherical ray: latitude up the image, longitude across it.
Point3 LatLongRay(float u, float v) {
    float theta = (v + 1.0f) * kHalfPi;
    float phi = kPi * u + kHalfPi;
    float sinTheta = std::sin(theta);
    return Point3(-sinTheta * std::cos(phi), -sinTheta * std::sin(phi), -std::cos(theta));
}

// The environment mapper's shrink-wrap ray: the centre looks up the world Z axis, the rim down.
Point3 ShrinkWrapRay(float u, float v) {
    float h = std::sqrt(u * u + v * v);
    if (h == 0.0f) return Point3(0.0f, 1.0f, 0.0f);
    if (h > 1.0f) return Point3::Origin; // outside the disc the lens makes no ray either
    float phi = Azimuth(u, v, h);
    float psi = kPi * h;
    float sinPsi = std::sin(psi);
    return Point3(std::sin(phi) * sinPsi, -std::cos(phi) * sinPsi, std::cos(psi));
}

void BM_Floor(benchmark::State& state, Point3 (*ray)(float u, float v)) {
    for (auto _ : state)
        for (const Sample& s : Samples())
            benchmark::DoNotOptimize(ray(2.0f * s.uv[0] - 1.0f, 2.0f * s.uv[1] - 1.0f));
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK_CAPTURE(BM_Floor, fisheye, FisheyeRay);
BENCHMARK_CAPTURE(BM_Floor, panorama, PanoramaRay);
BENCHMARK_CAPTURE(BM_Floor, cylinder, CylindricalRay);
BENCHMARK_CAPTURE(BM_Floor, latlong, LatLongRay);
BENCHMARK_CAPTURE(BM_Floor, shrinkwrap, ShrinkWrapRay);

void PrepareLens(OstrelLensShader& lens, TestShadeContext& sc) {
    lens.SetFOV(kFov);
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
    // The cylindrical lens takes its field of view from its plug-in, not from the camera.
    if constexpr (std::is_same_v<Lens, CylinProjectionLens>) lens.fov = kFov;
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
