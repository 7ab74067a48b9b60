// The photometry file dialog's questions to Win32: the open-file dialog and the network's
// universal names.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <winnetwk.h>
#include <cstring>
#include "photometry_dialog.h"

namespace {

class Win32PhotometryFileSource : public PhotometryFileSource {
public:
    BOOL ShowOpenDialog(OPENFILENAMEA& dialog) override {
        // The panel holds sliders and a report list.
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        return GetOpenFileNameA(&dialog);
    }
    DWORD ExtendedError() override { return CommDlgExtendedError(); }
    bool UniversalName(const char* path, std::string& name) override {
        // Room for the record and a long name; a name that needs more is no use to a reader.
        union {
            UNIVERSAL_NAME_INFOA info;
            char bytes[2048];
        } answer;
        DWORD size = sizeof answer;
        if (WNetGetUniversalNameA(path, UNIVERSAL_NAME_INFO_LEVEL, &answer, &size) != NO_ERROR) return false;
        // The name lies in the answer's own bytes, after the record.
        const char* text = answer.info.lpUniversalName;
        if (!text || text < answer.bytes || text >= answer.bytes + sizeof answer.bytes) return false;
        const size_t room = size_t(answer.bytes + sizeof answer.bytes - text);
        const size_t length = strnlen(text, room);
        if (length == room) return false;
        name.assign(text, length);
        return true;
    }
};

} // namespace

PhotometryFileSource& RealPhotometryFileSource() {
    static Win32PhotometryFileSource source;
    return source;
}
