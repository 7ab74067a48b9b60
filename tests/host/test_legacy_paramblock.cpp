// The legacy parameter block: values by index, notification, undo, animate mode, controllers,
// the owner's names and dimensions, its scene data and cloning.
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <functional>
#include <memory>
#include "host/hold.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "legacy_fixture.h"
#include "host/testing/hold.h"

namespace {

// Checks a block of typed parameters from several sides: reads and writes by index, then the byte
// format, scenes and clones that carry the values elsewhere. The LegacyBlock fixture makes an
// owner whose block the tests reach through pb, and the owner's heard list shows which
// notifications arrived. FloatAt, PointAt and IntAt check that a read worked and return its value.
// Keys come from writes made while an AnimateMode lives. ParamRecord, SavedData and LoadInto deal
// in raw bytes, and RoundTrip goes through a whole scene.
class AnimateMode {
public:
    // Tying the mode to a scope turns it off again even when a failed ASSERT leaves the test
    // early. Otherwise later tests would make keys without meaning to.
    AnimateMode() { AnimateOn(); }
    ~AnimateMode() { AnimateOff(); }
};

float FloatAt(IParamBlock* pb, int i, TimeValue t) {
    // Starts at a value the tests do not expect, so a read that wrote nothing stands out. The
    // validity starts as FOREVER for GetValue to narrow, and is dropped here.
    float v = -1.0f;
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid));
    return v;
}

// Reads colours as well as points, since both kinds can be read into a Point3.
Point3 PointAt(IParamBlock* pb, int i, TimeValue t) {
    Point3 v(-1.0f, -1.0f, -1.0f);
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid));
    return v;
}

int IntAt(IParamBlock* pb, int i, TimeValue t) {
    int v = -1;
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid));
    return v;
}

class LegacyBlock : public ::testing::Test {
protected:
    void SetUp() override {
        UndoStack::Clear();
        owner = new LegacyOwner;
        pb = owner->block;
        ASSERT_NE(pb, nullptr);
    }
    // The history goes first because its records may refer to the block. The block is not deleted
    // here, unlike the ones that tests create without an owner.
    void TearDown() override {
        UndoStack::Clear();
        owner->DeleteMe();
    }
    LegacyOwner* owner = nullptr;
    IParamBlock* pb = nullptr;
};

TEST_F(LegacyBlock, ANewBlockHoldsItsLayoutAtZero) {
    EXPECT_EQ(pb->GetVersion(), 3u);
    ASSERT_EQ(pb->NumParams(), int(lp_count));
    // A parameter has its reference and sub-animatable slot even while it is constant, so indices
    // match across all three numberings.
    EXPECT_EQ(pb->NumRefs(), int(lp_count));
    EXPECT_EQ(pb->NumSubs(), int(lp_count));
    for (int i = 0; i < lp_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pb->GetParameterType(i), kLegacyLayout[i].type);
        EXPECT_EQ(pb->IsAnimatable(i), kLegacyLayout[i].animatable);
        EXPECT_EQ(pb->GetController(i), nullptr);
    }
    EXPECT_EQ(FloatAt(pb, lp_float, 0), 0.0f);
    EXPECT_EQ(IntAt(pb, lp_int, 0), 0);
    EXPECT_EQ(PointAt(pb, lp_color, 0), Point3(0.0f, 0.0f, 0.0f));
    // An index outside the layout, on either side, gives -1 as its type.
    EXPECT_EQ(pb->GetParameterType(-1), -1);
    EXPECT_EQ(pb->GetParameterType(lp_count), -1);
}

TEST_F(LegacyBlock, TypedAccessConvertsNumbersAndRefusesOtherKinds) {
    Interval valid = FOREVER;
    float f = 0.0f;
    int i = 0;
    Point3 p;
    Color c;
    EXPECT_TRUE(pb->SetValue(lp_float, 0, 3));
    EXPECT_EQ(FloatAt(pb, lp_float, 0), 3.0f);
    // A float written to an int parameter is rounded, not cut off: 2.6 becomes 3.
    EXPECT_TRUE(pb->SetValue(lp_int, 0, 2.6f));
    EXPECT_EQ(IntAt(pb, lp_int, 0), 3);
    EXPECT_TRUE(pb->GetValue(lp_int, 0, f, valid));
    EXPECT_EQ(f, 3.0f);
    EXPECT_TRUE(pb->SetValue(lp_color, 0, Point3(0.1f, 0.2f, 0.3f)));
    EXPECT_TRUE(pb->GetValue(lp_color, 0, c, valid));
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f));
    // Color and Point3 stand in for each other component by component. Nothing is clamped, so 2
    // and 3 survive.
    EXPECT_TRUE(pb->SetValue(lp_point, 0, Color(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(PointAt(pb, lp_point, 0), Point3(1.0f, 2.0f, 3.0f));

    // Numbers and triples do not convert into each other, in reads or in writes, and indices
    // outside the block are refused as well.
    EXPECT_FALSE(pb->GetValue(lp_color, 0, f, valid));
    EXPECT_FALSE(pb->GetValue(lp_float, 0, p, valid));
    EXPECT_FALSE(pb->SetValue(lp_bool, 0, Color(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(pb->SetValue(lp_color, 0, 1.0f));
    EXPECT_FALSE(pb->GetValue(lp_count, 0, i, valid));
    EXPECT_FALSE(pb->SetValue(-1, 0, 1));
    // The refused float write must not have touched the colour.
    EXPECT_EQ(PointAt(pb, lp_color, 0), Point3(0.1f, 0.2f, 0.3f));
}

TEST_F(LegacyBlock, SetValueTellsTheOwnerAndTheQuietWriteDoesNot) {
    // Gives the point parameter a controller, so that the animated rows below write through it and
    // not into a constant.
    ASSERT_TRUE(pb->SetController(lp_point, NewDefaultPoint3Controller()));
    struct Case {
        const char* what;
        std::function<BOOL()> write;
        // How many change messages the owner should hear from this write.
        int changes;
    };
    const Case cases[] = {
        {"constant", [&] { return pb->SetValue(lp_float, 0, 0.5f); }, 1},
        {"constant, quietly", [&] { return pb->SetValueQuietly(lp_float, 0, 0.75f); }, 0},
        {"animated", [&] { return pb->SetValue(lp_point, 0, Point3(1.0f, 1.0f, 1.0f)); }, 1},
        {"animated, quietly", [&] { return pb->SetValueQuietly(lp_point, 0, Point3(2.0f, 2.0f, 2.0f)); }, 0},
        {"bool, quietly", [&] { return pb->SetValueQuietly(lp_bool, 0, 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner->heard.clear();
        EXPECT_TRUE(c.write());
        EXPECT_EQ(owner->Count(REFMSG_CHANGE), c.changes);
    }
    // Being quiet affects the message alone: the last value written is stored in all three
    // parameters.
    EXPECT_EQ(FloatAt(pb, lp_float, 0), 0.75f);
    EXPECT_EQ(PointAt(pb, lp_point, 0), Point3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(IntAt(pb, lp_bool, 0), 1);
}

TEST_F(LegacyBlock, AChangeUndoesAndRedoesAndTellsTheOwner) {
    // Made outside a hold, so this is the base value to which the undo must return.
    pb->SetValue(lp_color, 0, Color(0.2f, 0.2f, 0.2f));
    theHold.Begin();
    pb->SetValue(lp_color, 0, Color(0.9f, 0.5f, 0.1f));
    // The second write in the same hold must not become the value to go back to: one undo passes
    // 0.9, 0.5, 0.1 and ends at the base colour.
    pb->SetValue(lp_color, 0, Color(1.0f, 1.0f, 1.0f));
    theHold.Accept("Color");
    ASSERT_EQ(UndoStack::UndoCount(), 1);
    owner->heard.clear();
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(PointAt(pb, lp_color, 0), Point3(0.2f, 0.2f, 0.2f));
    // At least one message is asked for, not exactly one, because the step covers two writes.
    EXPECT_GE(owner->Count(REFMSG_CHANGE), 1);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(PointAt(pb, lp_color, 0), Point3(1.0f, 1.0f, 1.0f));

    // The same value again, or a change outside a hold, records nothing.
    UndoStack::Clear();
    theHold.Begin();
    pb->SetValue(lp_color, 0, Color(1.0f, 1.0f, 1.0f));
    // Writing an equal value puts nothing into the hold, and a hold with nothing in it adds no
    // step.
    theHold.Accept("Same");
    pb->SetValue(lp_int, 0, 4);
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

TEST_F(LegacyBlock, AnimateModeKeysAnimatableParametersOnly) {
    pb->SetValue(lp_float, 0, 1.0f);
    pb->SetValue(lp_int, 0, 1);
    {
        AnimateMode animate;
        // The first animated write to a constant makes a controller with two keys: the old value 1
        // at time 0 and the new 5 at time 100. Halfway, at 50, that gives 1 + 4 * 0.5 = 3.
        EXPECT_TRUE(pb->SetValue(lp_float, 100, 5.0f));
        EXPECT_TRUE(pb->SetValue(lp_int, 100, 5));
    }
    Control* c = pb->GetController(lp_float);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NumKeys(), 2);
    EXPECT_TRUE(pb->KeyFrameAtTime(lp_float, 100));
    EXPECT_TRUE(pb->KeyFrameAtTime(lp_float, 0));
    EXPECT_FALSE(pb->KeyFrameAtTime(lp_float, 50));
    EXPECT_EQ(FloatAt(pb, lp_float, 0), 1.0f);
    EXPECT_EQ(FloatAt(pb, lp_float, 50), 3.0f);
    // The controller is reached under the same index as a sub-animatable and as a reference.
    EXPECT_EQ(pb->SubAnim(lp_float), c);
    EXPECT_EQ(pb->GetReference(lp_float), c);

    EXPECT_EQ(pb->GetController(lp_int), nullptr);
    EXPECT_FALSE(pb->KeyFrameAtTime(lp_int, 100));
    // The int parameter is not animatable, so the write at time 100 replaced its constant and
    // shows at time 0 too.
    EXPECT_EQ(IntAt(pb, lp_int, 0), 5);

    // A key narrows the validity around it.
    Interval valid = FOREVER;
    float v = 0.0f;
    pb->GetValue(lp_float, 50, v, valid);
    // Between the keys the value changes with time, so it holds for the one tick that was asked
    // for.
    EXPECT_EQ(valid, Interval(50, 50));
}

TEST_F(LegacyBlock, SetControllerTakesOnlyAControllerOfTheParametersKind) {
    Control* point = NewDefaultPoint3Controller();
    EXPECT_FALSE(pb->SetController(lp_float, point));
    // Refused because the parameter is not animatable, so the controller's kind does not help.
    EXPECT_FALSE(pb->SetController(lp_int, NewDefaultFloatController()));
    ASSERT_TRUE(pb->SetController(lp_color, point));
    Point3 v(0.4f, 0.5f, 0.6f);
    // Written to the controller and not to the block, to show that the block reads through it.
    point->SetValue(0, &v);
    EXPECT_EQ(PointAt(pb, lp_color, 0), v);
    EXPECT_EQ(pb->SubAnim(lp_color), point);

    // Back to a constant: the value at time 0 stays.
    ASSERT_TRUE(pb->SetController(lp_color, nullptr));
    EXPECT_EQ(pb->GetController(lp_color), nullptr);
    EXPECT_EQ(PointAt(pb, lp_color, 0), v);
}

TEST_F(LegacyBlock, ADeletedControllerLeavesItsValueAtTimeZero) {
    Control* c = NewDefaultFloatController();
    ASSERT_TRUE(pb->SetController(lp_float, c));
    float f = 2.5f;
    c->SetValue(0, &f);
    // The controller is deleted behind the block's back. The block has to save the value at time 0
    // and empty its slot, or it would keep a dead pointer.
    c->DeleteMe();
    EXPECT_EQ(pb->GetController(lp_float), nullptr);
    EXPECT_EQ(FloatAt(pb, lp_float, 0), 2.5f);
}

TEST_F(LegacyBlock, TheOwnerNamesAndDimensionsTheSubAnimatables) {
    EXPECT_STREQ(pb->SubAnimName(lp_bool), "Param 3");
    EXPECT_EQ(pb->GetParamDimension(lp_color), Color255Dimension());
    EXPECT_EQ(pb->GetParamDimension(lp_float), DefaultDimension());

    // Without an owner there is nobody to ask, so the name is empty and the dimension is the
    // default one.
    IParamBlock* alone = CreateParameterBlock(kLegacyLayout, lp_count, 0);
    EXPECT_STREQ(alone->SubAnimName(lp_bool), "");
    EXPECT_EQ(alone->GetParamDimension(lp_color), DefaultDimension());
    alone->DeleteMe();
}

TEST(ParamDimension, ConvertsBetweenStoredAndShownValues) {
    struct Case {
        ParamDimension* dim;
        ParamDimension::Kind kind;
        float stored, shown;
    };
    // Colours are shown times 255 (0.5 as 127.5) and percentages times 100 (0.25 as 25). These
    // numbers are exact in a float, so plain equality works in both directions.
    const Case cases[] = {
        {DefaultDimension(), ParamDimension::Default, 0.5f, 0.5f},
        {Color255Dimension(), ParamDimension::Color255, 0.5f, 127.5f},
        {PercentDimension(), ParamDimension::Percent, 0.25f, 25.0f},
        {WorldDimension(), ParamDimension::World, 12.0f, 12.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.dim->DimensionKind(), c.kind);
        EXPECT_EQ(c.dim->Convert(c.stored), c.shown);
        EXPECT_EQ(c.dim->Unconvert(c.shown), c.stored);
    }
}

// The block's data, written as its format says.
std::vector<uint8_t> ParamRecord(int type, bool animatable, bool animated,
                                 const std::vector<uint8_t>& value) {
    // A record is the type in four bytes, one byte each for animatable and animated, two zero
    // bytes, and then the value: 4 bytes for a number, 12 for a colour or point.
    return ChunkBytes(
        0x0010, Concat({U32Bytes(uint32_t(type)), {uint8_t(animatable), uint8_t(animated), 0, 0}, value}),
        false);
}

// The data is written without a chunk around it, which is why LoadInto reads it without opening
// one.
std::vector<uint8_t> SavedData(IParamBlock* pb) {
    ChunkWriter w;
    EXPECT_EQ(pb->Save(&w), IO_OK);
    return w.Bytes();
}

TEST_F(LegacyBlock, SavesVersionCountAndEachParameterSelfDescribed) {
    pb->SetValue(lp_float, 0, 0.5f);
    pb->SetValue(lp_int, 0, -2);
    pb->SetValue(lp_color, 0, Color(1.0f, 0.0f, 0.25f));
    pb->SetValue(lp_bool, 0, 1);
    Control* c = NewDefaultPoint3Controller();
    Point3 v(4.0f, 5.0f, 6.0f);
    c->SetValue(0, &v);
    ASSERT_TRUE(pb->SetController(lp_point, c));
    // Compares the whole output byte by byte, so a change to the saved format shows up here. The
    // header holds version 3 and the parameter count. The animated point is saved with its flag
    // set and its current value; its keys are not part of these bytes. The -2 is stored as its
    // 32-bit pattern 0xFFFFFFFE.
    std::vector<uint8_t> expected = Concat({
        ChunkBytes(0x0001, Concat({U32Bytes(3), U32Bytes(lp_count)}), false),
        ParamRecord(TYPE_FLOAT, true, false, F32Bytes(0.5f)),
        ParamRecord(TYPE_INT, false, false, U32Bytes(uint32_t(-2))),
        ParamRecord(TYPE_RGBA, true, false, Concat({F32Bytes(1.0f), F32Bytes(0.0f), F32Bytes(0.25f)})),
        ParamRecord(TYPE_BOOL, true, false, U32Bytes(1)),
        ParamRecord(TYPE_POINT3, true, true, Concat({F32Bytes(4.0f), F32Bytes(5.0f), F32Bytes(6.0f)})),
    });
    EXPECT_EQ(SavedData(pb), expected);
}

// The reader works directly on the writer's bytes, so the writer must live until loading is done.
// The loaded objects pass to the caller, who deletes them.
std::vector<ReferenceTarget*> RoundTrip(ReferenceTarget* root) {
    ChunkWriter w;
    EXPECT_EQ(SaveScene(&w, {root}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    EXPECT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    return loaded;
}

TEST_F(LegacyBlock, EveryTypeConstantOrAnimatedSurvivesAScene) {
    struct Case {
        const char* what;
        bool animate;
    };
    for (const Case& c : {Case{"constant", false}, Case{"animated", true}}) {
        SCOPED_TRACE(c.what);
        IParamBlock* block = CreateParameterBlock(kLegacyLayout, lp_count, 7);
        {
            // Animate mode exists for the animated case alone and ends with this block, before the
            // scene is saved.
            std::unique_ptr<AnimateMode> animate(c.animate ? new AnimateMode : nullptr);
            block->SetValue(lp_float, 80, 0.125f);
            block->SetValue(lp_int, 80, 42);
            block->SetValue(lp_color, 80, Color(0.9f, 0.8f, 0.7f));
            block->SetValue(lp_bool, 80, 1);
            block->SetValue(lp_point, 80, Point3(-1.0f, 2.0f, -3.0f));
        }
        std::vector<ReferenceTarget*> loaded = RoundTrip(block);
        ASSERT_EQ(loaded.size(), 1u);
        auto* copy = dynamic_cast<IParamBlock*>(loaded[0]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetVersion(), 7u);
        ASSERT_EQ(copy->NumParams(), int(lp_count));
        for (int i = 0; i < lp_count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(copy->GetParameterType(i), kLegacyLayout[i].type);
            EXPECT_EQ(copy->IsAnimatable(i), kLegacyLayout[i].animatable);
            // The parameter that is not animatable stays constant in the animated case. The others
            // get two keys, one at 0 for the old value and one at 80.
            bool animated = c.animate && kLegacyLayout[i].animatable;
            EXPECT_EQ(copy->GetController(i) != nullptr, animated);
            if (animated) {
                EXPECT_EQ(copy->GetController(i)->NumKeys(), 2);
            }
        }
        EXPECT_EQ(FloatAt(copy, lp_float, 80), 0.125f);
        EXPECT_EQ(IntAt(copy, lp_int, 80), 42);
        EXPECT_EQ(PointAt(copy, lp_color, 80), Point3(0.9f, 0.8f, 0.7f));
        EXPECT_EQ(IntAt(copy, lp_bool, 80), 1);
        EXPECT_EQ(PointAt(copy, lp_point, 80), Point3(-1.0f, 2.0f, -3.0f));
        copy->DeleteMe();
        block->DeleteMe();
    }
}

IOResult LoadInto(IParamBlock* pb, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    return pb->Load(&r);
}

TEST_F(LegacyBlock, TruncatedDataFailsAndLeavesTheBlockAsItWas) {
    pb->SetValue(lp_float, 0, 0.5f);
    std::vector<uint8_t> data = SavedData(pb);
    // Made to differ from the data in count, version and value, so that even a partly applied load
    // would show.
    IParamBlock* target = CreateParameterBlock(kLegacyLayout, 2, 9);
    target->SetValue(lp_float, 0, 7.0f);
    // Tries all shorter lengths, from no bytes up to one too few. Some cuts fall exactly between
    // records; there the chunks are whole, and what gives the loss away is the count in the
    // header.
    for (size_t n = 0; n < data.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(data.begin(), data.begin() + ptrdiff_t(n));
        EXPECT_EQ(LoadInto(target, cut), IO_ERROR);
        EXPECT_EQ(target->NumParams(), 2);
        EXPECT_EQ(target->GetVersion(), 9u);
        EXPECT_EQ(FloatAt(target, lp_float, 0), 7.0f);
    }
    // The complete data replaces the block's layout as well as its values, going from 2 parameters
    // to all of them.
    EXPECT_EQ(LoadInto(target, data), IO_OK);
    EXPECT_EQ(target->NumParams(), int(lp_count));
    EXPECT_EQ(FloatAt(target, lp_float, 0), 0.5f);
    target->DeleteMe();
}

TEST(LegacyBlockData, MalformedDataMakesNothing) {
    // Version 1 and a count of 1. Followed by floatParam it describes a block of one float, and
    // the rows below break that pairing in different ways.
    std::vector<uint8_t> header1 = ChunkBytes(0x0001, Concat({U32Bytes(1), U32Bytes(1)}), false);
    std::vector<uint8_t> floatParam = ParamRecord(TYPE_FLOAT, true, false, F32Bytes(1.0f));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no header", floatParam},
        {"fewer parameters than the header counts", header1},
        {"more parameters than the header counts", Concat({header1, floatParam, floatParam})},
        {"two headers", Concat({header1, header1, floatParam})},
        {"a type the block has not", Concat({header1, ParamRecord(TYPE_STRING, false, false, U32Bytes(0))})},
        {"bytes after the value",
         Concat({header1, ParamRecord(TYPE_FLOAT, true, false, Concat({U32Bytes(0), U32Bytes(0)}))})},
        {"a colour cut short", Concat({header1, ParamRecord(TYPE_RGBA, true, false, F32Bytes(1.0f))})},
        {"a float that is not a number",
         Concat({header1, ParamRecord(TYPE_FLOAT, true, false, F32Bytes(std::nanf("")))})},
        {"an infinite colour",
         Concat({header1, ParamRecord(TYPE_RGBA, true, false,
                                      Concat({F32Bytes(0.0f), F32Bytes(HUGE_VALF), F32Bytes(0.0f)}))})},
        {"a header with bytes left over",
         Concat({ChunkBytes(0x0001, Concat({U32Bytes(1), U32Bytes(1), U32Bytes(0)}), false), floatParam})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with no parameters, so a record accepted before the fault was found would show in
        // the count.
        IParamBlock* pb = new IParamBlock;
        EXPECT_EQ(LoadInto(pb, c.bytes), IO_ERROR);
        EXPECT_EQ(pb->NumParams(), 0);
        pb->DeleteMe();
    }
}

TEST_F(LegacyBlock, ACloneGivesEachAnimatedParameterItsOwnController) {
    pb->SetValue(lp_int, 0, 6);
    {
        AnimateMode animate;
        pb->SetValue(lp_color, 100, Color(1.0f, 0.0f, 0.0f));
    }
    DefaultRemapDir remap;
    auto* copy = dynamic_cast<IParamBlock*>(remap.CloneRef(pb));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVersion(), pb->GetVersion());
    EXPECT_EQ(IntAt(copy, lp_int, 0), 6);
    ASSERT_NE(copy->GetController(lp_color), nullptr);
    // A clone that shared the controller would change along with the original.
    EXPECT_NE(copy->GetController(lp_color), pb->GetController(lp_color));
    EXPECT_EQ(PointAt(copy, lp_color, 100), Point3(1.0f, 0.0f, 0.0f));
    {
        AnimateMode animate;
        // Overwrites the key at 100 in the original with green. The copy must still give red
        // there, which proves that its keys are its own.
        pb->SetValue(lp_color, 100, Color(0.0f, 1.0f, 0.0f));
    }
    EXPECT_EQ(PointAt(copy, lp_color, 100), Point3(1.0f, 0.0f, 0.0f));
    copy->DeleteMe();
}

} // namespace
