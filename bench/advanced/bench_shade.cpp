// The advanced material's Shade per sample on an engine context ("Ostrel Default" with the Phong
// highlight, four lights, Normal composite) with 0 and 8 mapped rows, against a floor kernel that
// does the same light sums, lobe, lerps and composite by hand on plain arrays; the compositor by
// mode against a hand-written Normal; the cube lookup against a direct face and pixel index.
#include <benchmark/benchmark.h>

#include <cmath>
#include "host/interface.h"
#include "host/notify.h"
#include "host/testing/notify.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/advanced/compositor.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/ostrelmtl.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/texmap_slot.h"
#include "materials/basic/shared/cubemap.h"
#include "ostrelcore/testing.h"
#include "tests/common/fixed_light.h"

namespace {

using namespace ostrel_testing;

// A registered material with its shaders, one frame set up for one thread, and a lit sample.
class Scene {
public:
    explicit Scene(int mappedRows) {
        static bool registered = false;
        if (!registered) {
            // The material makes its default shaders through the host's class directory.
            ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
            for (ClassDesc2* d :
                 {GetOstrelMtlDesc(), GetTexmapMgrDesc(), GetDefaultShaderDesc(), GetPhongHighlightDesc(),
                  GetTexmapSlotDesc(), GetReflectGenDesc(), GetRefractGenDesc()})
                dir.AddClass(d, 0);
            registered = true;
        }
        ResetEngine();
        Settings().recordCalls = 0;
        mtl = static_cast<OstrelMtl*>(GetOstrelMtlDesc()->Create(FALSE));
        TexmapMgr* mgr = mtl->GetTexmapMgr();
        for (int k = 0, n = 0; k < TexmapMgr::kRows && n < mappedRows; ++k) {
            if (mgr->GetParamID(k) == -1 || mgr->GetShaderIndex(k) != kBaseShader) continue;
            auto* map = new TestTexmap(AColor(0.4f, 0.5f, 0.6f, 1.0f));
            mgr->SetTexmap(k, map);
            mgr->SetOn(k, 1, 0);
            mgr->SetAmount(k, 0.5f, 0);
            ++n;
        }
        mtl->SetCompType(2, 0);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        mtl->Requirements(0);
        mtl->RenderBegin(0, 0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(0.05f, 0.02f, 1.0f)),
                    Point3(0.0f, 0.0f, -1.0f));
        for (FixedLight& l : lights)
            AddLight(*sc, &l, OSLIGHT_HIGHLIGHTS, 1.0f, 0.75f);
        sc->ambientLight = Color(0.1f, 0.1f, 0.1f);
    }
    ~Scene() {
        mtl->RenderEnd(0);
        mtl->DeleteMe();
    }
    FixedLight lights[4] = {{Point3(0.1f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f), 0.9f},
                            {Point3(-0.3f, 0.2f, 1.0f), Color(0.8f, 0.6f, 0.4f), 0.7f},
                            {Point3(0.5f, -0.4f, 1.0f), Color(0.2f, 0.3f, 0.9f), 0.05f},
                            {Point3(0.0f, 0.6f, 1.0f), Color(0.5f, 0.5f, 0.5f), 0.4f}};
    RenderGlobalContext frame;
    ScopedContext sc;
    OstrelMtl* mtl = nullptr;
};

void BM_Shade(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.mtl->Shade(*scene.sc);
        benchmark::DoNotOptimize(scene.sc->out.c);
    }
}
BENCHMARK(BM_Shade)->Arg(0)->Arg(8);

// What Shade cannot beat: per light the diffuse and Phong terms, the mapped values' lerps, the
// ambient and diffuse sum, the lobe, and the Normal composite, on plain arrays.
void BM_ShadeFloor(benchmark::State& state) {
    const int rows = int(state.range(0));
    float dir[4][3] = {{0.1f, 0.0f, 1.0f}, {-0.3f, 0.2f, 1.0f}, {0.5f, -0.4f, 1.0f}, {0.0f, 0.6f, 1.0f}};
    const float col[4][3] = {{1.0f, 1.0f, 1.0f}, {0.8f, 0.6f, 0.4f}, {0.2f, 0.3f, 0.9f}, {0.5f, 0.5f, 0.5f}};
    for (auto& d : dir) {
        float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (float& x : d)
            x /= l;
    }
    float values[8] = {0.5f, 0.2f, 0.3f, 1.55f, 1.0f, 0.8f, 0.0f, 0.0f};
    const float n[3] = {0.0499f, 0.02f, 0.9985f};
    benchmark::DoNotOptimize(values);
    for (auto _ : state) {
        float v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = i < rows ? values[i] + 0.5f * (0.5f - values[i]) : values[i];
        float diffuse[3] = {0.0f, 0.0f, 0.0f}, spec[3] = {0.0f, 0.0f, 0.0f};
        for (int l = 0; l < 4; ++l) {
            float nl = n[0] * dir[l][0] + n[1] * dir[l][1] + n[2] * dir[l][2];
            if (nl <= 0.0f) continue;
            float rl = 2.0f * nl * n[2] - dir[l][2];
            float lobe = rl > 0.0f ? std::pow(rl, 25.0f) : 0.0f;
            for (int c = 0; c < 3; ++c) {
                diffuse[c] += col[l][c] * nl;
                spec[c] += col[l][c] * lobe * 0.75f;
            }
        }
        float out[3];
        for (int c = 0; c < 3; ++c) {
            float x = v[4] * 0.1f + v[5] * 0.5f * diffuse[c];
            float y = spec[c] * v[0];
            out[c] = y * std::max(0.0f, 1.0f - x) + x;
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ShadeFloor)->Arg(0)->Arg(8);

void BM_Composite(benchmark::State& state) {
    TestShadeContext sc;
    ShadeOutput base, lobe;
    base.c = Color(0.3f, 0.5f, 0.2f);
    base.t = Color(0.1f, 0.1f, 0.1f);
    lobe.c = Color(0.6f, 0.2f, 0.4f);
    lobe.t = Color(0.0f, 0.2f, 0.0f);
    const int mode = int(state.range(0));
    for (auto _ : state) {
        ShadeOutput x = base;
        CompositeShadeOutput(sc, x, lobe, mode, 0.8f);
        benchmark::DoNotOptimize(sc.out);
    }
}
BENCHMARK(BM_Composite)->DenseRange(0, 19);

// Mode 2 by hand: the floor of every mode.
void BM_CompositeFloor(benchmark::State& state) {
    float x[6] = {0.3f, 0.5f, 0.2f, 0.1f, 0.1f, 0.1f}, y[6] = {0.6f, 0.2f, 0.4f, 0.0f, 0.2f, 0.0f};
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    for (auto _ : state) {
        float out[6];
        for (int i = 0; i < 6; ++i) {
            float w = std::max(0.0f, 1.0f - x[i % 3]);
            float blend = y[i] * w + x[i];
            out[i] = x[i] + 0.8f * (blend - x[i]);
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CompositeFloor);

struct Faces {
    Faces() { AllocateCubeFaces(faces, kCubeFaceSize); }
    ~Faces() { FreeCubeFaces(faces); }
    Bitmap* faces[kCubeFaceCount] = {};
};

void BM_SampleCubeMap(benchmark::State& state) {
    Faces f;
    Point3 d(0.3f, -0.2f, 0.9f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(SampleCubeMap(f.faces, d));
    }
}
BENCHMARK(BM_SampleCubeMap);

// The same face and pixel chosen by hand: the dominant axis, two divisions, one pixel read.
void BM_SampleCubeMapFloor(benchmark::State& state) {
    Faces f;
    Point3 d(0.3f, -0.2f, 0.9f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        float m = std::fabs(d.z);
        int u = int((d.x / m * 0.5f + 0.5f) * float(kCubeFaceSize - 1));
        int v = int((d.y / m * 0.5f + 0.5f) * float(kCubeFaceSize - 1));
        BMM_Color_64 p;
        f.faces[d.z > 0.0f ? 0 : 1]->GetPixels(u, v, 1, &p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_SampleCubeMapFloor);

} // namespace
