// In-process patching of a system DLL's entry points, for the test answerers that stand in for
// modal dialogs (message boxes, file dialogs): while patched, an entry point jumps to our hook, so
// the code under test calls the system function as it always does, wherever it was linked from.
#pragma once

#include <windows.h>
#include <cstring>
#include <iterator>
#include <string>

// One entry point and the bytes that our jump covers while it is patched.
struct EntryPatch {
    const char* name;
    void* hook;
    BYTE* target;
    BYTE saved[5];
};

inline void WriteEntryCode(BYTE* at, const BYTE* bytes) {
    DWORD old;
    VirtualProtect(at, 5, PAGE_EXECUTE_READWRITE, &old);
    memcpy(at, bytes, 5);
    VirtualProtect(at, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), at, 5);
}

// Patches every entry of patches found in module that is not patched yet.
template <size_t N> void PatchEntries(HMODULE module, EntryPatch (&patches)[N]) {
    if (!module) return;
    for (EntryPatch& p : patches) {
        if (p.target) continue;
        p.target = reinterpret_cast<BYTE*>(GetProcAddress(module, p.name));
        if (!p.target) continue;
        memcpy(p.saved, p.target, 5);
        BYTE jump[5] = {0xE9}; // jmp rel32 to the hook
        INT32 rel = INT32(reinterpret_cast<BYTE*>(p.hook) - (p.target + 5));
        memcpy(jump + 1, &rel, 4);
        WriteEntryCode(p.target, jump);
    }
}

template <size_t N> void UnpatchEntries(EntryPatch (&patches)[N]) {
    for (EntryPatch& p : patches) {
        if (!p.target) continue;
        WriteEntryCode(p.target, p.saved);
        p.target = nullptr;
    }
}

// A wide text in the ANSI code page; "" for nullptr.
inline std::string NarrowText(const wchar_t* w) {
    if (!w) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(strlen(s.c_str()));
    return s;
}
