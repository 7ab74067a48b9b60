// A module built for another host version: the host must refuse it.
#include <windows.h>

extern "C" {
__declspec(dllexport) const char* LibDescription() { return "Built for another host"; }
__declspec(dllexport) int LibNumberClasses() { return 0; }
__declspec(dllexport) void* LibClassDesc(int) { return nullptr; }
__declspec(dllexport) ULONG LibVersion() { return 0x12345678; }
}
