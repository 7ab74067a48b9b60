// For black-box tests of a module: its plug-in entry points, looked up by name in the loaded
// module, and a folder of its own that holds a copy of it.
#pragma once

#include <string>
#include <windows.h>

class ClassDesc;

template <class Fn> Fn Proc(HMODULE h, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

// The exports of the plug-in protocol; a missing one is nullptr.
struct PluginEntries {
    explicit PluginEntries(HMODULE h)
        : description(Proc<const char* (*)()>(h, "LibDescription")),
          count(Proc<int (*)()>(h, "LibNumberClasses")),
          classDesc(Proc<ClassDesc* (*)(int)>(h, "LibClassDesc")),
          version(Proc<ULONG (*)()>(h, "LibVersion")), defer(Proc<ULONG (*)()>(h, "CanAutoDefer")) {}
    bool Complete() const { return description && count && classDesc && version && defer; }
    const char* (*description)();
    int (*count)();
    ClassDesc* (*classDesc)(int);
    ULONG (*version)();
    ULONG (*defer)();
};

// A folder of its own in the temporary folder that holds a copy of one module, so that the
// stand-in host's listing runs over that module alone; it goes again with the object.
class LonelyFolder {
public:
    // modulePath: the module to copy; name: the folder's name under the temporary folder.
    LonelyFolder(const std::string& modulePath, const char* name) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name;
        CreateDirectoryA(path_.c_str(), nullptr);
        file_ = path_ + modulePath.substr(modulePath.find_last_of("\\/"));
        ok_ = CopyFileA(modulePath.c_str(), file_.c_str(), FALSE) != 0;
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
