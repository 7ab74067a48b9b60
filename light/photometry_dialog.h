// The photometry file dialog: the system's open-file dialog with the light's preview panel beside
// it. The panel reads every file the user selects, lists its information, draws its intensity
// distribution, refuses files that cannot be read, and edits the four loading options.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <cstdint>
#include <string>

// The loading options the panel edits; the photometry rollout keeps one block for the process
// (thePhotometryFileOptions), so the choices persist between dialogs.
struct PhotometryFileOptions {
    int32_t setPhysicalPower = 1; // "Set Physical Power" checked
    int32_t unitLumens = 0;       // the power unit: 1 "lm", 0 "cd"
    int32_t loadShapeSize = 1;    // "Load Shape && Size" checked
    int32_t setAutoDecay = 1;     // "Set Auto Decay" checked
};

extern PhotometryFileOptions thePhotometryFileOptions;

// What the dialog asks of the system; RealPhotometryFileSource() answers through Win32.
class PhotometryFileSource {
public:
    virtual ~PhotometryFileSource() = default;
    // Shows the open-file dialog; TRUE when the user chose a file.
    virtual BOOL ShowOpenDialog(OPENFILENAMEA& dialog) = 0;
    // The dialog's extended error of its last failure.
    virtual DWORD ExtendedError() = 0;
    // The universal (network) name of a path; false when the system gives none.
    virtual bool UniversalName(const char* path, std::string& name) = 0;
};

PhotometryFileSource& RealPhotometryFileSource();

// Sizes of the dialog's file buffer and of the path the panel asks for at each selection.
constexpr int kPhotometryDialogPathSize = 260;
constexpr int kPhotometrySelectionPathSize = 1024;

// The hook procedure of the open-file dialog: the preview panel (template 118).
UINT_PTR CALLBACK PhotometryPreviewHookProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The information list: grid lines, full-row selection, draggable headers, the columns "Name" and
// "Info"; and one more row at its end.
void InitFileInfoList(HWND list);
void AddFileInfoRow(HWND list, const char* name, const char* info);
