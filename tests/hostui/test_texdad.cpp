// Maps dragged between the map buttons of a dialog through its TexDADMgr, and the host's palette
// plugged into a device context.
#include "dialog_fixture.h"
#include "host/gport.h"
#include "host/testing/texmap.h"
#include "host/texdadmgr.h"

namespace {

// The thing of the dialog below: two map slots.
class TwoSlots : public ReferenceTarget, public ISubMap {
public:
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return maps[i]; }
    // The cast is unchecked, so a caller may pass just a texmap or null. Null empties the slot.
    void SetReference(int i, RefTargetHandle t) override { maps[i] = static_cast<Texmap*>(t); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumSubTexmaps() override { return 2; }
    Texmap* GetSubTexmap(int i) override { return maps[i]; }
    // Goes through ReplaceReference instead of writing maps[i], so that the reference system knows
    // of the change; SetReference then does the storing.
    void SetSubTexmap(int i, Texmap* m) override { ReplaceReference(i, m); }
    Texmap* maps[2] = {};
};

// A dialog whose Map A button is slot 0 and Map B slot 1; no other window is a slot.
class TwoButtonDlg : public ParamDlg {
public:
    TwoButtonDlg(ReferenceTarget* thing, HWND a, HWND b) : thing(thing), a(a), b(b) {}
    Class_ID ClassID() override { return Class_ID(1, 2); }
    void SetThing(ReferenceTarget* m) override { thing = m; }
    ReferenceTarget* GetThing() override { return thing; }
    void SetTime(TimeValue) override {}
    void ReloadDialog() override {}
    // Nothing to free: the dialog is a member of the test fixture, not a heap object.
    void DeleteThis() override {}
    void ActivateDlg(BOOL) override {}
    // The answer is the slot index that the manager works with; -1 marks a window that is no slot.
    int FindSubTexFromHWND(HWND hwnd) override { return hwnd == a ? 0 : hwnd == b ? 1 : -1; }
    ReferenceTarget* thing;
    HWND a, b;
};

// Both map buttons share one manager, which finds the slot of a button through the dialog. The
// dialog's window handles stay null after SetUp, so each test sets the ones it wants to be slots.
class TexDragTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        a = Item(IDC_MAP_A);
        b = Item(IDC_MAP_B);
        for (HWND w : {a, b}) {
            ICustButton* button = GetICustButton(w);
            button->SetDADMgr(&manager);
            ReleaseICustButton(button);
        }
    }
    void TearDown() override {
        // Lets go of the maps while slots is still whole. During a base class destructor, virtual
        // calls no longer reach the overrides of TwoSlots.
        slots.DeleteAllRefsFromMe();
        DialogTest::TearDown();
    }
    // The user's drag from one button to the other.
    void Drag(HWND from, HWND to) {
        // All three mouse messages go to the source button, as they do while it holds the capture,
        // so the target's centre has to be turned into the source's client coordinates.
        POINT over = Centre(to);
        MapWindowPoints(to, from, &over, 1);
        SendMouse(from, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
        SendMouse(from, WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
        SendMouse(from, WM_LBUTTONUP, over.x, over.y);
    }

    HWND a = nullptr, b = nullptr;
    TwoSlots slots;
    // Declared after slots and before manager because each takes the address of the one above;
    // members are built in this order and destroyed in reverse.
    TwoButtonDlg dlg{&slots, nullptr, nullptr};
    TexDADMgr manager{&dlg};
};

// A drop shares the map instead of moving or copying it: the source slot keeps its pointer and the
// target gets the same one. The drag back shows that a slot already filled is replaced.
TEST_F(TexDragTest, AMapDraggedToTheOtherButtonFillsItsSlot) {
    dlg.a = a, dlg.b = b;
    auto* wood = new TestTexmap;
    slots.SetSubTexmap(0, wood);
    Drag(a, b);
    EXPECT_EQ(slots.maps[0], wood);
    EXPECT_EQ(slots.maps[1], wood);
    auto* stone = new TestTexmap;
    slots.SetSubTexmap(1, stone);
    Drag(b, a);
    EXPECT_EQ(slots.maps[0], stone) << "and back the other way";
    EXPECT_TRUE(Take().empty()) << "a drag is no click";
}

TEST_F(TexDragTest, OnlyMapsFromASlotGoToAnotherSlot) {
    dlg.a = a, dlg.b = b;
    auto* wood = new TestTexmap;
    slots.SetSubTexmap(0, wood);
    POINT p = {1, 1};
    EXPECT_EQ(manager.GetDragType(a, p), TEXMAP_CLASS_ID);
    EXPECT_EQ(manager.GetInstance(a, p, TEXMAP_CLASS_ID), wood);
    EXPECT_EQ(manager.GetDragType(b, p), 0u) << "an empty slot has nothing to drag";
    EXPECT_EQ(manager.GetInstance(a, p, MATERIAL_CLASS_ID), nullptr);
    EXPECT_EQ(manager.SlotOwner(), OWNER_MTL_TEX);
    struct Case {
        const char* name;
        ReferenceTarget* what;
        HWND from, to;
        SClass_ID type;
        BOOL ok;
    };
    // A reference target that is no texmap. Offered under TEXMAP_CLASS_ID, it must still be
    // refused, so the stated type alone does not decide.
    TwoSlots notAMap;
    HWND stranger = Item(IDC_PUSH);
    // The first case is the one that passes; each of the others changes one thing in it, so a
    // failure points to one rule.
    const Case cases[] = {
        {"ToTheOtherSlot", wood, a, b, TEXMAP_CLASS_ID, TRUE},
        {"OntoItsOwnSource", wood, a, a, TEXMAP_CLASS_ID, FALSE},
        {"OntoAWindowOfNoSlot", wood, a, stranger, TEXMAP_CLASS_ID, FALSE},
        {"OfAnotherType", wood, a, b, MATERIAL_CLASS_ID, FALSE},
        {"NotAMap", &notAMap, a, b, TEXMAP_CLASS_ID, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.OkToDrop(c.what, c.from, c.to, p, c.type), c.ok) << c.name;
    // Drop has to refuse by itself, even when the caller did not ask OkToDrop first.
    manager.Drop(&notAMap, b, p, TEXMAP_CLASS_ID);
    manager.Drop(wood, stranger, p, TEXMAP_CLASS_ID);
    EXPECT_EQ(slots.maps[1], nullptr) << "refused drops change nothing";
}

// A map's own dialog: the map is never put into one of its own slots.
TEST_F(TexDragTest, AThingIsNeverDroppedIntoItself) {
    class SlottedMap : public TestTexmap {
    public:
        int NumRefs() override { return 1; }
        RefTargetHandle GetReference(int) override { return sub; }
        void SetReference(int, RefTargetHandle t) override { sub = static_cast<Texmap*>(t); }
        int NumSubTexmaps() override { return 1; }
        Texmap* GetSubTexmap(int) override { return sub; }
        void SetSubTexmap(int, Texmap* m) override { ReplaceReference(0, m); }
        Texmap* sub = nullptr;
    } map;
    // The map becomes the dialog's thing, so button A now stands for the map's own slot 0. Putting
    // the map there would make it refer to itself.
    dlg.thing = &map;
    dlg.a = a;
    POINT p = {1, 1};
    // Button B is no slot here, as dlg.b is still null, but that is not why the drop is refused:
    // the next test allows another map along the same path.
    EXPECT_FALSE(manager.OkToDrop(&map, b, a, p, TEXMAP_CLASS_ID));
    manager.Drop(&map, a, p, TEXMAP_CLASS_ID);
    EXPECT_EQ(map.sub, nullptr);
}

// Without a dialog there is no way from a window to a slot, so queries answer 0, null or FALSE and
// Drop does nothing. Init supplies the dialog later, and the manager then works as usual.
TEST_F(TexDragTest, AManagerWithoutDialogTakesNothing) {
    TexDADMgr lone;
    POINT p = {1, 1};
    TestTexmap wood;
    EXPECT_EQ(lone.GetDragType(a, p), 0u);
    EXPECT_EQ(lone.GetInstance(a, p, TEXMAP_CLASS_ID), nullptr);
    EXPECT_FALSE(lone.OkToDrop(&wood, a, b, p, TEXMAP_CLASS_ID));
    lone.Drop(&wood, b, p, TEXMAP_CLASS_ID); // nothing to drop into
    lone.Init(&dlg);
    dlg.a = a;
    // The source window need not be a slot: dlg.b is null here, and the drop onto button A is
    // still allowed.
    EXPECT_TRUE(lone.OkToDrop(&wood, b, a, p, TEXMAP_CLASS_ID));
}

TEST(GPort, PlugsTheHostPaletteAndRestoresTheOldOne) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_PAL);
    GPort* port = GetGPort();
    // There is one port for the host, so repeated calls give the same object.
    ASSERT_EQ(port, GetGPort());
    ASSERT_NE(port->GetPalette(), nullptr);
    // The palette that was selected before comes back from the call; the caller must keep it for
    // RestorePalette.
    HPALETTE old = port->PlugPalette(dc);
    EXPECT_EQ(old, original);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), port->GetPalette());
    port->RestorePalette(dc, old);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), original);
    // Null is taken on both sides: plugging into no device context returns null, and restoring a
    // null palette leaves the current one selected.
    EXPECT_EQ(port->PlugPalette(nullptr), nullptr);
    port->RestorePalette(dc, nullptr); // nothing to restore
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), original);
    DeleteDC(dc);
}

} // namespace
