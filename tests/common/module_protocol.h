// A built module as the host reaches it: loaded with LoadLibrary, its plug-in protocol looked up
// by name, and freed again when the object goes.
#pragma once

#include <string>
#include <windows.h>

class ClassDesc;

struct ModuleProtocol {
    explicit ModuleProtocol(const std::string& path) : module(LoadLibraryA(path.c_str())) {
        if (!module) return;
        LibDescription = Proc<const char* (*)()>("LibDescription");
        LibNumberClasses = Proc<int (*)()>("LibNumberClasses");
        LibClassDesc = Proc<ClassDesc* (*)(int)>("LibClassDesc");
        LibVersion = Proc<ULONG (*)()>("LibVersion");
        CanAutoDefer = Proc<ULONG (*)()>("CanAutoDefer");
    }
    ~ModuleProtocol() {
        if (module) FreeLibrary(module);
    }
    ModuleProtocol(const ModuleProtocol&) = delete;
    ModuleProtocol& operator=(const ModuleProtocol&) = delete;

    // The four exports every module has, and CanAutoDefer.
    bool HasAll() const {
        return LibDescription && LibNumberClasses && LibClassDesc && LibVersion && CanAutoDefer;
    }

    HMODULE module;
    const char* (*LibDescription)() = nullptr;
    int (*LibNumberClasses)() = nullptr;
    ClassDesc* (*LibClassDesc)(int) = nullptr;
    ULONG (*LibVersion)() = nullptr;
    ULONG (*CanAutoDefer)() = nullptr; // nullptr when the module does not export it

private:
    template <class Fn> Fn Proc(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};
