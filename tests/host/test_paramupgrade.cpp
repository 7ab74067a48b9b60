// Upgrading legacy blocks by parameter id, and the post-load callback that leaves a block of the
// current layout in its owner whatever the scene held.
#include <gtest/gtest.h>

#include <functional>

#include "host/hold.h"
#include "host/paramupgrade.h"
#include "host/testing/debug.h"
#include "legacy_fixture.h"
#include "host/testing/hold.h"

namespace {

// A float controller that holds one value.
class FloatValueControl : public Control {
public:
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    void GetValue(TimeValue, void* val, Interval&, GetSetMethod method = CTRL_ABSOLUTE) override {
        // A relative read adds to what the caller passes in: with value 2 and an incoming 3 the
        // result is 5. The validity interval is left as it came, since the value does not depend
        // on time.
        float* f = static_cast<float*>(val);
        *f = method == CTRL_RELATIVE ? *f + value : value;
    }
    void SetValue(TimeValue, void* val, int = 1, GetSetMethod method = CTRL_ABSOLUTE) override {
        float f = *static_cast<float*>(val);
        value = method == CTRL_RELATIVE ? value + f : f;
        // Sent after the value is stored, so a dependent that reads back at once gets the new one.
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Takes the source's value at time 0 only, so an animated source is reduced to one number. A
    // null source leaves the value as it was.
    void Copy(Control* from) override {
        Interval valid = FOREVER;
        if (from) from->GetValue(0, &value, valid);
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    float value = 0.0f;
};

// One that counts the ones alive, so that a test sees copies go.
class CountingControl : public FloatValueControl {
public:
    CountingControl() { ++live; }
    ~CountingControl() override { --live; }
    // The copy is made with the counting constructor, so a cloned block raises live by one for
    // each such controller it holds. The value has to be carried over by hand.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* c = new CountingControl;
        c->value = value;
        BaseClone(this, c, remap);
        return c;
    }
    // Shared by all tests of the program: a controller leaked in one shifts the counts that later
    // ones expect.
    static inline int live = 0;
};

// One that refers to a target, so that sharing it with that target would close a loop.
class LoopingControl : public FloatValueControl {
public:
    // By the time this body runs, ref is already null and the overrides below are in force, so the
    // reference lands in ref.
    explicit LoopingControl(ReferenceTarget* to) { ReplaceReference(0, to); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return ref; }
    void SetReference(int, RefTargetHandle t) override { ref = t; }
    RefTargetHandle ref = nullptr;
};

float FloatOf(IParamBlock* pb, int i, TimeValue t = 0) {
    // Starts at a value no test stores, so a read that fails shows as -1 and cannot pass for a
    // zero or a reset value.
    float v = -1.0f;
    Interval valid = FOREVER;
    pb->GetValue(i, t, v, valid);
    return v;
}

Point3 PointOf(IParamBlock* pb, int i) {
    Point3 v(-1.0f, -1.0f, -1.0f);
    Interval valid = FOREVER;
    pb->GetValue(i, 0, v, valid);
    return v;
}

// An old layout of three parameters and the current one of five, which drops id 20 and adds 30
// and 31.
// clang-format off
const ParamBlockEntry kOld[] = {
    {TYPE_FLOAT, nullptr, TRUE,  10},
    {TYPE_RGBA,  nullptr, TRUE,  12},
    {TYPE_INT,   nullptr, FALSE, 20},
};
// Id 12 moves from index 1 to 0. Id 10 moves from index 0 to both 2 and 4, first as not animatable
// and then as animatable, so one old value has two places to go.
const ParamBlockEntry kNew[] = {
    {TYPE_RGBA,  nullptr, TRUE,  12},
    {TYPE_FLOAT, nullptr, TRUE,  30},
    {TYPE_FLOAT, nullptr, FALSE, 10},
    {TYPE_INT,   nullptr, FALSE, 31},
    {TYPE_FLOAT, nullptr, TRUE,  10},
};
// clang-format on
enum { kOldCount = 3, kNewCount = 5, kNewVersion = 2 };
// Only version 1 is listed as old. The callback tests rely on this when they load a block of
// version 7.
const ParamBlockLayout kVersions[] = {{kOld, kOldCount, 1}};
const ParamBlockLayout kCurrent = {kNew, kNewCount, kNewVersion};

TEST(FindParamIndexByID, AnswersTheFirstEntryOfTheId) {
    EXPECT_EQ(FindParamIndexByID(kNew, kNewCount, 12), 0);
    EXPECT_EQ(FindParamIndexByID(kNew, kNewCount, 10), 2);
    EXPECT_EQ(FindParamIndexByID(kNew, kNewCount, 31), 3);
    EXPECT_EQ(FindParamIndexByID(kNew, kNewCount, 20), -1);
    // The count bounds the search: id 10 first stands at index 2, just past the two entries looked
    // at.
    EXPECT_EQ(FindParamIndexByID(kNew, 2, 10), -1);
    EXPECT_EQ(FindParamIndexByID(nullptr, 5, 10), -1);
}

IParamBlock* OldBlock() {
    IParamBlock* old = CreateParameterBlock(kOld, kOldCount, 1);
    old->SetValue(0, 0, 2.5f);
    old->SetValue(1, 0, Color(0.1f, 0.2f, 0.3f));
    // Id 20 has no place in the current layout, so this 9 must not turn up anywhere after an
    // upgrade.
    old->SetValue(2, 0, 9);
    return old;
}

// The current layout with "reset" values everywhere.
IParamBlock* ResetBlock() {
    // None of these values is zero or equal to one in OldBlock, so a test can tell a kept value
    // from a converted one and from the zero of a newly made block.
    IParamBlock* pb = CreateParameterBlock(kNew, kNewCount, kNewVersion);
    pb->SetValue(0, 0, Color(1.0f, 1.0f, 1.0f));
    pb->SetValue(1, 0, 0.75f);
    pb->SetValue(2, 0, 0.5f);
    pb->SetValue(3, 0, 4);
    pb->SetValue(4, 0, 0.5f);
    return pb;
}

TEST(UpdateLegacyParamBlock, TakesValuesByIdAndKeepsTheTargetsElsewhere) {
    IParamBlock* old = OldBlock();
    IParamBlock* target = ResetBlock();
    UndoStack::Clear();
    // The upgrade runs inside an open hold on purpose. Its writes to the target would otherwise
    // show up as an undo step.
    theHold.Begin();
    IParamBlock* up = UpdateLegacyParamBlock(kOld, kOldCount, old, kNew, kNewCount, kNewVersion, target);
    theHold.Accept("Upgrade");
    EXPECT_EQ(up, target);
    EXPECT_EQ(UndoStack::UndoCount(), 0); // undo recording was suspended
    // Index 0 is id 12, taken from index 1 of the old block. Indexes 1 and 3 are the new ids 30
    // and 31 and keep the target's 0.75 and 4.
    EXPECT_EQ(PointOf(up, 0), Point3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(FloatOf(up, 1), 0.75f);
    EXPECT_EQ(FloatOf(up, 2), 2.5f);
    EXPECT_EQ(FloatOf(up, 3), 4.0f);
    EXPECT_EQ(FloatOf(up, 4), 2.5f); // every entry of the id takes it over
    EXPECT_EQ(up->GetVersion(), unsigned(kNewVersion));
    // The upgrade leaves the old block to its caller, so both blocks are deleted here.
    old->DeleteMe();
    up->DeleteMe();
}

TEST(UpdateLegacyParamBlock, WithoutATargetMakesABlockOfTheNewLayout) {
    IParamBlock* old = OldBlock();
    IParamBlock* up = UpdateLegacyParamBlock(kOld, kOldCount, old, kNew, kNewCount, kNewVersion);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->NumParams(), int(kNewCount));
    EXPECT_EQ(up->GetVersion(), unsigned(kNewVersion));
    EXPECT_EQ(FloatOf(up, 2), 2.5f);
    // Id 30 has no source and there is no target to keep a value from, so it stays at the zero of
    // a new block.
    EXPECT_EQ(FloatOf(up, 1), 0.0f);
    old->DeleteMe();
    up->DeleteMe();
}

TEST(UpdateLegacyParamBlock, AnAnimatedParameterSharesItsControllerAndReplacesTheTargets) {
    IParamBlock* old = OldBlock();
    Control* shared = NewDefaultFloatController();
    ASSERT_TRUE(old->SetController(0, shared));
    IParamBlock* target = ResetBlock();
    auto* targetsOwn = new CountingControl;
    ASSERT_TRUE(target->SetController(4, targetsOwn));
    ASSERT_EQ(CountingControl::live, 1);
    IParamBlock* up = UpdateLegacyParamBlock(kOld, kOldCount, old, kNew, kNewCount, kNewVersion, target);
    EXPECT_EQ(up->GetController(4), shared);
    EXPECT_EQ(up->GetController(2), shared); // not animatable in the layout, animated in the file
    // The target held the only reference to its own controller, so replacing that controller must
    // also delete it.
    EXPECT_EQ(CountingControl::live, 0);
    // The old block goes first, to show that the new block's references alone keep the shared
    // controller alive.
    old->DeleteMe();
    EXPECT_EQ(up->GetController(4), shared); // still alive: the new block refers to it
    up->DeleteMe();
}

TEST(UpdateLegacyParamBlock, AControllerThatWouldCloseALoopLeavesItsValue) {
    IParamBlock* old = OldBlock();
    IParamBlock* target = ResetBlock();
    // The controller refers to the target, so the target cannot refer back to it. The upgrade then
    // has to store the 6.0 it evaluates to as a plain value.
    auto* looping = new LoopingControl(target);
    float v = 6.0f;
    looping->SetValue(0, &v);
    ASSERT_TRUE(old->SetController(0, looping));
    UpdateLegacyParamBlock(kOld, kOldCount, old, kNew, kNewCount, kNewVersion, target);
    EXPECT_EQ(target->GetController(4), nullptr);
    EXPECT_EQ(FloatOf(target, 4), 6.0f);
    target->DeleteMe(); // first: the old block's controller would take it along
    old->DeleteMe();
}

TEST(UpdateLegacyParamBlock, LeavesOutWhatTheOldBlockLacksOrHoldsOfAnotherType) {
    // Two parameters only, and the colour of id 12 saved as a float.
    const ParamBlockEntry shortLayout[] = {{TYPE_FLOAT, nullptr, TRUE, 10}, {TYPE_FLOAT, nullptr, TRUE, 12}};
    // The upgrade is told kOld, with three entries, but the block has two. It has to check the
    // block's own count and types and not trust the layout.
    IParamBlock* old = CreateParameterBlock(shortLayout, 2, 1);
    old->SetValue(0, 0, 3.0f);
    IParamBlock* up =
        UpdateLegacyParamBlock(kOld, kOldCount, old, kNew, kNewCount, kNewVersion, ResetBlock());
    EXPECT_EQ(FloatOf(up, 2), 3.0f);
    EXPECT_EQ(up->GetParameterType(0), TYPE_RGBA);
    // The layout promises a colour for id 12 where the block holds a float, so the target's white
    // stays.
    EXPECT_EQ(PointOf(up, 0), Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(FloatOf(up, 3), 4.0f);
    old->DeleteMe();
    up->DeleteMe();
}

// An owner whose fresh block carries the reset values and one counting controller, so that a
// test sees whether the upgrade's clone of it went.
class UpgradeOwner : public LegacyOwner {
public:
    UpgradeOwner() : LegacyOwner(ResetBlock()) {
        block->SetController(1, new CountingControl);
        // Has to follow SetController: the new controller starts at 0, and this puts the reset
        // value 0.75 into it.
        block->SetValue(1, 0, 0.75f);
    }
    // What the scene does: the loaded object takes the fresh block's place.
    void Loaded(ReferenceTarget* t) { ReplaceReference(0, t); }
};

class UpgradeCallback : public ::testing::Test {
protected:
    void SetUp() override {
        owner = new UpgradeOwner;
        ASSERT_EQ(CountingControl::live, 1);
        // Built while the owner still has its fresh block, because the constructor clones that
        // block. Once Loaded has run, the reset values exist only in the clone.
        plcb = new ParamBlockUpgradePLCB(kVersions, 1, &kCurrent, 0, owner);
        EXPECT_EQ(CountingControl::live, 2); // the clone's controller
        EXPECT_EQ(plcb->Priority(), 5);
    }
    // The callback is not deleted here because proc does that itself. A test of this fixture that
    // does not run proc would leak the clone and fail the count.
    void TearDown() override {
        owner->DeleteMe();
        EXPECT_EQ(CountingControl::live, 0);
    }
    UpgradeOwner* owner = nullptr;
    ParamBlockUpgradePLCB* plcb = nullptr;
};

TEST_F(UpgradeCallback, AnOlderVersionIsUpgradedIntoTheResetBlock) {
    IParamBlock* old = OldBlock();
    // Replacing the fresh block deletes it along with its controller, so live falls from 2 to 1
    // and what remains belongs to the clone.
    owner->Loaded(old);
    DebugCapture debug;
    plcb->proc(nullptr); // deletes itself
    IParamBlock* pb = owner->block;
    ASSERT_NE(pb, nullptr);
    // The pointer is compared but not read, as the owner no longer refers to the old block.
    EXPECT_NE(pb, old);
    EXPECT_EQ(pb->GetVersion(), unsigned(kNewVersion));
    EXPECT_EQ(PointOf(pb, 0), Point3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(FloatOf(pb, 1), 0.75f); // reset value, not zero
    EXPECT_EQ(FloatOf(pb, 2), 2.5f);
    EXPECT_EQ(FloatOf(pb, 3), 4.0f);
    EXPECT_TRUE(debug.Texts().empty());
    EXPECT_EQ(CountingControl::live, 1); // the clone is in use
}

TEST_F(UpgradeCallback, ABlockOfTheCurrentVersionStaysAndTheCloneGoes) {
    IParamBlock* loaded = ResetBlock();
    // Differs from the clone's 0.75, so the check below shows that the loaded block was left
    // alone.
    loaded->SetValue(1, 0, 0.125f);
    owner->Loaded(loaded);
    ASSERT_EQ(CountingControl::live, 1);
    DebugCapture debug;
    plcb->proc(nullptr);
    EXPECT_EQ(owner->block, loaded);
    EXPECT_EQ(FloatOf(loaded, 1), 0.125f);
    EXPECT_EQ(CountingControl::live, 0);
    EXPECT_TRUE(debug.Texts().empty());
}

// A target of another class than the block's.
class Stranger : public ReferenceTarget {
public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

TEST(UpgradeCallbackFaults, WhatCannotBeUpgradedGivesTheResetBlockAndADebugLine) {
    // Both layouts are saved as version 1 but disagree with kOld: the first lacks id 20, the
    // second holds id 10 as an int.
    const ParamBlockEntry shortOld[] = {{TYPE_FLOAT, nullptr, TRUE, 10}, {TYPE_RGBA, nullptr, TRUE, 12}};
    const ParamBlockEntry retyped[] = {
        {TYPE_INT, nullptr, TRUE, 10}, {TYPE_RGBA, nullptr, TRUE, 12}, {TYPE_INT, nullptr, FALSE, 20}};
    struct Case {
        const char* what;
        std::function<ReferenceTarget*()> loaded;
        const char* line; // part of the debug line
        float id10;       // parameter 2 (id 10) afterwards
        Point3 id12;      // parameter 0 (id 12) afterwards
        float id30;       // parameter 1 (id 30) afterwards
    };
    const Point3 resetColor(1.0f, 1.0f, 1.0f);
    // The first three cases have nothing to convert and end with all reset values. The others are
    // reported but still give up whatever matches by id and type. In the last one the short
    // block's own zeros count as values and replace the reset ones.
    const Case cases[] = {
        {"no block", [] { return nullptr; }, "no parameter block", 0.5f, resetColor, 0.75f},
        {"another class", [] { return new Stranger; }, "no parameter block", 0.5f, resetColor, 0.75f},
        {"an unknown version", [] { return CreateParameterBlock(kOld, kOldCount, 7); },
         "version 7 is unknown", 0.5f, resetColor, 0.75f},
        {"fewer parameters than its version has",
         [&] {
             IParamBlock* pb = CreateParameterBlock(shortOld, 2, 1);
             pb->SetValue(0, 0, 8.0f);
             pb->SetValue(1, 0, Color(0.0f, 1.0f, 0.0f));
             return pb;
         },
         "does not match its layout", 8.0f, Point3(0.0f, 1.0f, 0.0f), 0.75f},
        {"a type its version has not",
         [&] {
             IParamBlock* pb = CreateParameterBlock(retyped, 3, 1);
             // An int 8 is not converted to the float that id 10 now is, so the reset 0.5 is
             // expected.
             pb->SetValue(0, 0, 8);
             pb->SetValue(1, 0, Color(0.0f, 1.0f, 0.0f));
             return pb;
         },
         "does not match its layout", 0.5f, Point3(0.0f, 1.0f, 0.0f), 0.75f},
        {"the current version with a short count", [] { return CreateParameterBlock(kNew, 3, kNewVersion); },
         "does not match its layout", 0.0f, Point3(0.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owner and callback are made anew in each round, since proc deletes the callback and the
        // owner's block has been replaced.
        auto* owner = new UpgradeOwner;
        auto* plcb = new ParamBlockUpgradePLCB(kVersions, 1, &kCurrent, 0, owner);
        // The loader runs here and not when the table is built, so each block is created in its
        // own round and the owner takes it over at once.
        owner->Loaded(c.loaded());
        DebugCapture debug;
        plcb->proc(nullptr);
        IParamBlock* pb = owner->block;
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pb->GetVersion(), unsigned(kNewVersion));
        EXPECT_EQ(pb->NumParams(), int(kNewCount));
        EXPECT_EQ(FloatOf(pb, 1), c.id30);
        EXPECT_EQ(FloatOf(pb, 2), c.id10);
        EXPECT_EQ(PointOf(pb, 0), c.id12);
        EXPECT_NE(debug.All().find(c.line), std::string::npos) << debug.All();
        owner->DeleteMe();
        // Zero means that neither the fresh block's controller nor the clone's leaked, whichever
        // way the case went. It also gives the next round a clean start.
        EXPECT_EQ(CountingControl::live, 0);
    }
}

TEST(UpgradeCallbackFaults, ACallbackThatNeverRunsFreesItsClone) {
    auto* owner = new UpgradeOwner;
    auto* plcb = new ParamBlockUpgradePLCB(kVersions, 1, &kCurrent, 0, owner);
    EXPECT_EQ(CountingControl::live, 2);
    // The scene may drop a callback without calling it. The destructor then has to free the clone,
    // leaving just the controller in the owner's fresh block.
    delete plcb;
    EXPECT_EQ(CountingControl::live, 1);
    owner->DeleteMe();
}

} // namespace
