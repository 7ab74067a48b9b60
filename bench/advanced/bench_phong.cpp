// The Phong highlight's Shade per sample over four lights of an engine context, against a floor
// kernel that sums the same lobes by hand over the same light records (what Shade cannot beat).
#include <benchmark/benchmark.h>

#include <cmath>
#include "materials/advanced/phong_highlight.h"
#include "ostrelcore/testing.h"
#include "tests/common/fixed_light.h"

namespace {

// An engine sample lit by four lights, one of them soft enough to be softened.
class Scene {
public:
    Scene()
        : lights{{Point3(0.1f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f), 0.9f},
                 {Point3(-0.3f, 0.2f, 1.0f), Color(0.8f, 0.6f, 0.4f), 0.7f},
                 {Point3(0.5f, -0.4f, 1.0f), Color(0.2f, 0.3f, 0.9f), 0.05f},
                 {Point3(0.0f, 0.6f, 1.0f), Color(0.5f, 0.5f, 0.5f), 0.4f}} {
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(0.05f, 0.02f, 1.0f)),
                                    Point3(0.0f, 0.0f, -1.0f));
        for (FixedLight& l : lights)
            ostrel_testing::AddLight(*sc, &l, OSLIGHT_HIGHLIGHTS, 1.0f, 0.75f);
        shader = static_cast<StdPhongHighlight*>(GetPhongHighlightDesc()->Create(FALSE));
        shader->GetParamBlock(0)->SetValue(hl_glossiness, 0, 0.3f);
        packet = std::make_unique<OtShadePacket>(*sc, nullptr);
        IParamBlock2* pb = shader->GetParamBlock(0);
        for (int j = 0; j < pb->NumParams(); ++j) {
            ParamID id = pb->IndextoID(j);
            packet->rowIndex[id] = id;
            if (pb->GetParameterType(id) == TYPE_RGBA)
                packet->colorValues[id] = pb->GetColor(id);
            else
                packet->floatValues[id] = pb->GetFloat(id);
        }
    }
    ~Scene() { shader->DeleteMe(); }

    FixedLight lights[4];
    ostrel_testing::ScopedContext sc;
    StdPhongHighlight* shader = nullptr;
    std::unique_ptr<OtShadePacket> packet;
};

void BM_PhongShade(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.shader->Shade(*scene.packet);
        benchmark::DoNotOptimize(scene.packet->Ci);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhongShade);

// The same sum with everything but the lobe itself taken out of the loop: no packet lookups, no
// bias (the packet's is 0.5), the exponent known.
void BM_PhongFloor(benchmark::State& state) {
    Scene scene;
    OstrelSContext& sc = *scene.sc;
    const Color specular(1.0f, 1.0f, 1.0f);
    const float level = 0.8f, soften = 0.1f;
    const double exponent = std::pow(2.0, 10.0 * double(0.3f)); // glossiness 0.3
    for (auto _ : state) {
        Color S(0.0f, 0.0f, 0.0f);
        Point3 N = sc.Normal(), R = sc.ReflectVector();
        for (int i = 0; i < sc.nLights; ++i) {
            OstrelLightEntry* e = sc.lightList->Entry(i);
            if (!(e->Flags() & OSLIGHT_HIGHLIGHTS) || (e->Flags() & OSLIGHT_SKIP)) continue;
            Color col;
            Point3 L;
            float NL, k;
            if (!e->Illuminate(sc, N, col, L, NL, k)) continue;
            float d = R % L;
            if (d <= 0.0f) continue;
            if (soften > k) {
                float t = k / soften;
                d *= t * (2.0f - t);
            }
            S += col * float(std::pow(double(d), exponent)) * level * e->SpecularWeight();
        }
        Color Ci = specular * S;
        benchmark::DoNotOptimize(Ci);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhongFloor);

} // namespace
