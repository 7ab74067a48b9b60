// Scene-object services of the host: the validity of an owner's blocks as its class descriptor
// answers it, and script values that stand for host objects.
#include <gtest/gtest.h>

#include "host/testing/script.h"
#include "host/testing/animate.h"
#include "host/scriptobj.h"
#include "pb_fixture.h"

namespace {

// Checks the interval over which an owner's parameter blocks stay constant, as its class
// descriptor reports it, and script values that refer to host objects without owning them. The
// fixture makes a fresh owner per test; Animate gives a parameter keys and ValidityAt asks the
// descriptor. The interval passed in is an input as well as a result, since the descriptor
// intersects it with the validity of the blocks.
class BlockValidityTest : public ::testing::Test {
protected:
    void SetUp() override { owner = NewOwner(); }
    void TearDown() override { owner->DeleteMe(); }
    // Keys at 0 and 100 for the parameter (the first key takes the constant).
    void Animate(ParamID id, float at100, int tabIndex = 0) {
        // SetValue makes a key only while animating; the mode is global, so it is switched off
        // again at once.
        AnimateOn();
        owner->Block()->SetValue(id, 100, at100, tabIndex);
        AnimateOff();
    }
    Interval ValidityAt(TimeValue t) {
        Interval valid = FOREVER;
        ownerDesc.GetValidity(owner, t, valid);
        return valid;
    }
    TestOwner* owner = nullptr;
};

TEST_F(BlockValidityTest, ConstantBlocksHoldForever) { EXPECT_EQ(ValidityAt(50), FOREVER); }

TEST_F(BlockValidityTest, AnAnimatedParameterNarrowsTheValidity) {
    Animate(mp_float, 2.0f);
    struct Case {
        TimeValue t;
        Interval expected;
    };
    // Between the keys at 0 and 100 the value changes constantly, so just the instant holds;
    // outside them it holds from or up to the nearest key.
    const Case cases[] = {
        {50, Interval(50, 50)},
        {150, Interval(100, TIME_PosInfinity)},
        {-20, Interval(TIME_NegInfinity, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(ValidityAt(c.t), c.expected);
    }
}

TEST_F(BlockValidityTest, AnimatedTableEntriesNarrowTheCallersInterval) {
    // Entry 1 must exist before it can be animated.
    owner->Block()->SetCount(mp_floats, 2);
    Animate(mp_floats, 3.0f, 1);
    struct Case {
        TimeValue t;
        Interval given, expected;
    };
    const Case cases[] = {
        {50, Interval(0, 400), Interval(50, 50)},
        {150, Interval(120, 400), Interval(120, 400)}, // narrowed, not replaced by [100, end]
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Interval valid = c.given;
        ownerDesc.GetValidity(owner, c.t, valid);
        EXPECT_EQ(valid, c.expected);
    }
}

TEST_F(BlockValidityTest, AnOwnerWithoutBlocksOfTheClassLeavesTheIntervalAlone) {
    TestOwnerDesc other("Other Owner", Class_ID(0x11110005, 0x22220006));
    // With a key present, a descriptor that looked at this block would narrow the interval, so
    // FOREVER proves that it did not.
    Animate(mp_float, 2.0f);
    Interval valid = FOREVER;
    other.GetValidity(owner, 50, valid);
    EXPECT_EQ(valid, FOREVER);
}

TEST(RefTargetValue, StandsForTheObjectWithoutKeepingIt) {
    int before = Thing::live;
    auto* thing = new Thing(7);
    auto* value = new RefTargetValue(thing);
    EXPECT_EQ(value->to_reftarg(), thing);
    EXPECT_TRUE(value->is_kind_of(&RefTarget_class));
    ScriptCollect(); // the value goes, the object stays
    EXPECT_EQ(Thing::live, before + 1);
    // The value is no dependent of the object, so neither keeps the other alive.
    EXPECT_EQ(thing->NumDependents(), 0);
    thing->DeleteMe();
    EXPECT_EQ(Thing::live, before);
}

TEST(RefTargetValue, AnswersNothingOnceTheObjectIsDeleted) {
    auto* thing = new Thing(7);
    auto* value = new RefTargetValue(thing);
    // The value outlives its object here and must notice the deletion instead of returning a stale
    // pointer.
    thing->DeleteMe();
    EXPECT_EQ(value->to_reftarg(), nullptr);
    EXPECT_EQ(value->Describe(), "<deleted>");
    ScriptCollect();
}

} // namespace
