// The renderer engine stand-in. Its operations are added as the modules come to call them.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
