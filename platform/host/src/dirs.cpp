// The host's folders, and their test control.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "host/interface.h"
#include "host/testing/dirs.h"

namespace {

// Keeps one folder path in a static buffer, worked out on first request and held until it is set
// or reset. Callers of GetDir get a pointer to that buffer, so a later change alters the text they
// see.
char g_plugCfg[MAX_PATH] = "";
bool g_plugCfgSet = false;

void DefaultPlugCfg() {
    HMODULE self = nullptr;
    // Looking up this function's own address finds the module containing it, which may be a DLL
    // and not the program.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&DefaultPlugCfg), &self);
    char module[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(self, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) module[0] = 0;
    char* slash = std::strrchr(module, '\\');
    if (slash) *slash = 0;
    std::snprintf(g_plugCfg, sizeof g_plugCfg, "%s\\plugcfg", module);
    g_plugCfgSet = true;
}

} // namespace

const char* Interface::GetDir(int which) {
    if (which != APP_PLUGCFG_DIR) return "";
    if (!g_plugCfgSet) DefaultPlugCfg();
    return g_plugCfg;
}

void SetHostDir(int which, const char* path) {
    if (which != APP_PLUGCFG_DIR) return;
    std::snprintf(g_plugCfg, sizeof g_plugCfg, "%s", path ? path : "");
    g_plugCfgSet = true;
}

void ResetHostDirs() { g_plugCfgSet = false; }
