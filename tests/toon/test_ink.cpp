// The ink test of an engine sample: the mask from the standard or the toggle switches, the query
// the engine gets (start values, width, quality, biases with and without overloads), what an ink
// sample shows (the ink colour or a debug colour by priority), and when no ink is asked for.
#include <cstring>
#include <functional>
#include "fixtures.h"

namespace {

using namespace ostrel_testing;

// An engine sample that the scene answers with an ink edge of the given kinds (0: no edge).
class InkTest : public ToonFixture {
protected:
    void SetUp() override {
        ToonFixture::SetUp();
        SetTraceFunction([this](const TestRay& r, TestHit& h) {
            if (r.kind != OSTREL_RAY_INK) return false;
            seenOutput = r.sc->out.c;
            h.id = ULONG(edge);
            return edge != 0;
        });
    }
    // Shades one engine sample after an update and answers its colour.
    Color Shade() {
        Update();
        ScopedContext sc;
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        mtl->Shade(*sc);
        transparency = sc->out.t;
        return sc->out.c;
    }
    // The ink queries the engine was asked, as its record notes them.
    std::vector<std::string> Queries() {
        std::vector<std::string> out;
        for (const std::string& line : CallLog(mtl->inkClient))
            if (line.rfind("TraceInkEdge", 0) == 0) out.push_back(line);
        return out;
    }
    std::string LastQuery() {
        std::vector<std::string> q = Queries();
        return q.empty() ? "(none)" : q.back();
    }

    int edge = 0x8;
    Color seenOutput{-1.0f, -1.0f, -1.0f};
    Color transparency;
};

TEST(ToonInkQuery, StartsWithTheEnginesStartValues) {
    OstrelInkQuery q{9.0f, 9, 9, 9, 9.0f, 9.0f, 9.0f, 9.0f, 9};
    InitInkQuery(q);
    EXPECT_FLOAT_EQ(q.width, 2.5f);
    EXPECT_EQ(q.quality, 1);
    EXPECT_EQ(q.edge, 0);
    EXPECT_EQ(q.mask, 0xF069);
    EXPECT_FLOAT_EQ(q.foreignOverlapBias, 20.0f);
    EXPECT_FLOAT_EQ(q.foreignUnderlapBias, 2.0f);
    EXPECT_FLOAT_EQ(q.selfOverlapBias, 2.0f);
    EXPECT_FLOAT_EQ(q.selfUnderlapBias, 5.0f);
    EXPECT_EQ(q.on, 1);
}

// With "Ink Toggles On" off the four standard switches give the mask.
TEST_F(InkTest, TheStandardSwitchesGiveTheirKinds) {
    struct Case {
        bool matID, smoothing, outline, overlap;
        int mask;
    };
    const Case cases[] = {
        {true, true, true, true, 0xF069}, {false, false, true, false, 0xF001}, {false, false, false, true, 0x8},
        {false, true, false, false, 0x20}, {true, false, false, false, 0x40},  {false, false, false, false, 0},
    };
    // Toggles that would say otherwise are not read.
    Advanced()->SetValue(otoon_adv_foreign1_underlap_on, 0, 1);
    for (const Case& c : cases) {
        Ink()->SetValue(otoon_matid_ink_on, 0, c.matID);
        Ink()->SetValue(otoon_smoothing_ink_on, 0, c.smoothing);
        Ink()->SetValue(otoon_outline_ink_on, 0, c.outline);
        Ink()->SetValue(otoon_overlap_ink_on, 0, c.overlap);
        Update();
        EXPECT_EQ(InkMask(mtl->params), c.mask) << std::hex << c.mask;
    }
}

// With "Ink Toggles On" each advanced switch adds its bit, and the standard ones are not read.
TEST_F(InkTest, EachToggleGivesItsBit) {
    const std::pair<ParamID, int> toggles[] = {
        {otoon_adv_background_on, 0x1},         {otoon_adv_matid_thick_on, 0x2},
        {otoon_adv_self_overlap_on, 0x8},       {otoon_adv_self_underlap_on, 0x10},
        {otoon_adv_smoothing_thin_on, 0x20},    {otoon_adv_matid_thin_on, 0x40},
        {otoon_adv_smoothing_thick_on, 0x80},   {otoon_adv_foreign1_underlap_on, 0x100},
        {otoon_adv_foreign2_underlap_on, 0x200}, {otoon_adv_foreign3_underlap_on, 0x400},
        {otoon_adv_foreign4_underlap_on, 0x800}, {otoon_adv_foreign1_overlap_on, 0x1000},
        {otoon_adv_foreign2_overlap_on, 0x2000}, {otoon_adv_foreign3_overlap_on, 0x4000},
        {otoon_adv_foreign4_overlap_on, 0x8000},
    };
    Advanced()->SetValue(otoon_adv_ink_toggles_on, 0, 1);
    Update();
    EXPECT_EQ(InkMask(mtl->params), 0xF069) << "the toggles' defaults";
    for (auto [id, bit] : toggles)
        Advanced()->SetValue(id, 0, 0);
    Update();
    EXPECT_EQ(InkMask(mtl->params), 0) << "the standard switches are all on, and not read";
    for (auto [id, bit] : toggles) {
        Advanced()->SetValue(id, 0, 1);
        Update();
        EXPECT_EQ(InkMask(mtl->params), bit) << id;
        Advanced()->SetValue(id, 0, 0);
    }
}

TEST_F(InkTest, TheQueryCarriesTheInkSettingsAndTheBiasOverloads) {
    Shade();
    EXPECT_EQ(LastQuery(), "TraceInkEdge(2.5, 1, 0, 61545, 10, 2, 10, 5, 1)")
        << "the overlap bias for both overlaps, the underlaps as they start";
    Ink()->SetValue(otoon_ink_quality, 0, 5);
    Ink()->SetValue(otoon_ink_overlap_bias, 0, 6.0f);
    Ink()->SetValue(otoon_overlap_ink_on, 0, 0);
    Advanced()->SetValue(otoon_adv_self_overlap_bias, 0, 1.0f);
    Advanced()->SetValue(otoon_adv_self_underlap_bias, 0, 2.0f);
    Advanced()->SetValue(otoon_adv_foreign_overlap_bias, 0, 3.0f);
    Advanced()->SetValue(otoon_adv_foreign_underlap_bias, 0, 4.0f);
    Shade();
    EXPECT_EQ(LastQuery(), "TraceInkEdge(2.5, 5, 0, 61537, 6, 2, 6, 5, 1)") << "overloads off";
    Advanced()->SetValue(otoon_adv_bias_overload_on, 0, 1);
    Shade();
    EXPECT_EQ(LastQuery(), "TraceInkEdge(2.5, 5, 0, 61537, 3, 4, 1, 2, 1)") << "overloads on";
}

// The width runs from the maximum at a map value of 0 to the minimum at 1; without the map, or
// with its switch off, it is the minimum.
TEST_F(InkTest, TheWidthMapMovesTheWidthFromMaximumToMinimum) {
    auto* map = new ToonTestMap;
    mtl->SetSubTexmap(sub_ink_width, map);
    struct Case {
        int on;
        float value;
        const char* width;
    };
    const Case cases[] = {{1, 1.0f, "2.5"}, {1, 0.0f, "5"}, {1, 0.25f, "4.375"}, {0, 0.0f, "2.5"}};
    for (const Case& c : cases) {
        Ink()->SetValue(otoon_ink_width_mapon, 0, c.on);
        map->SetMono(c.value);
        Shade();
        EXPECT_EQ(LastQuery().substr(0, 13 + strlen(c.width)), std::string("TraceInkEdge(") + c.width)
            << c.on << " " << c.value;
    }
    mtl->SetSubTexmap(sub_ink_width, nullptr);
    Ink()->SetValue(otoon_ink_width_mapon, 0, 1);
    Shade();
    EXPECT_EQ(LastQuery().substr(0, 16), "TraceInkEdge(2.5") << "the switch on but no map";
}

TEST_F(InkTest, AnInkSampleTakesTheInkColourOpaque) {
    Ink()->SetValue(otoon_ink_color, 0, Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(Shade(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(transparency, Color(0, 0, 0));
    EXPECT_EQ(seenOutput, Color(1, 1, 1)) << "the output is white while the engine looks";
    // The ink colour map, half way.
    mtl->SetSubTexmap(sub_ink_color, new ToonTestMap(AColor(1.0f, 1.0f, 0.0f, 0.25f)));
    Ink()->SetValue(otoon_ink_color_mapamt, 0, 50.0f);
    EXPECT_TRUE(Near(Color(0.6f, 0.7f, 0.3f), Shade()));
    Ink()->SetValue(otoon_ink_color_mapamt, 0, 0.0f);
    EXPECT_EQ(Shade(), Color(0.2f, 0.4f, 0.6f)) << "amount 0 leaves the map out";
}

// Debug colours only with both "Ink Toggles On" and "Use Debug Colors On".
TEST_F(InkTest, DebugColoursNeedTheTogglesAndTheDebugSwitch) {
    edge = 0x8;
    struct Case {
        int toggles, debug;
        Color shown;
    };
    const Case cases[] = {{0, 1, Color(0, 0, 0)}, {1, 0, Color(0, 0, 0)}, {1, 1, Color(1, 1, 0)}, {0, 0, Color(0, 0, 0)}};
    for (const Case& c : cases) {
        Advanced()->SetValue(otoon_adv_ink_toggles_on, 0, c.toggles);
        Advanced()->SetValue(otoon_adv_use_debug_colors_on, 0, c.debug);
        EXPECT_EQ(Shade(), c.shown) << c.toggles << c.debug;
    }
}

// The first kind of the edge in priority order names the colour; no kind, the lit default.
TEST_F(ToonFixture, TheDebugColourGoesByPriority) {
    Update();
    const ToonParams& p = mtl->params;
    struct Case {
        int edge;
        ParamID colour; // -1: no kind
    };
    const Case cases[] = {
        {0x1 | 0x8000, otoon_adv_background_col},
        {0x1000 | 0x100, otoon_adv_foreign1_overlap_col},
        {0x8000 | 0x100, otoon_adv_foreign4_overlap_col},
        {0x100 | 0x8, otoon_adv_foreign1_underlap_col},
        {0x800 | 0x8, otoon_adv_foreign4_underlap_col},
        {0x8 | 0x10, otoon_adv_self_overlap_col},
        {0x10 | 0x20, otoon_adv_self_underlap_col},
        {0x20 | 0x40, otoon_adv_smoothing_thin_col},
        {0x40 | 0x80, otoon_adv_matid_thin_col},
        {0x80 | 0x2, otoon_adv_smoothing_thick_col},
        {0x2, otoon_adv_matid_thick_col},
        {0x2000, otoon_adv_foreign2_overlap_col},
        {0x4000, otoon_adv_foreign3_overlap_col},
        {0x200, otoon_adv_foreign2_underlap_col},
        {0x400, otoon_adv_foreign3_underlap_col},
        {0x4 | 0x10000, -1},
        {0, -1},
    };
    for (const Case& c : cases) {
        const Color want = c.colour < 0 ? Color(0.439216f, 0.858824f, 0.858824f) : p.DebugColor(c.colour);
        EXPECT_EQ(mtl->EdgeDebugColor(c.edge), want) << std::hex << c.edge;
    }
    EXPECT_EQ(mtl->EdgeDebugColor(0x1 | 0x8000), Color(0.5f, 0.25f, 0.0f));
}

// No ink is asked for, the samples are painted: ink off, an empty mask, no ink client, a
// host context.
TEST_F(InkTest, WithoutInkTheSampleIsPainted) {
    const Color red(1.0f, 0.0f, 0.0f);
    Ink()->SetValue(otoon_ink_color, 0, red);
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintBackground));
    EXPECT_EQ(Shade(), red) << "inked";
    ASSERT_EQ(Queries().size(), 1u);
    struct Case {
        const char* name;
        std::function<void(InkTest&)> set, undo;
    };
    const Case cases[] = {
        {"ink off", [](InkTest& t) { t.Ink()->SetValue(otoon_ink_on, 0, 0); },
         [](InkTest& t) { t.Ink()->SetValue(otoon_ink_on, 0, 1); }},
        {"empty mask",
         [](InkTest& t) {
             for (ParamID id : {otoon_matid_ink_on, otoon_smoothing_ink_on, otoon_outline_ink_on, otoon_overlap_ink_on})
                 t.Ink()->SetValue(id, 0, 0);
         },
         [](InkTest& t) { t.Ink()->SetValue(otoon_outline_ink_on, 0, 1); }},
    };
    for (const Case& c : cases) {
        ClearCallLog(mtl->inkClient);
        c.set(*this);
        EXPECT_EQ(Shade(), Color(0, 0, 0)) << c.name << ": the background";
        EXPECT_TRUE(Queries().empty()) << c.name;
        c.undo(*this);
    }
    // A host context with the same scene: painted, the engine is not asked.
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintGooch));
    Update();
    ClearCallLog(mtl->inkClient);
    TestShadeContext host;
    mtl->Shade(host);
    EXPECT_TRUE(Queries().empty());
    EXPECT_NE(host.out.c, Color(0, 0, 0)) << "the Gooch paint";
    // No ink client: no hit.
    Settings().rayClientsLeft = 0;
    mtl->Reset();
    ASSERT_EQ(mtl->inkClient, nullptr);
    Ink()->SetValue(otoon_ink_color, 0, red);
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintBackground));
    EXPECT_EQ(Shade(), Color(0, 0, 0));
}

} // namespace
