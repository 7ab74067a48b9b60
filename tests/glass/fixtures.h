// What the glass material's tests share: the module's class registered with the host, a fresh
// engine, a new material with its blocks at hand, and a map that logs its updates.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/testing/texmap.h"
#include "materials/special/glass/glassmtl.h"
#include "ostrelcore/testing.h"
#include "tests/common/color_checks.h"

// The module's class in the host's class directory and the module handle set to this program,
// whose resources are the module's; a fresh engine and time 0 for every test.
class GlassTest : public ::testing::Test {
public:
    // The engine's live clients made since the test began (earlier tests may leave some alive).
    int LiveRays() const { return ostrel_testing::LiveRayClients() - rays0; }
    int LiveLumas() const { return ostrel_testing::LiveLumaClients() - lumas0; }

protected:
    void SetUp() override;
    void TearDown() override;
    int rays0 = 0, lumas0 = 0;
};

// A new glass material (delete with DeleteMe).
GlassMtl* NewGlass();

// A new material for each test.
class GlassFixture : public GlassTest {
public:
    void SetUp() override {
        GlassTest::SetUp();
        mtl = NewGlass();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        mtl = nullptr;
        GlassTest::TearDown();
    }
    // The validity the update leaves of FOREVER.
    Interval Update(TimeValue t = 0) {
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        return valid;
    }
    IParamBlock2* Block(GlassBlockID id) { return mtl->GetParamBlockByID(id); }
    GlassMtl* mtl = nullptr;
};

// A host map with fixed answers that counts its updates (TestTexmap) and reports the
// requirement bits the test gives it.
class GlassTestMap : public TestTexmap {
public:
    explicit GlassTestMap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : TestTexmap(color) {}
    ULONG Requirements(int) override { return requirements; }
    RefTargetHandle Clone(RemapDir& remap) override;
    ULONG requirements = 0;
};
