// The texture-map manager's slot: its descriptor and block tms_pb1, the switch that follows the
// map, the lock against deletion, its cache, reset and clone, and the references it takes.
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/testing/leaks.h"
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "materials/advanced/texmap_mgr.h"
#include "tests/common/block_rows.h"

namespace {

// Each test gets a fresh slot that belongs to the fixture's material and is held by one reference
// in `keep`. Tests change the slot directly or through its block, then compare the block's stored
// values with the slot's cached fields. A test that locks this slot has to unlock it before it
// ends, because dropping the reference in TearDown doesn't delete a locked slot.
class SlotTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        slot = TexmapSlot::Create(mtl);
        keep.ReplaceReference(0, slot);
    }
    void TearDown() override {
        // The slot goes first, while the material it has as owner is still there; the base fixture
        // is torn down after it.
        keep.DeleteReference(0);
        MtlFixture::TearDown();
    }
    TexmapSlot* slot = nullptr;
    TestRefHolder keep;
};

TEST_F(SlotTest, DescriptorAndIdentity) {
    ClassDesc2* d = GetTexmapSlotDesc();
    EXPECT_EQ(d->IsPublic(), 0);
    EXPECT_STREQ(d->ClassName(), "TexmapSlot");
    EXPECT_STREQ(d->Category(), "Texmap_Slot");
    EXPECT_STREQ(d->InternalName(), "Texmap_Slot");
    EXPECT_EQ(d->SuperClassID(), 0x200u);
    EXPECT_EQ(d->ClassID(), Class_ID(0x41ea1cb0, 0x78ab2e01));
    EXPECT_EQ(d->HInstance(), hInstance);
    TSTR name;
    slot->GetClassName(name);
    EXPECT_STREQ(name, "TexmapSlot");
    EXPECT_EQ(slot->ClassID(), d->ClassID());
    EXPECT_EQ(slot->SuperClassID(), 0x200u);
    EXPECT_EQ(slot->owner, mtl);

    // The host's slots: no owner, and no block while a scene brings its own.
    for (BOOL loading : {FALSE, TRUE}) {
        auto* made = static_cast<TexmapSlot*>(d->Create(loading));
        EXPECT_EQ(made->owner, nullptr);
        EXPECT_EQ(made->pblock != nullptr, !loading) << loading;
        // Nothing references these slots, so no dropped reference would delete them and the test
        // has to.
        made->DeleteMe();
    }
}

TEST_F(SlotTest, TheBlockHoldsAmountMapAndSwitch) {
    IParamBlock2* pb = slot->pblock;
    ASSERT_NE(pb, nullptr);
    ParamBlockDesc2* d = pb->GetDesc();
    EXPECT_EQ(pb->ID(), 0);
    EXPECT_STREQ(d->int_name, "tms_pb1");
    EXPECT_EQ(d->local_name, 0);
    EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT);
    EXPECT_EQ(d->ref_no, 1);
    EXPECT_EQ(d->cd, GetTexmapSlotDesc());
    EXPECT_EQ(pb->GetOwner(), slot);
    struct Row {
        ParamID id;
        const char* name;
        ParamType2 type;
        int flags;
        const char* localName;
        float value;
        bool hasRange;
    };
    const Row rows[] = {
        {0, "tms_map_amt", TYPE_FLOAT, P_ANIMATABLE, "Map Amount", 1.0f, true},
        {1, "tms_map", TYPE_TEXMAP, P_OWNERS_REF, "Map", 0.0f, false},
        {2, "tms_map_on", TYPE_BOOL, 0, "Map On", 0.0f, false},
    };
    // The count is asserted before the loop, so the three rows are the whole block and no index
    // past its end is asked for.
    ASSERT_EQ(pb->NumParams(), 3);
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(pb->IndextoID(i), r.id);
        const ParamDef& def = pb->GetParamDef(r.id);
        EXPECT_STREQ(def.int_name, r.name);
        EXPECT_EQ(def.type, r.type);
        EXPECT_EQ(def.flags, r.flags);
        EXPECT_STREQ(pb->GetLocalName(r.id), r.localName);
        ExpectDefault(pb, r.id, r.value, Color(0.0f, 0.0f, 0.0f));
        ExpectRange(def, r.hasRange, 0.0f, 1.0f);
    }
    const ParamDef& map = pb->GetParamDef(tms_map);
    // The map is the slot's reference 0 and the block itself is reference 1. P_OWNERS_REF leaves
    // the map pointer with the slot, which is why setting the parameter shows up in GetTexmap.
    EXPECT_EQ(map.ref_no, 0);
    EXPECT_EQ(map.sub_texmap, 0);
    EXPECT_NE(map.accessor, nullptr);
}

// Setting the map parameter switches the slot on, clearing it switches it off, at the time of
// the change; SetTexmap does the same at time 0.
TEST_F(SlotTest, TheSwitchFollowsTheMap) {
    IParamBlock2* pb = slot->pblock;
    auto* map = new TestTexmap;
    pb->SetValue(tms_map, 0, map);
    EXPECT_EQ(slot->GetTexmap(), map);
    EXPECT_EQ(pb->GetInt(tms_map_on), 1);
    // The cast picks the Texmap overload of SetValue; a bare nullptr would fit several pointer
    // overloads.
    pb->SetValue(tms_map, 0, static_cast<Texmap*>(nullptr));
    EXPECT_EQ(slot->GetTexmap(), nullptr);
    EXPECT_EQ(pb->GetInt(tms_map_on), 0);
    // The amount is set while the switch is 0, so a switch turned on by just any parameter change
    // would show here.
    pb->SetValue(tms_map_amt, 0, 0.5f);
    EXPECT_EQ(pb->GetInt(tms_map_on), 0) << "the amount moves no switch";

    auto* other = new TestTexmap;
    slot->SetTexmap(other);
    EXPECT_EQ(slot->map, other);
    EXPECT_EQ(pb->GetInt(tms_map_on), 1);
    slot->SetTexmap(nullptr);
    EXPECT_EQ(slot->map, nullptr);
    EXPECT_EQ(pb->GetInt(tms_map_on), 0);
}

// A locked slot outlives the loss of its last reference and a deletion; unlocked it goes again.
TEST_F(SlotTest, ALockedSlotRefusesDeletion) {
    TestRefHolder holder;
    // Objects of the fixture are alive too, so the test compares against this starting count
    // instead of absolute numbers.
    const int live = LiveAnimatables();
    TexmapSlot* s = TexmapSlot::Create(nullptr); // the slot and its block
    ASSERT_EQ(LiveAnimatables(), live + 2);
    holder.ReplaceReference(0, s);
    s->SetLocked(1);
    holder.DeleteReference(0); // the host would delete an unreferenced target now
    EXPECT_EQ(LiveAnimatables(), live + 2);
    EXPECT_EQ(s->AutoDelete(), REF_FAIL);
    s->DeleteThis();
    EXPECT_EQ(LiveAnimatables(), live + 2) << "still there";
    s->SetLocked(0);
    // Unlocking alone deletes nothing. The slot has had no reference since the first one was
    // dropped, so a new one is taken and released to set off the deletion.
    holder.ReplaceReference(0, s);
    holder.DeleteReference(0);
    EXPECT_EQ(LiveAnimatables(), live) << "unlocked, it goes with its last reference";
}

// Update reads amount and switch into the slot's fields, updates the map and narrows the caller's
// interval. The default amount 1.0 at time 0 and the key 0.5 at 100 give 0.75 halfway, at 50,
// valid for that instant only.
TEST_F(SlotTest, UpdateCachesAmountAndSwitch) {
    auto* map = new TestTexmap;
    slot->SetTexmap(map);
    AnimateOn();
    slot->SetAmount(0.5f, 100);
    AnimateOff();
    EXPECT_TRUE(slot->AmountKeyAtTime(100));
    EXPECT_FALSE(slot->AmountKeyAtTime(50));
    Interval valid = FOREVER;
    slot->Update(50, valid);
    EXPECT_FLOAT_EQ(slot->amount, 0.75f);
    EXPECT_EQ(slot->on, 1);
    EXPECT_EQ(valid, Interval(50, 50));
    EXPECT_EQ(map->updates, 1);
    EXPECT_EQ(map->lastUpdate, 50);
    // Within its validity nothing is read again; a change invalidates it.
    slot->Update(50, valid = FOREVER);
    EXPECT_EQ(map->updates, 1);
    PartID part = PART_ALL;
    EXPECT_EQ(slot->NotifyRefChanged(FOREVER, slot->pblock, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(slot->ivalid, NEVER);
    slot->SetOn(0, 0);
    // Update narrows the interval it is given, so it is reset to FOREVER in the call. Time 300
    // lies past the last key, so the amount stays 0.5 and the result holds from 100 onwards.
    slot->Update(300, valid = FOREVER);
    EXPECT_EQ(slot->on, 0);
    EXPECT_FLOAT_EQ(slot->amount, 0.5f);
    EXPECT_EQ(valid, Interval(100, TIME_PosInfinity));
    Interval v = FOREVER;
    EXPECT_FLOAT_EQ(slot->GetAmount(300, v), 0.5f);
    EXPECT_EQ(slot->GetOn(300, v), 0);
}

// A reset gives the slot a fresh block with the defaults; the map stays.
TEST_F(SlotTest, ResetMakesAFreshBlock) {
    auto* map = new TestTexmap;
    slot->SetTexmap(map);
    slot->SetAmount(0.25f, 0);
    // Kept only to compare addresses; nothing is read through it after the reset.
    IParamBlock2* old = slot->pblock;
    Interval valid = FOREVER;
    // This fills the cache, so that NEVER at the end shows the reset invalidated it.
    slot->Update(0, valid);
    slot->Reset();
    EXPECT_NE(slot->pblock, old);
    EXPECT_EQ(slot->pblock->GetOwner(), slot);
    EXPECT_FLOAT_EQ(slot->pblock->GetFloat(tms_map_amt), 1.0f);
    // The switch follows changes of the map parameter, not the presence of a map: after a reset
    // the slot still has its map but is off.
    EXPECT_EQ(slot->pblock->GetInt(tms_map_on), 0);
    EXPECT_EQ(slot->map, map);
    EXPECT_EQ(slot->ivalid, NEVER);
}

TEST_F(SlotTest, ACloneCopiesMapAndBlockForTheSameOwner) {
    struct CloningTexmap : TestTexmap {
        // A new object for each clone lets the test tell the copy's map from the original's.
        RefTargetHandle Clone(RemapDir&) override { return new CloningTexmap; }
    };
    auto* map = new CloningTexmap;
    slot->SetTexmap(map);
    slot->SetAmount(0.3f, 0);
    // The original is locked so that `locked` being 0 in the copy proves the lock isn't carried
    // over.
    slot->SetLocked(1);
    DefaultRemapDir remap;
    auto* copy = static_cast<TexmapSlot*>(remap.CloneRef(slot));
    TestRefHolder holder;
    holder.ReplaceReference(0, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, mtl);
    EXPECT_NE(copy->map, nullptr);
    EXPECT_NE(copy->map, map);
    EXPECT_NE(copy->pblock, slot->pblock);
    EXPECT_FLOAT_EQ(copy->pblock->GetFloat(tms_map_amt), 0.3f);
    EXPECT_EQ(copy->pblock->GetInt(tms_map_on), 1);
    EXPECT_EQ(copy->ivalid, NEVER);
    EXPECT_EQ(copy->locked, 0);
    // Without this the slot would outlive the reference dropped in TearDown.
    slot->SetLocked(0);
    holder.DeleteReference(0);
}

TEST_F(SlotTest, ReferencesAndSubAnimatables) {
    EXPECT_EQ(slot->NumRefs(), 2);
    EXPECT_EQ(slot->NumSubs(), 2);
    EXPECT_EQ(slot->SubAnim(1), slot->pblock);
    EXPECT_STREQ(slot->SubAnimName(0), "_Texmap");
    EXPECT_STREQ(slot->SubAnimName(1), "_Parameters");
    EXPECT_STREQ(slot->SubAnimName(2), "");
    EXPECT_EQ(slot->GetReference(2), nullptr);
    EXPECT_EQ(slot->NumParamBlocks(), 1);
    EXPECT_EQ(slot->GetParamBlock(0), slot->pblock);
    // GetParamBlock ignores its index, whereas GetParamBlockByID answers only for the block's ID
    // 0.
    EXPECT_EQ(slot->GetParamBlock(5), slot->pblock);
    EXPECT_EQ(slot->GetParamBlockByID(0), slot->pblock);
    EXPECT_EQ(slot->GetParamBlockByID(1), nullptr);

    // Each reference keeps only its own kind.
    IParamBlock2* block = slot->pblock;
    auto* map = new TestTexmap;
    TestRefHolder keepMap;
    // SetReference only stores the pointer and registers no reference, so this holder keeps the
    // map alive during the direct calls below.
    keepMap.ReplaceReference(0, map);
    slot->SetReference(TexmapSlot::kMapRef, block);
    EXPECT_EQ(slot->map, nullptr);
    // An object of the wrong kind isn't skipped: it clears the pointer, so pblock goes from the
    // block to null. The saved `block` puts it back afterwards.
    slot->SetReference(TexmapSlot::kBlockRef, map);
    EXPECT_EQ(slot->pblock, nullptr);
    slot->SetReference(TexmapSlot::kBlockRef, block);
    slot->SetReference(TexmapSlot::kMapRef, map);
    EXPECT_EQ(slot->pblock, block);
    EXPECT_EQ(slot->map, map);
    // The slot never registered a reference to this map, so its pointer is cleared before
    // `keepMap` goes out of scope.
    slot->SetReference(TexmapSlot::kMapRef, nullptr);
}

} // namespace
