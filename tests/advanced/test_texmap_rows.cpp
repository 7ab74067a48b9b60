// The texture-map manager's rows: which shader parameters become rows and in what order, the
// separator, the shown rows that get slots, the limits of the tables, the row queries, the
// manager as the host sees it and the material's sub-texmaps over the rows.
#include <cstring>
#include "host/testing/animate.h"
#include "manager_fixture.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/phong_highlight.h"

namespace {

using Texts = std::vector<std::string>;

class RowsTest : public ManagerTest {};

TEST_F(RowsTest, TheDefaultShadersListEightBaseRowsTheSeparatorAndFiveHighlightRows) {
    Build(Make<OMaxShaderBase>(GetDefaultShaderDesc()), Make<OMaxShaderBase>(GetPhongHighlightDesc()));
    struct Row {
        const char* name;
        int type, paramId, shader;
    };
    const Row rows[] = {
        {"Ambient", ROW_COLOR, dflt_ambient_color, 0},
        {"Luminosity", ROW_COLOR, dflt_luminosity_color, 0},
        {"Ka", ROW_FLOAT, dflt_Ka, 0},
        {"Kd", ROW_FLOAT, dflt_Kd, 0},
        {"Kl", ROW_FLOAT, dflt_Kl, 0},
        {"Reflect", ROW_COLOR, dflt_reflect_color, 0},
        {"Kr", ROW_FLOAT, dflt_Kr, 0},
        {"IOR", ROW_FLOAT, dflt_ior_amount, 0},
        {"(untitled)", ROW_NONE, -1, -1},
        {"Highlight Color", ROW_COLOR, 0, 1},
        {"Spec. Level", ROW_PERCENT, 1, 1},
        {"Spec. Gloss", ROW_PERCENT, 2, 1},
        {"Soften", ROW_FLOAT, 3, 1},
        {"Gain", ROW_FLOAT, 4, 1},
    };
    EXPECT_EQ(mgr->NumBaseRows(), 8);
    EXPECT_EQ(mgr->NumHighlightRows(), 5);
    EXPECT_EQ(mgr->NumRows(), 14);
    EXPECT_EQ(mgr->NumSlots(), 256);
    for (int r = 0; r < 14; ++r) {
        SCOPED_TRACE(r);
        EXPECT_STREQ(mgr->GetRowName(r), rows[r].name);
        EXPECT_EQ(mgr->GetRowType(r), rows[r].type);
        EXPECT_EQ(mgr->GetParamID(r), rows[r].paramId);
        EXPECT_EQ(mgr->GetShaderIndex(r), rows[r].shader);
        EXPECT_EQ(mgr->slots[r] != nullptr, r != 8) << "every shown row but the separator has a slot";
    }
    for (int r = 14; r < 256; ++r) {
        EXPECT_EQ(mgr->GetRowType(r), ROW_NONE) << r;
        EXPECT_EQ(mgr->GetParamID(r), -1) << r;
        EXPECT_EQ(mgr->GetShaderIndex(r), -1) << r;
        EXPECT_EQ(mgr->slots[r], nullptr) << r;
    }
    EXPECT_EQ(mgr->FindBaseRow(dflt_ior_amount), 7) << "the material finds its IOR row this way";
    EXPECT_EQ(mgr->FindBaseRow(dflt_reflect_comp_mode), -1) << "the integer is no row";
    EXPECT_EQ(mgr->FindBaseRow(3), -1) << "a highlight parameter is no base row";
    // The spinner data the rollup shows.
    EXPECT_EQ(mgr->HasSpinInfo(7), 1);
    EXPECT_FLOAT_EQ(mgr->GetRangeHigh(7), 100.0f);
    EXPECT_FLOAT_EQ(mgr->GetSpinScale(7), 0.1f);
    EXPECT_EQ(mgr->GetSpinType(7), EDITTYPE_FLOAT);
    // A fresh slot: amount 1, switched off, no map.
    EXPECT_FLOAT_EQ(mgr->GetAmount(0, 0), 1.0f);
    EXPECT_EQ(mgr->GetOn(0, 0), 0);
    EXPECT_EQ(mgr->GetTexmap(0), nullptr);
}

// Without a base shader the separator is row 0; without an owner there is only the separator.
TEST_F(RowsTest, TheSeparatorIsAlwaysThere) {
    Build(nullptr, MakeNamed(highADesc));
    EXPECT_EQ(Names(), (Texts{"(untitled)", "Shine", "Level", "Soft"}));
    EXPECT_EQ(mgr->GetRowType(0), ROW_NONE);
    EXPECT_EQ(mgr->slots[0], nullptr);
    EXPECT_EQ(mgr->GetShaderIndex(1), 1);

    TexmapMgr alone(nullptr, FALSE);
    EXPECT_EQ(alone.NumBaseRows(), 0);
    EXPECT_EQ(alone.NumHighlightRows(), 0);
    EXPECT_EQ(alone.NumRows(), 1);
    EXPECT_STREQ(alone.GetRowName(0), "(untitled)");
    for (int r = 0; r < 256; ++r)
        EXPECT_EQ(alone.GetReference(r), nullptr) << r;
}

// Only the base shader is asked which of its blocks and parameters take part.
TEST_F(RowsTest, OnlyTheBaseShaderChoosesItsRows) {
    NamedShader* base = MakeNamed(checkedDesc);
    NamedShader* highlight = MakeNamed(checkedDesc);
    checkedDesc.hiddenBlock = 1;
    checkedDesc.hiddenParam = 1;
    Build(base, highlight);
    checkedDesc.hiddenBlock = -1;
    checkedDesc.hiddenParam = -1;
    EXPECT_EQ(Names(), (Texts{"Kept", "(untitled)", "Kept", "Skipped", "Hidden"}));
    EXPECT_GT(base->checks, 0);
    EXPECT_EQ(highlight->checks, 0);
}

// Integers, switches and constant floats are never rows; ranges and spinner data come with the
// float and percentage rows.
TEST_F(RowsTest, OnlyAnimatableFloatsPercentagesAndColoursAreRows) {
    Build(MakeNamed(baseADesc), nullptr);
    EXPECT_EQ(Names(), (Texts{"Alpha", "Beta", "Gamma", "(untitled)"}));
    EXPECT_EQ(mgr->GetRowType(0), ROW_FLOAT);
    EXPECT_EQ(mgr->GetRowType(1), ROW_COLOR);
    EXPECT_EQ(mgr->GetRowType(2), ROW_PERCENT);
    EXPECT_FLOAT_EQ(mgr->GetRangeLow(0), 0.0f);
    EXPECT_FLOAT_EQ(mgr->GetRangeHigh(0), 10.0f);
    EXPECT_EQ(mgr->HasSpinInfo(0), 0) << "no control";
    EXPECT_EQ(mgr->HasSpinInfo(2), 1);
    EXPECT_FLOAT_EQ(mgr->GetRangeHigh(2), 2.0f);
    EXPECT_FLOAT_EQ(mgr->GetSpinScale(2), 0.5f);
    EXPECT_EQ(mgr->GetSpinType(2), EDITTYPE_INT);
}

// 40 base rows are listed, but only 31 rows, the separator included, are shown and get slots.
TEST_F(RowsTest, FortyParametersShowThirtyOneRows) {
    Build(MakeNamed(fortyDesc), MakeNamed(highADesc));
    EXPECT_EQ(mgr->NumBaseRows(), 40);
    EXPECT_EQ(mgr->NumHighlightRows(), 3);
    EXPECT_EQ(mgr->NumRows(), 31);
    for (int r = 0; r < 31; ++r)
        EXPECT_NE(mgr->slots[r], nullptr) << r;
    for (int r = 31; r < 256; ++r)
        EXPECT_EQ(mgr->slots[r], nullptr) << r;
    EXPECT_STREQ(mgr->GetRowName(35), "P35");
    EXPECT_EQ(mgr->GetRowType(35), ROW_FLOAT) << "listed beyond the shown rows";
    EXPECT_STREQ(mgr->GetRowName(40), "(untitled)");
    EXPECT_STREQ(mgr->GetRowName(43), "Soft");
}

// The tables end at 256 rows: the highlight shader's parameters beyond are left out, and a
// name is cut to 99 characters.
TEST_F(RowsTest, TheTablesHoldAtMost256RowsAndNamesOf99Characters) {
    Build(MakeNamed(manyDesc), MakeNamed(manyDesc));
    EXPECT_EQ(mgr->NumBaseRows(), 130);
    EXPECT_EQ(mgr->NumHighlightRows(), 125);
    EXPECT_STREQ(mgr->GetRowName(255), "P124");
    for (int r : {0, 131}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(std::strlen(mgr->names[r]), 99u);
        EXPECT_EQ(std::string(mgr->names[r]), std::string(kLongName, 99));
    }
    // A rebuild after loading stays within the tables as well.
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(mgr->NumHighlightRows(), 125);
}

TEST_F(RowsTest, RowValuesAreTheShadersParameters) {
    NamedShader* base = MakeNamed(baseADesc);
    Build(base, MakeNamed(highADesc));
    IParamBlock2* pb = base->GetParamBlock(0);
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(0, 0), 0.5f);
    EXPECT_EQ(mgr->GetColorValue(1, 0), Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(2, 0), 0.25f);
    mgr->SetFloatValue(0, 4.0f, 0);
    EXPECT_FLOAT_EQ(pb->GetFloat(0), 4.0f);
    mgr->SetFloatValue(2, 50.0f, 0);
    EXPECT_FLOAT_EQ(pb->GetFloat(2), 0.5f) << "a percentage row stores a fraction";
    mgr->SetColorValue(1, Color(1.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(pb->GetColor(1), Color(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(6, 0), 0.1f) << "the highlight's Soft";

    // Keys and validity follow the parameter's animation.
    EXPECT_EQ(mgr->GetValueValidity(0, 50), FOREVER);
    AnimateOn();
    mgr->SetFloatValue(0, 1.0f, 100);
    AnimateOff();
    EXPECT_TRUE(mgr->ValueKeyAtTime(0, 100));
    EXPECT_FALSE(mgr->ValueKeyAtTime(0, 50));
    EXPECT_EQ(mgr->GetValueValidity(0, 50), Interval(50, 50));
    EXPECT_FALSE(mgr->ValueKeyAtTime(3, 100)) << "the separator";

    // The slot's amount, switch and map.
    auto* map = new TestTexmap;
    mgr->SetTexmap(0, map);
    EXPECT_EQ(mgr->GetTexmap(0), map);
    EXPECT_EQ(mgr->GetOn(0, 0), 1) << "a map switches its row on";
    mgr->SetAmount(0, 0.25f, 0);
    EXPECT_FLOAT_EQ(mgr->GetAmount(0, 0), 0.25f);
    mgr->SetOn(0, 0, 0);
    EXPECT_EQ(mgr->GetOn(0, 0), 0);
    AnimateOn();
    mgr->SetAmount(0, 0.75f, 200);
    AnimateOff();
    EXPECT_TRUE(mgr->AmountKeyAtTime(0, 200));
    mgr->SetTexmap(0, nullptr);
    EXPECT_EQ(mgr->GetOn(0, 0), 0) << "none switches it off";

    // Rows without a slot or outside the tables answer nothing and take nothing.
    for (int row : {3, 10, -1, 256}) {
        SCOPED_TRACE(row);
        mgr->SetTexmap(row, map);
        mgr->SetAmount(row, 0.5f, 0);
        mgr->SetOn(row, 1, 0);
        mgr->SetFloatValue(row, 2.0f, 0);
        EXPECT_EQ(mgr->GetTexmap(row), nullptr);
        EXPECT_EQ(mgr->GetAmount(row, 0), 0.0f);
        EXPECT_EQ(mgr->GetOn(row, 0), 0);
        EXPECT_FALSE(mgr->AmountKeyAtTime(row, 200));
        EXPECT_EQ(mgr->GetFloatValue(row, 0), 0.0f);
        EXPECT_EQ(mgr->GetRowType(row), ROW_NONE);
    }
}

// References, sub-animatables and their names as the host sees them.
TEST_F(RowsTest, TheManagerAsTheHostSeesIt) {
    Build(MakeNamed(baseADesc), MakeNamed(highADesc));
    EXPECT_EQ(mgr->NumRefs(), 257);
    EXPECT_EQ(mgr->NumSubs(), 257);
    EXPECT_EQ(mgr->SubAnim(0), mgr->slots[0]);
    EXPECT_STREQ(mgr->SubAnimName(0), "Alpha");
    EXPECT_STREQ(mgr->SubAnimName(3), "") << "the separator's own name field";
    EXPECT_STREQ(mgr->SubAnimName(6), "Soft");
    EXPECT_STREQ(mgr->SubAnimName(256), "temp texmapslot");
    EXPECT_EQ(mgr->SubAnim(256), nullptr);
    EXPECT_EQ(mgr->GetReference(-1), nullptr);
    TSTR name;
    mgr->GetClassName(name);
    EXPECT_STREQ(name, "TexmapMgr");
    EXPECT_EQ(mgr->ClassID(), Class_ID(0x702d0a40, 0x4115331b));
    EXPECT_EQ(mgr->SuperClassID(), 0x200u);
    EXPECT_EQ(mgr->owner, mtl) << "the material owns the manager it references";

    // A reference keeps only a slot.
    auto* map = new TestTexmap;
    TestRefHolder keep;
    keep.ReplaceReference(0, map);
    TexmapSlot* slot = mgr->slots[0];
    mgr->SetReference(0, map);
    EXPECT_EQ(mgr->GetReference(0), nullptr);
    mgr->SetReference(0, slot);
    EXPECT_EQ(mgr->GetReference(0), slot);

    // A change of anything below makes the manager update again.
    Interval valid = FOREVER;
    mgr->Update(0, valid);
    EXPECT_EQ(mgr->ivalid, FOREVER);
    PartID part = PART_ALL;
    EXPECT_EQ(mgr->NotifyRefChanged(FOREVER, slot, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(mgr->ivalid, NEVER);
    EXPECT_EQ(mgr->NotifyRefChanged(FOREVER, slot, part, REFMSG_TARGET_DELETED), REF_SUCCEED);
}

// The material's sub-texmaps 7 .. 262 are the rows.
TEST_F(RowsTest, TheMaterialsSubTexmapsSevenOnAreTheRows) {
    Build(MakeNamed(baseADesc), MakeNamed(highADesc));
    EXPECT_EQ(mtl->NumSubTexmaps(), 7 + 256);
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(7), "Alpha");
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(7 + 3), "(untitled)");
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(7 + 5), "Level");
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(262), "");
    auto* map = new TestTexmap;
    mtl->SetSubTexmap(7 + 5, map);
    EXPECT_EQ(mgr->GetTexmap(5), map);
    EXPECT_EQ(mtl->GetSubTexmap(7 + 5), map);
    EXPECT_EQ(mtl->SubTexmapOn(7 + 5), 1);
    mgr->SetOn(5, 0, 0);
    EXPECT_EQ(mtl->SubTexmapOn(7 + 5), 0);
    mtl->SetSubTexmap(7 + 3, map);
    EXPECT_EQ(mtl->GetSubTexmap(7 + 3), nullptr) << "the separator holds no map";
}

} // namespace
