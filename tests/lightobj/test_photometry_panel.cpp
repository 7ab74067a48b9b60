// The preview panel of the photometry file dialog, a real dialog from template 118 inside a
// window that plays the open-file dialog: its controls, what a selection lists and enables, the
// automatic view, dragging, the graph's ranges, the options and what the preview paints.
#include <algorithm>
#include <cmath>
#include <set>
#include "host/interface.h"
#include "host/testing/ui.h"
#include "light/photometry_preview.h"
#include "photometry_panel.h"

namespace {

// Template 118, control by control: id (-1 for none), window class, the style bits that make its
// kind (for buttons their type and look), whether it starts disabled, text, and place in dialog
// units.
struct ControlRow {
    // Together with the text this is the search key. Two rows have -1, the "Options" group and the
    // "File Info:" label, so the id alone would not tell them apart.
    int id;
    const char* windowClass;
    // For a button this must hold the complete type and look, because KindOf returns those bits in
    // full. For a trackbar or the list only the bits named here are looked at, so further style
    // bits on the control go unnoticed.
    DWORD kind;
    bool disabled;
    // The raw caption as the window stores it, which is why the ampersand that shows as one
    // character is doubled here as well.
    const char* text;
    // The right and bottom fields hold a width and a height, so this is no ordinary rectangle
    // until the template test has scaled it and added the origin.
    RECT place; // x, y, width, height
};
// No two rows may share both id and text, since FindControl stops at the first match. "Preview"
// occurs twice, but the group box and the image button have different ids, and the rows without
// text each have an id of their own.
const ControlRow kControls[] = {
    {-1, "Button", BS_GROUPBOX, false, "Options", {0, 0, 120, 48}},
    {IDC_PV_LOAD_SHAPE_SIZE, "Button", BS_AUTOCHECKBOX, true, "Load Shape && Size", {5, 10, 76, 10}},
    {IDC_PV_SET_PHYSICAL_POWER, "Button", BS_AUTOCHECKBOX, false, "Set Physical Power", {5, 22, 75, 10}},
    {IDC_PV_UNIT_CD, "Button", BS_AUTORADIOBUTTON | BS_PUSHLIKE, false, "cd", {83, 22, 15, 10}},
    {IDC_PV_UNIT_LM, "Button", BS_AUTORADIOBUTTON | BS_PUSHLIKE, false, "lm", {100, 22, 15, 10}},
    {IDC_PV_SET_AUTO_DECAY, "Button", BS_AUTOCHECKBOX, false, "Set Auto Decay", {5, 33, 66, 10}},
    {IDC_PV_PREVIEW_GROUP, "Button", BS_GROUPBOX, false, "Preview", {0, 48, 120, 146}},
    {IDC_PV_PREVIEW, "Button", BS_OWNERDRAW | BS_FLAT, true, "Preview", {5, 58, 110, 110}},
    {IDC_PV_H_ANGLE, "msctls_trackbar32", TBS_NOTICKS, false, "", {5, 169, 70, 11}},
    {IDC_PV_V_ANGLE, "msctls_trackbar32", TBS_NOTICKS, false, "", {5, 180, 70, 11}},
    {IDC_PV_GRAPH, "Button", BS_AUTOCHECKBOX, false, "Graph", {80, 170, 35, 10}},
    {IDC_PV_USE_LUT, "Button", BS_AUTOCHECKBOX, false, "LUT", {80, 180, 30, 10}},
    {-1, "Static", SS_LEFT, false, "File Info:", {124, 0, 28, 8}},
    {IDC_PV_FILE_INFO, "SysListView32", LVS_REPORT, false, "", {124, 10, 199, 183}},
};

// The style bits of a control that say what kind it is.
DWORD KindOf(HWND control, DWORD expected) {
    char windowClass[64];
    GetClassNameA(control, windowClass, sizeof windowClass);
    const DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
    // The button type is a number in the low four bits, not a set of flags, so it has to be cut
    // out whole. Masking with the expected value would mistake a group box (7) for an automatic
    // check box (3), because 7 & 3 is 3.
    if (_stricmp(windowClass, "Button") == 0) return style & DWORD(BS_TYPEMASK | BS_PUSHLIKE | BS_FLAT);
    if (_stricmp(windowClass, "Static") == 0) return style & DWORD(SS_TYPEMASK);
    return style & expected;
}

// The panel's child of an id and a text (controls without an id share one).
struct ControlSearch {
    int id;
    const char* text;
    // Stays null when no child matches, which FindControl hands on to its caller.
    HWND found;
};

// Returning TRUE lets the enumeration go on to the next window and FALSE ends it, so the first
// match is kept.
BOOL CALLBACK MatchControl(HWND child, LPARAM param) {
    auto* s = reinterpret_cast<ControlSearch*>(param);
    // Starts as an empty string so that a control without a caption compares equal to a row whose
    // text is empty.
    char caption[64] = "";
    GetWindowTextA(child, caption, sizeof caption);
    // Both ids are cut to 16 bits because an id of -1 may come back as -1 or as 65535, depending
    // on how it was stored. Cut down, both are 0xFFFF.
    if ((GetDlgCtrlID(child) & 0xFFFF) != (s->id & 0xFFFF) || std::string(caption) != s->text) return TRUE;
    s->found = child;
    return FALSE;
}

HWND FindControl(HWND panel, int id, const char* text) {
    ControlSearch search{id, text, nullptr};
    // The enumeration is finished when this call returns, so passing the address of a local is
    // sound. It also visits children of children, which the pair of id and text has to rule out.
    EnumChildWindows(panel, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window's rectangle in the client area of another.
RECT RectIn(HWND window, HWND other) {
    RECT rc;
    GetWindowRect(window, &rc);
    // The null source window means screen coordinates, which is what GetWindowRect delivers. The
    // count of 2 treats the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, other, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// A rectangle as "left, top, right, bottom", to compare and to show.
std::string RectText(const RECT& rc) {
    return std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom);
}

// Adds nothing to PreviewPanelTest, which supplies the panel, its parent, the options and the
// helpers; the subclass gives these tests a suite name of their own.
class PanelTemplateTest : public PreviewPanelTest {};

TEST_F(PanelTemplateTest, HoldsEveryControlInItsPlace) {
    // The size is in dialog units, whose pixel size depends on the dialog's font, so the panel
    // itself has to convert it. The result is compared with the whole window, and a caption or
    // frame around the panel would make that larger.
    RECT size = {0, 0, 329, 194};
    MapDialogRect(panel, &size);
    RECT window;
    GetWindowRect(panel, &window);
    EXPECT_EQ(size.right, window.right - window.left);
    EXPECT_EQ(size.bottom, window.bottom - window.top);
    const DWORD style = DWORD(GetWindowLongA(panel, GWL_STYLE));
    // WS_POPUP is in the mask but not in the expected value, so the check also demands that the
    // bit is clear: the panel has to live inside the open-file dialog.
    EXPECT_EQ(DWORD(WS_CHILD | DS_CONTROL), style & (WS_CHILD | DS_CONTROL | WS_POPUP));

    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.text);
        HWND control = FindControl(panel, row.id, row.text);
        // Ends the test at the first missing control, since everything below needs a real window
        // handle.
        ASSERT_NE(nullptr, control);
        char windowClass[64];
        GetClassNameA(control, windowClass, sizeof windowClass);
        EXPECT_STRCASEEQ(row.windowClass, windowClass);
        EXPECT_EQ(row.kind, KindOf(control, row.kind));
        EXPECT_EQ(row.disabled, !IsWindowEnabled(control));
        // The dialog converts the origin and the size, each rounded on its own.
        RECT expected = row.place;
        // Adding the origin before the conversion could be a pixel off. If four horizontal units
        // are 6 pixels, x = 5 and width 75 give 8 + 113 = 121 when each is rounded on its own,
        // while 80 units give 120.
        MapDialogRect(panel, &expected);
        expected.right += expected.left;
        expected.bottom += expected.top;
        EXPECT_EQ(RectText(expected), RectText(RectIn(control, panel)));
    }
    // The list's border, which the list keeps as a sunken client edge.
    HWND list = Item(IDC_PV_FILE_INFO);
    EXPECT_TRUE((GetWindowLongA(list, GWL_STYLE) & WS_BORDER) ||
                (GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
}

TEST_F(PanelTemplateTest, UsesMsSansSerifOfEightPoints) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(panel, WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, font);
    LOGFONTA face = {};
    GetObjectA(font, sizeof face, &face);
    EXPECT_STREQ("MS Sans Serif", face.lfFaceName);
    HDC screen = GetDC(nullptr);
    // A negative height asks for the height of the characters without the internal leading. A
    // point is 1/72 inch, so at 96 pixels per inch MulDiv(8, 96, 72) rounds 10.67 to 11 and the
    // field must hold -11.
    EXPECT_EQ(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), face.lfHeight);
    ReleaseDC(nullptr, screen);
}

class PanelStartTest : public PreviewPanelTest {};

TEST_F(PanelStartTest, SetsTheSlidersAndTheList) {
    EXPECT_EQ(std::make_pair(0, 360), SliderRange(IDC_PV_H_ANGLE));
    EXPECT_EQ(std::make_pair(0, 180), SliderRange(IDC_PV_V_ANGLE));
    // A page of 45 degrees divides both ranges evenly: eight steps for the full turn and four for
    // the tilt.
    for (int id : {IDC_PV_H_ANGLE, IDC_PV_V_ANGLE})
        EXPECT_EQ(45, SendMessageA(Item(id), TBM_GETPAGESIZE, 0, 0));

    HWND list = Item(IDC_PV_FILE_INFO);
    const DWORD styles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    // The reply is masked before the comparison, so the list may carry further extended styles
    // without failing here.
    EXPECT_EQ(styles, DWORD(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) & styles);
    const char* const names[] = {"Name", "Info"};
    int widths = 0;
    for (int i = 0; i < 2; ++i) {
        char text[32] = "";
        LVCOLUMNA column = {};
        // The mask selects which fields the list fills in. The text goes into the caller's buffer,
        // so pointer and size must be set before the message is sent.
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(names[i], text);
        EXPECT_GT(column.cx, 0);
        widths += column.cx;
    }
    RECT client;
    GetClientRect(list, &client);
    // The two columns together fill the client area exactly, leaving neither a gap on the right
    // nor a reason for a horizontal scroll bar.
    EXPECT_EQ(client.right, widths);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PanelStartTest, ShowsTheOptionsItIsGiven) {
    struct Case {
        PhotometryFileOptions given;
    };
    // Each of the four fields is zero in one case and nonzero in another, so a control stuck in
    // either state fails somewhere.
    const Case cases[] = {{{1, 0, 1, 1}}, {{0, 1, 0, 0}}, {{1, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.setPhysicalPower << c.given.unitLumens
                                        << c.given.loadShapeSize << c.given.setAutoDecay);
        Close(); // which writes the open panel's options back
        // The order matters: assigned before Close, these values would be overwritten by the old
        // panel's write-back, and Open would then show the wrong ones.
        options = c.given;
        Open();
        EXPECT_EQ(c.given.setPhysicalPower != 0, Checked(IDC_PV_SET_PHYSICAL_POWER));
        EXPECT_EQ(c.given.unitLumens != 0, Checked(IDC_PV_UNIT_LM));
        EXPECT_EQ(c.given.unitLumens == 0, Checked(IDC_PV_UNIT_CD));
        EXPECT_EQ(c.given.loadShapeSize != 0, Checked(IDC_PV_LOAD_SHAPE_SIZE));
        EXPECT_EQ(c.given.setAutoDecay != 0, Checked(IDC_PV_SET_AUTO_DECAY));
        // The units count only while the power is set.
        EXPECT_EQ(c.given.setPhysicalPower != 0, Enabled(IDC_PV_UNIT_CD));
        EXPECT_EQ(c.given.setPhysicalPower != 0, Enabled(IDC_PV_UNIT_LM));
    }
}

TEST_F(PanelStartTest, PaintsTheSlidersReddishAndBluishAndThePreviewLightGrey) {
    struct Case {
        int id;
        UINT msg;
        COLORREF colour;
    };
    // A trackbar asks its parent for a background with the message for static controls and an
    // owner-drawn button with the one for buttons, so each case must send the message that its
    // control would send.
    const Case cases[] = {{IDC_PV_H_ANGLE, WM_CTLCOLORSTATIC, RGB(230, 150, 150)},
                          {IDC_PV_V_ANGLE, WM_CTLCOLORSTATIC, RGB(150, 150, 230)},
                          {IDC_PV_PREVIEW, WM_CTLCOLORBTN, RGB(192, 192, 192)}};
    HDC dc = GetDC(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The answer to a colour message is the brush for the control's background, so its colour
        // can be read from the brush without painting anything.
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(panel, c.msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(c.id))));
        ASSERT_NE(nullptr, brush);
        LOGBRUSH logBrush = {};
        GetObjectA(brush, sizeof logBrush, &logBrush);
        EXPECT_EQ(c.colour, logBrush.lbColor);
    }
    // Other controls keep the dialog's colours.
    auto other =
        reinterpret_cast<HBRUSH>(SendMessageA(panel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                              reinterpret_cast<LPARAM>(Item(IDC_PV_SET_AUTO_DECAY))));
    LOGBRUSH otherBrush = {};
    GetObjectA(other, sizeof otherBrush, &otherBrush);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), otherBrush.lbColor);
    ReleaseDC(panel, dc);
}

TEST_F(PanelStartTest, FillsTheOpenFileDialogOnceItIsSetUp) {
    // The open-file dialog sends this notice once it has arranged its own controls. The panel
    // answers it by taking over the whole client area of its parent.
    Notify(CDN_INITDONE);
    RECT client;
    GetClientRect(parent, &client);
    EXPECT_EQ(RectText(client), RectText(RectIn(panel, parent)));

    // The list follows the width, keeps its height and its left edge.
    const RECT before = RectIn(Item(IDC_PV_FILE_INFO), panel);
    // Growing first and shrinking afterwards covers both directions. Each pass is compared with
    // the same starting rectangle, so an error that adds up from one resize to the next would show
    // in the second.
    for (int width : {900, 600}) {
        SCOPED_TRACE(width);
        SetWindowPos(panel, nullptr, 0, 0, width, 400, SWP_NOZORDER | SWP_NOMOVE);
        RECT panelClient;
        GetClientRect(panel, &panelClient);
        // The right margin is 15 pixels and not dialog units; the other three sides must stay
        // exactly where they were.
        const RECT expected = {before.left, before.top, panelClient.right - 15, before.bottom};
        EXPECT_EQ(RectText(expected), RectText(RectIn(Item(IDC_PV_FILE_INFO), panel)));
        RECT listClient;
        GetClientRect(Item(IDC_PV_FILE_INFO), &listClient);
        const int first = int(SendMessageA(Item(IDC_PV_FILE_INFO), LVM_GETCOLUMNWIDTH, 0, 0));
        // The second column takes what the first leaves over, so the two widths still add up to
        // the list's client width after each resize.
        EXPECT_EQ(listClient.right - first, SendMessageA(Item(IDC_PV_FILE_INFO), LVM_GETCOLUMNWIDTH, 1, 0));
    }
}

// Selections: what the list shows, what is enabled, and whether OK is accepted.
struct SelectionCase {
    const char* name;
    std::string path;
    // Compared as a prefix of the list, so an empty vector passes with any rows.
    std::vector<InfoRow> leading; // the first rows, in order
    InfoRow also;                 // a row further down; empty for none
    // Compared only when it is not zero. The 1986 case uses this to look for a single row and
    // leave the total open.
    size_t count;                 // number of rows
    // Decides three expectations at once: whether the group box and sliders are enabled, what OK
    // returns, and whether a message box appears.
    bool accepted;
};

class PanelSelectionTest : public PreviewPanelTest {};

TEST_F(PanelSelectionTest, ListsTheFileAndAcceptsOnlyWhatReads) {
    TempFile otherExtension(IesText().Text()); // a readable file, but not named .ies
    const InfoRow none;
    // These are twelve rows and the 1995 case also expects a count of 12, so that case fixes the
    // complete list and its order.
    const std::vector<InfoRow> quadrant = {
        {"TEST", "quadrant fixture"}, {"MANUFAC", "Test  Lab"},        {"File Format", "IESNA_LM_63_1995"},
        {"Photometry", "TYPE C"},     {"Size", "W:0.5   L:0.5   H:0"}, {"Size units", "meters"},
        {"Shape", "Unknown"},         {"Tilt Type", "None"},           {"Num Lamps", "1"},
        {"Lumen/lamp", "1000"},       {"Input Watts", "60"},           {"Ballast factor", "0.5"}};
    // A file that cannot be read gives one row in place of its data, which is why these cases pair
    // it with a count of 1.
    auto error = [](const char* text) { return std::vector<InfoRow>{{"ERROR!:", text}}; };
    // All cases run through one panel, so each selection has to replace the rows of the one
    // before. The first error case follows a list of 11 rows and must leave exactly one. In the
    // repaired file the warning stands ahead of the file's own keywords.
    const SelectionCase cases[] = {
        {"1995", FixturePath("quadrant_1995.ies"), quadrant, none, 12, true},
        {"1986", FixturePath("ed1986.ies"), {}, {"File Format", "IESNA_LM_63_1986"}, 0, true},
        {"repaired",
         FixturePath("warn2_horizontal.ies"),
         {{"WARNINGS!", "(Horizontal angles are fixed) "}, {"TEST", "horizontal angles end at 45, repaired"}},
         none,
         12,
         true},
        {"tilt included",
         FixturePath("tilt_include.ies"),
         {{"TEST", "included tilt"}},
         {"Tilt Type", "None"},
         11,
         true},
        {"no angles", FixturePath("err05_no_angles.ies"), error("Invalid data found"), none, 1, false},
        {"negative values", FixturePath("err05_negative.ies"), error("Invalid data found"), none, 1, false},
        {"truncated", FixturePath("err09_truncated.ies"), error("Unexpected end of file"), none, 1, false},
        {"shape", FixturePath("err11_shape.ies"), error("Unnamed Error"), none, 1, false},
        {"type A", FixturePath("err14_type_a.ies"), error("Type A Photometry is not supported"), none, 1,
         false},
        {"type", FixturePath("err16_type.ies"), error("Invalid Photometry type"), none, 1, false},
        {"vertical", FixturePath("err17_descending.ies"), error("Invalid vertical angle range found"), none,
         1, false},
        {"horizontal", FixturePath("err18_descending.ies"), error("Invalid horizontal angle range found"),
         none, 1, false},
        {"tilt missing", FixturePath("err19_tilt_missing.ies"),
         error("Tilt type is not defined / can not be read"), none, 1, false},
        {"other extension", otherExtension.Path(), {}, none, 0, false},
        {"missing", FixturePath("missing.ies"), {}, none, 0, false},
        {"nothing selected", "", {}, none, 0, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.path);
        const std::vector<InfoRow> rows = Rows();
        if (c.count) {
            EXPECT_EQ(c.count, rows.size());
        }
        // Must stop the test when there are too few rows, because the next line would otherwise
        // build a range that runs past the end.
        ASSERT_GE(rows.size(), c.leading.size());
        EXPECT_EQ(c.leading, std::vector<InfoRow>(rows.begin(), rows.begin() + long(c.leading.size())));
        if (!c.also.first.empty()) {
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), c.also));
        }
        for (int id : {IDC_PV_PREVIEW_GROUP, IDC_PV_H_ANGLE, IDC_PV_V_ANGLE})
            EXPECT_EQ(c.accepted, Enabled(id)) << id;

        // A new hook for every case, so that its list of calls covers this case alone. It has to
        // be in place before Ok is called, as a refused selection raises its message box from
        // there.
        MessageBoxHook boxes;
        if (!c.accepted) boxes.Expect(IDOK);
        EXPECT_EQ(c.accepted, Ok());
        if (!c.accepted) {
            ASSERT_EQ(1u, boxes.Calls().size());
            const MessageBoxCall& box = boxes.Calls()[0];
            EXPECT_EQ("Can Not Open File", box.caption);
            EXPECT_EQ("This file can not be opened due to listed error(s)\n\nPlease select another file or "
                      "click Cancel.",
                      box.text);
            EXPECT_EQ(UINT(MB_ICONEXCLAMATION), box.flags & MB_ICONMASK);
            // The owner is the window in the role of the open-file dialog, not the panel, so that
            // the whole dialog is blocked while the box is up.
            EXPECT_EQ(parent, box.owner);
        }
    }
}

TEST_F(PanelSelectionTest, SizesTheNameColumnToTheWiderOfItsNamesAndItsHeader) {
    HWND list = Item(IDC_PV_FILE_INFO);
    Select(FixturePath("quadrant_1995.ies"));
    const int withRows = int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // This message measures the bare text without the padding a column needs, so the column has to
    // be strictly wider than the result.
    const int nameWidth =
        int(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("Ballast factor")));
    EXPECT_GT(withRows, nameWidth);
    // A missing file empties the list, which leaves the header's own text as the only thing the
    // column can be sized to.
    Select(FixturePath("missing.ies"));
    const int header = int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_GT(header, int(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("Name"))));
    // Shows that the column shrinks again and does not keep the width that an earlier file needed.
    EXPECT_LT(header, withRows);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right - header, SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
}

// A selection path longer than the panel asks for is no path at all.
TEST_F(PanelSelectionTest, TakesNoPathThatDoesNotFit) {
    std::string tooLong = FixturePath("quadrant_1995.ies");
    // Putting the filler in front keeps the ending .ies, so the extension gives no ground for
    // refusal. The path is then longer than the limit by the whole length of the original path.
    tooLong.insert(0, kPhotometrySelectionPathSize, '\\');
    Select(tooLong);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Enabled(IDC_PV_H_ANGLE));
}

class PanelViewTest : public PreviewPanelTest {};

TEST_F(PanelViewTest, LooksAlongTheMainDirectionOfTheLight) {
    struct Case {
        const char* name;
        Point3 direction;
        int h, v;
    };
    // Both vertical directions need a tilt of 90, and the turn tells them apart: 0 for straight up
    // and 180 for straight down. The level directions keep a tilt of 0 and differ by quarter
    // turns.
    const Case cases[] = {
        {"minus_x.ies", {-1, 0, 0}, 90, 0},   {"minus_y.ies", {0, -1, 0}, 180, 0},
        {"minus_z.ies", {0, 0, -1}, 180, 90}, {"plus_x.ies", {1, 0, 0}, 270, 0},
        {"plus_y.ies", {0, 1, 0}, 0, 0},      {"plus_z.ies", {0, 0, 1}, 0, 90},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(folder.Write(c.name, LobeFile(c.direction).Text()));
        // Enabled sliders mean that the file was read. Without this, a failed write or read would
        // show up as a puzzling wrong angle.
        ASSERT_TRUE(Enabled(IDC_PV_H_ANGLE));
        EXPECT_EQ(c.h, SliderPos(IDC_PV_H_ANGLE));
        EXPECT_EQ(c.v, SliderPos(IDC_PV_V_ANGLE));
        // The view turns the direction to the middle of the image.
        const Matrix3 view = PreviewViewRotation(float(c.h), float(c.v));
        // The middle of the image looks along +Y before the view is applied. For two directions of
        // length 1 the dot product is 1 only when they coincide; for plus_y.ies both angles are 0
        // and (0, 1, 0) has to stay as it is.
        const Point3 centre = VectorTransform(view, Point3(0.0f, 1.0f, 0.0f));
        EXPECT_NEAR(1.0f, centre % c.direction, 1e-5f);
    }
}

TEST_F(PanelViewTest, GraphSelectionsTakeTheFilesAngleRanges) {
    // The graph is switched on before the selection, so here it is the selection that must set the
    // ranges. The next test takes the opposite order.
    Click(IDC_PV_GRAPH, true);
    Select(FixturePath("absolute_type_b.ies"));
    EXPECT_EQ(std::make_pair(-90, 90), SliderRange(IDC_PV_H_ANGLE));
    EXPECT_EQ(std::make_pair(-90, 90), SliderRange(IDC_PV_V_ANGLE));
}

TEST_F(PanelViewTest, GraphSwitchesBetweenTheFilesRangesAndTheFullTurn) {
    struct Case {
        const char* file;
        std::pair<int, int> h, v;
    };
    const Case cases[] = {{"absolute_type_b.ies", {-90, 90}, {-90, 90}},
                          {"quadrant_1995.ies", {0, 360}, {0, 180}},
                          {"missing.ies", {0, 360}, {0, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Off before the selection, so that the change of range below can come from the click
        // alone. With no file there are no angles to take over, and the full turn stays in both
        // states.
        Click(IDC_PV_GRAPH, false);
        Select(FixturePath(c.file));
        Click(IDC_PV_GRAPH, true);
        EXPECT_EQ(c.h, SliderRange(IDC_PV_H_ANGLE));
        EXPECT_EQ(c.v, SliderRange(IDC_PV_V_ANGLE));
        Click(IDC_PV_GRAPH, false);
        EXPECT_EQ(std::make_pair(0, 360), SliderRange(IDC_PV_H_ANGLE));
        EXPECT_EQ(std::make_pair(0, 180), SliderRange(IDC_PV_V_ANGLE));
    }
}

class PanelDragTest : public PreviewPanelTest {};

// A drag across the preview's width turns the view by half a turn, wrapping through 0 and 360; a
// drag across its height tilts it by half a turn, stopping at 0 and 180.
TEST_F(PanelDragTest, TurnsTheViewByHalfATurnAcrossThePreview) {
    // A drag needs a readable file. The slider positions are set after this because a selection
    // turns the view by itself.
    Select(FixturePath("quadrant_1995.ies"));
    const RECT rc = PreviewRect();
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    SetSliderPos(IDC_PV_H_ANGLE, 270);
    SetSliderPos(IDC_PV_V_ANGLE, 170);
    // Two pixels inside the right edge, since a press on the edge starts no drag. The first move
    // then ends left of the preview, which the panel still follows because it holds the mouse
    // capture.
    POINT at = {rc.right - 2, rc.top + h / 2};
    SendMouse(panel, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    struct Move {
        int dx, dy;
        int h, v;
    };
    // A full width counts as 180 degrees: 270 + 180 = 450, which wraps to 90. The last row divides
    // in whole numbers, so a width of 165 gives 82 * 180 / 165 = 89 and a turn of 181.
    const Move moves[] = {
        {-w, 0, 90, 170},  // right edge to left edge: 270 + 180 wraps to 90
        {w, 0, 270, 170},  // and back: 90 - 180 wraps to 270
        {0, -h, 270, 180}, // up: stops at 180
        {0, h, 270, 0},    // down across the height
        {0, h, 270, 0},    // and no further than 0
        {w / 2, 0, 270 - (w / 2) * 180 / w, 0},
    };
    // Each move counts from the previous mouse position and the current slider, not from the
    // press. Going up and then down by the full height ends at 180 - 180 = 0; counted from the
    // press, it would return to 170.
    for (const Move& m : moves) {
        at.x += m.dx;
        at.y += m.dy;
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        SendMouse(panel, WM_MOUSEMOVE, at.x, at.y, MK_LBUTTON);
        EXPECT_EQ(m.h, SliderPos(IDC_PV_H_ANGLE));
        EXPECT_EQ(m.v, SliderPos(IDC_PV_V_ANGLE));
    }
    EXPECT_EQ(panel, GetCapture());
    SendMouse(panel, WM_LBUTTONUP, at.x, at.y);
    EXPECT_NE(panel, GetCapture());
    const int hAfter = SliderPos(IDC_PV_H_ANGLE);
    // With the button released the same kind of move must change nothing, although it spans a full
    // width.
    SendMouse(panel, WM_MOUSEMOVE, at.x - w, at.y);
    EXPECT_EQ(hAfter, SliderPos(IDC_PV_H_ANGLE));
}

// A drag whose capture another window takes has ended: later moves turn nothing.
TEST_F(PanelDragTest, EndsWhenTheCaptureGoesElsewhere) {
    Select(FixturePath("quadrant_1995.ies"));
    const RECT rc = PreviewRect();
    const int w = rc.right - rc.left;
    SetSliderPos(IDC_PV_H_ANGLE, 100);
    const POINT at = {rc.left + w / 2, rc.top + 10};
    SendMouse(panel, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    // Taking the capture makes Windows tell the panel that it has lost it, without any button-up
    // message. The panel has to end the drag on that notice alone.
    SetCapture(parent);
    // Had the drag gone on, half a width to the left would have added about 90 degrees to the 100.
    SendMouse(panel, WM_MOUSEMOVE, at.x - w / 2, at.y);
    EXPECT_EQ(100, SliderPos(IDC_PV_H_ANGLE));
    // Frees the capture taken by the test itself, so that it does not carry over into later tests.
    ReleaseCapture();
}

TEST_F(PanelDragTest, StartsOnlyStrictlyInsideThePreviewAndWithAFile) {
    const RECT rc = PreviewRect();
    const int w = rc.right - rc.left;
    struct Case {
        const char* name;
        const char* file;
        // In the panel's client coordinates, because the mouse messages go to the panel and not to
        // the preview button.
        POINT press;
        bool turns;
    };
    const Case cases[] = {
        {"inside", "quadrant_1995.ies", {rc.left + w / 2, rc.top + 10}, true},
        {"on the left edge", "quadrant_1995.ies", {rc.left, rc.top + 10}, false},
        {"on the top edge", "quadrant_1995.ies", {rc.left + w / 2, rc.top}, false},
        {"beside", "quadrant_1995.ies", {rc.right + 5, rc.top + 10}, false},
        {"without a file", "missing.ies", {rc.left + w / 2, rc.top + 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(FixturePath(c.file));
        // Has to follow Select, which may move the slider to the file's main direction. From 100 a
        // working drag of half a width ends near 190, well away from the start.
        SetSliderPos(IDC_PV_H_ANGLE, 100);
        SendMouse(panel, WM_LBUTTONDOWN, c.press.x, c.press.y, MK_LBUTTON);
        SendMouse(panel, WM_MOUSEMOVE, c.press.x - w / 2, c.press.y, MK_LBUTTON);
        // Ends a drag that did start, so the next case begins without one.
        SendMouse(panel, WM_LBUTTONUP, c.press.x - w / 2, c.press.y);
        EXPECT_EQ(c.turns, SliderPos(IDC_PV_H_ANGLE) != 100);
    }
}

class PanelOptionsTest : public PreviewPanelTest {};

TEST_F(PanelOptionsTest, PowerOffDisablesTheUnitsAndKeepsTheChoice) {
    Close();
    options = {1, 1, 1, 1};
    Open();
    Click(IDC_PV_SET_PHYSICAL_POWER, false);
    EXPECT_FALSE(Enabled(IDC_PV_UNIT_CD));
    EXPECT_FALSE(Enabled(IDC_PV_UNIT_LM));
    // The radio button keeps its mark while it is disabled, and the write-back at Close reads the
    // choice from there.
    EXPECT_TRUE(Checked(IDC_PV_UNIT_LM));
    Click(IDC_PV_SET_PHYSICAL_POWER, true);
    EXPECT_TRUE(Enabled(IDC_PV_UNIT_CD));
    EXPECT_TRUE(Enabled(IDC_PV_UNIT_LM));
    Close();
    EXPECT_EQ(1, options.unitLumens);
}

TEST_F(PanelOptionsTest, WritesTheOptionsBackOnOkAndOnCancel) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {{"ok", true}, {"cancel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        options = PhotometryFileOptions();
        Open();
        // The defaults have power, shape and decay on and the unit at candela. The clicks below
        // reverse all four, so an option that is not written back shows its default and fails.
        Click(IDC_PV_SET_PHYSICAL_POWER, false);
        Click(IDC_PV_UNIT_CD, false);
        Click(IDC_PV_UNIT_LM, true);
        Click(IDC_PV_LOAD_SHAPE_SIZE, false);
        Click(IDC_PV_SET_AUTO_DECAY, false);
        if (c.ok) {
            // OK is refused without a readable file, so the accepted case needs a selection first.
            Select(FixturePath("quadrant_1995.ies"));
            ASSERT_TRUE(Ok());
            // Checked before Close, which shows that OK writes the options by itself and does not
            // leave it to the closing of the panel.
            EXPECT_EQ(0, options.setPhysicalPower);
            EXPECT_EQ(1, options.unitLumens);
            EXPECT_EQ(0, options.loadShapeSize);
            EXPECT_EQ(0, options.setAutoDecay);
            // This change comes after OK has already written the block. Closing writes once more,
            // so the final decay is 1 in this case and 0 after a cancel.
            Click(IDC_PV_SET_AUTO_DECAY, true); // the dialog stays open a moment longer
        }
        Close();
        EXPECT_EQ(0, options.setPhysicalPower);
        EXPECT_EQ(1, options.unitLumens);
        EXPECT_EQ(0, options.loadShapeSize);
        EXPECT_EQ(c.ok ? 1 : 0, options.setAutoDecay);

        // The next dialog starts from the block.
        Open();
        EXPECT_FALSE(Checked(IDC_PV_SET_PHYSICAL_POWER));
        EXPECT_TRUE(Checked(IDC_PV_UNIT_LM));
        EXPECT_FALSE(Checked(IDC_PV_LOAD_SHAPE_SIZE));
        EXPECT_EQ(c.ok, Checked(IDC_PV_SET_AUTO_DECAY));
    }
}

TEST(PhotometryFileOptions, StartSetToPowerInCandelaShapeAndDecay) {
    const PhotometryFileOptions fresh;
    EXPECT_EQ(1, fresh.setPhysicalPower);
    EXPECT_EQ(0, fresh.unitLumens);
    EXPECT_EQ(1, fresh.loadShapeSize);
    EXPECT_EQ(1, fresh.setAutoDecay);
    // Guards the layout of the block: a field that is added or widened changes the size and fails
    // here.
    EXPECT_EQ(16u, sizeof(PhotometryFileOptions));
}

// What the preview paints, read back from a memory bitmap.
class PanelPaintTest : public PreviewPanelTest {
protected:
    void Paint(Canvas& canvas) { PaintPreview(canvas); }
};

// The same grey as the background brush tested above, 192 in each channel.
constexpr uint32_t kLightGrey = 0xc0c0c0;
// The colours of the cube's edges and labels. None has three equal channels, so IsGrey separates
// them from the shading.
constexpr uint32_t kImageColours[] = {0xff0000, 0x00ff00, 0x0000ff, 0x808000};

// The shifts bind tighter than the masks, and the top byte is ignored. Black and white count as
// grey; 0x808000 does not, because its last channel differs from the other two.
bool IsGrey(uint32_t c) { return (c >> 16 & 0xff) == (c >> 8 & 0xff) && (c >> 8 & 0xff) == (c & 0xff); }

// The pixels inside the preview's etched edge (2 pixels wide), row by row.
std::vector<uint32_t> Inside(const Canvas& canvas) {
    const std::vector<uint32_t> all = canvas.Pixels();
    std::vector<uint32_t> out;
    // Leaves out two pixels on each side, so the result has (width - 4) * (height - 4) entries and
    // its indices are no longer those of the canvas.
    for (int y = 2; y < canvas.height - 2; ++y)
        for (int x = 2; x < canvas.width - 2; ++x)
            out.push_back(all[size_t(y * canvas.width + x)]);
    return out;
}

long CountOf(const std::vector<uint32_t>& pixels, uint32_t colour) {
    return long(std::count(pixels.begin(), pixels.end(), colour));
}

TEST_F(PanelPaintTest, AUniformFileGivesOneGrey) {
    IesText uniform;
    uniform.v = {0.0f, 90.0f, 180.0f};
    uniform.h = {0.0f};
    // The same value at every angle, so every direction is as bright as the maximum and has to
    // come out white.
    uniform.values = {100.0f, 100.0f, 100.0f};
    TempFolder folder;
    Select(folder.Write("uniform.ies", uniform.Text()));
    for (bool lut : {false, true}) {
        SCOPED_TRACE(lut ? "through the table" : "direct");
        Click(IDC_PV_USE_LUT, lut);
        const RECT rc = PreviewRect();
        Canvas canvas(rc.right - rc.left, rc.bottom - rc.top);
        Paint(canvas);
        const std::vector<uint32_t> inside = Inside(canvas);
        // Every pixel the one grey, or an edge of the cube or a label over it.
        const long other = long(std::count_if(inside.begin(), inside.end(), [](uint32_t c) {
            return c != 0xffffff && std::find(std::begin(kImageColours), std::end(kImageColours), c) ==
                                        std::end(kImageColours);
        }));
        EXPECT_EQ(0, other);
        // The check above would also pass for an image made of nothing but edges and labels, so
        // more than 80 percent must be the white itself.
        EXPECT_GT(CountOf(inside, 0xffffff), long(inside.size()) * 8 / 10);
    }
}

TEST_F(PanelPaintTest, TheTableAndTheFileAgree) {
    TempFolder folder;
    const std::string files[] = {
        FixturePath("quadrant_1995.ies"),
        folder.Write("lobe.ies", LobeFile(Normalize(Point3(1.0f, 0.5f, -1.0f))).Text())};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Select(file);
        const RECT rc = PreviewRect();
        // Both canvases have the same size because they are compared index by index.
        Canvas direct(rc.right - rc.left, rc.bottom - rc.top), table(rc.right - rc.left, rc.bottom - rc.top);
        Click(IDC_PV_USE_LUT, false);
        Paint(direct);
        Click(IDC_PV_USE_LUT, true);
        Paint(table);
        const std::vector<uint32_t> a = Inside(direct), b = Inside(table);
        int lit = 0, worst = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            // As soon as one of the two pixels is coloured, both must match exactly; the tolerance
            // below is for shading alone.
            if (!IsGrey(a[k]) || !IsGrey(b[k])) {
                EXPECT_EQ(a[k], b[k]) << k; // the edges and labels lie alike
                continue;
            }
            // Counts pixels that are not black, so that two black images cannot pass as agreeing.
            if ((a[k] & 0xff) > 0) ++lit;
            worst = std::max(worst, std::abs(int(a[k] & 0xff) - int(b[k] & 0xff)));
        }
        EXPECT_GT(lit, 100);
        // Reading through the table may differ from the direct calculation by two of the 255 grey
        // levels at the worst pixel.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(PanelPaintTest, WithoutAFileOnlyTheBackgroundAndTheGrid) {
    Select(FixturePath("missing.ies"));
    const RECT rc = PreviewRect();
    struct Case {
        bool graph;
        bool lut;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "graph " << c.graph << " lut " << c.lut);
        Click(IDC_PV_GRAPH, c.graph);
        Click(IDC_PV_USE_LUT, c.lut);
        Canvas canvas(rc.right - rc.left, rc.bottom - rc.top);
        Paint(canvas);
        const std::vector<uint32_t> inside = Inside(canvas);
        // As a set, the comparison fails for a single pixel of a stray colour as well as for an
        // expected colour that is absent.
        const std::set<uint32_t> colours(inside.begin(), inside.end());
        const std::set<uint32_t> expected =
            c.graph ? std::set<uint32_t>{kLightGrey, 0x969696} : std::set<uint32_t>{kLightGrey};
        EXPECT_EQ(expected, colours);
        if (c.graph) {
            // The centre and the outer circle, R being half the width less 1.
            const int cx = canvas.width / 2, cy = canvas.height / 2, radius = canvas.width / 2 - 1;
            EXPECT_EQ(0x969696u, canvas.Pixel(cx, cy));
            EXPECT_EQ(0x969696u, canvas.Pixel(cx + radius, cy));
            // Two crossing diameters would cover about 4 * radius pixels, so the count asks for
            // more grid than a bare cross.
            EXPECT_GT(CountOf(inside, 0x969696), 4 * radius);
        }
        EXPECT_EQ(std::make_pair(0, 360), SliderRange(IDC_PV_H_ANGLE));
    }
}

TEST_F(PanelPaintTest, TheGraphOfAFileShowsItsCurvesOverTheGrid) {
    Select(FixturePath("quadrant_1995.ies"));
    Click(IDC_PV_GRAPH, true);
    // Through a vertical angle at which the file shines.
    SetSliderPos(IDC_PV_H_ANGLE, 0);
    SetSliderPos(IDC_PV_V_ANGLE, 30);
    const RECT rc = PreviewRect();
    Canvas canvas(rc.right - rc.left, rc.bottom - rc.top);
    Paint(canvas);
    const std::vector<uint32_t> inside = Inside(canvas);
    // With a file the grid is this darker grey and not the 0x969696 of the empty graph. The limits
    // here are low, because the number of pixels depends on the size of the preview.
    EXPECT_GT(CountOf(inside, 0x808080), 100); // the grid
    EXPECT_GT(CountOf(inside, 0xff0000), 20);  // the horizontal curve
}

} // namespace
