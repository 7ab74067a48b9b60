// Parameter-block descriptors: what the tag list puts into the definitions, and the loud failure
// of malformed lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include "host/testing/blockaccess.h"
#include "host/testing/debug.h"
#include "host/testing/paramblock.h"
#include "pb_fixture.h"
#include "tests/common/descriptor_errors.h"

namespace {

TEST(ParamBlockDesc, HeaderOfAnAutomaticRollout) {
    // Declared before the block descriptor because that one is attached to it and must be
    // destroyed first; locals go in reverse order.
    TestOwnerDesc cd("ui owner", Class_ID(0x3001, 0x3002));
    // clang-format off
    ParamBlockDesc2 d(7, "ui block", 1234, &cd, P_AUTO_CONSTRUCT + P_AUTO_UI, 5,
                      188, 77, 0, 1, nullptr,
                      0, "x", TYPE_FLOAT, 0, 0, p_end,
                      p_end);
    // clang-format on
    EXPECT_TRUE(NoDescriptorErrors());
    // The flags decide how many header arguments are read. P_AUTO_CONSTRUCT adds the reference
    // number 5, and P_AUTO_UI adds the five after it: template 188, title 77, flag mask 0, rollup
    // flags 1 and the dialog procedure.
    EXPECT_EQ(d.ID, 7);
    EXPECT_STREQ(d.int_name, "ui block");
    EXPECT_EQ(d.local_name, 1234);
    EXPECT_EQ(d.cd, &cd);
    // The list adds the flags while this line joins them with a bitwise or. The two agree because
    // the flags share no bit.
    EXPECT_EQ(d.flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(d.ref_no, 5);
    EXPECT_EQ(d.dlg_template, 188);
    EXPECT_EQ(d.title, 77);
    EXPECT_EQ(d.flag_mask, 0);
    EXPECT_EQ(d.rollup_flags, 1);
    EXPECT_EQ(d.dlgProc, nullptr);
    // Nothing here attaches the descriptor by hand; constructing it with a class is enough to add
    // it to that class.
    ASSERT_EQ(cd.NumParamBlockDescs(), 1);
    EXPECT_EQ(cd.GetParamBlockDesc(0), &d);
}

// Each record of the shared fixture's descriptor, as a definition.
TEST(ParamBlockDesc, DefinitionsKeepTypesDefaultsAndRanges) {
    // The default fields are compared for every type, so those that do not apply must read as
    // zero. An int parameter, for example, has to leave def.f at 0 and def.p at the origin.
    struct Case {
        ParamID id;
        const char* name;
        ParamType2 type;
        int flags;
        float f;
        int i;
        Point3 p;
        bool hasRange;
        float low, high;
    };
    // Stands for no point default in the rows below.
    const Point3 o(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {mp_float, "float", TYPE_FLOAT, P_ANIMATABLE, 0.25f, 0, o, true, 0.0f, 10.0f},
        {mp_int, "int", TYPE_INT, P_ANIMATABLE, 0, 3, o, true, 0, 100},
        {mp_bool, "bool", TYPE_BOOL, 0, 0, TRUE, o, false, 0, 0},
        {mp_color, "color", TYPE_RGBA, P_ANIMATABLE, 0, 0, Point3(0.1f, 0.2f, 0.3f), false, 0, 0},
        {mp_point, "point", TYPE_POINT3, P_RESET_DEFAULT, 0, 0, Point3(-1.0f, -1.0f, -1.0f), false, 0, 0},
        {mp_pcnt, "pcnt", TYPE_PCNT_FRAC, 0, 0.5f, 0, o, false, 0, 0},
        {mp_ints, "ints", TYPE_INT_TAB, 0, 0, 7, o, false, 0, 0},
        {mp_owned, "owned map", TYPE_TEXMAP, P_OWNERS_REF, 0, 0, o, false, 0, 0},
        {mp_refs, "refs", TYPE_REFTARG_TAB, P_COMPUTED_NAME | P_SUBANIM, 0, 0, o, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParamDef& d = mainDesc.GetParamDef(c.id);
        EXPECT_EQ(d.ID, c.id);
        EXPECT_STREQ(d.int_name, c.name);
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.flags, c.flags);
        EXPECT_EQ(d.def.f, c.f);
        EXPECT_EQ(d.def.i, c.i);
        EXPECT_EQ(d.def.p, c.p);
        EXPECT_EQ(d.has_range, c.hasRange);
        // The limits live in a member that depends on the type, so they are compared in the one
        // that fits. Case keeps both kinds as floats; small whole limits such as 100 survive the
        // cast back to int exactly.
        if (c.hasRange && d.type == TYPE_FLOAT) {
            EXPECT_EQ(d.range_low.f, c.low);
            EXPECT_EQ(d.range_high.f, c.high);
        }
        if (c.hasRange && d.type == TYPE_INT) {
            EXPECT_EQ(d.range_low.i, int(c.low));
            EXPECT_EQ(d.range_high.i, int(c.high));
        }
    }
    EXPECT_EQ(mainDesc.GetParamDef(mp_ints).tab_size, 2);
    // This parameter uses P_OWNERS_REF, so its reference belongs to the owner, and ref_no names
    // the owner's slot and not one of the block.
    EXPECT_EQ(mainDesc.GetParamDef(mp_owned).ref_no, TestOwner::kOwnedMapRef);
    EXPECT_EQ(mainDesc.GetParamDef(mp_owned).sub_texmap, 0);
    EXPECT_STREQ(mainDesc.GetParamDef(mp_string).def.s, "hello");
    EXPECT_EQ(mainDesc.GetParamDef(mp_clamped).accessor, &logAccessor);
    EXPECT_EQ(mainDesc.IndextoID(0), mp_float);
    // Holds only while mp_clamped is the last record of the fixture's list. A parameter added
    // after it has to change this line.
    EXPECT_EQ(mainDesc.IDtoIndex(mp_clamped), mainDesc.Count() - 1);
    // The record is called "owned map"; finding it in capitals shows that the name lookup ignores
    // case.
    EXPECT_EQ(ParamBlockTesting::NameToIndex(mainDesc, "OWNED MAP"), mainDesc.IDtoIndex(mp_owned));
    // Asking for an unknown id is allowed and gives a definition whose ID is -1, so callers can
    // test for that.
    EXPECT_EQ(mainDesc.GetParamDef(99).ID, -1);
}

// The static tables of this program (the shared fixture's, the versioned blocks') read cleanly.
TEST(ParamBlockDesc, TheFixtureTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

// Numbers keep the value they were written with, whatever their C++ type.
TEST(ParamBlockDesc, FloatDefaultsAreNeverReadAsDoubles) {
    // clang-format off
    ParamBlockDesc2 d(0, "numbers", 0, nullptr, 0,
                      0, "f", TYPE_FLOAT, 0, 0, p_default, 0.1f, p_range, -1e14, 1e14f, p_end,
                      1, "d", TYPE_FLOAT, 0, 0, p_default, 0.1, p_end,
                      p_end);
    // clang-format on
    EXPECT_TRUE(NoDescriptorErrors());
    // The list mixes widths on purpose: -1e14 and the second 0.1 are doubles, the rest are floats.
    // Each must arrive as the nearest float. 0.1 as a double is not equal to 0.1f, so these exact
    // comparisons would fail if the value were not narrowed.
    EXPECT_EQ(d.GetParamDef(0).def.f, 0.1f);
    EXPECT_EQ(d.GetParamDef(0).range_low.f, -1e14f);
    EXPECT_EQ(d.GetParamDef(0).range_high.f, 1e14f);
    EXPECT_EQ(d.GetParamDef(1).def.f, 0.1f);
}

// What a slot takes is a width, not one C++ type: anything that travels as an int fills an int
// slot, a double a float slot, a Point3 a colour, nullptr a text or a pointer.
TEST(ParamBlockDesc, ArgumentsOfTheSlotsWidthAreTaken) {
    // An enum based on short is used as a parameter id to show that an id narrower than int is
    // accepted too.
    enum Narrow : short { kNarrowId = 9 };
    // clang-format off
    ParamBlockDesc2 d(0, "widths", 0, nullptr, 0,
                      kNarrowId, "short id", TYPE_BOOL, 0, 0, p_default, true, p_end,
                      1, "unsigned", TYPE_INT, 0, 0, p_default, 7u, p_range, short(-2), 'z', p_end,
                      2, "colour of a point", TYPE_RGBA, 0, 0, p_default, Point3(0.1f, 0.2f, 0.3f), p_end,
                      3, "point of a colour", TYPE_POINT3, 0, 0, p_default, Color(1.0f, 2.0f, 3.0f), p_end,
                      4, "no text", TYPE_STRING, 0, 0, p_default, nullptr, p_end,
                      5, "int spinner", TYPE_INT, 0, 0, p_ui, TYPE_SPINNER, EDITTYPE_INT, 10, 11, 1.0, p_end,
                      6, "no accessor", TYPE_WORLD_TAB, 0, 0, 0, p_default, 2.5, p_accessor, nullptr, p_end,
                      p_end);
    // clang-format on
    EXPECT_TRUE(NoDescriptorErrors());
    // Checked with ASSERT_ first, as a list cut short by a refused argument would make the checks
    // below meaningless.
    ASSERT_EQ(d.Count(), 7);
    // The bool true is stored as the int 1. In the same way short(-2) and the character 'z' below
    // fill the two ends of an int range.
    EXPECT_EQ(d.GetParamDef(kNarrowId).def.i, 1);
    EXPECT_EQ(d.GetParamDef(1).def.i, 7);
    EXPECT_EQ(d.GetParamDef(1).range_low.i, -2);
    EXPECT_EQ(d.GetParamDef(1).range_high.i, 'z');
    EXPECT_EQ(d.GetParamDef(2).def.p, Point3(0.1f, 0.2f, 0.3f));
    // A Color given for a point is taken component by component: red, green and blue become x, y
    // and z. Parameter 2 shows the opposite direction.
    EXPECT_EQ(d.GetParamDef(3).def.p, Point3(1.0f, 2.0f, 3.0f));
    // A null text default reads back as an empty text, so code using def.s does not meet a null
    // pointer here.
    EXPECT_STREQ(d.GetParamDef(4).def.s, "");
    EXPECT_EQ(d.GetParamDef(5).scale, 1.0f);
    // A table type takes its size in front of the flags, so this record has three zeros where the
    // others have two: size, flags and name. The default 2.5 is a double and is exact as a float.
    EXPECT_EQ(d.GetParamDef(6).def.f, 2.5f);
    EXPECT_EQ(d.GetParamDef(6).accessor, nullptr);
}

TEST(ParamBlockDesc, ControlRecords) {
    // The descriptor keeps this address and does not copy the object, as the comparison with &acc
    // below shows, so the accessor is declared first and outlives it.
    PBAccessor acc;
    // clang-format off
    ParamBlockDesc2 d(0, "controls", 0, nullptr, 0,
                      0, "spin", TYPE_FLOAT, 0, 0, p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, 1014, 1015, SPIN_AUTOSCALE,
                          p_accessor, &acc, p_end,
                      1, "check", TYPE_BOOL, 0, 0, p_ui, TYPE_SINGLECHECKBOX, 1040, p_enable_ctrls, 2, 0, 2, p_end,
                      2, "radio", TYPE_INT, 0, 0, p_ui, TYPE_RADIO, 3, 1211, 1023, 1213, p_vals, 2, 1, 0, p_end,
                      3, "list", TYPE_INT, 0, 0, p_ui, TYPE_INTLISTBOX, 1099, 2, 30, 31, p_end,
                      4, "swatch", TYPE_RGBA, 0, 0, p_ui, TYPE_COLORSWATCH, 1131, p_enabled, FALSE, p_end,
                      5, "mtl", TYPE_MTL, P_OWNERS_REF, 0, p_ui, TYPE_MTLBUTTON, 1744, p_refno, 3, p_submtlno, 0,
                          p_end,
                      p_end);
    // clang-format on
    EXPECT_TRUE(NoDescriptorErrors());
    const ParamDef& spin = d.GetParamDef(0);
    EXPECT_EQ(spin.ctrl_type, TYPE_SPINNER);
    EXPECT_EQ(spin.spin_type, EDITTYPE_UNIVERSE);
    // A spinner record lists its edit type, two control ids and the step, so both ids end up in
    // ctrl_IDs in the order given.
    EXPECT_EQ(spin.ctrl_IDs, (std::vector<int>{1014, 1015}));
    EXPECT_EQ(spin.scale, SPIN_AUTOSCALE);
    EXPECT_EQ(spin.accessor, &acc);
    // p_enable_ctrls starts with a count: 2, 0, 2 means two entries, 0 and 2. The leading 2 must
    // not show up as an entry.
    EXPECT_EQ(d.GetParamDef(1).enable_ctrls, (std::vector<int>{0, 2}));
    EXPECT_EQ(d.GetParamDef(1).CtrlCount(), 1);
    EXPECT_EQ(d.GetParamDef(2).ctrl_IDs, (std::vector<int>{1211, 1023, 1213}));
    // p_vals has no count of its own. It takes as many values as the radio group has buttons, here
    // three, so it depends on the p_ui record read before it.
    EXPECT_EQ(d.GetParamDef(2).vals, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(d.GetParamDef(3).ctrl_IDs, (std::vector<int>{1099}));
    // After the control id comes the number of items and then the items. 1099, 2, 30, 31 is
    // therefore one control with two items, and 2 is stored in neither list.
    EXPECT_EQ(d.GetParamDef(3).list_items, (std::vector<int>{30, 31}));
    EXPECT_EQ(d.GetParamDef(4).enabled, FALSE);
    EXPECT_EQ(d.GetParamDef(4).ctrl_type, TYPE_COLORSWATCH);
    // Index 0 is a real slot, so it has to be kept as given and not be taken for a missing
    // p_submtlno.
    EXPECT_EQ(d.GetParamDef(5).sub_mtl, 0);
    EXPECT_EQ(d.GetParamDef(5).ref_no, 3);
}

// A radio group without p_vals answers 0, 1, 2 ...
TEST(ParamBlockDesc, RadioValuesDefaultToTheirOrder) {
    // clang-format off
    ParamBlockDesc2 d(0, "radio", 0, nullptr, 0,
                      0, "mode", TYPE_INT, 0, 0, p_ui, TYPE_RADIO, 3, 10, 11, 12, p_end,
                      p_end);
    // clang-format on
    EXPECT_EQ(d.GetParamDef(0).vals, (std::vector<int>{0, 1, 2}));
}

// A row of the fault table. The descriptor is built by a function and not in the table itself,
// since errors reported during static initialization would mix with those of the real tables,
// which other tests expect to be free of faults. The error text is a part of the expected message,
// and a row must contain exactly one fault, as the test accepts exactly one error.
struct Malformed {
    const char* what;
    std::function<std::unique_ptr<ParamBlockDesc2>()> make;
    const char* error;
};

using Desc = std::unique_ptr<ParamBlockDesc2>;

// clang-format off
const Malformed kMalformed[] = {
    {"unknown tag", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, ParamTags(99), 1, p_end, p_end)); },
     "parameter 0 \"a\" (TYPE_FLOAT): unknown tag"},
    {"table without closing p_end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_end)); },
     "ends without the closing p_end"},
    {"parameter without p_end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_default, 1.0f)); },
     "parameter 0 \"a\" (TYPE_FLOAT): the parameter ends without p_end"},
    {"duplicate id", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 4, "a", TYPE_FLOAT, 0, 0, p_end, 4, "b", TYPE_INT, 0, 0, p_end, p_end)); },
     "parameter 4: duplicate parameter id"},
    {"range of a map", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_TEXMAP, 0, 0, p_range, 0, 1, p_end, p_end)); },
     "p_range on a parameter that has no range"},
    {"owner's reference without p_refno", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_TEXMAP, P_OWNERS_REF, 0, p_end, p_end)); },
     "P_OWNERS_REF without p_refno"},
    {"animated map", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_TEXMAP, P_ANIMATABLE, 0, p_end, p_end)); },
     "P_ANIMATABLE on a parameter that cannot be animated"},
    {"spinner of a colour", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_RGBA, 0, 0, p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 1, 2, 0.1f, p_end,
                                 p_end)); },
     "the control does not fit"},
    {"p_vals without radio buttons", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_vals, 1, p_end, p_end)); },
     "p_vals without radio buttons"},
    {"type missing", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", 4, 0, 0, p_end, p_end)); },
     "parameter 0 \"a\": type: expected a parameter type, got an int"},
    {"arguments after the end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_end, p_end, 5)); },
     "arguments follow the closing p_end"},
    {"computed name without accessor", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_REFTARG_TAB, 0, P_COMPUTED_NAME, 0, p_end, p_end)); },
     "P_COMPUTED_NAME without an accessor"},

    // Values of the wrong width. A float slot never takes an int, not even 0.
    {"int default of a float", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_default, 0, p_end, p_end)); },
     "parameter 0 \"a\" (TYPE_FLOAT): p_default: expected a float, got an int"},
    {"int range of a float", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_range, 0, 10, p_end, p_end)); },
     "(TYPE_FLOAT): p_range low: expected a float, got an int"},
    {"int upper end of a float range", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_range, 0.0f, 10, p_end, p_end)); },
     "(TYPE_FLOAT): p_range high: expected a float, got an int"},
    {"int default of a world length", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_WORLD, 0, 0, p_default, 3, p_end, p_end)); },
     "(TYPE_WORLD): p_default: expected a float, got an int"},
    {"int default of a percentage", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_PCNT_FRAC, 0, 0, p_default, 1, p_end, p_end)); },
     "(TYPE_PCNT_FRAC): p_default: expected a float, got an int"},
    {"int default of a float table", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT_TAB, 2, 0, 0, p_default, 0, p_end, p_end)); },
     "(TYPE_FLOAT_TAB): p_default: expected a float, got an int"},
    {"int step of a float spinner", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 1, 2, 1, p_end,
                                 p_end)); },
     "(TYPE_FLOAT): p_ui spinner step: expected a float, got an int"},
    {"int step of an integer spinner", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_ui, TYPE_SPINNER, EDITTYPE_INT, 1, 2, 1, p_end,
                                 p_end)); },
     "(TYPE_INT): p_ui spinner step: expected a float, got an int"},
    {"float default of an integer", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_default, 0.5f, p_end, p_end)); },
     "(TYPE_INT): p_default: expected an int, got a float"},
    {"double range of an integer", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_range, 0, 2.0, p_end, p_end)); },
     "(TYPE_INT): p_range high: expected an int, got a double"},
    {"float default of a switch", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_BOOL, 0, 0, p_default, 1.0f, p_end, p_end)); },
     "(TYPE_BOOL): p_default: expected an int, got a float"},
    {"64-bit default of an integer", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_default, int64_t(1), p_end, p_end)); },
     "(TYPE_INT): p_default: expected an int, got an integer wider than int"},
    {"number default of a colour", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_RGBA, 0, 0, p_default, 1.0f, p_end, p_end)); },
     "(TYPE_RGBA): p_default: expected a Color or Point3, got a float"},
    {"four-float default of a colour", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_RGBA, 0, 0, p_default, AColor(1.0f, 0.0f, 0.0f, 1.0f), p_end,
                                 p_end)); },
     "(TYPE_RGBA): p_default: expected a Color or Point3, got an AColor"},
    {"number default of a text", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_STRING, 0, 0, p_default, 0, p_end, p_end)); },
     "(TYPE_STRING): p_default: expected a text, got an int"},
    {"float control id", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_BOOL, 0, 0, p_ui, TYPE_SINGLECHECKBOX, 1040.0f, p_end, p_end)); },
     "(TYPE_BOOL): p_ui control id: expected an int, got a float"},
    {"float p_enabled", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_BOOL, 0, 0, p_enabled, 0.0f, p_end, p_end)); },
     "(TYPE_BOOL): p_enabled: expected an int, got a float"},
    {"float table size", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT_TAB, 2.0f, 0, 0, p_end, p_end)); },
     "(TYPE_INT_TAB): table size: expected an int, got a float"},
    {"0 for an accessor", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_accessor, 0, p_end, p_end)); },
     "(TYPE_INT): p_accessor: expected a PBAccessor* or nullptr, got an int"},
    {"0 for the owning class", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, 0, 0, p_end)); },
     "owning class: expected a ClassDesc2* or nullptr, got an int"},
    {"procedure slot holds a number", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, P_AUTO_UI,
                                 100, 1, 0, 0, 17, p_end)); },
     "dialog procedure: expected a ParamMap2UserDlgProc* or nullptr, got an int"},
    {"a value where the next tag belongs", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_range, 0.0f, 1.0f, 2.0f, p_end, p_end)); },
     "(TYPE_FLOAT): tag: expected a tag or p_end, got a float"},
};
// clang-format on

// Builds descriptors that are malformed on purpose, and forgets their faults afterwards so that
// the faults of the program's own tables stay visible.
class ParamBlockDescFaults : public ::testing::Test {
protected:
    // Remembers how many errors the program's own tables had already reported. Everything past
    // that mark belongs to the running test.
    void SetUp() override { before_ = ParamBlockDescErrors().size(); }
    // Runs even when a fatal assertion has ended the test early, so deliberate faults do not reach
    // the tests that call NoDescriptorErrors.
    void TearDown() override { ClearParamBlockDescErrors(before_); }
    // The faults since SetUp.
    std::vector<std::string> NewErrors() const {
        // Works on one copy of the list, since both iterators must come from the same vector.
        // Errors are appended at the end, so the part after the mark holds the new ones.
        std::vector<std::string> all = ParamBlockDescErrors();
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(before_), all.end());
    }
    // Number of errors to keep; both the clearing and NewErrors count from it.
    size_t before_ = 0;
};

TEST_F(ParamBlockDescFaults, MalformedListsAreReportedLoudly) {
    for (const Malformed& m : kMalformed) {
        SCOPED_TRACE(m.what);
        // Drops the error of the previous row, so that the count below is that of this row alone.
        // Errors older than the test stay.
        ClearParamBlockDescErrors(before_);
        // Has to exist before make runs, because the fault is reported while the descriptor is
        // being constructed.
        DebugCapture capture;
        Desc d = m.make();
        std::vector<std::string> errors = NewErrors();
        // A second error would mean that one fault sets off others, and none would mean it passed
        // silently. It is fatal since errors[0] is read next, so a failing row also ends the rows
        // after it.
        ASSERT_EQ(errors.size(), 1u);
        // Every row names its block "bad" with id 0, which lets one prefix serve the whole table.
        // The prefix tells a maintainer which of many lists is at fault.
        EXPECT_NE(errors[0].find("ParamBlockDesc2 \"bad\" (block 0): "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(m.error), std::string::npos) << errors[0];
        // The same text must reach the debug output too, not just the list of errors that tests
        // can query.
        EXPECT_NE(capture.All().find(m.error), std::string::npos) << capture.All();
    }
}

// The records before the fault stay usable.
TEST_F(ParamBlockDescFaults, RecordsBeforeAFaultAreKept) {
    // Catches the report that the broken record causes on purpose; the last check makes sure there
    // was one.
    DebugCapture capture;
    // clang-format off
    ParamBlockDesc2 d(0, "bad", 0, nullptr, 0,
                      0, "good", TYPE_INT, 0, 0, p_default, 4, p_end,
                      1, "broken", TYPE_INT, 0, 0, p_default, 1.5, p_end,
                      p_end);
    // clang-format on
    EXPECT_EQ(NewErrors().size(), 1u);
    // The second record gives the double 1.5 to an int parameter. It is dropped as a whole and not
    // kept with a default in its place, so the count is 1 and not 2.
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetParamDef(0).def.i, 4);
    EXPECT_FALSE(capture.All().empty());
}

TEST(ParamBlockDesc, ClassKeepsItsDescriptorsInOrderAndForgetsDestroyedOnes) {
    TestOwnerDesc cd("shared ids", Class_ID(0x3003, 0x3004));
    // Held by pointer so that it can be destroyed in the middle of the test while the class and
    // the second descriptor live on.
    auto first =
        std::make_unique<ParamBlockDesc2>(3, "first", 0, &cd, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    // Has the same block id 3 as the first. A repeated id within one class is accepted, and the
    // lookup by id answers with the one constructed earlier.
    ParamBlockDesc2 second(3, "second", 0, &cd, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    ASSERT_EQ(cd.NumParamBlockDescs(), 2);
    EXPECT_EQ(cd.GetParamBlockDescByID(3), first.get());
    // Names differ where ids do not, so the second one can still be reached this way. The capitals
    // show that case is ignored here as well.
    EXPECT_EQ(cd.GetParamBlockDescByName("SECOND"), &second);
    EXPECT_EQ(cd.GetParamBlockDescByID(4), nullptr);
    // The destructor takes the descriptor out of the class. If it did not, the lookup by id would
    // return a dangling pointer; now it moves on to the second one.
    first.reset();
    EXPECT_EQ(cd.GetParamBlockDescByID(3), &second);
    // The remaining descriptor has moved up to index 0, so index 1 is past the end and yields
    // null.
    EXPECT_EQ(cd.GetParamBlockDesc(1), nullptr);
}

class CountingUI : public ParamBlockUI {
public:
    // Records the arguments in order of arrival, so the test can compare the number of calls,
    // their order and their values in a single step.
    void InvalidateUI(ParamID id, int tabIndex) override { calls.push_back({id, tabIndex}); }
    std::vector<std::pair<int, int>> calls;
};

TEST(ParamBlockDesc, InvalidateUIReachesTheBoundInterfacesOnly) {
    ParamBlockDesc2 d(0, "ui", 0, nullptr, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    CountingUI bound, removed;
    ParamBlockTesting::AddUI(d, &bound);
    ParamBlockTesting::AddUI(d, &removed);
    // Binding the same interface again has no effect: below it gets each notice once and not
    // twice.
    ParamBlockTesting::AddUI(d, &bound);
    ParamBlockTesting::RemoveUI(d, &removed);
    d.InvalidateUI(4, 1);
    // Without arguments both the id and the table index arrive as -1, which an interface can tell
    // from a real parameter such as 4 with entry 1.
    d.InvalidateUI();
    EXPECT_EQ(bound.calls, (std::vector<std::pair<int, int>>{{4, 1}, {-1, -1}}));
    EXPECT_TRUE(removed.calls.empty());
}

} // namespace
