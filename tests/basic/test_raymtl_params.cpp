// The legacy block of a new material against the parameter table, the material's reset state,
// and the old layouts.
#include <cstring>
#include <sstream>
#include "basic_fixture.h"
#include "expected_params.h"

namespace {

// Checks a new material's parameter block, its reset fields and the declared block layouts against
// tables of expected values. The fixture's fresh mtl supplies the live block, and kExpectedParams
// gives the id, type, name and reset value for each index. The same table feeds CurrentWithout,
// which derives the newer layouts by leaving ids out, while ParseListA builds the older ones from
// text. ExpectLayout then compares either kind with what the material declares.
uint32_t Bits(float f) {
    uint32_t b;
    // Copies the bytes, since reading a float through an integer pointer would be undefined and a
    // cast would convert the value, turning 0.5 into 0.
    memcpy(&b, &f, 4);
    return b;
}

TEST_F(BasicMtlTest, EveryIndexOfTheBlockIsAsTabled) {
    IParamBlock* pb = mtl->pblock;
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->GetVersion(), 11u);
    // Both counts are fatal checks: the loop uses the table's index on the block and on the
    // descriptor array, and must not run on shorter ones.
    ASSERT_EQ(pb->NumParams(), 80);
    ASSERT_EQ(kRayCurrentLayout.count, 80);
    for (const ExpectedParam& e : kExpectedParams) {
        SCOPED_TRACE(e.name);
        SCOPED_TRACE(e.index);
        EXPECT_EQ(kRayCurrentLayout.desc[e.index].id, e.id);
        EXPECT_EQ(kRayCurrentLayout.desc[e.index].type, e.type);
        // Tested against FALSE first, so that a nonzero BOOL other than 1 still matches true.
        EXPECT_EQ(kRayCurrentLayout.desc[e.index].animatable != FALSE, e.animatable);
        EXPECT_EQ(kRayCurrentLayout.desc[e.index].user, nullptr);
        EXPECT_EQ(pb->GetParameterType(e.index), e.type);
        EXPECT_EQ(pb->IsAnimatable(e.index) != FALSE, e.animatable);
        EXPECT_STREQ(pb->SubAnimName(e.index), e.name);           // message 251
        EXPECT_EQ(pb->GetParamDimension(e.index), e.dimension()); // message 252
        // An entry not marked kSet must read as zero, or as a default Color in the colour case.
        float expected = e.reset == ExpectedParam::kSet ? e.value : 0.0f;
        switch (e.type) {
        case TYPE_RGBA:
            EXPECT_EQ(ColorAt(pb, e.index), e.reset == ExpectedParam::kSet ? e.color : Color());
            break;
        case TYPE_FLOAT:
            EXPECT_EQ(FloatAt(pb, e.index), expected);
            break;
        default:
            // Integers and booleans share the table's float column, so the expected number is cut
            // to int before the comparison.
            EXPECT_EQ(IntAt(pb, e.index), int(expected));
            break;
        }
    }
}

TEST_F(BasicMtlTest, TheAttenuationControlsHoldTheTabledFloatsNotThirds) {
    // 0x3F2AA64C is 0.6666f and 0x3EAAA64C is 0.3333f, whereas two thirds and one third would be
    // 0x3F2AAAAB and 0x3EAAAAAB. Comparing bits keeps so small a difference visible.
    EXPECT_EQ(Bits(FloatAt(mtl->pblock, pb_atten_control1)), 0x3F2AA64Cu);
    EXPECT_EQ(Bits(FloatAt(mtl->pblock, pb_atten_control2)), 0x3EAAA64Cu);
}

TEST_F(BasicMtlTest, ResetStateOfANewMaterial) {
    EXPECT_EQ(mtl->flags, 0x10000030u);
    EXPECT_EQ(mtl->GetShadingType(), 1);
    EXPECT_EQ(mtl->GetEnvLock(), 1);
    EXPECT_EQ(mtl->GetFaceted(), 0);
    EXPECT_EQ(mtl->GetTransparentShadows(), 0);
    EXPECT_EQ(mtl->GetPreventInternalReflections(), 0);
    EXPECT_EQ(mtl->GetRolloutScroll(), 0);
    EXPECT_EQ(mtl->rendering, 0);
    for (int slot = 0; slot < kNumMapSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(mtl->GetMapAmount(slot), slot == slot_bump ? 0.3f : 1.0f);
        EXPECT_EQ(mtl->maps->slots[slot].on, 0);
        EXPECT_EQ(mtl->maps->slots[slot].map, nullptr);
        EXPECT_EQ(mtl->maps->slots[slot].amtCtrl, nullptr);
    }
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, DYN_BOUNCE), 1.0f);
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, DYN_STATIC_FRICTION), 0.0f);
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, DYN_SLIDING_FRICTION), 0.0f);
    EXPECT_EQ(IntAt(mtl->pblock, pb_antialias_override), 0);
    EXPECT_EQ(mtl->legacyNames.Count(), 0);
    EXPECT_FALSE(mtl->legacyNames.TestFlag(NT_INCLUDE));
    EXPECT_EQ(mtl->maps->owner, mtl);
    EXPECT_NE(mtl->hook, nullptr);
    EXPECT_EQ(mtl->photonShader, nullptr);
    // Null on a new material; Update or LocalRequirements fetches it later, so this check has to
    // come before either is called.
    EXPECT_EQ(mtl->requirementSource, nullptr);
    EXPECT_EQ(mtl->Validity(0), FOREVER); // nothing animated
    // The reset values are also what the cache holds.
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(mtl->GetSpecular(), Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mtl->GetShininess(), 0.4f);
    EXPECT_EQ(mtl->GetShinStr(), 0.5f);
    EXPECT_EQ(mtl->WireSize(), 1.0f);
}

TEST_F(BasicMtlTest, ParameterNamesAndDimensionsOutsideTheLayout) {
    struct Case {
        int index;
        const char* name;
        ParamDimension* dim;
    };
    // Version-8 blocks have 84 parameters: their extra ones have no name and are percentages.
    const Case cases[] = {
        {80, "", PercentDimension()},
        {83, "", PercentDimension()},
        {-1, "", DefaultDimension()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Filled with a stale text, so that an empty answer proves the handler wrote the name
        // rather than skipped it.
        ParamNameRequest name{c.index, TSTR("stale")};
        // The message carries the request's address in the PartID, and the answer comes back in
        // the request itself.
        PartID part = PartID(&name);
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, mtl->pblock, part, REFMSG_GET_PARAM_NAME), REF_STOP);
        EXPECT_STREQ(name.name, c.name);
        ParamDimRequest dim{c.index, nullptr};
        part = PartID(&dim);
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, mtl->pblock, part, REFMSG_GET_PARAM_DIM), REF_STOP);
        EXPECT_EQ(dim.dim, c.dim);
    }
}

// List A as the old layouts give it: id, type letter, asterisk where animatable.
const char* kListA =
    "0c* 1c* 2c* 3f* 4f* 5c* 6f* 7f* 8c* 9f* 10f* 11f* 12f* 13f* 14f* 15f* 16c* 17c* 18c* 19c* 20c* 21c* "
    "22c* 23c* 24f* 25f* 26b 27b 28i* 29i* 30f* 31f* 32f* 33f* 34f* 35b 36b 37b* 38b* 39b* 40b* 41b* 42b* "
    "43b* 44b 45b 46b 47f* 48b 49f* 50i 51f* 52f* 53f* 54f* 55f* 56f* 57f* 58i 59c* 60b 61f* 62f* 63f* 64c* "
    "65b 66b 67f* 68f* 69f* 70c* 71b 72b 73f* 74b* 75f* 76b 77f 78c* 79b 80b* 81b* 82i 83f*";

std::vector<ParamBlockEntry> ParseListA() {
    std::vector<ParamBlockEntry> entries;
    std::istringstream in(kListA);
    std::string word;
    while (in >> word) {
        // The asterisk has to come off before the letter is read, as both are taken from the end
        // of the word: "28i*" gives animatable, then i for TYPE_INT, then id 28.
        bool animatable = word.back() == '*';
        if (animatable) word.pop_back();
        char letter = word.back();
        word.pop_back();
        // Letters other than c, f and i fall through to TYPE_BOOL, so a mistyped letter shows up
        // as a wrong type, not as a parse error.
        ParamType2 type = letter == 'c'   ? TYPE_RGBA
                          : letter == 'f' ? TYPE_FLOAT
                          : letter == 'i' ? TYPE_INT
                                          : TYPE_BOOL;
        entries.push_back({type, nullptr, animatable, DWORD(std::stoi(word))});
    }
    return entries;
}

// The current layout without the ids of `drop`, in its order.
std::vector<ParamBlockEntry> CurrentWithout(const std::vector<DWORD>& drop) {
    // Filters by id, not by index; the entries that stay move up, so later indices shift. An empty
    // drop list gives the whole current layout.
    std::vector<ParamBlockEntry> entries;
    for (const ExpectedParam& e : kExpectedParams)
        if (std::find(drop.begin(), drop.end(), e.id) == drop.end())
            entries.push_back({e.type, nullptr, e.animatable, e.id});
    return entries;
}

void ExpectLayout(const ParamBlockLayout& layout, const std::vector<ParamBlockEntry>& expected, int count) {
    ASSERT_EQ(layout.count, count);
    // The expected list may be longer than the layout, in which case its first count entries are
    // compared. A shorter one stops here, before the loop reads past its end.
    ASSERT_LE(size_t(count), expected.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.desc[i].id, expected[size_t(i)].id);
        EXPECT_EQ(layout.desc[i].type, expected[size_t(i)].type);
        EXPECT_EQ(layout.desc[i].animatable != FALSE, expected[size_t(i)].animatable != FALSE);
    }
}

TEST(RayMtlLayouts, TheElevenOldLayoutsAreAsDescribed) {
    std::vector<ParamBlockEntry> listA = ParseListA();
    ASSERT_EQ(listA.size(), 84u);
    std::vector<DWORD> amounts = {88, 89, 90, 91, 92, 93, 94, 95};
    std::vector<DWORD> amountsAndGains = amounts;
    // Dropping these eleven ids from the 80 parameters leaves the 69 of version 9; dropping the
    // first eight alone leaves the 72 of version 10.
    amountsAndGains.insert(amountsAndGains.end(), {85, 86, 87});
    struct Case {
        DWORD version;
        int count;
        std::vector<ParamBlockEntry> entries;
    };
    // Versions 0 to 8 are prefixes of one list: version 5 is its first 14 entries and version 8
    // all 84. Versions 9 and 10 are cut from the current layout instead.
    const Case cases[] = {
        {0, 8, listA},
        {1, 9, listA},
        {2, 9, listA},
        {3, 10, listA},
        {4, 10, listA},
        {5, 14, listA},
        {6, 15, listA},
        {7, 15, listA},
        {8, 84, listA},
        {9, 69, CurrentWithout(amountsAndGains)},
        {10, 72, CurrentWithout(amounts)},
    };
    // Fatal, because the loop takes its bound from this count and would otherwise run past the
    // eleven cases.
    ASSERT_EQ(kRayOldLayoutCount, 11);
    for (int i = 0; i < kRayOldLayoutCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kRayOldLayouts[i].version, cases[i].version);
        ExpectLayout(kRayOldLayouts[i], cases[i].entries, cases[i].count);
    }
    EXPECT_EQ(kRayCurrentLayout.version, 11u);
    ExpectLayout(kRayCurrentLayout, CurrentWithout({}), 80);
}

} // namespace
