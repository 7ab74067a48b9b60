// The light object: a new light, its references and sub-animatables, blocks by id, copies and
// the reactions to changes of what it references.
#include <cstdio>
#include "host/interface.h"
#include "host/node.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/shadowtype.h"
#include "ies_parser.h"
#include "light_fixture.h"
#include "support/ocurvectl.h"
#include "support/ostrelengine.h"

namespace {

// Exercises the light object apart from rendering: its initial state, how reference indices map to
// blocks and names, what a clone copies or rebuilds, who owns the photometry reader, and which
// caches and open parameter maps a change invalidates. The tests work directly on the fixture's
// light and read its fields. Notification tests first put the caches or recorders into a known
// state, then make one change or send one message, and compare exactly what was touched. Fakes for
// curves, parsers and shadow types record calls, count destruction or refuse to be copied.
class LightObjectTest : public LightTest {};

TEST_F(LightObjectTest, ANewLightIsAnOmniWithoutTargetReaderOrShadowType) {
    EXPECT_EQ(light->GetReference(ref_base_old), nullptr);
    ReferenceTarget* hook = light->GetReference(ref_hook);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ClassID(), OSTREL_HOOK_CLASS_ID);
    EXPECT_EQ(Int(blk_base, bp_type), light_omni);
    EXPECT_EQ(Int(blk_base, bp_target_on), FALSE);
    EXPECT_EQ(light->loadedVersion, -1);
    EXPECT_EQ(light->photometryParser, nullptr);
    EXPECT_EQ(light->GetShadowGenerator(), nullptr);
    EXPECT_EQ(light->editing, 0);
    EXPECT_EQ(light->rebuilding, 0);
    EXPECT_EQ(light->targetState, 0);
    EXPECT_EQ(light->GetConeDisplay(), 0);
    for (const CurveSampleCache& c : light->curveCaches) {
        EXPECT_EQ(c.samples, nullptr);
        EXPECT_EQ(c.count, 0u);
        // With no samples stored, the validity has to be empty too, or the cache would claim to be
        // current for some time.
        EXPECT_EQ(c.validity, NEVER);
    }
    EXPECT_EQ(light->displayCache.shapeValid, NEVER);
    // Valid indices are 0 to 36, including the gap from 14 to 29 that holds nothing.
    EXPECT_EQ(light->NumRefs(), 37);
    EXPECT_EQ(light->NumSubs(), 37);
    EXPECT_EQ(light->SuperClassID(), 0x30u);
    EXPECT_EQ(light->ClassID(), Class_ID(0x48ba6c7d, 0x4f404048));
    TSTR name;
    light->GetClassName(name);
    EXPECT_STREQ(name, "Ostrel Light");
}

TEST_F(LightObjectTest, TheClassDescriptorIsAnEngineDescriptorOfVersionOne) {
    auto* desc = static_cast<OLightClassDesc*>(GetOLightDesc());
    EXPECT_EQ(desc->GetVersion(), 1.0f);
    EXPECT_STREQ(desc->GetBuildDate(), "Nov 17 2006");
    EXPECT_EQ(desc->GetMaxVersion(), 0x23281500u);
    EXPECT_STREQ(desc->InternalName(), "OstrelLight");
    EXPECT_EQ(desc->HInstance(), GetModuleHandleA(nullptr));
    auto* made = static_cast<ReferenceTarget*>(desc->Create(TRUE)); // loading makes the same light
    EXPECT_EQ(made->ClassID(), OLIGHT_CLASS_ID);
    EXPECT_NE(made->GetReference(ref_hook), nullptr);
    // Nothing refers to this instance, so the test has to delete it itself.
    made->DeleteMe();
}

TEST_F(LightObjectTest, SubAnimsAreTheReferencesWithTheirNames) {
    struct Case {
        int index;
        const char* name;
    };
    // 14, 20 and 29 sample the gap in the reference table, while 37 and -1 lie just outside it;
    // both kinds must give an empty name, not null.
    const Case cases[] = {
        {0, "Base Parameters OLD"},
        {1, "Common Photon Params"},
        {2, "Attenuation / Decay"},
        {3, "Hotspot / Falloff / Focus"},
        {4, "Affect Surfaces"},
        {5, "Indirect Illumination"},
        {6, "Basic Shadow Params"},
        {7, "Global Photon Map Params"},
        {8, "Caustic Photon Map Params"},
        {9, "Display Parameters"},
        {10, "Area Light Options"},
        {11, "General Light Options"},
        {12, "Common Color / Projector Params"},
        {13, "Photometry Params"},
        {14, ""},
        {20, ""},
        {29, ""},
        {30, "Shadow Plugin"},
        {31, "Focus Falloff Curve"},
        {32, "Attenuation Curve"},
        {33, "Diffuse Curve"},
        {34, "Photon Focus Curve"},
        {35, "Shadow Focus Curve"},
        {36, "Ostrel Hook"},
        {37, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(light->SubAnimName(c.index), c.name);
        // Also holds where the slot is empty, since both calls must then return the same null.
        EXPECT_EQ(light->SubAnim(c.index), light->GetReference(c.index));
    }
}

TEST_F(LightObjectTest, BlocksAreFoundByIdWithBlocksOneAndTenCrossed) {
    // Starts at 1 because block 0 is absent on a new light, which is checked after the loop.
    for (int id = 1; id < kNumLightBlocks; ++id) {
        SCOPED_TRACE(id);
        IParamBlock2* pb = light->GetParamBlock(id);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pb->ID(), id);
        EXPECT_EQ(light->GetParamBlockByID(BlockID(id)), pb);
        EXPECT_EQ(pb->GetOwner(), light);
        // Block 1 sits in reference 10 and block 10 in reference 1; the other ids equal their
        // reference index. Code that treats an id as an index reads the wrong block for these two.
        int ref = id == 1 ? 10 : id == 10 ? 1 : id;
        EXPECT_EQ(light->GetReference(ref), pb);
    }
    EXPECT_EQ(light->NumParamBlocks(), 14);
    EXPECT_EQ(light->GetParamBlock(0), nullptr); // new lights have no old general block
    EXPECT_EQ(light->GetParamBlock(14), nullptr);
    EXPECT_EQ(light->GetParamBlock(-1), nullptr);
    EXPECT_EQ(light->GetParamBlockByID(99), nullptr);
    EXPECT_EQ(light->GetParamBlockByID(0), nullptr);
    // The argument picks the block, 0 for block 7 and 1 for block 8, and other values give null.
    EXPECT_EQ(light->GetPhotonBlock(0), light->GetParamBlock(7));
    EXPECT_EQ(light->GetPhotonBlock(1), light->GetParamBlock(8));
    EXPECT_EQ(light->GetPhotonBlock(2), nullptr);
    EXPECT_EQ(light->GetPhotonBlock(-1), nullptr);
}

TEST_F(LightObjectTest, ReferencesOutsideTheTableHoldNothing) {
    TestRefHolder keeper; // keeps the target alive whatever the light does with it
    ICurveCtl* target = NewCurveControl();
    keeper.ReplaceReference(0, target);
    for (int i : {14, 20, 29}) {
        SCOPED_TRACE(i);
        light->ReplaceReference(i, target);
        EXPECT_EQ(light->GetReference(i), nullptr);
    }
    light->SetReference(40, target);
    EXPECT_EQ(light->GetReference(40), nullptr);
    // An index past the end is refused with an error, while indices in the gap are accepted and
    // ignored.
    EXPECT_EQ(light->ReplaceReference(37, target), REF_FAIL);
    // A target of the wrong kind in a block's reference is not taken for a block.
    light->SetReference(ref_focus, target);
    // The slot now holds a curve control, so the lookup has to check the kind of its target before
    // returning it as a block.
    EXPECT_EQ(light->GetParamBlock(blk_focus), nullptr);
}

// A curve control that records when its window is hidden and which curve reference of the light
// still held it at that moment.
class FakeCurveCtl : public ICurveCtl {
public:
    FakeCurveCtl(OLight* light, int ref) : light(light), ref(ref) {}
    void SetNumCurves(int) override {}
    int GetNumCurves() override { return 0; }
    ICurve* GetControlCurve(int) override { return nullptr; }
    void SetTitle(const char*) override {}
    const char* GetTitle() override { return ""; }
    void SetXRange(float, float) override {}
    void SetYRange(float, float) override {}
    void GetYRange(float& a, float& b) override { a = b = 0.0f; }
    void Preset(int, int) override {}
    void SetResetType(int) override {}
    int GetResetType() override { return 0; }
    void ResetCurves() override {}
    void SetCustomParentWnd(HWND) override {}
    void SetMessageSink(HWND) override {}
    void SetActive(BOOL active) override {
        // Records deactivations only. True means the light still held this curve when its window
        // was hidden, so the order of hiding and clearing can be read afterwards.
        if (!active) hiddenWhileHeld.push_back(light->GetReference(ref) == this);
    }
    BOOL IsActive() override { return FALSE; }
    HWND GetHWND() override { return nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    OLight* light;
    int ref;
    std::vector<bool> hiddenWhileHeld;
};

TEST_F(LightObjectTest, ClearingACurveReferenceHidesItsWindowFirst) {
    for (int ref = ref_focus_curve; ref <= ref_shadow_focus_curve; ++ref) {
        SCOPED_TRACE(ref);
        auto* curve = new FakeCurveCtl(light, ref);
        TestRefHolder keeper;
        // A second holder keeps the curve alive after the light lets go of it, so its record can
        // still be read.
        keeper.ReplaceReference(0, curve);
        light->ReplaceReference(ref, curve);
        light->ReplaceReference(ref, nullptr);
        // One entry that is true means the window was hidden exactly once, and before the
        // reference was cleared.
        EXPECT_EQ(curve->hiddenWhileHeld, std::vector<bool>{true});
        EXPECT_EQ(light->GetReference(ref), nullptr);
        // Another curve in its place hides nothing.
        auto* next = new FakeCurveCtl(light, ref);
        light->ReplaceReference(ref, curve);
        light->ReplaceReference(ref, next);
        // Still the one entry from the earlier clearing.
        EXPECT_EQ(curve->hiddenWhileHeld.size(), 1u);
        keeper.ReplaceReference(0, nullptr);
    }
}

TEST_F(LightObjectTest, ClearingTheDiffuseCurveClosesItsOpenWindow) {
    ICurveCtl* curve = NewCurveControl();
    TestRefHolder keeper;
    keeper.ReplaceReference(0, curve);
    OMonoCurveCtl(curve).Show(nullptr);
    light->SetDiffuseCurveCtl(curve);
    // Without an open window the later check for a closed one would pass for no reason.
    ASSERT_TRUE(curve->IsActive());
    light->SetDiffuseCurveCtl(NewCurveControl());
    // Swapping in another curve leaves the old window open; only clearing to null closes it.
    EXPECT_TRUE(curve->IsActive());
    light->SetDiffuseCurveCtl(curve);
    light->SetDiffuseCurveCtl(nullptr);
    EXPECT_FALSE(curve->IsActive());
}

// An IES file of the 1991 form with one horizontal plane, written for the test.
class IesFile {
public:
    IesFile() {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        path = std::string(dir) + "olight-test.ies";
        FILE* f = fopen(path.c_str(), "w");
        // Three vertical angles, 0, 45 and 90, at the single horizontal angle 0 carry the
        // intensities 200, 150 and 50. The clone test counts on the three vertical angles.
        fputs("IESNA91\n[TEST] light test\nTILT=NONE\n1 1000 1 3 1 1 2 0 0 0\n1 1 100\n0 45 90\n0\n200 150 "
              "50\n",
              f);
        fclose(f);
    }
    ~IesFile() { DeleteFileA(path.c_str()); }
    std::string path;
};

TEST_F(LightObjectTest, ACloneHasItsOwnBlocksListsHookAndReader) {
    TestNodeScene scene;
    INode* node = scene.Add("lit");
    // From here to the display cache, state is set that a clone must carry over, mixed with state
    // it must not. Each value differs from that of a new light, so a wrongly copied or dropped one
    // shows.
    light->SetXScale(33.0f, 0);
    light->illumList.GetListPtr()->AddNode(node);
    light->shadowList.GetListPtr()->SetFlag(NT_INCLUDE);
    light->targetState = 1;
    light->loadedVersion = 3;
    light->SetConeDisplay(1, FALSE);
    // FOREVER is set without any samples behind it, purely as a marker that would show up in the
    // clone if the caches were copied.
    light->curveCaches[cache_focus].validity = FOREVER;
    light->displayCache.shapeValid = FOREVER;
    IesFile file;
    auto* parser = new IES_Parser;
    // Reading must succeed before the reader is handed over, as the comparisons at the end depend
    // on its data.
    ASSERT_EQ(parser->ReadFile(file.path.c_str(), 0), LP_OK);
    light->SetPhotometryParser(parser);

    DefaultRemapDir remap;
    auto* copy = static_cast<OLight*>(light->Clone(remap));
    ASSERT_NE(copy, nullptr);
    for (int id = 1; id < kNumLightBlocks; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(copy->GetParamBlock(id), nullptr);
        EXPECT_NE(copy->GetParamBlock(id), light->GetParamBlock(id));
        EXPECT_EQ(copy->GetParamBlock(id)->GetOwner(), copy);
    }
    Interval valid = FOREVER;
    EXPECT_EQ(copy->GetXScale(0, valid), 33.0f);
    // Writing 5 to the copy and still reading 33 from the original shows that the two do not share
    // the block.
    copy->SetXScale(5.0f, 0);
    EXPECT_EQ(light->GetXScale(0, valid), 33.0f);
    EXPECT_EQ(copy->illumList.GetListPtr()->Count(), 1);
    // The list itself is copied, but its entry is still the same scene node.
    EXPECT_EQ((*copy->illumList.GetListPtr())[0], node);
    EXPECT_TRUE(copy->shadowList.GetListPtr()->TestFlag(NT_INCLUDE));
    EXPECT_EQ(copy->targetState, 1);
    EXPECT_NE(copy->GetReference(ref_hook), light->GetReference(ref_hook));
    EXPECT_EQ(copy->GetReference(ref_hook)->ClassID(), OSTREL_HOOK_CLASS_ID);
    // Kept from the copy's own construction.
    EXPECT_EQ(copy->loadedVersion, -1);
    EXPECT_EQ(copy->GetConeDisplay(), 0);
    EXPECT_EQ(copy->curveCaches[cache_focus].validity, NEVER);
    EXPECT_EQ(copy->displayCache.shapeValid, NEVER);
    // The reader is a deep copy that outlives the original.
    ASSERT_NE(copy->photometryParser, nullptr);
    EXPECT_NE(copy->photometryParser, light->photometryParser);
    // Saved now because the original reader is gone once the light is deleted.
    float peak = light->photometryParser->peakIntensity;
    light->DeleteMe();
    // The object no longer exists, so the pointer must not stay behind for later use.
    light = nullptr;
    EXPECT_EQ(copy->photometryParser->GetNumVAngles(), 3);
    EXPECT_EQ(copy->photometryParser->peakIntensity, peak);
    EXPECT_STREQ(copy->photometryParser->path, file.path.c_str());
    copy->DeleteMe();
}

TEST_F(LightObjectTest, AShadowTypeThatCannotCopyItselfBecomesANewOneOfItsClass) {
    TestShadowTypeDesc desc(Class_ID(0x7e570011, 1), "Copyless Shadows");
    // Registered so that the host can create an instance from the class id alone. The entry points
    // to a local descriptor, so it is removed again at the end of the test.
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(&desc, 901);
    struct Case {
        bool cloneable;
        // How many instances the descriptor makes during the clone: none if the type copies
        // itself, one if it cannot.
        int createdByHost;
    };
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.cloneable);
        desc.created = 0;
        auto* type = new TestShadowType(desc.id);
        type->cloneable = c.cloneable;
        // Set on the original only. A true copy carries it along, while an instance made by the
        // descriptor does not, which tells the two paths apart below.
        type->canDoOmni = TRUE;
        light->ChangeShadowType(0, type, FALSE, 0);
        DefaultRemapDir remap;
        auto* copy = static_cast<OLight*>(light->Clone(remap));
        ShadowType* copied = copy->GetShadowGenerator();
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, type);
        EXPECT_EQ(copied->ClassID(), desc.id);
        EXPECT_EQ(desc.created, c.createdByHost);
        EXPECT_EQ(copied->CanDoOmni(), c.cloneable); // a new instance keeps its own defaults
        copy->DeleteMe();
    }
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(901);
}

// Counts its destruction.
class CountedParser : public IES_Parser {
public:
    explicit CountedParser(int& deleted) : deleted(deleted) {}
    ~CountedParser() override { ++deleted; }
    int& deleted;
};

TEST_F(LightObjectTest, TheReaderGoesWithItsLightAndBeforeItsSuccessor) {
    int deleted = 0;
    light->SetPhotometryParser(new CountedParser(deleted));
    int deletedBeforeSecond = 0;
    // Each reader has its own counter: setting the second one deletes the first and leaves the
    // second alive.
    light->SetPhotometryParser(new CountedParser(deletedBeforeSecond));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(deletedBeforeSecond, 0);
    // The light owns the current reader, so deleting the light must raise the second counter to 1.
    light->DeleteMe();
    light = nullptr;
    EXPECT_EQ(deletedBeforeSecond, 1);
}

// The include and exclude texts go to the lists separately, although the string loader has one
// buffer: the list button reads one or the other by the list's mode.
TEST_F(LightObjectTest, EachListButtonShowsTheIncludeOrTheExcludeText) {
    HWND rollout =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // The buttons carry the ids that the two lists look for in their rollout, 1175 for
    // illumination and 1179 for shadows.
    for (int id : {1175, 1179})
        CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 80, 20, rollout, HMENU(INT_PTR(id)), nullptr,
                        nullptr);
    struct Case {
        OsExcludeList* list;
        int button;
    };
    for (Case c : {Case{&light->illumList, 1175}, Case{&light->shadowList, 1179}}) {
        SCOPED_TRACE(c.button);
        char text[32];
        c.list->InitUI(rollout);
        c.list->UpdateUI(1);
        GetDlgItemTextA(rollout, c.button, text, sizeof text);
        // A list without the include flag works as an exclude list, so this is the text before the
        // flag is set.
        EXPECT_STREQ(text, "Exclude...");
        c.list->GetListPtr()->SetFlag(NT_INCLUDE);
        c.list->UpdateUI(1);
        GetDlgItemTextA(rollout, c.button, text, sizeof text);
        EXPECT_STREQ(text, "Include...");
        // Detaches the list from the window before the window is destroyed.
        c.list->InitUI(nullptr);
    }
    DestroyWindow(rollout);
}

// Changes of the light's blocks and curves, and what the light does about them.

TEST_F(LightObjectTest, TheTrackViewAsksWhetherParametersShowInGroups) {
    struct Case {
        int groups; // display_Group_TV_parameters; -1: no display block
        BOOL answer;
    };
    // The case without a display block comes last, because it removes the block the other two
    // write to.
    for (Case c : {Case{1, TRUE}, Case{0, FALSE}, Case{-1, TRUE}}) {
        SCOPED_TRACE(c.groups);
        if (c.groups >= 0)
            Set(blk_display, dp_group_tv_parameters, c.groups);
        else
            light->ReplaceReference(ref_display, nullptr);
        // Neither TRUE nor FALSE, so an answer the light never wrote fails the comparison.
        BOOL answer = 7;
        // This message uses the part argument to carry a pointer to the variable that receives the
        // answer.
        PartID part = reinterpret_cast<PartID>(&answer);
        EXPECT_EQ(light->NotifyRefChanged(FOREVER, nullptr, part, 0x108), REF_STOP);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(LightObjectTest, TheShadowSwitchControlIsRefreshedOnRequest) {
    RecordingMap map(light->Block(blk_base));
    struct Case {
        ParamID changed;
        std::vector<int> invalidated;
    };
    const Case cases[] = {{bp_cast_shadows_on, {bp_cast_shadows_on}}, {bp_enabled_on, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        Set(blk_base, c.changed, 1);
        // Cleared after the value is set, so that only what the message below causes is recorded.
        map.invalidated.clear();
        PartID part = 0;
        // The message names no parameter, so which control to refresh has to follow from the
        // change made just before. Only the shadow switch asks for one.
        EXPECT_EQ(light->NotifyRefChanged(FOREVER, light->Block(blk_base), part, 0xF7), REF_SUCCEED);
        EXPECT_EQ(map.invalidated, c.invalidated);
    }
}

TEST_F(LightObjectTest, AChangedBlockRefreshesItsOpenMapAndThePhotometryMirrors) {
    RecordingMap colorMap(light->Block(blk_common_color));
    RecordingMap photometryMap(light->Block(blk_ies_color));
    struct Case {
        ComColorParam id;
        std::vector<int> mirrored;
    };
    // Colour, multiplier and projector area amount have a counterpart in the photometry block that
    // must be redrawn. The projector area switch has none, yet it still refreshes its own map.
    const Case cases[] = {
        {cc_color, {ies_color}},
        {cc_multiplier, {ies_power}},
        {cc_projector_area_amt, {ies_projector_area_amt}},
        {cc_projector_area_on, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int before = colorMap.wholeInvalidations;
        photometryMap.invalidated.clear();
        // The colour and the switch go through their own setters, since the float written in the
        // last branch does not fit their types.
        if (c.id == cc_color)
            light->SetLightColor(Color(0.5f, 0.5f, 0.5f), 0);
        else if (c.id == cc_projector_area_on)
            light->SetProjectorAreaOn(TRUE, 0);
        else
            light->Block(blk_common_color)->SetValue(c.id, 0, 0.5f);
        // The count is compared with the one before the change, so a second redraw for one change
        // fails as well.
        EXPECT_EQ(colorMap.wholeInvalidations, before + 1);
        EXPECT_EQ(photometryMap.invalidated, c.mirrored);
    }
}

TEST_F(LightObjectTest, SizeTypeAndFalloffChangesMakeTheDisplayCacheStale) {
    struct Case {
        OLightBlockID block;
        ParamID id;
        bool shapeStale, itemsStale;
    };
    // The falloff affects the shape but not the item meshes, and the hotspot and the sampling
    // value affect neither. Sizes and type make both stale.
    const Case cases[] = {
        {blk_area, ar_x_scale, true, true},
        {blk_area, ar_y_scale, true, true},
        {blk_area, ar_z_scale, true, true},
        {blk_area, ar_strat_initial, false, false},
        {blk_base, bp_type, true, true},
        {blk_focus, fo_focus_falloff, true, false},
        {blk_focus, fo_focus_hotspot, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.block) + "/" + std::to_string(c.id));
        // Filled again for each case, since the case before may have emptied the cache.
        light->displayCache.shapeValid = FOREVER;
        for (CachedItemMesh& item : light->displayCache.items)
            item.Store(FOREVER, 1.0f, 2.0f);
        // Parameter ids are unique only within a block, so the block has to be compared as well.
        if (c.id == bp_type && c.block == blk_base)
            Set(c.block, c.id, light_spot);
        else if (c.id == fo_focus_hotspot && c.block == blk_focus)
            Set(c.block, c.id, 10.0f); // well inside the falloff, which stays
        else
            Set(c.block, c.id, 30.0f);
        EXPECT_EQ(light->displayCache.shapeValid == NEVER, c.shapeStale);
        for (const CachedItemMesh& item : light->displayCache.items)
            EXPECT_EQ(item.valid == NEVER, c.itemsStale);
    }
}

TEST_F(LightObjectTest, AChangedCurveMakesItsOwnSampleCacheStale) {
    struct Case {
        int ref;
        CurveCache cache;
    };
    const Case cases[] = {
        {ref_focus_curve, cache_focus},
        {ref_atten_curve, cache_atten},
        {ref_diffuse_curve, cache_diffuse},
        {ref_photon_focus_curve, cache_photon_focus},
        {ref_shadow_focus_curve, cache_shadow_focus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        ICurveCtl* curve = NewCurveControl();
        light->ReplaceReference(c.ref, curve);
        // Marked valid only after the curve is attached, so that attaching it cannot be mistaken
        // for the effect of the change.
        for (CurveSampleCache& cache : light->curveCaches)
            cache.validity = FOREVER;
        curve->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        // Looks at all the caches: the curve's own must be stale and the others untouched.
        for (int i = 0; i < kNumCurveCaches; ++i)
            EXPECT_EQ(light->curveCaches[i].validity == NEVER, i == c.cache) << i;
    }
}

TEST_F(LightObjectTest, OtherMessagesAndChangesOfOtherTargetsChangeNothing) {
    light->curveCaches[cache_focus].validity = FOREVER;
    light->displayCache.shapeValid = FOREVER;
    PartID part = 0;
    ICurveCtl* stranger = NewCurveControl();
    // The light does not refer to this curve, so even a genuine change message from it must leave
    // the caches alone.
    EXPECT_EQ(light->NotifyRefChanged(FOREVER, stranger, part, REFMSG_CHANGE), REF_SUCCEED);
    // Here the sender is the light's own area block, whose changes normally empty the display
    // cache, but the message is not one it acts on.
    EXPECT_EQ(light->NotifyRefChanged(FOREVER, light->Block(blk_area), part, 0x1234), REF_SUCCEED);
    EXPECT_EQ(light->curveCaches[cache_focus].validity, FOREVER);
    EXPECT_EQ(light->displayCache.shapeValid, FOREVER);
    // No reference holds this curve, so nothing else would delete it.
    stranger->DeleteMe();
}

TEST(CachedItemMesh, IsValidForItsTimeAndKeys) {
    CachedItemMesh item;
    // Both keys are -1 and so are not compared, which leaves the empty validity as the only reason
    // to fail.
    EXPECT_FALSE(item.IsValid(0, -1.0f, -1.0f)); // new: never valid
    item.Store(Interval(0, 100), 50.0f, 30.0f);
    struct Case {
        TimeValue t;
        float a, b;
        BOOL valid;
    };
    // A key of -1 skips that comparison. Otherwise the difference is judged relative to the value:
    // 50.004 against 50 is off by 0.00008 and passes, while 50.01 is off by 0.0002 and fails. Time
    // 150 fails whatever the keys, being outside 0 to 100.
    const Case cases[] = {
        {50, 50.0f, 30.0f, TRUE},   {150, 50.0f, 30.0f, FALSE}, {50, 50.0f, 30.5f, FALSE},
        {50, 50.004f, 30.0f, TRUE}, {50, 50.01f, 30.0f, FALSE}, {50, -1.0f, 30.0f, TRUE},
        {50, 50.0f, -1.0f, TRUE},   {50, -1.0f, -1.0f, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(item.IsValid(c.t, c.a, c.b), c.valid);
    }
    item.Store(FOREVER, 0.00005f, 1.0f);
    EXPECT_TRUE(item.IsValid(0, 0.0f, 1.0f)); // against 0 the key itself must be below 0.0001
    // Twice the limit, so it no longer counts as equal to 0.
    item.Store(FOREVER, 0.0002f, 1.0f);
    EXPECT_FALSE(item.IsValid(0, 0.0f, 1.0f));
    item.Invalidate();
    EXPECT_EQ(item.valid, NEVER);
    // The keys return to -1 along with the validity, so nothing of the last Store remains.
    EXPECT_EQ(item.key1, -1.0f);
    EXPECT_EQ(item.key2, -1.0f);
}

} // namespace
