// The toon material module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "host/ref.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

// Loads the built module from the plug-in folder and checks it from outside, using no header of
// the material itself. One test calls the exported functions directly and makes an instance
// through the class descriptor; the other has the host list the module and compares the resulting
// text as a whole. Both take the path from here.
std::string ModulePath() { return DefaultPluginFolder() + "\\OstrelToon.dlt"; }

TEST(ToonModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    // Fatal, because the calls below go through these pointers. CanAutoDefer is left out since it
    // is expected to be null.
    ASSERT_TRUE(m.LibDescription && m.LibNumberClasses && m.LibClassDesc && m.LibVersion);
    EXPECT_STREQ(m.LibDescription(), "IDS_LIBDESCRIPTION");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer, nullptr) << "the module has no CanAutoDefer";
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    // With one class the valid index is 0, so 1 and -1 probe just past both ends.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Toon");
    EXPECT_EQ(cd->SuperClassID(), 0xC00u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x5af23f6c, 0x16e15385));
    EXPECT_STREQ(cd->Category(), "Quillmark");
    EXPECT_STREQ(cd->InternalName(), "Ostrel Toon");
    EXPECT_EQ(cd->HInstance(), m.module);
    auto* mtl = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(mtl, nullptr);
    EXPECT_EQ(mtl->NumRefs(), 13);
    EXPECT_EQ(mtl->NumParamBlocks(), 4);
    EXPECT_EQ(mtl->SubAnimName(0), TSTR("OstrelHook"));
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Toon"));
    mtl->DeleteMe();
}

TEST(ToonModule, TheHostListsOneMaterialAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-toon-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The ids and version repeat those checked above, so changing one means editing both tests.
    EXPECT_EQ(listing.text,
              "module OstrelToon.dlt \"IDS_LIBDESCRIPTION\" version 0x23281500 classes 1\n"
              "  class (0x5af23f6c, 0x16e15385) super 0xc00 \"Ostrel Toon\" category \"Quillmark\" public\n"
              "  instance (0x5af23f6c, 0x16e15385) \"Ostrel Toon\": created, saved, loaded\n");
}

} // namespace
