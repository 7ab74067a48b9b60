// ostrelhost: the stand-in host program. Loads the plug-in modules of a folder (by default
// `plugins` beside it) and prints their inventory; with --create it also creates, saves and
// reloads one instance of every class.
#include <cstring>
#include <iostream>
#include <string>
#include "inventory.h"

int main(int argc, char** argv) {
    bool create = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--create") == 0)
            create = true;
        else if (argv[i][0] == '-') {
            std::cerr << "usage: ostrelhost [--create] [plug-in folder]\n";
            return 2;
        } else
            folder = argv[i];
    }
    if (folder.empty()) folder = DefaultPluginFolder();

    PluginInventory inventory;
    inventory.LoadFolder(folder, std::cout);
    int failed = 0;
    if (create) {
        char temp[MAX_PATH];
        DWORD n = GetTempPathA(MAX_PATH, temp);
        std::string scenes = n ? std::string(temp, n) : std::string(".");
        if (!scenes.empty() && (scenes.back() == '\\' || scenes.back() == '/')) scenes.pop_back();
        failed = inventory.CreateAll(scenes, std::cout);
    }
    std::cout.flush();
    return failed ? 1 : 0;
}
