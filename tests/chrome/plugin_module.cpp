// The chrome material module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// its script primitives, and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "host/ref.h"
#include "host/testing/script.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/module_protocol.h"
#include "tests/common/single_class_module.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\osChromeMtl.dlt"; }

TEST(ChromeModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ClassDesc* cd =
        ExpectSingleClassModule(m, {"Ostrel Chrome Mtl", 0x23281500u, "Ostrel Chrome", 0xC00u,
                                    Class_ID(0x7f875ff7, 0x66b077db), "Ostrel Materials", "Ostrel Chrome"});
    ASSERT_NE(cd, nullptr);
    EXPECT_NE(FindPrimitive("OtGetListChromeMtl"), nullptr) << "registered as the module loads";
    EXPECT_NE(FindPrimitive("OtSetListChromeMtl"), nullptr);
    auto* mtl = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(mtl, nullptr);
    // Index 12, whose name is checked below, is the last of these 13.
    EXPECT_EQ(mtl->NumRefs(), 13);
    EXPECT_EQ(mtl->NumParamBlocks(), 3);
    EXPECT_EQ(mtl->SubAnimName(12), TSTR("Reflection Decay Curve")) << "from the module's string table";
    EXPECT_STREQ(mtl->GetParamBlock(0)->GetLocalName(), "Chrome Parameters");
    EXPECT_STREQ(mtl->GetParamBlock(2)->GetLocalName(), "Highlight Parameters");
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Chrome"));
    // Deleted while m is still in scope, since the material's code belongs to the module that m
    // loaded.
    mtl->DeleteMe();
}

TEST(ChromeModule, TheHostListsOneMaterialAndCreatesSavesAndReloadsIt) {
    ExpectListedAlone(
        ModulePath(), "ostrel-chrome-test",
        "module osChromeMtl.dlt \"Ostrel Chrome Mtl\" version 0x23281500 classes 1\n"
        "  class (0x7f875ff7, 0x66b077db) super 0xc00 \"Ostrel Chrome\" category \"Ostrel Materials\" "
        "public\n"
        "  instance (0x7f875ff7, 0x66b077db) \"Ostrel Chrome\": created, saved, loaded\n");
}

} // namespace
