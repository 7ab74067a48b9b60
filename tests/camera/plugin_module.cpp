// The camera module as the host sees it: its plug-in protocol, loaded with LoadLibrary, and the
// stand-in host's listing and create-save-reload round of its six classes.
#include <gtest/gtest.h>

#include "host/classdesc.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

// Both tests start from this one path to the built plug-in, so they exercise the module as a file
// on disk and not the classes linked into a test program.
std::string ModulePath() { return DefaultPluginFolder() + "\\oCam.dlo"; }

TEST(CameraModule, AnswersThePluginProtocolWithSixClasses) {
    ModuleProtocol m(ModulePath());
    // A failed load ends the test at once, because everything below calls through the module's
    // exported functions.
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_NE(m.LibDescription, nullptr);
    // A null pointer here means that the export was looked for and not found, which is the
    // expected answer.
    EXPECT_EQ(m.CanAutoDefer, nullptr) << "the camera module exports none";
    EXPECT_STREQ(m.LibDescription(), "Ostrel Camera");
    EXPECT_EQ(m.LibNumberClasses(), 6);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    // Valid indices are 0 to 5; the numbers just outside on either side must answer null.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    EXPECT_EQ(m.LibClassDesc(6), nullptr);
    struct Row {
        const char* name;
        SClass_ID super;
        Class_ID id;
        const char* category;
        int isPublic;
    };
    // The rows stand in the order of the module's class indices, so reordering the classes in the
    // module means reordering them here.
    const Row rows[] = {
        {"OCam", 0x20, Class_ID(0x399ee5f2, 0x584a71a8), "Ostrel t/q", 1},
        {"OCam Editor", 0x1020, Class_ID(0x7669ec7d, 0x6803fdb4), "Ostrel t/q", 1},
        {"Cylindrical", 0x200, Class_ID(0x18121724, 0x1b403660), "Ostrel Lens Plugin", 0},
        {"Spherical", 0x200, Class_ID(0x33e03730, 0x4dc65fa8), "Ostrel Lens Plugin", 1},
        {"Panorama", 0x200, Class_ID(0x37977ac0, 0x15fb515b), "Ostrel Lens Plugin", 1},
        {"Environ Mapper", 0x200, Class_ID(0x630228a2, 0x5ce667de), "Ostrel Lens Plugin", 1},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].name);
        ClassDesc* cd = m.LibClassDesc(i);
        // Checked before use, since the lines below go through the pointer.
        ASSERT_NE(cd, nullptr);
        EXPECT_STREQ(cd->ClassName(), rows[i].name);
        EXPECT_EQ(cd->SuperClassID(), rows[i].super);
        EXPECT_EQ(cd->ClassID(), rows[i].id);
        EXPECT_STREQ(cd->Category(), rows[i].category);
        EXPECT_EQ(cd->IsPublic(), rows[i].isPublic);
        // Each descriptor must name the loaded module as its instance, not the program that loaded
        // it.
        EXPECT_EQ(cd->HInstance(), m.module);
    }
    // Class 1 is the editor. Two calls to Create must answer the same pointer, so a caller gets a
    // shared object and not a new one of its own.
    EXPECT_EQ(m.LibClassDesc(1)->Create(FALSE), m.LibClassDesc(1)->Create(FALSE)) << "the one editor";
}

TEST(CameraModule, TheHostCreatesSavesAndReloadsEachClassButTheUtility) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-camera-test");
    // If the copy was not made, the counts and the text below would say nothing about the module.
    ASSERT_TRUE(listing.copied);
    // Exactly one module loaded and none failed, so the text below describes this module alone.
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The whole text is compared, so order and spacing count: the module line, then its six
    // classes, then one instance line for each class. A class added or renamed has to be changed
    // in both parts, and in the table of the test above. Cylindrical is listed as private, which
    // matches its 0 there, yet it is still created, saved and loaded. The editor is only created,
    // because the host does not save utilities.
    EXPECT_EQ(
        listing.text,
        "module oCam.dlo \"Ostrel Camera\" version 0x23281500 classes 6\n"
        "  class (0x399ee5f2, 0x584a71a8) super 0x20 \"OCam\" category \"Ostrel t/q\" public\n"
        "  class (0x7669ec7d, 0x6803fdb4) super 0x1020 \"OCam Editor\" category \"Ostrel t/q\" public\n"
        "  class (0x18121724, 0x1b403660) super 0x200 \"Cylindrical\" category \"Ostrel Lens Plugin\" "
        "private\n"
        "  class (0x33e03730, 0x4dc65fa8) super 0x200 \"Spherical\" category \"Ostrel Lens Plugin\" public\n"
        "  class (0x37977ac0, 0x15fb515b) super 0x200 \"Panorama\" category \"Ostrel Lens Plugin\" public\n"
        "  class (0x630228a2, 0x5ce667de) super 0x200 \"Environ Mapper\" category \"Ostrel Lens Plugin\" "
        "public\n"
        "  instance (0x399ee5f2, 0x584a71a8) \"OCam\": created, saved, loaded\n"
        "  instance (0x7669ec7d, 0x6803fdb4) \"OCam Editor\": created, a utility: not saved\n"
        "  instance (0x18121724, 0x1b403660) \"Cylindrical\": created, saved, loaded\n"
        "  instance (0x33e03730, 0x4dc65fa8) \"Spherical\": created, saved, loaded\n"
        "  instance (0x37977ac0, 0x15fb515b) \"Panorama\": created, saved, loaded\n"
        "  instance (0x630228a2, 0x5ce667de) \"Environ Mapper\": created, saved, loaded\n");
}

} // namespace
