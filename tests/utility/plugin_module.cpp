// The utility material module as the host sees it: its plug-in protocol, loaded with
// LoadLibrary, and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/ref.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OUtilityMtl.dlt"; }

TEST(UtilityModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_TRUE(m.LibDescription && m.LibNumberClasses && m.LibClassDesc && m.LibVersion);
    EXPECT_STREQ(m.LibDescription(), "Ostrel Utility Mtl");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    // CanAutoDefer exists only under its C++ name, which a host looking for the plain one misses.
    EXPECT_EQ(m.CanAutoDefer, nullptr);
    auto decorated =
        reinterpret_cast<ULONG (*)()>(reinterpret_cast<void*>(GetProcAddress(m.module, "_Z12CanAutoDeferv")));
    ASSERT_NE(decorated, nullptr);
    EXPECT_EQ(decorated(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Utility");
    EXPECT_EQ(cd->SuperClassID(), 0xC00u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x0fbc79af, 0x4c2e3a60));
    EXPECT_STREQ(cd->Category(), "Ostrel Materials");
    EXPECT_STREQ(cd->InternalName(), "Ostrel_Utility_Mtl");
    EXPECT_EQ(cd->HInstance(), m.module);
    auto* mtl = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(mtl, nullptr);
    EXPECT_EQ(mtl->NumRefs(), 13);
    EXPECT_EQ(mtl->NumParamBlocks(), 2);
    EXPECT_EQ(mtl->SubAnimName(0), TSTR("Ostrel Hook"));
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Utility"));
    mtl->DeleteMe();
}

TEST(UtilityModule, TheHostListsOneMaterialAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-utility-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    EXPECT_EQ(listing.text,
              "module OUtilityMtl.dlt \"Ostrel Utility Mtl\" version 0x23281500 classes 1\n"
              "  class (0x0fbc79af, 0x4c2e3a60) super 0xc00 \"Ostrel Utility\" category \"Ostrel Materials\" "
              "public\n"
              "  instance (0x0fbc79af, 0x4c2e3a60) \"Ostrel Utility\": created, saved, loaded\n");
}

} // namespace
