// Shading on several threads at once: each shader object shades samples from several threads,
// each thread with its own context, lights and packets, and every thread gets the bits one
// thread alone gets.
#include <cstring>
#include <memory>
#include <thread>
#include "fixtures.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"

namespace {

using namespace ostrel_testing;

// Sample k sets the tilt a to 0.02 * k and the light bias to 0.25 + 0.01 * k, so the 64 samples
// run from 0 to 1.26 and from 0.25 to 0.88.
constexpr int kSamples = 64;
constexpr int kThreads = 4;

// One sample's outputs, compared bit for bit.
struct Result {
    Color ci, oi;
    // Equality of bytes, not of numbers: 0.0 and -0.0 differ here, and a NaN equals a NaN with the
    // same bits. A new member must leave no padding, since memcmp would read that too.
    bool operator==(const Result& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Sample k of a small scene: two lights, the normal tilting with k.
std::vector<Result> ShadeAll(OMaxShaderBase* shader) {
    std::vector<Result> out;
    for (int k = 0; k < kSamples; ++k) {
        // A fresh context for each sample keeps the two lights added below from piling up.
        // Context, lights and packet are locals, so concurrent calls share only the shader.
        ScopedContext sc;
        float a = 0.02f * float(k);
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Normalize(Point3(a, 0.0f, 1.0f)),
                    Point3(0.0f, 0.0f, -1.0f));
        ScriptedLight key(Color(1.0f, 0.9f, 0.8f), Normalize(Point3(0.3f, 0.1f, 1.0f)), 0.6f);
        ScriptedLight fill(Color(0.2f, 0.3f, 0.5f), Normalize(Point3(-0.5f, 0.4f, 1.0f)), 0.05f);
        AddLight(*sc, &key);
        AddLight(*sc, &fill, OSLIGHT_HIGHLIGHTS, 1.0f, 0.5f);
        sc->ambientLight = Color(0.1f, 0.1f, 0.1f);
        OtShadePacket p(*sc, nullptr);
        // Loaded first, so that the colours and bias assigned below win over whatever it put in
        // the packet.
        LoadValues(p, shader);
        p.Cs = Color(0.6f, 0.5f, 0.4f);
        p.Os = Color(0.9f, 0.9f, 0.9f);
        p.Tx = Color(0.1f, 0.1f, 0.1f);
        p.lightBias = 0.25f + 0.01f * float(k);
        shader->Shade(p);
        out.push_back({p.Ci, p.Oi});
    }
    return out;
}

TEST_F(AdvancedTest, EveryShaderShadesTheSameOnEveryThread) {
    // The colour depends on the ray alone and nothing is captured, so thread order cannot change
    // it. Direction (0, 0, -1) gives (0.5, 0.5, 0).
    SetTraceFunction([](const TestRay& ray, TestHit& hit) {
        hit.color = Color(ray.dir.x, ray.dir.y, ray.dir.z) * 0.5f + Color(0.5f, 0.5f, 0.5f);
        return true;
    });
    for (ClassDesc2* d :
         {GetPlasticShaderDesc(), GetDefaultShaderDesc(), GetNoneHighlightDesc(), GetPhongHighlightDesc()}) {
        SCOPED_TRACE(d->ClassName());
        auto* shader = Make<OMaxShaderBase>(d);
        if (IParamBlock2* pb = shader->GetParamBlock(0)) {
            if (d == GetDefaultShaderDesc()) pb->SetValue(dflt_reflect_color, 0, Color(0.3f, 0.3f, 0.3f));
            if (d == GetPhongHighlightDesc()) pb->SetValue(hl_glossiness, 0, 0.3f);
        }
        // Called once, after the parameters are set and before any thread starts.
        shader->OnPreRender(0);
        const std::vector<Result> alone = ShadeAll(shader);
        // Sized up front: each thread assigns its own element and the outer vector never
        // reallocates.
        std::vector<std::vector<Result>> got(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                // Eight passes make the threads overlap for longer; each overwrites the one
                // before, so only the last is compared.
                for (int round = 0; round < 8; ++round)
                    got[size_t(i)] = ShadeAll(shader);
            });
        // Every thread is joined before its results are read and before the shader is deleted.
        for (std::thread& t : threads)
            t.join();
        for (int i = 0; i < kThreads; ++i)
            EXPECT_TRUE(got[size_t(i)] == alone) << "thread " << i;
        shader->DeleteMe();
    }
}

} // namespace
