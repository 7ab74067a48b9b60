// The material object: references and their names, sub-maps and sub-materials through the
// parameters, the map accessor's switches, the host's queries with and without a sub-material,
// displacement, the editor dialog, the clone, and the hook and lighting client through Reset,
// clearing and deletion, with every engine link missing in turn.
#include <functional>
#include "fixtures.h"
#include "host/ioapi.h"
#include "host/iparamm2.h"
#include "host/testing/scene.h"
#include "host/testing/mtleditor.h"

namespace {

using namespace ostrel_testing;
// Compared as whole vectors, so an expectation on a Calls value fixes the number of logged calls
// and their order as well as their text.
typedef std::vector<std::string> Calls;

TEST_F(MtlFixture, ReferencesAndTheirNames) {
    // The position in this array is the reference number: 3 is the sub-material, 4 to 7 the base
    // maps, 8 the generate material and 9 to 12 the GI maps. The ref columns of the tables further
    // down use the same numbers, so a new reference in the middle shifts them too.
    const char* const names[] = {
        "Ostrel Hook",      "Base Param Block",  "GI Param Block", "Sub Material",    "Color Map",
        "Transparency Map", "Bump Map",          "Displace Map",   "GI Gen Material", "GI Gen Filter Map",
        "GI Gen Mult Map",  "GI Rcv Filter Map", "GI Rcv Mult Map"};
    EXPECT_EQ(mtl->NumRefs(), 13);
    EXPECT_EQ(mtl->NumSubs(), 13);
    // Sub-anims and references share one numbering, so the two accessors have to change together.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR(names[i])) << i;
        EXPECT_EQ(mtl->SubAnim(i), mtl->GetReference(i)) << i;
    }
    // The values just outside 0 to 12 and one far beyond. The answer has to be an empty name and a
    // null reference, not a read past the table.
    for (int i : {-1, 13, 40}) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR("")) << i;
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    }
    // The loop above would also pass with null on both sides, so the presence of the hook is
    // checked on its own.
    EXPECT_NE(mtl->hook, nullptr);
    EXPECT_EQ(mtl->GetReference(0), mtl->hook);
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_EQ(name, TSTR("Ostrel Utility"));
    // The host finds the plug-in class of a saved object by its class and super-class IDs, so
    // changing either would cut existing scenes off from the material.
    EXPECT_EQ(mtl->ClassID(), Class_ID(0x0fbc79af, 0x4c2e3a60));
    EXPECT_EQ(mtl->SuperClassID(), 0xC00u);
    EXPECT_EQ(mtl->GetProperty(0x449d49b2), 1) << "an engine material";
}

// Each sub-texmap: its slot name, its block parameter, its switch and its reference.
struct SlotRow {
    int index;
    const char* name;
    BlockID block;
    ParamID param, on;
    // Skips from 7 to 9 in the table, because reference 8 is the generate material and not a map.
    int ref;
};
// The IDs are plain numbers instead of enum names, so a parameter that moves fails here even when
// the enum moves with it. Read the first row as: sub-texmap 0 is parameter 4 of block 0, switched
// by parameter 5 and held as reference 4.
const SlotRow kSlots[] = {
    {0, "Color", 0, 4, 5, 4},
    {1, "Transp", 0, 8, 9, 5},
    {2, "Bump", 0, 11, 12, 6},
    {3, "Displace", 0, 14, 15, 7},
    {4, "GI Gen Filter", 1, 5, 6, 9},
    {5, "GI Gen Mult", 1, 9, 10, 10},
    {6, "GI Rcv Filter", 1, 13, 14, 11},
    {7, "GI Rcv Mult", 1, 17, 18, 12},
};

TEST_F(MtlFixture, SubTexmapsWorkThroughTheParameters) {
    EXPECT_EQ(mtl->NumSubTexmaps(), 8);
    for (const SlotRow& s : kSlots) {
        SCOPED_TRACE(s.name);
        IParamBlock2* pb = mtl->GetParamBlockByID(s.block);
        EXPECT_EQ(mtl->GetSubTexmapSlotName(s.index), TSTR(s.name));
        auto* map = new TestTexmap;
        mtl->SetSubTexmap(s.index, map);
        // One write through the material has to show in three places: the parameter block, the
        // reference table and the sub-texmap getter. A mismatch would mean that the map is stored
        // twice.
        EXPECT_EQ(pb->GetTexmap(s.param, 0), map);
        EXPECT_EQ(mtl->GetReference(s.ref), map);
        EXPECT_EQ(mtl->GetSubTexmap(s.index), map);
        EXPECT_EQ(mtl->SubTexmapOn(s.index), 1) << "the accessor switched it on";
        // The map is still assigned here, so the 0 that follows comes from the switch and not from
        // an empty slot.
        pb->SetValue(s.on, 0, 0);
        EXPECT_EQ(mtl->SubTexmapOn(s.index), 0);
        mtl->SetSubTexmap(s.index, nullptr);
        EXPECT_EQ(mtl->GetReference(s.ref), nullptr);
    }
    // With eight slots, 8 is the first index past the end. The host gets a placeholder name, no
    // map and a switch that is off.
    for (int i : {-1, 8}) {
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR("(untitled)"));
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
    }
}

TEST_F(MtlFixture, SubMaterialsWorkThroughTheParameters) {
    EXPECT_EQ(mtl->NumSubMtls(), 2);
    struct Case {
        int index;
        BlockID block;
        ParamID param, on;
        int ref;
    };
    // The two sub-materials live in different blocks: index 0 in the base block as reference 3,
    // index 1 in the GI block as reference 8.
    const Case cases[] = {{0, 0, ou_sub_material, ou_sub_material_on, 3},
                          {1, 1, gi_gen_mtl, gi_gen_mtl_on, 8}};
    for (const Case& c : cases) {
        auto* sub = new HostSubMtl;
        mtl->SetSubMtl(c.index, sub);
        IParamBlock2* pb = mtl->GetParamBlockByID(c.block);
        EXPECT_EQ(pb->GetMtl(c.param, 0), sub) << c.index;
        EXPECT_EQ(mtl->GetReference(c.ref), sub) << c.index;
        EXPECT_EQ(mtl->GetSubMtl(c.index), sub) << c.index;
        // Nothing in this test sets the switch, so the 1 comes from assigning the sub-material.
        EXPECT_EQ(pb->GetInt(c.on, 0), 1) << c.index;
    }
    EXPECT_EQ(mtl->GetSubMtl(2), nullptr);
    EXPECT_EQ(mtl->GetSubMtl(-1), nullptr);
}

TEST_F(MtlFixture, EveryMapAndMaterialSwitchesItsOnParameterAtItsTime) {
    struct Case {
        BlockID block;
        ParamID param, on;
        bool material;
    };
    // Ten pairs, five in each block: the two sub-materials and the eight maps. A new map or
    // material parameter with a switch needs a row here.
    const Case cases[] = {
        {0, ou_sub_material, ou_sub_material_on, true},      {0, ou_color_map, ou_color_map_on, false},
        {0, ou_trans_map, ou_trans_map_on, false},           {0, ou_bump_map, ou_bump_map_on, false},
        {0, ou_displace_map, ou_displace_map_on, false},     {1, gi_gen_mtl, gi_gen_mtl_on, true},
        {1, gi_gen_filter_map, gi_gen_filter_map_on, false}, {1, gi_gen_mult_map, gi_gen_mult_map_on, false},
        {1, gi_rcv_filter_map, gi_rcv_filter_map_on, false}, {1, gi_rcv_mult_map, gi_rcv_mult_map_on, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        IParamBlock2* pb = mtl->GetParamBlockByID(c.block);
        // The casts give both branches one type, since a conditional expression cannot join two
        // unrelated pointer classes by itself.
        ReferenceTarget* value = c.material ? static_cast<ReferenceTarget*>(new HostSubMtl)
                                            : static_cast<ReferenceTarget*>(new TestTexmap);
        // Written and read back at time 800, where the other tests in this file use 0, so the
        // accessor is also run with a time that is not zero.
        pb->SetValue(c.param, 800, value);
        EXPECT_EQ(pb->GetInt(c.on, 800), 1);
        // The cast names the overload. Clearing the value has to switch the parameter off again,
        // the opposite of the step before.
        pb->SetValue(c.param, 800, static_cast<ReferenceTarget*>(nullptr));
        EXPECT_EQ(pb->GetInt(c.on, 800), 0);
        EXPECT_EQ(pb->GetReferenceTarget(c.param, 800), nullptr);
    }
}

// The host's queries: the sub-material's while "Sub Material On" and a sub-material are set.
TEST_F(MtlFixture, HostQueriesAnswerTheSubMaterialsWhileItIsOn) {
    // These two give the material answers of its own: red 0.9 for the diffuse query, and a
    // transparency whose mean is 0.3.
    mtl->SetColor(Color(0.9f, 0.1f, 0.2f), 0);
    Base()->SetValue(ou_trans_color, 0, Color(0.3f, 0.3f, 0.3f));
    struct Query {
        const char* name;
        // Takes the base class, so the question goes through the host's virtual interface as it
        // would in the host.
        std::function<float(Mtl*)> ask;
        float own, sub;
    };
    // The own and sub columns differ in all rows, so an answer from the wrong side cannot pass.
    // Without the sub-material, the answers that do not come from a parameter are constants: 0 for
    // most, but 1 for the self-illumination.
    const Query queries[] = {
        {"ambient red", [](Mtl* m) { return m->GetAmbient().r; }, 0.0f, 0.1f},
        {"diffuse red", [](Mtl* m) { return m->GetDiffuse().r; }, 0.9f, 0.4f},
        {"specular red", [](Mtl* m) { return m->GetSpecular().r; }, 0.0f, 0.7f},
        {"self-illumination colour green", [](Mtl* m) { return m->GetSelfIllumColor().g; }, 0.0f, 1.0f},
        {"shininess", [](Mtl* m) { return m->GetShininess(); }, 0.0f, 0.25f},
        {"shininess strength", [](Mtl* m) { return m->GetShinStr(); }, 0.0f, 0.75f},
        {"wire size", [](Mtl* m) { return m->WireSize(); }, 0.0f, 3.0f},
        {"self-illumination colour on", [](Mtl* m) { return float(m->GetSelfIllumColorOn()); }, 0.0f, 1.0f},
        {"self-illumination", [](Mtl* m) { return m->GetSelfIllum(); }, 1.0f, 0.125f},
        {"transparency", [](Mtl* m) { return m->GetXParency(); }, 0.3f, 0.5f},
    };
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    for (int on : {0, 1}) {
        mtl->SetSubMaterialOn(on, 0);
        for (const Query& q : queries)
            EXPECT_NEAR(q.ask(mtl), on ? q.sub : q.own, 1e-6f) << q.name << (on ? " (sub on)" : " (sub off)");
    }
    // Switched off, the sub-material stays assigned and is ignored.
    mtl->SetSubMaterialOn(0, 0);
    EXPECT_EQ(mtl->GetSubMaterial(0), sub);
}

TEST_F(MtlFixture, HostSettersGoToTheSubMaterialWhileItIsOn) {
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    // Switched off explicitly, because assigning a sub-material through its parameter turns the
    // switch on.
    mtl->SetSubMaterialOn(0, 0);
    mtl->SetAmbient(Color(1, 0, 0), 0);
    mtl->SetSpecular(Color(1, 0, 0), 0);
    mtl->SetShininess(0.5f, 0);
    mtl->SetDiffuse(Color(0.0f, 0.5f, 1.0f), 0);
    // While the switch is off none of the four setters may reach the sub-material, although it is
    // still assigned.
    EXPECT_TRUE(sub->set.empty());
    EXPECT_EQ(mtl->GetColor(0), Color(0.0f, 0.5f, 1.0f)) << "off: the diffuse sets the own colour";
    mtl->SetSubMaterialOn(1, 0);
    mtl->SetAmbient(Color(1, 0, 0), 0);
    mtl->SetDiffuse(Color(0, 1, 0), 0);
    mtl->SetSpecular(Color(0, 0, 1), 0);
    mtl->SetShininess(0.5f, 0);
    // Four setters give four entries in call order, so a setter that forwards twice or not at all
    // fails here.
    EXPECT_EQ(sub->set,
              (Calls{"ambient (1, 0, 0)", "diffuse (0, 1, 0)", "specular (0, 0, 1)", "shininess 0.500000"}));
    EXPECT_EQ(mtl->GetColor(0), Color(0.0f, 0.5f, 1.0f)) << "on: the own colour stays";
}

TEST_F(MtlFixture, TransparencyAnswersTheMeanAtMostNineTenths) {
    struct Case {
        Color trans;
        float answer;
    };
    // White has a mean of 1 and is cut to 0.9. The last row has unequal channels, (0.9 + 0 + 0.6)
    // / 3 = 0.5, which tells the mean apart from the largest channel or any single one.
    const Case cases[] = {{Color(1, 1, 1), 0.9f},
                          {Color(0.3f, 0.3f, 0.3f), 0.3f},
                          {Color(0, 0, 0), 0.0f},
                          {Color(0.9f, 0.0f, 0.6f), 0.5f}};
    for (const Case& c : cases) {
        Base()->SetValue(ou_trans_color, 0, c.trans);
        EXPECT_NEAR(mtl->GetXParency(), c.answer, 1e-6f);
    }
}

TEST_F(MtlFixture, DisplacementFromTheMapThenTheSubMaterial) {
    auto* sub = new HostSubMtl;
    // The value and the interval both differ from the map's below, so each row shows which of the
    // two answered.
    sub->displacement = 0.75f;
    sub->displacementValidity = Interval(0, 100);
    auto* map = new LoggedTexmap("displace");
    map->SetMono(0.5f);
    map->validity = Interval(0, 50);
    TestShadeContext sc;
    struct Case {
        const char* name;
        // The amount is a percentage: 100 leaves the map's value as it is.
        int subOn, mapOn, amount;
        float displacement;
        Interval validity;
    };
    // At 200 % the map's 0.5 becomes 0.5 * 200 / 100 = 1.0. The sub-material's 0.75 is not added
    // to it, as that would give 1.75. An amount of 0 counts as no map, so the value and the
    // validity both come from the sub-material.
    const Case cases[] = {
        {"neither", 0, 0, 100, 0.0f, FOREVER},
        {"sub-material", 1, 0, 100, 0.75f, Interval(0, 100)},
        {"map at 200 %", 1, 1, 200, 1.0f, Interval(0, 50)},
        {"map of amount 0 leaves it to the sub-material", 1, 1, 0, 0.75f, Interval(0, 100)},
    };
    mtl->SetSubMaterial(sub, 0);
    mtl->SetDisplaceMap(map, 0);
    for (const Case& c : cases) {
        // The switches are set in each round, after the assignments above, because assigning a map
        // or a sub-material turns its own switch on.
        mtl->SetSubMaterialOn(c.subOn, 0);
        mtl->SetDisplaceMapOn(c.mapOn, 0);
        Base()->SetValue(ou_displace_map_amt, 0, c.amount);
        Update();
        EXPECT_FLOAT_EQ(mtl->EvalDisplacement(sc), c.displacement) << c.name;
        EXPECT_EQ(mtl->DisplacementValidity(0), c.validity) << c.name;
    }
}

TEST_F(MtlFixture, TheEditorDialogHasBothRolloutsAndTheAbout) {
    TestMtlEditor editor;
    ParamDlg* dlg = mtl->CreateParamDlg(editor.GetHWnd(), editor.Params());
    auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(dlg);
    // A fatal check, since the lines below call through the pointer. The count is fatal for the
    // same reason: both maps are dereferenced.
    ASSERT_NE(autoDlg, nullptr);
    ASSERT_EQ(autoDlg->NumMaps(), 2);
    EXPECT_EQ(autoDlg->GetMap(0)->GetParamBlock(), Base());
    EXPECT_EQ(autoDlg->GetMap(1)->GetParamBlock(), GI());
    IRollupWindow* rollup = editor.Params()->GetMtlEditorRollup();
    EXPECT_TRUE(rollup->IsPanelOpen(0));
    EXPECT_FALSE(rollup->IsPanelOpen(1)) << "the GI rollout starts closed";
    std::vector<std::string> record = EngineRecord();
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(record.empty());
    // Looks at the last entry, so adding the about text has to stay the final recorded call when
    // the dialog is created.
    EXPECT_EQ(record.back(),
              "AddMeditAbout(Ostrel Utility 1.0, Nov 17 2006, host 0x23281500, Ostrel t/q utility "
              "material)");
    // Done while the editor that owns the parent window is still alive; it goes at the end of the
    // scope.
    dlg->DeleteThis();
}

// A map that copies itself, so that a clone can be told from its original.
TEST_F(MtlFixture, AClonesKeepsBlocksAndMapsButHasItsOwnHookAndClient) {
    // One plain value and one map go into each of the two blocks, so a block left out of the clone
    // shows up below.
    mtl->SetColor(Color(0.2f, 0.4f, 0.6f), 0);
    GI()->SetValue(gi_rcv_view_rate, 0, 40);
    auto* map = new LoggedTexmap("colour", AColor(1.0f, 0.0f, 0.0f, 1.0f));
    mtl->SetColorMap(map, 0);
    auto* rcv = new LoggedTexmap("receive");
    mtl->SetGIRcvMultMap(rcv, 0);
    Update();
    // The remap directory remembers what was cloned in this operation, so a target referenced from
    // several places gets one clone.
    DefaultRemapDir remap;
    auto* copy = static_cast<OUtilityMtl*>(mtl->Clone(remap));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetColor(0), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(copy->GetGIRcvViewRate(0), 40);
    EXPECT_EQ(copy->GetColorMapOn(0), 1);
    // With a shared block, an edit of the copy would change the original as well.
    EXPECT_NE(copy->pblock, mtl->pblock);
    EXPECT_NE(copy->giBlock, mtl->giBlock);
    Texmap* copied = copy->GetColorMap(0);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, map) << "the map is cloned through the remap";
    EXPECT_EQ(static_cast<LoggedTexmap*>(copied)->color, map->color);
    EXPECT_EQ(copy->GetReference(kColorMapRef), copied);
    // Fatal, because a null map would also differ from rcv and let the next check pass for the
    // wrong reason.
    ASSERT_NE(copy->GetGIRcvMultMap(0), nullptr);
    EXPECT_NE(copy->GetGIRcvMultMap(0), rcv);
    EXPECT_NE(copy->hook, nullptr);
    EXPECT_NE(copy->hook, mtl->hook) << "the hook is not cloned";
    // A material gives its client back when it is deleted, so a client shared by both would be
    // given back twice.
    EXPECT_NE(copy->lumaClient, nullptr);
    EXPECT_NE(copy->lumaClient, mtl->lumaClient);
    // The original was updated just before cloning. The copy must not inherit that validity, or
    // its first update could skip reading its own parameters.
    EXPECT_TRUE(copy->ivalid.Empty());
    // The copy goes first, to show that deleting it takes nothing from the original.
    copy->DeleteMe();
    EXPECT_EQ(mtl->GetColorMap(0), map) << "the original keeps its own";
}

// The hook and the lighting client.

// The live counts are the process's; each test counts from what lived before it.
class EngineLinks : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        // Read after the base set-up, so what exists by then is not counted as made by the test.
        before = LiveLumaClients();
    }
    // A balance, not a total: releasing one client and fetching another leaves it at 1.
    int Made() { return LiveLumaClients() - before; }
    int before = 0;
};

TEST_F(EngineLinks, ConstructionFetchesAClientThatEveryDeletionGivesBack) {
    OUtilityMtl* a = NewMtl();
    ASSERT_NE(a->hook, nullptr);
    ASSERT_NE(a->lumaClient, nullptr);
    EXPECT_EQ(EngineRecord(), (Calls{"CreateLumaClient(2)"}));
    // Kept because the material is gone when the log is checked. Its address is turned into text
    // and never dereferenced.
    OstrelLumaClient* client = a->lumaClient;
    EXPECT_EQ(Made(), 1);
    a->DeleteMe(); // the host drops the references first, the hook among them
    EXPECT_EQ(Made(), 0);
    EXPECT_EQ(EngineRecord().back(), "ReleaseLumaClient(" + Ptr(client) + ")");
    OUtilityMtl* b = NewMtl();
    // A plain delete skips the dropping of references, so the destructor has to give the client
    // back itself. After DeleteMe it has to find that already done.
    delete b; // the destructor alone
    EXPECT_EQ(Made(), 0);
}

TEST_F(EngineLinks, ResetGivesTheClientBackAndFetchesANewOneThroughANewHook) {
    OUtilityMtl* m = NewMtl();
    OstrelLumaClient* first = m->lumaClient;
    // Black, so that the default white expected below shows that Reset ran.
    m->SetColor(Color(0, 0, 0), 0);
    m->Reset();
    EXPECT_NE(m->hook, nullptr);
    EXPECT_EQ(m->GetColor(0), Color(1, 1, 1)) << "the blocks are back to their defaults";
    EXPECT_TRUE(m->ivalid.Empty());
    Calls record = EngineRecord();
    // Stepping back two entries is valid only if the log has that many; construction logs one, and
    // Reset has to add the release and the new fetch. The old client goes back before the new one
    // is fetched.
    Calls tail(record.end() - 2, record.end());
    EXPECT_EQ(tail, (Calls{"ReleaseLumaClient(" + Ptr(first) + ")", "CreateLumaClient(2)"}));
    EXPECT_EQ(Made(), 1);
    m->DeleteMe();
}

TEST_F(EngineLinks, ClearingTheHookGivesTheClientBackAndTheNextUpdateFetchesNothing) {
    OUtilityMtl* m = NewMtl();
    OstrelLumaClient* client = m->lumaClient;
    // Taking the hook away through the reference system has to release the client at once, since
    // the way to the server leads through the hook.
    m->ReplaceReference(kHookRef, nullptr);
    EXPECT_EQ(m->hook, nullptr);
    EXPECT_EQ(m->lumaClient, nullptr);
    EXPECT_EQ(EngineRecord().back(), "ReleaseLumaClient(" + Ptr(client) + ")");
    EXPECT_EQ(Made(), 0);
    // A whole render cycle without a hook: none of these calls may fault or quietly fetch a
    // client.
    Interval valid = FOREVER;
    m->Update(0, valid);
    m->RenderBegin(0);
    m->SetupPhotonShader();
    m->RenderEnd(0);
    EXPECT_EQ(m->lumaClient, nullptr);
    m->Reset(); // a hook again, and a client through it
    EXPECT_NE(m->lumaClient, nullptr);
    m->DeleteMe();
    EXPECT_EQ(Made(), 0);
}

// Every link from the hook to a client missing in turn: nothing is called through what is not
// there and a client is released only through the server it came from.
TEST_F(EngineLinks, AMissingLinkFaultsNowhere) {
    struct Case {
        const char* name;
        std::function<void(EngineSettings&)> take;
    };
    const Case cases[] = {
        {"no management", [](EngineSettings& s) { s.hooksHaveManagement = 0; }},
        {"no lighting server", [](EngineSettings& s) { s.hasLumaServer = 0; }},
        {"no clients left", [](EngineSettings& s) { s.lumaClientsLeft = 0; }},
        {"no render options", [](EngineSettings& s) { s.hasRenderOptions = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the link removed in the previous round, so that one is missing at a time. The
        // setting is changed before the material is made, because construction already fetches a
        // client.
        ResetEngine();
        c.take(Settings());
        OUtilityMtl* m = NewMtl();
        Interval valid = FOREVER;
        m->Update(0, valid);
        m->RenderBegin(0);
        m->SetupPhotonShader();
        // Reset falls between RenderBegin and RenderEnd on purpose, so RenderEnd has to cope with
        // a hook and a client replaced during the render.
        m->Reset();
        m->RenderEnd(0);
        // Whichever link is missing, the pointer and the live count have to agree: no client
        // without a pointer to it, and no pointer to a released client.
        EXPECT_EQ(Made(), m->lumaClient ? 1 : 0);
        m->DeleteMe();
        EXPECT_EQ(Made(), 0);
    }
    // A client made while the server was there, given back after it went: it is only dropped.
    ResetEngine();
    OUtilityMtl* m = NewMtl();
    Settings().hasLumaServer = 0;
    m->Reset();
    EXPECT_EQ(m->lumaClient, nullptr);
    // Searches the whole log, since a release at any point would have gone to a server that no
    // longer exists.
    for (const std::string& line : EngineRecord())
        EXPECT_EQ(line.find("ReleaseLumaClient"), std::string::npos) << line;
    m->DeleteMe();
    // Puts the server back, so that later tests do not start without it.
    ResetEngine();
}

TEST_F(MtlFixture, NoChunkOfItsOwnIsSaved) {
    mtl->SetName("GI wrapper");
    ChunkWriter w;
    // An outer chunk to hold what Save writes, so that the reader can open it and walk through the
    // children.
    w.BeginChunk(0x4000);
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    w.EndChunk();
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    std::vector<USHORT> ids;
    // OpenChunk stops returning IO_OK after the last child, which ends the loop. Each child is
    // closed before the next is opened, or the reader would go down into it.
    while (r.OpenChunk() == IO_OK) {
        ids.push_back(r.CurChunkID());
        r.CloseChunk();
    }
    // The parameter blocks are references, which the host saves as objects of their own, so their
    // values do not belong here.
    EXPECT_EQ(ids, (std::vector<USHORT>{MTLBASE_NAME_CHUNK, MTLBASE_GBUFID_CHUNK}))
        << "only the host's own material data";
}

} // namespace
