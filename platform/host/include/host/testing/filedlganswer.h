// Test control of the open- and save-file dialogs: while an answerer is installed, every
// GetOpenFileName and GetSaveFileName of the process (A and W, from any module) is handed to it
// instead of opening a window. Tests use it through FileDialogHook (host/testing/filedlg.h).
#pragma once

#include <windows.h>
#include <string>
#include "host/hostapi.h"

struct FileDialogCall {
    bool save;
    HWND owner;
    std::string title;
    std::string filter; // its parts joined by '|'
    std::string defExt;
    DWORD bufferSize; // in characters
    DWORD flags;
};

// Answers true with the chosen path in path, or false for a cancelled dialog.
typedef bool (*FileDialogAnswerer)(const FileDialogCall& call, std::string& path, void* param);
// Installs an answerer (nullptr opens real dialogs again) and answers the one it replaces.
HOSTAPI FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer, void* param, void** previousParam);

