// What the utility material's tests share: the module's class registered with the host, a new
// material, an engine delegate whose answers the test chooses, a host sub-material that knows
// the engine's context, and maps and materials that log their updates.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/testing/mtl.h"
#include "host/testing/texmap.h"
#include "materials/special/utility/outilitymtl.h"
#include "ostrelcore/testing.h"
#include "tests/common/color_checks.h"

// The module's class in the host's class directory and the module handle set to this program,
// whose resources are the module's; a fresh engine and time 0 for every test.
class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new utility material (delete with DeleteMe).
OUtilityMtl* NewMtl();

// A new material for each test, and its update.
class MtlFixture : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        mtl = NewMtl();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        UtilityTest::TearDown();
    }
    // The validity the update leaves of FOREVER.
    Interval Update(TimeValue t = 0) {
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        return valid;
    }
    IParamBlock2* Base() { return mtl->pblock; }
    IParamBlock2* GI() { return mtl->giBlock; }
    OUtilityMtl* mtl = nullptr;
};

// Where each sub-object writes its name when it is updated, in order.
std::vector<std::string>& UpdateLog();

// What a material saw of the engine's context when it was asked to shade.
struct SeenShade {
    int giReceiveOff = 0;
    int giMinShadeRate = 0;
    Color giReceiveFilter;
    OstrelLumaClient* giLumaClient = nullptr;
    Point3 normal;
    float bumpAmount = 0.0f;
    int diffuseOnly = 0;
    int probQuery = 0;
    int bumpOnly = 0;
};
SeenShade SeeShade(ShadeContext& sc);

// A host map with fixed answers that logs its updates and mapping requests and clones itself.
class LoggedTexmap : public TestTexmap {
public:
    explicit LoggedTexmap(const char* name, AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f));
    Class_ID ClassID() override { return Class_ID(0x7e574301, 0x7e574301); }
    void Update(TimeValue t, Interval& valid) override;
    ULONG Requirements(int) override { return requirements; }
    void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    std::string name;
    Interval validity = FOREVER;
    ULONG requirements = 0;
    // For MappingsRequired: a note of which of the two arrays came as which argument.
    std::vector<std::string>* mappings = nullptr;
    BitArray* mapreqSeen = nullptr;
    BitArray* bumpreqSeen = nullptr;
};

// A host material (not the engine's) that shades a fixed colour and transparency and, on the
// engine's context, answers as a sub-material may: its bumped normal while only the
// bump is asked for, its reflection and transmission odds under the probability query, and its
// photon flags during the photon pass.
class HostSubMtl : public TestMtlOf<Mtl> {
public:
    explicit HostSubMtl(const char* name = "host") : name(name) {}
    Class_ID ClassID() override { return Class_ID(0x7e574302, 0x7e574302); }
    void Shade(ShadeContext& sc) override;
    void Update(TimeValue t, Interval& valid) override;
    ULONG Requirements(int) override { return requirements; }
    void MappingsRequired(int subMtlNum, BitArray&, BitArray&) override;
    float EvalDisplacement(ShadeContext&) override { return displacement; }
    Interval DisplacementValidity(TimeValue) override { return displacementValidity; }
    Color GetAmbient(int, BOOL) override { return Color(0.1f, 0.2f, 0.3f); }
    Color GetDiffuse(int, BOOL) override { return Color(0.4f, 0.5f, 0.6f); }
    Color GetSpecular(int, BOOL) override { return Color(0.7f, 0.8f, 0.9f); }
    float GetShininess(int, BOOL) override { return 0.25f; }
    float GetShinStr(int, BOOL) override { return 0.75f; }
    float GetXParency(int, BOOL) override { return 0.5f; }
    float WireSize(int, BOOL) override { return 3.0f; }
    BOOL GetSelfIllumColorOn(int, BOOL) override { return TRUE; }
    float GetSelfIllum(int, BOOL) override { return 0.125f; }
    Color GetSelfIllumColor(int, BOOL) override { return Color(0.0f, 1.0f, 0.0f); }
    void SetAmbient(Color c, TimeValue) override { set.push_back("ambient " + Text(c)); }
    void SetDiffuse(Color c, TimeValue) override { set.push_back("diffuse " + Text(c)); }
    void SetSpecular(Color c, TimeValue) override { set.push_back("specular " + Text(c)); }
    void SetShininess(float v, TimeValue) override { set.push_back("shininess " + std::to_string(v)); }
    static std::string Text(const Color& c);

    std::string name;
    Color color{0.8f, 0.6f, 0.4f};
    Color transparency{0.0f, 0.0f, 0.0f};
    Point3 bumped{0.0f, 1.0f, 0.0f};
    float reflectOdds = 0.0f, transmitOdds = 0.0f;
    ULONG photonFlags = 0; // 0: the material says nothing of photons
    ULONG requirements = 0;
    float displacement = 0.0f;
    Interval displacementValidity = FOREVER;
    bool record = true; // false where several threads shade it at once
    std::vector<SeenShade> seen;
    std::vector<std::string> set;
    std::vector<std::string>* mappings = nullptr;
};

// An engine material whose answers the test chooses; it logs what it is asked.
class EngineDelegate : public TestMtlOf<OstrelMaxMtlBase> {
public:
    explicit EngineDelegate(const char* name = "engine") : name(name) {}
    Class_ID ClassID() override { return Class_ID(0x7e574303, 0x7e574303); }
    void Shade(ShadeContext& sc) override;
    void Update(TimeValue t, Interval& valid) override;
    ULONG Requirements(int) override { return requirements; }
    void OsBakeShade(OstrelSContext&) override {}
    ULONG OsPhotonShade(OtPhotonShadePacket& packet) override;
    void OsEvalBump(OstrelSContext& sc) override;

    std::string name;
    Color color{0.2f, 0.4f, 0.6f};
    ULONG photonFlags = PHOTON_ABSORBED;
    Color reflect{1.0f, 1.0f, 1.0f}, transmit{1.0f, 1.0f, 1.0f}, diffuse{1.0f, 1.0f, 1.0f};
    Point3 bumped{1.0f, 0.0f, 0.0f};
    ULONG requirements = 0;
    std::vector<SeenShade> seen;
    int photons = 0, bumps = 0;
};

// A few channels' difference at most eps (colours: tests/common/color_checks.h).
::testing::AssertionResult Near(const Point3& want, const Point3& got, float eps = 1e-5f);
