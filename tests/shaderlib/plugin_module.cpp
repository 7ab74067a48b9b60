// The shader library module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// and the stand-in host's listing and create-save-reload round of every class.
#include <gtest/gtest.h>

#include <iterator>
#include "host/classdesc.h"
#include "host/ref.h"
#include "inventory.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OtShaders.dlt"; }

struct ClassRow {
    Class_ID id;
    const char* name;
    const char* category;
    int isPublic;
    const char* internalName;
};

constexpr const char* kBase = "OstrelBaseShader";
constexpr const char* kHighlight = "OstrelHighlightShader";

// The row order is part of the test: row i is compared with the module's class i, and the host's
// listing is expected in the same order. The two private classes come last.
const ClassRow kClasses[] = {
    {Class_ID(0x370e6599, 0x72725aad), "Velvet", kBase, 1, "Velvet"},
    {Class_ID(0x5ec22927, 0x4eaf4ca0), "Lambert", kBase, 1, "Lambert"},
    {Class_ID(0x3de857c5, 0x60033cfb), "Blinn Highlight", kHighlight, 1, "BlinnHighlight"},
    {Class_ID(0x20bf19d9, 0x56cb6b25), "Wax", kBase, 1, "Wax"},
    {Class_ID(0x52470ef8, 0x1b39732c), "Oren-Nayar", kBase, 1, "OrenNayar"},
    {Class_ID(0x19c01bcd, 0x799b7a00), "Ghost", kBase, 1, "Ghost"},
    {Class_ID(0x1289652b, 0x74a86c74), "Glow Worm", kBase, 1, "GlowWorm"},
    {Class_ID(0x15033354, 0x18596a0f), "Sheen Highlight", kHighlight, 1, "Sheen"},
    {Class_ID(0x52338ef8, 0x1b36732c), "Car Paint", kBase, 1, "CarPaint"},
    {Class_ID(0x6b544b4d, 0x616636c2), "Skin", kBase, 1, "Skin"},
    {Class_ID(0x52470212, 0x1b36242c), "Volume", kBase, 0, "Volume"},
    {Class_ID(0x71e60103, 0x721b44b7), "Cloth", kBase, 0, "OtCloth"},
};
// The count follows the table, 12 rows now, but the 10 public classes and the "classes 12" of the
// listing are written out below and must be changed by hand with it.
constexpr int kCount = int(std::size(kClasses));

TEST(ShaderLibraryModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    // The module's block tables were built as it loaded.
    EXPECT_TRUE(NoDescriptorErrors());
    // These four are called below, so a missing export has to end the test here.
    ASSERT_TRUE(m.LibDescription && m.LibNumberClasses && m.LibClassDesc && m.LibVersion);
    EXPECT_EQ(m.CanAutoDefer, nullptr) << "the module exports no CanAutoDefer";
    // Searching backwards from position 0 can only match at position 0, so a result of 0 means
    // that the description starts with this text.
    EXPECT_EQ(std::string(m.LibDescription()).rfind("This text shows up in the missing plugins dialog - ", 0),
              0u)
        << m.LibDescription();
    EXPECT_GT(std::string(m.LibDescription()).size(),
              std::string("This text shows up in the missing plugins dialog - ").size())
        << "a web address follows";
    EXPECT_EQ(m.LibNumberClasses(), kCount);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    // The indices just outside both ends, -1 and 12, must give null; 0 to 11 are read in the loop.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    EXPECT_EQ(m.LibClassDesc(kCount), nullptr);
    int shown = 0;
    for (int i = 0; i < kCount; ++i) {
        const ClassRow& c = kClasses[i];
        SCOPED_TRACE(c.name);
        ClassDesc* cd = m.LibClassDesc(i);
        ASSERT_NE(cd, nullptr);
        EXPECT_EQ(cd->ClassID(), c.id);
        EXPECT_EQ(cd->SuperClassID(), 0x200u);
        EXPECT_STREQ(cd->ClassName(), c.name);
        EXPECT_STREQ(cd->Category(), c.category);
        EXPECT_EQ(cd->IsPublic(), c.isPublic);
        EXPECT_STREQ(cd->InternalName(), c.internalName);
        // The descriptor must carry the handle of the loaded module, not that of this test
        // program.
        EXPECT_EQ(cd->HInstance(), m.module);
        // IsPublic is 1 or 0 for these rows, so the sum counts the public classes: 12 rows less 2
        // private ones give 10.
        shown += cd->IsPublic();
        auto* object = static_cast<ReferenceTarget*>(cd->Create(FALSE));
        ASSERT_NE(object, nullptr);
        // A wrong id is reported without leaving the loop, so the object is still deleted below.
        EXPECT_EQ(object->ClassID(), c.id);
        object->DeleteMe();
    }
    EXPECT_EQ(shown, 10) << "two classes are private";
}

TEST(ShaderLibraryModule, TheHostListsTheClassesAndCreatesSavesAndReloadsEach) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-shaderlib-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The expected text is built whole: the module's line, then a line for each class, then a line
    // for each instance. This is why the table is walked twice.
    std::string want =
        "module OtShaders.dlt \"This text shows up in the missing plugins dialog - www.ostrel-tq.example\" "
        "version 0x23281500 classes 12\n";
    for (const ClassRow& c : kClasses) {
        char id[64];
        // Ids are printed in hex without leading zeros, the first as (0x370e6599, 0x72725aad). Two
        // 32-bit parts take at most 24 characters and the terminator, well within the 64.
        snprintf(id, sizeof id, "(0x%lx, 0x%lx)", c.id.PartA(), c.id.PartB());
        want += std::string("  class ") + id + " super 0x200 \"" + c.name + "\" category \"" + c.category +
                "\" " + (c.isPublic ? "public" : "private") + "\n";
    }
    for (const ClassRow& c : kClasses) {
        char id[64];
        snprintf(id, sizeof id, "(0x%lx, 0x%lx)", c.id.PartA(), c.id.PartB());
        want += std::string("  instance ") + id + " \"" + c.name + "\": created, saved, loaded\n";
    }
    // One exact comparison also catches surplus lines, a changed order, and an instance that was
    // not created, saved and loaded.
    EXPECT_EQ(listing.text, want);
}

} // namespace
