// What the photometry dialog tests share: the preview panel made from template 118 inside a test
// window that plays the open-file dialog (it answers the selected path and has a client area,
// and the tests send the notifications the open-file dialog sends), and photometric files written
// into a folder of their own under their real names.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <string>
#include <utility>
#include <vector>
#include "host/testing/msgbox.h"
#include "light/photometry_dialog.h"
#include "light/resource.h"
#include "tests/light/canvas.h"
#include "tests/light/ies_fixtures.h"

using InfoRow = std::pair<std::string, std::string>;

// The panel as the open-file dialog shows it.
class PreviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the panel (again) over the options block; the old one is destroyed first.
    void Open();
    // Destroys the panel, as closing the dialog does.
    void Close();

    // Sends a notification of the open-file dialog; answers the panel's message result.
    LONG_PTR Notify(UINT code);
    // The open-file dialog selects path (it answers it from now on) and says so.
    void Select(const std::string& path);
    // OK: true when the panel accepts the file.
    bool Ok() { return Notify(CDN_FILEOK) == 0; }

    HWND Item(int id) const { return GetDlgItem(panel, id); }
    bool Checked(int id) const { return IsDlgButtonChecked(panel, id) == BST_CHECKED; }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    // Sets a check box or radio button and tells the panel it was clicked.
    void Click(int id, bool checked);
    int SliderPos(int id) const { return int(SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }
    void SetSliderPos(int id, int pos) const { SendMessageA(Item(id), TBM_SETPOS, TRUE, pos); }
    std::pair<int, int> SliderRange(int id) const;
    std::vector<InfoRow> Rows() const;
    // The preview control's rectangle in the panel's client area.
    RECT PreviewRect() const;
    // The owner draw of the preview into a canvas of the control's size.
    void PaintPreview(Canvas& canvas) const;

    PhotometryFileOptions options;
    OPENFILENAMEA dialog = {};
    HWND parent = nullptr;
    HWND panel = nullptr;
};

// A folder of the temporary folder, removed with what it holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Writes text into the folder under name; answers the file's path.
    std::string Write(const std::string& name, const std::string& text);
    const std::string& Path() const { return path; }

private:
    std::string path;
    std::vector<std::string> files;
};

// A type C file over the whole sphere whose light goes along one direction of the light's space,
// a narrow lobe around it.
IesText LobeFile(const Point3& direction);
// The full path of a fixture, in Windows form.
std::string FixturePath(const std::string& name);
