// Parameter-block descriptors: what the tag list puts into the definitions, and the loud failure
// of malformed lists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "host/testing/blockaccess.h"
#include "host/testing/debug.h"
#include "host/testing/paramblock.h"
#include "pb_fixture.h"

namespace {

TEST(ParamBlockDesc, HeaderOfAnAutomaticRollout) {
    TestOwnerDesc cd("ui owner", Class_ID(0x3001, 0x3002));
    // clang-format off
    ParamBlockDesc2 d(7, "ui block", 1234, &cd, P_AUTO_CONSTRUCT + P_AUTO_UI, 5,
                      188, 77, 0, 1, nullptr,
                      0, "x", TYPE_FLOAT, 0, 0, p_end,
                      p_end);
    // clang-format on
    EXPECT_EQ(d.ID, 7);
    EXPECT_STREQ(d.int_name, "ui block");
    EXPECT_EQ(d.local_name, 1234);
    EXPECT_EQ(d.cd, &cd);
    EXPECT_EQ(d.flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(d.ref_no, 5);
    EXPECT_EQ(d.dlg_template, 188);
    EXPECT_EQ(d.title, 77);
    EXPECT_EQ(d.flag_mask, 0);
    EXPECT_EQ(d.rollup_flags, 1);
    EXPECT_EQ(d.dlgProc, nullptr);
    ASSERT_EQ(cd.NumParamBlockDescs(), 1);
    EXPECT_EQ(cd.GetParamBlockDesc(0), &d);
}

// Each record of the shared fixture's descriptor, as a definition.
TEST(ParamBlockDesc, DefinitionsKeepTypesDefaultsAndRanges) {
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
    EXPECT_EQ(mainDesc.GetParamDef(mp_owned).ref_no, TestOwner::kOwnedMapRef);
    EXPECT_EQ(mainDesc.GetParamDef(mp_owned).sub_texmap, 0);
    EXPECT_STREQ(mainDesc.GetParamDef(mp_string).def.s, "hello");
    EXPECT_EQ(mainDesc.GetParamDef(mp_clamped).accessor, &logAccessor);
    EXPECT_EQ(mainDesc.IndextoID(0), mp_float);
    EXPECT_EQ(mainDesc.IDtoIndex(mp_clamped), mainDesc.Count() - 1);
    EXPECT_EQ(ParamBlockTesting::NameToIndex(mainDesc, "OWNED MAP"), mainDesc.IDtoIndex(mp_owned));
    EXPECT_EQ(mainDesc.GetParamDef(99).ID, -1);
}

// Numbers keep the value they were written with, whatever their C++ type.
TEST(ParamBlockDesc, FloatDefaultsAreNeverReadAsDoubles) {
    // clang-format off
    ParamBlockDesc2 d(0, "numbers", 0, nullptr, 0,
                      0, "f", TYPE_FLOAT, 0, 0, p_default, 0.1f, p_range, -1e14, 1e14f, p_end,
                      1, "d", TYPE_FLOAT, 0, 0, p_default, 0.1, p_end,
                      2, "i", TYPE_WORLD, 0, 0, p_default, 3, p_end,
                      p_end);
    // clang-format on
    EXPECT_EQ(d.GetParamDef(0).def.f, 0.1f);
    EXPECT_EQ(d.GetParamDef(0).range_low.f, -1e14f);
    EXPECT_EQ(d.GetParamDef(0).range_high.f, 1e14f);
    EXPECT_EQ(d.GetParamDef(1).def.f, 0.1f);
    EXPECT_EQ(d.GetParamDef(2).def.f, 3.0f);
}

TEST(ParamBlockDesc, ControlRecords) {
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
    const ParamDef& spin = d.GetParamDef(0);
    EXPECT_EQ(spin.ctrl_type, TYPE_SPINNER);
    EXPECT_EQ(spin.spin_type, EDITTYPE_UNIVERSE);
    EXPECT_EQ(spin.ctrl_IDs, (std::vector<int>{1014, 1015}));
    EXPECT_EQ(spin.scale, SPIN_AUTOSCALE);
    EXPECT_EQ(spin.accessor, &acc);
    EXPECT_EQ(d.GetParamDef(1).enable_ctrls, (std::vector<int>{0, 2}));
    EXPECT_EQ(d.GetParamDef(1).CtrlCount(), 1);
    EXPECT_EQ(d.GetParamDef(2).ctrl_IDs, (std::vector<int>{1211, 1023, 1213}));
    EXPECT_EQ(d.GetParamDef(2).vals, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(d.GetParamDef(3).ctrl_IDs, (std::vector<int>{1099}));
    EXPECT_EQ(d.GetParamDef(3).list_items, (std::vector<int>{30, 31}));
    EXPECT_EQ(d.GetParamDef(4).enabled, FALSE);
    EXPECT_EQ(d.GetParamDef(4).ctrl_type, TYPE_COLORSWATCH);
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
     "parameter 0: unknown tag"},
    {"table without closing p_end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_end)); },
     "ends without the closing p_end"},
    {"parameter without p_end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_default, 1.0f)); },
     "parameter 0: the parameter ends without p_end"},
    {"duplicate id", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 4, "a", TYPE_FLOAT, 0, 0, p_end, 4, "b", TYPE_INT, 0, 0, p_end, p_end)); },
     "parameter 4: duplicate parameter id"},
    {"float default of an integer", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_INT, 0, 0, p_default, 0.5f, p_end, p_end)); },
     "expected an integer for p_default"},
    {"number default of a colour", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_RGBA, 0, 0, p_default, 1.0f, p_end, p_end)); },
     "expected a Color or Point3"},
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
     "expected a parameter type"},
    {"arguments after the end", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_FLOAT, 0, 0, p_end, p_end, 5)); },
     "arguments follow the closing p_end"},
    {"procedure slot holds a number", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, P_AUTO_UI,
                                 100, 1, 0, 0, 17, p_end)); },
     "expected a dialog procedure"},
    {"computed name without accessor", [] { return Desc(new ParamBlockDesc2(0, "bad", 0, nullptr, 0,
                                 0, "a", TYPE_REFTARG_TAB, 0, P_COMPUTED_NAME, 0, p_end, p_end)); },
     "P_COMPUTED_NAME without an accessor"},
};
// clang-format on

TEST(ParamBlockDesc, MalformedListsAreReportedLoudly) {
    for (const Malformed& m : kMalformed) {
        SCOPED_TRACE(m.what);
        ClearParamBlockDescErrors();
        DebugCapture capture;
        Desc d = m.make();
        std::vector<std::string> errors = ParamBlockDescErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("ParamBlockDesc2 \"bad\" (block 0)"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(m.error), std::string::npos) << errors[0];
        EXPECT_NE(capture.All().find(m.error), std::string::npos) << capture.All();
    }
    ClearParamBlockDescErrors();
}

// The records before the fault stay usable.
TEST(ParamBlockDesc, RecordsBeforeAFaultAreKept) {
    DebugCapture capture;
    // clang-format off
    ParamBlockDesc2 d(0, "bad", 0, nullptr, 0,
                      0, "good", TYPE_INT, 0, 0, p_default, 4, p_end,
                      1, "broken", TYPE_INT, 0, 0, p_default, 1.5, p_end,
                      p_end);
    // clang-format on
    ClearParamBlockDescErrors();
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetParamDef(0).def.i, 4);
    EXPECT_FALSE(capture.All().empty());
}

TEST(ParamBlockDesc, ClassKeepsItsDescriptorsInOrderAndForgetsDestroyedOnes) {
    TestOwnerDesc cd("shared ids", Class_ID(0x3003, 0x3004));
    auto first =
        std::make_unique<ParamBlockDesc2>(3, "first", 0, &cd, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    ParamBlockDesc2 second(3, "second", 0, &cd, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    ASSERT_EQ(cd.NumParamBlockDescs(), 2);
    EXPECT_EQ(cd.GetParamBlockDescByID(3), first.get());
    EXPECT_EQ(cd.GetParamBlockDescByName("SECOND"), &second);
    EXPECT_EQ(cd.GetParamBlockDescByID(4), nullptr);
    first.reset();
    EXPECT_EQ(cd.GetParamBlockDescByID(3), &second);
    EXPECT_EQ(cd.GetParamBlockDesc(1), nullptr);
}

class CountingUI : public ParamBlockUI {
public:
    void InvalidateUI(ParamID id, int tabIndex) override { calls.push_back({id, tabIndex}); }
    std::vector<std::pair<int, int>> calls;
};

TEST(ParamBlockDesc, InvalidateUIReachesTheBoundInterfacesOnly) {
    ParamBlockDesc2 d(0, "ui", 0, nullptr, 0, 0, "a", TYPE_INT, 0, 0, p_end, p_end);
    CountingUI bound, removed;
    ParamBlockTesting::AddUI(d, &bound);
    ParamBlockTesting::AddUI(d, &removed);
    ParamBlockTesting::AddUI(d, &bound);
    ParamBlockTesting::RemoveUI(d, &removed);
    d.InvalidateUI(4, 1);
    d.InvalidateUI();
    EXPECT_EQ(bound.calls, (std::vector<std::pair<int, int>>{{4, 1}, {-1, -1}}));
    EXPECT_TRUE(removed.calls.empty());
}

} // namespace
