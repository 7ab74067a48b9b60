// The shadow type: its block against the table of its parameters, the scale lock, its engine
// objects through cloning and deletion, its generators and its fixed answers.
#include "host/interface.h"
#include "host/scene.h"
#include "host/macrorec.h"
#include "host/testing/blockaccess.h"
#include "host/testing/refholder.h"
#include "shadow_fixture.h"
#include "shadows/resource.h"
#include "support/module.h"
#include "tests/common/block_probes.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/failing_alloc.h"

namespace {

using namespace ostrel_testing;

// One expected parameter of the block. EveryParameterMatchesItsRowAndStartsAtItsDefault reads a
// row selectively: point counts for TYPE_POINT3 alone, low and high when hasRange is set, edit and
// step for spinner rows. The other rows carry fillers in those fields, so a filler there says
// nothing about the descriptor.
struct Row {
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* localName;
    float value; // default of numbers and switches
    Point3 point;
    bool hasRange;
    // Integer bounds are kept as floats too and cast back to int for the check. 9999999 lies below
    // 2 to the 24th, so it survives the round trip exactly; a larger bound might not.
    float low, high;
    ControlType2 ctrl;
    // In the order the descriptor lists them: two ids for a spinner, one for a list, checkbox or
    // button, and none for the parameter without a control.
    std::vector<int> ctrlIds;
    EditSpinnerType edit;
    float step;
    bool accessor;
};

// These short forms, with those below, keep each row of the table on one line.
constexpr int A = P_ANIMATABLE, R = P_RESET_DEFAULT;
constexpr float kAuto = SPIN_AUTOSCALE, kHuge = 100000000.0f;
const Point3 kNoPoint(0.0f, 0.0f, 0.0f);
constexpr EditSpinnerType F = EDITTYPE_FLOAT, I = EDITTYPE_INT, U = EDITTYPE_UNIVERSE;

// clang-format off
const Row kRows[] = {
    {0,  "mode",             TYPE_INT,       0, "Shadow Mode",      0.0f,  kNoPoint, false, 0, 0,         TYPE_INTLISTBOX,     {1066},       F, 0.0f,  false},
    {1,  "transparency_on",  TYPE_BOOL,      0, "Transparency On",  1.0f,  kNoPoint, false, 0, 0,         TYPE_SINGLECHECKBOX, {1000},       F, 0.0f,  false},
    {2,  "bias",             TYPE_FLOAT,     A, "Bias",             0.1f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1026, 1027}, U, kAuto, false},
    {3,  "blur",             TYPE_FLOAT,     A, "Blur",             1.0f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1036, 1037}, F, kAuto, false},
    {4,  "x_scale",          TYPE_FLOAT,     A, "X Scale",          5.0f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1034, 1035}, F, kAuto, true},
    {5,  "y_scale",          TYPE_FLOAT,     A, "Y Scale",          5.0f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1038, 1039}, F, kAuto, true},
    {6,  "z_scale",          TYPE_FLOAT,     A, "Z Scale",          5.0f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1040, 1041}, F, kAuto, true},
    {7,  "scale_lock_on",    TYPE_BOOL,      R, "Scale Lock On",    0.0f,  kNoPoint, false, 0, 0,         TYPE_CHECKBUTTON,    {1098},       F, 0.0f,  true},
    {8,  "scale_aspect",     TYPE_POINT3,    R, "Scale Aspect",     0.0f,  Point3(-1, -1, -1), false, 0, 0, TYPE_NOCONTROL,    {},           F, 0.0f,  false},
    {9,  "initial_samples",  TYPE_INT,       A, "Initial Samples",  8.0f,  kNoPoint, true,  1, 9999999,   TYPE_SPINNER,        {1028, 1029}, I, 1.0f,  false},
    {10, "max_samples",      TYPE_INT,       A, "Max Samples",      64.0f, kNoPoint, true,  1, 9999999,   TYPE_SPINNER,        {1030, 1031}, I, 1.0f,  false},
    {11, "max_error",        TYPE_PCNT_FRAC, A, "Max Error",        0.1f,  kNoPoint, true,  0, kHuge,     TYPE_SPINNER,        {1032, 1033}, F, kAuto, false},
    {12, "num_path_samples", TYPE_INT,       A, "Num Path Samples", 2.0f,  kNoPoint, true,  1, 9999999,   TYPE_SPINNER,        {1042, 1043}, I, 1.0f,  false},
};
// clang-format on

TEST(ShadowBlockTables, AreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

class ShadowType : public ShadowTypeTest {};

// Checks what the block as a whole promises, then that the parameters are declared in the order of
// kRows.
TEST_F(ShadowType, TheBlockHasItsIdentity) {
    ParamBlockDesc2* d = Block()->GetDesc();
    EXPECT_EQ(d, GetShadowParamsDesc());
    EXPECT_EQ(Block()->ID(), 0);
    EXPECT_STREQ(d->int_name, "Ostrel Shadow Params");
    EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(d->ref_no, 0);
    EXPECT_EQ(d->dlg_template, 1016);
    EXPECT_STREQ(GetString(d->title), "Basic Parameters");
    EXPECT_STREQ(GetString(d->local_name), "Basic Parameters");
    EXPECT_EQ(d->cd, GetOtRayShadowsDesc());
    EXPECT_EQ(Block()->GetOwner(), type);
    // This must stop the test on a mismatch, because the loop below indexes kRows by the block's
    // own count and would run past the table if the block had more parameters.
    ASSERT_EQ(Block()->NumParams(), int(std::size(kRows)));
    for (int i = 0; i < Block()->NumParams(); ++i)
        EXPECT_EQ(Block()->IndextoID(i), kRows[i].id) << "declaration order";
}

TEST_F(ShadowType, EveryParameterMatchesItsRowAndStartsAtItsDefault) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        const ParamDef& d = Block()->GetParamDef(r.id);
        // A wrong definition would make each later comparison of this row meaningless, so the test
        // ends here instead of reporting them all.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_STREQ(d.int_name, r.name);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.flags, r.flags);
        EXPECT_STREQ(Block()->GetLocalName(r.id), r.localName);
        // The type picks the getter. A percentage is read as a float like a plain one, and
        // switches are read as integers, so a default of 1.0 in the table is compared as 1. Floats
        // are compared exactly, since both sides come from the same kind of literal.
        if (r.type == TYPE_POINT3)
            EXPECT_EQ(Block()->GetPoint3(r.id), r.point);
        else if (r.type == TYPE_FLOAT || r.type == TYPE_PCNT_FRAC)
            EXPECT_EQ(Block()->GetFloat(r.id), r.value);
        else
            EXPECT_EQ(Block()->GetInt(r.id), int(r.value));
        EXPECT_EQ(d.has_range, r.hasRange);
        // Integer parameters hold their bounds in the i member and float ones in f, so the branch
        // has to follow the type.
        if (r.hasRange && r.type == TYPE_INT) {
            EXPECT_EQ(d.range_low.i, int(r.low));
            EXPECT_EQ(d.range_high.i, int(r.high));
        } else if (r.hasRange) {
            EXPECT_EQ(d.range_low.f, r.low);
            EXPECT_EQ(d.range_high.f, r.high);
        }
        EXPECT_EQ(d.ctrl_type, r.ctrl);
        EXPECT_EQ(d.ctrl_IDs, r.ctrlIds);
        if (r.ctrl == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, r.edit);
            EXPECT_EQ(d.scale, r.step);
        }
        if (r.ctrl == TYPE_INTLISTBOX) {
            EXPECT_TRUE(d.list_items.empty()) << "the rollout fills the list";
        }
        // The three scales and the lock share one accessor. The aspect has none, which lets a test
        // write it directly without setting off the coupling.
        EXPECT_EQ(d.accessor, r.accessor ? static_cast<PBAccessor*>(&theShadPBAccessor) : nullptr);
    }
}

TEST_F(ShadowType, ACoupledChangeShowsTheThreeScalesAgain) {
    InvalidationMap map(Block());
    // The lock is off by default, so this change must stay alone.
    Set(sp_z_scale, 3.0f); // unlocked: the accessor shows nothing again
    EXPECT_TRUE(map.invalidated.empty());
    Set(sp_scale_lock_on, TRUE);
    Set(sp_z_scale, 6.0f);
    // All three ids are expected, the changed one included, in declaration order and once each.
    // Turning the lock on is expected to add no entry of its own.
    EXPECT_EQ(map.invalidated, (std::vector<ParamID>{sp_x_scale, sp_y_scale, sp_z_scale}));
}

TEST_F(ShadowType, TheLockKeepsTheScalesInTheRatioItCaptured) {
    Set(sp_x_scale, 10.0f);
    Set(sp_y_scale, 5.0f);
    Set(sp_z_scale, 2.5f);
    Set(sp_scale_lock_on, TRUE);
    // Turning the lock on copies the current scales into the aspect, which later changes are
    // measured against.
    EXPECT_EQ(Block()->GetPoint3(sp_scale_aspect), Point3(10.0f, 5.0f, 2.5f));

    BlockProbe probe;
    // Referring to the block makes the probe hear its change messages. It is attached after the
    // setup so that its list starts with the coupled change.
    probe.ReplaceReference(0, Block());
    // The factor is the new value over the captured one, 10 / 5 = 2, so x goes from 10 to 20 and z
    // from 2.5 to 5.
    Set(sp_y_scale, 10.0f);
    EXPECT_EQ(Float(sp_x_scale), 20.0f);
    EXPECT_EQ(Float(sp_y_scale), 10.0f);
    EXPECT_EQ(Float(sp_z_scale), 5.0f);
    // The accessor's own writes go unrecorded; the user's change itself is the recorder's.
    typedef BlockProbe::Change C;
    // The order matters as well: the accessor writes the two other scales before the block
    // announces the scale that was set.
    EXPECT_EQ(probe.changes, (std::vector<C>{{sp_x_scale, false}, {sp_z_scale, false}, {sp_y_scale, true}}));
    // Detached here so that the changes below no longer reach the probe, which is a local object.
    probe.ReplaceReference(0, nullptr, false);

    // Off forgets the ratio; on again captures the scales as they stand.
    Set(sp_scale_lock_on, FALSE);
    // An aspect of -1 in each part means that no ratio is held, the same value the parameter has
    // by default.
    EXPECT_EQ(Block()->GetPoint3(sp_scale_aspect), Point3(-1.0f, -1.0f, -1.0f));
    Set(sp_z_scale, 1.0f);
    EXPECT_EQ(Float(sp_x_scale), 20.0f) << "unlocked, a scale changes alone";
    Set(sp_scale_lock_on, TRUE);
    EXPECT_EQ(Block()->GetPoint3(sp_scale_aspect), Point3(20.0f, 10.0f, 1.0f));
    // The new ratio is 20 : 10 : 1, so a factor of 40 / 20 = 2 gives y 20 and z 2. The first ratio
    // would have given z 10.
    Set(sp_x_scale, 40.0f);
    EXPECT_EQ(Float(sp_y_scale), 20.0f);
    EXPECT_EQ(Float(sp_z_scale), 2.0f);
    // The accessor's own writes go unrecorded, so the recorder has to be enabled again afterwards
    // or the user's later changes would be lost from the recording.
    EXPECT_TRUE(GetCOREInterface()->GetMacroRecorder()->Enabled());
}

TEST_F(ShadowType, AZeroScaleZeroesTheOthersAndLaterChangesFollowTheAspect) {
    Set(sp_x_scale, 10.0f);
    Set(sp_y_scale, 5.0f);
    Set(sp_z_scale, 2.5f);
    Set(sp_scale_lock_on, TRUE);
    // The factor is 0 / 10 = 0, which takes y and z to zero with x.
    Set(sp_x_scale, 0.0f);
    EXPECT_EQ(Float(sp_y_scale), 0.0f);
    EXPECT_EQ(Float(sp_z_scale), 0.0f);
    // The factor comes from the stored aspect, 10 / 5 = 2, giving x 20 and z 5. Taken from the
    // current scales, all zero by now, the ratio could not be recovered.
    Set(sp_y_scale, 10.0f);
    EXPECT_EQ(Float(sp_x_scale), 20.0f);
    EXPECT_EQ(Float(sp_z_scale), 5.0f);
}

// A factor needs a positive captured value to divide by. With an aspect of (0, 5, 5) or (-1, -1,
// -1), a change of x has none, so y and z must keep their values.
TEST_F(ShadowType, WithoutAPositiveAspectAScaleChangesAlone) {
    struct Case {
        const char* name;
        float xAtLock;
        bool storedAspectLost; // a scene holds the lock on with the aspect of a lock never on
    };
    const Case cases[] = {{"locked with a zero scale", 0.0f, false},
                          {"aspect of a lock never on", 4.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the lock on. Without this, the setup below could scale the
        // values against each other.
        Set(sp_scale_lock_on, FALSE);
        Set(sp_x_scale, c.xAtLock);
        Set(sp_y_scale, 5.0f);
        Set(sp_z_scale, 5.0f);
        Set(sp_scale_lock_on, TRUE);
        // Written after the lock has captured (4, 5, 5), since turning it on would overwrite an
        // earlier value.
        if (c.storedAspectLost) Block()->SetValue(sp_scale_aspect, 0, Point3(-1.0f, -1.0f, -1.0f));
        Set(sp_x_scale, 7.0f);
        EXPECT_EQ(Float(sp_x_scale), 7.0f);
        EXPECT_EQ(Float(sp_y_scale), 5.0f);
        EXPECT_EQ(Float(sp_z_scale), 5.0f);
    }
}

TEST_F(ShadowType, ItMakesItsHookAndOneShadowClientAndReleasesItOnce) {
    ASSERT_NE(type->hook, nullptr);
    EXPECT_EQ(type->GetReference(kShadowHookRef), type->hook);
    EXPECT_EQ(type->management, type->hook->GetManagement());
    ASSERT_NE(type->rayClient, nullptr);
    EXPECT_EQ(ClientKind(type->rayClient), 4);
    EXPECT_EQ(LiveRayClients(), 1);
    // Built before the deletion, because the client's pointer can't be read from the type
    // afterwards.
    const std::string released = "ReleaseRayClient(" + Ptr(type->rayClient) + ")";
    type->DeleteMe();
    // The object is gone, so the fixture's pointer is cleared to keep later code from using it.
    type = nullptr;
    EXPECT_EQ(LiveRayClients(), 0);
    // A live count of zero doesn't show whether the client was released twice, so the engine's
    // record is searched for this exact call.
    int releases = 0;
    for (const std::string& line : EngineRecord())
        releases += line == released;
    EXPECT_EQ(releases, 1);
}

TEST_F(ShadowType, ACloneHasItsOwnClientAndTheRemapsBlock) {
    Set(sp_mode, shadow_disc);
    Set(sp_bias, 0.75f);
    DefaultRemapDir remap;
    auto* copy = static_cast<OtRayShadowType*>(type->Clone(remap));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->rayClient, type->rayClient);
    EXPECT_NE(copy->hook, type->hook);
    EXPECT_EQ(LiveRayClients(), 2);
    ASSERT_NE(copy->pblock, nullptr);
    EXPECT_NE(copy->pblock, type->pblock);
    // The clone must take its block through the remap, so that anything else cloned in the same
    // operation finds the same copy.
    EXPECT_EQ(copy->pblock, remap.FindMapping(type->pblock));
    EXPECT_EQ(copy->pblock->GetInt(sp_mode), shadow_disc);
    EXPECT_EQ(copy->pblock->GetFloat(sp_bias), 0.75f);
    // Deleting the copy must leave the original's client alive, hence the count of one.
    copy->DeleteMe();
    EXPECT_EQ(LiveRayClients(), 1);
}

TEST_F(ShadowType, ASavedTypeLoadsWithItsValuesAndEngineObjects) {
    constexpr int kModuleNumber = 3001;
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    // The loader creates objects through the class directory, so the descriptor has to be
    // registered before loading. The entry is removed at the end so that it doesn't stay for other
    // tests.
    dir.AddClass(GetOtRayShadowsDesc(), kModuleNumber);
    Set(sp_mode, shadow_sphere);
    Set(sp_bias, 0.5f);
    Set(sp_scale_lock_on, TRUE);
    ChunkWriter w;
    ASSERT_EQ(IO_OK, SaveScene(&w, {type}));
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ASSERT_EQ(IO_OK, LoadScene(r, roots, &error)) << error.data();
    ASSERT_EQ(roots.size(), 1u);
    auto* loaded = dynamic_cast<OtRayShadowType*>(roots[0]);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->pblock, nullptr);
    EXPECT_EQ(loaded->pblock->GetInt(sp_mode), shadow_sphere);
    EXPECT_EQ(loaded->pblock->GetFloat(sp_bias), 0.5f);
    // The lock was turned on with the three scales at their default of 5, and that captured aspect
    // has to come back from the saved scene.
    EXPECT_EQ(loaded->pblock->GetPoint3(sp_scale_aspect), Point3(5.0f, 5.0f, 5.0f));
    ASSERT_NE(loaded->hook, nullptr);
    // The hook and its management are checked against each other, since the loaded type must point
    // into its own hook and not into the saved one's.
    EXPECT_EQ(loaded->management, loaded->hook->GetManagement());
    EXPECT_NE(loaded->rayClient, nullptr);
    EXPECT_EQ(LiveRayClients(), 2);
    loaded->DeleteMe();
    EXPECT_EQ(LiveRayClients(), 1);
    dir.RemoveDll(kModuleNumber);
}

TEST_F(ShadowType, TheBlockIsFoundByTheLowHalfOfItsId) {
    struct Case {
        int id;
        bool found;
    };
    // Only the low 16 bits count: 0x10000 reduces to 0 and finds the block, while 0x10001 reduces
    // to 1 and -1 to 0xFFFF, which find nothing.
    const Case cases[] = {{0, true}, {0x10000, true}, {1, false}, {0x10001, false}, {-1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(type->GetParamBlockByID(static_cast<BlockID>(c.id)), c.found ? Block() : nullptr) << c.id;
    }
    // This lookup goes by index, not by id, and an index past the single block gives null.
    EXPECT_EQ(type->GetParamBlock(0), Block());
    EXPECT_EQ(type->GetParamBlock(1), nullptr);
    EXPECT_EQ(type->NumParamBlocks(), 1);
}

TEST_F(ShadowType, ItsReferencesAndSubAnimAreTheBlockAndTheHook) {
    EXPECT_EQ(type->NumRefs(), 2);
    EXPECT_EQ(type->GetReference(kShadowBlockRef), Block());
    // Indices just past the end must be harmless: null for a reference or sub-anim, an empty
    // string for a name. The hook is a reference but not a sub-anim, hence two against one.
    EXPECT_EQ(type->GetReference(2), nullptr);
    EXPECT_EQ(type->NumSubs(), 1);
    EXPECT_EQ(type->SubAnim(0), Block());
    EXPECT_STREQ(type->SubAnimName(0), "Ostrel Ray Shadows");
    EXPECT_STREQ(type->SubAnimName(1), "");
    EXPECT_EQ(type->SubAnim(1), nullptr);
    TSTR name;
    type->GetClassName(name);
    EXPECT_STREQ(name, "Ostrel Ray Shadows");
    EXPECT_EQ(type->SuperClassID(), 0x10D0u);
    EXPECT_EQ(type->ClassID(), Class_ID(0x334021b9, 0x7eb07bd5));
}

TEST_F(ShadowType, ItAnswersAsATypeWithoutShadowMaps) {
    Interval valid = FOREVER;
    EXPECT_EQ(type->CanDoOmni(), TRUE);
    EXPECT_EQ(type->SupportStdMapInterface(), FALSE);
    EXPECT_EQ(type->MapSize(0), 512);
    EXPECT_EQ(type->GetMapRange(0, valid), 0.0f);
    // Each setter gets a value that differs from the fixed answer, so a setter that stored it
    // would show in the checks below.
    type->SetMapSize(0, 77);
    type->SetMapRange(0, 3.0f);
    type->SetMapBias(0, 2.0f);
    type->SetRayBias(0, 4.0f);
    type->SetAbsMapBias(0, FALSE);
    EXPECT_EQ(type->MapSize(0), 512);
    EXPECT_EQ(type->GetMapRange(0, valid), 0.0f);
    EXPECT_EQ(type->GetMapBias(0), 0.0f);
    EXPECT_EQ(type->GetRayBias(0), 0.0f);
    EXPECT_EQ(type->GetAbsMapBias(0), TRUE);
}

TEST_F(ShadowType, EachGeneratorKeepsOnlyTheDirectionalBitAndSharesTheClient) {
    TestLightDesc desc;
    // The four combinations of two bits. The generator keeps the masked value itself, so 2 and 6
    // both give 2, not 1, while 0 and 4 give 0.
    const ULONG flags[] = {0, 2, 4, 6};
    std::vector<OtRayShadowGen*> gens;
    for (ULONG f : flags) {
        auto* gen = static_cast<OtRayShadowGen*>(type->CreateShadowGenerator(nullptr, &desc, f));
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(gen->directional, int(f & 2)) << f;
        EXPECT_EQ(gen->owner, type);
        EXPECT_EQ(gen->rayClient, type->rayClient);
        // The generator holds the address of the light description, so desc has to outlive the
        // generators made here.
        EXPECT_EQ(gen->desc, &desc);
        EXPECT_EQ(gen->bumpOffset, 1);
        EXPECT_FALSE(gen->HaveSets());
        gens.push_back(gen);
    }
    EXPECT_NE(gens[0], gens[1]);
    for (OtRayShadowGen* gen : gens)
        gen->DeleteThis();
    EXPECT_EQ(LiveRayClients(), 1) << "the generators never release the type's client";
}

TEST_F(ShadowType, OutOfMemoryGivesNoGeneratorAndNoRollout) {
    TestLightDesc desc;
    failing_alloc::FailNextNothrow();
    EXPECT_EQ(type->CreateShadowGenerator(nullptr, &desc, 0), nullptr);
    // Armed anew for the second call, as each arming covers one allocation.
    failing_alloc::FailNextNothrow();
    EXPECT_EQ(type->CreateShadowParamDlg(GetCOREInterface()), nullptr);
    // A failed rollout must leave no pointer behind in the type.
    EXPECT_EQ(type->paramDlg, nullptr);
}

TEST_F(ShadowType, AChangeOfTheBlockRefreshesItsUserInterface) {
    class Listener : public ParamBlockUI {
    public:
        void InvalidateUI(ParamID id, int) override { ids.push_back(id); }
        std::vector<ParamID> ids;
    } listener;
    // The listener is registered on the descriptor, not on this test's block, so it must be
    // removed before the local object goes out of scope.
    ParamBlockTesting::AddUI(*GetShadowParamsDesc(), &listener);
    Set(sp_blur, 3.0f);
    ParamBlockTesting::RemoveUI(*GetShadowParamsDesc(), &listener);
    // One change of a parameter without an accessor gives exactly one refresh.
    EXPECT_EQ(listener.ids, std::vector<ParamID>{sp_blur});
}

} // namespace
