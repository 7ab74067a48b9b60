// The camera object: its descriptor, names, references and sub-anims, its lens from the
// registry, the host camera operations, the evaluation that hands the lens its settings, the
// clone, changing the lens, and editing in the command panel.
#include <cmath>
#include <string>
#include <vector>
#include "camera_fixture.h"
#include "camera_mesh.h"
#include "host/iparamm2.h"
#include "host/objparam.h"
#include "host/testing/animate.h"
#include "host/testing/dialogs.h"
#include "host/testing/refholder.h"
#include "host/testing/scriptrun.h"
#include "lens_registry.h"
#include "ostrelcore/testing.h"
#include "support/ostrelengine.h"

namespace {

TEST_F(CameraTest, TheDescriptorMakesTargetCameras) {
    // Scenes find a plug-in class by its superclass and class ids, so these numbers have to stay
    // as they are for saved cameras to load.
    ClassDesc2* cd = GetOCamDesc();
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "OCam");
    EXPECT_EQ(cd->SuperClassID(), 0x20u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x399ee5f2, 0x584a71a8));
    EXPECT_STREQ(cd->Category(), "Ostrel t/q");
    EXPECT_STREQ(cd->InternalName(), "OCam");
    EXPECT_EQ(cd->HInstance(), GetModuleHandleA(nullptr));
    auto* qm = dynamic_cast<QMClassDesc2*>(cd);
    ASSERT_NE(qm, nullptr);
    EXPECT_FLOAT_EQ(qm->GetVersion(), 1.0f);
    EXPECT_FALSE(qm->GetOwnerNotice().isNull());
    // Create returns a void pointer, which may be cast back just to the type it was made from,
    // here Animatable. The dynamic_cast then finds the OCam and adjusts the pointer if the bases
    // need it.
    auto* anim = static_cast<Animatable*>(cd->Create(FALSE));
    auto* made = dynamic_cast<OCam*>(anim);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Type(), ocam_target);
    EXPECT_EQ(made->SuperClassID(), CAMERA_CLASS_ID);
    made->DeleteMe();
}

TEST_F(CameraFixture, NamesAreTheTypes) {
    TSTR name;
    cam->InitNodeName(name);
    EXPECT_EQ(name, TSTR("OCam"));
    cam->GetClassName(name);
    EXPECT_EQ(name, TSTR("OCam"));
    const char* const names[] = {"Free OCam", "Target OCam", "Parallel OCam"};
    // The loop counter is both the stored type and the index into names, so the order of the names
    // has to follow the type values: 1 is "Target OCam".
    for (int type = 0; type < 3; ++type) {
        Block()->SetValue(cam_type, 0, type);
        EXPECT_STREQ(cam->GetObjectName(), names[type]);
        EXPECT_EQ(cam->Type(), type);
    }
    // A type beyond the three known ones gives an empty name, not a read past the end of the
    // names.
    Block()->SetValue(cam_type, 0, 7);
    EXPECT_STREQ(cam->GetObjectName(), "");
}

TEST_F(CameraFixture, ReferencesSubAnimsAndTheBlock) {
    ASSERT_EQ(cam->NumRefs(), 3);
    ReferenceTarget* hook = cam->GetReference(OCAM_HOOK_REF);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ClassID(), OSTREL_HOOK_CLASS_ID);
    EXPECT_EQ(cam->GetReference(OCAM_PBLOCK_REF), Block());
    EXPECT_EQ(cam->GetReference(OCAM_LENS_REF), cam->GetLens());
    ASSERT_EQ(cam->NumSubs(), 3);
    const char* const subNames[] = {"Ostrel hook", "OCam Parameters", "Lens"};
    // Sub-anims and references share one numbering: 0 is the hook, 1 the parameter block, 2 the
    // lens. Reordering the references would move the names and SubNumToRefNum with them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cam->SubAnimName(i), TSTR(subNames[i]));
        EXPECT_EQ(cam->SubAnim(i), cam->GetReference(i));
        EXPECT_EQ(cam->SubNumToRefNum(i), i);
    }
    EXPECT_EQ(cam->NumParamBlocks(), 1);
    EXPECT_EQ(cam->GetParamBlock(0), Block());
    // An index or id without a block gives null, so callers can probe for blocks without asking
    // for the count first.
    EXPECT_EQ(cam->GetParamBlock(1), nullptr);
    EXPECT_EQ(cam->GetParamBlockByID(0), Block());
    EXPECT_EQ(cam->GetParamBlockByID(1), nullptr);
    EXPECT_EQ(cam->GetProperty(0x1fd169e5), 1);
    EXPECT_EQ(cam->GetProperty(0x449d49b2), 0);
}

TEST_F(CameraFixture, ANewCameraLooksThroughTheEnginesLens) {
    ILensBase* lens = cam->GetLens();
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->GetTypeID(), 0);
    EXPECT_EQ(lens->ClassID(), GetTestEngineLensDesc()->ClassID());
    EXPECT_EQ(static_cast<TestEngineLens*>(lens)->Camera(), cam);
    // The engine sees the camera through the IOCam base, and both views have to give the same lens
    // pointer.
    IOCam* engineView = cam;
    EXPECT_EQ(engineView->GetLens(), lens);
}

TEST_F(CameraTest, WithoutTheEnginesLensACameraRunsWithoutOne) {
    // Removing the DLL's classes takes the engine's lens out of the class directory, and the
    // panorama alone is put back under the same number. The registry has to be rebuilt after that,
    // and the camera made after the rebuild, since it takes its lens from the registry when it is
    // created.
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(3701);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetPanoLensDesc(), 3701);
    LensRegistry::Build();
    OCam* cam = NewCamera();
    EXPECT_EQ(cam->GetLens(), nullptr);
    CameraState cs;
    Interval valid = FOREVER;
    EXPECT_EQ(cam->EvalCameraState(0, valid, &cs), REF_SUCCEED);
    // Evaluation still succeeds without a lens, and the field of view is a quarter of pi, 45
    // degrees.
    EXPECT_FLOAT_EQ(cs.fov, kPi / 4);
    EXPECT_EQ(cam->ObjectValidity(0), FOREVER);
    // No class has type 17. The number is stored in the block all the same while the lens stays
    // null, so the two can differ.
    cam->SetLensType(17);
    EXPECT_EQ(cam->GetLens(), nullptr);
    EXPECT_EQ(cam->pblock->GetInt(cam_lens_type), 17);
    // A type that the registry does know gives a lens even to a camera that had none.
    cam->SetLensType(4);
    ASSERT_NE(cam->GetLens(), nullptr);
    EXPECT_EQ(cam->GetLens()->GetTypeID(), 4);
    cam->DeleteMe();
}

TEST_F(CameraFixture, TheStateIsTheBlocksAndTheLensGetsTheDepthOfField) {
    // The panorama lens keeps the depth of field and FOV it is handed, so its getters show what
    // the evaluation passed on.
    cam->SetLensType(4);
    ILensBase* lens = cam->GetLens();
    ASSERT_NE(lens, nullptr);
    Block()->SetValue(cam_ortho_on, 0, TRUE);
    Block()->SetValue(cam_display_horizon_on, 0, TRUE);
    Block()->SetValue(cam_clip_on, 0, TRUE);
    Block()->SetValue(cam_clip_near, 0, 2.0f);
    Block()->SetValue(cam_clip_far, 0, 500.0f);
    Block()->SetValue(cam_range_near, 0, 10.0f);
    Block()->SetValue(cam_range_far, 0, 90.0f);
    Block()->SetValue(cam_dof_on, 0, TRUE);
    Block()->SetValue(cam_dof_focus_distance, 0, 300.0f);
    Block()->SetValue(cam_dof_fstop, 0, 5.6f);
    cam->SetFOV(0, 1.25f);
    CameraState cs;
    // Evaluation narrows the interval it is given, so it has to start as FOREVER.
    Interval valid = FOREVER;
    ASSERT_EQ(cam->EvalCameraState(0, valid, &cs), REF_SUCCEED);
    EXPECT_TRUE(cs.isOrtho);
    EXPECT_FLOAT_EQ(cs.fov, 1.25f);
    EXPECT_FLOAT_EQ(cs.tdist, cam->GetTDist(0, valid));
    EXPECT_TRUE(cs.horzLine);
    EXPECT_EQ(cs.manualClip, 1);
    EXPECT_FLOAT_EQ(cs.hither, 2.0f);
    EXPECT_FLOAT_EQ(cs.yon, 500.0f);
    EXPECT_FLOAT_EQ(cs.nearRange, 10.0f);
    EXPECT_FLOAT_EQ(cs.farRange, 90.0f);
    EXPECT_EQ(lens->GetDOF(), 1);
    EXPECT_FLOAT_EQ(lens->GetFocusDistance(), 300.0f);
    EXPECT_FLOAT_EQ(lens->GetFStop(), 5.6f);
    // Nothing here sets the lens's FOV directly. It can equal 1.25 just because evaluating the
    // camera updated the lens.
    EXPECT_FLOAT_EQ(lens->GetFOV(), 1.25f) << "the update pulled the camera's FOV";

    // Depth of field off: the lens hears that, and keeps the distance and stop it had.
    Block()->SetValue(cam_dof_on, 0, FALSE);
    // The distance in the block changes while depth of field is off. The lens still reporting 300
    // and not 50 shows that the distance is not passed on in that state.
    Block()->SetValue(cam_dof_focus_distance, 0, 50.0f);
    cam->EvalCameraState(0, valid, &cs);
    EXPECT_EQ(lens->GetDOF(), 0);
    EXPECT_FLOAT_EQ(lens->GetFocusDistance(), 300.0f);
}

TEST_F(CameraFixture, AnAnimatedFovReachesThePanoramaAtEachTime) {
    cam->SetLensType(4);
    const TimeValue t1 = 10 * GetTicksPerFrame(), t2 = 30 * GetTicksPerFrame();
    // With Animate on, SetFOV stores a key at the given time; with it off, the second call would
    // overwrite the first value.
    AnimateOn();
    cam->SetFOV(t1, 1.0f);
    cam->SetFOV(t2, 2.0f);
    AnimateOff();
    CameraState cs;
    for (auto [t, fov] : {std::pair{t1, 1.0f}, std::pair{t2, 2.0f}}) {
        SCOPED_TRACE(t);
        // The interval is renewed for each time. One left narrowed by the first pass would satisfy
        // the FOREVER check below without the second evaluation doing anything.
        Interval valid = FOREVER;
        cam->EvalCameraState(t, valid, &cs);
        EXPECT_FLOAT_EQ(cam->GetLens()->GetFOV(), fov);
        EXPECT_FLOAT_EQ(cs.fov, fov);
        EXPECT_FALSE(valid == FOREVER) << "an animated FOV holds for less";
    }
}

TEST_F(CameraFixture, ObjectValidityNarrowsByTheAnimatedDistancesAndUpdatesTheLens) {
    auto* lens = static_cast<TestEngineLens*>(cam->GetLens());
    // Creating the camera may already have updated the lens, so the test counts from here and
    // expects one more update for one call to ObjectValidity.
    int updates = lens->updates;
    EXPECT_EQ(cam->ObjectValidity(0), FOREVER);
    EXPECT_EQ(lens->updates, updates + 1);
    AnimateOn();
    Block()->SetValue(cam_clip_far, 100 * GetTicksPerFrame(), 5000.0f);
    AnimateOff();
    // Frame 50 lies before the key at frame 100, where the far clip is still changing. The
    // validity has to contain the time asked for and yet be shorter than FOREVER.
    Interval valid = cam->ObjectValidity(50 * GetTicksPerFrame());
    EXPECT_TRUE(valid.InInterval(50 * GetTicksPerFrame()));
    EXPECT_FALSE(valid == FOREVER);
}

TEST_F(CameraFixture, HostCameraOperationsServeTheBlock) {
    Interval valid = FOREVER;
    cam->SetClipDist(0, CAM_HITHER_CLIP, 3.0f);
    cam->SetClipDist(0, CAM_YON_CLIP, 300.0f);
    EXPECT_FLOAT_EQ(Float(cam_clip_near), 3.0f);
    EXPECT_FLOAT_EQ(Float(cam_clip_far), 300.0f);
    // A clip distance of 0 is raised to 1e-6, so the near plane never sits on the camera itself.
    cam->SetClipDist(0, CAM_HITHER_CLIP, 0.0f);
    EXPECT_FLOAT_EQ(cam->GetClipDist(0, CAM_HITHER_CLIP, valid), 1e-6f) << "held at the smallest clip";
    cam->SetEnvRange(0, ENV_NEAR_RANGE, 4.0f);
    cam->SetEnvRange(0, ENV_FAR_RANGE, 40.0f);
    EXPECT_FLOAT_EQ(cam->GetEnvRange(0, ENV_NEAR_RANGE, valid), 4.0f);
    EXPECT_FLOAT_EQ(cam->GetEnvRange(0, ENV_FAR_RANGE, valid), 40.0f);

    // Pairs a block parameter with the setter and getter that should serve it, as member pointers
    // so that one loop can test them all.
    struct Switch {
        ParamID id;
        void (OCam::*set)(int);
        int (OCam::*get)();
    };
    const Switch switches[] = {
        {cam_clip_on, &OCam::SetManualClip, &OCam::GetManualClip},
        {cam_display_cone_show_on, &OCam::SetConeState, &OCam::GetConeState},
        {cam_display_horizon_on, &OCam::SetHorzLineState, &OCam::GetHorzLineState},
        {cam_fov_type, &OCam::SetFOVType, &OCam::GetFOVType},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(Block()->GetParamDef(s.id).int_name.data());
        (cam->*s.set)(1);
        // The block is read directly as well as through the getter. A setter and getter that
        // shared a field outside the block would otherwise pass.
        EXPECT_EQ(Block()->GetInt(s.id), 1);
        EXPECT_EQ((cam->*s.get)(), 1);
        (cam->*s.set)(0);
        EXPECT_EQ((cam->*s.get)(), 0);
    }
    cam->SetEnvDisplay(TRUE);
    EXPECT_EQ(Block()->GetInt(cam_range_show_on), 1);
    EXPECT_TRUE(cam->GetEnvDisplay());
    cam->SetOrtho(TRUE);
    EXPECT_TRUE(cam->IsOrtho());
    // A negative angle is accepted by the call but brought above zero before it can be read back.
    cam->SetFOV(0, -2.0f);
    EXPECT_GT(cam->GetFOV(0, valid), 0.0f);
    EXPECT_TRUE(cam->SetFOVControl(nullptr));
    EXPECT_EQ(cam->GetFOVControl(), nullptr);
    cam->Enable(1);
    EXPECT_EQ(cam->enabled, 1);
    cam->SetExtendedDisplay(6);
    EXPECT_EQ(cam->extDispFlags, 6);
    // The new camera has the type asked for and belongs to the caller, who has to delete it.
    GenCamera* other = cam->NewCamera(ocam_parallel);
    ASSERT_NE(dynamic_cast<OCam*>(other), nullptr);
    EXPECT_EQ(other->Type(), ocam_parallel);
    other->DeleteMe();
}

TEST_F(CameraFixture, ChangedDistancesReachTheDependents) {
    TestRefHolder holder;
    holder.ReplaceReference(0, cam);
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types, and the braced list could not be deduced.
    for (auto change : {+[](OCam* c) { c->SetClipDist(0, CAM_YON_CLIP, 50.0f); },
                        +[](OCam* c) { c->SetEnvRange(0, ENV_FAR_RANGE, 50.0f); }}) {
        // Messages from the previous step are dropped so that the change heard below comes from
        // this call.
        holder.messages.clear();
        change(cam);
        EXPECT_TRUE(holder.Heard(REFMSG_CHANGE));
    }
    holder.DeleteAllRefsFromMe(); // the camera's last dependent: it goes with it
    cam = nullptr;
}

TEST_F(CameraFixture, ACloneCopiesTheBlockTheLensAndTheSwitchButTakesTheCachedMesh) {
    cam->SetLensType(4);
    // A value in the lens's own block tells a cloned lens from a freshly made one of the same
    // type.
    cam->GetLens()->GetParamBlock(0)->SetValue(al_aspect, 0, 3.0f);
    Block()->SetValue(cam_type, 0, int(ocam_parallel));
    Block()->SetValue(cam_clip_far, 0, 77.0f);
    cam->enabled = 1;
    // The camera's own mesh is made different from the 60-vertex cached one, so the check at the
    // end can tell which of the two the copy holds.
    cam->mesh.setNumVerts(3);
    cam->mesh.setNumFaces(1);
    DefaultRemapDir remap;
    auto* copy = static_cast<OCam*>(static_cast<ReferenceTarget*>(remap.CloneRef(cam)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Type(), ocam_parallel);
    // The copy needs a block and a lens of its own; sharing either would let an edit of one camera
    // change the other.
    EXPECT_NE(copy->pblock, Block());
    EXPECT_FLOAT_EQ(copy->pblock->GetFloat(cam_clip_far), 77.0f);
    ASSERT_NE(copy->GetLens(), nullptr);
    EXPECT_NE(copy->GetLens(), cam->GetLens());
    EXPECT_EQ(copy->GetLens()->GetTypeID(), 4);
    EXPECT_FLOAT_EQ(copy->GetLens()->GetParamBlock(0)->GetFloat(al_aspect), 3.0f);
    // A lens cloned with its old link would go on reading its settings from the source camera.
    EXPECT_EQ(static_cast<MaxPanoLens*>(copy->GetLens())->Camera(), copy);
    EXPECT_EQ(copy->enabled, 1);
    EXPECT_EQ(copy->mesh.getNumVerts(), 60) << "the cached mesh, not the camera's own";
    copy->DeleteMe();
}

TEST_F(CameraFixture, ANewLensTypeClosesTheDialogAndReplacesTheLens) {
    cam->SetLensType(4);
    auto* pano = static_cast<MaxPanoLens*>(cam->GetLens());
    pano->OpenDialog();
    // The window handle is kept because the lens, and with it the pano pointer, may be gone once
    // the type changes. IsWindow can still be asked about the handle afterwards.
    HWND dialog = pano->DialogWindow();
    ASSERT_NE(dialog, nullptr);
    TestRefHolder holder;
    holder.ReplaceReference(0, cam);
    cam->SetLensType(2);
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_NE(cam->GetLens(), nullptr);
    EXPECT_EQ(cam->GetLens()->ClassID(), SPHERE_LENS_CLASS_ID);
    EXPECT_EQ(Block()->GetInt(cam_lens_type), 2);
    // Replacing the lens swaps a whole branch of sub-anims, so dependents have to hear of a
    // structure change and not just of a new value.
    EXPECT_TRUE(holder.Heard(REFMSG_SUBANIM_STRUCTURE_CHANGED));
    holder.DeleteAllRefsFromMe(); // the camera's last dependent: it goes with it
    cam = nullptr;
}

TEST_F(CameraFixture, EditingAddsTheRolloutAndTheAboutAndEndsWithTheScriptLine) {
    // The list of script lines outlives a single test, so it is emptied first; the exact
    // comparison below depends on it.
    ClearScriptLinesRun();
    IObjParam* ip = CommandPanelInterface();
    cam->BeginEditParams(ip, BEGIN_EDIT_CREATE);
    EXPECT_TRUE(OCam::EditingInCreateMode());
    ASSERT_NE(Block()->GetMap(), nullptr);
    std::vector<std::string> record = ostrel_testing::EngineRecord();
    ASSERT_FALSE(record.empty());
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // entry begins with this text.
    EXPECT_EQ(record.back().rfind("AddCreateAbout(", 0), 0u) << record.back();

    cam->SetLensType(5);
    cam->GetLens()->OpenDialog();
    HWND dialog = static_cast<MaxEnvMapperLens*>(cam->GetLens())->DialogWindow();
    ASSERT_NE(dialog, nullptr);
    // The owner is the top-level window above the rollout, not the rollout itself, since a child
    // window cannot own another window.
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), GetAncestor(Block()->GetMap()->GetHWnd(), GA_ROOT))
        << "owned by the window of the camera's rollout";
    // Preserve view is switched on here so that the 0 read after the editing shows that ending it
    // switched it off.
    Block()->SetValue(cam_preserve_view, 0, TRUE);

    // Ending the editing has to undo all of it: preserve view, the lens's dialog, the rollout, the
    // about box, and the script's own window through the one line it runs.
    cam->EndEditParams(ip, END_EDIT_REMOVEUI);
    EXPECT_EQ(Block()->GetInt(cam_preserve_view), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Block()->GetMap(), nullptr);
    EXPECT_EQ(ostrel_testing::EngineRecord().back(), "RemoveCreateAbout()");
    EXPECT_EQ(ScriptLinesRun(), std::vector<std::string>{"OTS_cw.closeInterface()"});

    // The creation flag is static and so shared by all cameras. Beginning again without
    // BEGIN_EDIT_CREATE has to clear what the first call set.
    cam->BeginEditParams(ip, 0);
    EXPECT_FALSE(OCam::EditingInCreateMode());
    cam->EndEditParams(ip, END_EDIT_REMOVEUI);
    // The second end of editing may leave script lines too, and they should not reach the next
    // test.
    ClearScriptLinesRun();
}

} // namespace
