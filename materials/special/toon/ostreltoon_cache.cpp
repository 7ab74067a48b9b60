// The toon material's cache: Update reads the four blocks into the parameter set that the
// shading reads, then the sub-material and the maps; Validity answers for it; the requirements,
// mappings and displacement tell the host what the surface needs.
#include "ostreltoon.h"

#include <cmath>
#include <variant>

namespace {

typedef ToonParams P;

// One value of the cache, or a run of consecutive ids read into an array: its block, its
// (first) id and the member it is read into.
struct CacheRow {
    ToonBlockID block;
    ParamID id;
    // The alternative held carries both the value type and the run length, so an int[4] member
    // reads four consecutive ids and a Color[15] member fifteen. A row whose member has another
    // type does not compile.
    std::variant<int P::*, float P::*, Color P::*, int (P::*)[4], int (P::*)[16], Color (P::*)[15]> member;
};

// In the order Update reads them.
const CacheRow kCacheRows[] = {
    {shader_params, otoon_twosided_on, &P::twoSided},
    {shader_params, otoon_facemap_on, &P::faceMap},
    {shader_params, otoon_faceted_on, &P::faceted},
    {shader_params, otoon_fog_bg, &P::fogBG},
    {shader_params, otoon_opaque_alpha_on, &P::opaqueAlpha},

    {paint_params, otoon_gooch_b, &P::goochB},
    {paint_params, otoon_gooch_y, &P::goochY},
    {paint_params, otoon_gooch_allow_shadow, &P::receiveShadows},
    {paint_params, otoon_gooch_blend_shadow, &P::blendShadows},
    {paint_params, otoon_paint_type, &P::paintType},
    {paint_params, otoon_paint_lock_on, &P::paintLock},
    {paint_params, otoon_paint_lit_color, &P::litColor},
    {paint_params, otoon_paint_shad_color, &P::shadeColor},
    {paint_params, otoon_paint_levels, &P::paintLevels},
    {paint_params, otoon_paint_spec_color_on, &P::specColorOn},
    {paint_params, otoon_paint_spec_color, &P::specColor},
    {paint_params, otoon_paint_spec_gloss, &P::specGloss},
    {paint_params, otoon_paint_shade_amt, &P::shadeAmount},

    {ink_params, otoon_ink_quality, &P::inkQuality},
    {ink_params, otoon_ink_min_width, &P::inkMinWidth},
    {ink_params, otoon_ink_max_width, &P::inkMaxWidth},
    {ink_params, otoon_ink_on, &P::inkOn},
    {ink_params, otoon_ink_color, &P::inkColor},
    {ink_params, otoon_ink_color_mapamt, &P::inkColorMapAmt},
    {ink_params, otoon_ink_overlap_bias, &P::inkOverlapBias},
    {ink_params, otoon_matid_ink_on, &P::inkKindOn},

    {advanced_params, otoon_adv_bias_overload_on, &P::biasOverloadOn},
    {advanced_params, otoon_adv_self_overlap_bias, &P::selfOverlapBias},
    {advanced_params, otoon_adv_self_underlap_bias, &P::selfUnderlapBias},
    {advanced_params, otoon_adv_foreign_overlap_bias, &P::foreignOverlapBias},
    {advanced_params, otoon_adv_foreign_underlap_bias, &P::foreignUnderlapBias},
    {advanced_params, otoon_adv_ink_toggles_on, &P::inkTogglesOn},
    {advanced_params, otoon_adv_self_overlap_on, &P::kindOn},
    {advanced_params, otoon_adv_self_overlap_col, &P::debugColor},
};

template <class V> void Read(IParamBlock2* pb, ParamID id, TimeValue t, V& v, Interval& valid) {
    pb->GetValue(id, t, v, valid);
}
// Overload resolution prefers this form for array members. The run relies on its ids staying
// consecutive: with first id 20 and N = 4, ids 20 to 23 fill run[0] to run[3], so an id inserted
// among them would shift the later values.
template <class V, size_t N> void Read(IParamBlock2* pb, ParamID id, TimeValue t, V (&run)[N], Interval& valid) {
    for (size_t k = 0; k < N; ++k)
        pb->GetValue(ParamID(id + int(k)), t, run[k], valid);
}

// Only an amount of exactly zero switches a map off; a negative amount still counts.
bool Active(Texmap* m, const ToonMapState& s) { return m && s.on && s.amount != 0.0f; }

} // namespace

void OstrelToon::Update(TimeValue t, Interval& valid) {
    // This stands outside the validity test, so a client that is still null is looked for again on
    // each call.
    if (!inkClient) FetchRayClients();
    if (!ivalid.InInterval(t)) {
        // Reads can only narrow the interval, so it must start at its widest; the old one excludes
        // t and would stay too narrow.
        ivalid = FOREVER;
        ReadCache(t);
    }
    // The exponent doubles every 10 units of gloss: 0 gives 1, 30 gives 8.
    params.specExponent = std::pow(2.0f, params.specGloss / 10.0f);
    // The caller's interval is narrowed on a cache hit too, not just after a reread.
    valid &= ivalid;
}

void OstrelToon::ReadCache(TimeValue t) {
    P& p = params;
    // A row whose block is null is skipped, and its member keeps the value it had.
    for (const CacheRow& row : kCacheRows)
        if (IParamBlock2* pb = Block(row.block))
            std::visit([&](auto m) { Read(pb, row.id, t, p.*m, ivalid); }, row.member);
    // The sub-material narrows ivalid, so the cache expires no later than it does.
    if (subMtl) subMtl->Update(t, ivalid);
    for (int i = 0; i < kNumSubMaps; ++i) {
        const ToonMapSlot& slot = kToonMapSlots[i];
        ToonMapState& s = p.maps[i];
        // The reset keeps a slot without a block from holding on to its earlier state.
        s = ToonMapState();
        if (IParamBlock2* pb = Block(slot.block)) {
            pb->GetValue(slot.on, t, s.on, ivalid);
            // A slot with a negative amount id keeps this default and gets an amount of 1; a
            // stored 25 becomes 0.25.
            float percent = 100.0f;
            if (slot.amount >= 0) pb->GetValue(slot.amount, t, percent, ivalid);
            s.amount = percent / 100.0f;
        }
        // Maps are updated even when switched off, so an animated one still shortens ivalid.
        if (maps[i]) maps[i]->Update(t, ivalid);
    }
}

// Asking has a side effect: the cache is left holding the values for t. The sub-material and maps
// are asked directly because Update does not reach them while ivalid contains t.
Interval OstrelToon::Validity(TimeValue t) {
    Interval valid = FOREVER;
    if (subMtl) valid &= subMtl->Validity(t);
    for (Texmap* m : maps)
        if (m) valid &= m->Validity(t);
    Update(t, valid);
    return valid;
}

Texmap* OstrelToon::ActiveMap(int i) const { return Active(maps[i], params.maps[i]) ? maps[i] : nullptr; }

// The answer comes from the cached parameters, so it reflects the time of the last reread.
ULONG OstrelToon::LocalRequirements(int subMtlNum) {
    const P& p = params;
    ULONG req = 0;
    if (p.twoSided) req |= MTLREQ_2SIDE;
    if (p.faceMap) req |= MTLREQ_FACEMAP;
    req |= p.faceted ? MTLREQ_FACETED_DONTMERGE_FRAGMENTS : MTLREQ_PHONG;
    if (Texmap* bump = ActiveMap(sub_bump)) {
        // The bump map's UV needs are translated into the bump flags here; Requirements adds its
        // plain flags as well.
        ULONG b = bump->Requirements(subMtlNum);
        if (b & MTLREQ_UV) req |= MTLREQ_BUMPUV;
        if (b & MTLREQ_UV2) req |= MTLREQ_BUMPUV2;
    }
    if (ActiveMap(sub_displace)) req |= MTLREQ_DISPLACEMAP;
    return req;
}

// The ink width map has no amount: on and set, it counts.
ULONG OstrelToon::Requirements(int subMtlNum) {
    ULONG req = LocalRequirements(subMtlNum);
    for (int i = 0; i < kNumSubMaps; ++i)
        if (Texmap* m = ActiveMap(i)) req |= m->Requirements(subMtlNum);
    if (Mtl* sub = PassThroughMtl()) req |= sub->Requirements(subMtlNum);
    return req;
}

// The sub-material's mappings are its own business: only the toon's maps are asked.
void OstrelToon::MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    for (int i = 0; i < kNumSubMaps; ++i) {
        Texmap* m = maps[i];
        // Only the switch is tested, so a map with amount 0 still reports its mappings, although
        // ActiveMap would leave it out.
        if (!m || !params.maps[i].on) continue;
        // For the bump slot both arguments are bumpreq, so nothing it asks for lands in mapreq.
        m->MappingsRequired(subMtlNum, i == sub_bump ? bumpreq : mapreq, bumpreq);
    }
}

float OstrelToon::EvalDisplacement(ShadeContext& sc) {
    if (params.paintType == kPaintPassThrough) return 0.0f;
    Texmap* m = ActiveMap(sub_displace);
    // A map value of 0.8 at 50 percent displaces by 0.4.
    return m ? m->EvalMono(sc) * params.maps[sub_displace].amount : 0.0f;
}

Interval OstrelToon::DisplacementValidity(TimeValue t) {
    Interval v = FOREVER;
    if (params.paintType == kPaintPassThrough) return v;
    // Update prepares the map for evaluation at t and narrows v in the same call; without an
    // active map the answer stays FOREVER.
    if (Texmap* m = ActiveMap(sub_displace)) m->Update(t, v);
    return v;
}
