// The camera's FOV in its forms: the conversions, the couplings of the stored FOV, the shown FOV,
// the focal length and the film gate through the block, the FOV's limits, the controls that a
// FOV of half a turn switches off, the keys the derived values show, and the clip and range order.
#include <cmath>
#include "camera_fixture.h"
#include "fov_math.h"
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/animate.h"
#include "host/testing/dialogs.h"
#include "host/testing/rendersettings.h"
#include "resource.h"

namespace {

// In degrees, for the angles compared below. Single precision and the trips through tan and atan
// leave small errors.
constexpr float kDegTol = 1e-3f;

float Deg(float radians) { return RadToDeg(radians); }

// The relation is tan(fov / 2) = gate / (2 * focal length), with the angles in radians and both
// lengths in millimetres. At 90 degrees the tangent is 1, so the focal length is half the gate,
// 18.
TEST(FovMath, FocalLengthAndFilmGate) {
    EXPECT_NEAR(Deg(FovFromFocalLength(50.0f, 36.0f)), 39.5978f, kDegTol); // 2 atan(0.36)
    EXPECT_NEAR(FocalLengthFromFov(FovFromFocalLength(50.0f, 36.0f), 36.0f), 50.0f, 1e-3f);
    // The arguments come in the other order here: the gate first, then the focal length.
    EXPECT_NEAR(Deg(FovFromFilmGate(24.0f, 50.0f)), 26.9915f, kDegTol); // 2 atan(0.24)
    EXPECT_NEAR(FocalLengthFromFov(kHalfPi, 36.0f), 18.0f, 1e-4f);
}

TEST(FovMath, TheShownAngleOfEachType) {
    struct Case {
        const char* what;
        int type;
        float fov, shown; // degrees
    };
    // Film gate 36, aspect 1.5: the diagonal is sqrt(36^2 + 24^2) = 43.267.
    const Case cases[] = {
        {"horizontal is itself", fov_horizontal, 200.0f, 200.0f},
        {"vertical: tan / a", fov_vertical, 90.0f, 67.3801f},
        {"diagonal: tan x D / W", fov_diagonal, 90.0f, 100.4757f},
        {"vertical beyond half a turn", fov_vertical, 270.0f, 247.3801f},
        {"diagonal beyond half a turn", fov_diagonal, 270.0f, 280.4757f},
        {"half a turn splits at zero", fov_vertical, 180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float shown = HorizontalFovToDisplayed(DegToRad(c.fov), c.type, 36.0f, 1.5f);
        EXPECT_NEAR(Deg(shown), c.shown, kDegTol);
        // Goes back from the computed angle and not from the rounded one in the table, so the
        // error measured is that of the round trip.
        EXPECT_NEAR(Deg(DisplayedFovToHorizontal(shown, c.type, 36.0f, 1.5f)), c.fov, kDegTol);
    }
}

TEST(FovMath, VerticalAndDiagonalRoundTripOnBothSidesOfHalfATurn) {
    // 179.5 and 180.5 lie close to the point where the tangent of the half angle jumps from very
    // large to negative. A conversion without the split would give a wrong angle there.
    for (int type : {fov_vertical, fov_diagonal})
        for (float degrees : {1.0f, 45.0f, 120.0f, 179.5f, 180.5f, 240.0f, 359.0f}) {
            SCOPED_TRACE(degrees);
            float shown = HorizontalFovToDisplayed(DegToRad(degrees), type, 36.0f, 4.0f / 3.0f);
            EXPECT_EQ(shown >= kPi, degrees >= 180.0f) << "stays on its side of half a turn";
            EXPECT_NEAR(Deg(DisplayedFovToHorizontal(shown, type, 36.0f, 4.0f / 3.0f)), degrees, kDegTol);
        }
}

// The stored FOV is horizontal and in radians, the shown one in degrees. Writing the focal length
// changes the stored FOV, and the others are read back from it.
TEST_F(CameraFixture, FocalLengthOnAFilmGateGivesTheFov) {
    Block()->SetValue(cam_filmgate, 0, 36.0f);
    Block()->SetValue(cam_focal_length, 0, 50.0f);
    EXPECT_NEAR(Deg(Float(cam_fov_internal)), 39.5978f, kDegTol);
    EXPECT_NEAR(Float(cam_fov), 39.5978f, kDegTol);
    EXPECT_NEAR(Float(cam_focal_length), 50.0f, 1e-3f);
    // A new film gate keeps the focal length and changes the FOV.
    Block()->SetValue(cam_filmgate, 0, 24.0f);
    EXPECT_NEAR(Float(cam_focal_length), 50.0f, 1e-3f);
    EXPECT_NEAR(Float(cam_fov), 26.9915f, kDegTol);
    // Starts as wide as possible because GetFOV narrows the interval it is given.
    Interval valid = FOREVER;
    EXPECT_NEAR(Deg(cam->GetFOV(0, valid)), 26.9915f, kDegTol);
}

TEST_F(CameraFixture, TheShownFovFollowsItsTypeAndWritesTheHorizontalOne) {
    // The aspect has to be set before the vertical angle is written, as the conversion to the
    // horizontal one uses it.
    SetRendImageSize(800, 400); // aspect 2
    Block()->SetValue(cam_fov_type, 0, int(fov_vertical));
    Block()->SetValue(cam_fov, 0, 60.0f);
    EXPECT_NEAR(Float(cam_fov), 60.0f, kDegTol);
    // tan(h / 2) = 2 tan(30 degrees)
    EXPECT_NEAR(Deg(Float(cam_fov_internal)), Deg(2.0f * std::atan(2.0f * std::tan(DegToRad(30.0f)))),
                kDegTol);
    // Changing the type leaves the stored angle alone and just shows it in another form.
    Block()->SetValue(cam_fov_type, 0, int(fov_horizontal));
    EXPECT_NEAR(Float(cam_fov), Deg(Float(cam_fov_internal)), kDegTol);
}

TEST_F(CameraFixture, TheStoredFovIsHeldBetweenItsLimitsInRadians) {
    struct Case {
        float set, stored;
    };
    // The upper limit is a full turn. The lower one, about 0.000025 degrees, is above zero, so the
    // tangent that the focal length is divided by does not vanish. Values in between, half a turn
    // included, pass unchanged.
    const Case cases[] = {
        {10.0f, kTwoPi}, {0.0f, 4.363323e-7f}, {-1.0f, 4.363323e-7f}, {1.0f, 1.0f}, {kPi, kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        cam->SetFOV(0, c.set);
        EXPECT_FLOAT_EQ(Float(cam_fov_internal), c.stored);
    }
}

TEST_F(CameraFixture, ANewCameraKeepsTheDefaultFovWhateverItsFilmGate) {
    // Set before the camera is made, because a new camera takes its film gate from the render
    // settings. Writing the gate later keeps the focal length and moves the FOV, which must not
    // happen during creation.
    SetRendApertureWidth(24.0f);
    OCam* other = NewCamera();
    EXPECT_FLOAT_EQ(other->pblock->GetFloat(cam_filmgate), 24.0f);
    EXPECT_FLOAT_EQ(other->pblock->GetFloat(cam_fov_internal), kPi / 4);
    EXPECT_TRUE(other->Armed());
    other->DeleteMe();
}

TEST_F(CameraFixture, NearDistancesStayAtMostTheFarOnes) {
    struct Case {
        const char* what;
        ParamID set;
        float value;
        ParamID other;
        float otherAfter;
    };
    // The value just set wins and its partner gives way: near 2000 pushes far from 1000 up to
    // 2000, far 0.5 pulls near down to 0.5. When the order already holds, the partner keeps its
    // value.
    const Case cases[] = {
        {"near clip beyond far raises far", cam_clip_near, 2000.0f, cam_clip_far, 2000.0f},
        {"far clip below near lowers near", cam_clip_far, 0.5f, cam_clip_near, 0.5f},
        {"near clip below far keeps far", cam_clip_near, 0.5f, cam_clip_far, 1000.0f},
        {"near range beyond far raises far", cam_range_near, 1500.0f, cam_range_far, 1500.0f},
        {"far range below near lowers near", cam_range_far, 0.0f, cam_range_near, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new camera for each case, so that a case does not start from distances moved by the
        // one before.
        OCam* fresh = NewCamera();
        fresh->pblock->SetValue(c.set, 0, c.value);
        EXPECT_FLOAT_EQ(fresh->pblock->GetFloat(c.set), c.value);
        EXPECT_FLOAT_EQ(fresh->pblock->GetFloat(c.other), c.otherAfter);
        fresh->DeleteMe();
    }
    // Near starts from a value set here, so the drop from 30 to 20 is a real change and not a
    // default that happened to fit.
    cam->pblock->SetValue(cam_range_near, 0, 30.0f);
    cam->pblock->SetValue(cam_range_far, 0, 20.0f);
    EXPECT_FLOAT_EQ(Float(cam_range_near), 20.0f);
}

TEST_F(CameraFixture, HalfATurnOfFovSwitchesTheFocalLengthAndFilmGateSpinnersOff) {
    cam->BeginEditParams(CommandPanelInterface(), 0);
    // The map exists while the rollout is open, so it is fetched after BeginEditParams.
    IParamMap2* map = Block()->GetMap();
    ASSERT_NE(map, nullptr);
    // Looks the spinner up and releases it on each call, so no control pointer is kept across the
    // changes of FOV.
    auto enabled = [&](int spinId) {
        ISpinnerControl* s = GetISpinner(GetDlgItem(map->GetHWnd(), spinId));
        BOOL on = s ? s->IsEnabled() : -1;
        ReleaseISpinner(s);
        return on;
    };
    EXPECT_TRUE(enabled(IDC_FOCAL_SPIN));
    EXPECT_TRUE(enabled(IDC_FILMGATE_SPIN));
    // At 180 degrees the tangent of the half angle has no bound and the focal length falls to
    // zero, so neither it nor the gate can describe the view.
    cam->SetFOV(0, DegToRad(180.0f));
    EXPECT_FALSE(enabled(IDC_FOCAL_SPIN));
    EXPECT_FALSE(enabled(IDC_FILMGATE_SPIN));
    // The FOV's own spinner stays on, as it is the user's way back below half a turn.
    EXPECT_TRUE(enabled(IDC_FOV_SPIN));
    cam->SetFOV(0, DegToRad(179.0f));
    EXPECT_TRUE(enabled(IDC_FOCAL_SPIN));
    EXPECT_TRUE(enabled(IDC_FILMGATE_SPIN));
    cam->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
}

TEST_F(CameraFixture, TheDerivedValuesShowTheKeysOfWhatTheyComeFrom) {
    const TimeValue key = 10 * GetTicksPerFrame();
    // With animation on, a value set at a time becomes a key there. The keys go on the two stored
    // parameters, not on the derived ones asked about below.
    AnimateOn();
    Block()->SetValue(cam_fov_internal, key, 1.0f);
    Block()->SetValue(cam_target_distance_internal, key, 300.0f);
    AnimateOff();
    for (ParamID id : {cam_fov, cam_focal_length}) {
        EXPECT_TRUE(Block()->KeyFrameAtTime(id, key));
        // One tick later there is no key, so the time has to match exactly.
        EXPECT_FALSE(Block()->KeyFrameAtTime(id, key + 1));
    }
    // A target camera's distance has no keys of its own; a free camera's is its parameter's.
    EXPECT_FALSE(Block()->KeyFrameAtTime(cam_target_distance, key));
    Block()->SetValue(cam_type, 0, int(ocam_free));
    EXPECT_TRUE(Block()->KeyFrameAtTime(cam_target_distance, key));
    EXPECT_FALSE(Block()->KeyFrameAtTime(cam_target_distance, key + 1));
}

TEST_F(CameraFixture, AChangedRenderApertureShowsTheFovControlsAgain) {
    cam->BeginEditParams(CommandPanelInterface(), 0);
    HWND rollout = Block()->GetMap()->GetHWnd();
    auto text = [&](int id) {
        char s[32] = "";
        GetWindowTextA(GetDlgItem(rollout, id), s, sizeof s);
        return std::string(s);
    };
    EXPECT_EQ(text(IDC_FOV_EDIT), "45.0");
    // A changed image size does not reach the rollout by itself here: the test calls
    // RenderApertureChanged after it, and the text is read after that.
    SetRendImageSize(480, 480);
    Block()->SetValue(cam_fov_type, 0, int(fov_vertical));
    cam->RenderApertureChanged(0);
    EXPECT_EQ(text(IDC_FOV_EDIT), "45.0") << "a square image shows the same vertical angle";
    // The stored horizontal angle stays 45 degrees. Twice the width for the same height halves the
    // vertical tangent, from 0.4142 to 0.2071.
    SetRendImageSize(960, 480);
    cam->RenderApertureChanged(0);
    EXPECT_EQ(text(IDC_FOV_EDIT), "23.402"); // 2 atan(tan(22.5 degrees) / 2)
    cam->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
}

} // namespace
