// What the stand-in host makes of one built module alone in a folder of its own: its listing
// and the create-save-reload round of each of its classes. The folder, in the temporary folder,
// is removed again afterwards.
#pragma once

#include <windows.h>
#include <sstream>
#include <string>
#include "inventory.h"

struct HostListing {
    bool copied = false; // the module could be put into the folder
    int loaded = 0;      // modules the host accepted
    int failed = 0;      // classes that failed the round
    std::string text;    // what the host printed
};

// module: the module's path; folder: the folder's name in the temporary folder.
inline HostListing ListAlone(const std::string& module, const char* folder) {
    HostListing listing;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + folder;
    CreateDirectoryA(path.c_str(), nullptr);
    std::string file = path + "\\" + module.substr(module.find_last_of("\\/") + 1);
    listing.copied = CopyFileA(module.c_str(), file.c_str(), FALSE) != 0;
    if (listing.copied) {
        std::ostringstream out;
        {
            PluginInventory inventory;
            listing.loaded = inventory.LoadFolder(path, out);
            listing.failed = inventory.CreateAll(path, out);
        }
        listing.text = out.str();
    }
    DeleteFileA(file.c_str());
    RemoveDirectoryA(path.c_str());
    return listing;
}
