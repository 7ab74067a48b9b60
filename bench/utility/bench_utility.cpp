// The utility material's OsEvalBRDF per sample on an engine context (own colour with a colour
// and a transparency map, the receive filter and multiplier each mapped), against a floor kernel
// that does the same colour arithmetic by hand on plain numbers, with the maps' answers known.
#include <benchmark/benchmark.h>

#include "host/testing/texmap.h"
#include "materials/special/utility/outilitymtl.h"
#include "ostrelcore/testing.h"

namespace {

const AColor kColourMap(0.7f, 0.5f, 0.3f, 1.0f);
const AColor kTransMap(0.2f, 0.4f, 1.3f, 1.0f);
const AColor kFilterMap(0.9f, 0.8f, 0.7f, 1.0f);
constexpr float kMultMap = 0.6f;

// A material whose own colour and receive modifier are all mapped at 60 %.
class Scene {
public:
    Scene() {
        mtl = static_cast<OUtilityMtl*>(GetOUtilityMtlDesc()->Create(FALSE));
        mtl->SetColor(Color(0.9f, 0.6f, 0.3f), 0);
        mtl->pblock->SetValue(ou_trans_color, 0, Color(0.1f, 0.2f, 0.3f));
        mtl->SetColorMap(new TestTexmap(kColourMap), 0);
        mtl->SetTransMap(new TestTexmap(kTransMap), 0);
        mtl->SetGIRcvFilterMap(new TestTexmap(kFilterMap), 0);
        auto* mult = new TestTexmap;
        mult->SetMono(kMultMap);
        mtl->SetGIRcvMultMap(mult, 0);
        for (ParamID id : {ou_color_map_amt, ou_trans_map_amt})
            mtl->pblock->SetValue(id, 0, 60);
        for (ParamID id : {gi_rcv_filter_map_amt, gi_rcv_mult_map_amt})
            mtl->giBlock->SetValue(id, 0, 60);
        mtl->giBlock->SetValue(gi_rcv_filter_col, 0, Color(1.0f, 0.5f, 0.25f));
        mtl->giBlock->SetValue(gi_rcv_mult, 0, 2.0f);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        ostrel_testing::SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f),
                                    Point3(0.0f, 0.0f, -1.0f));
    }
    ~Scene() { mtl->DeleteMe(); }

    OUtilityMtl* mtl = nullptr;
    ostrel_testing::ScopedContext sc;
};

void BM_UtilityBRDF(benchmark::State& state) {
    Scene scene;
    OstrelSContext& sc = *scene.sc;
    for (auto _ : state) {
        scene.mtl->OsEvalBRDF(sc);
        benchmark::DoNotOptimize(sc.out.c);
        benchmark::DoNotOptimize(sc.out.t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UtilityBRDF);

// a x map + (1 - a) x v, per channel.
inline float Mix(float map, float v, float a) { return map * a + v * (1.0f - a); }
inline float Clamp01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

// The same arithmetic inline: the blended colour and transparency, the output, the receive
// filter that the shade applies to the context's and the reset to white afterwards.
void BM_UtilityFloor(benchmark::State& state) {
    Scene scene;
    OstrelSContext& sc = *scene.sc;
    const float a = 0.6f;
    const float colour[3] = {0.9f, 0.6f, 0.3f}, trans[3] = {0.1f, 0.2f, 0.3f},
                filter[3] = {1.0f, 0.5f, 0.25f};
    const float colourMap[3] = {kColourMap.r, kColourMap.g, kColourMap.b};
    const float transMap[3] = {kTransMap.r, kTransMap.g, kTransMap.b};
    const float filterMap[3] = {kFilterMap.r, kFilterMap.g, kFilterMap.b};
    const float mult = 2.0f;
    for (auto _ : state) {
        float received[3];
        const float m = Mix(kMultMap, mult, a);
        for (int i = 0; i < 3; ++i) {
            const float v = Mix(colourMap[i], colour[i], a);
            const float T = Clamp01(Mix(transMap[i], trans[i], a));
            sc.out.c[i] = (1.0f - T) * v;
            sc.out.t[i] = T;
            received[i] = sc.giReceiveFilter[i] * Mix(filterMap[i], filter[i], a) * m;
        }
        benchmark::DoNotOptimize(received);
        sc.giReceiveFilter = Color(1.0f, 1.0f, 1.0f);
        benchmark::DoNotOptimize(sc.out.c);
        benchmark::DoNotOptimize(sc.out.t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UtilityFloor);

} // namespace
