// What the toon material's tests share: the module's class registered with the host, a fresh
// engine, a new material with its blocks at hand, a map and a sub-material whose answers the test
// chooses, and a host context that notes what the material asks of it.
#pragma once

#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "host/testing/mtl.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/special/toon/ostreltoon.h"
#include "ostrelcore/testing.h"
#include "tests/common/color_checks.h"

// The module's class in the host's class directory and the module handle set to this program,
// whose resources are the module's; a fresh engine and time 0 for every test.
class ToonTest : public ::testing::Test {
public:
    // The engine's live clients made since the test began (earlier tests may leave some alive).
    int LiveRays() const { return ostrel_testing::LiveRayClients() - rays0; }
    int LiveLumas() const { return ostrel_testing::LiveLumaClients() - lumas0; }

protected:
    void SetUp() override;
    void TearDown() override;
    int rays0 = 0, lumas0 = 0;
};

// A new toon material (delete with DeleteMe).
OstrelToon* NewToon();

// A new material for each test.
class ToonFixture : public ToonTest {
public:
    void SetUp() override {
        ToonTest::SetUp();
        mtl = NewToon();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        mtl = nullptr;
        ToonTest::TearDown();
    }
    // The validity the update leaves of FOREVER.
    Interval Update(TimeValue t = 0) {
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        return valid;
    }
    IParamBlock2* Block(ToonBlockID id) { return mtl->GetParamBlockByID(id); }
    IParamBlock2* Paint() { return Block(paint_params); }
    IParamBlock2* Ink() { return Block(ink_params); }
    IParamBlock2* Shader() { return Block(shader_params); }
    IParamBlock2* Advanced() { return Block(advanced_params); }
    OstrelToon* mtl = nullptr;
};

// A host map with fixed answers that counts its updates (TestTexmap), reports the requirement
// bits the test gives it and clones itself.
class ToonTestMap : public TestTexmap {
public:
    explicit ToonTestMap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : TestTexmap(color) {}
    ULONG Requirements(int) override { return requirements; }
    Interval Validity(TimeValue) override { return validity; }
    void Update(TimeValue t, Interval& valid) override {
        TestTexmap::Update(t, valid);
        valid &= validity;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    ULONG requirements = 0;
    Interval validity = FOREVER;
};

// A host material with fixed answers for every host query, a fixed shade and the requirements
// the test gives it; it counts its shades and updates, and clones itself. Several threads may
// shade it at once.
class ToonSubMtl : public TestMtlOf<Mtl> {
public:
    Class_ID ClassID() override { return Class_ID(0x7e574201, 0x7e574201); }
    void Shade(ShadeContext& sc) override;
    void Update(TimeValue, Interval& valid) override {
        ++updates;
        valid &= validity;
    }
    Interval Validity(TimeValue) override { return validity; }
    ULONG Requirements(int) override { return requirements; }
    Color GetAmbient(int, BOOL) override { return Color(0.1f, 0.2f, 0.3f); }
    Color GetDiffuse(int, BOOL) override { return Color(0.4f, 0.5f, 0.6f); }
    Color GetSpecular(int, BOOL) override { return Color(0.7f, 0.8f, 0.9f); }
    float GetShininess(int, BOOL) override { return 0.25f; }
    float GetShinStr(int, BOOL) override { return 0.75f; }
    float GetXParency(int, BOOL) override { return 0.5f; }
    float WireSize(int, BOOL) override { return 3.0f; }
    void SetDiffuse(Color c, TimeValue) override { diffuseSet.push_back(c); }
    RefTargetHandle Clone(RemapDir& remap) override;

    Color color{0.8f, 0.6f, 0.4f};
    Color transparency{0.25f, 0.25f, 0.25f};
    ULONG requirements = 0;
    Interval validity = FOREVER;
    int updates = 0;
    std::atomic<int> shades{0};
    bool record = true; // false where several threads shade it at once
    Point3 lastNormal;  // the normal of the last shade, while recording
    std::vector<Color> diffuseSet;
};

// A host context (TestShadeContext) that notes, in order, the commands it is given and its
// background lookups ("bg" with the fog switch).
class NotingShadeContext : public TestShadeContext {
public:
    void GetBGColor(Color& bg, Color& transp, BOOL fogBG) override {
        TestShadeContext::GetBGColor(bg, transp, fogBG);
        calls.push_back(fogBG ? "bg fog" : "bg");
    }
    INT_PTR Execute(int cmd, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override {
        char text[32];
        snprintf(text, sizeof text, "execute 0x%x", cmd);
        calls.push_back(text);
        return TestShadeContext::Execute(cmd, a, b, c);
    }
    std::vector<std::string> calls;
};
