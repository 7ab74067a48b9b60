// The plug-in host's inventory over a folder of real modules.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include "host/interface.h"
#include "inventory.h"
#include "tests/common/program_run.h"

namespace {

// A fresh folder holding copies of the given modules.
class PluginFolder {
public:
    explicit PluginFolder(std::initializer_list<std::string> modules) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps programs running at the same time apart. Tests of one program share
        // the path, so one folder has to be gone before the next is made.
        path = std::string(temp) + "ostrelhost-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        for (const std::string& m : modules) {
            std::string from = ProgramFolder() + "\\" + m;
            // Keeps what follows the last backslash: "plugins\\lampstub.dlo" gives "lampstub.dlo".
            // Without a backslash, npos + 1 wraps to 0 and the whole name is kept.
            std::string name = m.substr(m.find_last_of('\\') + 1);
            files.push_back(path + "\\" + name);
            EXPECT_TRUE(CopyFileA(from.c_str(), files.back().c_str(), FALSE)) << from;
        }
    }
    ~PluginFolder() {
        // The copies go first, because RemoveDirectoryA removes only an empty folder. Windows does
        // not delete a DLL that is still loaded; the tests declare the inventory after the folder,
        // so it is destroyed before this runs.
        for (const std::string& f : files)
            DeleteFileA(f.c_str());
        RemoveDirectoryA(path.c_str());
    }
    std::string path;
    std::vector<std::string> files;
};

TEST(Inventory, ListsModulesAndRefusesAWrongVersion) {
    PluginFolder folder({"plugins\\lampstub.dlo", "testplugins\\badversion.dlo"});
    std::ostringstream out;
    {
        PluginInventory inventory;
        // Two modules are in the folder but 1 is expected: a refused module gets its line in the
        // listing and is not counted.
        EXPECT_EQ(1, inventory.LoadFolder(folder.path, out));
    }
    EXPECT_EQ("module badversion.dlo refused: LibVersion 0x12345678, this host needs 0x23281500\n"
              "module lampstub.dlo \"\" version 0x23281500 classes 0\n",
              out.str());
}

TEST(Inventory, ListsAndRegistersClasses) {
    PluginFolder folder({"testplugins\\sampleclasses.dlu"});
    std::ostringstream out;
    PluginInventory inventory;
    ASSERT_EQ(1, inventory.LoadFolder(folder.path, out));
    EXPECT_EQ("module sampleclasses.dlu \"Sample classes\" version 0x23281500 classes 2\n"
              "  class (0x00000011, 0x00000022) super 0xc10 \"Open Sample\" category \"Samples\" public\n"
              "  class (0xabcdef01, 0x00000002) super 0xc10 \"Hidden Sample\" category \"Samples\" private\n",
              out.str());
    SubClassList* list = GetCOREInterface()->GetDllDir().ClassDir().GetClassList(0xC10);
    ASSERT_NE(nullptr, list);
    // Both classes are registered, and the access filter tells them apart: ACC_ALL counts 2,
    // ACC_PUBLIC leaves out the private one. FindClass below still finds that one by its id.
    EXPECT_EQ(2, list->Count(ACC_ALL));
    EXPECT_EQ(1, list->Count(ACC_PUBLIC));
    EXPECT_NE(nullptr,
              GetCOREInterface()->GetDllDir().ClassDir().FindClass(0xC10, Class_ID(0xabcdef01, 0x2)));
}

TEST(Inventory, CreatesSavesAndReloadsEveryClass) {
    PluginFolder folder({"testplugins\\sampleclasses.dlu"});
    // Two streams, so that out holds only the lines of CreateAll.
    std::ostringstream listing, out;
    PluginInventory inventory;
    inventory.LoadFolder(folder.path, listing);
    EXPECT_EQ(0, inventory.CreateAll(folder.path, out));
    EXPECT_EQ("  instance (0x00000011, 0x00000022) \"Open Sample\": created, saved, loaded\n"
              "  instance (0xabcdef01, 0x00000002) \"Hidden Sample\": created, saved, loaded\n",
              out.str());
}

TEST(Inventory, ForgetsItsClassesWhenDone) {
    PluginFolder folder({"testplugins\\sampleclasses.dlu"});
    std::ostringstream out;
    {
        PluginInventory inventory;
        inventory.LoadFolder(folder.path, out);
    }
    // The class directory belongs to the host interface and outlives the inventory, so the lookup
    // shows whether the end of the inventory took its classes out.
    EXPECT_EQ(nullptr, GetCOREInterface()->GetDllDir().ClassDir().FindClass(0xC10, Class_ID(0x11, 0x22)));
}

} // namespace
