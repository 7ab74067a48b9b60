// The texture-map manager's rebuilds on small named shaders: fresh, keep-by-name for a highlight
// change and for base changes with more and fewer rows, after loading (reordered parameters,
// more and fewer base rows, no counts), reread, the reference moves, the slots' reset and
// update, and the clone.
#include "host/testing/animate.h"
#include "manager_fixture.h"

namespace {

using Texts = std::vector<std::string>;
using Maps = std::vector<Texmap*>;

class RebuildTest : public ManagerTest {
protected:
    // Base A (rows 0 .. 2), the separator (3), High A (4 .. 6), each slot with a map.
    void BuildAA() {
        base = MakeNamed(baseADesc);
        highlight = MakeNamed(highADesc);
        Build(base, highlight);
        GiveMaps();
        before = SlotsOf(mgr, 7);
    }
    IParamBlock2* Block(int which) { return mtl->GetShader(which)->GetParamBlock(0); }

    NamedShader* base = nullptr;
    NamedShader* highlight = nullptr;
    std::vector<TexmapSlot*> before; // rows 0 .. 6 before the change
};

TEST_F(RebuildTest, FreshGivesEveryShownRowANewSlot) {
    BuildAA();
    SlotWatch watch(before);
    mgr->Rebuild(0, nullptr, REBUILD_FRESH);
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        if (r == 3) {
            EXPECT_EQ(mgr->slots[r], nullptr);
            continue;
        }
        ASSERT_NE(mgr->slots[r], nullptr);
        EXPECT_NE(mgr->slots[r], before[size_t(r)]);
        EXPECT_EQ(mgr->GetTexmap(r), nullptr);
        EXPECT_FLOAT_EQ(mgr->GetAmount(r, 0), 1.0f);
        EXPECT_EQ(mgr->GetOn(r, 0), 0);
    }
}

// Reread takes the rows of the shaders as they are now and leaves every slot where it is; any
// other mode only marks the manager for its next update.
TEST_F(RebuildTest, RereadKeepsTheSlotsAndUnknownModesOnlyInvalidate) {
    BuildAA();
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(baseBDesc));
    for (int mode : {1, 5, -1}) {
        SCOPED_TRACE(mode);
        Interval valid = FOREVER;
        mgr->Update(0, valid);
        mgr->Rebuild(0, nullptr, mode);
        EXPECT_EQ(mgr->ivalid, NEVER);
        EXPECT_EQ(Names(), (Texts{"Alpha", "Beta", "Gamma", "(untitled)", "Shine", "Level", "Soft"}));
        EXPECT_EQ(SlotsOf(mgr, 7), before);
    }
    mgr->Rebuild(0, nullptr, REBUILD_REREAD);
    EXPECT_EQ(Names(), (Texts{"Delta", "alpha", "Epsilon", "BETA", "Zeta", "Eta", "(untitled)", "Shine",
                              "Level", "Soft"}));
    EXPECT_EQ(SlotsOf(mgr, 7), before);
}

// A new highlight with the old names (another letter case, the same types) takes the old slots
// and the old values at time 0, or a clone of an old animation.
TEST_F(RebuildTest, KeepByNameCarriesHighlightSlotsAndValues) {
    BuildAA();
    IParamBlock2* old = Block(kHighlightShader);
    old->SetValue(0, 0, Color(0.2f, 0.4f, 0.6f)); // Shine
    AnimateOn();
    old->SetValue(1, 100, 0.9f); // Level: keys at 0 (0.5) and 100
    AnimateOff();
    old->SetValue(2, 0, 0.3f); // Soft
    SlotWatch watch(before);

    Swap(kHighlightShader, MakeNamed(highA2Desc));
    IParamBlock2* now = Block(kHighlightShader);
    ASSERT_NE(now, old);
    EXPECT_EQ(SlotsOf(mgr, 7), before);
    EXPECT_EQ(MapsOfRows(7), (Maps{maps[0], maps[1], maps[2], nullptr, maps[4], maps[5], maps[6]}));
    EXPECT_EQ(now->GetColor(0), Color(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(now->GetFloat(2), 0.3f);
    Control* level = now->GetController(1);
    ASSERT_NE(level, nullptr) << "Level was animated";
    EXPECT_NE(level, old->GetController(1)) << "a clone, not the old controller";
    EXPECT_FLOAT_EQ(now->GetFloat(1, 100), 0.9f);
    EXPECT_FLOAT_EQ(now->GetFloat(1, 50), 0.7f);
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i]) {
            EXPECT_TRUE(watch.Alive(i)) << i;
        }
    EXPECT_TRUE(SharedRows(mgr).empty());
}

// "LEVEL" matches Level; "shine", a float, takes the colour Shine's slot but keeps its own
// value; "Fresh" has no match and gets a new slot; Soft's slot matches nothing and goes.
TEST_F(RebuildTest, KeepByNameMatchesWithoutLetterCaseAndDropsTheUnmatched) {
    BuildAA();
    Block(kHighlightShader)->SetValue(1, 0, 0.35f);
    SlotWatch watch(before);
    Swap(kHighlightShader, MakeNamed(highBDesc));
    EXPECT_EQ(Names(), (Texts{"Alpha", "Beta", "Gamma", "(untitled)", "LEVEL", "shine", "Fresh"}));
    IParamBlock2* now = Block(kHighlightShader);
    EXPECT_EQ(mgr->slots[4], before[5]);
    EXPECT_FLOAT_EQ(now->GetFloat(0), 0.35f) << "the same type: the value at time 0";
    EXPECT_EQ(mgr->slots[5], before[4]);
    EXPECT_FLOAT_EQ(now->GetFloat(1), 7.0f) << "float against colour: the slot, not the value";
    ASSERT_NE(mgr->slots[6], nullptr);
    for (TexmapSlot* s : before)
        EXPECT_NE(mgr->slots[6], s);
    EXPECT_EQ(MapsOfRows(7), (Maps{maps[0], maps[1], maps[2], nullptr, maps[5], maps[4], nullptr}));
    EXPECT_FALSE(watch.Alive(6)) << "Soft's slot matched no row";
    for (size_t i : {0u, 1u, 2u, 4u, 5u})
        EXPECT_TRUE(watch.Alive(i)) << i;
    EXPECT_EQ(mgr->slots[7], nullptr);
}

// Three base rows more: the highlight rows with their slots move down by three; the base rows
// are matched by name.
TEST_F(RebuildTest, ABaseWithMoreRowsMovesTheHighlightRowsDown) {
    BuildAA();
    AnimateOn();
    Block(kHighlightShader)->SetValue(2, 100, 0.6f); // Soft animated
    AnimateOff();
    Control* soft = Block(kHighlightShader)->GetController(2);
    SlotWatch watch(before);
    Swap(kBaseShader, MakeNamed(baseBDesc));
    EXPECT_EQ(Names(), (Texts{"Delta", "alpha", "Epsilon", "BETA", "Zeta", "Eta", "(untitled)", "Shine",
                              "Level", "Soft"}));
    EXPECT_EQ(MapsOfRows(10), (Maps{nullptr, maps[0], nullptr, maps[1], nullptr, nullptr, nullptr, maps[4],
                                    maps[5], maps[6]}));
    IParamBlock2* now = Block(kBaseShader);
    EXPECT_FLOAT_EQ(now->GetFloat(1), 0.5f) << "alpha took Alpha's value";
    EXPECT_FLOAT_EQ(now->GetFloat(3), 4.0f) << "BETA kept its own";
    for (int r : {0, 2, 4, 5})
        EXPECT_NE(mgr->slots[r], nullptr) << r;
    EXPECT_EQ(mgr->slots[6], nullptr) << "the separator";
    EXPECT_FALSE(watch.Alive(2)) << "Gamma's slot matched no row";
    // The moved highlight rows adopt their own parameters again: an animation is cloned.
    Control* moved = Block(kHighlightShader)->GetController(2);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, soft);
    EXPECT_FLOAT_EQ(Block(kHighlightShader)->GetFloat(2, 100), 0.6f);
    EXPECT_TRUE(SharedRows(mgr).empty());
}

// Two base rows fewer: the highlight rows move up and keep their maps.
TEST_F(RebuildTest, ABaseWithFewerRowsMovesTheHighlightRowsUp) {
    BuildAA();
    Block(kBaseShader)->SetValue(2, 0, 0.4f); // Gamma
    SlotWatch watch(before);
    Swap(kBaseShader, MakeNamed(baseCDesc));
    EXPECT_EQ(Names(), (Texts{"GAMMA", "(untitled)", "Shine", "Level", "Soft"}));
    EXPECT_EQ(MapsOfRows(7), (Maps{maps[2], nullptr, maps[4], maps[5], maps[6], nullptr, nullptr}));
    EXPECT_FLOAT_EQ(Block(kBaseShader)->GetFloat(0), 0.4f);
    EXPECT_FALSE(watch.Alive(0));
    EXPECT_FALSE(watch.Alive(1));
    for (size_t i : {2u, 4u, 5u, 6u})
        EXPECT_TRUE(watch.Alive(i)) << i;
    for (int r = 5; r < 256; ++r)
        EXPECT_EQ(mgr->slots[r], nullptr) << r;
}

// The highlight rows of a keep-by-name rebuild get slots past the 31 shown rows too.
TEST_F(RebuildTest, KeepByNameHighlightRowsAreNotLimitedToTheShownRows) {
    Build(MakeNamed(fortyDesc), MakeNamed(highADesc));
    for (int r = 41; r < 44; ++r)
        ASSERT_EQ(mgr->slots[r], nullptr) << "not shown, no slot from the fresh rebuild";
    Swap(kHighlightShader, MakeNamed(highA2Desc));
    for (int r = 41; r < 44; ++r)
        EXPECT_NE(mgr->slots[r], nullptr) << r;
    EXPECT_EQ(mgr->slots[40], nullptr) << "the separator";
    EXPECT_EQ(mgr->slots[35], nullptr) << "base rows stay as they were";
}

// A slot that sits at two rows (as older scenes could leave it) is not deleted by a swap while a
// row still holds it.
TEST_F(RebuildTest, KeepByNameNeverDeletesASlotThatARowHolds) {
    BuildAA();
    mgr->MoveRef(20, 5); // Level's slot at row 20 too
    SlotWatch watch({before[5]});
    Swap(kHighlightShader, MakeNamed(highA2Desc));
    EXPECT_TRUE(watch.Alive(0));
    EXPECT_EQ(mgr->slots[5], before[5]);
    EXPECT_EQ(mgr->GetTexmap(5), maps[5]);
    EXPECT_EQ(mgr->slots[20], nullptr);
    // The next swap still finds it.
    Swap(kHighlightShader, MakeNamed(highADesc));
    EXPECT_EQ(mgr->GetTexmap(5), maps[5]);
}

// A slot that only a free row held is dropped by the move that FillSlots then overwrites: it
// goes with its map rather than staying behind unreferenced.
struct CountedTexmap : TestTexmap {
    CountedTexmap() { ++live; }
    ~CountedTexmap() override { --live; }
    static inline int live = 0;
};

TEST_F(RebuildTest, KeepByNameLeavesNoSlotBehindUnreferenced) {
    BuildAA();
    mgr->SwapRefs(5, 10); // Level's slot now only at the free row 10
    mgr->slots[10]->SetTexmap(new CountedTexmap);
    ASSERT_EQ(CountedTexmap::live, 1);
    Swap(kBaseShader, MakeNamed(baseCDesc));
    EXPECT_EQ(mgr->slots[8], nullptr);
    EXPECT_EQ(CountedTexmap::live, 0);
}

// After loading: base rows go back to the parameters they were saved with, whatever order the
// shader lists them in now.
TEST_F(RebuildTest, AfterLoadPutsBaseSlotsBackByParameter) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(baseAReorderedDesc)); // Gamma (2), Alpha (0), Beta (1)
    mtl->ReplaceReference(kHighlightShaderRef, MakeNamed(highADesc));
    Texmap* m[7] = {};
    std::vector<TexmapSlot*> rows(7);
    for (int r : {0, 1, 2, 4, 5, 6})
        rows[size_t(r)] = SlotWith(m[r] = new TestTexmap);
    LoadManager(ManagerChunks(3, 3, {0, 1, 2}), rows);
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(Names(), (Texts{"Gamma", "Alpha", "Beta", "(untitled)", "Shine", "Level", "Soft"}));
    EXPECT_EQ(MapsOfRows(7), (Maps{m[2], m[0], m[1], nullptr, m[4], m[5], m[6]}));
    EXPECT_EQ(mgr->tempSlot, nullptr);
    EXPECT_TRUE(SharedRows(mgr).empty());
}

// Saved with one base row, loaded with three: the separator and the highlight rows move down by
// two and the new base rows get new slots.
TEST_F(RebuildTest, AfterLoadWithMoreBaseRowsMovesTheHighlightRowsDown) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(baseADesc));
    mtl->ReplaceReference(kHighlightShaderRef, MakeNamed(highADesc));
    Texmap* m[5] = {};
    std::vector<TexmapSlot*> rows(5);
    for (int r : {0, 2, 3, 4})
        rows[size_t(r)] = SlotWith(m[r] = new TestTexmap);
    LoadManager(ManagerChunks(1, 3, {2}), rows); // row 0 was Gamma's
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(MapsOfRows(7), (Maps{nullptr, nullptr, m[0], nullptr, m[2], m[3], m[4]}));
    for (int r : {0, 1, 2, 4, 5, 6})
        EXPECT_NE(mgr->slots[r], nullptr) << r;
    EXPECT_EQ(mgr->slots[3], nullptr);
    EXPECT_TRUE(SharedRows(mgr).empty());
}

// Saved with three base rows, loaded with one: the rows move up by two, and the rows they leave
// behind are emptied, so that no slot sits at two rows and the next swap loses no map.
TEST_F(RebuildTest, AfterLoadWithFewerBaseRowsLeavesNoSlotAtTwoRows) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(baseCDesc));
    mtl->ReplaceReference(kHighlightShaderRef, MakeNamed(highADesc));
    Texmap* m[7] = {};
    std::vector<TexmapSlot*> rows(7);
    for (int r : {0, 1, 2, 4, 5, 6})
        rows[size_t(r)] = SlotWith(m[r] = new TestTexmap);
    SlotWatch watch({rows[4], rows[5], rows[6]});
    LoadManager(ManagerChunks(3, 3, {0, 1, 2}), rows);
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(Names(), (Texts{"GAMMA", "(untitled)", "Shine", "Level", "Soft"}));
    EXPECT_EQ(MapsOfRows(7), (Maps{m[0], nullptr, m[4], m[5], m[6], nullptr, nullptr}));
    EXPECT_TRUE(SharedRows(mgr).empty());

    Swap(kHighlightShader, MakeNamed(highA2Desc));
    EXPECT_EQ(MapsOfRows(5), (Maps{m[0], nullptr, m[4], m[5], m[6]}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(watch.Alive(i)) << i;
}

// Data without the row counts gives no positions: no slot moves, the shown rows still get theirs.
TEST_F(RebuildTest, AfterLoadWithoutRowCountsMovesNoRow) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(baseCDesc));
    mtl->ReplaceReference(kHighlightShaderRef, MakeNamed(highADesc));
    Texmap* m[7] = {};
    std::vector<TexmapSlot*> rows(7);
    for (int r : {0, 2, 3, 4, 5, 6})
        rows[size_t(r)] = SlotWith(m[r] = new TestTexmap);
    LoadManager(ManagerChunks(3, 3, {1, 0, 2}, false), rows);
    EXPECT_EQ(mgr->loaded.baseRows, -1);
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(MapsOfRows(7), (Maps{m[0], nullptr, m[2], m[3], m[4], m[5], m[6]}));
    EXPECT_EQ(mgr->slots[1], nullptr) << "the separator";
}

// Shown rows that the file left without a slot get one; rows beyond the shown ones do not.
TEST_F(RebuildTest, AfterLoadGivesOnlyShownRowsNewSlots) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(fortyDesc));
    LoadManager(ManagerChunks(40, 0, {}), {});
    mgr->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    for (int r = 0; r < 31; ++r)
        EXPECT_NE(mgr->slots[r], nullptr) << r;
    for (int r = 31; r < 256; ++r)
        EXPECT_EQ(mgr->slots[r], nullptr) << r;
}

TEST_F(RebuildTest, MoveAndSwapKeepEverySlot) {
    BuildAA();
    SlotWatch watch(before);
    mgr->SwapRefs(0, 2);
    EXPECT_EQ(mgr->slots[0], before[2]);
    EXPECT_EQ(mgr->slots[2], before[0]);
    EXPECT_EQ(mgr->tempSlot, nullptr);
    mgr->SwapRefs(0, 3); // with the empty separator
    EXPECT_EQ(mgr->slots[0], nullptr);
    EXPECT_EQ(mgr->slots[3], before[2]);
    mgr->MoveRef(10, 4);
    EXPECT_EQ(mgr->slots[10], before[4]);
    EXPECT_EQ(mgr->slots[4], before[4]) << "the source keeps its slot";
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i]) {
            EXPECT_TRUE(watch.Alive(i)) << i;
        }
    mgr->SwapRefs(-1, 300);
    mgr->MoveRef(256, 4);
    EXPECT_EQ(mgr->tempSlot, nullptr) << "rows outside the tables are left alone";
}

// A reset keeps each slot object and its map but gives it a fresh block.
TEST_F(RebuildTest, ResetSlotsGivesEachSlotFreshParameters) {
    BuildAA();
    mgr->SetAmount(0, 0.25f, 0);
    IParamBlock2* oldBlock = mgr->slots[0]->pblock;
    mgr->ResetSlots();
    EXPECT_EQ(SlotsOf(mgr, 7), before);
    EXPECT_NE(mgr->slots[0]->pblock, oldBlock);
    EXPECT_FLOAT_EQ(mgr->GetAmount(0, 0), 1.0f);
    EXPECT_EQ(mgr->GetOn(0, 0), 0);
    EXPECT_EQ(mgr->GetTexmap(0), maps[0]);
    EXPECT_EQ(mgr->ivalid, NEVER);
}

// Update brings each slot's cache to the time, updates its map, narrows the caller's interval
// and refreshes the open rollup.
TEST_F(RebuildTest, UpdateFillsTheSlotsCaches) {
    BuildAA();
    RecordingEditor rollup;
    mgr->dialog = &rollup;
    AnimateOn();
    mgr->SetAmount(1, 0.5f, 100);
    AnimateOff();
    Interval valid(0, 1000);
    mgr->Update(50, valid);
    EXPECT_EQ(valid, Interval(50, 50));
    EXPECT_FLOAT_EQ(mgr->slots[1]->amount, 0.75f);
    EXPECT_EQ(mgr->slots[1]->on, 1);
    EXPECT_EQ(static_cast<TestTexmap*>(maps[0])->updates, 1);
    EXPECT_EQ(rollup.reloads, 1);
    // Inside its validity the manager asks its slots nothing more.
    valid = FOREVER;
    mgr->Update(50, valid);
    EXPECT_EQ(static_cast<TestTexmap*>(maps[0])->updates, 1);
    EXPECT_EQ(rollup.reloads, 2);
    mgr->dialog = nullptr;
}

// A clone holds clones of every slot and no rows until its owner reads them again.
TEST_F(RebuildTest, ACloneHoldsClonesOfTheSlotsAndNoRows) {
    BuildAA();
    mgr->MoveRef(20, 5);
    mgr->SetAmount(5, 0.25f, 0);
    DefaultRemapDir remap;
    auto* copy = static_cast<TexmapMgr*>(remap.CloneRef(mgr));
    TestRefHolder keep;
    keep.ReplaceReference(0, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(copy->ivalid, NEVER);
    EXPECT_EQ(copy->NumRows(), 1);
    for (int r = 0; r < 256; ++r) {
        EXPECT_EQ(copy->GetRowType(r), ROW_NONE) << r;
        EXPECT_EQ(copy->slots[r] != nullptr, mgr->slots[r] != nullptr) << r;
        if (mgr->slots[r]) {
            EXPECT_NE(copy->slots[r], mgr->slots[r]) << r;
        }
    }
    EXPECT_EQ(copy->slots[20], copy->slots[5]) << "a shared slot is cloned once";
    EXPECT_FLOAT_EQ(copy->GetAmount(5, 0), 0.25f);
    EXPECT_EQ(copy->tempSlot, nullptr);
    copy->owner = mtl;
    copy->Rebuild(0, nullptr, REBUILD_REREAD);
    EXPECT_EQ(copy->NumRows(), 7);
    EXPECT_STREQ(copy->GetRowName(5), "Level");
    keep.DeleteReference(0);
}

} // namespace
