// Undo of parameter changes: values the block stores and keys of its controllers.
#include <gtest/gtest.h>

#include <functional>
#include "host/hold.h"
#include "host/testing/animate.h"
#include "host/testing/hold.h"
#include "pb_fixture.h"

namespace {

// Each test gets a new owner and an empty undo stack. The stack is reached through static calls
// and outlives a test, so records left on it would upset the counts of the next one.
class ParamUndo : public ::testing::Test {
protected:
    void SetUp() override {
        UndoStack::Clear();
        owner = NewOwner();
        pb = owner->Block();
        // A failure here skips the test body, but TearDown still runs, which is why it checks
        // owner before deleting it.
        ASSERT_NE(pb, nullptr);
    }
    void TearDown() override {
        // The records go first, while the block they were made for still exists.
        UndoStack::Clear();
        if (owner) owner->DeleteMe();
    }
    // One undo step around change.
    void Step(const std::function<void()>& change) {
        theHold.Begin();
        change();
        // A step in which nothing was recorded adds no entry to the stack, so callers can read
        // UndoCount as the number of real changes.
        theHold.Accept("Parameter Change");
    }
    TestOwner* owner = nullptr;
    IParamBlock2* pb = nullptr;
};

TEST_F(ParamUndo, EachKindOfValueComesBackWithUndoAndGoesAgainWithRedo) {
    struct Case {
        const char* what;
        std::function<void(IParamBlock2*)> set;
        std::function<bool(IParamBlock2*)> isDefault, isNew;
    };
    // The isDefault values are those the fixture's block starts with. Each case uses a different
    // parameter, because a round ends after redo and leaves its new value in the block.
    const Case cases[] = {
        {"float", [](IParamBlock2* b) { b->SetValue(mp_float, 0, 7.5f); },
         [](IParamBlock2* b) { return b->GetFloat(mp_float) == 0.25f; },
         [](IParamBlock2* b) { return b->GetFloat(mp_float) == 7.5f; }},
        {"int", [](IParamBlock2* b) { b->SetValue(mp_int, 0, 42); },
         [](IParamBlock2* b) { return b->GetInt(mp_int) == 3; },
         [](IParamBlock2* b) { return b->GetInt(mp_int) == 42; }},
        {"colour", [](IParamBlock2* b) { b->SetValue(mp_color, 0, Color(1.0f, 0.5f, 0.0f)); },
         [](IParamBlock2* b) { return b->GetColor(mp_color) == Color(0.1f, 0.2f, 0.3f); },
         [](IParamBlock2* b) { return b->GetColor(mp_color) == Color(1.0f, 0.5f, 0.0f); }},
        {"string", [](IParamBlock2* b) { b->SetValue(mp_string, 0, "bye"); },
         [](IParamBlock2* b) { return b->GetStr(mp_string) == "hello"; },
         [](IParamBlock2* b) { return b->GetStr(mp_string) == "bye"; }},
        {"table entry", [](IParamBlock2* b) { b->SetValue(mp_ints, 0, 9, 1); },
         [](IParamBlock2* b) { return b->GetInt(mp_ints, 0, 1) == 7; },
         [](IParamBlock2* b) { return b->GetInt(mp_ints, 0, 1) == 9; }},
        // The accessor's clamp is what was stored, and what redo puts back.
        {"value the accessor changed", [](IParamBlock2* b) { b->SetValue(mp_clamped, 0, 50); },
         [](IParamBlock2* b) { return b->GetInt(mp_clamped) == 5; },
         [](IParamBlock2* b) { return b->GetInt(mp_clamped) == 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step([&] { c.set(pb); });
        ASSERT_EQ(UndoStack::UndoCount(), 1);
        EXPECT_TRUE(c.isNew(pb));
        ASSERT_TRUE(UndoStack::Undo());
        EXPECT_TRUE(c.isDefault(pb));
        ASSERT_TRUE(UndoStack::Redo());
        EXPECT_TRUE(c.isNew(pb));
        // Without this the next round would find two entries and fail its count of 1.
        UndoStack::Clear();
    }
}

TEST_F(ParamUndo, UndoTellsTheOwnerWhichParameterChanged) {
    Step([&] { pb->SetValue(mp_int, 0, 42); });
    // The change itself was heard too; dropping it leaves just what undo sends.
    owner->heard.clear();
    ASSERT_TRUE(UndoStack::Undo());
    ASSERT_FALSE(owner->heard.empty());
    EXPECT_EQ(owner->heard.back().message, REFMSG_CHANGE);
    EXPECT_EQ(owner->heard.back().id, mp_int);
}

TEST_F(ParamUndo, NothingIsRecordedOutsideAHoldOrForTheSameValue) {
    // No hold is open, so 42 is stored without a record. The step below has a hold but no change,
    // and the count stays 0 after both.
    pb->SetValue(mp_int, 0, 42);
    Step([&] { pb->SetValue(mp_float, 0, 0.25f); }); // the value it has
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

TEST_F(ParamUndo, SeveralChangesInOneStepUndoToTheFirstValue) {
    Step([&] {
        // The value goes 3, 10, 20. Undo must land on 3, not on 10, and redo on 20.
        pb->SetValue(mp_int, 0, 10);
        pb->SetValue(mp_int, 0, 20);
    });
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(pb->GetInt(mp_int), 3);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(pb->GetInt(mp_int), 20);
}

TEST_F(ParamUndo, CancelledHoldPutsTheValueBack) {
    theHold.Begin();
    pb->SetValue(mp_int, 0, 42);
    theHold.Cancel();
    EXPECT_EQ(pb->GetInt(mp_int), 3);
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

TEST_F(ParamUndo, KeysOfAnAnimatedParameterComeBack) {
    // The controller and the first keys are set outside a hold, so the only step to undo is the
    // one below.
    ASSERT_TRUE(pb->SetController(mp_float, 0, NewDefaultFloatController()));
    AnimateOn();
    pb->SetValue(mp_float, 100, 5.0f);
    AnimateOff();
    ASSERT_EQ(pb->GetController(mp_float)->NumKeys(), 2);

    Step([&] {
        AnimateOn();
        // This adds the third key. The change at 100 that follows alters a key that is already
        // there, so the count stays at 3.
        pb->SetValue(mp_float, 200, 9.0f);
        AnimateOff();
        pb->SetValue(mp_float, 100, 6.0f); // the key at 100 moves
    });
    EXPECT_EQ(pb->GetController(mp_float)->NumKeys(), 3);
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(pb->GetController(mp_float)->NumKeys(), 2);
    EXPECT_EQ(pb->GetFloat(mp_float, 100), 5.0f);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(pb->GetFloat(mp_float, 100), 6.0f);
    EXPECT_EQ(pb->GetFloat(mp_float, 200), 9.0f);
}

TEST_F(ParamUndo, FirstKeyInAnimateModeUndoesToTheConstant) {
    Step([&] {
        AnimateOn();
        pb->SetValue(mp_float, 100, 5.0f);
        AnimateOff();
    });
    ASSERT_NE(pb->GetController(mp_float), nullptr);
    ASSERT_TRUE(UndoStack::Undo());
    // Reading at two times shows that the value is constant again: a leftover key at 100 would
    // give 5 there.
    EXPECT_EQ(pb->GetFloat(mp_float, 0), 0.25f);
    EXPECT_EQ(pb->GetFloat(mp_float, 100), 0.25f);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(pb->GetFloat(mp_float, 100), 5.0f);
}

TEST_F(ParamUndo, RecordsOfADeletedBlockDoNothing) {
    Step([&] { pb->SetValue(mp_int, 0, 42); });
    owner->DeleteMe();
    // TearDown would otherwise delete the owner a second time. The record of the change is still
    // on the stack, and undo and redo must succeed without the block.
    owner = nullptr;
    EXPECT_TRUE(UndoStack::Undo());
    EXPECT_TRUE(UndoStack::Redo());
}

} // namespace
