// Once for the whole test program: the module's classes and the test map are in the class
// directory, so that scenes recreate them.
#include <gtest/gtest.h>

#include "host/interface.h"
#include "raymtl.h"
#include "test_maps.h"

namespace {

class SlotMapDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new SlotMap; }
    const char* ClassName() override { return "SlotMap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kSlotMapClass; }
    const char* Category() override { return ""; }
};

class ClassesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static SlotMapDesc mapDesc;
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        dir.AddClass(GetRayMtlDesc());
        dir.AddClass(GetTexmapsDesc());
        dir.AddClass(&mapDesc);
    }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new ClassesEnvironment);

} // namespace
