// The spinner with its linked edit, and the custom edit alone.
#include <cmath>
#include "dialog_fixture.h"

namespace {

// Holds two spinners with their linked edits: a float one limited to -10..100, starting at 5 with
// a step of 0.5, and an int one limited to 0..50, starting at 7. The expected values in the tests
// below are worked out from these numbers, so a change here moves them too.
class SpinnerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        floatSpin_ = SetupFloatSpinner(dialog_, IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, -10.0f, 100.0f, 5.0f, 0.5f);
        intSpin_ = SetupIntSpinner(dialog_, IDC_INT_SPIN, IDC_INT_EDIT, 0, 50, 7);
        ASSERT_NE(floatSpin_, nullptr);
        ASSERT_NE(intSpin_, nullptr);
        // Drops the notices recorded while the spinners were set up, so that a test's first Take()
        // sees just what the test itself caused.
        Take();
    }
    // The handles go back before the base class takes its dialog down. A spinner's window may
    // already be gone by then, as in HandleOutlivesItsWindow.
    void TearDown() override {
        ReleaseISpinner(floatSpin_);
        ReleaseISpinner(intSpin_);
        DialogTest::TearDown();
    }
    // An id other than IDC_FLOAT_SPIN gets the int spinner, with no check that it is one.
    ISpinnerControl* Spin(int id) { return id == IDC_FLOAT_SPIN ? floatSpin_ : intSpin_; }
    // The buffer starts as an empty string, so a failed read compares as "". Text past 63
    // characters would be cut.
    std::string EditText(int id) {
        char text[64] = "";
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }

    ISpinnerControl* floatSpin_ = nullptr;
    ISpinnerControl* intSpin_ = nullptr;
};

TEST_F(SpinnerTest, SetupShowsTheValueInTheEdit) {
    EXPECT_EQ(EditText(IDC_FLOAT_EDIT), "5.0");
    EXPECT_EQ(EditText(IDC_INT_EDIT), "7");
    EXPECT_TRUE(Take().empty());
}

// Without DLGC_WANTALLKEYS the dialog manager would take Return for its default button and the
// edit could not commit. The linked edit claims the key with no call to WantReturn here, unlike
// the plain edit in CustEditTest.
TEST_F(SpinnerTest, LinkedEditTakesReturnFromTheDialog) {
    EXPECT_TRUE(SendMessageA(Item(IDC_FLOAT_EDIT), WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);
}

struct TypedCase {
    const char* name;
    int spin, edit;
    const char* typed;
    // The value kept after Return, already rounded and clamped; GetIVal is expected to be this
    // number rounded.
    float value;
    const char* shown;
    // Whether a CC_SPINNER_CHANGE is due. It is false when the text gives the value already held,
    // and when it is no number at all.
    bool changes;
};

// The cases start from 5.0 or 7. Text that is not wholly a number is refused: "3x" is not read as
// 3, and the edit goes back to "5.0". Halves round away from zero, so 2.5 gives 3, and -0.6 ends
// at the lower limit 0.
const TypedCase typedCases[] = {
    {"FloatInside", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "12.5", 12.5f, "12.5", true},
    {"FloatAboveMaxClamps", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "150", 100.0f, "100.0", true},
    {"FloatBelowMinClamps", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "-20", -10.0f, "-10.0", true},
    {"FloatSameValue", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "5", 5.0f, "5.0", false},
    {"FloatNotANumber", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "abc", 5.0f, "5.0", false},
    {"FloatTrailingJunk", IDC_FLOAT_SPIN, IDC_FLOAT_EDIT, "3x", 5.0f, "5.0", false},
    {"IntRoundsUp", IDC_INT_SPIN, IDC_INT_EDIT, "2.6", 3.0f, "3", true},
    {"IntRoundsHalfAwayFromZero", IDC_INT_SPIN, IDC_INT_EDIT, "2.5", 3.0f, "3", true},
    {"IntRoundsDown", IDC_INT_SPIN, IDC_INT_EDIT, "2.4", 2.0f, "2", true},
    {"IntAboveMaxClamps", IDC_INT_SPIN, IDC_INT_EDIT, "99", 50.0f, "50", true},
    {"IntNegativeRoundsThenClamps", IDC_INT_SPIN, IDC_INT_EDIT, "-0.6", 0.0f, "0", true},
};

class TypedValue : public SpinnerTest, public ::testing::WithParamInterface<TypedCase> {};

// GetIVal is checked on the float spinner as well: 12.5 must read as 13, because lround takes
// halves away from zero.
TEST_P(TypedValue, ReturnCommitsTheTextKeptInsideTheLimits) {
    const TypedCase& c = GetParam();
    Type(Item(c.edit), c.typed);
    Return(Item(c.edit));

    EXPECT_FLOAT_EQ(Spin(c.spin)->GetFVal(), c.value);
    EXPECT_EQ(Spin(c.spin)->GetIVal(), int(std::lround(c.value)));
    EXPECT_EQ(EditText(c.edit), c.shown);
    std::vector<Notice> expected;
    // The change comes before WM_CUSTEDIT_ENTER, and the enter notice is due even when the text
    // was refused or changed nothing. The last field is 0 for a typed change; the arrow and drag
    // tests expect 1 there.
    if (c.changes) expected.push_back({CC_SPINNER_CHANGE, WORD(c.spin), 0});
    expected.push_back({WM_CUSTEDIT_ENTER, WORD(c.edit), 0});
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Spinner, TypedValue, ::testing::ValuesIn(typedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, LeavingAnEditedFieldCommitsIt) {
    SetFocus(Item(IDC_FLOAT_EDIT));
    Type(Item(IDC_FLOAT_EDIT), "20");
    // Moving the focus away is what commits here, with no Return. The same two notices follow in
    // the same order as after Return.
    SetFocus(Item(IDC_INT_EDIT));
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 20.0f);
    std::vector<Notice> expected = {{CC_SPINNER_CHANGE, IDC_FLOAT_SPIN, 0},
                                    {WM_CUSTEDIT_ENTER, IDC_FLOAT_EDIT, 0}};
    EXPECT_EQ(Take(), expected);

    // Passing through a field without typing commits nothing.
    SetFocus(Item(IDC_FLOAT_EDIT));
    EXPECT_TRUE(Take().empty());
}

struct SetValueCase {
    const char* name;
    float value;
    int notify;
    // The value held afterwards. Limits apply whether or not a notice was asked for, so 1000 is
    // kept as 100 and -1000 as -10.
    float kept;
    bool notified;
};

const SetValueCase setValueCases[] = {
    {"QuietChange", 42.0f, FALSE, 42.0f, false},
    {"NotifiedChange", 42.0f, TRUE, 42.0f, true},
    {"NotifiedSameValue", 5.0f, TRUE, 5.0f, false},
    {"QuietOutsideLimits", 1000.0f, FALSE, 100.0f, false},
    {"NotifiedOutsideLimits", -1000.0f, TRUE, -10.0f, true},
};

class SetValue : public SpinnerTest, public ::testing::WithParamInterface<SetValueCase> {};

// A notice needs both conditions: notify set and a value that differs from the one held. Setting 5
// over 5 with TRUE is therefore silent.
TEST_P(SetValue, NotifiesOnlyWhenAskedAndChanged) {
    const SetValueCase& c = GetParam();
    floatSpin_->SetValue(c.value, c.notify);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), c.kept);
    std::vector<Notice> expected;
    if (c.notified) expected.push_back({CC_SPINNER_CHANGE, IDC_FLOAT_SPIN, 0});
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Spinner, SetValue, ::testing::ValuesIn(setValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 12.5 is chosen because rounding halves to even would give 12; 13 shows that values from code
// round as typed ones do.
TEST_F(SpinnerTest, IntSpinnerRoundsValuesFromCode) {
    intSpin_->SetValue(12.5f, FALSE);
    EXPECT_EQ(intSpin_->GetIVal(), 13);
    EXPECT_EQ(EditText(IDC_INT_EDIT), "13");
}

TEST_F(SpinnerTest, NarrowerLimitsBringTheValueInside) {
    // With the third argument left out, the value 5 is pulled up to the new minimum, 10.
    floatSpin_->SetLimits(10.0f, 20.0f);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 10.0f);
    // FALSE changes the limits without touching the value, so 10 stays although it lies outside
    // 0..1. Neither call sends a notice.
    floatSpin_->SetLimits(0.0f, 1.0f, FALSE);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 10.0f);
    EXPECT_TRUE(Take().empty());
}

struct ArrowCase {
    const char* name;
    bool upper;
    float value;
};

const ArrowCase arrowCases[] = {{"UpperArrowSteps", true, 5.5f}, {"LowerArrowSteps", false, 4.5f}};

class Arrow : public SpinnerTest, public ::testing::WithParamInterface<ArrowCase> {};

// One click is one step of 0.5 from 5.0. The change is framed by button down and button up, and
// its last field is 1 because it comes from the mouse.
TEST_P(Arrow, ClickStepsByTheScaleBetweenButtonDownAndUp) {
    HWND spin = Item(IDC_FLOAT_SPIN);
    RECT rc;
    GetClientRect(spin, &rc);
    // Client coordinates: row 1 lies in the upper arrow. The bottom edge is exclusive, so bottom -
    // 2 is one row above the last and falls in the lower arrow.
    int y = GetParam().upper ? 1 : rc.bottom - 2;
    Click(spin, rc.right / 2, y);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), GetParam().value);
    std::vector<Notice> expected = {{CC_SPINNER_BUTTONDOWN, IDC_FLOAT_SPIN, 0},
                                    {CC_SPINNER_CHANGE, IDC_FLOAT_SPIN, 1},
                                    {CC_SPINNER_BUTTONUP, IDC_FLOAT_SPIN, 1}};
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Spinner, Arrow, ::testing::ValuesIn(arrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, DragChangesByTheScalePerPixel) {
    HWND spin = Item(IDC_FLOAT_SPIN);
    SendMouse(spin, WM_LBUTTONDOWN, 3, 2, MK_LBUTTON); // upper arrow: 5.0 -> 5.5
    SendMouse(spin, WM_MOUSEMOVE, 3, -18, MK_LBUTTON); // 20 pixels up from the press
    // The drag counts from the value before the press, not from the stepped one: 5.0 + 20 * 0.5 =
    // 15.0, where counting from 5.5 would give 15.5.
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 15.0f);
    SendMouse(spin, WM_LBUTTONUP, 3, -18);
    std::vector<Notice> n = Take();
    // How many changes a drag reports is left open. What is fixed is the button down first, and a
    // change followed by the button up at the end.
    ASSERT_GE(n.size(), 3u);
    EXPECT_EQ(n.front(), (Notice{CC_SPINNER_BUTTONDOWN, IDC_FLOAT_SPIN, 0}));
    EXPECT_EQ(n.back(), (Notice{CC_SPINNER_BUTTONUP, IDC_FLOAT_SPIN, 1}));
    EXPECT_EQ(n[n.size() - 2], (Notice{CC_SPINNER_CHANGE, IDC_FLOAT_SPIN, 1}));
}

// By the per-pixel rule the move of 42 pixels takes the value to 26.0 before the right button goes
// down, so 5.0 afterwards shows a real return to the value before the press.
TEST_F(SpinnerTest, RightClickDuringADragPutsTheValueBackAndCancels) {
    HWND spin = Item(IDC_FLOAT_SPIN);
    SendMouse(spin, WM_LBUTTONDOWN, 3, 2, MK_LBUTTON);
    SendMouse(spin, WM_MOUSEMOVE, 3, -40, MK_LBUTTON);
    SendMouse(spin, WM_RBUTTONDOWN, 3, -40, MK_LBUTTON | MK_RBUTTON);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 5.0f);
    EXPECT_EQ(EditText(IDC_FLOAT_EDIT), "5.0");
    std::vector<Notice> n = Take();
    ASSERT_GE(n.size(), 2u);
    // Putting the value back is itself reported as a change. The button up then carries 0 for a
    // cancelled drag, where a normal release carries 1.
    EXPECT_EQ(n[n.size() - 2], (Notice{CC_SPINNER_CHANGE, IDC_FLOAT_SPIN, 1}));
    EXPECT_EQ(n.back(), (Notice{CC_SPINNER_BUTTONUP, IDC_FLOAT_SPIN, 0}));
    // The release that follows belongs to no press.
    SendMouse(spin, WM_LBUTTONUP, 3, -40);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SpinnerTest, DragOfAnIntSpinnerStaysWhole) {
    HWND spin = Item(IDC_INT_SPIN);
    // A quarter step would leave 7.25, which rounds back to 7, so a click on an int spinner needs
    // the least step of 1 to have an effect.
    intSpin_->SetScale(0.25f);
    SendMouse(spin, WM_LBUTTONDOWN, 3, 2, MK_LBUTTON);
    EXPECT_EQ(intSpin_->GetIVal(), 8);                // a click steps by at least 1
    SendMouse(spin, WM_MOUSEMOVE, 3, -8, MK_LBUTTON); // 10 pixels of 0.25 from 7: 9.5
    SendMouse(spin, WM_LBUTTONUP, 3, -8);
    // 9.5 rounds away from zero to 10. Had the drag counted from the clicked value 8, 10.5 would
    // have given 11.
    EXPECT_EQ(intSpin_->GetIVal(), 10);
}

// Enabling and disabling go through to the linked edit, so the pair cannot get out of step.
TEST_F(SpinnerTest, DisabledSpinnerAndItsEditIgnoreTheMouse) {
    floatSpin_->Disable();
    EXPECT_FALSE(floatSpin_->IsEnabled());
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FLOAT_EDIT)));
    Click(Item(IDC_FLOAT_SPIN), 3, 2);
    EXPECT_FLOAT_EQ(floatSpin_->GetFVal(), 5.0f);
    EXPECT_TRUE(Take().empty());
    floatSpin_->Enable();
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FLOAT_EDIT)));
}

// The object lives until its handles are released, not until its window dies. Calls made after
// that must be harmless and send nothing, even with notify set to TRUE.
TEST_F(SpinnerTest, HandleOutlivesItsWindow) {
    ISpinnerControl* held = GetISpinner(Item(IDC_FLOAT_SPIN));
    ASSERT_EQ(held, floatSpin_); // one object per control
    DestroyWindow(Item(IDC_FLOAT_SPIN));
    EXPECT_EQ(held->GetHwnd(), nullptr);
    held->SetValue(3.0f, TRUE);
    held->Enable(FALSE);
    EXPECT_TRUE(Take().empty());
    // Pays back this test's own GetISpinner; TearDown releases the handle taken in SetUp, which is
    // the same object.
    ReleaseISpinner(held);
}

// A window of the wrong kind, or none, gives a null handle, so there is nothing to release here.
TEST_F(SpinnerTest, HandlesAreOnlyForSpinners) {
    EXPECT_EQ(GetISpinner(Item(IDC_FLOAT_EDIT)), nullptr);
    EXPECT_EQ(GetISpinner(nullptr), nullptr);
    EXPECT_EQ(GetICustEdit(Item(IDC_FLOAT_SPIN)), nullptr);
}

// Works on the edit that no spinner owns, so its notices are WM_CUSTEDIT_ENTER alone, with no
// spinner change ahead of them.
class CustEditTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        edit_ = GetICustEdit(Item(IDC_PLAIN_EDIT));
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override {
        ReleaseICustEdit(edit_);
        DialogTest::TearDown();
    }
    ICustEdit* edit_ = nullptr;
};

struct NumberCase {
    const char* text;
    int asInt;
    float asFloat;
    BOOL valid;
};

const NumberCase numberCases[] = {
    {"42", 42, 42.0f, TRUE},      {"-2.5", -3, -2.5f, TRUE}, {" 7 ", 7, 7.0f, TRUE},
    {"1e3", 1000, 1000.0f, TRUE}, {"4x", 0, 0.0f, FALSE},    {"", 0, 0.0f, FALSE},
};

class EditNumber : public CustEditTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(EditNumber, ReadsTheWholeTextAsANumber) {
    const NumberCase& c = GetParam();
    edit_->SetText(c.text);
    // Starts as the opposite of the expected answer, so a call that never writes the flag fails
    // the test.
    BOOL valid = !c.valid;
    EXPECT_EQ(edit_->GetInt(&valid), c.asInt);
    EXPECT_EQ(valid, c.valid);
    valid = !c.valid;
    EXPECT_FLOAT_EQ(edit_->GetFloat(&valid), c.asFloat);
    EXPECT_EQ(valid, c.valid);
}

// NumberCase has no name field, so these cases go by their index in the table.
INSTANTIATE_TEST_SUITE_P(CustEdit, EditNumber, ::testing::ValuesIn(numberCases));

TEST_F(CustEditTest, ReturnIsReportedOnce) {
    Type(Item(IDC_PLAIN_EDIT), "hello");
    Return(Item(IDC_PLAIN_EDIT));
    std::vector<Notice> expected = {{WM_CUSTEDIT_ENTER, IDC_PLAIN_EDIT, 0}};
    EXPECT_EQ(Take(), expected);
    char text[32];
    edit_->GetText(text, sizeof text);
    EXPECT_STREQ(text, "hello");
    // Asking clears the flag, so one Return answers TRUE once.
    EXPECT_TRUE(edit_->GotReturn());
    EXPECT_FALSE(edit_->GotReturn());
}

TEST_F(CustEditTest, WantReturnTakesTheKeyFromTheDialog) {
    HWND edit = Item(IDC_PLAIN_EDIT);
    // A plain edit leaves Return to the dialog until WantReturn asks for it.
    EXPECT_FALSE(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);
    edit_->WantReturn(TRUE);
    EXPECT_TRUE(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);
}

// The int and float forms write the number as text, the float one with the given number of
// decimals: 1.23456 with 2 gives "1.23". Text set from code sends no notice.
TEST_F(CustEditTest, SetTextForms) {
    edit_->SetText(12);
    char text[32];
    edit_->GetText(text, sizeof text);
    EXPECT_STREQ(text, "12");
    edit_->SetText(1.23456f, 2);
    edit_->GetText(text, sizeof text);
    EXPECT_STREQ(text, "1.23");
    EXPECT_TRUE(Take().empty());
}

} // namespace
