// Volume's two rollouts made from the module's templates in a material editor, driven by the
// messages their controls send: the material's swatches, the noise-type list, the density map's
// button with its click, its name and drag and drop from and onto it.
#include "fixtures.h"
#include "host/custclass.h"
#include "host/custcont.h"
#include "host/dadmgr.h"
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "host/testing/ui.h"
#include "shaders/resource.h"
#include "shaders/volume.h"
#include "tests/common/rollout_controls.h"

namespace {

// A map button of another window that holds a map to drag and takes what is dropped on it.
class OtherButtonMgr : public DADMgr {
public:
    ReferenceTarget* held = nullptr;
    std::vector<ReferenceTarget*> dropped;

    SClass_ID GetDragType(HWND, POINT) override { return held ? TEXMAP_CLASS_ID : 0; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return held; }
    BOOL OkToDrop(ReferenceTarget*, HWND from, HWND to, POINT, SClass_ID, BOOL) override { return from != to; }
    void Drop(ReferenceTarget* what, HWND, POINT, SClass_ID, DADMgr*, BOOL) override { dropped.push_back(what); }
};

POINT CentreOf(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

// Presses on `from`, moves out of it and over `to` (the same window for a drag back onto itself)
// and lets go there, as the mouse does.
void Drag(HWND from, HWND to) {
    POINT over = CentreOf(to);
    MapWindowPoints(to, from, &over, 1);
    SendMouse(from, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(from, WM_MOUSEMOVE, -40, -40, MK_LBUTTON);
    SendMouse(from, WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
    SendMouse(from, WM_LBUTTONUP, over.x, over.y);
    PumpMessages();
}

std::string ButtonText(HWND button) {
    ICustButton* b = GetICustButton(button);
    char text[256] = "";
    if (b) b->GetText(text, sizeof text);
    ReleaseICustButton(b);
    return text;
}

class VolumeRolloutTest : public ShaderLibTest {
protected:
    void SetUp() override {
        ShaderLibTest::SetUp();
        HWND frame = SharedMtlEditor().GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        MoveWindow(frame, 0, 0, r.right - r.left, 1000, TRUE); // both rollouts on screen
        // Above this program's other windows: a drop goes to what lies under the mouse.
        SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        mtl = new ShaderTestMtl;
        mtl->cs = Color(0.8f, 0.4f, 0.2f);
        mtl->os = Color(0.2f, 0.6f, 1.0f);
        mtl->editor = frame;
        volume = Make<Volume>(GetVolumeDesc());
        mtl->SetBaseShader(volume);
    }
    void Open() {
        dlg = volume->CreateParamDlgs(SharedMtlEditor().GetHWnd(), SharedMtlEditor().Params());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 2);
        surface = dlg->GetMap(0)->GetHWnd();
        rollout = dlg->GetMap(1)->GetHWnd();
        PumpMessages();
    }
    void TearDown() override {
        if (other) DestroyWindow(other);
        if (dlg) dlg->DeleteThis();
        mtl->DeleteMe();
        PumpMessages();
        ShaderLibTest::TearDown();
    }
    HWND MapButton() const { return GetDlgItem(rollout, IDC_VOLUME_DENSITY_MAP); }
    // Another host button, with otherMgr as its manager, in an empty place of the surface rollout:
    // in the editor's window, where a drag finds it whatever other programs show on the screen.
    HWND OtherButton() {
        RECT r = {6, 56, 56, 68};
        MapDialogRect(surface, &r);
        other = CreateWindowExA(0, HOST_CUSTBUTTON_CLASS, "other", WS_CHILD | WS_VISIBLE, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, surface, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
        ICustButton* b = GetICustButton(other);
        b->SetDADMgr(&otherMgr);
        ReleaseICustButton(b);
        PumpMessages();
        return other;
    }

    ShaderTestMtl* mtl = nullptr;
    Volume* volume = nullptr;
    IAutoMParamDlg* dlg = nullptr;
    HWND surface = nullptr, rollout = nullptr, other = nullptr;
    OtherButtonMgr otherMgr;
};

TEST_F(VolumeRolloutTest, TheSurfaceRolloutShowsTheMaterialsSwatches) {
    Open();
    EXPECT_EQ(dlg->GetMap(0)->GetUserDlgProc(), GetVolumeShdSurfaceDlgProc());
    EXPECT_EQ(volume->rolloutWindow, surface);
    EXPECT_EQ(SwatchColor(GetDlgItem(surface, IDC_VOLUME_CS)), RGB(204, 102, 51));
    EXPECT_EQ(SwatchColor(GetDlgItem(surface, IDC_VOLUME_OS)), RGB(51, 153, 255));
    EXPECT_EQ(SwatchCaption(GetDlgItem(surface, IDC_VOLUME_OS)), "Opacity (Os)");
    EXPECT_EQ(TextOf(GetDlgItem(surface, IDC_VOLUME_OS_LABEL)), "Opacity");
    mtl->useOsAsTx = 1;
    volume->UpdateOsSwatch();
    EXPECT_EQ(TextOf(GetDlgItem(surface, IDC_VOLUME_OS_LABEL)), "Transparency");
}

TEST_F(VolumeRolloutTest, TheNoiseListHoldsTheThreeTypesWithTheBlocksSelected) {
    volume->GetParamBlock(shvolume_pb2)->SetValue(vol_noise_type, 0, 2);
    Open();
    EXPECT_EQ(dlg->GetMap(1)->GetUserDlgProc(), GetVolumeShdVolDlgProc());
    HWND list = GetDlgItem(rollout, IDC_VOLUME_NOISE_TYPE);
    ASSERT_EQ(3, SendMessageA(list, CB_GETCOUNT, 0, 0));
    const char* names[] = {"None", "Turbulence", "Cellular"};
    for (int i = 0; i < 3; ++i) {
        char text[64] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        EXPECT_STREQ(names[i], text);
    }
    EXPECT_EQ(2, SendMessageA(list, CB_GETCURSEL, 0, 0));
    // The user picks "None".
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_VOLUME_NOISE_TYPE, CBN_SELCHANGE), LPARAM(list));
    EXPECT_EQ(0, volume->GetParamBlock(shvolume_pb2)->GetInt(vol_noise_type));
    // Reopened, the list is filled once again.
    dlg->DeleteThis();
    Open();
    list = GetDlgItem(rollout, IDC_VOLUME_NOISE_TYPE);
    EXPECT_EQ(3, SendMessageA(list, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendMessageA(list, CB_GETCURSEL, 0, 0));
}

TEST_F(VolumeRolloutTest, TheMapButtonNamesTheMapAndAClickAsksTheMaterialToOpenIt) {
    Open();
    EXPECT_EQ("(None)", ButtonText(MapButton()));
    ICustButton* b = GetICustButton(MapButton());
    EXPECT_EQ(b->GetDADMgr(), static_cast<DADMgr*>(GetVolumeShdVolDlgProc()));
    ReleaseICustButton(b);
    auto* map = new TestTexmap;
    map->SetName("Smoke");
    mtl->SetSubTexmap(0, map);
    dlg->ReloadDialog();
    EXPECT_EQ("Smoke (TestTexmap)", ButtonText(MapButton()));
    size_t before = SharedMtlEditor().TexmapButtons().size();
    SendMouse(MapButton(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(MapButton(), WM_LBUTTONUP, 3, 3);
    PumpMessages();
    const auto& posted = SharedMtlEditor().TexmapButtons();
    ASSERT_EQ(before + 1, posted.size());
    EXPECT_EQ(0, posted.back().subTex);
    EXPECT_EQ(LPARAM(static_cast<Mtl*>(mtl)), posted.back().owner);
}

TEST_F(VolumeRolloutTest, AMapDroppedFromAnotherWindowBecomesTheDensityMap) {
    Open();
    HWND source = OtherButton();
    auto* map = new TestTexmap;
    map->SetName("Clouds");
    otherMgr.held = map;
    Drag(source, MapButton());
    EXPECT_EQ(map, volume->densityMap);
    EXPECT_EQ(map, volume->GetParamBlock(shvolume_pb2)->GetTexmap(vol_density_map));
    EXPECT_EQ("Clouds (TestTexmap)", ButtonText(MapButton()));
    // Something that is no texture map is refused.
    EXPECT_FALSE(GetVolumeShdVolDlgProc()->OkToDrop(map, source, MapButton(), POINT{0, 0}, MATERIAL_CLASS_ID));
}

TEST_F(VolumeRolloutTest, TheButtonOffersItsMapAndIgnoresADropOntoItself) {
    auto* map = new TestTexmap;
    map->SetName("Mist");
    volume->SetSubTexmap(0, map);
    Open();
    HWND target = OtherButton();
    // Dragged back onto itself: nothing happens.
    mtl->heard.clear();
    Drag(MapButton(), MapButton());
    EXPECT_FALSE(mtl->HeardChangeFrom(volume)) << "no drop";
    EXPECT_FALSE(GetVolumeShdVolDlgProc()->OkToDrop(map, MapButton(), MapButton(), POINT{0, 0}, TEXMAP_CLASS_ID));
    EXPECT_EQ(map, volume->densityMap);
    EXPECT_EQ("Mist (TestTexmap)", ButtonText(MapButton()));
    EXPECT_TRUE(otherMgr.dropped.empty());
    // Dragged onto another window: it offers the density map.
    Drag(MapButton(), target);
    ASSERT_EQ(1u, otherMgr.dropped.size());
    EXPECT_EQ(map, otherMgr.dropped[0]);
    // Without a map there is nothing to drag.
    volume->SetSubTexmap(0, nullptr);
    Drag(MapButton(), target);
    EXPECT_EQ(1u, otherMgr.dropped.size());
}

TEST_F(VolumeRolloutTest, AClosedRolloutForgetsItsWindow) {
    Open();
    EXPECT_EQ(GetVolumeShdVolDlgProc()->rollout, rollout);
    dlg->DeleteThis();
    dlg = nullptr;
    EXPECT_EQ(GetVolumeShdVolDlgProc()->rollout, nullptr);
    EXPECT_EQ(volume->rolloutWindow, nullptr);
}

} // namespace
