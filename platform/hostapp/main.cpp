// ostrelhost: the stand-in host program. Loads the plug-in modules of a folder (by default
// `plugins` beside it) and prints their inventory; with --create it also creates, saves and
// reloads one instance of every class; with --preview it renders one material class in the
// material editor's sample slot into a BMP file.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include "host/sampleslot.h"
#include "inventory.h"
#include "preview.h"

namespace {

int Usage() {
    std::cerr << "usage: ostrelhost [--create] [plug-in folder]\n"
                 "       ostrelhost --preview MODULE CLASS OUT.bmp [size]\n"
                 "         size: 1 to "
              << SampleSlot::kMaxSize << " pixels, " << SampleSlot::kDefaultSize << " when left out\n";
    return 2;
}

// argv[first..]: MODULE CLASS OUT.bmp [size]
int Preview(int argc, char** argv, int first) {
    int n = argc - first;
    if (n != 3 && n != 4) return Usage();
    PreviewRequest request{argv[first], argv[first + 1], argv[first + 2], SampleSlot::kDefaultSize};
    if (n == 4) {
        char* end = nullptr;
        long size = strtol(argv[first + 3], &end, 10);
        if (*end || end == argv[first + 3] || size < 1 || size > SampleSlot::kMaxSize) return Usage();
        request.size = int(size);
    }
    int code = RunPreview(request, std::cout, std::cerr);
    std::cout.flush();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    bool create = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--preview") == 0 && i == 1) return Preview(argc, argv, 2);
        if (strcmp(argv[i], "--create") == 0)
            create = true;
        else if (argv[i][0] == '-')
            return Usage();
        else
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
