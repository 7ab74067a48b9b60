// The message-box answerer of the tests. While one is installed, the entry points of USER32's
// message boxes jump to the functions here: the code under test calls MessageBox as it always
// does, wherever it was linked from, and gets the answerer's button without any window.
#include <cstring>
#include <string>
#include "host/testing/msganswer.h"

namespace {

MessageBoxAnswerer g_answerer = nullptr;
void* g_param = nullptr;

std::string Narrow(const wchar_t* w) {
    if (!w) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(strlen(s.c_str()));
    return s;
}

int Ask(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    // A caption of nullptr shows "Error" in a real box.
    return g_answerer ? g_answerer(owner, text.c_str(), caption.c_str(), flags, g_param) : IDOK;
}

std::string Text(const char* s, HINSTANCE module) {
    if (!s) return std::string();
    if (IS_INTRESOURCE(s)) {
        char buffer[1024] = "";
        LoadStringA(module, UINT(reinterpret_cast<UINT_PTR>(s)), buffer, sizeof buffer);
        return buffer;
    }
    return s;
}

std::string Text(const wchar_t* s, HINSTANCE module) {
    if (s && IS_INTRESOURCE(s)) return Text(reinterpret_cast<const char*>(s), module);
    return Narrow(s);
}

const char* Caption(const char* c) { return c ? c : "Error"; }

int WINAPI BoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return Ask(owner, text ? text : "", Caption(caption), flags);
}
int WINAPI BoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
    return Ask(owner, Narrow(text), caption ? Narrow(caption) : "Error", flags);
}
int WINAPI BoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, WORD) {
    return BoxA(owner, text, caption, flags);
}
int WINAPI BoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags, WORD) {
    return BoxW(owner, text, caption, flags);
}
int WINAPI BoxIndirectA(const MSGBOXPARAMSA* p) {
    if (!p) return 0;
    std::string caption = p->lpszCaption ? Text(p->lpszCaption, p->hInstance) : "Error";
    return Ask(p->hwndOwner, Text(p->lpszText, p->hInstance), caption, p->dwStyle);
}
int WINAPI BoxIndirectW(const MSGBOXPARAMSW* p) {
    if (!p) return 0;
    std::string caption = p->lpszCaption ? Text(p->lpszCaption, p->hInstance) : "Error";
    return Ask(p->hwndOwner, Text(p->lpszText, p->hInstance), caption, p->dwStyle);
}

// One entry point of USER32 and the bytes that our jump covers while it is patched.
struct Patch {
    const char* name;
    void* hook;
    BYTE* target;
    BYTE saved[5];
};

Patch g_patches[] = {
    {"MessageBoxA", reinterpret_cast<void*>(&BoxA), nullptr, {}},
    {"MessageBoxW", reinterpret_cast<void*>(&BoxW), nullptr, {}},
    {"MessageBoxExA", reinterpret_cast<void*>(&BoxExA), nullptr, {}},
    {"MessageBoxExW", reinterpret_cast<void*>(&BoxExW), nullptr, {}},
    {"MessageBoxIndirectA", reinterpret_cast<void*>(&BoxIndirectA), nullptr, {}},
    {"MessageBoxIndirectW", reinterpret_cast<void*>(&BoxIndirectW), nullptr, {}},
};

void Write(BYTE* at, const BYTE* bytes) {
    DWORD old;
    VirtualProtect(at, 5, PAGE_EXECUTE_READWRITE, &old);
    memcpy(at, bytes, 5);
    VirtualProtect(at, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), at, 5);
}

void PatchAll() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    for (Patch& p : g_patches) {
        if (p.target) continue;
        p.target = reinterpret_cast<BYTE*>(GetProcAddress(user32, p.name));
        if (!p.target) continue;
        memcpy(p.saved, p.target, 5);
        // jmp rel32 to the hook
        BYTE jump[5] = {0xE9};
        INT32 rel = INT32(reinterpret_cast<BYTE*>(p.hook) - (p.target + 5));
        memcpy(jump + 1, &rel, 4);
        Write(p.target, jump);
    }
}

void UnpatchAll() {
    for (Patch& p : g_patches) {
        if (!p.target) continue;
        Write(p.target, p.saved);
        p.target = nullptr;
    }
}

} // namespace

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer, void* param, void** previousParam) {
    MessageBoxAnswerer previous = g_answerer;
    if (previousParam) *previousParam = g_param;
    g_answerer = answerer;
    g_param = param;
    if (answerer)
        PatchAll();
    else
        UnpatchAll();
    return previous;
}
