// Small helpers of the Win32-backed sources.
#pragma once

#include <cstring>
#include <string>
#include <windows.h>

// An export of a loaded module as the function type it has.
template <class Fn> Fn Proc(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A text from a fixed system buffer, which need not hold a NUL.
inline std::string BoundedText(const char* buffer, size_t size) {
    return std::string(buffer, strnlen(buffer, size));
}
