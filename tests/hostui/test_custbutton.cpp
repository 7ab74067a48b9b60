// The custom button: clicks, check state, right clicks, fly-offs, tooltips, drag and drop.
#include "dialog_fixture.h"
#include "host/dadmgr.h"
#include "host/ref.h"
#include "host/testing/custcont.h"

namespace {

// Drives the buttons of the controls dialog with mouse messages and checks two things: the state
// read back through ICustButton, and the notices the dialog has recorded. Take empties that
// record, so a second call in a test sees only what came after the first. ButtonTest supplies a
// push and a check button, FlyOffTest adds an image list for them, and the parameterised fixtures
// run one test body over a table of cases. The drag test puts a fake manager on each of two other
// buttons and looks at what reaches them.
class ButtonTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        push_ = GetICustButton(Item(IDC_PUSH));
        check_ = GetICustButton(Item(IDC_CHECK));
        ASSERT_NE(push_, nullptr);
        ASSERT_NE(check_, nullptr);
        // Tests that expect check_ to stay out depend on this: a push button stays out after any
        // click, so they would prove nothing with one.
        check_->SetType(CBT_CHECK);
    }
    void TearDown() override {
        // The buttons are released while their windows still exist; the base TearDown destroys the
        // dialog.
        ReleaseICustButton(push_);
        ReleaseICustButton(check_);
        DialogTest::TearDown();
    }
    void ClickCentre(HWND button) {
        POINT c = Centre(button);
        Click(button, c.x, c.y);
    }
    ICustButton* push_ = nullptr;
    ICustButton* check_ = nullptr;
};

struct ClickCase {
    const char* name;
    CustButType type;
    BOOL checkedBefore;
    BOOL checkedAfter;
};

const ClickCase clickCases[] = {
    {"PushStaysOut", CBT_PUSH, FALSE, FALSE},
    {"CheckGoesIn", CBT_CHECK, FALSE, TRUE},
    {"CheckComesOut", CBT_CHECK, TRUE, FALSE},
};

class ButtonClick : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, ClickTogglesACheckButtonThenNotifies) {
    const ClickCase& c = GetParam();
    push_->SetType(c.type);
    push_->SetCheck(c.checkedBefore);
    EXPECT_TRUE(Take().empty()); // setting the state from code tells nobody
    ClickCentre(Item(IDC_PUSH));
    EXPECT_EQ(push_->IsChecked(), c.checkedAfter);
    // One notice for either type of button, so a change of check state adds none of its own.
    std::vector<Notice> expected = {{WM_COMMAND, IDC_PUSH, BN_CLICKED}};
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonClick, ::testing::ValuesIn(clickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ReleaseOutsideIsNoClick) {
    HWND b = Item(IDC_CHECK);
    // Pressed inside the button, released at x = -50, left of its client area. All three messages
    // still go to the button, as they would with the mouse captured.
    SendMouse(b, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(b, WM_MOUSEMOVE, -50, 3, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, -50, 3);
    EXPECT_FALSE(check_->IsChecked());
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonTest, DisabledButtonSendsNothing) {
    check_->Disable();
    EXPECT_FALSE(check_->IsEnabled());
    ClickCentre(Item(IDC_CHECK));
    EXPECT_FALSE(check_->IsChecked());
    EXPECT_TRUE(Take().empty());
}

struct RightCase {
    const char* name;
    BOOL notify;
    // Whether a BN_RIGHTCLICK notice is expected.
    bool notified;
};

const RightCase rightCases[] = {{"Reported", TRUE, true}, {"Ignored", FALSE, false}};

class RightClick : public ButtonTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(RightClick, IsReportedOnlyWhenAsked) {
    push_->SetRightClickNotify(GetParam().notify);
    HWND b = Item(IDC_PUSH);
    SendMouse(b, WM_RBUTTONDOWN, 3, 3, MK_RBUTTON);
    SendMouse(b, WM_RBUTTONUP, 3, 3);
    std::vector<Notice> expected;
    if (GetParam().notified) expected.push_back({WM_COMMAND, IDC_PUSH, BN_RIGHTCLICK});
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Button, RightClick, ::testing::ValuesIn(rightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, TextAndTooltip) {
    push_->SetText("Diffuse");
    char text[32];
    push_->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Diffuse");
    // The button's text does not serve as its tooltip, which stays empty until SetTooltip turns it
    // on.
    EXPECT_EQ(CustButtonTooltip(Item(IDC_PUSH)), "");
    push_->SetTooltip(TRUE, "Diffuse Map");
    EXPECT_EQ(CustButtonTooltip(Item(IDC_PUSH)), "Diffuse Map");
    // "None" is shown like any other text; it is the FALSE below that takes the tooltip away.
    push_->SetTooltip(TRUE, "None");
    EXPECT_EQ(CustButtonTooltip(Item(IDC_PUSH)), "None");
    push_->SetTooltip(FALSE, "None");
    EXPECT_EQ(CustButtonTooltip(Item(IDC_PUSH)), "");
}

TEST_F(ButtonTest, HighlightColourIsKept) {
    check_->SetHighlightColor(RGB(1, 2, 3));
    EXPECT_EQ(check_->GetHighlightColor(), RGB(1, 2, 3));
}

// Fly-offs: three entries from an image list of four 8 x 8 cells.
class FlyOffTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        images_ = ImageList_Create(8, 8, ILC_COLOR24, 4, 0);
        HDC screen = GetDC(nullptr);
        // ImageList_Add cuts the bitmap by the cell width, so 32 x 8 gives four images, 0 to 3.
        // The list keeps its own copy, which is why the strip can be deleted right after.
        HBITMAP strip = CreateCompatibleBitmap(screen, 32, 8);
        ReleaseDC(nullptr, screen);
        ImageList_Add(images_, strip, nullptr);
        DeleteObject(strip);
        push_->SetImage(images_, 0, 1, 2, 3, 8, 8);
    }
    void TearDown() override {
        // Takes the dialog down first, so the list is not destroyed while a button that was given
        // it still exists.
        ButtonTest::TearDown();
        ImageList_Destroy(images_);
    }
    HIMAGELIST images_ = nullptr;
    // The numbers stay within 0 to 3, the cells that images_ holds.
    const FlyOffData entries_[3] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 2, 2, 2}};
};

struct FlyCase {
    const char* name;
    int dir;
    // Where entry 2 lies, in button sizes from the button's top left corner.
    float x, y;
};

// Entry 0 lies over the button itself. Going down, entry 2 spans 2 to 3 button heights, with its
// centre at 2.5. Going up, entry 1 spans -1 to 0 and entry 2 spans -2 to -1, so its centre is at
// -1.5. Right and left work the same way in widths.
const FlyCase flyCases[] = {
    {"Down", FLY_DOWN, 0.5f, 2.5f},
    {"Up", FLY_UP, 0.5f, -1.5f},
    {"Right", FLY_RIGHT, 2.5f, 0.5f},
    {"Left", FLY_LEFT, -1.5f, 0.5f},
};

class FlyOff : public FlyOffTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(FlyOff, ReleaseOverAnEntryChoosesIt) {
    const FlyCase& c = GetParam();
    HWND b = Item(IDC_PUSH);
    // With a time-out of 0 the strip is open as soon as the button is pressed, so the move can
    // follow without a wait.
    push_->SetFlyOff(3, entries_, 0, 0, c.dir);
    RECT rc;
    GetClientRect(b, &rc);
    // For a button 40 wide and 20 high, Down gives (20, 50) and Up gives (20, -30).
    int x = int(c.x * rc.right), y = int(c.y * rc.bottom);
    SendMouse(b, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
    SendMouse(b, WM_MOUSEMOVE, x, y, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, x, y);
    EXPECT_EQ(push_->GetCurFlyOff(), 2);
    std::vector<Notice> expected = {{WM_COMMAND, IDC_PUSH, BN_FLYOFF}};
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Button, FlyOff, ::testing::ValuesIn(flyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyOffTest, ReleaseAwayFromTheStripChoosesNothing) {
    HWND b = Item(IDC_PUSH);
    // Starts at entry 1, so that keeping the choice can be told from falling back to the first
    // entry.
    push_->SetFlyOff(3, entries_, 0, 1, FLY_DOWN);
    SendMouse(b, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(b, WM_MOUSEMOVE, -100, 3, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, -100, 3);
    EXPECT_EQ(push_->GetCurFlyOff(), 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(FlyOffTest, ChoiceFromCodeNotifiesWhenAsked) {
    push_->SetFlyOff(3, entries_, 300, 0, FLY_DOWN);
    push_->SetCurFlyOff(1, FALSE);
    EXPECT_TRUE(Take().empty());
    push_->SetCurFlyOff(2, TRUE);
    std::vector<Notice> expected = {{WM_COMMAND, IDC_PUSH, BN_FLYOFF}};
    EXPECT_EQ(Take(), expected);
    push_->SetCurFlyOff(7, TRUE); // no such entry
    EXPECT_EQ(push_->GetCurFlyOff(), 2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(FlyOffTest, QuickClickBeforeTheTimeOutIsAClick) {
    // The time-out is far longer than the two messages of the click take, so the strip does not
    // open and the click is reported as BN_CLICKED, not BN_FLYOFF.
    push_->SetFlyOff(3, entries_, 10000, 0, FLY_DOWN);
    ClickCentre(Item(IDC_PUSH));
    std::vector<Notice> expected = {{WM_COMMAND, IDC_PUSH, BN_CLICKED}};
    EXPECT_EQ(Take(), expected);
}

// Drag and drop between the two map buttons.
class Payload : public ReferenceTarget {
public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

struct Dropped {
    ReferenceTarget* what;
    HWND where;
    DADMgr* from;
};

class FakeDADMgr : public DADMgr {
public:
    // Not owned. Null means there is nothing to drag, which GetDragType reports as 0.
    ReferenceTarget* held = nullptr;
    bool accepts = true;
    std::vector<Dropped> drops;

    SClass_ID GetDragType(HWND, POINT) override { return held ? kTexmapSuper : 0; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return held; }
    // Even when accepts is true, this refuses a drop back on the source button and any type other
    // than kTexmapSuper.
    BOOL OkToDrop(ReferenceTarget*, HWND from, HWND to, POINT, SClass_ID type, BOOL) override {
        return accepts && from != to && type == kTexmapSuper;
    }
    // Only records the call, so that the test can compare the item, the window and the source
    // manager afterwards.
    void Drop(ReferenceTarget* what, HWND hwnd, POINT, SClass_ID, DADMgr* src, BOOL) override {
        drops.push_back({what, hwnd, src});
    }
    static constexpr SClass_ID kTexmapSuper = 0xC10;
};

struct DragCase {
    const char* name;
    bool sourceHolds;
    bool targetAccepts;
    bool dropped;
};

const DragCase dragCases[] = {
    {"Dropped", true, true, true},
    {"Refused", true, false, false},
    {"NothingToDrag", false, true, false},
};

class DragAndDrop : public ButtonTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragAndDrop, DropReachesTheTargetsManagerOnlyWhenAccepted) {
    const DragCase& c = GetParam();
    Payload map;
    FakeDADMgr source, target;
    source.held = c.sourceHolds ? &map : nullptr;
    target.accepts = c.targetAccepts;
    HWND a = Item(IDC_MAP_A), b = Item(IDC_MAP_B);
    ICustButton* ba = GetICustButton(a);
    ICustButton* bb = GetICustButton(b);
    ba->SetDADMgr(&source);
    bb->SetDADMgr(&target);
    EXPECT_EQ(bb->GetDADMgr(), &target);

    POINT over = Centre(b);
    // Mouse positions are relative to the window that gets the message, and the whole drag is sent
    // to a. The centre of b therefore has to be expressed in the coordinates of a.
    MapWindowPoints(b, a, &over, 1);
    SendMouse(a, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(a, WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
    SendMouse(a, WM_LBUTTONUP, over.x, over.y);

    // Must end the test on a mismatch, since drops[0] is read below.
    ASSERT_EQ(target.drops.size(), c.dropped ? 1u : 0u);
    if (c.dropped) {
        EXPECT_EQ(target.drops[0].what, &map);
        EXPECT_EQ(target.drops[0].where, b);
        EXPECT_EQ(target.drops[0].from, &source);
    }
    // The source's manager supplies the item, but the drop goes to the manager of the button under
    // the mouse.
    EXPECT_TRUE(source.drops.empty());
    EXPECT_TRUE(Take().empty()); // a drag is no click
    ReleaseICustButton(ba);
    ReleaseICustButton(bb);
}

INSTANTIATE_TEST_SUITE_P(Button, DragAndDrop, ::testing::ValuesIn(dragCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
