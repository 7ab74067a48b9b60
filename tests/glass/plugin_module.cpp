// The glass material module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// its script primitives, and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "host/ref.h"
#include "host/testing/script.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\osGlassMtl.dlt"; }

TEST(GlassModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "Ostrel Glass Mtl");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Glass");
    EXPECT_EQ(cd->SuperClassID(), 0xC00u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x52c31741, 0x71b4788a));
    EXPECT_STREQ(cd->Category(), "Ostrel Materials");
    EXPECT_STREQ(cd->InternalName(), "Ostrel Glass");
    EXPECT_EQ(cd->HInstance(), m.module);
    EXPECT_NE(FindPrimitive("OtGetListGlassMtl"), nullptr) << "registered as the module loads";
    EXPECT_NE(FindPrimitive("OtSetListGlassMtl"), nullptr);
    auto* mtl = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(mtl, nullptr);
    EXPECT_EQ(mtl->NumRefs(), 22);
    EXPECT_EQ(mtl->NumParamBlocks(), 5);
    EXPECT_EQ(mtl->SubAnimName(20), TSTR("Absorptivity Curve")) << "from the module's string table";
    EXPECT_STREQ(mtl->GetParamBlock(4)->GetLocalName(), "Highlight Parameters");
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Glass"));
    mtl->DeleteMe();
}

TEST(GlassModule, TheHostListsOneMaterialAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-glass-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    EXPECT_EQ(listing.text,
              "module osGlassMtl.dlt \"Ostrel Glass Mtl\" version 0x23281500 classes 1\n"
              "  class (0x52c31741, 0x71b4788a) super 0xc00 \"Ostrel Glass\" category \"Ostrel Materials\" "
              "public\n"
              "  instance (0x52c31741, 0x71b4788a) \"Ostrel Glass\": created, saved, loaded\n");
}

} // namespace
