// The map slots: activity and amounts, names, references in both layouts, chunks and old files,
// cloning, rescaling and the schematic view.
#include <cstring>
#include <functional>
#include "basic_fixture.h"
#include "host/scene.h"
#include "host/testing/rescale.h"
#include "host/testing/schematic.h"
#include "host/testing/chunkbytes.h"
#include "test_maps.h"

namespace {

// Each test gets ownerless maps in a holder, next to the fixture's material with maps of its own.
// Most tests address slots by reference number: slot i has its amount controller at 2 * i and its
// map at 2 * i + 1.
class TexmapsTest : public BasicMtlTest {
protected:
    void SetUp() override {
        BasicMtlTest::SetUp();
        maps = new Texmaps;
        // The holder's reference keeps the maps alive when a test takes other references to them
        // away.
        holder.ReplaceReference(0, maps);
    }
    void TearDown() override {
        holder.DeleteReference(0);
        BasicMtlTest::TearDown();
        // Counted last, after the holder and the base fixture have let go, so a map that a test
        // leaks fails here.
        EXPECT_EQ(SlotMap::live, 0);
    }
    Texmaps* maps = nullptr;
    TestRefHolder holder;
};

TEST(RayMapSlot, ActiveWithAMapSwitchedOnAndAControllerOrAnAmount) {
    SlotMap map;
    // One controller serves several rows. The slots point to it without making a reference, so it
    // is deleted by hand at the end.
    auto* ctrl = static_cast<Control*>(NewDefaultFloatController());
    struct Case {
        const char* what;
        Texmap* map;
        int on;
        float amount;
        Control* ctrl;
        bool active;
    };
    const Case cases[] = {
        {"all there", &map, 1, 0.5f, nullptr, true},
        {"no map", nullptr, 1, 0.5f, ctrl, false},
        {"switched off", &map, 0, 0.5f, ctrl, false},
        {"amount 0 without controller", &map, 1, 0.0f, nullptr, false},
        {"amount 0 with a controller", &map, 1, 0.0f, ctrl, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayMapSlot slot;
        slot.map = c.map;
        slot.on = c.on;
        slot.amount = c.amount;
        slot.amtCtrl = c.ctrl;
        EXPECT_EQ(slot.IsActive(), c.active);
    }
    ctrl->DeleteMe();
}

TEST(RayMapSlot, AmountAndUpdateFollowTheController) {
    SlotMap map;
    map.validity = Interval(0, 200);
    RayMapSlot slot;
    slot.map = &map;
    slot.on = 1;
    slot.amount = 0.5f;
    // Without a controller the stored amount answers at any time.
    EXPECT_EQ(slot.GetAmount(100), 0.5f);
    Control* ctrl = NewDefaultFloatController();
    slot.amtCtrl = ctrl;
    // Setting values with animation on makes keys, here 0 at time 0 and 1 at time 100.
    AnimateOn();
    float v = 0.0f;
    ctrl->SetValue(0, &v);
    v = 1.0f;
    ctrl->SetValue(100, &v);
    AnimateOff();
    // This equals the stored amount as well; the read at 100 is what shows that the controller
    // answers.
    EXPECT_EQ(slot.GetAmount(50), 0.5f);
    EXPECT_EQ(slot.GetAmount(100), 1.0f);
    Interval valid = FOREVER;
    // Update stores the controller's value at time 25 in amount. The controller is changing there,
    // so the validity shrinks to that one instant, although the map's own runs from 0 to 200.
    slot.Update(25, valid);
    EXPECT_EQ(slot.amount, 0.25f);
    EXPECT_EQ(valid, Interval(25, 25));
    EXPECT_EQ(map.updates, 1);
    // An inactive slot updates nothing.
    slot.on = 0;
    // The interval is reset so that any narrowing would show. Had the slot been updated, amount
    // would now be 0.75.
    valid = FOREVER;
    slot.Update(75, valid);
    EXPECT_EQ(slot.amount, 0.25f);
    EXPECT_EQ(valid, FOREVER);
    ctrl->DeleteMe();
}

TEST_F(TexmapsTest, ClassReferencesAndSubAnimatables) {
    TSTR name;
    maps->GetClassName(name);
    EXPECT_STREQ(name, "Texmaps");
    EXPECT_EQ(maps->SuperClassID(), 0x100u);
    EXPECT_EQ(maps->ClassID(), Class_ID(0x07ec102d, 0x170d0c36));
    EXPECT_EQ(maps->NumRefs(), 44);
    EXPECT_EQ(maps->NumSubs(), 44);
    auto* map = new SlotMap;
    Control* ctrl = NewDefaultFloatController();
    // Reference 7 is 2 * 3 + 1, the map of slot 3, and 6 is its controller. The 22 slots therefore
    // use references 0 to 43, and sub-animatables have the same numbers.
    maps->ReplaceReference(7, map);
    maps->ReplaceReference(6, ctrl);
    EXPECT_EQ(maps->slots[3].map, map);
    EXPECT_EQ(maps->slots[3].amtCtrl, ctrl);
    EXPECT_EQ(maps->SubAnim(7), map);
    EXPECT_EQ(maps->SubAnim(6), ctrl);
    EXPECT_EQ(maps->SubNumToRefNum(43), 43);
    // Numbers on either side of the range answer null.
    EXPECT_EQ(maps->GetReference(44), nullptr);
    EXPECT_EQ(maps->GetReference(-1), nullptr);
}

TEST_F(TexmapsTest, TargetsOfTheWrongKindAreNotStored) {
    auto* map = new SlotMap;
    maps->ReplaceReference(0, map); // a map where the controller goes
    EXPECT_EQ(maps->slots[0].amtCtrl, nullptr);
    // Being a controller is not enough: an amount needs one that gives a float.
    maps->ReplaceReference(2, NewDefaultPoint3Controller()); // not a float controller
    EXPECT_EQ(maps->slots[1].amtCtrl, nullptr);
    maps->ReplaceReference(3, NewDefaultFloatController()); // a controller where the map goes
    EXPECT_EQ(maps->slots[1].map, nullptr);
    // SetReference is called directly here, so the maps' own range check has to ignore both
    // numbers.
    maps->SetReference(44, map);
    maps->SetReference(-1, map);
    // Every slot is looked at, so a target stored in the wrong slot is noticed too.
    for (const RayMapSlot& s : maps->slots) {
        EXPECT_EQ(s.map, nullptr);
        EXPECT_EQ(s.amtCtrl, nullptr);
    }
}

TEST_F(TexmapsTest, AssignControllerPutsItInPlaceOfTheSubAnimatable) {
    Control* ctrl = NewDefaultFloatController();
    // Sub-animatable 10 is the controller of slot 5. Odd numbers are map places and refuse a
    // controller, as does 44, one past the end. Null is accepted and empties the place.
    EXPECT_TRUE(maps->AssignController(ctrl, 10));
    EXPECT_EQ(maps->slots[5].amtCtrl, ctrl);
    EXPECT_FALSE(maps->AssignController(NewDefaultFloatController(), 11)); // a map's place
    EXPECT_FALSE(maps->AssignController(ctrl, 44));
    EXPECT_TRUE(maps->AssignController(nullptr, 10));
    EXPECT_EQ(maps->slots[5].amtCtrl, nullptr);
}

TEST_F(TexmapsTest, SubAnimNamesWithAndWithoutOwner) {
    struct Case {
        int sub;
        const char* alone;
        const char* owned;
    };
    const Case cases[] = {
        {0, "Ambient Map Amount", "Ambient Map Amount"},
        {1, "Ambient", "Ambient"},
        {10, "Luminosity Map Amount", "Self-Illumination Map Amount"},
        {11, "Luminosity", "Self-Illumination"},
        {43, "Diffusion", "Diffusion"},
        {44, "", ""},
        {-1, "", ""},
    };
    // With this set to 0 the material's own maps call slot 5 Self-Illumination, while maps without
    // an owner stay with Luminosity.
    mtl->SetLuminosityColorOn(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_STREQ(maps->SubAnimName(c.sub), c.alone);
        EXPECT_STREQ(mtl->maps->SubAnimName(c.sub), c.owned);
    }
}

TEST_F(TexmapsTest, TheMaterialIsTheOwnerWhileItHoldsThem) {
    EXPECT_EQ(maps->owner, nullptr);
    Texmaps* first = mtl->maps;
    TestRefHolder keep;
    // This second reference keeps the old maps alive once the material drops them, so that their
    // owner and names can still be read.
    keep.ReplaceReference(0, first);
    // One replacement changes both sides: the new maps get the material as owner and the old ones
    // lose it.
    mtl->ReplaceReference(ref_maps, maps);
    EXPECT_EQ(maps->owner, mtl);
    EXPECT_EQ(first->owner, nullptr);
    EXPECT_STREQ(first->SubAnimName(0), "Ambient Map Amount");
    keep.DeleteReference(0);
}

TEST_F(TexmapsTest, SavesTheOnMaskAndEveryAmount) {
    maps->slots[0].on = 1;
    maps->slots[21].on = 1;
    maps->slots[4].amount = 0.5f;
    ChunkWriter w;
    ASSERT_EQ(maps->Save(&w), IO_OK);
    // Bit i of the mask stands for slot i: slots 0 and 21 give 0x1 + 0x200000 = 0x200001.
    std::vector<uint8_t> expected = ChunkBytes(0x5003, U32Bytes(0x200001), false);
    // All 22 amounts are written in slot order, chunk 0x5100 + i for slot i, even those still at
    // the default of 1.
    for (int i = 0; i < kNumMapSlots; ++i)
        expected = Concat({expected, ChunkBytes(USHORT(0x5100 + i), F32Bytes(i == 4 ? 0.5f : 1.0f), false)});
    EXPECT_EQ(w.Bytes(), expected);
}

TEST_F(TexmapsTest, AFileWithTheFirstElevenAmountsLeavesTheOthersAtOne) {
    // Mask 0x7 switches on slots 0, 1 and 2.
    std::vector<uint8_t> bytes = ChunkBytes(0x5003, U32Bytes(0x7), false);
    // Amounts come for slots 0 to 10 only, in chunks 0x5100 to 0x510A. Slot 10 gets 0.5, and slots
    // 11 to 21 must keep 1.
    for (int i = 0; i <= 10; ++i)
        bytes = Concat({bytes, ChunkBytes(USHORT(0x5100 + i), F32Bytes(0.05f * float(i)), false)});
    bytes = Concat({bytes, ChunkBytes(0x7001, {9}, false)}); // unknown: skipped
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(maps->Load(&r), IO_OK);
    for (int i = 0; i < kNumMapSlots; ++i) {
        SCOPED_TRACE(i);
        // The expected value is computed by the same float expression as the written one, so an
        // exact comparison holds.
        EXPECT_EQ(maps->slots[i].amount, i <= 10 ? 0.05f * float(i) : 1.0f);
        EXPECT_EQ(maps->slots[i].on, i < 3 ? 1 : 0);
    }
    // Missing amounts do not make a file obsolete; compare OldScene, whose mask is in chunk 0x5002
    // instead of 0x5003.
    EXPECT_FALSE(r.IsObsolete());
}

TEST_F(TexmapsTest, AShortChunkFailsAndKeepsWhatWasRead) {
    // The middle chunk holds two bytes where a float needs four. Loading stops there, so slot 0
    // has its 0.25, while slot 2 never sees the 0.75 that follows.
    std::vector<uint8_t> bytes =
        Concat({ChunkBytes(0x5100, F32Bytes(0.25f), false), ChunkBytes(0x5101, {1, 2}, false),
                ChunkBytes(0x5102, F32Bytes(0.75f), false)});
    ChunkReader r(bytes.data(), bytes.size());
    EXPECT_EQ(maps->Load(&r), IO_ERROR);
    EXPECT_EQ(maps->slots[0].amount, 0.25f);
    EXPECT_EQ(maps->slots[1].amount, 1.0f);
    EXPECT_EQ(maps->slots[2].amount, 1.0f);
}

TEST_F(TexmapsTest, ASceneKeepsAmountsSwitchesMapsAndControllers) {
    maps->slots[2].on = 1;
    maps->slots[2].amount = 0.4f;
    // References 5 and 4 are the map and the controller of slot 2.
    maps->ReplaceReference(5, new SlotMap);
    Control* ctrl = NewDefaultFloatController();
    float v = 0.7f;
    ctrl->SetValue(0, &v);
    maps->ReplaceReference(4, ctrl);
    // An amount of 0 has to be stored like any other, or it would come back as the default 1.
    maps->slots[20].amount = 0.0f;
    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {maps}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    ASSERT_EQ(LoadScene(r, loaded), IO_OK);
    auto* copy = dynamic_cast<Texmaps*>(loaded.at(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->slots[2].on, 1);
    // The stored amount and the controller's value are kept apart: 0.4 is in the field, while
    // GetAmount answers the controller's 0.7.
    EXPECT_EQ(copy->slots[2].amount, 0.4f);
    EXPECT_NE(dynamic_cast<SlotMap*>(copy->slots[2].map), nullptr);
    ASSERT_NE(copy->slots[2].amtCtrl, nullptr);
    EXPECT_EQ(copy->slots[2].GetAmount(0), 0.7f);
    EXPECT_EQ(copy->slots[20].amount, 0.0f);
    EXPECT_EQ(copy->slots[3].on, 0);
    // Nothing holds the loaded maps, so they are deleted here, before TearDown counts the live
    // ones.
    copy->DeleteMe();
}

// A scene of an old file: one Texmaps whose maps are references 0 to n - 1, map objects after it.
std::vector<uint8_t> OldScene(int refCount, uint32_t mask) {
    // The list is its length followed by object numbers. They start at 1 because object 0 is the
    // Texmaps itself.
    std::vector<uint8_t> refs = U32Bytes(uint32_t(refCount));
    for (int i = 0; i < refCount; ++i)
        refs = Concat({refs, U32Bytes(uint32_t(i + 1))});
    // Wraps one object: its class in 0x5311, its own data in 0x5312 and its references in 0x5313.
    auto object = [](SClass_ID sc, Class_ID id, const std::vector<uint8_t>& data,
                     const std::vector<uint8_t>& refs) {
        return ChunkBytes(
            0x5310,
            Concat({ChunkBytes(0x5311, Concat({U32Bytes(sc), U32Bytes(id.PartA()), U32Bytes(id.PartB())}),
                               false),
                    ChunkBytes(0x5312, data, !data.empty()), ChunkBytes(0x5313, refs, false)}),
            true);
    };
    // The mask goes into the old chunk 0x5002, and only slot 3 gets an amount.
    std::vector<uint8_t> objects = object(0x100, Class_ID(0x07ec102d, 0x170d0c36),
                                          Concat({ChunkBytes(0x5002, U32Bytes(mask), false),
                                                  ChunkBytes(USHORT(0x5100 + 3), F32Bytes(0.5f), false)}),
                                          refs);
    // The map objects follow in the order the reference list counts on, each with no data and no
    // references.
    for (int i = 0; i < refCount; ++i)
        objects = Concat({objects, object(TEXMAP_CLASS_ID, kSlotMapClass, {}, U32Bytes(0))});
    return ChunkBytes(0x5300,
                      Concat({ChunkBytes(0x5301, U32Bytes(1), false), objects,
                              ChunkBytes(0x5320, Concat({U32Bytes(1), U32Bytes(0)}), false)}),
                      true);
}

TEST_F(TexmapsTest, AnOldFileLoadsReferenceIAsSlotIsMap) {
    struct Case {
        const char* what;
        int refs;
    };
    // The second round has one reference more than there are slots.
    for (const Case& c : {Case{"22 maps", 22}, Case{"a 23rd reference", 23}}) {
        SCOPED_TRACE(c.what);
        // Mask 0x300005 has bits 0, 2, 20 and 21 set, so those four slots must come back on.
        std::vector<uint8_t> bytes = OldScene(c.refs, 0x300005);
        ChunkReader r(bytes.data(), bytes.size());
        std::vector<ReferenceTarget*> loaded;
        TSTR error;
        ASSERT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
        EXPECT_TRUE(r.IsObsolete());
        auto* old = dynamic_cast<Texmaps*>(loaded.at(0));
        ASSERT_NE(old, nullptr);
        // The flag must be off again after loading, or later reference numbers would still be read
        // in the old layout.
        EXPECT_EQ(old->loadingLegacy, 0);
        EXPECT_EQ(SlotMap::live, 22); // the 23rd has no place and goes
        for (int i = 0; i < kNumMapSlots; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(dynamic_cast<SlotMap*>(old->slots[i].map), nullptr);
            // Read in the current layout, every even reference would have been offered as a
            // controller and its map lost.
            EXPECT_EQ(old->slots[i].amtCtrl, nullptr);
            EXPECT_EQ(old->slots[i].on, (0x300005 >> i) & 1);
        }
        EXPECT_EQ(old->slots[3].amount, 0.5f);
        // From now on the references are the current layout.
        EXPECT_EQ(old->GetReference(2 * 4 + 1), old->slots[4].map);
        // Reference 8 brought in the map of slot 8 during loading; now it means the controller of
        // slot 4, which is empty.
        EXPECT_EQ(old->GetReference(2 * 4), nullptr);
        // Deleted within the round, since the next one again expects exactly 22 live maps.
        old->DeleteMe();
        EXPECT_EQ(SlotMap::live, 0);
    }
}

TEST_F(TexmapsTest, WhileAnOldFileLoadsHighReferencesAreIgnored) {
    // Set by hand to stand in for the middle of a load.
    maps->loadingLegacy = 1;
    auto* map = new SlotMap;
    // In the old layout 21 is the map of slot 21; in the current one it would be the map of slot
    // 10.
    maps->ReplaceReference(21, map);
    EXPECT_EQ(maps->slots[21].map, map);
    // Answering -1 drops the reference; numbers up to 21 pass unchanged.
    EXPECT_EQ(maps->RemapRefOnLoad(22), -1);
    EXPECT_EQ(maps->RemapRefOnLoad(21), 21);
    // In the current layout these would be the controller of slot 11 and the map of slot 21.
    maps->SetReference(22, map);
    maps->SetReference(43, map);
    // Slot 21 is left out because it rightly holds the map from above.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(maps->slots[i].map, nullptr);
    maps->loadingLegacy = 0;
    EXPECT_EQ(maps->RemapRefOnLoad(22), 22);
}

TEST_F(TexmapsTest, CloneCopiesTheSlotsAndClonesMapsAndControllersOnce) {
    auto* shared = new SlotMap;
    shared->color = AColor(0.5f, 0.0f, 0.0f, 1.0f);
    // References 1 and 3 put one map into slots 0 and 1, and reference 2 gives slot 1 a
    // controller.
    maps->ReplaceReference(1, shared);
    maps->ReplaceReference(3, shared);
    maps->ReplaceReference(2, NewDefaultFloatController());
    maps->slots[0].on = 1;
    maps->slots[1].amount = 0.6f;
    // Set so that the copy can be seen not to take the owner over.
    maps->owner = mtl;
    DefaultRemapDir remap;
    auto* copy = static_cast<Texmaps*>(remap.CloneRef(maps));
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(copy->slots[0].on, 1);
    EXPECT_EQ(copy->slots[1].amount, 0.6f);
    ASSERT_NE(copy->slots[0].map, nullptr);
    EXPECT_NE(copy->slots[0].map, shared);
    // The remap directory remembers what it has cloned, so both slots of the copy share one new
    // map.
    EXPECT_EQ(copy->slots[0].map, copy->slots[1].map);
    EXPECT_NE(copy->slots[1].amtCtrl, nullptr);
    EXPECT_NE(copy->slots[1].amtCtrl, maps->slots[1].amtCtrl);
    // The original and a single clone; cloning per slot would make three.
    EXPECT_EQ(SlotMap::live, 2);
    copy->DeleteMe();
    maps->owner = nullptr;
}

TEST_F(TexmapsTest, RescalingPassesTheFactorToEachSlotsMapOncePerPass) {
    auto* shared = new SlotMap;
    maps->ReplaceReference(1, shared);
    // Reference 21 is the map of slot 10, so the shared map sits in slots 0 and 10 and is passed
    // the factor once for each.
    maps->ReplaceReference(21, shared);
    auto* other = new SlotMap;
    maps->ReplaceReference(43, other);
    RescaleWorldUnits(maps, 2.0f);
    // The free function begins a pass and the member call does not, so the 3.0 reaches no map.
    maps->RescaleWorldUnits(3.0f); // the same pass: nothing more
    EXPECT_EQ(shared->scaled, (std::vector<float>{2.0f, 2.0f}));
    EXPECT_EQ(other->scaled, (std::vector<float>{2.0f}));
    // A new pass, so the maps are scaled again.
    RescaleWorldUnits(maps, 0.5f);
    EXPECT_EQ(other->scaled, (std::vector<float>{2.0f, 0.5f}));
}

TEST_F(TexmapsTest, TheSchematicViewShowsTheSlotsOnlyWithMapsInItsFilter) {
    auto* map = new SlotMap;
    maps->ReplaceReference(5, map);
    SchematicView none(0);
    // Without the maps filter the answer is null and no node is added either.
    EXPECT_EQ(maps->SvTraverseAnimGraph(&none, mtl, 1, 0), nullptr);
    EXPECT_EQ(none.NumNodes(), 0);
    SchematicView view(SV_FILTER_MAPS);
    SchematicNode* node = maps->SvTraverseAnimGraph(&view, mtl, 1, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetAnim(), maps);
    // Only the filled slot gives a child; the empty ones are left out.
    ASSERT_EQ(node->NumChildren(), 1);
    EXPECT_EQ(node->GetChild(0)->GetAnim(), map);
    // The child's ID is the reference number, 5, and not the slot number, 2.
    EXPECT_EQ(node->GetChild(0)->GetID(), 5);
}

TEST_F(TexmapsTest, ChangeMessageAnswers) {
    PartID part = PART_ALL;
    // Starts as a percentage so that the change to the default dimension can be seen.
    ParamDimRequest dim{0, PercentDimension()};
    // These messages carry the address of a request in the part ID, and the answer is written into
    // that request.
    PartID dimPart = PartID(&dim);
    ParamNameRequest name{0, TSTR("unchanged")};
    PartID namePart = PartID(&name);
    // The name request is stopped with its text untouched.
    EXPECT_EQ(maps->NotifyRefChanged(FOREVER, nullptr, namePart, REFMSG_GET_PARAM_NAME), REF_STOP);
    EXPECT_STREQ(name.name, "unchanged");
    EXPECT_EQ(maps->NotifyRefChanged(FOREVER, nullptr, dimPart, REFMSG_GET_PARAM_DIM), REF_SUCCEED);
    EXPECT_EQ(dim.dim, DefaultDimension());
    EXPECT_EQ(maps->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_CHANGE), REF_SUCCEED);
}

} // namespace
