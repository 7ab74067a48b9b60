// What the tests of a material that works through the engine share: the module's class in the
// host's class directory and the module handle set to this program, whose resources are the
// module's; a fresh engine and time 0 for every test; and a map that reports requirement bits.
#pragma once

#include <gtest/gtest.h>
#include "host/classdesc.h"
#include "host/interface.h"
#include "host/testing/texmap.h"
#include "ostrelcore/testing.h"
#include "support/module.h"

class EngineMaterialTest : public ::testing::Test {
public:
    // The engine's live clients made since the test began (earlier tests may leave some alive).
    int LiveRays() const { return ostrel_testing::LiveRayClients() - rays0; }
    int LiveLumas() const { return ostrel_testing::LiveLumaClients() - lumas0; }

protected:
    // desc: the module's class; moduleNumber: the number it is listed under in the class directory.
    EngineMaterialTest(ClassDesc* desc, int moduleNumber) : desc_(desc), moduleNumber_(moduleNumber) {}

    void SetUp() override {
        hInstance = GetModuleHandleA(nullptr);
        GetCOREInterface()->GetDllDir().ClassDir().AddClass(desc_, moduleNumber_);
        ostrel_testing::ResetEngine();
        GetCOREInterface()->SetTime(0);
        rays0 = ostrel_testing::LiveRayClients();
        lumas0 = ostrel_testing::LiveLumaClients();
    }
    void TearDown() override {
        GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(moduleNumber_);
        GetCOREInterface()->SetTime(0);
        ostrel_testing::ResetEngine();
    }
    int rays0 = 0, lumas0 = 0;

private:
    ClassDesc* desc_;
    int moduleNumber_;
};

// A host map with fixed answers that counts its updates (TestTexmap) and reports the
// requirement bits the test gives it.
class RequirementsTestMap : public TestTexmap {
public:
    explicit RequirementsTestMap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : TestTexmap(color) {}
    ULONG Requirements(int) override { return requirements; }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* m = new RequirementsTestMap(color);
        m->requirements = requirements;
        BaseClone(this, m, remap);
        return m;
    }
    ULONG requirements = 0;
};
