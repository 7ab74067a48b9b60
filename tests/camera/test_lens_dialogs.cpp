// The lens plug-ins' settings dialogs, driven by the messages their controls send: what they show
// and write, the time changes they follow, where they appear, and how they go.
#include <string>
#include "camera_fixture.h"
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/animate.h"
#include "host/testing/custcont.h"
#include "host/testing/dialogs.h"
#include "resource.h"

namespace {

// The buffer starts as an empty string, so a window without text gives "". Text longer than 255
// characters is cut.
std::string TextOf(HWND hwnd) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// What the user's typing and return do in a custom edit.
void TypeInto(HWND edit, const char* text) {
    // Selecting everything first makes the typed characters replace the old text instead of
    // joining it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The cast to unsigned char keeps a character above 127 from being sign-extended into a huge
    // WPARAM.
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)*c), 1);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
}

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// A camera in the command panel with a lens of the type, whose dialog the test opens.
class LensDialogTest : public CameraFixture {
public:
    // The base class goes first because it provides the camera. Editing has to begin before a
    // dialog opens, since the dialog is owned by the top-level window around the camera's rollup.
    void SetUp() override {
        CameraFixture::SetUp();
        cam->BeginEditParams(CommandPanelInterface(), 0);
    }
    // The reverse of SetUp: editing ends while the camera still exists. Animate is switched off
    // here as well, so a test that stops early can't leave it on for the next one.
    void TearDown() override {
        cam->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
        AnimateOff();
        CameraFixture::TearDown();
    }
    // Returns null, and opens nothing, when the camera's lens for this type number isn't a Lens.
    // Here 2 is the sphere, 4 the panorama and 5 the environment mapper.
    template <class Lens> Lens* Open(int type) {
        cam->SetLensType(type);
        auto* lens = dynamic_cast<Lens*>(cam->GetLens());
        if (lens) lens->OpenDialog();
        return lens;
    }
    HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }
    // The -1 for a missing spinner lies below the aspect's lower limit of 0.001, so it can't pass
    // for a real value.
    float SpinnerValue(HWND dlg) {
        ISpinnerControl* s = GetISpinner(Item(dlg, IDC_ASPECT_SPIN));
        float v = s ? s->GetFVal() : -1.0f;
        ReleaseISpinner(s);
        return v;
    }
};

TEST_F(LensDialogTest, ThePanoramaDialogShowsItsBlock) {
    // Counted before the dialog opens, so the checks below hold however many callbacks others have
    // registered.
    int callbacks = RegisteredTimeChangeCallbacks();
    auto* pano = Open<MaxPanoLens>(4);
    ASSERT_NE(pano, nullptr);
    HWND dlg = pano->DialogWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(dlg), "Panorama Lens Settings");
    // The rollup's window is a child inside the panel, so the expected owner is its top-level
    // ancestor.
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), GetAncestor(Block()->GetMap()->GetHWnd(), GA_ROOT));
    EXPECT_TRUE(IsRegisteredDlgWnd(dlg));
    EXPECT_EQ(RegisteredTimeChangeCallbacks(), callbacks + 1);
    EXPECT_EQ(TextOf(Item(dlg, IDC_ASPECT_EDIT)), "2.0");
    EXPECT_FALSE(Checked(dlg, IDC_LOCK_ASPECT));
    EXPECT_TRUE(Checked(dlg, IDC_CROP_TOP_BOTTOM));
    EXPECT_EQ(TextOf(Item(dlg, IDC_CROP_TOP_BOTTOM)), "Crop Top/Bottom Region if Needed");
    pano->OpenDialog();
    EXPECT_EQ(pano->DialogWindow(), dlg) << "one dialog at a time";

    pano->CloseDialog();
    // The handle was kept from before the close, as the lens itself no longer gives it out.
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(pano->DialogWindow(), nullptr);
    EXPECT_FALSE(IsRegisteredDlgWnd(dlg));
    EXPECT_EQ(RegisteredTimeChangeCallbacks(), callbacks);
}

TEST_F(LensDialogTest, TheAspectLockAndCropWriteTheBlock) {
    auto* sphere = Open<MaxSphereLens>(2);
    HWND dlg = sphere->DialogWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(dlg), "Spherical Lens Settings");
    IParamBlock2* pb = sphere->pblock;
    // The value goes from the edit through the dialog into the block, which is read back directly.
    // 0.0001 is under the limit, so both the block and the edit must end at 0.001.
    TypeInto(Item(dlg, IDC_ASPECT_EDIT), "1.75");
    EXPECT_FLOAT_EQ(pb->GetFloat(al_aspect), 1.75f);
    TypeInto(Item(dlg, IDC_ASPECT_EDIT), "0.0001");
    EXPECT_FLOAT_EQ(pb->GetFloat(al_aspect), 0.001f) << "held at the spinner's limit";
    EXPECT_EQ(TextOf(Item(dlg, IDC_ASPECT_EDIT)), "0.001");
    // BM_CLICK makes the button toggle itself and notify its parent, the same path as a mouse
    // click. The crop is clicked twice to see both directions written.
    SendMessageA(Item(dlg, IDC_LOCK_ASPECT), BM_CLICK, 0, 0);
    EXPECT_EQ(pb->GetInt(al_lock_aspect_on), 1);
    SendMessageA(Item(dlg, IDC_CIRCULAR_CROP), BM_CLICK, 0, 0);
    EXPECT_EQ(pb->GetInt(al_crop_on), 1);
    SendMessageA(Item(dlg, IDC_CIRCULAR_CROP), BM_CLICK, 0, 0);
    EXPECT_EQ(pb->GetInt(al_crop_on), 0);

    // A drag of the spinner writes as it goes; a change from code alone does not.
    HWND spin = Item(dlg, IDC_ASPECT_SPIN);
    // The spinner now holds 4.5 while the block still has 0.001, so the two messages below can be
    // told apart. The high word of their WPARAM is the drag flag: with FALSE the block keeps
    // 0.001, with TRUE it takes 4.5.
    ISpinnerControl* s = GetISpinner(spin);
    s->SetValue(4.5f, FALSE);
    ReleaseISpinner(s);
    SendMessageA(dlg, CC_SPINNER_CHANGE, MAKEWPARAM(IDC_ASPECT_SPIN, FALSE), reinterpret_cast<LPARAM>(spin));
    EXPECT_FLOAT_EQ(pb->GetFloat(al_aspect), 0.001f);
    SendMessageA(dlg, CC_SPINNER_CHANGE, MAKEWPARAM(IDC_ASPECT_SPIN, TRUE), reinterpret_cast<LPARAM>(spin));
    EXPECT_FLOAT_EQ(pb->GetFloat(al_aspect), 4.5f);
}

TEST_F(LensDialogTest, TheEnvironmentMapperDialogPicksTheMapType) {
    auto* env = Open<MaxEnvMapperLens>(5);
    HWND dlg = env->DialogWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(dlg), "Environment Mapper Lens Settings");
    HWND combo = Item(dlg, IDC_MAP_TYPE);
    // An assertion, because the reads below need items 0 and 1 to exist.
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    char item[32];
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Spherical");
    SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Shrink Wrap");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // CB_SETCURSEL changes the selection without notifying the parent, so the test sends
    // CBN_SELCHANGE itself.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_MAP_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(env->pblock->GetInt(eml_map_type), ENVMAP_SHRINK_WRAP);
    // Closing from the window has to leave the same state as CloseDialog: window gone, handle
    // forgotten, registration removed.
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(env->DialogWindow(), nullptr);
    EXPECT_FALSE(IsRegisteredDlgWnd(dlg));
}

TEST_F(LensDialogTest, ATimeChangeShowsAnAnimatedAspectAtTheNewTime) {
    auto* pano = Open<MaxPanoLens>(4);
    // The key is at frame 100. The value at time 0 stays at the default 2.0, so half way, at frame
    // 50, the aspect is (2.0 + 4.0) / 2 = 3.0.
    const TimeValue key = 100 * GetTicksPerFrame();
    AnimateOn();
    pano->pblock->SetValue(al_aspect, key, 4.0f);
    AnimateOff();
    HWND dlg = pano->DialogWindow();
    HWND spin = Item(dlg, IDC_ASPECT_SPIN);
    // Only the time is set here. The dialog has to hear of it through its time change callback and
    // refresh the spinner, with brackets only where a key lies.
    GetCOREInterface()->SetTime(key / 2);
    EXPECT_FLOAT_EQ(SpinnerValue(dlg), 3.0f);
    EXPECT_FALSE(SpinnerKeyBrackets(spin));
    GetCOREInterface()->SetTime(key);
    EXPECT_FLOAT_EQ(SpinnerValue(dlg), 4.0f);
    EXPECT_TRUE(SpinnerKeyBrackets(spin));
    // Typed at a time, the value is the key of that time.
    TypeInto(Item(dlg, IDC_ASPECT_EDIT), "6");
    EXPECT_FLOAT_EQ(pano->pblock->GetFloat(al_aspect, key), 6.0f);
    EXPECT_FLOAT_EQ(pano->pblock->GetFloat(al_aspect, 0), 2.0f);
}

TEST_F(LensDialogTest, ADialogComesBackWhereTheLastOfItsClassWasClosed) {
    auto* pano = Open<MaxPanoLens>(4);
    HWND dlg = pano->DialogWindow();
    // SWP_NOSIZE makes the two zeros for width and height be ignored, so the dialog only moves.
    // Closing it then has to record 123, 77 for the class rather than for this one lens.
    SetWindowPos(dlg, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pano->CloseDialog();

    OCam* other = NewCamera();
    other->SetLensType(4);
    auto* otherPano = static_cast<MaxPanoLens*>(other->GetLens());
    otherPano->OpenDialog();
    RECT r;
    GetWindowRect(otherPano->DialogWindow(), &r);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 77);
    // Opening the first camera's again closes the other one's: one dialog of a class at a time.
    pano->OpenDialog();
    EXPECT_EQ(otherPano->DialogWindow(), nullptr);
    EXPECT_NE(pano->DialogWindow(), nullptr);
    other->DeleteMe();
}

TEST_F(LensDialogTest, AFirstDialogAtACornerOfTheDesktopStaysOnIt) {
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    struct Corner {
        const char* what;
        POINT at;
    };
    // The right and bottom of a RECT are exclusive, so the last pixel on the desktop is one less.
    const Corner corners[] = {{"bottom right", {desktop.right - 1, desktop.bottom - 1}},
                              {"top left", {desktop.left, desktop.top}}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.what);
        // Clearing the flag makes the next opening follow the mouse. Otherwise the second corner
        // would reuse the place where the first dialog was closed.
        sphereDialogClass.placed = false;
        ASSERT_TRUE(SetCursorPos(c.at.x, c.at.y));
        auto* sphere = Open<MaxSphereLens>(2);
        RECT r;
        GetWindowRect(sphere->DialogWindow(), &r);
        EXPECT_GE(r.left, desktop.left);
        EXPECT_GE(r.top, desktop.top);
        EXPECT_LE(r.right, desktop.right);
        EXPECT_LE(r.bottom, desktop.bottom);
        // Centred on a corner, half the dialog would hang outside, so it has to be pushed in until
        // it touches the left or right edge.
        EXPECT_TRUE(r.left == desktop.left || r.right == desktop.right);
        sphere->CloseDialog();
    }
    // Centred on the mouse where there is room.
    sphereDialogClass.placed = false;
    POINT centre{(desktop.left + desktop.right) / 2, (desktop.top + desktop.bottom) / 2};
    SetCursorPos(centre.x, centre.y);
    auto* sphere = Open<MaxSphereLens>(2);
    RECT r;
    GetWindowRect(sphere->DialogWindow(), &r);
    // One pixel is allowed because halving an odd width or height loses the remainder.
    EXPECT_NEAR((r.left + r.right) / 2, centre.x, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, centre.y, 1);
}

TEST_F(LensDialogTest, TheDialogGoesWithItsLens) {
    int callbacks = RegisteredTimeChangeCallbacks();
    OCam* other = NewCamera();
    other->SetLensType(2);
    auto* sphere = static_cast<MaxSphereLens*>(other->GetLens());
    sphere->OpenDialog();
    HWND dlg = sphere->DialogWindow();
    ASSERT_NE(dlg, nullptr);
    // Deleting the camera deletes its lens with the dialog still open. The class record outlives
    // both, so its current entry has to be cleared or it would dangle.
    other->DeleteMe();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_FALSE(IsRegisteredDlgWnd(dlg));
    EXPECT_EQ(RegisteredTimeChangeCallbacks(), callbacks);
    EXPECT_EQ(sphereDialogClass.current, nullptr);
}

// This lens is created straight from its descriptor and never given a camera, so opening must do
// nothing.
TEST_F(CameraTest, NoDialogWithoutACamera) {
    auto* pano = static_cast<MaxPanoLens*>(static_cast<Animatable*>(GetPanoLensDesc()->Create(FALSE)));
    pano->OpenDialog();
    EXPECT_EQ(pano->DialogWindow(), nullptr);
    pano->DeleteMe();
}

} // namespace
