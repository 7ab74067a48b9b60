// Test control of message boxes: while an answerer is installed, every message box of the
// process (MessageBoxA/W, MessageBoxExA/W, MessageBoxIndirectA/W, from any module) is handed to
// it instead of being shown, and its answer is what the caller gets. No window opens.
// Tests use it through MessageBoxHook (host/testing/msgbox.h).
#pragma once

#include "host/hostapi.h"

// Text and caption in the process's code page; answers IDOK, IDYES, ...
typedef int (*MessageBoxAnswerer)(HWND owner, const char* text, const char* caption, UINT flags, void* param);
// Installs an answerer (nullptr shows boxes again) and answers the one it replaces.
HOSTAPI MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer, void* param,
                                                 void** previousParam);
