// The light module as the host sees it: its plug-in protocol, loaded with LoadLibrary, and the
// stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/ref.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OsLight.dlo"; }

TEST(LightModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    HMODULE h = m.module;
    // The module's block tables were built as it loaded, in the host's descriptor reader.
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "OsLight.dlo");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    // An index on either side of the single class gives null.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Light");
    EXPECT_EQ(cd->SuperClassID(), 0x30u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x48ba6c7d, 0x4f404048));
    EXPECT_STREQ(cd->Category(), "Ostrel t/q");
    EXPECT_STREQ(cd->InternalName(), "OstrelLight");
    EXPECT_EQ(cd->HInstance(), h);
    auto* light = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->NumRefs(), 37);
    EXPECT_EQ(light->NumParamBlocks(), 14);
    // Index 36 is the last of the 37 references.
    EXPECT_STREQ(light->SubAnimName(36), "Ostrel Hook");
    // The light's code lives in the module, so it must go while the module is still loaded.
    light->DeleteMe();
}

TEST(LightModule, TheHostListsOnePublicLightAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-light-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The whole text is compared, so an extra class or a failed step would show as well as a wrong
    // name.
    EXPECT_EQ(listing.text,
              "module OsLight.dlo \"OsLight.dlo\" version 0x23281500 classes 1\n"
              "  class (0x48ba6c7d, 0x4f404048) super 0x30 \"Ostrel Light\" category \"Ostrel t/q\" public\n"
              "  instance (0x48ba6c7d, 0x4f404048) \"Ostrel Light\": created, saved, loaded\n");
}

} // namespace
