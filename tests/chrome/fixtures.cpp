// The shared fixtures of the chrome material's tests.
#include "fixtures.h"

#include "host/interface.h"
#include "support/module.h"

namespace {

constexpr int kModuleNumber = 4101;

} // namespace

void ChromeTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetChromeMtlDesc(), kModuleNumber);
    ostrel_testing::ResetEngine();
    GetCOREInterface()->SetTime(0);
    rays0 = ostrel_testing::LiveRayClients();
    lumas0 = ostrel_testing::LiveLumaClients();
}

void ChromeTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    GetCOREInterface()->SetTime(0);
    ostrel_testing::ResetEngine();
}

ChromeMtl* NewChrome() { return static_cast<ChromeMtl*>(GetChromeMtlDesc()->Create(FALSE)); }

RefTargetHandle ChromeTestMap::Clone(RemapDir& remap) {
    auto* m = new ChromeTestMap(color);
    m->requirements = requirements;
    BaseClone(this, m, remap);
    return m;
}
