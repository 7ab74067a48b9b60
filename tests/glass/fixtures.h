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
#include "tests/common/engine_material_test.h"

// The module's class in the host's class directory, a fresh engine and time 0 for every test.
class GlassTest : public EngineMaterialTest {
protected:
    GlassTest() : EngineMaterialTest(GetGlassMtlDesc(), 3901) {}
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

// A map that reports the requirement bits the test gives it.
using GlassTestMap = RequirementsTestMap;
