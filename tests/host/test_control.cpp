// Animation: the keyframe controller, animate mode, and animated block parameters.
#include <gtest/gtest.h>

#include "host/testing/animate.h"
#include "pb_fixture.h"

namespace {

// Leaves animate mode off whatever a test does.
class AnimateGuard {
public:
    // Mode is switched on for the guard's scope. The destructor also runs when a failed ASSERT
    // returns early, so later tests do not start in animate mode.
    AnimateGuard() { AnimateOn(); }
    ~AnimateGuard() { AnimateOff(); }
};

float FloatAt(Control* c, TimeValue t, Interval* validOut = nullptr) {
    float f = 0.0f;
    // Starting from FOREVER means that the interval handed back is the controller's own, with no
    // limit from the caller in it.
    Interval valid = FOREVER;
    c->GetValue(t, &f, valid);
    if (validOut) *validOut = valid;
    return f;
}

void Key(Control* c, TimeValue t, float v) {
    // The guard ends with this function, so the mode is on for this one SetValue; a SetValue made
    // directly by a test follows the rules outside animate mode.
    AnimateGuard animate;
    c->SetValue(t, &v);
}

TEST(KeyframeControl, InterpolatesBetweenKeysAndHoldsOutside) {
    Control* c = NewDefaultFloatController();
    Key(c, 0, 0.0f);
    Key(c, 10, 10.0f);
    Key(c, 20, 0.0f);
    struct Case {
        TimeValue t;
        float value;
        Interval valid;
    };
    // Between keys the value changes with each tick, so it is valid for that instant alone: at 5
    // it is 5.0 over (5, 5). Before the first key and after the last one it is held, so the
    // interval is open-ended and includes the key itself.
    const Case cases[] = {
        {-5, 0.0f, Interval(TIME_NegInfinity, 0)},
        {0, 0.0f, Interval(TIME_NegInfinity, 0)},
        {5, 5.0f, Interval(5, 5)},
        {10, 10.0f, Interval(10, 10)},
        {15, 5.0f, Interval(15, 15)},
        {20, 0.0f, Interval(20, TIME_PosInfinity)},
        {35, 0.0f, Interval(20, TIME_PosInfinity)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        Interval valid;
        EXPECT_FLOAT_EQ(FloatAt(c, k.t, &valid), k.value);
        EXPECT_EQ(valid, k.valid);
    }
    // The first key was set at 0, where the constant would be kept, so no extra key appears.
    EXPECT_EQ(c->NumKeys(), 3);
    EXPECT_EQ(c->GetKeyTime(1), 10);
    EXPECT_TRUE(c->IsKeyAtTime(20));
    EXPECT_FALSE(c->IsKeyAtTime(19));
    c->DeleteThis();
}

TEST(KeyframeControl, OutsideAnimateModeSetsTheConstantTheKeyOrMovesEveryKey) {
    Control* c = NewDefaultFloatController();
    float v = 3.0f;
    // With no keys and animate mode off, the time is ignored: 3.0 becomes the constant for all
    // times and no key is made.
    c->SetValue(40, &v);
    Interval valid;
    EXPECT_EQ(FloatAt(c, 0, &valid), 3.0f);
    EXPECT_EQ(valid, FOREVER);
    EXPECT_EQ(c->NumKeys(), 0);

    Key(c, 10, 5.0f); // the first key in animate mode keeps the constant as a key at 0
    ASSERT_EQ(c->NumKeys(), 2);
    EXPECT_EQ(FloatAt(c, 0), 3.0f);
    v = 6.0f;
    c->SetValue(10, &v); // on a key: that key
    EXPECT_EQ(FloatAt(c, 10), 6.0f);
    EXPECT_EQ(FloatAt(c, 0), 3.0f);
    v = 5.5f;
    // The value at 5 is halfway between 3.0 and 6.0, so 4.5. Asking for 5.5 is a shift of 1.0,
    // which takes the keys to 4.0 and 7.0 and adds none.
    c->SetValue(5, &v); // between keys: everything moves by +1
    EXPECT_EQ(FloatAt(c, 0), 4.0f);
    EXPECT_EQ(FloatAt(c, 10), 7.0f);
    c->DeleteThis();
}

TEST(KeyframeControl, PointsInterpolatePerComponent) {
    Control* c = NewDefaultColorController();
    EXPECT_EQ(c->SuperClassID(), CTRL_POINT3_CLASS_ID);
    {
        AnimateGuard animate;
        Point3 a(0.0f, 1.0f, 2.0f), b(1.0f, 1.0f, 0.0f);
        c->SetValue(0, &a);
        c->SetValue(100, &b);
    }
    Point3 p;
    Interval valid = FOREVER;
    c->GetValue(25, &p, valid);
    // A quarter of the way from a to b: 0 + 0.25, 1 unchanged, and 2 - 0.5 = 1.5.
    EXPECT_EQ(p, Point3(0.25f, 1.0f, 1.5f));
    c->DeleteThis();
}

TEST(KeyframeControl, CopyTakesTheAnimationOfTheSameKindOnly) {
    Control* from = NewDefaultFloatController();
    Key(from, 0, 1.0f);
    Key(from, 10, 2.0f);
    Control* to = NewDefaultFloatController();
    to->Copy(from);
    EXPECT_EQ(to->NumKeys(), 2);
    EXPECT_FLOAT_EQ(FloatAt(to, 5), 1.5f);
    Control* point = NewDefaultPoint3Controller();
    // A float controller's keys do not fit a point controller, so the copy must leave the target
    // without keys.
    point->Copy(from);
    EXPECT_EQ(point->NumKeys(), 0);
    from->DeleteThis();
    to->DeleteThis();
    point->DeleteThis();
}

TEST(AnimateMode, SuspendAndResumeNest) {
    EXPECT_FALSE(Animating());
    AnimateGuard animate;
    EXPECT_TRUE(Animating());
    SuspendAnimate();
    SuspendAnimate();
    // Two suspensions need two resumes, so after the first one the mode is still off.
    ResumeAnimate();
    EXPECT_FALSE(Animating());
    ResumeAnimate();
    EXPECT_TRUE(Animating());
    ResumeAnimate(); // one too many changes nothing
    EXPECT_TRUE(Animating());
}

class AnimatedBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = NewOwner();
        pb = owner->Block();
    }
    // The block is reached through its owner and is not deleted separately; pb must not be used
    // after this.
    void TearDown() override { owner->DeleteMe(); }
    TestOwner* owner = nullptr;
    IParamBlock2* pb = nullptr;
};

TEST_F(AnimatedBlockTest, AKeyInAnimateModeInterpolatesFromTheConstant) {
    {
        AnimateGuard animate;
        // No key exists yet, so the constant 0.25 is kept as a key at 0. Halfway, at 5, the value
        // is (0.25 + 10.25) / 2 = 5.25.
        pb->SetValue(mp_float, 10, 10.25f);
        pb->SetValue(mp_bool, 10, FALSE); // not animatable: stays a constant
    }
    ASSERT_NE(pb->GetController(mp_float), nullptr);
    EXPECT_EQ(pb->GetController(mp_bool), nullptr);
    struct Case {
        TimeValue t;
        float value;
        Interval valid;
    };
    const Case cases[] = {
        {0, 0.25f, Interval(TIME_NegInfinity, 0)},
        {5, 5.25f, Interval(5, 5)},
        {10, 10.25f, Interval(10, TIME_PosInfinity)},
        {20, 10.25f, Interval(10, TIME_PosInfinity)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        float f = 0.0f;
        // A bounded start shows that GetValue narrows the caller's interval instead of replacing
        // it: at 20 the controller's (10, infinity) comes back as (10, 100).
        Interval valid = Interval(-100, 100);
        ASSERT_TRUE(pb->GetValue(mp_float, c.t, f, valid));
        EXPECT_FLOAT_EQ(f, c.value);
        EXPECT_EQ(valid, c.valid & Interval(-100, 100));
    }
    EXPECT_TRUE(pb->KeyFrameAtTime(mp_float, 10));
    EXPECT_FALSE(pb->KeyFrameAtTime(mp_float, 5));
    // Set at time 10 but read at 0: without a controller, the one constant holds at all times.
    EXPECT_EQ(pb->GetInt(mp_bool, 0), FALSE);
}

TEST_F(AnimatedBlockTest, IntegersAndColoursAnimateToo) {
    {
        AnimateGuard animate;
        pb->SetValue(mp_int, 10, 8);
        pb->SetValue(mp_color, 10, Color(1.1f, 0.2f, 0.3f));
    }
    EXPECT_EQ(pb->GetInt(mp_int, 5), 6); // 5.5 rounded
    Color c = pb->GetColor(mp_color, 5);
    EXPECT_FLOAT_EQ(c.r, 0.6f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
}

TEST_F(AnimatedBlockTest, ChangesOfTheControllerReachTheOwner) {
    {
        AnimateGuard animate;
        pb->SetValue(mp_float, 10, 1.0f);
    }
    // Creating the controller has already sent messages; they are dropped so that only the change
    // to the existing key is examined.
    owner->heard.clear();
    pb->SetValue(mp_float, 10, 2.0f);
    // ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(owner->heard.empty());
    EXPECT_EQ(owner->heard.back().message, REFMSG_CHANGE);
    EXPECT_EQ(owner->heard.back().id, mp_float);
}

TEST_F(AnimatedBlockTest, AClonedBlockGetsItsOwnControllerCopy) {
    {
        AnimateGuard animate;
        pb->SetValue(mp_float, 10, 4.25f);
    }
    pb->SetValue(mp_map, 0, new Thing(21));
    DefaultRemapDir remap;
    auto* copy = static_cast<IParamBlock2*>(remap.CloneRef(pb));
    ASSERT_NE(copy, nullptr);
    Control* mine = pb->GetController(mp_float);
    Control* theirs = copy->GetController(mp_float);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    // The copied controller has both keys, the kept constant at 0 and the new one at 10: (0.25 +
    // 4.25) / 2 = 2.25.
    EXPECT_FLOAT_EQ(copy->GetFloat(mp_float, 5), 2.25f);
    // Animate mode is off, but 10 is a key, so this changes that key in the copy. A controller
    // shared by the two blocks would show 100 in the original below.
    copy->SetValue(mp_float, 10, 100.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(mp_float, 10), 4.25f);
    auto* map = dynamic_cast<Thing*>(copy->GetReferenceTarget(mp_map));
    ASSERT_NE(map, nullptr);
    // The referenced object is cloned along with the block: another pointer with the same tag.
    EXPECT_NE(map, pb->GetReferenceTarget(mp_map));
    EXPECT_EQ(map->tag, 21);
    // The clone does not belong to the fixture's owner, so TearDown would not delete it.
    copy->DeleteMe();
}

TEST_F(AnimatedBlockTest, SetControllerKeepsOrDropsTheFrameZeroValue) {
    pb->SetValue(mp_float, 0, 2.0f);
    Control* kept = NewDefaultFloatController();
    // TRUE carries the block's present value, 2.0, into the new controller. With FALSE, further
    // down, the controller's own 0.0 takes over.
    ASSERT_TRUE(pb->SetController(mp_float, 0, kept, TRUE));
    EXPECT_EQ(FloatAt(kept, 0), 2.0f);
    Control* fresh = NewDefaultFloatController();
    ASSERT_TRUE(pb->SetControllerByIndex(pb->IDtoIndex(mp_float), 0, fresh, FALSE));
    EXPECT_EQ(pb->GetFloat(mp_float), 0.0f);
    float v = 7.0f;
    fresh->SetValue(0, &v);
    // Taking the controller away turns its value at frame 0 into the block's constant, so 7.0
    // stays.
    ASSERT_TRUE(pb->SetController(mp_float, 0, nullptr));
    EXPECT_EQ(pb->GetController(mp_float), nullptr);
    EXPECT_EQ(pb->GetFloat(mp_float), 7.0f);

    Control* wrong = NewDefaultFloatController();
    EXPECT_FALSE(pb->SetController(mp_color, 0, wrong)); // a colour needs a point controller
    EXPECT_FALSE(pb->SetController(mp_bool, 0, wrong));  // not animatable
    // A refused controller is not taken over by the block, so the test still has to delete it.
    wrong->DeleteThis();
}

TEST_F(AnimatedBlockTest, AControllerThatIsDeletedLeavesItsValueBehind) {
    {
        AnimateGuard animate;
        pb->SetValue(mp_float, 0, 1.0f);
        pb->SetValue(mp_float, 10, 3.0f);
    }
    pb->GetController(mp_float)->DeleteMe();
    EXPECT_EQ(pb->GetController(mp_float), nullptr);
    // The value left behind is the one at frame 0, here 1.0, and it now holds at time 10 too,
    // where the key had been 3.0.
    EXPECT_EQ(pb->GetFloat(mp_float, 10), 1.0f);
}

} // namespace
