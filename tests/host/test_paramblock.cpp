// Parameter blocks: typed values, accessors, references, tables, notifications, resets, aliases.
#include <gtest/gtest.h>

#include <functional>
#include "host/testing/animate.h"
#include "host/testing/blockaccess.h"
#include "pb_fixture.h"

namespace {

// Covers the behaviour of a parameter block on a real owner: typed access, accessor callbacks,
// references, tables, resets, controllers and aliases. The fixture creates the owner, takes its
// block and deletes the owner at the end, which has to release what the block refers to. Accessor
// calls are collected in the global logAccessor and change messages in the owner's heard list, so
// a test clears those lists before the step it wants to observe. The descriptor's defaults, such
// as 0.25 for mp_float and 3 for mp_int, are the starting point.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = NewOwner();
        pb = owner->Block();
        ASSERT_NE(pb, nullptr);
        // logAccessor is shared between tests, so entries of an earlier one must go.
        logAccessor.sets.clear();
        logAccessor.tabChanges.clear();
        // Taken before the test makes any Thing, so TearDown can tell whether each one was
        // released.
        live = Thing::live;
    }
    void TearDown() override {
        owner->DeleteMe();
        EXPECT_EQ(Thing::live, live) << "a reference target outlived the block";
    }
    TestOwner* owner = nullptr;
    IParamBlock2* pb = nullptr;
    int live = 0;
};

TEST_F(BlockTest, NewBlockHoldsTheDefaults) {
    EXPECT_EQ(pb->GetDesc(), &mainDesc);
    EXPECT_EQ(pb->ID(), 0);
    EXPECT_EQ(pb->NumParams(), mainDesc.Count());
    EXPECT_EQ(pb->GetFloat(mp_float), 0.25f);
    EXPECT_EQ(pb->GetInt(mp_int), 3);
    EXPECT_EQ(pb->GetInt(mp_bool), TRUE);
    EXPECT_EQ(pb->GetColor(mp_color), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(pb->GetPoint3(mp_point), Point3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(pb->GetFloat(mp_pcnt), 0.5f);
    EXPECT_EQ(pb->GetFloat(mp_world), 100.0f);
    EXPECT_STREQ(pb->GetStr(mp_string), "hello");
    EXPECT_EQ(pb->GetReferenceTarget(mp_map), nullptr);
    // An assertion, because the next line reads entry 1.
    ASSERT_EQ(pb->Count(mp_ints), 2);
    EXPECT_EQ(pb->GetInt(mp_ints, 0, 1), 7);
    EXPECT_EQ(pb->Count(mp_floats), 0);
    EXPECT_EQ(pb->GetInt(mp_clamped), 5);
    EXPECT_EQ(pb->GetParameterType(mp_ints), TYPE_INT_TAB);
    // An id the descriptor does not have answers -1 and no valid type.
    EXPECT_EQ(pb->GetParameterType(99), ParamType2(-1));
}

TEST_F(BlockTest, TypedValuesComeBackAsSet) {
    struct Case {
        const char* what;
        std::function<BOOL(IParamBlock2*)> set;
        std::function<bool(IParamBlock2*)> holds;
    };
    // Numbers convert between int and float, and a float stored in an int is rounded, not cut off:
    // 2.6 becomes 3. Points and colours are interchangeable in a colour parameter.
    const Case cases[] = {
        {"float", [](IParamBlock2* b) { return b->SetValue(mp_float, 0, 2.5f); },
         [](IParamBlock2* b) { return b->GetFloat(mp_float) == 2.5f; }},
        {"float into a world length", [](IParamBlock2* b) { return b->SetValue(mp_world, 0, 0.1f); },
         [](IParamBlock2* b) { return b->GetFloat(mp_world) == 0.1f; }},
        {"int", [](IParamBlock2* b) { return b->SetValue(mp_int, 0, 42); },
         [](IParamBlock2* b) { return b->GetInt(mp_int) == 42; }},
        {"float into int rounds", [](IParamBlock2* b) { return b->SetValue(mp_int, 0, 2.6f); },
         [](IParamBlock2* b) { return b->GetInt(mp_int) == 3; }},
        {"int into float", [](IParamBlock2* b) { return b->SetValue(mp_pcnt, 0, 2); },
         [](IParamBlock2* b) { return b->GetFloat(mp_pcnt) == 2.0f; }},
        {"bool", [](IParamBlock2* b) { return b->SetValue(mp_bool, 0, FALSE); },
         [](IParamBlock2* b) { return b->GetInt(mp_bool) == FALSE; }},
        {"colour", [](IParamBlock2* b) { return b->SetValue(mp_color, 0, Color(1.0f, 0.5f, 0.25f)); },
         [](IParamBlock2* b) { return b->GetColor(mp_color) == Color(1.0f, 0.5f, 0.25f); }},
        {"point into colour",
         [](IParamBlock2* b) { return b->SetValue(mp_color, 0, Point3(0.5f, 0.0f, 1.0f)); },
         [](IParamBlock2* b) { return b->GetPoint3(mp_color) == Point3(0.5f, 0.0f, 1.0f); }},
        {"point", [](IParamBlock2* b) { return b->SetValue(mp_point, 0, Point3(20.0f, 10.0f, 5.0f)); },
         [](IParamBlock2* b) { return b->GetPoint3(mp_point) == Point3(20.0f, 10.0f, 5.0f); }},
        {"string", [](IParamBlock2* b) { return b->SetValue(mp_string, 0, "other"); },
         [](IParamBlock2* b) { return b->GetStr(mp_string) == "other"; }},
        {"table entry", [](IParamBlock2* b) { return b->SetValue(mp_ints, 0, 9, 1); },
         [](IParamBlock2* b) { return b->GetInt(mp_ints, 0, 1) == 9 && b->GetInt(mp_ints, 0, 0) == 7; }},
    };
    // The cases run on one block without a reset, so a case must set what it reads or rely on
    // defaults that no earlier case changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.set(pb));
        EXPECT_TRUE(c.holds(pb));
    }
}

TEST_F(BlockTest, ValuesOfAnotherKindOrPlaceAreRefused) {
    struct Case {
        const char* what;
        std::function<BOOL(IParamBlock2*)> call;
    };
    // Refusal means a FALSE result: kinds that do not convert, an unknown id, and table indices
    // outside 0 to 1, since mp_ints starts with two entries.
    const Case cases[] = {
        {"number into a colour", [](IParamBlock2* b) { return b->SetValue(mp_color, 0, 1.0f); }},
        {"colour into a float",
         [](IParamBlock2* b) { return b->SetValue(mp_float, 0, Color(1.0f, 1.0f, 1.0f)); }},
        {"number into a map", [](IParamBlock2* b) { return b->SetValue(mp_map, 0, 1); }},
        {"text into an int", [](IParamBlock2* b) { return b->SetValue(mp_int, 0, "1"); }},
        {"map into a float",
         [](IParamBlock2* b) { return b->SetValue(mp_float, 0, static_cast<ReferenceTarget*>(nullptr)); }},
        {"float out of a string",
         [](IParamBlock2* b) {
             float f;
             Interval v;
             return b->GetValue(mp_string, 0, f, v);
         }},
        {"colour out of an int",
         [](IParamBlock2* b) {
             Color c;
             Interval v;
             return b->GetValue(mp_int, 0, c, v);
         }},
        {"unknown id", [](IParamBlock2* b) { return b->SetValue(99, 0, 1); }},
        {"entry past the table", [](IParamBlock2* b) { return b->SetValue(mp_ints, 0, 1, 2); }},
        {"negative entry",
         [](IParamBlock2* b) {
             int i;
             Interval v;
             return b->GetValue(mp_ints, 0, i, v, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call(pb));
    }
    // The refused calls changed nothing: the float has its default, and writing entry 2 did not
    // grow the table.
    EXPECT_EQ(pb->GetFloat(mp_float), 0.25f);
    EXPECT_EQ(pb->Count(mp_ints), 2);
}

TEST_F(BlockTest, ConstantsHoldForever) {
    float f = 0.0f;
    Interval valid = FOREVER;
    ASSERT_TRUE(pb->GetValue(mp_float, 40, f, valid));
    EXPECT_EQ(valid, FOREVER);
}

TEST_F(BlockTest, AccessorSetRunsBeforeTheValueIsStoredAndMayChangeIt) {
    // The accessor receives 42 while the block still holds 5, and lowers it to 10, which is what
    // gets stored.
    ASSERT_TRUE(pb->SetValue(mp_clamped, 0, 42));
    ASSERT_EQ(logAccessor.sets.size(), 1u);
    EXPECT_EQ(logAccessor.sets[0].id, mp_clamped);
    EXPECT_EQ(logAccessor.sets[0].value, 42);
    EXPECT_EQ(logAccessor.sets[0].storedThen, 5); // the old value: nothing was stored yet
    EXPECT_EQ(pb->GetInt(mp_clamped), 10);
}

TEST_F(BlockTest, TransientValuesAreProducedByGet) {
    pb->SetValue(mp_float, 0, 1.5f);
    EXPECT_EQ(pb->GetFloat(mp_transient), 3.0f);
    pb->SetValue(mp_transient, 0, 100.0f);
    // Storing 100 has no effect on what is read: the accessor computes the value anew, and
    // mp_float is still 1.5.
    EXPECT_EQ(pb->GetFloat(mp_transient), 3.0f);
}

TEST_F(BlockTest, ChangesReachTheOwnerWithTheParameterId) {
    // Drops what was heard during setup, so the indices below start with this test's changes.
    owner->heard.clear();
    pb->SetValue(mp_int, 0, 4);
    pb->SetValue(mp_ints, 0, 1, 1);
    ASSERT_EQ(owner->heard.size(), 2u);
    EXPECT_EQ(owner->heard[0].message, REFMSG_CHANGE);
    EXPECT_EQ(owner->heard[0].id, mp_int);
    EXPECT_EQ(owner->heard[1].id, mp_ints);
    EXPECT_EQ(owner->heard[1].tab, 1);
    // Starts at -1 so that the 1 checked below must have been written by the call.
    int tab = -1;
    EXPECT_EQ(pb->LastNotifyParamID(tab), mp_ints);
    EXPECT_EQ(tab, 1);
}

TEST_F(BlockTest, ReferenceParametersAreReferencesOfTheBlock) {
    auto* first = new Thing(1);
    auto* second = new Thing(2);
    ASSERT_TRUE(pb->SetValue(mp_map, 0, first));
    EXPECT_GE(pb->FindRef(first), 0);
    // The block is the map's one dependent, which is why replacing the map further down deletes
    // it.
    EXPECT_EQ(first->NumDependents(), 1);
    ReferenceTarget* got = nullptr;
    Interval valid = FOREVER;
    ASSERT_TRUE(pb->GetValue(mp_map, 0, got, valid));
    EXPECT_EQ(got, first);
    // P_SUBANIM shows the map as a sub-anim of the block.
    bool shown = false;
    // Searches the sub-anims, since the position of the map among them is not part of what is
    // tested.
    for (int i = 0; i < pb->NumSubs(); ++i)
        shown |= pb->SubAnim(i) == first;
    EXPECT_TRUE(shown);

    int before = Thing::live;
    pb->SetValue(mp_map, 0, second); // the first map has no other dependent and goes
    EXPECT_EQ(Thing::live, before - 1);
    // Deleting a target from outside empties the parameter and leaves no dangling pointer.
    second->DeleteMe();
    EXPECT_EQ(pb->GetReferenceTarget(mp_map), nullptr);
}

TEST_F(BlockTest, OwnersRefParametersAreReferencesOfTheOwner) {
    auto* map = new Thing(3);
    ASSERT_TRUE(pb->SetValue(mp_owned, 0, map));
    EXPECT_EQ(owner->GetReference(TestOwner::kOwnedMapRef), map);
    // The block passes the reference on to the owner and holds none itself, so it does not find
    // the map among its own.
    EXPECT_EQ(pb->FindRef(map), -1);
    auto* other = new Thing(4);
    // A change made on the owner's side shows through the block, and the first map, now without a
    // dependent, goes; TearDown would notice it otherwise.
    owner->ReplaceReference(TestOwner::kOwnedMapRef, other);
    EXPECT_EQ(pb->GetReferenceTarget(mp_owned), other);
}

TEST_F(BlockTest, OwnerIsTheObjectThatHoldsTheBlock) {
    EXPECT_EQ(pb->GetOwner(), owner);
    IParamBlock2* loose = CreateParameterBlock2(&mainDesc, owner);
    EXPECT_EQ(loose->GetOwner(), nullptr); // the owner does not hold it
    // Nobody holds this block, so deleting the owner would not release it.
    loose->DeleteMe();
    EXPECT_EQ(owner->GetParamBlockByID(0), pb);
    EXPECT_EQ(owner->GetParamBlockByID(1), nullptr);
}

TEST_F(BlockTest, TablesGrowShrinkAndTellTheAccessor) {
    pb->SetCount(mp_ints, 4);
    ASSERT_EQ(pb->Count(mp_ints), 4);
    // Entries added by growing the table take the parameter's default, 7.
    EXPECT_EQ(pb->GetInt(mp_ints, 0, 3), 7);
    const int more[] = {1, 2};
    // Append returns the index of the first new entry: 4 here, and 0 for the empty mp_refs below.
    EXPECT_EQ(pb->Append(mp_ints, 2, more), 4);
    EXPECT_EQ(pb->GetInt(mp_ints, 0, 5), 2);
    pb->SetValue(mp_ints, 0, 30, 3);
    // Delete returns the number of entries left.
    EXPECT_EQ(pb->Delete(mp_ints, 1, 2), 4); // 7 7 7 30 1 2 -> 7 30 1 2
    EXPECT_EQ(pb->GetInt(mp_ints, 0, 1), 30);
    EXPECT_EQ(pb->GetInt(mp_ints, 0, 2), 1);
    // A start index past the end removes nothing.
    EXPECT_EQ(pb->Delete(mp_ints, 9, 1), 4);
    // On a parameter that is no table, SetCount does nothing and Count answers 0.
    pb->SetCount(mp_float, 3);
    EXPECT_EQ(pb->Count(mp_float), 0);

    auto* a = new Thing(10);
    auto* b = new Thing(11);
    ReferenceTarget* things[] = {a, b};
    EXPECT_EQ(pb->Append(mp_refs, 2, things), 0);
    EXPECT_EQ(pb->GetReferenceTarget(mp_refs, 0, 1), b);
    int before = Thing::live;
    // Removing entry 0 drops the last reference to a, which is deleted; b moves down to index 0
    // and remains a reference of the block.
    pb->Delete(mp_refs, 0, 1);
    EXPECT_EQ(Thing::live, before - 1);
    EXPECT_EQ(pb->GetReferenceTarget(mp_refs, 0, 0), b);
    EXPECT_GE(pb->FindRef(b), 0);
    // The log holds the two changes to mp_refs, two entries appended at 0 and one deleted at 0;
    // the edits of mp_ints above do not appear.
    EXPECT_EQ(logAccessor.tabChanges, (std::vector<std::string>{"1:13@0+2", "2:13@0+1"}));
}

TEST_F(BlockTest, ComputedNamesComeFromTheAccessor) {
    pb->SetCount(mp_refs, 3);
    EXPECT_STREQ(pb->GetLocalName(mp_refs, 2), "Item 2");
    int named = 0;
    // The computed name must also reach the sub-anim list, and exactly once.
    for (int i = 0; i < pb->NumSubs(); ++i)
        named += pb->SubAnimName(i) == "Item 1";
    EXPECT_EQ(named, 1);
}

TEST_F(BlockTest, CallSetRunsTheAccessorWithTheCurrentValueWithoutStoring) {
    pb->SetValue(mp_clamped, 0, 7);
    // SetValue above ran the accessor as well, so its entry is removed before CallSet is observed.
    logAccessor.sets.clear();
    pb->CallSet(mp_clamped);
    ASSERT_EQ(logAccessor.sets.size(), 1u);
    EXPECT_EQ(logAccessor.sets[0].value, 7);
    pb->SetCount(mp_refs, 2);
    logAccessor.sets.clear();
    // Index -1 runs the accessor once for each entry of the table, here twice.
    pb->CallSet(mp_refs, -1);
    EXPECT_EQ(logAccessor.sets.size(), 2u);
    pb->CallSet(mp_int); // no accessor: nothing runs
    EXPECT_EQ(logAccessor.sets.size(), 2u);
}

TEST_F(BlockTest, ResetAllRestoresEveryDefault) {
    pb->SetValue(mp_float, 0, 9.0f);
    // Resetting has to remove the controller as well, otherwise it would go on supplying the value
    // in place of the default.
    pb->SetController(mp_int, 0, NewDefaultFloatController());
    pb->SetValue(mp_string, 0, "changed");
    // The block holds the only reference to this Thing, so the reset that clears the parameter
    // also deletes it.
    pb->SetValue(mp_map, 0, new Thing(5));
    pb->SetCount(mp_ints, 5);
    pb->SetValue(mp_clamped, 0, 1);
    // From here on the log shows the accessor calls made by the reset alone.
    logAccessor.sets.clear();
    pb->ResetAll(FALSE, TRUE);
    EXPECT_EQ(pb->GetFloat(mp_float), 0.25f);
    EXPECT_EQ(pb->GetController(mp_int), nullptr);
    EXPECT_EQ(pb->GetInt(mp_int), 3);
    EXPECT_STREQ(pb->GetStr(mp_string), "hello");
    EXPECT_EQ(pb->GetReferenceTarget(mp_map), nullptr);
    EXPECT_EQ(pb->Count(mp_ints), 2);
    EXPECT_EQ(pb->GetInt(mp_clamped), 5);
    bool setHandlerRan = false;
    // Looks for the one expected entry anywhere in the log, as other parameters may have run their
    // accessors too.
    for (auto& s : logAccessor.sets)
        setHandlerRan |= s.id == mp_clamped && s.value == 5;
    EXPECT_TRUE(setHandlerRan);
}

TEST_F(BlockTest, ResetFlaggedOnlyTouchesResetDefaultParameters) {
    pb->SetValue(mp_point, 0, Point3(1.0f, 2.0f, 3.0f));
    pb->SetValue(mp_clamped, 0, 9);
    pb->SetValue(mp_int, 0, 50);
    pb->ResetFlagged();
    EXPECT_EQ(pb->GetPoint3(mp_point), Point3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(pb->GetInt(mp_clamped), 5);
    // mp_int does not carry the flag and keeps 50 until it is reset by its own id.
    EXPECT_EQ(pb->GetInt(mp_int), 50);
    pb->Reset(mp_int);
    EXPECT_EQ(pb->GetInt(mp_int), 3);
}

TEST_F(BlockTest, ClassDescriptorResetsTheOwnersBlocks) {
    pb->SetValue(mp_world, 0, 5.0f);
    ownerDesc.Reset(owner);
    EXPECT_EQ(pb->GetFloat(mp_world), 100.0f);
}

TEST_F(BlockTest, AssignCopiesTheValueOrSharesTheController) {
    TestOwner* other = NewOwner();
    IParamBlock2* src = other->Block();
    src->SetValue(mp_float, 0, 4.4f);
    EXPECT_TRUE(pb->Assign(mp_int, src, mp_float));
    // Copied by value, 4.4 is rounded to 4 on its way into the int.
    EXPECT_EQ(pb->GetInt(mp_int), 4);
    Control* c = NewDefaultFloatController();
    src->SetController(mp_float, 0, c);
    // With a controller on the source, both blocks end up referring to the same one; nothing is
    // cloned.
    EXPECT_TRUE(pb->Assign(mp_float, src, mp_float));
    EXPECT_EQ(pb->GetController(mp_float), c);
    EXPECT_FALSE(pb->Assign(mp_color, src, mp_float));
    EXPECT_FALSE(pb->Assign(mp_ints, src, mp_int)); // a table and a single value
    // The source's reference goes with its owner, yet the controller survives because this block
    // is still a dependent.
    other->DeleteMe();
    EXPECT_EQ(pb->GetController(mp_float), c); // still held by this block
}

TEST_F(BlockTest, AliasesNameParametersForScripts) {
    pb->DefineParamAlias("on", mp_bool);
    pb->DefineParamAlias("diameter", mp_world);
    // Alias names ignore case, so this redefines "on" to mean mp_int: the count stays at 2, and a
    // lookup of "On" finds the new parameter and index.
    pb->DefineParamAlias("ON", mp_int, 0);
    EXPECT_EQ(ParamBlockTesting::ParamAliasCount(*pb), 2);
    const ParamAlias* a = ParamBlockTesting::FindParamAlias(*pb, "On");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ID, mp_int);
    EXPECT_EQ(a->tab_index, 0);
    EXPECT_EQ(ParamBlockTesting::FindParamAlias(*pb, "off"), nullptr);
}

TEST_F(BlockTest, KeysOfParametersWithoutControllerComeFromTheAccessor) {
    // No key exists yet, so the accessor has none to report.
    EXPECT_FALSE(pb->KeyFrameAtTime(mp_transient, 10));
    AnimateOn();
    pb->SetValue(mp_float, 10, 1.0f);
    AnimateOff();
    // The key was set on mp_float, yet the transient parameter, whose value follows mp_float,
    // reports it too. mp_int has neither a controller nor an accessor and reports none.
    EXPECT_TRUE(pb->KeyFrameAtTime(mp_transient, 10));
    EXPECT_FALSE(pb->KeyFrameAtTime(mp_int, 10));
}

} // namespace
