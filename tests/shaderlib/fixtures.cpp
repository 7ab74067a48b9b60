// The shared fixtures of the shader library's tests.
#include "fixtures.h"

#include <algorithm>
#include "host/interface.h"
#include "support/module.h"

using namespace ostrel_testing;

void ShaderLibTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    ResetEngine();
    GetCOREInterface()->SetTime(0);
}

void ShaderLibTest::TearDown() {
    GetCOREInterface()->SetTime(0);
    ResetEngine();
}

// The base set-up runs first because it resets the engine; lights and trace callback then go onto
// the fresh one. kKeyL and kFillL point towards the lights, so Directional gets them negated, as
// the way the light travels.
void SceneTest::SetUp() {
    ShaderLibTest::SetUp();
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), kView);
    key.reset(TestLight::Directional(-kKeyL, kKeyColor));
    fill.reset(TestLight::Directional(-kFillL, kFillColor));
    AddLight(*sc, key.get());
    AddLight(*sc, fill.get(), OSLIGHT_HIGHLIGHTS, kFillDiffuse, kFillSpecular);
    sc->ambientLight = kAmbient;
    mtl.extraLight = kExtra;
    // The callback captures this fixture, so it must not be called once the fixture is gone. A ray
    // is recorded before its kind is looked at, so Traced counts probes too, even those that miss.
    SetTraceFunction([this](const TestRay& ray, TestHit& hit) {
        rays.push_back(ray);
        if (ray.kind == OSTREL_RAY_PROBE) {
            hit.dist = probeDist;
            hit.point = ray.origin + ray.dir * probeDist;
            return probeHits;
        }
        // A ray that is neither probe nor reflection gets the refracted colour.
        hit.color = ray.kind == OSTREL_RAY_REFLECTION ? reflected : refracted;
        return true;
    });
}

void SceneTest::TearDown() {
    // The material drops its base shader before the base tear-down resets the engine.
    mtl.SetBaseShader(nullptr);
    ShaderLibTest::TearDown();
}

Shaded SceneTest::Shade() { return ShadeOn(*sc); }

Shaded SceneTest::ShadeOn(ShadeContext& context) {
    mtl.RenderBegin(0, 0);
    return ShadeWithoutSetUp(context);
}

Shaded SceneTest::ShadeWithoutSetUp(ShadeContext& context) {
    OtShadePacket p(context, &mtl);
    mtl.PreparePacket(p, context.CurTime());
    p.lightBias = mtl.lightBias;
    mtl.BaseShader()->ShadeAndEnd(p);
    return {p.Ci, p.Oi};
}

int SceneTest::Traced(int kind) const {
    return int(std::count_if(rays.begin(), rays.end(), [kind](const TestRay& r) { return r.kind == kind; }));
}
