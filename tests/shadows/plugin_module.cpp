// The shadows module as the host sees it: its plug-in protocol, loaded with LoadLibrary, and the
// stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/ref.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/module_protocol.h"
#include "tests/common/single_class_module.h"

namespace {

// Checks the built plug-in from outside, as a loaded library rather than as linked-in code. One
// test loads the module, compares its class descriptor with literal values and makes an instance
// through it; the other hands the same path to the listing helper and compares the whole text.
// Both get the path from one function, so they examine the same file.
std::string ModulePath() { return DefaultPluginFolder() + "\\OtRayShadows.dlo"; }

TEST(ShadowsModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ClassDesc* cd =
        ExpectSingleClassModule(m, {"Ostrel Ray Shadows", 0x23281500u, "Ostrel Ray Shadows", 0x10D0u,
                                    Class_ID(0x334021b9, 0x7eb07bd5), "", "Ostrel_Ray_Shadows"});
    ASSERT_NE(cd, nullptr);
    auto* type = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->NumRefs(), 2);
    EXPECT_EQ(type->NumParamBlocks(), 1);
    EXPECT_STREQ(type->SubAnimName(0), "Ostrel Ray Shadows");
    // Deleted while m is still in scope, so the instance goes before the object that holds its
    // module.
    type->DeleteMe();
}

TEST(ShadowsModule, TheHostListsOnePublicShadowTypeAndCreatesSavesAndReloadsIt) {
    ExpectListedAlone(
        ModulePath(), "ostrel-shadows-test",
        "module OtRayShadows.dlo \"Ostrel Ray Shadows\" version 0x23281500 classes 1\n"
        "  class (0x334021b9, 0x7eb07bd5) super 0x10d0 \"Ostrel Ray Shadows\" category \"\" public\n"
        "  instance (0x334021b9, 0x7eb07bd5) \"Ostrel Ray Shadows\": created, saved, loaded\n");
}

} // namespace
