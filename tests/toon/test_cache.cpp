// Update: every cached value, the map switches and amounts, the specular exponent, the sub-objects'
// updates and the validity; then the requirements, the mappings and the displacement.
#include <cmath>
#include <functional>
#include "fixtures.h"
#include "host/testing/animate.h"

namespace {

// Checks what the material derives from its parameter blocks: a test writes values into the blocks
// or hangs maps and a sub-material on the material, runs the fixture's update, then reads the
// result. Most results come from mtl->params, the cache the update fills, so a write that should
// count there must be followed by an update before the check. The later tests go on to the answers
// built from those settings: validity, requirement bits, mapping channels and displacement. Test
// maps and sub-materials carry preset intervals, bits and channels, and count their updates, so
// their share in an answer can be told apart.
typedef ToonParams P;

// Each cached value set to one that no default has, then read back from the cache.
TEST_F(ToonFixture, UpdateCachesEveryParameterTheShadingReads) {
    // The block and id say where a value goes in, and the member pointer says which cached field
    // it must come out of. One row thus drives both the write and the check.
    struct IntRow {
        ToonBlockID block;
        ParamID id;
        int value;
        int P::*member;
    };
    // A row's value must differ from the default, or it would pass even if the update never copied
    // it. Two-sided, for instance, is on in a new material, so its row uses 0.
    const IntRow ints[] = {
        {shader_params, otoon_twosided_on, 0, &P::twoSided},
        {shader_params, otoon_facemap_on, 1, &P::faceMap},
        {shader_params, otoon_faceted_on, 1, &P::faceted},
        {shader_params, otoon_fog_bg, 1, &P::fogBG},
        {shader_params, otoon_opaque_alpha_on, 1, &P::opaqueAlpha},
        {paint_params, otoon_gooch_allow_shadow, 1, &P::receiveShadows},
        {paint_params, otoon_gooch_blend_shadow, 1, &P::blendShadows},
        {paint_params, otoon_paint_type, 3, &P::paintType},
        {paint_params, otoon_paint_lock_on, 0, &P::paintLock},
        {paint_params, otoon_paint_levels, 7, &P::paintLevels},
        {paint_params, otoon_paint_spec_color_on, 1, &P::specColorOn},
        {ink_params, otoon_ink_quality, 5, &P::inkQuality},
        {ink_params, otoon_ink_on, 0, &P::inkOn},
        {advanced_params, otoon_adv_bias_overload_on, 1, &P::biasOverloadOn},
        {advanced_params, otoon_adv_ink_toggles_on, 1, &P::inkTogglesOn},
    };
    struct FloatRow {
        ToonBlockID block;
        ParamID id;
        float value;
        float P::*member;
    };
    // These amounts are cached in the units they are set in: 40 for the ink colour map stays 40 in
    // inkColorMapAmt. The entries in params.maps are different and hold fractions.
    const FloatRow floats[] = {
        {paint_params, otoon_gooch_b, 0.3f, &P::goochB},
        {paint_params, otoon_gooch_y, 0.4f, &P::goochY},
        {paint_params, otoon_paint_shade_amt, 35.0f, &P::shadeAmount},
        {paint_params, otoon_paint_spec_gloss, 20.0f, &P::specGloss},
        {ink_params, otoon_ink_min_width, 1.5f, &P::inkMinWidth},
        {ink_params, otoon_ink_max_width, 7.5f, &P::inkMaxWidth},
        {ink_params, otoon_ink_overlap_bias, 3.0f, &P::inkOverlapBias},
        {ink_params, otoon_ink_color_mapamt, 40.0f, &P::inkColorMapAmt},
        {advanced_params, otoon_adv_self_overlap_bias, 1.0f, &P::selfOverlapBias},
        {advanced_params, otoon_adv_self_underlap_bias, 2.0f, &P::selfUnderlapBias},
        {advanced_params, otoon_adv_foreign_overlap_bias, 3.0f, &P::foreignOverlapBias},
        {advanced_params, otoon_adv_foreign_underlap_bias, 4.0f, &P::foreignUnderlapBias},
    };
    // A pointer to member is tied to the field's type, so ints, floats and colours need a row type
    // of their own.
    struct ColorRow {
        ToonBlockID block;
        ParamID id;
        Color value;
        Color P::*member;
    };
    const ColorRow colors[] = {
        {paint_params, otoon_paint_lit_color, Color(0.1f, 0.2f, 0.3f), &P::litColor},
        {paint_params, otoon_paint_shad_color, Color(0.4f, 0.5f, 0.6f), &P::shadeColor},
        {paint_params, otoon_paint_spec_color, Color(0.7f, 0.8f, 0.9f), &P::specColor},
        {ink_params, otoon_ink_color, Color(0.3f, 0.2f, 0.1f), &P::inkColor},
    };
    for (const IntRow& r : ints)
        Block(r.block)->SetValue(r.id, 0, r.value);
    for (const FloatRow& r : floats)
        Block(r.block)->SetValue(r.id, 0, r.value);
    for (const ColorRow& r : colors)
        Block(r.block)->SetValue(r.id, 0, r.value);
    // The runs of switches and colours: each its own value.
    for (ParamID id = otoon_matid_ink_on; id <= otoon_overlap_ink_on; ++id)
        Ink()->SetValue(id, 0, (id - otoon_matid_ink_on) % 2);
    // The pattern repeats every three ids, so a cache that is off by one or two positions gives
    // wrong answers. Id 321 is set to 1 and 322 to 0.
    for (ParamID id = otoon_adv_self_overlap_on; id <= otoon_adv_use_debug_colors_on; ++id)
        Advanced()->SetValue(id, 0, id % 3 == 0 ? 1 : 0);
    // Red carries the id, so neighbouring colours differ by 0.01 and a shifted lookup shows. An id
    // of 330 would give a red of 0.3.
    for (ParamID id = otoon_adv_self_overlap_col; id <= otoon_adv_background_col; ++id)
        Advanced()->SetValue(id, 0, Color(float(id - 300) / 100.0f, 0.5f, 0.25f));
    // One update serves all the writes above, so a value that overwrites another's field is caught
    // as well.
    Update();

    const P& p = mtl->params;
    for (const IntRow& r : ints)
        EXPECT_EQ(p.*r.member, r.value) << r.id;
    for (const FloatRow& r : floats)
        EXPECT_FLOAT_EQ(p.*r.member, r.value) << r.id;
    for (const ColorRow& r : colors)
        EXPECT_EQ(p.*r.member, r.value) << r.id;
    for (ParamID id = otoon_matid_ink_on; id <= otoon_overlap_ink_on; ++id)
        EXPECT_EQ(p.StandardInkOn(id), (id - otoon_matid_ink_on) % 2) << id;
    // ToggleOn takes the parameter id itself, not an offset into the run, as StandardInkOn and
    // DebugColor do.
    for (ParamID id = otoon_adv_self_overlap_on; id <= otoon_adv_use_debug_colors_on; ++id)
        EXPECT_EQ(p.ToggleOn(id), id % 3 == 0 ? 1 : 0) << id;
    EXPECT_EQ(p.UseDebugColors(), 0) << "322 is no multiple of 3";
    for (ParamID id = otoon_adv_self_overlap_col; id <= otoon_adv_background_col; ++id)
        EXPECT_EQ(p.DebugColor(id), Color(float(id - 300) / 100.0f, 0.5f, 0.25f)) << id;
}

TEST_F(ToonFixture, EachMapsSwitchAndAmountAreCachedAsAFraction) {
    for (int i = 0; i < kNumSubMaps; ++i) {
        const ToonMapSlot& s = kToonMapSlots[i];
        Block(s.block)->SetValue(s.on, 0, i % 2);
        // A negative amount id marks a slot without an amount parameter, so there is nothing to
        // write. For i = 3 the switch is set to 1 and the amount to 30, which must be cached as
        // 0.3.
        if (s.amount >= 0) Block(s.block)->SetValue(s.amount, 0, 10.0f * float(i));
    }
    Update();
    for (int i = 0; i < kNumSubMaps; ++i) {
        EXPECT_EQ(mtl->params.maps[i].on, i % 2) << i;
        EXPECT_FLOAT_EQ(mtl->params.maps[i].amount, i == 0 ? 1.0f : 0.1f * float(i))
            << i << ": the width map has no amount and counts in full";
    }
}

// 2^(gloss / 10), made again by every update even while the cache holds.
TEST_F(ToonFixture, TheSpecularExponentFollowsTheCachedGloss) {
    Update();
    // The gloss of 50 comes from the new material's own default: 2^(50 / 10) = 2^5 = 32.
    EXPECT_FLOAT_EQ(mtl->params.specExponent, 32.0f) << "gloss 50";
    // Written straight into the cache, past the paint block, which still holds 50. An exponent of
    // 2^1 = 2 can then come only from the cached gloss; a fresh read of the block would give 32
    // again. Zeroing the exponent rules out a leftover value.
    mtl->params.specGloss = 10.0f;
    mtl->params.specExponent = 0.0f;
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    EXPECT_FLOAT_EQ(mtl->params.specExponent, 2.0f);
    // This write goes through the block, so the next update has to drop the cached 10 and read 0,
    // giving 2^0 = 1.
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 0.0f);
    Update();
    EXPECT_FLOAT_EQ(mtl->params.specExponent, 1.0f);
}

TEST_F(ToonFixture, TheSubMaterialAndEverySetMapAreUpdated) {
    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    ToonTestMap* maps[kNumSubMaps];
    for (int i = 0; i < kNumSubMaps; ++i) {
        maps[i] = new ToonTestMap;
        mtl->SetSubTexmap(i, maps[i]);
    }
    // A switched-off map is still updated while it is set.
    Paint()->SetValue(otoon_paint_spec_color_mapon, 0, 0);
    // A time other than 0 lets lastUpdate show that the caller's time is handed on to the maps.
    Update(30);
    EXPECT_EQ(sub->updates, 1);
    for (int i = 0; i < kNumSubMaps; ++i) {
        EXPECT_EQ(maps[i]->updates, 1) << i;
        EXPECT_EQ(maps[i]->lastUpdate, 30) << i;
    }
    // The same time lies inside the interval the first update left, so the sub-material is not
    // updated a second time.
    Update(30);
    EXPECT_EQ(sub->updates, 1) << "the cache holds";
}

TEST_F(ToonFixture, TheValidityIsWhereEveryValueAndSubObjectHolds) {
    // While animating is on, a value set at a time other than 0 becomes a key instead of replacing
    // the constant. The mode belongs to the host, so it has to be switched off again before other
    // values are set.
    AnimateOn();
    Paint()->SetValue(otoon_gooch_b, 100, 0.5f);
    AnimateOff();
    Interval at50 = Update(50);
    EXPECT_FALSE(at50 == FOREVER);
    EXPECT_TRUE(at50.InInterval(50));
    // 0.3 is neither the 0.5 keyed at 100 nor the default, so the cached value was evaluated at
    // time 50.
    EXPECT_FLOAT_EQ(mtl->params.goochB, 0.3f);

    // Still values: FOREVER, narrowed by a set map and by the sub-material.
    mtl->DeleteMe();
    // A new material is needed because the old one keeps its animated value and could never answer
    // FOREVER.
    mtl = NewToon();
    EXPECT_TRUE(mtl->Validity(0) == FOREVER);
    auto* map = new ToonTestMap;
    map->validity = Interval(-10, 40);
    mtl->SetSubTexmap(sub_bump, map);
    EXPECT_TRUE(mtl->Validity(0) == Interval(-10, 40));
    auto* sub = new ToonSubMtl;
    sub->validity = Interval(0, 20);
    mtl->SetSubMtl(0, sub);
    // The intervals are intersected: [-10, 40] from the map and [0, 20] from the sub-material
    // leave [0, 20].
    EXPECT_TRUE(mtl->Validity(0) == Interval(0, 20));
}

// Requirements from a table of settings, against a new material's bits.
TEST_F(ToonFixture, RequirementsFollowTheSettings) {
    const ULONG kBase = 0x1 | 0x400; // 2-sided, smoothed
    // The setter receives the fixture, not a material, because mtl is replaced for every case
    // after the table is built.
    struct Case {
        const char* name;
        std::function<void(ToonFixture&)> set;
        ULONG bits;
    };
    // The map's switch is left alone, so these cases rely on a new material having its maps
    // switched on.
    auto map = [](ToonFixture& f, int i, ULONG req, float amount) {
        auto* m = new ToonTestMap;
        m->requirements = req;
        f.mtl->SetSubTexmap(i, m);
        const ToonMapSlot& s = kToonMapSlots[i];
        if (s.amount >= 0) f.Block(s.block)->SetValue(s.amount, 0, amount);
    };
    // The sub-material always asks for 0x8, so the paint type alone decides whether that bit shows
    // up in the result.
    auto sub = [](ToonFixture& f, int paintType) {
        auto* m = new ToonSubMtl;
        m->requirements = 0x8;
        f.mtl->SetSubMtl(0, m);
        f.Paint()->SetValue(otoon_paint_type, 0, paintType);
    };
    // The expected bits are the map's own plus what its slot adds: a bump map asking for 0x10
    // brings 0x100 too, one asking for 0x10000 brings 0x20000, and displacement adds 0x100000. At
    // amount 0 neither part appears. The width map has no amount, so the 0.0f passed for it is
    // ignored and its bit stays.
    const Case cases[] = {
        {"new", [](ToonFixture&) {}, kBase},
        {"one-sided, face map",
         [](ToonFixture& f) {
             // Turning two-sided off takes 0x1 out of the base, and the face map adds 0x20; 0x400
             // is untouched.
             f.Shader()->SetValue(otoon_twosided_on, 0, 0);
             f.Shader()->SetValue(otoon_facemap_on, 0, 1);
         },
         0x400 | 0x20},
        {"faceted", [](ToonFixture& f) { f.Shader()->SetValue(otoon_faceted_on, 0, 1); }, 0x1 | 0x1080000},
        {"lit map", [=](ToonFixture& f) { map(f, sub_lit_color, 0x10, 50.0f); }, kBase | 0x10},
        {"lit map at amount 0", [=](ToonFixture& f) { map(f, sub_lit_color, 0x10, 0.0f); }, kBase},
        {"ink width map", [=](ToonFixture& f) { map(f, sub_ink_width, 0x4, 0.0f); }, kBase | 0x4},
        {"bump, channel 1", [=](ToonFixture& f) { map(f, sub_bump, 0x10, 30.0f); }, kBase | 0x10 | 0x100},
        {"bump, channel 2", [=](ToonFixture& f) { map(f, sub_bump, 0x10000, 30.0f); },
         kBase | 0x10000 | 0x20000},
        {"bump at amount 0", [=](ToonFixture& f) { map(f, sub_bump, 0x10, 0.0f); }, kBase},
        {"displacement", [=](ToonFixture& f) { map(f, sub_displace, 0x4, 100.0f); }, kBase | 0x4 | 0x100000},
        {"pass-through sub-material", [=](ToonFixture& f) { sub(f, kPaintPassThrough); }, kBase | 0x8},
        {"Gooch with a sub-material", [=](ToonFixture& f) { sub(f, kPaintGooch); }, kBase},
    };
    for (const Case& c : cases) {
        // Starting afresh keeps the maps and switches of one case out of the next.
        mtl->DeleteMe();
        mtl = NewToon();
        c.set(*this);
        Update();
        EXPECT_EQ(mtl->Requirements(0), c.bits) << c.name << ": " << std::hex << mtl->Requirements(0);
        EXPECT_EQ(mtl->OsRequirements(), mtl->Requirements(-1)) << c.name;
    }
    // A map switched off takes no part.
    map(*this, sub_spec_color, 0x10, 100.0f);
    // The material is the one the last case left, with a Gooch paint whose sub-material adds
    // nothing. The map has its full amount, so only the switch can keep 0x10 out.
    Paint()->SetValue(otoon_paint_spec_color_mapon, 0, 0);
    Update();
    EXPECT_EQ(mtl->Requirements(0), kBase);
}

TEST_F(ToonFixture, MappingsComeFromTheMapsThatAreOnAndSet) {
    struct Use {
        int map;
        int channel;
        bool on;
    };
    // Every map asks for a different channel, so a bit in either set names the map it came from.
    const Use uses[] = {{sub_lit_color, 1, true}, {sub_bump, 2, true}, {sub_ink_width, 3, true}, {sub_spec_color, 4, false}};
    for (const Use& u : uses) {
        auto* m = new ToonTestMap;
        m->channels = {u.channel};
        mtl->SetSubTexmap(u.map, m);
        const ToonMapSlot& s = kToonMapSlots[u.map];
        Block(s.block)->SetValue(s.on, 0, u.on ? 1 : 0);
    }
    Update();
    BitArray mapreq(8), bumpreq(8);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_TRUE(mapreq[1]);
    EXPECT_TRUE(mapreq[3]);
    EXPECT_FALSE(mapreq[2]) << "the bump map fills the bump set";
    EXPECT_TRUE(bumpreq[2]);
    EXPECT_FALSE(mapreq[4]) << "a map switched off is not asked";
    // The counts rule out stray channels: exactly 1 and 3 in one set, and 2 in the other.
    EXPECT_EQ(mapreq.NumberSet(), 2);
    EXPECT_EQ(bumpreq.NumberSet(), 1);
}

TEST_F(ToonFixture, DisplacementIsTheActiveMapsValueOutsidePassThrough) {
    TestShadeContext sc;
    auto* map = new ToonTestMap;
    map->SetMono(0.5f);
    map->validity = Interval(0, 10);
    mtl->SetSubTexmap(sub_displace, map);
    // The amount is a percentage and may be negative: 0.5 * -40 / 100 = -0.2.
    Shader()->SetValue(otoon_dsp_mapamt, 0, -40.0f);
    struct Case {
        const char* name;
        int on, paintType;
        float value;
        bool narrowed;
    };
    const Case cases[] = {{"on", 1, kPaintGooch, -0.2f, true},
                          {"off", 0, kPaintGooch, 0.0f, false},
                          {"pass-through", 1, kPaintPassThrough, 0.0f, false}};
    for (const Case& c : cases) {
        Shader()->SetValue(otoon_dsp_mapon, 0, c.on);
        Paint()->SetValue(otoon_paint_type, 0, c.paintType);
        Update();
        EXPECT_FLOAT_EQ(mtl->EvalDisplacement(sc), c.value) << c.name;
        // The map's interval may narrow the validity only when the map contributes; otherwise the
        // answer must differ from [0, 10].
        EXPECT_EQ(mtl->DisplacementValidity(0) == Interval(0, 10), c.narrowed) << c.name;
    }
    Shader()->SetValue(otoon_dsp_mapon, 0, 1);
    Shader()->SetValue(otoon_dsp_mapamt, 0, 0.0f);
    // The loop ends in pass-through, which alone would give 0. Going back to Gooch leaves the
    // amount as the only reason for the 0 below.
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintGooch));
    Update();
    EXPECT_FLOAT_EQ(mtl->EvalDisplacement(sc), 0.0f) << "amount 0";
    EXPECT_TRUE(mtl->DisplacementValidity(0) == FOREVER);
}

} // namespace
