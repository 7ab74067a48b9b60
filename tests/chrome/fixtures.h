// What the chrome material's tests share: the module's class registered with the host, a fresh
// engine, a new material with its blocks at hand, and a map that reports requirement bits.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/testing/texmap.h"
#include "materials/special/chrome/chromemtl.h"
#include "ostrelcore/testing.h"
#include "tests/common/color_checks.h"

// The module's class in the host's class directory and the module handle set to this program,
// whose resources are the module's; a fresh engine and time 0 for every test.
class ChromeTest : public ::testing::Test {
public:
    // The engine's live clients made since the test began (earlier tests may leave some alive).
    int LiveRays() const { return ostrel_testing::LiveRayClients() - rays0; }
    int LiveLumas() const { return ostrel_testing::LiveLumaClients() - lumas0; }

protected:
    void SetUp() override;
    void TearDown() override;
    int rays0 = 0, lumas0 = 0;
};

// A new chrome material (delete with DeleteMe).
ChromeMtl* NewChrome();

// A new material for each test.
class ChromeFixture : public ChromeTest {
public:
    void SetUp() override {
        ChromeTest::SetUp();
        mtl = NewChrome();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        mtl = nullptr;
        ChromeTest::TearDown();
    }
    // The validity the update leaves of FOREVER.
    Interval Update(TimeValue t = 0) {
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        return valid;
    }
    IParamBlock2* Block(ChromeBlockID id) { return mtl->GetParamBlockByID(id); }
    IParamBlock2* Chrome() { return Block(chrome_params); }
    ChromeMtl* mtl = nullptr;
};

// A host map with fixed answers that counts its updates (TestTexmap) and reports the
// requirement bits the test gives it.
class ChromeTestMap : public TestTexmap {
public:
    explicit ChromeTestMap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : TestTexmap(color) {}
    ULONG Requirements(int) override { return requirements; }
    RefTargetHandle Clone(RemapDir& remap) override;
    ULONG requirements = 0;
};
