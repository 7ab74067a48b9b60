// The colour swatch and its colour picker.
#include "dialog_fixture.h"
#include "host/testing/custcont.h"

namespace {

// The three channels differ, so a mix-up between them shows in the tests.
constexpr COLORREF kStart = RGB(10, 20, 30);

class SwatchTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        swatch_ = GetIColorSwatch(Item(IDC_SWATCH), kStart, "Diffuse");
        ASSERT_NE(swatch_, nullptr);
    }
    void TearDown() override {
        ReleaseIColorSwatch(swatch_);
        DialogTest::TearDown();
    }
    // Clicks the middle of the swatch and looks up the picker that belongs to it. The result is
    // null when none opened, which DisabledSwatchOpensNoPicker relies on.
    HWND OpenPicker() {
        POINT c = Centre(Item(IDC_SWATCH));
        Click(Item(IDC_SWATCH), c.x, c.y);
        return ColorPickerOf(Item(IDC_SWATCH));
    }
    // Returns void because ASSERT_NE needs that. A failed assertion leaves just this helper, and
    // the calling test runs on.
    static void SetChannel(HWND picker, int spinId, int value) {
        ISpinnerControl* s = GetISpinner(GetDlgItem(picker, spinId));
        ASSERT_NE(s, nullptr);
        // TRUE is needed: a quiet SetValue sends no change notice, and the picker would not hear
        // of the new channel value.
        s->SetValue(value, TRUE);
        ReleaseISpinner(s);
    }
    IColorSwatch* swatch_ = nullptr;
};

struct SetColorCase {
    const char* name;
    int notify;
    bool notified;
};

const SetColorCase setColorCases[] = {{"Quiet", FALSE, false}, {"Notified", TRUE, true}};

class SwatchSetColor : public SwatchTest, public ::testing::WithParamInterface<SetColorCase> {};

// SetColor returns the colour it replaces. In a CC_COLOR_CHANGE the last field tells a final
// change (TRUE) from an interim one (FALSE); a notified change from code is final at once.
TEST_P(SwatchSetColor, FromCodeIsAFinalChangeWhenNotified) {
    EXPECT_EQ(swatch_->SetColor(RGB(255, 0, 0), GetParam().notify), kStart);
    EXPECT_EQ(swatch_->GetColor(), RGB(255, 0, 0));
    std::vector<Notice> expected;
    if (GetParam().notified) expected.push_back({CC_COLOR_CHANGE, IDC_SWATCH, TRUE});
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Swatch, SwatchSetColor, ::testing::ValuesIn(setColorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The title is the name given to GetIColorSwatch in SetUp, and 20 is the green channel of kStart.
// Opening the picker alone reports nothing.
TEST_F(SwatchTest, PickerShowsTheColourUnderTheCaption) {
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    char title[32] = "";
    GetWindowTextA(picker, title, sizeof title);
    EXPECT_STREQ(title, "Diffuse");
    ISpinnerControl* green = GetISpinner(GetDlgItem(picker, kPickerGreenSpin));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->GetIVal(), 20);
    ReleaseISpinner(green);
    EXPECT_TRUE(Take().empty());
    SendMessageA(picker, WM_COMMAND, IDCANCEL, 0);
}

// The swatch takes the new colour while the picker is still open. OK leaves that colour as it is
// and adds the final notice, which tells the dialog that the choice stands.
TEST_F(SwatchTest, PickerChangesAreInterimUntilOk) {
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    SetChannel(picker, kPickerRedSpin, 255);
    EXPECT_EQ(swatch_->GetColor(), RGB(255, 20, 30));
    std::vector<Notice> interim = {{CC_COLOR_CHANGE, IDC_SWATCH, FALSE}};
    EXPECT_EQ(Take(), interim);

    SendMessageA(picker, WM_COMMAND, IDOK, 0);
    std::vector<Notice> final = {{CC_COLOR_CHANGE, IDC_SWATCH, TRUE}};
    EXPECT_EQ(Take(), final);
    EXPECT_EQ(ColorPickerOf(Item(IDC_SWATCH)), nullptr);
    EXPECT_EQ(swatch_->GetColor(), RGB(255, 20, 30));
}

TEST_F(SwatchTest, CancelPutsTheColourBack) {
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    SetChannel(picker, kPickerBlueSpin, 200);
    // Drops the interim notice of the blue change, so that just the effect of Cancel is compared
    // below.
    Take();
    SendMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(swatch_->GetColor(), kStart);
    // Cancel reports the restored colour as an interim change; no final one is sent, since nothing
    // was chosen.
    std::vector<Notice> back = {{CC_COLOR_CHANGE, IDC_SWATCH, FALSE}};
    EXPECT_EQ(Take(), back);
    EXPECT_EQ(ColorPickerOf(Item(IDC_SWATCH)), nullptr);
}

// A press and release on the red spinner's upper arrow is enough, without any move: red goes from
// 10 to 11. The picker turns the spinner's notices into the swatch's own, in the same order.
TEST_F(SwatchTest, DragInThePickerIsFramedByButtonDownAndUp) {
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    HWND spin = GetDlgItem(picker, kPickerRedSpin);
    SendMouse(spin, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
    SendMouse(spin, WM_LBUTTONUP, 3, 1);
    std::vector<Notice> expected = {{CC_COLOR_BUTTONDOWN, IDC_SWATCH, 0},
                                    {CC_COLOR_CHANGE, IDC_SWATCH, FALSE},
                                    {CC_COLOR_BUTTONUP, IDC_SWATCH, TRUE}};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(swatch_->GetColor(), RGB(11, 20, 30));
    SendMessageA(picker, WM_COMMAND, IDOK, 0);
}

// Deactivating hides the picker without destroying it: the same window handle is visible again
// afterwards.
TEST_F(SwatchTest, PickerFollowsTheDialogsActivation) {
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    swatch_->Activate(FALSE);
    EXPECT_FALSE(IsWindowVisible(picker));
    swatch_->Activate(TRUE);
    EXPECT_TRUE(IsWindowVisible(picker));
    SendMessageA(picker, WM_COMMAND, IDOK, 0);
}

// The null from OpenPicker is the expected result here, and the click must leave no notice either.
TEST_F(SwatchTest, DisabledSwatchOpensNoPicker) {
    swatch_->Disable();
    EXPECT_EQ(OpenPicker(), nullptr);
    EXPECT_TRUE(Take().empty());
}

} // namespace
