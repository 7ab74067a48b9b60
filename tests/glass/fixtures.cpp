// The shared fixtures of the glass material's tests.
#include "fixtures.h"

#include <cmath>
#include <cstdio>
#include "host/interface.h"
#include "support/module.h"

namespace {

constexpr int kModuleNumber = 3901;

} // namespace

void GlassTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetGlassMtlDesc(), kModuleNumber);
    ostrel_testing::ResetEngine();
    GetCOREInterface()->SetTime(0);
    rays0 = ostrel_testing::LiveRayClients();
    lumas0 = ostrel_testing::LiveLumaClients();
}

void GlassTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    GetCOREInterface()->SetTime(0);
    ostrel_testing::ResetEngine();
}

GlassMtl* NewGlass() { return static_cast<GlassMtl*>(GetGlassMtlDesc()->Create(FALSE)); }

RefTargetHandle GlassTestMap::Clone(RemapDir& remap) {
    auto* m = new GlassTestMap(color);
    m->requirements = requirements;
    BaseClone(this, m, remap);
    return m;
}
