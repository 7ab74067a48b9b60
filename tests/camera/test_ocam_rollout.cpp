// The camera's rollout by the messages its controls send: the camera type and lens lists, the
// lens settings button, the script button, loading and resetting the body mesh, the FOV-type
// fly-off and the preserve-view button, and what creation mode locks.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "camera_fixture.h"
#include "camera_mesh.h"
#include "host/control.h"
#include "host/macrorec.h"
#include "host/objparam.h"
#include "host/testing/animate.h"
#include "host/testing/custcont.h"
#include "host/testing/dialogs.h"
#include "host/testing/filedlg.h"
#include "host/testing/hold.h"
#include "host/testing/refholder.h"
#include "host/testing/rendersettings.h"
#include "host/testing/scene.h"
#include "host/testing/scriptrun.h"
#include "lens_registry.h"
#include "ocam_file.h"
#include "ocam_rollout.h"
#include "resource.h"
#include "tests/common/rollout_actions.h"
#include "tests/common/rollout_controls.h"

namespace {

// A lens of the engine that looks orthographically (type id 9), so that the rollout has one to
// copy into "ortho_on".
class OrthoLens : public TestEngineLens {
public:
    int GetTypeID() override { return 9; }
    BOOL IsOrthographic() override { return TRUE; }
    // The body has to wait until after OrthoLensDesc, because it returns the address of that
    // descriptor's one object.
    ClassDesc* GetLensClassDesc() override;
};

class OrthoLensDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // The cast to Animatable matters because callers turn the void pointer back into an
    // Animatable. Returning the OrthoLens pointer directly could give them a wrong address if the
    // bases do not start at the same place.
    void* Create(BOOL) override { return static_cast<Animatable*>(new OrthoLens); }
    const char* ClassName() override { return "Orthographic"; }
    SClass_ID SuperClassID() override { return LENS_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e57ca00, 0x2); }
    const char* Category() override { return kLensCategory; }
};

// The class directory is given this object's address, so it has static storage and outlives the
// tests that register it.
OrthoLensDesc orthoLensDesc;
ClassDesc* OrthoLens::GetLensClassDesc() { return &orthoLensDesc; }

std::vector<std::string> ComboTexts(HWND combo) {
    std::vector<std::string> texts;
    // A failing message returns CB_ERR, which is -1; the loop then never runs and the list comes
    // back empty.
    int n = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so entries have to fit in 127
        // characters and the terminator. The buffer starts empty so that a failed read adds an
        // empty text.
        char text[128] = "";
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// Hears the changes of a block and notes, for each, whether the macro recorder records and
// whether a change sets keys.
class ChangeSpy : public ReferenceMaker {
public:
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return ref; }
    void SetReference(int, RefTargetHandle t) override { ref = t; }
    // The recorder and the Animate state are sampled while the message is being delivered. Code
    // that switches them off for a moment has restored them by the time it returns, so a later
    // look would miss it.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
        if (m == REFMSG_CHANGE)
            changes.push_back({GetCOREInterface()->GetMacroRecorder()->Enabled() != FALSE, Animating() != FALSE});
        return REF_SUCCEED;
    }
    struct Change {
        bool recording, animating;
    };
    RefTargetHandle ref = nullptr;
    std::vector<Change> changes;
};

// Gives -1, CB_ERR, when nothing is selected, which matches no entry.
int ComboSelection(HWND combo) { return int(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

// A camera of the type in the node "Cam01", its rollout open in the command panel.
class RolloutTest : public CameraTest {
protected:
    // The order matters: the class has to be in the directory before the registry is built, and
    // the registry built before the camera is made and the rollout lists its lenses.
    void SetUp() override {
        CameraTest::SetUp();
        GetCOREInterface()->GetDllDir().ClassDir().AddClass(&orthoLensDesc, 3701);
        LensRegistry::Build();
        ClearScriptLinesRun();
        cam = NewCamera(ocam_free);
        node = scene.Add("Cam01");
        node->SetObjectRef(cam);
    }
    // Editing ends first, because Close still calls the camera. The target node exists just when a
    // test left the camera targeted, so it is looked up by name; the base class is torn down last.
    void TearDown() override {
        Close();
        if (INode* target = GetCOREInterface()->GetINodeByName("Cam01.Target"))
            GetCOREInterface()->DeleteNode(target, FALSE);
        cam->DeleteMe();
        ClearScriptLinesRun();
        CameraTest::TearDown();
    }
    void Open(ULONG flags = 0) {
        cam->BeginEditParams(CommandPanelInterface(), flags);
        // Set before the assertions, so that Close still ends the editing if one of them fails and
        // leaves this function early.
        open = true;
        IParamMap2* map = cam->pblock->GetMap();
        ASSERT_NE(map, nullptr);
        dialog = map->GetHWnd();
        ASSERT_NE(dialog, nullptr);
    }
    void Close() {
        // Tests may close the rollout themselves and TearDown closes it again, so the second call
        // has to do nothing.
        if (!open) return;
        cam->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
        open = false;
        dialog = nullptr;
    }
    HWND Item(int id) { return GetDlgItem(dialog, id); }
    // The list is ordered by the registry and not by type id, so a type has to be turned into its
    // position before it can be chosen or compared.
    int LensEntry(int type) { return LensRegistry::IndexOfType(type); }
    // Holds the FOV-type button until its fly-off opens and lets go over entry.
    void ChooseFovType(int entry) {
        HWND b = Item(IDC_FOV_TYPE);
        RECT rc;
        GetClientRect(b, &rc);
        SendMouse(b, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
        // Sending the timer message directly opens the fly-off at once, without a real wait.
        SendMessageA(b, WM_TIMER, 1, 0); // the hold's time-out
        // Aims at the middle of the entry in the button's own coordinates: with a button 20 pixels
        // high, entry 0 is at 10, entry 1 at 30 and entry 2 at 50. The last two lie below the
        // button.
        int y = rc.bottom * entry + rc.bottom / 2; // the strip opens downwards from the button
        SendMouse(b, WM_MOUSEMOVE, rc.right / 2, y, MK_LBUTTON);
        SendMouse(b, WM_LBUTTONUP, rc.right / 2, y);
    }

    TestNodeScene scene;
    OCam* cam = nullptr;
    INode* node = nullptr;
    HWND dialog = nullptr;
    bool open = false;
};

TEST_F(RolloutTest, TheBlockNamesTheProcedure) { EXPECT_EQ(cam->pblock->GetDesc()->dlgProc, &theOCamDlgProc); }

TEST_F(RolloutTest, OpeningFillsTheListsAndDressesTheButtons) {
    // Set before opening, so the fly-off can show the diagonal entry just by reading the block as
    // the rollout opens.
    cam->pblock->SetValue(cam_fov_type, 0, int(fov_diagonal));
    Open();
    // The list offers two of the three camera types; the parallel one is absent.
    EXPECT_EQ(ComboTexts(Item(IDC_CAM_TYPE)), (std::vector<std::string>{"Free OCam", "Target OCam"}));
    EXPECT_EQ(ComboSelection(Item(IDC_CAM_TYPE)), int(ocam_free));
    std::vector<std::string> lenses;
    // The expected names are read in registry order, which also confirms what LensEntry relies on:
    // a registry index is a position in this list.
    for (int i = 0; i < LensRegistry::Count(); ++i)
        lenses.push_back(LensRegistry::NameAt(i));
    EXPECT_EQ(ComboTexts(Item(IDC_LENS_TYPE)), lenses);
    EXPECT_EQ(ComboSelection(Item(IDC_LENS_TYPE)), LensEntry(0));

    ICustButton* fly = GetICustButton(Item(IDC_FOV_TYPE));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->GetCurFlyOff(), int(fov_diagonal));
    ReleaseICustButton(fly);
    CustButtonImageSet images = CustButtonImages(Item(IDC_FOV_TYPE));
    ASSERT_NE(images.list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images.list), 3);
    int w = 0, h = 0;
    ImageList_GetIconSize(images.list, &w, &h);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 14);

    ICustButton* preserve = GetICustButton(Item(IDC_PRESERVE_VIEW));
    ASSERT_NE(preserve, nullptr);
    // A COLORREF holds red in its lowest byte, so 0xFFFF is full red and green without blue:
    // yellow.
    EXPECT_EQ(preserve->GetHighlightColor(), COLORREF(0xFFFF));
    ReleaseICustButton(preserve);
    // The engine's lens has no settings of its own.
    EXPECT_FALSE(ControlEnabled(Item(IDC_LENS_SETTINGS)));
    EXPECT_TRUE(ControlEnabled(Item(IDC_CAM_TYPE)));
    EXPECT_TRUE(ControlEnabled(Item(IDC_LENS_TYPE)));
    EXPECT_TRUE(ControlEnabled(Item(IDC_FOCAL_SCRIPT)));
}

TEST_F(RolloutTest, CreationModeLocksTheListsTheScriptAndTheLensSettings) {
    // Without a lens that has a dialog the settings button would be off in both passes, and the
    // lock would go unseen.
    cam->SetLensType(4); // the panorama has a dialog
    // Creation mode comes first, so the second pass also shows that its lock does not carry over
    // to the next opening.
    for (ULONG flags : {ULONG(BEGIN_EDIT_CREATE), ULONG(0)}) {
        SCOPED_TRACE(flags);
        Open(flags);
        bool unlocked = flags == 0;
        EXPECT_EQ(ControlEnabled(Item(IDC_CAM_TYPE)), unlocked);
        EXPECT_EQ(ControlEnabled(Item(IDC_LENS_TYPE)), unlocked);
        EXPECT_EQ(ControlEnabled(Item(IDC_FOCAL_SCRIPT)), unlocked);
        EXPECT_EQ(ControlEnabled(Item(IDC_LENS_SETTINGS)), unlocked);
        Close();
    }
}

TEST_F(RolloutTest, TheLensSettingsAreOffForALensWithoutADialog) {
    Open();
    // The button is first seen enabled, so its later state has to come from the refresh after the
    // lens is swapped.
    ChooseEntry(Item(IDC_LENS_TYPE), LensEntry(4));
    EXPECT_TRUE(ControlEnabled(Item(IDC_LENS_SETTINGS)));
    // The cylindrical lens is no class of the list; a camera can still have one.
    cam->ReplaceReference(OCAM_LENS_REF, static_cast<ReferenceTarget*>(
                                             static_cast<Animatable*>(GetCylinLensDesc()->Create(FALSE))));
    ASSERT_FALSE(cam->GetLens()->HasDialog());
    GetCOREInterface()->SetTime(GetTicksPerFrame()); // the panel refreshes its rollouts
    EXPECT_FALSE(ControlEnabled(Item(IDC_LENS_SETTINGS)));
    // The time belongs to the host and not to this fixture, so it is put back for the tests that
    // follow.
    GetCOREInterface()->SetTime(0);
}

TEST_F(RolloutTest, TheTypeListChangesTheCameraTypeInOneUndoStep) {
    Open();
    // The list's positions equal the type values, so the type can be used as the entry without a
    // lookup.
    ChooseEntry(Item(IDC_CAM_TYPE), int(ocam_target));
    EXPECT_EQ(cam->Type(), int(ocam_target));
    EXPECT_NE(node->GetTarget(), nullptr);
    // Changing the type also creates a target node, yet one undo has to take back both.
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oCam Type Change"));
    // The type it has already: nothing happens.
    ChooseEntry(Item(IDC_CAM_TYPE), int(ocam_target));
    // Choosing the current type must not leave an empty step for the user to undo.
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    ChooseEntry(Item(IDC_CAM_TYPE), int(ocam_free));
    EXPECT_EQ(cam->Type(), int(ocam_free));
    EXPECT_EQ(node->GetTarget(), nullptr);
}

TEST_F(RolloutTest, TheLensListReplacesTheLensAndCopiesItsOrthographicView) {
    Open();
    struct Case {
        int type;
        BOOL ortho;
    };
    // Type 9 comes twice so that the panorama and the engine's lens each follow an orthographic
    // one. The flag then has to be cleared as well as set.
    for (Case c : {Case{9, TRUE}, Case{4, FALSE}, Case{9, TRUE}, Case{0, FALSE}}) {
        SCOPED_TRACE(c.type);
        ChooseEntry(Item(IDC_LENS_TYPE), LensEntry(c.type));
        ASSERT_NE(cam->GetLens(), nullptr);
        EXPECT_EQ(cam->GetLens()->GetTypeID(), c.type);
        EXPECT_EQ(cam->pblock->GetInt(cam_lens_type, 0), c.type);
        EXPECT_EQ(cam->IsOrtho(), c.ortho);
        EXPECT_EQ(ComboSelection(Item(IDC_LENS_TYPE)), LensEntry(c.type));
    }
    // The lens it has already is kept.
    ILensBase* lens = cam->GetLens();
    ChooseEntry(Item(IDC_LENS_TYPE), LensEntry(0));
    EXPECT_EQ(cam->GetLens(), lens);
}

TEST_F(RolloutTest, TheLensSettingsButtonOpensTheLensDialog) {
    cam->SetLensType(4);
    Open();
    ClickControl(Item(IDC_LENS_SETTINGS));
    ASSERT_NE(panoDialogClass.current, nullptr);
    EXPECT_NE(panoDialogClass.current->Window(), nullptr);
    Close(); // ending the editing closes it
    EXPECT_EQ(panoDialogClass.current, nullptr);
}

TEST_F(RolloutTest, TheFocalLengthButtonRunsTheScript) {
    Open();
    ClickControl(Item(IDC_FOCAL_SCRIPT));
    // The whole list is compared, so a second line or a line run by opening the rollout would fail
    // as well.
    EXPECT_EQ(ScriptLinesRun(), (std::vector<std::string>{"OTS_cw.ShowInterface()"}));
}

TEST_F(RolloutTest, LoadReadsTheChosenFileAndResetGivesTheBuiltInMeshBack) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test runs that share the temporary folder from writing to the same
    // file.
    std::string path = std::string(temp) + "ocam_rollout_" + std::to_string(GetCurrentProcessId()) + ".ocam";
    {
        // Starts from the known good header and changes just the two counts, which have to match
        // the three vertices and one face written below.
        OCamFileHeader h = kOCamFileHeader;
        h.numVerts = 3;
        h.numFaces = 1;
        const float verts[9] = {0, 0, 0, 25.4f, 0, 0, 0, 25.4f, 0};
        const uint32_t face[5] = {0, 1, 2, 1, 0};
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(&h, sizeof h, 1, f);
        fwrite(verts, sizeof verts, 1, f);
        fwrite(face, sizeof face, 1, f);
        fclose(f);
    }
    Open();
    TestRefHolder holder;
    holder.ReplaceReference(0, cam);
    {
        // The hook answers file dialogs in the order queued: the first click is cancelled and the
        // second gets the path. It is scoped so that the answers end with the two clicks.
        FileDialogHook dialogs;
        dialogs.ExpectCancel();
        dialogs.Expect(path);
        ClickControl(Item(IDC_LOAD_MESH)); // cancelled: the mesh stays
        EXPECT_EQ(cam->mesh.getNumVerts(), 60);
        // A cancelled dialog must not announce a change, so dependents do no needless work.
        EXPECT_TRUE(holder.messages.empty());
        ClickControl(Item(IDC_LOAD_MESH));
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_FALSE(dialogs.Calls()[0].save);
        EXPECT_EQ(dialogs.Calls()[0].title, "Load OCam Data");
    }
    EXPECT_EQ(cam->mesh.getNumVerts(), 3);
    EXPECT_EQ(cam->mesh.getNumFaces(), 1);
    EXPECT_TRUE(holder.Heard(REFMSG_CHANGE));

    // Emptied so that the change heard below comes from the reset and not from the load before it.
    holder.messages.clear();
    ClickControl(Item(IDC_RESET_MESH));
    Mesh builtIn;
    BuildBuiltInCameraMesh(builtIn);
    EXPECT_EQ(cam->mesh.getNumVerts(), builtIn.getNumVerts());
    EXPECT_EQ(cam->mesh.getNumFaces(), builtIn.getNumFaces());
    EXPECT_TRUE(holder.Heard(REFMSG_CHANGE));
    // The node still refers to the camera, so it survives losing this holder and TearDown can
    // delete it.
    holder.DeleteAllRefsFromMe();
    DeleteFileA(path.c_str());
}

TEST_F(RolloutTest, TheFlyOffRewritesTheFovInTheNewTypeWithoutAKeyOrAMacroLine) {
    const TimeValue t = 10 * GetTicksPerFrame();
    // The size is set before the FOV because converting between horizontal and vertical angles
    // depends on the image's aspect.
    SetRendImageSize(640, 320); // aspect 2: the vertical FOV is narrower
    cam->pblock->SetValue(cam_fov, 0, 90.0f);
    // The internal value is the view itself, whatever type the angle is shown in. It is kept to
    // prove that the picture stays the same while the displayed number changes.
    const float fov = cam->pblock->GetFloat(cam_fov_internal, 0);
    Open();
    GetCOREInterface()->SetTime(t);
    // Attached after the time change, so the first change it hears is the one made by the fly-off.
    ChangeSpy spy;
    spy.ReplaceReference(0, cam->pblock);
    // With Animate on at frame 10, an ordinary write to the FOV would leave a key there. Its
    // absence below shows that the rewrite suspends animation.
    AnimateOn();
    ChooseFovType(fov_vertical);
    AnimateOff();
    EXPECT_EQ(cam->pblock->GetInt(cam_fov_type, t), int(fov_vertical));
    EXPECT_NEAR(cam->pblock->GetFloat(cam_fov_internal, t), fov, 1e-5f);
    EXPECT_FALSE(cam->pblock->KeyFrameAtTime(cam_fov_internal, t));
    // tan(45 degrees) / 2 = 0.5: 2 atan(0.5) = 53.13 degrees.
    EXPECT_NEAR(cam->pblock->GetFloat(cam_fov, t), 53.13f, 0.01f);
    ICustEdit* edit = GetICustEdit(Item(IDC_FOV_EDIT));
    ASSERT_NE(edit, nullptr);
    EXPECT_NEAR(edit->GetFloat(), 53.13f, 0.01f);
    ReleaseICustEdit(edit);
    // The type is stored as the artist's change; the rewrite after it neither records nor keys.
    ASSERT_GE(spy.changes.size(), 2u);
    EXPECT_TRUE(spy.changes.front().recording);
    for (size_t i = 1; i < spy.changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(spy.changes[i].recording);
        EXPECT_FALSE(spy.changes[i].animating);
    }
    // The spy is a local object, so it has to let go of the block before it is destroyed.
    spy.DeleteAllRefsFromMe();
    GetCOREInterface()->SetTime(0);
}

TEST_F(RolloutTest, TheRefreshShowsAFovTypeAndCameraTypeSetElsewhere) {
    Open();
    // Both values are set behind the rollout's back, with no message from a control, so the open
    // controls can catch up just through the refresh that the time change brings.
    cam->pblock->SetValue(cam_fov_type, 0, int(fov_diagonal));
    cam->SetType(ocam_target);
    GetCOREInterface()->SetTime(GetTicksPerFrame());
    ICustButton* fly = GetICustButton(Item(IDC_FOV_TYPE));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->GetCurFlyOff(), int(fov_diagonal));
    ReleaseICustButton(fly);
    EXPECT_EQ(ComboSelection(Item(IDC_CAM_TYPE)), int(ocam_target));
    GetCOREInterface()->SetTime(0);
}

TEST_F(RolloutTest, ARolloutKeptForTheNextCameraShowsThatCamera) {
    Open();
    cam->EndEditParams(CommandPanelInterface(), 0); // the rollout stays for the next camera
    // The first camera's editing is already over, so Close must not end it again in TearDown.
    open = false;
    OCam* other = NewCamera(ocam_target);
    // The second camera differs from the first in both type and lens, so a list left showing the
    // old camera would be noticed.
    other->SetLensType(4);
    other->BeginEditParams(CommandPanelInterface(), 0);
    ASSERT_NE(other->pblock->GetMap(), nullptr);
    // Item looks controls up in dialog, which has to follow the map now held by the other camera's
    // block.
    dialog = other->pblock->GetMap()->GetHWnd();
    EXPECT_EQ(ComboSelection(Item(IDC_CAM_TYPE)), int(ocam_target));
    EXPECT_EQ(ComboSelection(Item(IDC_LENS_TYPE)), LensEntry(4));
    EXPECT_TRUE(ControlEnabled(Item(IDC_LENS_SETTINGS)));
    // The kept rollout now belongs to this camera's editing, so it is removed here, before the
    // camera is deleted.
    other->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
    other->DeleteMe();
}

TEST_F(RolloutTest, PreserveViewIsTheBlocksCheckButton) {
    Open();
    ClickControl(Item(IDC_PRESERVE_VIEW));
    EXPECT_TRUE(cam->pblock->GetInt(cam_preserve_view, 0));
    // The block's value alone would not show that the button stays pressed, so the control's own
    // state is read too.
    EXPECT_EQ(ControlState(Item(IDC_PRESERVE_VIEW)), "Preserve View in");
    Close(); // editing ends preserve view
    EXPECT_FALSE(cam->pblock->GetInt(cam_preserve_view, 0));
}

} // namespace
