// The camera editor utility: its rollup and pick mode, and the round trip of a picked object
// through OCamFileWrite and back through the reader.
#include <windows.h>
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include "camera_fixture.h"
#include "common/mathconst.h"
#include "host/interface.h"
#include "host/rollup.h"
#include "host/testing/boxobject.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/custcont.h"
#include "host/testing/debug.h"
#include "host/testing/filedlg.h"
#include "host/testing/msgbox.h"
#include "host/testing/object.h"
#include "host/testing/pick.h"
#include "host/testing/scene.h"
#include "host/testing/units.h"
#include "host/testing/utilpanel.h"
#include "host/testing/viewport.h"
#include "host/uicolors.h"
#include "host/units.h"
#include "ocam_editor.h"
#include "ocam_file.h"
#include "resource.h"
#include "tests/common/descriptor_errors.h"

namespace {

// 1000 mm in the default inch scene.
constexpr float kMetreInInches = 1000.0f / 25.4f;

// A triangle mesh that counts its deletion, as a conversion's result.
int g_trisDeleted = 0;
// A conversion result that reports its own destruction. The counter is global because the object
// is gone by the time a test wants to ask about it.
class CountedTri : public TriObject {
public:
    ~CountedTri() override { ++g_trisDeleted; }
};
// A box whose triangle mesh is a separate object made by each conversion. Whoever asks for that
// mesh gets a new object besides the node's own, so the count of deletions shows whether the asker
// disposed of it.
class CountingBox : public TestBoxObject {
public:
    using TestBoxObject::TestBoxObject;
    // Gives null for a class other than the triangle object, and otherwise a fresh CountedTri
    // holding the box's mesh. It does not return the box itself, so a caller that compares the
    // result with the source sees two different objects.
    Object* ConvertToType(TimeValue, Class_ID obtype) override {
        if (!(obtype == triObjectClassID)) return nullptr;
        auto* tri = new CountedTri;
        BuildMesh(tri->GetMesh());
        return tri;
    }
};

// Binary mode keeps the bytes and their number as they are on disk, which the size and offset
// checks need. A file that cannot be opened gives an empty string, so the caller's size check
// fails.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OCamEditorTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs running side by side from sharing a file. Deleting a
        // leftover first matters to the tests that expect no file to be written.
        path = std::string(temp) + "ocam_editor_test_" + std::to_string(GetCurrentProcessId()) + ".ocam";
        DeleteFileA(path.c_str());
        ClearPrompts();
    }
    void TearDown() override {
        // Several tests end with the utility open, and one with its pick mode still running, so it
        // is closed here before the base fixture goes. Tests that call OCamFileWrite directly
        // arrive here without having opened it.
        CloseOpenUtility();
        DeleteFileA(path.c_str());
        // One test switches the scene to millimetres, while the expected numbers of others rest on
        // the default inches.
        ResetSystemUnit();
        CameraTest::TearDown();
    }
    // Reads the handle afresh on each call, so it follows the utility as it opens and closes. A
    // test that needs the handle after closing has to copy it beforehand.
    HWND Panel() { return TheOCamEditor()->hPanel; }
    HWND PickButton() { return GetDlgItem(Panel(), IDC_PICK_MESH); }
    // Sends the panel the command a click would cause. SendMessage returns after the panel has
    // handled it, so the pick mode can be checked on the next line. The same call both starts and
    // ends the mode.
    void PressPick() {
        SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(IDC_PICK_MESH, BN_CLICKED), LPARAM(PickButton()));
    }
    INode* BoxNode(Object* box) {
        INode* node = nodes.Add("box");
        node->SetObjectRef(box);
        return node;
    }
    // Returns the sizes in the fixed order W, H, D, wherever they stand in the text. Each label is
    // four characters long, so the number starts at the label plus 4, and strtof stops at the
    // first character that is no part of it: "W = 1000.00 mm" gives 1000. A missing label gives
    // -1, which no expected size comes near.
    static std::vector<float> SizesShown(const std::string& text) {
        std::vector<float> sizes;
        for (const char* key : {"W = ", "H = ", "D = "}) {
            size_t at = text.find(key);
            sizes.push_back(at == std::string::npos ? -1.0f : std::strtof(text.c_str() + at + 4, nullptr));
        }
        return sizes;
    }

    std::string path;
    TestNodeScene nodes;
    TestViewport view;
};

TEST_F(OCamEditorTest, TheRollupHasACheckPickButtonWithItsHighlightAndTooltip) {
    EXPECT_TRUE(NoDescriptorErrors());
    OpenUtility(static_cast<UtilityObj*>(GetOCamEditorDesc()->Create(FALSE)));
    ASSERT_NE(Panel(), nullptr);
    IRollupWindow* rollup = CommandPanelRollup();
    int index = rollup->GetPanelIndex(Panel());
    ASSERT_GE(index, 0);
    char title[64] = "";
    // The title belongs to the window around the panel, hence the parent.
    GetWindowTextA(GetParent(Panel()), title, sizeof title);
    EXPECT_STREQ(title, "OCam Editor Params");
    // This control pointer is held through all the presses below and released before the utility
    // closes, as closing destroys the button's window.
    ICustButton* button = GetICustButton(PickButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetHighlightColor(), GetColorManager()->GetColor(4));
    EXPECT_EQ(CustButtonTooltip(PickButton()),
              "Don't look at me! Just click me then click any object with UVW");
    EXPECT_FALSE(button->IsChecked());

    // Pressing it enters the pick mode, which checks it; a right click ends the mode.
    PressPick();
    EXPECT_EQ(ActivePickMode(), TheOCamPickMode());
    EXPECT_EQ(CurrentPrompt(), "Pick the Camera Mesh");
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(RightClickInView(&view));
    EXPECT_EQ(ActivePickMode(), nullptr);
    EXPECT_EQ(CurrentPrompt(), "");
    EXPECT_FALSE(button->IsChecked());

    // A second press ends the mode as well.
    PressPick();
    PressPick();
    EXPECT_EQ(ActivePickMode(), nullptr);
    EXPECT_FALSE(button->IsChecked());
    ReleaseICustButton(button);

    // Closing the utility ends a pick mode and removes the rollup.
    PressPick();
    // Copied before the close, because the two last checks ask about the window that the close
    // destroys.
    HWND panel = Panel();
    CloseOpenUtility();
    EXPECT_EQ(ActivePickMode(), nullptr);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(rollup->GetPanelIndex(panel), -1);
}

TEST_F(OCamEditorTest, OnlyNodesThatTurnIntoATriangleMeshCanBePicked) {
    OpenUtility(TheOCamEditor());
    PressPick();
    INode* camera = nodes.Add("camera");
    camera->SetObjectRef(new TestObject);
    // This node has no object at all, so the filter has to cope with an empty object reference.
    INode* empty = nodes.Add("empty");
    EXPECT_FALSE(TheOCamPickMode()->Filter(camera));
    EXPECT_FALSE(TheOCamPickMode()->Filter(empty));
    EXPECT_TRUE(TheOCamPickMode()->Filter(BoxNode(new TestBoxObject(1, 1, 1))));
    // A refused node does not end the mode, so the user can go on and pick another one.
    EXPECT_FALSE(PickNodeInView(&view, camera));
    EXPECT_EQ(ActivePickMode(), TheOCamPickMode());
}

// Follows one pick from end to end: 39.37 inches are shown as 1000 mm, stored in the file as
// millimetres, and read back as 39.37 inches.
TEST_F(OCamEditorTest, AMetreCubeInAnInchSceneIsConfirmedAsAMetreAndReadsBackAsOne) {
    OpenUtility(TheOCamEditor());
    PressPick();
    INode* node = BoxNode(new CountingBox(kMetreInInches, kMetreInInches, kMetreInInches));
    // The counter is shared by the whole test program, so it starts from zero right before the
    // pick.
    g_trisDeleted = 0;
    MessageBoxHook boxes;
    // The answers are set up before the pick because both boxes open inside PickNodeInView.
    boxes.Expect(IDYES);
    FileDialogHook dialogs;
    dialogs.Expect(path);
    EXPECT_TRUE(PickNodeInView(&view, node));

    // The mode ended with the pick, and the mesh the conversion made is gone.
    EXPECT_EQ(ActivePickMode(), nullptr);
    EXPECT_EQ(g_trisDeleted, 1);
    EXPECT_EQ(PromptsShown().back(), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Confirm the camera size");
    // Searching backwards from position 0 can match at the start alone, so this checks the opening
    // words without fixing how the digits are printed.
    EXPECT_EQ(boxes.Calls()[0].text.rfind("please check that camera's phyiscal size is correct\nW = ", 0),
              0u);
    EXPECT_NE(boxes.Calls()[0].text.find(" mm\n\nIs this correct"), std::string::npos);
    // The mask leaves just the set of buttons, so an icon or another style bit does not matter
    // here.
    EXPECT_EQ(boxes.Calls()[0].flags & MB_TYPEMASK, UINT(MB_YESNO));
    for (float s : SizesShown(boxes.Calls()[0].text))
        EXPECT_NEAR(s, 1000.0f, 0.01f);

    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const FileDialogCall& call = dialogs.Calls()[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.owner, Panel());
    EXPECT_EQ(call.title, "Load OCam Data");
    EXPECT_EQ(call.filter, "OCam data file (*.ocam)|*.ocam");
    EXPECT_EQ(call.defExt, "ocam");
    EXPECT_EQ(call.bufferSize, 256u);
    EXPECT_EQ(call.flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST));

    const std::string bytes = ReadAll(path);
    // An 88-byte header, 8 vertices of three floats (12 bytes) and 12 faces of five 32-bit words
    // (20 bytes): 88 + 96 + 240 = 424.
    ASSERT_EQ(bytes.size(), 88u + 12u * 8u + 20u * 12u);
    // The length is given because a string made from the literal alone would stop at the zero. The
    // ninth byte is the first one of the reserved field, which the reader checks too.
    EXPECT_EQ(bytes.compare(0, 9, std::string("OCAMDATA\0", 9)), 0);
    OCamFileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.reserved, 0);
    EXPECT_EQ(header.version, 256);
    EXPECT_EQ(header.numVerts, 8);
    EXPECT_EQ(header.numFaces, 12);
    // The name field is compared over all of its 64 bytes, so stray bytes after the nine letters
    // would show.
    EXPECT_EQ(bytes.substr(16, 64), std::string("<UnNamed>") + std::string(64 - 9, '\0'));

    OCam* cam = NewCamera();
    ASSERT_EQ(OCamFileLoadPath(cam, path.c_str()), 1);
    const Point3 size = cam->mesh.getBoundingBox().Width();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(size[i], 39.37f, 0.01f) << i;
    cam->DeleteMe();
}

TEST_F(OCamEditorTest, TheSizesShowInTheOrderWidthHeightDepthOfTheTurnedMesh) {
    // 100 by 200 by 300 mm along x, y and z; turned a quarter about X, the object's z becomes
    // the file's y, shown last.
    SetSystemUnit(UNITS_MILLIMETERS, 1.0);
    Mesh mesh;
    TestBoxObject(100.0f, 200.0f, 300.0f).BuildMesh(mesh);
    // The box is stored in the mesh and has to be built before the comparison below reads it.
    mesh.buildBoundingBox();
    Matrix3 tm;
    tm.RotateX(-kHalfPi);
    MessageBoxHook boxes;
    // Answering no leads to a second box with just a notice, so two answers are needed and no save
    // dialog comes up.
    boxes.Expect(IDNO);
    boxes.Expect(IDOK);
    EXPECT_EQ(OCamFileWrite(TheOCamEditor(), tm, mesh), 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    std::vector<float> shown = SizesShown(boxes.Calls()[0].text);
    // Extents of 100, 200, 300 become 100, 300, 200 after the quarter turn. W shows x, H shows z
    // and D shows y, which gives 100, 200, 300 again.
    const Point3 s = (mesh.getBoundingBox() * tm).Width();
    EXPECT_NEAR(shown[0], s.x, 0.01f);
    EXPECT_NEAR(shown[1], s.z, 0.01f);
    EXPECT_NEAR(shown[2], s.y, 0.01f);
    EXPECT_NEAR(shown[0], 100.0f, 0.01f);
    EXPECT_NEAR(shown[1], 200.0f, 0.01f);
    EXPECT_NEAR(shown[2], 300.0f, 0.01f);
}

TEST_F(OCamEditorTest, AnUnconfirmedSizeSaysSoAndWritesNothing) {
    Mesh mesh;
    TestBoxObject(1, 1, 1).BuildMesh(mesh);
    Matrix3 tm;
    MessageBoxHook boxes;
    boxes.Expect(IDNO);
    boxes.Expect(IDOK);
    FileDialogHook dialogs; // none is expected
    EXPECT_EQ(OCamFileWrite(TheOCamEditor(), tm, mesh), 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].caption, "Camera size is not confirmed");
    EXPECT_EQ(boxes.Calls()[1].text, "Please correct the camera mesh's size and re-export");
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A result of 1 does not prove that a file exists: cancelling counts as success, and 0 stands for
// a failure or an unconfirmed size.
TEST_F(OCamEditorTest, CancellingTheSaveDialogAnswersOneAndAnUnwritablePathZero) {
    Mesh mesh;
    TestBoxObject(1, 1, 1).BuildMesh(mesh);
    Matrix3 tm;
    MessageBoxHook boxes;
    FileDialogHook dialogs;
    boxes.Expect(IDYES);
    dialogs.ExpectCancel();
    EXPECT_EQ(OCamFileWrite(TheOCamEditor(), tm, mesh), 1);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    boxes.Expect(IDYES);
    // The folders in this path do not exist, so the file cannot be created although the dialog was
    // accepted.
    dialogs.Expect(path + "\\no\\such\\folder\\x.ocam");
    EXPECT_EQ(OCamFileWrite(TheOCamEditor(), tm, mesh), 0);
}

TEST_F(OCamEditorTest, WritingListsTheMeshAsStatementsInItsOwnCoordinates) {
    Mesh mesh;
    mesh.setNumVerts(3);
    mesh.setNumFaces(1);
    mesh.verts = {Point3(0.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 2.0f, 0.5f)};
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[0].setEdgeVisFlags(1, 0, 1);
    // Scaling by ten makes the two outputs differ: the listing shows the vertices before the
    // transform, the file holds them after it.
    Matrix3 tm = ScaleMatrix(Point3(10, 10, 10));
    MessageBoxHook boxes;
    FileDialogHook dialogs;
    boxes.Expect(IDYES);
    dialogs.Expect(path);
    // Capturing starts just before the write, so the text compared below is what the write itself
    // printed.
    DebugCapture debug;
    ASSERT_EQ(OCamFileWrite(TheOCamEditor(), tm, mesh), 1);
    const std::string rule = "\n" + std::string(69, '=');
    EXPECT_EQ(debug.All(), "\nMesh C++ Code" + rule +
                               "\nmesh.setNumVerts(3);\nmesh.setNumFaces(1);"
                               "\nmesh.verts[0] = Point3(0.000000,0.000000,0.000000);"
                               "\nmesh.verts[1] = Point3(1.000000,0.000000,0.000000);"
                               "\nmesh.verts[2] = Point3(0.000000,2.000000,0.500000);"
                               "\nmesh.faces[0].setVerts(0,1,2); mesh.faces[0].setEdgeVisFlags(1,0,1);" +
                               rule);
    // The file holds the vertices through the transform and the face as it was.
    const std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 88u + 36u + 20u);
    float z2 = 0.0f;
    // Skips the header (88), two vertices (24) and the third one's x and y (8) to reach its z. The
    // scene is in inches, yet 0.5 becomes exactly 5: the matrix passed in is the whole conversion,
    // so a caller has to include the step to millimetres in it.
    std::memcpy(&z2, bytes.data() + 88 + 24 + 8, 4);
    EXPECT_FLOAT_EQ(z2, 5.0f);
    uint32_t face[5];
    // The faces follow the three vertices, 36 bytes. Words 0 to 2 are the corners, word 3 the
    // smoothing group and word 4 the flags.
    std::memcpy(face, bytes.data() + 88 + 36, sizeof face);
    EXPECT_EQ(face[0], 0u);
    EXPECT_EQ(face[2], 2u);
    // Visibility 1, 0, 1 for the three edges sets the bits of the first and third.
    EXPECT_EQ(face[4], uint32_t(EDGE_A | EDGE_C));
}

// Here the node's object is a triangle object already, the opposite case to CountingBox: it
// belongs to the scene, and deleting it after the write would leave the node without its mesh.
TEST_F(OCamEditorTest, APickedTriangleMeshIsWrittenAndKept) {
    OpenUtility(TheOCamEditor());
    PressPick();
    TriObject* tri = CreateNewTriObject();
    TestBoxObject(2, 2, 2).BuildMesh(tri->GetMesh());
    INode* node = BoxNode(tri);
    MessageBoxHook boxes;
    FileDialogHook dialogs;
    boxes.Expect(IDYES);
    dialogs.Expect(path);
    EXPECT_TRUE(PickNodeInView(&view, node));
    EXPECT_EQ(node->GetObjectRef(), tri);
    // A box has 12 triangles, so the count shows that the mesh was left in place.
    EXPECT_EQ(tri->GetMesh().getNumFaces(), 12);
    EXPECT_EQ(ReadAll(path).size(), 88u + 12u * 8u + 20u * 12u);
}

} // namespace
