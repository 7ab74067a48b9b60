// Shading on several threads at once: one shader object shades a grid of samples from four
// threads, each with its own contexts and packets, filled before the threads start as the
// material's per-thread packets are, and every thread gets the bits one thread alone gets.
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include "fixtures.h"
#include "host/testing/threadsafe_texmap.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/cloth.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/velvet.h"
#include "shaders/volume.h"
#include "shaders/wax.h"

namespace {

using namespace ostrel_testing;

constexpr int kSamples = 48;
constexpr int kThreads = 4;

struct Result {
    Color ci, oi;
    bool operator==(const Result& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// One thread's grid: a context and a packet per sample, the normal and the view tilting with
// the sample, the light bias moving through [0.25, 0.75].
struct Grid {
    Grid(ShaderTestMtl& mtl, LightDesc* key, LightDesc* fill) {
        for (int k = 0; k < kSamples; ++k) {
            auto& sc = contexts.emplace_back(std::make_unique<ScopedContext>());
            float a = 0.03f * float(k);
            SetGeometry(**sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(a, 0.0f, 1.0f)),
                        Normalize(Point3(0.5f - a, 0.2f, -1.0f)));
            AddLight(**sc, key);
            AddLight(**sc, fill, OSLIGHT_HIGHLIGHTS, 0.5f, 0.25f);
            (*sc)->ambientLight = Color(0.1f, 0.1f, 0.1f);
            (*sc)->mode = k % 7 == 3 ? SCMODE_SHADOW : SCMODE_NORMAL;
            auto& p = packets.emplace_back(std::make_unique<OtShadePacket>(**sc, &mtl));
            mtl.PreparePacket(*p, 0);
            p->lightBias = 0.25f + 0.5f * float(k) / float(kSamples);
        }
    }
    std::vector<Result> Shade(OMaxShaderBase* shader) {
        std::vector<Result> out;
        for (auto& p : packets) {
            shader->ShadeAndEnd(*p);
            out.push_back({p->Ci, p->Oi});
        }
        return out;
    }
    std::vector<std::unique_ptr<ScopedContext>> contexts;
    std::vector<std::unique_ptr<OtShadePacket>> packets;
};

// One thread's grid shaded alone, then kThreads grids shaded `rounds` times at once: every thread
// gets the bits the lone grid got. Answers the lone grid's results.
std::vector<Result> ShadeOnEveryThread(ShaderTestMtl& mtl, OMaxShaderBase* shader, LightDesc* key, LightDesc* fill,
                                       int rounds) {
    const std::vector<Result> alone = Grid(mtl, key, fill).Shade(shader);
    std::vector<std::unique_ptr<Grid>> grids;
    for (int i = 0; i < kThreads; ++i)
        grids.push_back(std::make_unique<Grid>(mtl, key, fill));
    std::vector<std::vector<Result>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < rounds; ++round)
                got[size_t(i)] = grids[size_t(i)]->Shade(shader);
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(got[size_t(i)] == alone) << "thread " << i;
    return alone;
}

TEST_F(ShaderLibTest, EveryShaderShadesTheSameOnEveryThread) {
    // Rays see a colour of their direction; probes meet the far side at a distance of it.
    SetTraceFunction([](const TestRay& ray, TestHit& hit) {
        hit.color = Color(ray.dir.x, ray.dir.y, ray.dir.z) * 0.5f + Color(0.5f, 0.5f, 0.5f);
        hit.dist = 20.0f + 10.0f * ray.dir.x;
        return true;
    });
    std::unique_ptr<TestLight> key(
        TestLight::Directional(Point3(-0.3f, -0.1f, -1.0f), Color(1.0f, 0.9f, 0.8f)));
    std::unique_ptr<TestLight> fill(TestLight::Omni(Point3(-5.0f, 4.0f, 10.0f), Color(0.2f, 0.3f, 0.5f)));
    for (ClassDesc2* d :
         {GetLambertDesc(), GetGlowWormDesc(), GetGhostDesc(), GetOrenNayarDesc(), GetVelvetDesc(),
          GetWaxDesc(), GetBlinnHighlightDesc(), GetSheenDesc(), GetCarPaintDesc(), GetOtSkinDesc()}) {
        SCOPED_TRACE(d->ClassName());
        ShaderTestMtl mtl;
        auto* shader = Make(d);
        mtl.SetBaseShader(shader);
        mtl.cs = Color(0.6f, 0.5f, 0.4f);
        mtl.os = Color(0.9f, 0.8f, 0.9f);
        mtl.extraLight = Color(0.05f, 0.05f, 0.1f);
        IParamBlock2* pb = shader->GetParamBlock(0);
        if (d == GetOrenNayarDesc()) pb->SetValue(on_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
        if (d == GetVelvetDesc()) pb->SetValue(vel_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
        if (d == GetWaxDesc()) pb->SetValue(wax_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
        if (d == GetBlinnHighlightDesc()) pb->SetValue(bl_anisotropy, 0, 0.4f);
        if (d == GetOtSkinDesc()) pb->SetValue(skin_reflections_on, 0, TRUE);
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);

        ShadeOnEveryThread(mtl, shader, key.get(), fill.get(), 6);
    }
    EXPECT_GT(key->calls, 0);
}

// The shaders that sample around the point: Cloth's in-line bake with its probes and estimate,
// Volume's march with its self-shadow walks over the noise or a density map.
TEST_F(ShaderLibTest, TheSamplingShadersShadeTheSameOnEveryThread) {
    // Probes meet an occluder within the cloth's radius, nearer for probes along +X.
    SetTraceFunction([](const TestRay& ray, TestHit& hit) {
        hit.dist = 1.5f + ray.dir.x;
        return ray.kind == OSTREL_RAY_PROBE && hit.dist >= ray.minDist && hit.dist <= ray.maxDist;
    });
    std::unique_ptr<TestLight> key(TestLight::Omni(Point3(3.0f, -2.0f, 8.0f), Color(1.0f, 0.9f, 0.8f)));
    std::unique_ptr<TestLight> fill(TestLight::Omni(Point3(-5.0f, 4.0f, -10.0f), Color(0.2f, 0.3f, 0.5f)));
    Settings().recordCalls = 0;
    struct Case {
        ClassDesc2* desc;
        void (*setUp)(OMaxShaderBase* shader);
    };
    const Case cases[] = {
        {GetOtClothDesc(),
         [](OMaxShaderBase* shader) {
             IParamBlock2* pb = shader->GetParamBlock(cloth_pb1);
             pb->SetValue(cloth_illum_bake_on, 0, FALSE);
             pb->SetValue(cloth_illum_min_samples, 0, 8);
             pb->SetValue(cloth_illum_max_samples, 0, 40);
             pb->SetValue(cloth_illum_max_error, 0, 0.05f);
         }},
        // Turbulence with gradient normals, both lights, self-shadowing and the specular term.
        {GetVolumeDesc(),
         [](OMaxShaderBase* shader) {
             IParamBlock2* surface = shader->GetParamBlock(shvolume_pb1);
             surface->SetValue(vol_specular_level, 0, 0.5f);
             surface->SetValue(vol_specular_gloss, 0, 7.5f);
             surface->SetValue(vol_reflect_color, 0, Color(0.2f, 0.2f, 0.2f));
             IParamBlock2* pb = shader->GetParamBlock(shvolume_pb2);
             pb->SetValue(vol_volume_step_size, 0, 0.2f);
             pb->SetValue(vol_volume_density, 0, 0.6f);
             pb->SetValue(vol_noise_size, 0, 0.5f);
             pb->SetValue(vol_noise_levels, 0, 3.5f);
             pb->SetValue(vol_in_self_illum, 0, 0.2f);
             pb->SetValue(vol_out_self_illum, 0, 0.0f);
             pb->SetValue(vol_shadow_density, 0, 0.5f);
             pb->SetValue(vol_self_shadow_bias, 0, 0.1f);
             pb->SetValue(vol_lambert_level, 0, 0.5f);
         }},
        // A density map in place of the noise, read from every thread.
        {GetVolumeDesc(),
         [](OMaxShaderBase* shader) {
             auto* map = new ThreadSafeTexmap;
             map->colorFn = [](ShadeContext& sc) {
                 float v = 0.5f + 0.5f * std::sin(3.0f * sc.P().x) * std::cos(2.0f * sc.P().z);
                 return AColor(v, v, v, 1.0f);
             };
             shader->SetSubTexmap(0, map);
             IParamBlock2* pb = shader->GetParamBlock(shvolume_pb2);
             pb->SetValue(vol_volume_step_size, 0, 0.3f);
             pb->SetValue(vol_volume_density, 0, 0.8f);
             pb->SetValue(vol_in_self_illum, 0, 0.0f);
             pb->SetValue(vol_out_self_illum, 0, 0.5f);
             pb->SetValue(vol_shadow_density, 0, 0.5f);
             pb->SetValue(vol_self_shadow_bias, 0, 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc->ClassName());
        ShaderTestMtl mtl;
        auto* shader = Make(c.desc);
        mtl.SetBaseShader(shader);
        mtl.cs = Color(0.6f, 0.5f, 0.4f);
        c.setUp(shader);
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);

        const std::vector<Result> alone = ShadeOnEveryThread(mtl, shader, key.get(), fill.get(), 3);
        int lit = 0;
        for (const Result& r : alone) lit += r.ci.r > 0.0f;
        EXPECT_GT(lit, kSamples / 2);
    }
}

// Skin's area sampling jitters with the runtime's rand, whose state each thread keeps for itself:
// every thread's grid shades as the same grid does in the same order on a fresh thread.
TEST_F(ShaderLibTest, SkinsSampledLightIsEachThreadsOwn) {
    SetTraceFunction([](const TestRay& ray, TestHit& hit) {
        hit.color = Color(ray.dir.x, ray.dir.y, ray.dir.z) * 0.5f + Color(0.5f, 0.5f, 0.5f);
        return true;
    });
    Settings().recordCalls = 0;
    // Lit only on one side of the plane x = 0.5, so that the jittered points matter.
    class HalfLight : public LightDesc {
    public:
        BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& dir, float& dot_nl,
                        float& k) override {
            dir = Normalize(Point3(0.3f, 0.1f, 1.0f));
            dot_nl = k = normal % dir;
            c = Color(1.0f, 0.9f, 0.8f);
            return dot_nl > 0.0f && sc.P().x < 0.5f;
        }
        Point3 LightPosition() override { return Point3(30.0f, 10.0f, 100.0f); }
    };
    HalfLight key, fill;
    ShaderTestMtl mtl;
    auto* skin = Make(GetOtSkinDesc());
    mtl.SetBaseShader(skin);
    mtl.cs = Color(0.6f, 0.5f, 0.4f);
    IParamBlock2* pb = skin->GetParamBlock(0);
    pb->SetValue(skin_illum_samples, 0, 16);
    pb->SetValue(skin_illum_radius, 0, 2.0f);
    mtl.UpdateNow();
    mtl.RenderBegin(0, 0);

    std::vector<std::unique_ptr<Grid>> grids;
    for (int i = 0; i < kThreads + 1; ++i)
        grids.push_back(std::make_unique<Grid>(mtl, &key, &fill));
    std::vector<Result> fresh;
    std::thread([&] { fresh = grids[kThreads]->Shade(skin); }).join();
    std::vector<std::vector<Result>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { got[size_t(i)] = grids[size_t(i)]->Shade(skin); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(got[size_t(i)] == fresh) << "thread " << i;
    // The jitter shows: a second pass on one thread goes on with its sequence.
    std::vector<Result> first, second;
    std::thread([&] {
        first = grids[0]->Shade(skin);
        second = grids[0]->Shade(skin);
    }).join();
    EXPECT_TRUE(first == fresh);
    EXPECT_FALSE(second == first);
}

} // namespace
