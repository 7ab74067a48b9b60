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
#include "tests/common/engine_material_test.h"

// The module's class in the host's class directory, a fresh engine and time 0 for every test.
class ChromeTest : public EngineMaterialTest {
protected:
    ChromeTest() : EngineMaterialTest(GetChromeMtlDesc(), 4101) {}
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

// A map that reports the requirement bits the test gives it.
using ChromeTestMap = RequirementsTestMap;
