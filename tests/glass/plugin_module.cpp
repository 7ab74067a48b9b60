// The glass material module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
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

// Loads the built glass module from the plug-in folder and checks what a host can learn from it.
// The first test goes through the module protocol to the class descriptor, then makes a material
// and reads its references, blocks and names. The second compares the text of the host's listing,
// including a round of creating, saving and reloading.
std::string ModulePath() { return DefaultPluginFolder() + "\\osGlassMtl.dlt"; }

TEST(GlassModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    // Stops the test here, since all that follows needs the loaded module.
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ClassDesc* cd =
        ExpectSingleClassModule(m, {"Ostrel Glass Mtl", 0x23281500u, "Ostrel Glass", 0xC00u,
                                    Class_ID(0x52c31741, 0x71b4788a), "Ostrel Materials", "Ostrel Glass"});
    ASSERT_NE(cd, nullptr);
    EXPECT_NE(FindPrimitive("OtGetListGlassMtl"), nullptr) << "registered as the module loads";
    EXPECT_NE(FindPrimitive("OtSetListGlassMtl"), nullptr);
    auto* mtl = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(mtl, nullptr);
    EXPECT_EQ(mtl->NumRefs(), 22);
    // Five blocks make index 4, read below, the last one.
    EXPECT_EQ(mtl->NumParamBlocks(), 5);
    EXPECT_EQ(mtl->SubAnimName(20), TSTR("Absorptivity Curve")) << "from the module's string table";
    EXPECT_STREQ(mtl->GetParamBlock(4)->GetLocalName(), "Highlight Parameters");
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Glass"));
    mtl->DeleteMe();
}

TEST(GlassModule, TheHostListsOneMaterialAndCreatesSavesAndReloadsIt) {
    // The version, class ID and names repeat those of the test above, so a change to the
    // descriptor has to be made in both.
    ExpectListedAlone(
        ModulePath(), "ostrel-glass-test",
        "module osGlassMtl.dlt \"Ostrel Glass Mtl\" version 0x23281500 classes 1\n"
        "  class (0x52c31741, 0x71b4788a) super 0xc00 \"Ostrel Glass\" category \"Ostrel Materials\" "
        "public\n"
        "  instance (0x52c31741, 0x71b4788a) \"Ostrel Glass\": created, saved, loaded\n");
}

} // namespace
