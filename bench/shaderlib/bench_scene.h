// The engine sample the shader library's benchmarks shade: an engine context lit by two lights
// from fixed directions, the shader's values in its packet, every ray answered with one colour and
// distance; and the light records (L, Cl, N.L, weights) that the floor kernels read in place of
// the light loop.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include "ostrelcore/testing.h"
#include "shaders/oren_nayar.h"
#include "shaders/velvet.h"
#include "tests/shaders/shader_test_mtl.h"

namespace bench_shaderlib {

using namespace ostrel_testing;

// A light that reaches the point from a fixed direction with a fixed colour.
class FixedLight : public LightDesc {
public:
    FixedLight(Point3 dir, Color color) : dir(Normalize(dir)), color(color) {}
    BOOL Illuminate(ShadeContext&, Point3& normal, Color& c, Point3& d, float& dot_nl,
                    float& diffCoef) override {
        c = color;
        d = dir;
        dot_nl = normal % dir;
        diffCoef = dot_nl;
        return dot_nl > 0.0f;
    }
    // Far along its direction, for shaders that aim at the light.
    Point3 LightPosition() override { return dir * 100.0f; }
    Point3 dir;
    Color color;
};

inline const Color kTraced(0.6f, 0.5f, 0.4f);
constexpr float kProbeDistance = 12.0f;

// One light as the floor kernels read it.
struct LightRecord {
    Point3 L;
    Color Cl;
    float NdotL, diffuse, specular;
};

// An engine sample lit by two lights, the shader's values in its packet, every ray answered.
class Scene {
public:
    // setUp, where given, sets the shader's block before the render set-up.
    explicit Scene(ClassDesc2* desc, const std::function<void(IParamBlock2*)>& setUp = nullptr)
        : lights{{Point3(0.3f, 0.1f, 1.0f), Color(1.0f, 0.9f, 0.8f)},
                 {Point3(-0.5f, 0.4f, 1.0f), Color(0.3f, 0.4f, 0.6f)}} {
        SetTraceFunction([](const TestRay&, TestHit& hit) {
            hit.color = kTraced;
            hit.dist = kProbeDistance;
            return true;
        });
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(0.05f, 0.02f, 1.0f)),
                    Normalize(Point3(0.4f, 0.1f, -1.0f)));
        AddLight(*sc, &lights[0], OSLIGHT_HIGHLIGHTS, 1.0f, 1.0f);
        AddLight(*sc, &lights[1], OSLIGHT_HIGHLIGHTS, 0.8f, 0.5f);
        sc->ambientLight = Color(0.1f, 0.1f, 0.1f);
        shader = static_cast<OMaxShaderBase*>(desc->Create(FALSE));
        mtl.SetBaseShader(shader);
        mtl.cs = Color(0.6f, 0.5f, 0.4f);
        mtl.os = Color(0.9f, 0.9f, 0.9f);
        mtl.extraLight = Color(0.05f, 0.05f, 0.05f);
        IParamBlock2* pb = shader->GetParamBlock(0);
        if (desc == GetOrenNayarDesc()) pb->SetValue(on_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
        if (desc == GetVelvetDesc()) pb->SetValue(vel_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
        if (setUp) setUp(pb);
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);
        packet = std::make_unique<OtShadePacket>(*sc, &mtl);
        mtl.PreparePacket(*packet, 0);
        packet->lightBias = 0.4f;
        for (int i = 0; i < 2; ++i) {
            const float w[2][2] = {{1.0f, 1.0f}, {0.8f, 0.5f}};
            Point3 N = packet->N;
            records[i] = {lights[i].dir, lights[i].color, std::max(0.0f, N % lights[i].dir), w[i][0],
                          w[i][1]};
        }
    }
    ~Scene() { mtl.SetBaseShader(nullptr); }

    FixedLight lights[2];
    LightRecord records[2];
    ScopedContext sc;
    ShaderTestMtl mtl;
    OMaxShaderBase* shader = nullptr;
    std::unique_ptr<OtShadePacket> packet;
};

inline void ShadeWith(benchmark::State& state, ClassDesc2* desc,
                      const std::function<void(IParamBlock2*)>& setUp = nullptr) {
    Scene scene(desc, setUp);
    for (auto _ : state) {
        scene.shader->ShadeAndEnd(*scene.packet);
        benchmark::DoNotOptimize(scene.packet->Ci);
    }
    state.SetItemsProcessed(state.iterations());
}

inline void Shade(benchmark::State& state, ClassDesc2* (*desc)()) { ShadeWith(state, desc()); }

} // namespace bench_shaderlib
