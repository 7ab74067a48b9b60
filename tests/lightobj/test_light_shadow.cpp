// The light's shadow type: the classes it offers, a change of type with its undo record, and the
// type's own rollout beside the light's.
#include <cstring>
#include "host/testing/hold.h"
#include "host/interface.h"
#include "host/testing/refholder.h"
#include "host/testing/shadowtype.h"
#include "light/olight_dlgprocs.h"
#include "light_fixture.h"

namespace {

constexpr int kDll = 902;

// Shadow-type classes in the class directory while it lives.
class ShadowClasses {
public:
    explicit ShadowClasses(std::vector<TestShadowTypeDesc*> descs) {
        for (TestShadowTypeDesc* d : descs)
            GetCOREInterface()->GetDllDir().ClassDir().AddClass(d, kDll);
    }
    ~ShadowClasses() { GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kDll); }
};

class LightShadowTest : public LightTest {
protected:
    TestShadowType* NewType(Class_ID id = Class_ID(0x7e570030, 1)) { return new TestShadowType(id); }
    ShadowType* Current() { return light->GetShadowGenerator(); }
};

TEST_F(LightShadowTest, TheClassListOffersPublicTypesButTheHostsRayTraced) {
    const std::string longName(70, 'n');
    TestShadowTypeDesc pub(Class_ID(0x7e570031, 1), "Public Shadows");
    TestShadowTypeDesc hidden(Class_ID(0x7e570032, 1), "Hidden Shadows", 0);
    TestShadowTypeDesc host(Class_ID(0x200, 0), "Host Ray-Traced Shadows");
    TestShadowTypeDesc named(Class_ID(0x7e570033, 1), longName.c_str());
    ShadowClasses classes({&pub, &hidden, &host, &named});
    struct Case {
        BOOL includeHidden, includeHost;
        std::vector<Class_ID> ids;
    };
    const Case cases[] = {
        {FALSE, FALSE, {pub.id, named.id}},
        {TRUE, FALSE, {pub.id, hidden.id, named.id}},
        {FALSE, TRUE, {pub.id, host.id, named.id}},
        {TRUE, TRUE, {pub.id, hidden.id, host.id, named.id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.includeHidden) + std::to_string(c.includeHost));
        light->BuildShadowTypeList(c.includeHidden, c.includeHost);
        ASSERT_EQ(light->shadowTypes.Count(), int(c.ids.size()));
        for (int i = 0; i < light->shadowTypes.Count(); ++i)
            EXPECT_EQ(light->shadowTypes[i].id, c.ids[size_t(i)]) << i;
    }
    light->BuildShadowTypeList(FALSE, FALSE);
    EXPECT_STREQ(light->shadowTypes[0].name, "Public Shadows");
    EXPECT_EQ(std::strlen(light->shadowTypes[1].name), 63u);
    EXPECT_EQ(std::string(light->shadowTypes[1].name), longName.substr(0, 63));
    EXPECT_EQ(light->FindShadowTypeEntry(named.id), 1);
    EXPECT_EQ(light->FindShadowTypeEntry(hidden.id), -1);
}

TEST_F(LightShadowTest, ALightKeepsTheClassesKnownWhenItWasMade) {
    EXPECT_EQ(light->shadowTypes.Count(), 0);
    TestShadowTypeDesc later(Class_ID(0x7e570034, 1), "Later Shadows");
    ShadowClasses classes({&later});
    EXPECT_EQ(light->shadowTypes.Count(), 0);
    OLight* made = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    EXPECT_EQ(made->shadowTypes.Count(), 1);
    made->DeleteMe();
}

TEST_F(LightShadowTest, AChangeWithHoldIsOneUndoStepNamedShadowTypeChange) {
    TestShadowType* first = NewType();
    light->ChangeShadowType(0, first, FALSE, 0);
    EXPECT_EQ(UndoStack::UndoCount(), 0);
    TestShadowType* second = NewType();
    light->ChangeShadowType(1, second, TRUE, 0);
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(UndoStack::Level(), 0);
    ASSERT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_STREQ(UndoStack::UndoName(), "Shadow Type Change");
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Current(), first);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_EQ(UndoStack::RedoCount(), 0);
}

TEST_F(LightShadowTest, AChangeInsideAnOpenHoldJoinsItAndAcceptsNothing) {
    TestShadowType* first = NewType();
    light->ChangeShadowType(0, first, FALSE, 0);
    theHold.Begin();
    TestShadowType* second = NewType();
    light->ChangeShadowType(0, second, TRUE, 0);
    EXPECT_EQ(UndoStack::Level(), 1);
    EXPECT_EQ(UndoStack::UndoCount(), 0);
    theHold.Accept("Caller's Step");
    ASSERT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_STREQ(UndoStack::UndoName(), "Caller's Step");
    // Undo and redo swap the types and add no records of their own.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(UndoStack::Undo());
        EXPECT_EQ(Current(), first);
        EXPECT_EQ(UndoStack::RedoCount(), 1);
        ASSERT_TRUE(UndoStack::Redo());
        EXPECT_EQ(Current(), second);
        EXPECT_EQ(UndoStack::UndoCount(), 1);
    }
}

TEST_F(LightShadowTest, TheUndoRecordKeepsBothTypesAliveAndLetsGoOfThemAtTheEnd) {
    // A type's record lives exactly as long as the type: it makes no generators or rollouts here.
    TestShadowType* first = NewType();
    TestShadowType* second = NewType();
    std::weak_ptr<TestShadowRecord> firstAlive = first->record, secondAlive = second->record;
    light->ChangeShadowType(0, first, FALSE, 0);
    light->ChangeShadowType(0, second, TRUE, 0);
    EXPECT_FALSE(firstAlive.expired()); // held by the undo record alone
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Current(), first);
    EXPECT_FALSE(secondAlive.expired()); // redo can still bring it back
    UndoStack::Clear();
    EXPECT_TRUE(secondAlive.expired());
    EXPECT_FALSE(firstAlive.expired());
    EXPECT_EQ(Current(), first);
    EXPECT_STREQ(ShadTypeRestore(light, 0, nullptr, nullptr).Description(), "Set Shadow Type");
}

TEST_F(LightShadowTest, AChangeTellsTheDependentsThatTheSubAnimsChanged) {
    TestRefHolder view;
    view.ReplaceReference(0, light);
    light->SetShadowGenerator(NewType());
    EXPECT_TRUE(view.Heard(0xF8));
    EXPECT_EQ(UndoStack::UndoCount(), 1); // SetShadowGenerator changes with undo
    light->ChangeShadowType(0, nullptr, FALSE, 0);
    EXPECT_EQ(Current(), nullptr);
    view.ReplaceReference(0, nullptr, false);
}

// The shadow type's rollout while the light is edited.
class ShadowRolloutTest : public LightShadowTest {
protected:
    void SetUp() override {
        LightShadowTest::SetUp();
        light->BuildShadowTypeList(FALSE, FALSE);
        type = NewType(desc.id);
        light->ChangeShadowType(0, type, FALSE, 0);
        light->SetCastShadowsOn(TRUE, 0);
        light->editing = 1;
    }
    void TearDown() override {
        theShadowParamsDlgProc.CloseShadowGenDlg(light, 0);
        light->editing = 0;
        LightShadowTest::TearDown();
    }
    bool Open() { return theShadowParamsDlgProc.shadowDlg != nullptr; }
    TestShadowTypeDesc desc{Class_ID(0x7e570035, 1), "Listed Shadows"};
    ShadowClasses classes{{&desc}};
    TestShadowType* type = nullptr;
};

TEST_F(ShadowRolloutTest, OpensOnlyForAnEditedShadowCastingLightThatIsNoAreaLight) {
    struct Case {
        const char* what;
        int type, castShadows, editing, rebuilding;
        bool open;
    };
    const Case cases[] = {
        {"omni", light_omni, 1, 1, 0, true},
        {"spot", light_spot, 1, 1, 0, true},
        {"directional", light_directional, 1, 1, 0, true},
        {"rectangle", light_rect_area, 1, 1, 0, false},
        {"disc", light_disc_area, 1, 1, 0, false},
        {"no shadows", light_omni, 0, 1, 0, false},
        {"not edited", light_omni, 1, 0, 0, false},
        {"rebuilding", light_omni, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theShadowParamsDlgProc.CloseShadowGenDlg(light, 0);
        light->editing = 0;
        Set(blk_base, bp_type, c.type);
        Set(blk_base, bp_cast_shadows_on, c.castShadows);
        light->editing = c.editing;
        light->rebuilding = c.rebuilding;
        theShadowParamsDlgProc.OpenShadowGenDlg(light, 0);
        EXPECT_EQ(Open(), c.open);
        light->rebuilding = 0;
    }
}

TEST_F(ShadowRolloutTest, TypeAndShadowChangesCloseAndReopenIt) {
    theShadowParamsDlgProc.OpenShadowGenDlg(light, 0);
    ASSERT_TRUE(Open());
    int made = type->record->dialogsMade;
    // Closed and reopened (twice: the focus that a spot light switches on stores the type too).
    Set(blk_base, bp_type, light_spot);
    EXPECT_TRUE(Open());
    EXPECT_EQ(type->record->dialogsMade, made + 2);
    EXPECT_EQ(type->record->dialogsDeleted, made + 1);
    Set(blk_base, bp_type, light_rect_area); // an area light shows none
    EXPECT_FALSE(Open());
    Set(blk_base, bp_type, light_spot);
    EXPECT_TRUE(Open());
    Set(blk_base, bp_cast_shadows_on, 0);
    EXPECT_FALSE(Open());
    Set(blk_base, bp_cast_shadows_on, 1);
    EXPECT_TRUE(Open());
}

TEST_F(ShadowRolloutTest, AChangeOfTypeShowsTheNewTypesRolloutWhenItsClassIsListed) {
    theShadowParamsDlgProc.OpenShadowGenDlg(light, 0);
    auto record = type->record;
    TestShadowType* listed = NewType(desc.id);
    light->ChangeShadowType(0, listed, FALSE, 0);
    EXPECT_EQ(record->dialogsDeleted, 1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(listed->record->dialogsMade, 1);
    TestShadowType* unlisted = NewType(Class_ID(0x7e570036, 9));
    light->ChangeShadowType(0, unlisted, FALSE, 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(unlisted->record->dialogsMade, 0);
}

} // namespace
