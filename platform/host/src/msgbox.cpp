// The message-box answerer of the tests. While one is installed, the entry points of USER32's
// message boxes jump to the functions here: the code under test calls MessageBox as it always
// does, wherever it was linked from, and gets the answerer's button without any window.
#include <cstring>
#include <string>
#include "entry_patch.h"
#include "host/testing/msganswer.h"

namespace {

// Routes message boxes to one installed callback and its parameter. Six replacements, one for each
// patched entry point, reduce their arguments to narrow text and end in Ask. SetMessageBoxAnswerer
// swaps the callback and patches or restores the entry points to match.
MessageBoxAnswerer g_answerer = nullptr;
void* g_param = nullptr;

// Without an answerer the reply is IDOK, which covers a call that arrives while the patches are
// being removed.
int Ask(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    // A caption of nullptr shows "Error" in a real box.
    return g_answerer ? g_answerer(owner, text.c_str(), caption.c_str(), flags, g_param) : IDOK;
}

std::string Text(const char* s, HINSTANCE module) {
    if (!s) return std::string();
    // The indirect boxes accept a string resource id in place of a pointer, so it must be
    // recognized before the value is read as text. Text past 1023 characters is cut, and a failed
    // load leaves the buffer empty.
    if (IS_INTRESOURCE(s)) {
        char buffer[1024] = "";
        LoadStringA(module, UINT(reinterpret_cast<UINT_PTR>(s)), buffer, sizeof buffer);
        return buffer;
    }
    return s;
}

std::string Text(const wchar_t* s, HINSTANCE module) {
    // The cast only carries the id across; the narrow overload sees it is no pointer and loads the
    // string itself.
    if (s && IS_INTRESOURCE(s)) return Text(reinterpret_cast<const char*>(s), module);
    return NarrowText(s);
}

const char* Caption(const char* c) { return c ? c : "Error"; }

int WINAPI BoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return Ask(owner, text ? text : "", Caption(caption), flags);
}
int WINAPI BoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
    return Ask(owner, NarrowText(text), caption ? NarrowText(caption) : "Error", flags);
}
// The last argument is the language id, which has no bearing on the answer.
int WINAPI BoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, WORD) {
    return BoxA(owner, text, caption, flags);
}
int WINAPI BoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags, WORD) {
    return BoxW(owner, text, caption, flags);
}
int WINAPI BoxIndirectA(const MSGBOXPARAMSA* p) {
    // Zero is what a message box returns on failure.
    if (!p) return 0;
    std::string caption = p->lpszCaption ? Text(p->lpszCaption, p->hInstance) : "Error";
    return Ask(p->hwndOwner, Text(p->lpszText, p->hInstance), caption, p->dwStyle);
}
int WINAPI BoxIndirectW(const MSGBOXPARAMSW* p) {
    if (!p) return 0;
    std::string caption = p->lpszCaption ? Text(p->lpszCaption, p->hInstance) : "Error";
    return Ask(p->hwndOwner, Text(p->lpszText, p->hInstance), caption, p->dwStyle);
}

EntryPatch g_patches[] = {
    {"MessageBoxA", reinterpret_cast<void*>(&BoxA), nullptr, {}},
    {"MessageBoxW", reinterpret_cast<void*>(&BoxW), nullptr, {}},
    {"MessageBoxExA", reinterpret_cast<void*>(&BoxExA), nullptr, {}},
    {"MessageBoxExW", reinterpret_cast<void*>(&BoxExW), nullptr, {}},
    {"MessageBoxIndirectA", reinterpret_cast<void*>(&BoxIndirectA), nullptr, {}},
    {"MessageBoxIndirectW", reinterpret_cast<void*>(&BoxIndirectW), nullptr, {}},
};

// GetModuleHandleA finds user32.dll only if the process has already loaded it; it does not load
// it.
void PatchAll() { PatchEntries(GetModuleHandleA("user32.dll"), g_patches); }

void UnpatchAll() { UnpatchEntries(g_patches); }

} // namespace

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer, void* param, void** previousParam) {
    MessageBoxAnswerer previous = g_answerer;
    if (previousParam) *previousParam = g_param;
    // The callback and parameter are set before patching, so the first redirected call already
    // finds them. A caller that keeps both the returned answerer and previousParam can put the
    // earlier pair back later.
    g_answerer = answerer;
    g_param = param;
    if (answerer)
        PatchAll();
    else
        UnpatchAll();
    return previous;
}
