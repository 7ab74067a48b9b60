// The shared fixtures of the toon material's tests.
#include "fixtures.h"

#include <cmath>
#include <cstdio>
#include "host/interface.h"
#include "support/module.h"

namespace {

// Puts the toon class in the host's directory under one module number for the length of a test,
// and resets the engine and the clock on both sides of it.
constexpr int kModuleNumber = 4201;

} // namespace

void ToonTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetOstrelToonDesc(), kModuleNumber);
    ostrel_testing::ResetEngine();
    GetCOREInterface()->SetTime(0);
    // Counted after the reset, so the fixture's counters start from 0: with 3 clients alive here
    // and 4 later, LiveRays gives 1.
    rays0 = ostrel_testing::LiveRayClients();
    lumas0 = ostrel_testing::LiveLumaClients();
}

void ToonTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    GetCOREInterface()->SetTime(0);
    ostrel_testing::ResetEngine();
}

OstrelToon* NewToon() { return static_cast<OstrelToon*>(GetOstrelToonDesc()->Create(FALSE)); }

RefTargetHandle ToonTestMap::Clone(RemapDir& remap) {
    auto* m = new ToonTestMap(color);
    m->requirements = requirements;
    m->perturb = perturb;
    BaseClone(this, m, remap);
    return m;
}

void ToonSubMtl::Shade(ShadeContext& sc) {
    ++shades;
    // Point3 is a plain member, so threads shading at once must have record off; shades is atomic
    // and needs no such switch.
    if (record) lastNormal = sc.Normal();
    sc.out.c = color;
    sc.out.t = transparency;
}

RefTargetHandle ToonSubMtl::Clone(RemapDir& remap) {
    auto* m = new ToonSubMtl;
    m->color = color;
    m->transparency = transparency;
    m->requirements = requirements;
    BaseClone(this, m, remap);
    return m;
}
