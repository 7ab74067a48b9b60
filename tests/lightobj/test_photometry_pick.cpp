// Picking a photometric file: the open-file dialog that PickPhotometryFile asks for, what it
// answers on OK and on cancel, and one run of the system's own dialog with the panel inside it.
#include <windows.h>
#include <cderr.h>
#include <algorithm>
#include <cstring>
#include "host/interface.h"
#include "light/ies_parser.h"
#include "light/olight_dlgprocs.h"
#include "light_fixture.h"
#include "photometry_panel.h"
#include "support/module.h"

namespace {

// Answers the dialog from plain fields and keeps what it was asked.
class FakeFileSource : public PhotometryFileSource {
public:
    // The answer to give: TRUE plays OK and writes chosen into the caller's buffer, FALSE plays
    // cancel and leaves that buffer alone.
    BOOL chooses = TRUE;
    std::string chosen;
    bool hasUniversal = false;
    std::string universal;

    // A shallow copy of the request. Its string pointers lead to memory of the caller that need
    // not outlive the call, so the texts are copied into the strings below while the dialog is
    // "open".
    OPENFILENAMEA seen = {};
    std::string preset, title, defaultExtension;
    std::vector<std::string> filter;
    int dialogs = 0, errorQueries = 0;
    std::vector<std::string> universalQueries;

    BOOL ShowOpenDialog(OPENFILENAMEA& dialog) override {
        ++dialogs;
        seen = dialog;
        // Read before the answer is written, because the starting path and the chosen path share
        // this one buffer.
        preset = dialog.lpstrFile;
        title = dialog.lpstrTitle ? dialog.lpstrTitle : "";
        defaultExtension = dialog.lpstrDefExt ? dialog.lpstrDefExt : "";
        // The filter is a run of strings closed by an empty one: "IES File\0*.ies\0\0" gives two
        // entries, then part points at the last zero and the loop ends.
        for (const char* part = dialog.lpstrFilter; part && *part; part += std::strlen(part) + 1)
            filter.push_back(part);
        if (chooses) {
            // One place is kept for the terminator, so a buffer of 260 takes at most 259
            // characters of chosen.
            const size_t n = std::min(chosen.size(), size_t(dialog.nMaxFile) - 1);
            std::memcpy(dialog.lpstrFile, chosen.data(), n);
            dialog.lpstrFile[n] = '\0';
        }
        return chooses;
    }
    // The count is what the tests look at: one query after a cancel, none after OK.
    DWORD ExtendedError() override {
        ++errorQueries;
        return FNERR_BUFFERTOOSMALL;
    }
    // Without a universal name the output string stays untouched, and the path asked about is
    // recorded either way.
    bool UniversalName(const char* path, std::string& name) override {
        universalQueries.push_back(path);
        if (hasUniversal) name = universal;
        return hasUniversal;
    }
};

// Ties the global dialog procedure to the light of each test and routes its picks through the fake
// source, so that no window opens unless a test calls PickPhotometryFile without a source.
class PickPhotometryFileTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        theIESColorParamsDlgProc.SetThing(light);
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so the global no longer points at this
        // test's light by then.
        theIESColorParamsDlgProc.SetThing(nullptr);
        LightTest::TearDown();
    }
    // Gives the light a reader of a fixture.
    void LoadReader(const std::string& path) {
        // The reader is handed to the light and not deleted here. If the read fails, the assertion
        // leaves only this helper: the light gets no new reader and the calling test continues.
        auto* reader = new IES_Parser;
        ASSERT_EQ(LP_OK, reader->ReadFile(path.c_str(), LP_OPT_LENIENT));
        light->SetPhotometryParser(reader);
    }
    BOOL Pick(CStr& path) {
        return theIESColorParamsDlgProc.PickPhotometryFile(path, &thePhotometryFileOptions, source);
    }

    FakeFileSource source;
};

TEST_F(PickPhotometryFileTest, AsksForAnIesFileWithThePreviewPanel) {
    const std::string current = FixturePath("quadrant_1995.ies");
    LoadReader(current);
    CStr path;
    Pick(path);
    // Stops here if no dialog was asked for, since seen would then hold only zeros.
    ASSERT_EQ(1, source.dialogs);
    const OPENFILENAMEA& d = source.seen;
    EXPECT_EQ(sizeof(OPENFILENAMEA), d.lStructSize);
    EXPECT_EQ(GetCOREInterface()->GetMainWindow(), d.hwndOwner);
    // The comparison above would also hold if both handles were null, so the owner is checked on
    // its own.
    EXPECT_NE(nullptr, d.hwndOwner);
    EXPECT_EQ(hInstance, d.hInstance);
    EXPECT_EQ((std::vector<std::string>{"IES File", "*.ies"}), source.filter);
    EXPECT_EQ(1u, d.nFilterIndex);
    EXPECT_EQ(260u, d.nMaxFile);
    EXPECT_EQ(current, source.preset);
    EXPECT_EQ("Pick a Light Photometry File", source.title);
    EXPECT_EQ("IES", source.defaultExtension);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&thePhotometryFileOptions), d.lCustData);
    EXPECT_EQ(&PhotometryPreviewHookProc, d.lpfnHook);
    // Compares pointer values, which is right here: the template name is the number 118 packed
    // into a pointer, not a readable string.
    EXPECT_EQ(MAKEINTRESOURCEA(118), d.lpTemplateName);
    // The whole word is compared, so an additional flag fails the test just as a missing one does.
    EXPECT_EQ(DWORD(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                    OFN_ENABLESIZING | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE),
              d.Flags);
}

TEST_F(PickPhotometryFileTest, StartsEmptyWithoutAFileOrALight) {
    CStr path;
    Pick(path);
    EXPECT_EQ("", source.preset);
    // The first pick had a light without a loaded reader; this one has no light at all. Each
    // dialog overwrites preset, so the second check sees the second request.
    theIESColorParamsDlgProc.SetThing(nullptr);
    Pick(path);
    EXPECT_EQ("", source.preset);
}

TEST_F(PickPhotometryFileTest, AnswersTheUniversalNameWhenOneFits) {
    const std::string chosen = "C:\\lamps\\down.ies";
    struct Case {
        const char* name;
        bool hasUniversal;
        std::string universal;
        std::string expected;
    };
    // The last two cases sit on either side of the limit: 2 + 257 = 259 characters are accepted,
    // while 2 + 258 = 260 are refused and the chosen path is answered instead.
    const Case cases[] = {
        {"no universal name", false, "", chosen},
        {"a universal name", true, "\\\\server\\share\\lamps\\down.ies",
         "\\\\server\\share\\lamps\\down.ies"},
        {"an empty one", true, "", chosen},
        {"one as long as a reader keeps", true, "\\\\" + std::string(257, 'n'),
         "\\\\" + std::string(257, 'n')},
        {"one too long to keep", true, "\\\\" + std::string(258, 'n'), chosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh source empties the recorded queries and counters, so the checks below count this
        // case alone.
        source = FakeFileSource();
        source.chosen = chosen;
        source.hasUniversal = c.hasUniversal;
        source.universal = c.universal;
        CStr path("before");
        EXPECT_TRUE(Pick(path));
        EXPECT_EQ(c.expected, path.str());
        // The chosen path is asked about exactly once, even in the cases where the universal name
        // is then not used.
        EXPECT_EQ(std::vector<std::string>{chosen}, source.universalQueries);
        EXPECT_EQ(0, source.errorQueries);
    }
}

TEST_F(PickPhotometryFileTest, CancelAnswersFalseAndKeepsThePath) {
    source.chooses = FALSE;
    // A starting value that an overwritten path would lose.
    CStr path("before");
    EXPECT_FALSE(Pick(path));
    EXPECT_EQ(std::string("before"), path.str());
    EXPECT_EQ(1, source.errorQueries);
    EXPECT_TRUE(source.universalQueries.empty());
}

// The system's dialog, driven from a timer of this thread while it runs: it finds the dialog and
// the panel inside it, selects a file in the dialog's own list, then presses a button.
class DialogDriver {
public:
    // Must be built before the call that opens the dialog, because that call blocks. The timer has
    // no window, so the message loop of the dialog itself delivers its ticks, and the returned id
    // is needed to stop it.
    DialogDriver(std::string file, int button) : file(std::move(file)), button(button) {
        active = this;
        timer = SetTimer(nullptr, 0, 50, &DialogDriver::Tick);
    }
    // A tick already queued can still arrive after KillTimer, which is why Tick checks active for
    // null.
    ~DialogDriver() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }
    // A copy would stop the same timer a second time and clear active under the other object.
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // What the run observed, read by the test after the dialog closes. A panelRows of -1 means the
    // rows were never counted.
    bool panelInside = false;
    bool selected = false;
    int panelRows = -1;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (active) active->Step();
    }
    // Returning TRUE continues the enumeration and FALSE ends it at the first match. A dialog that
    // is not yet visible is passed over and found on a later tick.
    static BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
        char title[128] = "";
        GetWindowTextA(hwnd, title, sizeof title);
        if (!IsWindowVisible(hwnd) || std::strcmp(title, "Pick a Light Photometry File") != 0) return TRUE;
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    static HWND FindDialog() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // The dialog's file list: a report list that is not the panel's.
    struct ListSearch {
        HWND panel, found;
    };
    // The enumeration also reaches nested children, so it meets the panel's own list too; that one
    // is told apart by its parent.
    static BOOL CALLBACK MatchFileList(HWND child, LPARAM param) {
        auto* s = reinterpret_cast<ListSearch*>(param);
        char name[64] = "";
        GetClassNameA(child, name, sizeof name);
        if (_stricmp(name, "SysListView32") != 0 || GetParent(child) == s->panel) return TRUE;
        s->found = child;
        return FALSE;
    }
    static HWND FileList(HWND dialog, HWND panel) {
        ListSearch search{panel, nullptr};
        EnumChildWindows(dialog, MatchFileList, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    bool SelectFile(HWND list) {
        // The list may show names with or without their extension, depending on the system's
        // settings: "quadrant_1995.ies" is tried first, then "quadrant_1995".
        const std::string names[] = {file, file.substr(0, file.rfind('.'))};
        for (const std::string& name : names) {
            LVFINDINFOA find = {};
            find.flags = LVFI_STRING;
            find.psz = name.c_str();
            const int index =
                int(SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
            if (index < 0) continue;
            LVITEMA state = {};
            state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
            return true;
        }
        return false;
    }
    void Press(HWND dialog, int id) {
        // Posted rather than sent, so the dialog handles the button after this timer callback has
        // returned. Setting pressed keeps later ticks from pressing again.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        pressed = true;
    }
    // One step per tick: wait for the dialog, wait for the panel, select the file, then count rows
    // and press. Anything not there yet is simply tried again on the next tick.
    void Step() {
        HWND dialog = FindDialog();
        if (!dialog || pressed) return;
        // Give up after ten seconds rather than keep the test waiting.
        if (++ticks > 200) return Press(dialog, IDCANCEL);
        HWND panel = nullptr;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_PV_FILE_INFO)) panel = child;
        if (!panel) return;
        panelInside = GetParent(panel) == dialog && IsWindowVisible(panel);
        // A cancel run needs only the panel, so it selects nothing and counts no rows.
        if (button == IDCANCEL) return Press(dialog, IDCANCEL);
        if (!selected) {
            HWND list = FileList(dialog, panel);
            selected = list && SelectFile(list);
            // Leaves even after a successful selection, so the dialog can process messages and the
            // panel can react before the rows are counted on a later tick.
            return;
        }
        panelRows = int(SendMessageA(GetDlgItem(panel, IDC_PV_FILE_INFO), LVM_GETITEMCOUNT, 0, 0));
        Press(dialog, button);
    }

    // The timer callback carries no user data, so the running driver is reached through this
    // pointer; only one driver may exist at a time.
    static DialogDriver* active;
    std::string file;
    int button;
    UINT_PTR timer = 0;
    // Counts only ticks on which the dialog was found: 200 of them at 50 ms make the ten seconds.
    int ticks = 0;
    bool pressed = false;
};
DialogDriver* DialogDriver::active = nullptr;

TEST_F(PickPhotometryFileTest, TheSystemsDialogShowsThePanelAndAnswersTheChosenFile) {
    const std::string fixture = FixturePath("quadrant_1995.ies");
    // The reader's path becomes the dialog's starting file, which opens it in the fixture's
    // folder, where the driver can find the name in the list.
    LoadReader(fixture);
    {
        DialogDriver driver("quadrant_1995.ies", IDOK);
        CStr path;
        EXPECT_TRUE(theIESColorParamsDlgProc.PickPhotometryFile(path, &thePhotometryFileOptions));
        EXPECT_TRUE(driver.panelInside);
        EXPECT_TRUE(driver.selected);
        EXPECT_EQ(12, driver.panelRows);
        // Case is ignored because the dialog may spell the path differently from FixturePath.
        EXPECT_STRCASEEQ(fixture.c_str(), path.data());
    }
    {
        // The first driver ended with its block, so its timer is gone before this one takes over
        // active.
        DialogDriver driver("quadrant_1995.ies", IDCANCEL);
        CStr path("before");
        EXPECT_FALSE(theIESColorParamsDlgProc.PickPhotometryFile(path, &thePhotometryFileOptions));
        EXPECT_TRUE(driver.panelInside);
        EXPECT_EQ(std::string("before"), path.str());
    }
}

} // namespace
