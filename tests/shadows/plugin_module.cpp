// The shadows module as the host sees it: its plug-in protocol, loaded with LoadLibrary, and the
// stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/ref.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OtRayShadows.dlo"; }

TEST(ShadowsModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "Ostrel Ray Shadows");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Ray Shadows");
    EXPECT_EQ(cd->SuperClassID(), 0x10D0u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x334021b9, 0x7eb07bd5));
    EXPECT_STREQ(cd->Category(), "");
    EXPECT_STREQ(cd->InternalName(), "Ostrel_Ray_Shadows");
    EXPECT_EQ(cd->HInstance(), m.module);
    auto* type = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->NumRefs(), 2);
    EXPECT_EQ(type->NumParamBlocks(), 1);
    EXPECT_STREQ(type->SubAnimName(0), "Ostrel Ray Shadows");
    type->DeleteMe();
}

TEST(ShadowsModule, TheHostListsOnePublicShadowTypeAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-shadows-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    EXPECT_EQ(listing.text,
              "module OtRayShadows.dlo \"Ostrel Ray Shadows\" version 0x23281500 classes 1\n"
              "  class (0x334021b9, 0x7eb07bd5) super 0x10d0 \"Ostrel Ray Shadows\" category \"\" public\n"
              "  instance (0x334021b9, 0x7eb07bd5) \"Ostrel Ray Shadows\": created, saved, loaded\n");
}

} // namespace
