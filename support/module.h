// What every plug-in module shares: its handle, its string loader and the plug-in protocol.
#pragma once

#include <windows.h>

class ClassDesc;

// Host release 9000 in the high 16 bits, API 21 in the next 8, revision 0.
inline constexpr ULONG kLibVersion = 0x23281500;

// The module handle, kept by the module entry on every call.
extern HINSTANCE hInstance;

// Loads string-table entry id of the module into the module's one static buffer (256
// characters unless the module asks for another size). nullptr without a module handle or
// when the table lacks the entry; each call overwrites the buffer.
char* GetString(int id);

// Loads entry id of `module` into `buffer`, cut to size - 1 characters; nullptr without a
// module or when the entry is missing or empty.
inline char* LoadModuleString(HINSTANCE module, int id, char* buffer, int size) {
    if (!module || size <= 0) return nullptr;
    return LoadStringA(module, UINT(id), buffer, size) > 0 ? buffer : nullptr;
}

// Each module defines these three; the shared entry file exports them as the plug-in protocol.
const char* ModuleDescription();
int ModuleClassCount();
// Only asked for 0 <= i < ModuleClassCount().
ClassDesc* ModuleClass(int i);
