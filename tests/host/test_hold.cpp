// Undo: steps, cancel, nesting, suspension, undo and redo.
#include <gtest/gtest.h>

#include "host/hold.h"
#include "host/testing/hold.h"

namespace {

// Restores an int to the value it had before a change.
class IntRestore : public RestoreObj {
public:
    // The old value is read here, so the record must be made before the variable changes. It keeps
    // a reference, and the variable must outlive any undo or redo of the record.
    IntRestore(int& v, int after) : v_(v), before_(v), after_(after) {}
    void Restore(int) override { v_ = before_; }
    void Redo() override { v_ = after_; }

private:
    int& v_;
    int before_, after_;
};

// Put comes before the assignment because the record reads the old value from v. With no hold
// open, or with a suspended one, the change is made without a record.
void Change(int& v, int to) {
    if (theHold.Holding()) theHold.Put(new IntRestore(v, to));
    v = to;
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override { UndoStack::Clear(); }
    // Remaining records refer to locals of the finished test, so they are dropped here.
    void TearDown() override { UndoStack::Clear(); }
};

TEST_F(Undo, AcceptedStepUndoesAndRedoes) {
    int a = 1, b = 10;
    theHold.Begin();
    Change(a, 2);
    Change(b, 20);
    theHold.Accept("Change Both");
    EXPECT_EQ(1, UndoStack::UndoCount());
    EXPECT_STREQ("Change Both", UndoStack::UndoName());
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(1, a);
    EXPECT_EQ(10, b);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(2, a);
    EXPECT_EQ(20, b);
    EXPECT_FALSE(UndoStack::Redo());
}

// The records are 1 to 2 and 2 to 3. Undo must run them last to first, ending at 1; in the order
// made it would end at 2. Redo runs them forwards and ends at 3.
TEST_F(Undo, SeveralChangesToOneValueUndoToTheFirst) {
    int a = 1;
    theHold.Begin();
    Change(a, 2);
    Change(a, 3);
    theHold.Accept("Twice");
    UndoStack::Undo();
    EXPECT_EQ(1, a);
    UndoStack::Redo();
    EXPECT_EQ(3, a);
}

TEST_F(Undo, CancelRestoresAndLeavesNoStep) {
    int a = 1;
    theHold.Begin();
    Change(a, 5);
    theHold.Cancel();
    EXPECT_EQ(1, a);
    EXPECT_EQ(0, UndoStack::UndoCount());
    EXPECT_FALSE(theHold.Holding());
}

TEST_F(Undo, NestedBeginsMakeOneStep) {
    int a = 1;
    theHold.Begin();
    theHold.Begin();
    Change(a, 2);
    // The inner Accept closes just its own level: the hold stays open, and the name "inner" is not
    // kept.
    theHold.Accept("inner");
    EXPECT_TRUE(theHold.Holding());
    Change(a, 3);
    theHold.Accept("outer");
    EXPECT_EQ(1, UndoStack::UndoCount());
    EXPECT_STREQ("outer", UndoStack::UndoName());
    UndoStack::Undo();
    EXPECT_EQ(1, a);
}

TEST_F(Undo, SuspendedChangesAreNotRecorded) {
    int a = 1;
    theHold.Begin();
    theHold.Suspend();
    // Suspensions are counted, so two calls need two Resumes before changes are recorded again.
    theHold.Suspend();
    Change(a, 2);
    theHold.Resume();
    EXPECT_FALSE(theHold.Holding()); // still suspended once
    theHold.Resume();
    Change(a, 3);
    theHold.Accept("Partly held");
    UndoStack::Undo();
    // The change from 1 to 2 left no record. The one record was made when a was already 2, so the
    // undo goes back to 2 and not to 1.
    EXPECT_EQ(2, a);
}

TEST_F(Undo, NewStepDropsTheRedoHistory) {
    int a = 1;
    theHold.Begin();
    Change(a, 2);
    theHold.Accept("first");
    UndoStack::Undo();
    EXPECT_EQ(1, UndoStack::RedoCount());
    theHold.Begin();
    Change(a, 7);
    theHold.Accept("second");
    EXPECT_EQ(0, UndoStack::RedoCount());
    // The dropped step would have written its 2 over the 7 of the newer one.
    EXPECT_FALSE(UndoStack::Redo());
    EXPECT_EQ(7, a);
}

TEST_F(Undo, NothingIsUndoneWhileHolding) {
    int a = 1;
    theHold.Begin();
    Change(a, 2);
    theHold.Accept("step");
    theHold.Begin();
    EXPECT_FALSE(UndoStack::Undo());
    theHold.Cancel();
    EXPECT_EQ(2, a);
}

TEST_F(Undo, UndoItselfRecordsNothing) {
    int a = 1;
    theHold.Begin();
    Change(a, 2);
    theHold.Accept("step");
    UndoStack::Undo();
    EXPECT_FALSE(theHold.Holding());
    // The undone step has moved from the undo side to the redo side, and restoring the value added
    // no step of its own.
    EXPECT_EQ(0, UndoStack::UndoCount());
    EXPECT_EQ(1, UndoStack::RedoCount());
}

} // namespace
