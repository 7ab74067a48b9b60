// The file-dialog answerer of the tests. While one is installed, the entry points of COMDLG32's
// open and save dialogs jump to the functions here, so that the code under test calls them as it
// always does and gets the answerer's path without any window.
#include <windows.h>
#include <commdlg.h>
#include <cstring>
#include <string>
#include "host/testing/filedlganswer.h"

namespace {

FileDialogAnswerer g_answerer = nullptr;
void* g_param = nullptr;

std::string Narrow(const wchar_t* w) {
    if (!w) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(strlen(s.c_str()));
    return s;
}

// A filter's parts, each ended by a zero and the whole by a second zero, joined by '|'.
template <class Char> std::string Filter(const Char* f) {
    std::string joined;
    while (f && *f) {
        std::basic_string<Char> part(f);
        if (!joined.empty()) joined += '|';
        if constexpr (sizeof(Char) == 1)
            joined += part;
        else
            joined += Narrow(part.c_str());
        f += part.size() + 1;
    }
    return joined;
}

std::string Text(const char* s) { return s ? s : ""; }
std::string Text(const wchar_t* s) { return Narrow(s); }

template <class Dialog> BOOL Ask(Dialog* d, bool save) {
    if (!d || !g_answerer) return FALSE;
    FileDialogCall call{save,         d->hwndOwner,  Text(d->lpstrTitle), Filter(d->lpstrFilter),
                        Text(d->lpstrDefExt), d->nMaxFile, d->Flags};
    std::string path;
    if (!g_answerer(call, path, g_param)) return FALSE;
    if (!d->lpstrFile || path.size() + 1 > d->nMaxFile) return FALSE;
    if constexpr (sizeof(*d->lpstrFile) == 1) {
        memcpy(d->lpstrFile, path.c_str(), path.size() + 1);
    } else {
        int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, d->lpstrFile, int(d->nMaxFile));
        if (n == 0) return FALSE;
    }
    return TRUE;
}

BOOL WINAPI OpenA(OPENFILENAMEA* d) { return Ask(d, false); }
BOOL WINAPI OpenW(OPENFILENAMEW* d) { return Ask(d, false); }
BOOL WINAPI SaveA(OPENFILENAMEA* d) { return Ask(d, true); }
BOOL WINAPI SaveW(OPENFILENAMEW* d) { return Ask(d, true); }

// One entry point of COMDLG32 and the bytes that our jump covers while it is patched.
struct Patch {
    const char* name;
    void* hook;
    BYTE* target;
    BYTE saved[5];
};

Patch g_patches[] = {
    {"GetOpenFileNameA", reinterpret_cast<void*>(&OpenA), nullptr, {}},
    {"GetOpenFileNameW", reinterpret_cast<void*>(&OpenW), nullptr, {}},
    {"GetSaveFileNameA", reinterpret_cast<void*>(&SaveA), nullptr, {}},
    {"GetSaveFileNameW", reinterpret_cast<void*>(&SaveW), nullptr, {}},
};

void WriteCode(BYTE* at, const BYTE* bytes) {
    DWORD old;
    VirtualProtect(at, 5, PAGE_EXECUTE_READWRITE, &old);
    memcpy(at, bytes, 5);
    VirtualProtect(at, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), at, 5);
}

void PatchAll() {
    // Loaded for good: the patches live in its code.
    HMODULE comdlg = LoadLibraryA("comdlg32.dll");
    for (Patch& p : g_patches) {
        if (p.target || !comdlg) continue;
        p.target = reinterpret_cast<BYTE*>(GetProcAddress(comdlg, p.name));
        if (!p.target) continue;
        memcpy(p.saved, p.target, 5);
        BYTE jump[5] = {0xE9}; // jmp rel32 to the hook
        INT32 rel = INT32(reinterpret_cast<BYTE*>(p.hook) - (p.target + 5));
        memcpy(jump + 1, &rel, 4);
        WriteCode(p.target, jump);
    }
}

void UnpatchAll() {
    for (Patch& p : g_patches) {
        if (!p.target) continue;
        WriteCode(p.target, p.saved);
        p.target = nullptr;
    }
}

} // namespace

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer, void* param, void** previousParam) {
    FileDialogAnswerer previous = g_answerer;
    if (previousParam) *previousParam = g_param;
    g_answerer = answerer;
    g_param = param;
    if (answerer)
        PatchAll();
    else
        UnpatchAll();
    return previous;
}
