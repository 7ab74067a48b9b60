// The utility material's cache: Update reads both blocks into the parameter set that the shading
// reads and derives its switches, Validity answers for it, and Requirements and MappingsRequired
// tell the host what the surface needs.
#include "outilitymtl.h"

#include <variant>

namespace {

typedef OUtilityParams P;

// An INT map amount, kept as a fraction.
struct Percent {
    // The wrapper gives amounts a variant alternative of their own. As a bare float member, an
    // amount would be read like a TYPE_FLOAT parameter and not scaled.
    float P::*member;
};
// One parameter of the cache: its block, its id and the member it is read into.
struct CacheRow {
    OUtilityBlockID block;
    ParamID id;
    // The alternative held here selects the GetValue overload, so it must suit the type in the
    // block descriptor: int for TYPE_INT and TYPE_BOOL, Color for TYPE_RGBA.
    std::variant<int P::*, float P::*, Percent, Color P::*, Mtl * P::*, Texmap * P::*> member;
};

// Each group is read in this order, then its switches are derived and its active sub-objects
// updated, before the next group is read.
const CacheRow kSurfaceRows[] = {
    {outility_base_params, ou_sub_material, &P::subMtl},
    {outility_base_params, ou_sub_material_on, &P::subMtlOn},
    {outility_base_params, ou_color, &P::color},
    {outility_base_params, ou_color_map_on, &P::colorMapOn},
    {outility_base_params, ou_color_map_amt, Percent{&P::colorMapAmt}},
    {outility_base_params, ou_color_map, &P::colorMap},
    {outility_base_params, ou_trans_color, &P::transColor},
    {outility_base_params, ou_trans_map_on, &P::transMapOn},
    {outility_base_params, ou_trans_map_amt, Percent{&P::transMapAmt}},
    {outility_base_params, ou_trans_map, &P::transMap},
    {outility_base_params, ou_bump_map_on, &P::bumpMapOn},
    {outility_base_params, ou_bump_map_amt, Percent{&P::bumpMapAmt}},
    {outility_base_params, ou_bump_map, &P::bumpMap},
    {outility_base_params, ou_displace_map_on, &P::displaceMapOn},
    {outility_base_params, ou_displace_map_amt, Percent{&P::displaceMapAmt}},
    {outility_base_params, ou_displace_map, &P::displaceMap},
    {outility_base_params, ou_bump_shadows_on, &P::bumpShadowsOn},
    {outility_base_params, ou_bump_shadows_amt, &P::bumpShadowsAmt},
};
// The first three rows come from the base block and the rest from the GI block, which is why each
// row names its block.
const CacheRow kGenerateRows[] = {
    {outility_base_params, ou_two_sided, &P::twoSided},
    {outility_base_params, ou_facemap, &P::faceMap},
    {outility_base_params, ou_faceted, &P::faceted},
    {gi_params, gi_generate_on, &P::giGenerateOn},
    {gi_params, gi_gen_mtl, &P::genMtl},
    {gi_params, gi_gen_mtl_on, &P::genMtlOn},
    {gi_params, gi_gen_filter_col, &P::genFilterCol},
    {gi_params, gi_gen_filter_map_on, &P::genFilterMapOn},
    {gi_params, gi_gen_filter_map_amt, Percent{&P::genFilterMapAmt}},
    {gi_params, gi_gen_filter_map, &P::genFilterMap},
    {gi_params, gi_gen_mult, &P::genMult},
    {gi_params, gi_gen_mult_map_on, &P::genMultMapOn},
    {gi_params, gi_gen_mult_map_amt, Percent{&P::genMultMapAmt}},
    {gi_params, gi_gen_mult_map, &P::genMultMap},
};
const CacheRow kReceiveRows[] = {
    {gi_params, gi_receive_on, &P::giReceiveOn},
    {gi_params, gi_rcv_min_shade_on, &P::minShadeOn},
    {gi_params, gi_rcv_minshade, &P::minShade},
    {gi_params, gi_rcv_local_rates_on, &P::localRatesOn},
    {gi_params, gi_rcv_view_rate, &P::viewRate},
    {gi_params, gi_rcv_sec_rate, &P::secRate},
    {gi_params, gi_rcv_filter_col, &P::rcvFilterCol},
    {gi_params, gi_rcv_filter_map_on, &P::rcvFilterMapOn},
    {gi_params, gi_rcv_filter_map_amt, Percent{&P::rcvFilterMapAmt}},
    {gi_params, gi_rcv_filter_map, &P::rcvFilterMap},
    {gi_params, gi_rcv_mult, &P::rcvMult},
    {gi_params, gi_rcv_mult_map_on, &P::rcvMultMapOn},
    {gi_params, gi_rcv_mult_map_amt, Percent{&P::rcvMultMapAmt}},
    {gi_params, gi_rcv_mult_map, &P::rcvMultMap},
};

// Merges several lambdas into one visitor. No deduction guide is written, so the braces at the
// call rely on C++20 deduction for aggregates.
template <class... F> struct Overload : F... { using F::operator()...; };

// GetValue narrows valid to the time span over which the value read stays constant, so after the
// loop it holds the overlap of the rows that were read.
template <size_t N>
void ReadRows(const CacheRow (&rows)[N], IParamBlock2* base, IParamBlock2* gi, TimeValue t, P& p,
              Interval& valid) {
    for (const CacheRow& row : rows) {
        IParamBlock2* pb = row.block == outility_base_params ? base : gi;
        // Without its block, a row leaves its member at the earlier value; nothing is reset.
        if (!pb) continue;
        // Both lambdas accept a Percent, but the non-template one is the better match, so amounts
        // take the first and every other member type the generic one.
        std::visit(Overload{[&](Percent m) {
                                int percent = 0;
                                pb->GetValue(row.id, t, percent, valid);
                                // The default bump amount of 30 becomes 0.3. There is no clamping,
                                // so 250 becomes 2.5.
                                p.*m.member = float(percent) * 0.01f;
                            },
                            [&](auto m) { pb->GetValue(row.id, t, p.*m, valid); }},
                   row.member);
    }
}

bool IsEngineMtl(Mtl* m) { return m && m->GetProperty(OSTREL_MTL_PROPERTY) != 0; }

// A sub-object that is switched off is not updated and does not narrow valid, so an animated but
// unused map does not shorten the life of the cache.
void UpdateActive(MtlBase* m, int active, TimeValue t, Interval& valid) {
    if (active && m) m->Update(t, valid);
}

} // namespace

void OUtilityMtl::Update(TimeValue t, Interval& valid) {
    // Tried again on each Update for as long as there is no client.
    if (!lumaClient) FetchLumaClient();
    // Within ivalid the blocks are not read again, so a parameter change shows up only once ivalid
    // has been emptied.
    if (!ivalid.InInterval(t)) {
        // Reading can only shrink the interval, so it has to start from FOREVER.
        ivalid = FOREVER;
        ReadCache(t);
    }
    // Also needed when the cache was still good: the caller's interval must shrink to the cache's
    // either way.
    valid &= ivalid;
}

// Expects ivalid to have been reset by Update. The switches of a group must be derived before its
// UpdateActive calls, which test them.
void OUtilityMtl::ReadCache(TimeValue t) {
    P& p = params;
    ReadRows(kSurfaceRows, pblock, giBlock, t, p, ivalid);
    p.subMtlActive = p.subMtlOn && p.subMtl;
    p.subMtlIsEngine = p.subMtlActive && IsEngineMtl(p.subMtl);
    UpdateActive(p.subMtl, p.subMtlActive, t, ivalid);
    // An amount of 0 makes the colour, bump and displacement maps inactive. The other maps go by
    // switch and pointer alone.
    p.colorMapActive = p.colorMapOn && p.colorMap && p.colorMapAmt != 0.0f;
    p.transMapActive = p.transMapOn && p.transMap;
    p.bumpActive = p.bumpMapOn && p.bumpMap && p.bumpMapAmt != 0.0f;
    p.displaceActive = p.displaceMapOn && p.displaceMap && p.displaceMapAmt != 0.0f;
    // Uses bumpActive, so it must come after that is set.
    p.bumpShadowsActive = p.bumpShadowsOn && p.bumpActive && p.bumpShadowsAmt != 0.0f;
    UpdateActive(p.colorMap, p.colorMapActive, t, ivalid);
    UpdateActive(p.transMap, p.transMapActive, t, ivalid);
    UpdateActive(p.bumpMap, p.bumpActive, t, ivalid);
    UpdateActive(p.displaceMap, p.displaceActive, t, ivalid);

    ReadRows(kGenerateRows, pblock, giBlock, t, p, ivalid);
    p.genMtlActive = p.genMtl && p.genMtlOn;
    p.genMtlIsEngine = p.genMtlActive && IsEngineMtl(p.genMtl);
    p.genFilterMapActive = p.genFilterMap && p.genFilterMapOn;
    p.genMultMapActive = p.genMultMap && p.genMultMapOn;
    UpdateActive(p.genMtl, p.genMtlActive, t, ivalid);
    UpdateActive(p.genFilterMap, p.genFilterMapActive, t, ivalid);
    UpdateActive(p.genMultMap, p.genMultMapActive, t, ivalid);

    ReadRows(kReceiveRows, pblock, giBlock, t, p, ivalid);
    p.rcvFilterMapActive = p.rcvFilterMap && p.rcvFilterMapOn;
    p.rcvMultMapActive = p.rcvMultMap && p.rcvMultMapOn;
    UpdateActive(p.rcvFilterMap, p.rcvFilterMapActive, t, ivalid);
    UpdateActive(p.rcvMultMap, p.rcvMultMapActive, t, ivalid);
}

// Update brings the cache to time t, and its ivalid is the answer. The scratch interval just
// satisfies the signature.
Interval OUtilityMtl::Validity(TimeValue t) {
    Interval scratch = FOREVER;
    Update(t, scratch);
    return ivalid;
}

// From the cache as the last Update left it.
ULONG OUtilityMtl::Requirements(int subMtlNum) {
    const P& p = params;
    ULONG req = p.faceted ? MTLREQ_FACETED_DONTMERGE_FRAGMENTS : MTLREQ_PHONG;
    if (p.subMtlOn && p.subMtl) req |= p.subMtl->Requirements(subMtlNum);
    if (p.genMtlOn && p.genMtl) req |= p.genMtl->Requirements(subMtlNum);
    // The default black with no active map sums to 0 and stays opaque; a colour of (0.1, 0, 0) is
    // enough to ask for transparency.
    if (p.transColor.r + p.transColor.g + p.transColor.b != 0.0f || p.transMapActive)
        req |= MTLREQ_TRANSP | MTLREQ_TRANSP_IN_VP;
    // Tests the switch and not the amount, so a colour map at amount 0 still adds its
    // requirements.
    for (auto [map, on] : {std::pair{p.colorMap, p.colorMapOn}, std::pair{p.transMap, p.transMapOn}})
        if (map && on) req |= map->Requirements(subMtlNum);
    if (p.bumpMap && p.bumpMapOn) {
        ULONG r = p.bumpMap->Requirements(subMtlNum);
        req |= r;
        // A bump map that uses UV also needs the bump basis vectors for that channel, so the
        // matching flag is added.
        if (r & MTLREQ_UV) req |= MTLREQ_BUMPUV;
        if (r & MTLREQ_UV2) req |= MTLREQ_BUMPUV2;
    }
    if (p.displaceMap && p.displaceMapOn) req |= p.displaceMap->Requirements(subMtlNum) | MTLREQ_DISPLACEMAP;
    for (auto [map, on] :
         {std::pair{p.genFilterMap, p.genFilterMapOn}, std::pair{p.genMultMap, p.genMultMapOn},
          std::pair{p.rcvFilterMap, p.rcvFilterMapOn}, std::pair{p.rcvMultMap, p.rcvMultMapOn}})
        if (map && on) req |= map->Requirements(subMtlNum);
    if (p.twoSided) req |= MTLREQ_2SIDE;
    if (p.faceMap) req |= MTLREQ_FACEMAP;
    return req;
}

void OUtilityMtl::MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    // Reads the block directly, so unlike Requirements it does not depend on an earlier Update.
    // The switch is not animatable, so time 0 is as good as any other.
    if (pblock && pblock->GetInt(ou_sub_material_on, 0))
        if (Mtl* sub = pblock->GetMtl(ou_sub_material, 0)) sub->MappingsRequired(subMtlNum, mapreq, bumpreq);
    for (int i = 0; i < kNumSubMaps; ++i) {
        Texmap* map = GetSubTexmap(i);
        if (!map || !SubTexmapOn(i)) continue;
        // Passing bumpreq twice makes the channels that the bump map samples count as bump
        // channels, and mapreq is left alone.
        if (i == sub_bump)
            map->MappingsRequired(subMtlNum, bumpreq, bumpreq);
        else
            map->MappingsRequired(subMtlNum, mapreq, bumpreq);
    }
}
