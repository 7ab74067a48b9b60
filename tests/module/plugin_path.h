// Where the built modules are: build/bin/plugins beside the test programs.
#pragma once

#include <string>
#include <windows.h>

inline std::string PluginPath(const char* file) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of("\\/")) + "\\plugins\\" + file;
}
