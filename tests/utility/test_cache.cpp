// The cache: what Update reads and derives, in which order it updates the sub-objects, how its
// validity follows the parameters and the change messages; the requirement bits and mapping
// requests that the host gets from it.
#include <functional>
#include "fixtures.h"
#include "host/testing/animate.h"

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Calls;

TEST_F(MtlFixture, UpdateReadsEveryParameterWithAmountsAsFractions) {
    Base()->SetValue(ou_color_map_amt, 0, 40);
    Base()->SetValue(ou_trans_map_amt, 0, 250);
    Base()->SetValue(ou_bump_map_amt, 0, -75);
    Base()->SetValue(ou_displace_map_amt, 0, 5);
    Base()->SetValue(ou_bump_shadows_amt, 0, 2.5f);
    Base()->SetValue(ou_two_sided, 0, 1);
    GI()->SetValue(gi_gen_filter_map_amt, 0, 10);
    GI()->SetValue(gi_gen_mult, 0, 3.0f);
    GI()->SetValue(gi_gen_mult_map_amt, 0, 20);
    GI()->SetValue(gi_rcv_filter_map_amt, 0, 30);
    GI()->SetValue(gi_rcv_mult, 0, 0.5f);
    GI()->SetValue(gi_rcv_mult_map_amt, 0, 300);
    GI()->SetValue(gi_rcv_minshade, 0, 7);
    GI()->SetValue(gi_rcv_view_rate, 0, 90);
    GI()->SetValue(gi_rcv_sec_rate, 0, 11);
    GI()->SetValue(gi_rcv_filter_col, 0, Color(0.5f, 0.25f, 1.0f));
    Update();
    const OUtilityParams& p = mtl->params;
    struct Case {
        const char* name;
        float got, want;
    };
    const Case cases[] = {
        {"colour map amount", p.colorMapAmt, 0.4f},
        {"transparency amount", p.transMapAmt, 2.5f},
        {"bump amount", p.bumpMapAmt, -0.75f},
        {"displacement amount", p.displaceMapAmt, 0.05f},
        {"bump shadows", p.bumpShadowsAmt, 2.5f},
        {"two-sided", float(p.twoSided), 1.0f},
        {"generate filter amount", p.genFilterMapAmt, 0.1f},
        {"generate multiplier", p.genMult, 3.0f},
        {"generate mult amount", p.genMultMapAmt, 0.2f},
        {"receive filter amount", p.rcvFilterMapAmt, 0.3f},
        {"receive multiplier", p.rcvMult, 0.5f},
        {"receive mult amount", p.rcvMultMapAmt, 3.0f},
        {"minimum shade rate", float(p.minShade), 7.0f},
        {"view rate", float(p.viewRate), 90.0f},
        {"secondary rate", float(p.secRate), 11.0f},
        {"receive filter green", p.rcvFilterCol.g, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
    // The getters answer the amounts as fractions too.
    EXPECT_FLOAT_EQ(mtl->GetTransMapAmt(0), 2.5f);
    EXPECT_FLOAT_EQ(mtl->GetGIRcvMultMapAmt(0), 3.0f);
}

// One derived switch: the settings that turn it on and the member that says so.
struct SwitchCase {
    const char* name;
    std::function<void(OUtilityMtl*)> set;
    int OUtilityParams::*member;
    int on;
};

const SwitchCase kSwitches[] = {
    {"sub-material set, switch off",
     [](OUtilityMtl* m) {
         m->SetSubMaterial(new HostSubMtl, 0);
         m->SetSubMaterialOn(0, 0);
     },
     &OUtilityParams::subMtlActive, 0},
    {"sub-material set and on", [](OUtilityMtl* m) { m->SetSubMaterial(new HostSubMtl, 0); },
     &OUtilityParams::subMtlActive, 1},
    {"host sub-material is no engine material", [](OUtilityMtl* m) { m->SetSubMaterial(new HostSubMtl, 0); },
     &OUtilityParams::subMtlIsEngine, 0},
    {"engine sub-material", [](OUtilityMtl* m) { m->SetSubMaterial(new EngineDelegate, 0); },
     &OUtilityParams::subMtlIsEngine, 1},
    {"engine sub-material switched off",
     [](OUtilityMtl* m) {
         m->SetSubMaterial(new EngineDelegate, 0);
         m->SetSubMaterialOn(0, 0);
     },
     &OUtilityParams::subMtlIsEngine, 0},
    {"colour map", [](OUtilityMtl* m) { m->SetColorMap(new TestTexmap, 0); }, &OUtilityParams::colorMapActive,
     1},
    {"colour map of amount 0",
     [](OUtilityMtl* m) {
         m->SetColorMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_color_map_amt, 0, 0);
     },
     &OUtilityParams::colorMapActive, 0},
    {"colour map switched off",
     [](OUtilityMtl* m) {
         m->SetColorMap(new TestTexmap, 0);
         m->SetColorMapOn(0, 0);
     },
     &OUtilityParams::colorMapActive, 0},
    {"transparency map of amount 0",
     [](OUtilityMtl* m) {
         m->SetTransMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_trans_map_amt, 0, 0);
     },
     &OUtilityParams::transMapActive, 1},
    {"bump map", [](OUtilityMtl* m) { m->SetBumpMap(new TestTexmap, 0); }, &OUtilityParams::bumpActive, 1},
    {"bump map of amount 0",
     [](OUtilityMtl* m) {
         m->SetBumpMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_bump_map_amt, 0, 0);
     },
     &OUtilityParams::bumpActive, 0},
    {"bump shadows without bump", [](OUtilityMtl* m) { m->pblock->SetValue(ou_bump_shadows_on, 0, 1); },
     &OUtilityParams::bumpShadowsActive, 0},
    {"bump shadows",
     [](OUtilityMtl* m) {
         m->SetBumpMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_bump_shadows_on, 0, 1);
     },
     &OUtilityParams::bumpShadowsActive, 1},
    {"bump shadows of amount 0",
     [](OUtilityMtl* m) {
         m->SetBumpMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_bump_shadows_on, 0, 1);
         m->pblock->SetValue(ou_bump_shadows_amt, 0, 0.0f);
     },
     &OUtilityParams::bumpShadowsActive, 0},
    {"displacement map", [](OUtilityMtl* m) { m->SetDisplaceMap(new TestTexmap, 0); },
     &OUtilityParams::displaceActive, 1},
    {"displacement map of amount 0",
     [](OUtilityMtl* m) {
         m->SetDisplaceMap(new TestTexmap, 0);
         m->pblock->SetValue(ou_displace_map_amt, 0, 0);
     },
     &OUtilityParams::displaceActive, 0},
    {"generate material", [](OUtilityMtl* m) { m->SetGIGenMtl(new EngineDelegate, 0); },
     &OUtilityParams::genMtlActive, 1},
    {"generate material is an engine one", [](OUtilityMtl* m) { m->SetGIGenMtl(new EngineDelegate, 0); },
     &OUtilityParams::genMtlIsEngine, 1},
    {"generate material switched off",
     [](OUtilityMtl* m) {
         m->SetGIGenMtl(new EngineDelegate, 0);
         m->SetGIGenMtlOn(0, 0);
     },
     &OUtilityParams::genMtlActive, 0},
    {"generate filter map of amount 0",
     [](OUtilityMtl* m) {
         m->SetGIGenFilterMap(new TestTexmap, 0);
         m->giBlock->SetValue(gi_gen_filter_map_amt, 0, 0);
     },
     &OUtilityParams::genFilterMapActive, 1},
    {"generate mult map", [](OUtilityMtl* m) { m->SetGIGenMultMap(new TestTexmap, 0); },
     &OUtilityParams::genMultMapActive, 1},
    {"receive filter map switched off",
     [](OUtilityMtl* m) {
         m->SetGIRcvFilterMap(new TestTexmap, 0);
         m->SetGIRcvFilterMapOn(0, 0);
     },
     &OUtilityParams::rcvFilterMapActive, 0},
    {"receive mult map", [](OUtilityMtl* m) { m->SetGIRcvMultMap(new TestTexmap, 0); },
     &OUtilityParams::rcvMultMapActive, 1},
};

class DerivedSwitch : public MtlFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DerivedSwitch, FollowsItsSettings) {
    GetParam().set(mtl);
    Update();
    EXPECT_EQ(mtl->params.*GetParam().member, GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Cache, DerivedSwitch, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(MtlFixture, UpdateUpdatesEachActiveSubObjectInItsReadOrder) {
    mtl->SetGIRcvMultMap(new LoggedTexmap("rcv mult"), 0);
    mtl->SetGIRcvFilterMap(new LoggedTexmap("rcv filter"), 0);
    mtl->SetGIGenMultMap(new LoggedTexmap("gen mult"), 0);
    mtl->SetGIGenFilterMap(new LoggedTexmap("gen filter"), 0);
    mtl->SetGIGenMtl(new EngineDelegate("gen mtl"), 0);
    mtl->SetDisplaceMap(new LoggedTexmap("displace"), 0);
    mtl->SetBumpMap(new LoggedTexmap("bump"), 0);
    mtl->SetTransMap(new LoggedTexmap("trans"), 0);
    mtl->SetColorMap(new LoggedTexmap("colour"), 0);
    mtl->SetSubMaterial(new HostSubMtl("sub"), 0);
    Update();
    EXPECT_EQ(UpdateLog(), (Calls{"sub", "colour", "trans", "bump", "displace", "gen mtl", "gen filter",
                                  "gen mult", "rcv filter", "rcv mult"}));
    UpdateLog().clear();
    Update();
    EXPECT_TRUE(UpdateLog().empty()) << "a valid cache reads nothing again";
    // Inactive ones are left alone.
    Base()->SetValue(ou_color_map_amt, 0, 0);
    mtl->SetSubMaterialOn(0, 0);
    mtl->SetGIGenMtlOn(0, 0);
    mtl->SetGIRcvMultMapOn(0, 0);
    UpdateLog().clear();
    Update();
    EXPECT_EQ(UpdateLog(), (Calls{"trans", "bump", "displace", "gen filter", "gen mult", "rcv filter"}));
}

TEST_F(MtlFixture, ValidityFollowsTheMapsAndTheAnimationAndEveryChangeClearsIt) {
    EXPECT_EQ(Update(), FOREVER);
    EXPECT_EQ(mtl->Validity(0), FOREVER);
    auto* map = new LoggedTexmap("colour");
    map->validity = Interval(0, 10);
    mtl->SetColorMap(map, 0);
    EXPECT_TRUE(mtl->ivalid.Empty()) << "the change message clears the cache";
    EXPECT_EQ(Update(0), Interval(0, 10));
    EXPECT_EQ(mtl->Validity(0), Interval(0, 10));
    mtl->SetColorMapOn(0, 0);
    EXPECT_EQ(Update(0), FOREVER) << "an inactive map does not narrow it";
    AnimateOn();
    mtl->SetColor(Color(1, 0, 0), 1600);
    AnimateOff();
    Interval v = Update(800);
    EXPECT_TRUE(v.InInterval(800));
    EXPECT_FALSE(v.InInterval(0)) << "an animated colour narrows it";
    EXPECT_FALSE(v.InInterval(1600));
}

TEST_F(MtlFixture, UpdateFetchesAClientWhenNoneIsHeld) {
    OstrelLumaClient* held = mtl->lumaClient;
    Update();
    EXPECT_EQ(mtl->lumaClient, held) << "a held client is kept";
    mtl->hook->GetManagement()->GetLumaServer()->ReleaseLumaClient(mtl->lumaClient);
    mtl->lumaClient = nullptr;
    Update();
    EXPECT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(EngineRecord().back(), "CreateLumaClient(2)");
}

// Requirements: settings to the bits they give, each on a new material.
struct RequirementCase {
    const char* name;
    std::function<void(OUtilityMtl*)> set;
    ULONG bits;
};

LoggedTexmap* MapWith(ULONG requirements) {
    auto* m = new LoggedTexmap("map");
    m->requirements = requirements;
    return m;
}

const RequirementCase kRequirements[] = {
    {"new", [](OUtilityMtl*) {}, MTLREQ_PHONG},
    {"faceted", [](OUtilityMtl* m) { m->pblock->SetValue(ou_faceted, 0, 1); }, 0x1080000},
    {"two-sided and face map",
     [](OUtilityMtl* m) {
         m->pblock->SetValue(ou_two_sided, 0, 1);
         m->pblock->SetValue(ou_facemap, 0, 1);
     },
     0x400 | 0x1 | 0x20},
    {"transparency colour",
     [](OUtilityMtl* m) { m->pblock->SetValue(ou_trans_color, 0, Color(0.0f, 0.0f, 0.1f)); },
     0x400 | 0x800008},
    {"transparency colour summing to 0",
     [](OUtilityMtl* m) { m->pblock->SetValue(ou_trans_color, 0, Color(0.5f, -0.5f, 0.0f)); }, 0x400},
    {"transparency map of amount 0",
     [](OUtilityMtl* m) {
         m->SetTransMap(MapWith(0x2), 0);
         m->pblock->SetValue(ou_trans_map_amt, 0, 0);
     },
     0x400 | 0x800008 | 0x2},
    {"colour map switched off",
     [](OUtilityMtl* m) {
         m->SetColorMap(MapWith(0x2), 0);
         m->SetColorMapOn(0, 0);
     },
     0x400},
    {"colour map of amount 0",
     [](OUtilityMtl* m) {
         m->SetColorMap(MapWith(0x2), 0);
         m->pblock->SetValue(ou_color_map_amt, 0, 0);
     },
     0x400 | 0x2},
    {"bump map with channel 1", [](OUtilityMtl* m) { m->SetBumpMap(MapWith(MTLREQ_UV), 0); },
     0x400 | 0x10 | 0x100},
    {"bump map with channel 2", [](OUtilityMtl* m) { m->SetBumpMap(MapWith(MTLREQ_UV2), 0); },
     0x400 | 0x10000 | 0x20000},
    {"bump map of amount 0",
     [](OUtilityMtl* m) {
         m->SetBumpMap(MapWith(MTLREQ_UV), 0);
         m->pblock->SetValue(ou_bump_map_amt, 0, 0);
     },
     0x400 | 0x10 | 0x100},
    {"displacement map", [](OUtilityMtl* m) { m->SetDisplaceMap(MapWith(0x4), 0); }, 0x400 | 0x4 | 0x100000},
    {"the four GI maps",
     [](OUtilityMtl* m) {
         m->SetGIGenFilterMap(MapWith(0x1000), 0);
         m->SetGIGenMultMap(MapWith(0x2000), 0);
         m->SetGIRcvFilterMap(MapWith(0x4000), 0);
         m->SetGIRcvMultMap(MapWith(0x8000), 0);
     },
     0x400 | 0xF000},
    {"a GI map switched off",
     [](OUtilityMtl* m) {
         m->SetGIRcvMultMap(MapWith(0x8000), 0);
         m->SetGIRcvMultMapOn(0, 0);
     },
     0x400},
    {"sub-material",
     [](OUtilityMtl* m) {
         auto* s = new HostSubMtl;
         s->requirements = 0x200;
         m->SetSubMaterial(s, 0);
     },
     0x600},
    {"sub-material switched off",
     [](OUtilityMtl* m) {
         auto* s = new HostSubMtl;
         s->requirements = 0x200;
         m->SetSubMaterial(s, 0);
         m->SetSubMaterialOn(0, 0);
     },
     0x400},
    {"generate material",
     [](OUtilityMtl* m) {
         auto* s = new EngineDelegate;
         s->requirements = 0x40;
         m->SetGIGenMtl(s, 0);
     },
     0x440},
};

class Requirement : public MtlFixture, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(Requirement, IsTheBitsOfItsSettings) {
    GetParam().set(mtl);
    Update();
    EXPECT_EQ(mtl->Requirements(-1), GetParam().bits) << std::hex << mtl->Requirements(-1);
    EXPECT_EQ(mtl->OsRequirements(), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(Cache, Requirement, ::testing::ValuesIn(kRequirements),
                         [](const ::testing::TestParamInfo<RequirementCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(MtlFixture, MappingsComeFromTheSubMaterialThenEveryMapOnTheBumpMapWithTheBumpArray) {
    Calls asked;
    BitArray mapreq(4), bumpreq(4);
    auto* sub = new HostSubMtl("sub");
    sub->mappings = &asked;
    mtl->SetSubMaterial(sub, 0);
    const char* names[] = {"colour",     "trans",    "bump",       "displace",
                           "gen filter", "gen mult", "rcv filter", "rcv mult"};
    for (int i = 0; i < kNumSubMaps; ++i) {
        auto* m = new LoggedTexmap(names[i]);
        m->mappings = &asked;
        m->mapreqSeen = &mapreq;
        m->bumpreqSeen = &bumpreq;
        mtl->SetSubTexmap(i, m);
    }
    mtl->SetGIGenMultMapOn(0, 0);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_EQ(asked, (Calls{"sub", "colour(map, bump)", "trans(map, bump)", "bump(bump, bump)",
                            "displace(map, bump)", "gen filter(map, bump)", "rcv filter(map, bump)",
                            "rcv mult(map, bump)"}));
    asked.clear();
    mtl->SetSubMaterialOn(0, 0);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_EQ(asked.size(), 7u) << "the switched-off sub-material is not asked";
}

} // namespace
