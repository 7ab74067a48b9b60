// For the black-box tests of the modules: the lookup of a module's exports, and a folder of its own
// that holds only one module, copied from the plug-in folder beside the test program.
#pragma once

#include <string>
#include <windows.h>

template <class Fn> Fn ModuleProc(HMODULE h, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

class LonelyFolder {
public:
    // folderName: the folder below the temporary folder; module: the path of the module file.
    LonelyFolder(const std::string& folderName, const std::string& module) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + folderName;
        CreateDirectoryA(path_.c_str(), nullptr);
        file_ = path_ + module.substr(module.find_last_of("\\/"));
        ok_ = CopyFileA(module.c_str(), file_.c_str(), FALSE) != 0;
    }
    ~LonelyFolder() {
        DeleteFileA(file_.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    LonelyFolder(const LonelyFolder&) = delete;
    LonelyFolder& operator=(const LonelyFolder&) = delete;
    bool Ok() const { return ok_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_, file_;
    bool ok_ = false;
};
