// The photometry file dialog: DlgProc_IESColorParams::PickPhotometryFile and the options block.
#include "photometry_dialog.h"

#include <cstring>
#include "host/interface.h"
#include "olight_dlgprocs.h"
#include "photometry_parser.h"
#include "resource.h"
#include "support/module.h"

PhotometryFileOptions thePhotometryFileOptions;

namespace {
constexpr DWORD kDialogFlags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                               OFN_ENABLESIZING | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;

// Copies text into a buffer of `size` characters, cut so that it stays terminated.
void CopyBounded(char* buffer, size_t size, const char* text) {
    const size_t length = text ? strnlen(text, size - 1) : 0;
    std::memcpy(buffer, text ? text : "", length);
    buffer[length] = '\0';
}
} // namespace

BOOL DlgProc_IESColorParams::PickPhotometryFile(CStr& path, PhotometryFileOptions* options) {
    return PickPhotometryFile(path, options, RealPhotometryFileSource());
}

BOOL DlgProc_IESColorParams::PickPhotometryFile(CStr& path, PhotometryFileOptions* options,
                                                PhotometryFileSource& source) {
    char file[kPhotometryDialogPathSize] = "";
    if (light) CopyBounded(file, sizeof file, light->GetPhotometryFileName());
    char title[256];
    CopyBounded(title, sizeof title, GetString(IDS_PICK_PHOTOMETRY_FILE));

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetCOREInterface()->GetMainWindow();
    dialog.hInstance = hInstance;
    dialog.lpstrFilter = "IES File\0*.ies\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = "IES";
    dialog.lCustData = reinterpret_cast<LPARAM>(options);
    dialog.lpfnHook = PhotometryPreviewHookProc;
    dialog.lpTemplateName = MAKEINTRESOURCEA(IDD_PHOTOMETRY_PREVIEW);
    dialog.Flags = kDialogFlags;
    if (!source.ShowOpenDialog(dialog)) {
        source.ExtendedError(); // a cancel and a failure end alike
        return FALSE;
    }
    file[sizeof file - 1] = '\0';
    // A universal name longer than a reader keeps would come back cut: the chosen path serves.
    std::string universal;
    if (source.UniversalName(file, universal) && !universal.empty() && universal.size() < sizeof file)
        path = universal.c_str();
    else
        path = file;
    return TRUE;
}
