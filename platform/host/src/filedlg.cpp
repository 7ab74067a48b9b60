// The file-dialog answerer of the tests. While one is installed, the entry points of COMDLG32's
// open and save dialogs jump to the functions here, so that the code under test calls them as it
// always does and gets the answerer's path without any window.
#include <windows.h>
#include <commdlg.h>
#include <cstring>
#include <string>
#include "entry_patch.h"
#include "host/testing/filedlganswer.h"

namespace {

FileDialogAnswerer g_answerer = nullptr;
void* g_param = nullptr;

// A filter's parts, each ended by a zero and the whole by a second zero, joined by '|'.
template <class Char> std::string Filter(const Char* f) {
    std::string joined;
    while (f && *f) {
        std::basic_string<Char> part(f);
        if (!joined.empty()) joined += '|';
        if constexpr (sizeof(Char) == 1)
            joined += part;
        else
            joined += NarrowText(part.c_str());
        f += part.size() + 1;
    }
    return joined;
}

std::string Text(const char* s) { return s ? s : ""; }
std::string Text(const wchar_t* s) { return NarrowText(s); }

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

EntryPatch g_patches[] = {
    {"GetOpenFileNameA", reinterpret_cast<void*>(&OpenA), nullptr, {}},
    {"GetOpenFileNameW", reinterpret_cast<void*>(&OpenW), nullptr, {}},
    {"GetSaveFileNameA", reinterpret_cast<void*>(&SaveA), nullptr, {}},
    {"GetSaveFileNameW", reinterpret_cast<void*>(&SaveW), nullptr, {}},
};

void PatchAll() {
    // Loaded for good: the patches live in its code.
    PatchEntries(LoadLibraryA("comdlg32.dll"), g_patches);
}

void UnpatchAll() { UnpatchEntries(g_patches); }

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
