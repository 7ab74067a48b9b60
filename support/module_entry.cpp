// The plug-in protocol every module exports; compiled into each module DLL.
#include "support/module.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD /*reason*/, LPVOID /*reserved*/) {
    hInstance = module;
    return TRUE;
}

extern "C" {
__declspec(dllexport) const char* LibDescription() { return ModuleDescription(); }
__declspec(dllexport) int LibNumberClasses() { return ModuleClassCount(); }
__declspec(dllexport) ClassDesc* LibClassDesc(int i) {
    return i >= 0 && i < ModuleClassCount() ? ModuleClass(i) : nullptr;
}
__declspec(dllexport) ULONG LibVersion() { return kLibVersion; }
}
