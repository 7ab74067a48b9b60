// Rollup windows: the material editor's and the command panel's pages.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "host/interface.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/msgbox.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "resource.h"

namespace {

// Drives the rollup pages of a test material editor and of the command panel with sent window
// messages, then checks their order, layout, open state and scroll position. Each page gets a
// PageLog as its creation parameter; PageProc keeps the pointer in the window's user data and
// notes there what the page saw. A log's rollup must be filled in before its page is added,
// because the dialog is initialised during that call. Clicks and drags go to the frame around a
// page's dialog, and positions are compared in the panel's client coordinates.
HINSTANCE Self() { return GetModuleHandleA(nullptr); }

// What a page's dialog procedure saw.
struct PageLog {
    IRollupWindow* rollup = nullptr;
    // Receives the message that PageProc posts when the page's map button is pressed; the command
    // panel's pages leave it null.
    HWND editor = nullptr;
    int subTex = 0;
    // Starts at -2 because GetPanelIndex answers -1 for a window it does not know; a leftover -2
    // means the page never asked.
    int indexAtInit = -2;
    bool destroyed = false;
};

// Logs live as long as the program: a page may be destroyed after the test that made it, when its
// editor goes, and its procedure still writes to its log then.
PageLog* Logs(int n) {
    static std::vector<std::unique_ptr<PageLog[]>> pool;
    // Each call allocates its own array, so growth of the pool moves only the owning pointers and
    // the logs handed out earlier stay where they are.
    pool.push_back(std::make_unique<PageLog[]>(size_t(n)));
    return pool.back().get();
}

INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* log = reinterpret_cast<PageLog*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        if (log && log->rollup) log->indexAtInit = log->rollup->GetPanelIndex(hwnd);
        return TRUE;
    }
    auto* log = reinterpret_cast<PageLog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no log yet.
    if (!log) return FALSE;
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_PAGE_MAP)
        PostMessageA(log->editor, WM_TEXMAP_BUTTON, WPARAM(log->subTex), reinterpret_cast<LPARAM>(log));
    if (msg == WM_DESTROY) log->destroyed = true;
    return FALSE;
}

// The frame of a page: the window that holds its title bar and its dialog.
HWND Frame(HWND dlg) { return GetParent(dlg); }

RECT InPanel(IRollupWindow* rollup, HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // Mapping from a null window means from the screen. The rectangle is treated as two points,
    // its corners, hence the count of 2.
    MapWindowPoints(nullptr, rollup->GetHWnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ClickTitle(HWND dlg) {
    // Press and release fall on the same point near the frame's top, so the frame sees a click and
    // not a drag.
    SendMessageA(Frame(dlg), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    SendMessageA(Frame(dlg), WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
}

// Drags the title of page `from` and lets it go over the upper or lower half of page `over`.
void DragTitle(IRollupWindow* rollup, HWND from, HWND over, bool upperHalf) {
    RECT target = InPanel(rollup, Frame(over));
    // The drop point lies 4 pixels inside the frame's edge: for a frame from 100 to 180 that is
    // 104 for the upper half and 176 for the lower.
    POINT p = {20, upperHalf ? target.top + 4 : target.bottom - 4};
    // All three messages go to the dragged frame, so the point over the other page has to be
    // turned into that frame's client coordinates, where it may be negative or beyond its size.
    MapWindowPoints(rollup->GetHWnd(), Frame(from), &p, 1);
    SendMessageA(Frame(from), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    SendMessageA(Frame(from), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(Frame(from), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

class MtlEditorTest : public ::testing::Test {
protected:
    IMtlParams* ip() { return editor_.Params(); }
    IRollupWindow* rollup() { return editor_.Params()->GetMtlEditorRollup(); }
    HWND Add(int dlg, const char* title, PageLog* log, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) {
        // These come before AddRollupPage because the page's WM_INITDIALOG already asks the rollup
        // for its index.
        log->rollup = rollup();
        log->editor = editor_.GetHWnd();
        return ip()->AddRollupPage(Self(), MAKEINTRESOURCEA(dlg), &PageProc, title,
                                   reinterpret_cast<LPARAM>(log), flags, category);
    }
    // Lists the page dialogs by panel index, to be compared with the handles that Add returned.
    std::vector<HWND> Order() {
        std::vector<HWND> order;
        for (int i = 0; i < rollup()->GetNumPanels(); ++i)
            order.push_back(rollup()->GetPanelDlg(i));
        return order;
    }
    // Each test gets its own editor, and the editor outlives the test body's locals, so callbacks
    // on the stack have to be unregistered before the body ends.
    TestMtlEditor editor_;
};

TEST_F(MtlEditorTest, PagesStackByCategoryThenInTheOrderAdded) {
    struct Case {
        const char* title;
        int category;
    };
    const Case added[] = {{"A", ROLLUP_CAT_STANDARD},
                          {"B", ROLLUP_CAT_SYSTEM},
                          {"C", ROLLUP_CAT_STANDARD},
                          {"D", ROLLUP_CAT_CUSTATTRIB},
                          {"E", ROLLUP_CAT_SYSTEM}};
    PageLog* logs = Logs(5);
    HWND dlg[5];
    for (int i = 0; i < 5; ++i)
        dlg[i] = Add(IDD_PAGE_SHORT, added[i].title, &logs[i], 0, added[i].category);
    // The system pages B and E come first, then the standard pages A and C, then the custom
    // attribute page D, which are indices 1, 4, 0, 2 and 3 of the order added.
    std::vector<HWND> expected = {dlg[1], dlg[4], dlg[0], dlg[2], dlg[3]};
    ASSERT_EQ(Order(), expected);
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_GT(InPanel(rollup(), expected[i]).top, InPanel(rollup(), expected[i - 1]).bottom);
}

TEST_F(MtlEditorTest, PageDialogKnowsItsPlaceAtInit) {
    PageLog& first = *Logs(1);
    PageLog& second = *Logs(1);
    Add(IDD_PAGE_SHORT, "First", &first);
    HWND dlg = Add(IDD_PAGE_SHORT, "Second", &second);
    EXPECT_EQ(first.indexAtInit, 0);
    EXPECT_EQ(second.indexAtInit, 1);
    EXPECT_EQ(rollup()->GetPanelIndex(dlg), 1);
    EXPECT_EQ(rollup()->GetPanel(dlg)->GetIndex(), 1);
    EXPECT_EQ(rollup()->GetPanel(dlg)->GetHWnd(), dlg);
}

TEST_F(MtlEditorTest, MissingTemplateAddsNoPage) {
    PageLog& log = *Logs(1);
    EXPECT_EQ(Add(9999, "Missing", &log), nullptr);
    EXPECT_EQ(rollup()->GetNumPanels(), 0);
}

TEST_F(MtlEditorTest, PageAddedClosedShowsOnlyItsTitle) {
    PageLog& open = *Logs(1);
    PageLog& closed = *Logs(1);
    PageLog& below = *Logs(1);
    HWND a = Add(IDD_PAGE_TALL, "Open", &open);
    HWND b = Add(IDD_PAGE_TALL, "Closed", &closed, APPENDROLL_CLOSED);
    HWND c = Add(IDD_PAGE_SHORT, "Below", &below);
    EXPECT_TRUE(ip()->IsRollupPanelOpen(a));
    EXPECT_FALSE(ip()->IsRollupPanelOpen(b));
    // Reads the dialog's own style bit because IsWindowVisible would also depend on whether its
    // parents are visible.
    EXPECT_FALSE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE);
    RECT fa = InPanel(rollup(), Frame(a)), fb = InPanel(rollup(), Frame(b));
    // The closed page uses the same tall template as the open one, so the frame heights can be
    // compared directly: the title alone must take less than a quarter.
    EXPECT_LT(fb.bottom - fb.top, (fa.bottom - fa.top) / 4);
    EXPECT_LT(InPanel(rollup(), Frame(c)).top, fb.bottom + 10);
}

TEST_F(MtlEditorTest, ClickingTheTitleOpensAndCloses) {
    PageLog& log = *Logs(1);
    HWND dlg = Add(IDD_PAGE_SHORT, "Page", &log);
    ClickTitle(dlg);
    EXPECT_FALSE(ip()->IsRollupPanelOpen(dlg));
    ClickTitle(dlg);
    EXPECT_TRUE(ip()->IsRollupPanelOpen(dlg));
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_STYLE) & WS_VISIBLE);
}

// An owner that rebuilds its pages as a material's dialog does: before removing them it keeps
// each page's open state and the scroll position, and gives both back when it adds them again.
struct RebuildingOwner {
    explicit RebuildingOwner(IMtlParams* params) : ip(params) {}
    IMtlParams* ip;
    PageLog* logs = Logs(3);
    HWND pages[3] = {};
    // The states for the next Create. The second page starts closed; Remove overwrites all three
    // with what it finds.
    DWORD flags[3] = {0, APPENDROLL_CLOSED, 0};
    int scroll = 0;

    void Create() {
        const char* titles[3] = {"Base", "Extended", "Maps"};
        for (int i = 0; i < 3; ++i) {
            logs[i].rollup = ip->GetMtlEditorRollup();
            pages[i] = ip->AddRollupPage(Self(), MAKEINTRESOURCEA(IDD_PAGE_TALL), &PageProc, titles[i],
                                         reinterpret_cast<LPARAM>(&logs[i]), flags[i]);
        }
        // The scroll position is limited by the height of the pages present, so it can only be
        // given back once all three have been added.
        ip->SetRollupScrollPos(scroll);
    }
    void Remove() {
        // Read before any page goes, since the panel limits the scroll to what does not fit and
        // would lose the position as pages disappear.
        scroll = ip->GetRollupScrollPos();
        for (int i = 0; i < 3; ++i) {
            // The open state must be asked before the deletion, because a deleted page is reported
            // as not open.
            flags[i] = ip->IsRollupPanelOpen(pages[i]) ? 0 : DWORD(APPENDROLL_CLOSED);
            ip->DeleteRollupPage(pages[i]);
        }
    }
};

TEST_F(MtlEditorTest, OpenStatesAndScrollSurviveARebuildByTheOwner) {
    RebuildingOwner owner(ip());
    owner.Create();
    EXPECT_FALSE(ip()->IsRollupPanelOpen(owner.pages[1]));
    // The artist opens the second page, closes the first and scrolls down three lines.
    ClickTitle(owner.pages[1]);
    ClickTitle(owner.pages[0]);
    for (int i = 0; i < 3; ++i)
        SendMessageA(rollup()->GetHWnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    int scrolled = ip()->GetRollupScrollPos();
    // Without a real scroll the comparison at the end would pass as 0 against 0.
    ASSERT_GT(scrolled, 0);

    owner.Remove();
    EXPECT_EQ(rollup()->GetNumPanels(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(owner.logs[i].destroyed);
    owner.Create();
    // The flags are now closed, open, open: the clicks turned the first two pages round and the
    // third kept its state.
    EXPECT_FALSE(ip()->IsRollupPanelOpen(owner.pages[0]));
    EXPECT_TRUE(ip()->IsRollupPanelOpen(owner.pages[1]));
    EXPECT_TRUE(ip()->IsRollupPanelOpen(owner.pages[2]));
    EXPECT_EQ(ip()->GetRollupScrollPos(), scrolled);
}

TEST_F(MtlEditorTest, ScrollStaysWithinWhatDoesNotFit) {
    PageLog* logs = Logs(3);
    HWND last = nullptr;
    for (int i = 0; i < 3; ++i)
        last = Add(IDD_PAGE_TALL, "Tall", &logs[i]);
    // Far more than the pages' height, so the panel has to cut it down to its largest position.
    ip()->SetRollupScrollPos(100000);
    RECT client;
    GetClientRect(rollup()->GetHWnd(), &client);
    RECT end = InPanel(rollup(), Frame(last));
    // Scrolled to the end: the last page ends just inside the view.
    EXPECT_GT(ip()->GetRollupScrollPos(), 0);
    EXPECT_LE(end.bottom, client.bottom);
    EXPECT_GT(end.bottom, client.bottom - 10);
    ip()->SetRollupScrollPos(-5);
    EXPECT_EQ(ip()->GetRollupScrollPos(), 0);

    // Closing pages until everything fits takes the scroll back to the top.
    ip()->SetRollupScrollPos(100000);
    for (int i = 0; i < 3; ++i)
        rollup()->SetPanelOpen(i, FALSE);
    EXPECT_EQ(ip()->GetRollupScrollPos(), 0);
}

TEST_F(MtlEditorTest, PageHeightSetsWhatThePageShows) {
    PageLog& a = *Logs(1);
    PageLog& b = *Logs(1);
    HWND first = Add(IDD_PAGE_TALL, "Cut", &a);
    HWND second = Add(IDD_PAGE_SHORT, "Next", &b);
    int index = rollup()->GetPanelIndex(first);
    int before = InPanel(rollup(), Frame(second)).top;
    int full = rollup()->GetPageDlgHeight(index);
    rollup()->SetPageDlgHeight(index, 40);
    EXPECT_EQ(rollup()->GetPageDlgHeight(index), 40);
    // The page below moves up by exactly the height cut off: a page of 120 set to 40 lifts it by
    // 80.
    EXPECT_EQ(InPanel(rollup(), Frame(second)).top, before - (full - 40));
}

// Counts what the rollup asks and answers each question with `handles`: true claims the action for
// the callback, false leaves it to the rollup.
class HandlingCallback : public IRollupCallback {
public:
    bool handles = false;
    int drops = 0, opens = 0, closes = 0;
    IRollupPanel* src = nullptr;
    IRollupPanel* target = nullptr;
    bool before = true;
    BOOL HandleDrop(IRollupPanel* s, IRollupPanel* t, bool b) override {
        ++drops, src = s, target = t, before = b;
        return handles;
    }
    // The comma expression counts the call first and then returns `handles`, so declined calls are
    // counted too.
    BOOL HandleOpenAll() override { return ++opens, handles; }
    BOOL HandleCloseAll() override { return ++closes, handles; }
};

struct DropCase {
    const char* name;
    bool registered, handles, upperHalf;
    int order[3]; // indices of the pages as added
};

// Page 0 is dragged onto page 2. Let go over the lower half it lands behind it, giving 1, 2, 0;
// over the upper half it lands in front, giving 1, 0, 2. A callback that handles the drop leaves
// 0, 1, 2.
const DropCase dropCases[] = {
    {"NoCallbackMovesAfter", false, false, false, {1, 2, 0}},
    {"NoCallbackMovesBefore", false, false, true, {1, 0, 2}},
    {"CallbackDeclinesMoves", true, false, false, {1, 2, 0}},
    {"CallbackHandlesKeepsOrder", true, true, false, {0, 1, 2}},
};

// MtlEditorTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class PageDrop : public MtlEditorTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PageDrop, DraggedTitleMovesThePageUnlessTheOwnerTakesIt) {
    const DropCase& c = GetParam();
    HandlingCallback callback;
    callback.handles = c.handles;
    if (c.registered) {
        EXPECT_TRUE(rollup()->RegisterRollupCallback(&callback));
    }
    PageLog* logs = Logs(3);
    HWND dlg[3];
    for (int i = 0; i < 3; ++i)
        dlg[i] = Add(IDD_PAGE_SHORT, "Page", &logs[i]);
    DragTitle(rollup(), dlg[0], dlg[2], c.upperHalf);
    std::vector<HWND> expected = {dlg[c.order[0]], dlg[c.order[1]], dlg[c.order[2]]};
    EXPECT_EQ(Order(), expected);
    if (c.registered) {
        EXPECT_EQ(callback.drops, 1);
        // The callback gets the panels of the dragged page and of the page under the drop, whether
        // or not it takes the drop.
        EXPECT_EQ(callback.src, rollup()->GetPanel(dlg[0]));
        EXPECT_EQ(callback.target, rollup()->GetPanel(dlg[2]));
        EXPECT_EQ(callback.before, c.upperHalf);
        rollup()->UnRegisterRollupCallback(&callback);
    }
    EXPECT_TRUE(ip()->IsRollupPanelOpen(dlg[0])); // a drag is no click on the title
}

INSTANTIATE_TEST_SUITE_P(Rollup, PageDrop, ::testing::ValuesIn(dropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MtlEditorTest, OpenAllAndCloseAllAskTheCallbacksFirst) {
    PageLog* logs = Logs(2);
    HWND a = Add(IDD_PAGE_SHORT, "A", &logs[0]);
    HWND b = Add(IDD_PAGE_SHORT, "B", &logs[1], APPENDROLL_CLOSED);
    HandlingCallback callback;
    callback.handles = true;
    rollup()->RegisterRollupCallback(&callback);
    EXPECT_FALSE(rollup()->RegisterRollupCallback(&callback)); // once only
    rollup()->OpenAll();
    EXPECT_EQ(callback.opens, 1);
    // The callback claimed the request, so the rollup itself must leave the closed page alone.
    EXPECT_FALSE(ip()->IsRollupPanelOpen(b));
    callback.handles = false;
    rollup()->OpenAll();
    EXPECT_TRUE(ip()->IsRollupPanelOpen(b));
    rollup()->CloseAll();
    EXPECT_EQ(callback.closes, 1);
    EXPECT_FALSE(ip()->IsRollupPanelOpen(a));
    EXPECT_FALSE(ip()->IsRollupPanelOpen(b));
    rollup()->UnRegisterRollupCallback(&callback);
}

TEST_F(MtlEditorTest, DeletedPageIsGoneFromThePanel) {
    PageLog& a = *Logs(1);
    PageLog& b = *Logs(1);
    HWND first = Add(IDD_PAGE_SHORT, "A", &a);
    HWND second = Add(IDD_PAGE_SHORT, "B", &b);
    ip()->DeleteRollupPage(first);
    EXPECT_TRUE(a.destroyed);
    EXPECT_FALSE(b.destroyed);
    EXPECT_EQ(rollup()->GetPanelIndex(first), -1);
    EXPECT_EQ(rollup()->GetPanelIndex(second), 0);
    EXPECT_FALSE(ip()->IsRollupPanelOpen(first));
    ip()->DeleteRollupPage(first); // twice changes nothing
    EXPECT_EQ(rollup()->GetNumPanels(), 1);
}

TEST_F(MtlEditorTest, TexmapButtonMessageReachesTheEditor) {
    PageLog& log = *Logs(1);
    log.subTex = 7;
    HWND dlg = Add(IDD_PAGE_SHORT, "Maps", &log);
    // BM_CLICK sends WM_COMMAND to the page before it returns, but PageProc only posts its message
    // to the editor, which is why the list is still empty afterwards.
    SendMessageA(GetDlgItem(dlg, IDC_PAGE_MAP), BM_CLICK, 0, 0);
    EXPECT_TRUE(editor_.TexmapButtons().empty()); // posted: it arrives with the next pump
    PumpMessages();
    ASSERT_EQ(editor_.TexmapButtons().size(), 1u);
    EXPECT_EQ(editor_.TexmapButtons()[0].subTex, 7);
    EXPECT_EQ(editor_.TexmapButtons()[0].owner, reinterpret_cast<LPARAM>(&log));
}

TEST_F(MtlEditorTest, EditorTellsTheCoreTimeAndCountsChanges) {
    GetCOREInterface()->SetTime(320);
    EXPECT_EQ(ip()->GetTime(), 320);
    // The core interface is shared by the tests of this process, so the time goes back to 0.
    GetCOREInterface()->SetTime(0);
    ip()->MtlChanged();
    ip()->MtlChanged();
    EXPECT_EQ(editor_.MtlChangedCount(), 2);
}

class CommandPanelTest : public ::testing::Test {
protected:
    // The command panel outlives the fixture, so pages left in it would shift the indices that the
    // next test expects. A page the test already deleted is passed again here, as Add keeps every
    // handle.
    void TearDown() override {
        for (HWND dlg : pages_)
            GetCOREInterface()->DeleteRollupPage(dlg);
    }
    HWND Add(int dlg, const char* title, PageLog* log, DWORD flags = 0) {
        log->rollup = CommandPanelRollup();
        HWND h = GetCOREInterface()->AddRollupPage(Self(), MAKEINTRESOURCEA(dlg), &PageProc, title,
                                                   reinterpret_cast<LPARAM>(log), flags);
        pages_.push_back(h);
        return h;
    }
    std::vector<HWND> pages_;
};

TEST_F(CommandPanelTest, PagesOfTheCommandPanel) {
    IRollupWindow* panel = CommandPanelRollup();
    ASSERT_NE(panel, nullptr);
    PageLog& a = *Logs(1);
    PageLog& b = *Logs(1);
    HWND general = Add(IDD_PAGE_SHORT, "General Light Options", &a);
    HWND closed = Add(IDD_PAGE_SHORT, "Color", &b, APPENDROLL_CLOSED);
    EXPECT_EQ(panel->GetPanelIndex(general), 0);
    EXPECT_EQ(panel->GetPanelIndex(closed), 1);
    EXPECT_FALSE(panel->IsPanelOpen(1));
    GetCOREInterface()->DeleteRollupPage(general);
    EXPECT_TRUE(a.destroyed);
    EXPECT_EQ(panel->GetPanelIndex(closed), 0);
}

// A mouse message to hwnd at a screen height, its point in hwnd's client area as it lies now.
LPARAM At(HWND hwnd, int screenY) {
    POINT p = {10, screenY};
    // The conversion uses the window's position at the time of the call. A page moves as the panel
    // scrolls, so the same screen height gives another client point after each scroll, and At has
    // to be called anew for each message.
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

TEST_F(CommandPanelTest, MouseMessagesHandedOnFromInsideAPageScrollThePanel) {
    PageLog* logs = Logs(3);
    HWND dlg = nullptr;
    for (int i = 0; i < 3; ++i)
        dlg = Add(IDD_PAGE_TALL, "Tall", &logs[i]);
    IRollupWindow* panel = CommandPanelRollup();
    panel->SetScrollPos(100);
    RECT r;
    GetWindowRect(dlg, &r);
    int y = r.top + 100;
    // A child panel inside the page hands on its mouse messages, in its own client terms.
    Interface* ip = GetCOREInterface();
    ip->RollupMouseMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, At(dlg, y));
    ip->RollupMouseMessage(dlg, WM_MOUSEMOVE, MK_LBUTTON, At(dlg, y - 40));
    // Dragging 40 pixels up from the start takes the scroll from 100 to 140. The release is 30
    // above the start, so the position goes back to 130: the distance counts from the press, not
    // from the last move.
    EXPECT_EQ(panel->GetScrollPos(), 140);
    ip->RollupMouseMessage(dlg, WM_LBUTTONUP, 0, At(dlg, y - 30));
    EXPECT_EQ(panel->GetScrollPos(), 130);
    ip->RollupMouseMessage(dlg, WM_MOUSEMOVE, 0, At(dlg, y - 90)); // no button: no scroll
    EXPECT_EQ(panel->GetScrollPos(), 130);
}

TEST_F(CommandPanelTest, DraggingThePageBackgroundScrollsThePanel) {
    PageLog* logs = Logs(3);
    HWND dlg = nullptr;
    for (int i = 0; i < 3; ++i)
        dlg = Add(IDD_PAGE_TALL, "Tall", &logs[i]);
    IRollupWindow* panel = CommandPanelRollup();
    // The panel is shared with earlier tests, so the starting position is set explicitly.
    panel->SetScrollPos(0);
    RECT r;
    GetWindowRect(dlg, &r);
    int y = r.top + 120;
    SendMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, At(dlg, y));
    // The panel holds the mouse from here on.
    EXPECT_EQ(GetCapture(), panel->GetHWnd());
    // The page only saw the press. With the capture at the panel, the move and the release go
    // there, in the panel's own client coordinates.
    SendMessageA(panel->GetHWnd(), WM_MOUSEMOVE, MK_LBUTTON, At(panel->GetHWnd(), y - 25));
    SendMessageA(panel->GetHWnd(), WM_LBUTTONUP, 0, At(panel->GetHWnd(), y - 25));
    // The pointer went up 25 pixels from a scroll of 0, and the release at the same height adds
    // nothing more.
    EXPECT_EQ(panel->GetScrollPos(), 25);
    EXPECT_NE(GetCapture(), panel->GetHWnd());
}

} // namespace
