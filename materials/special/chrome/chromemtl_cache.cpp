// The chrome material's cache: Update reads the three blocks into the parameter set that the
// shading reads, derives its switches and constants and updates each active map once; Validity
// answers for it; the requirements tell the host what the surface needs.
#include "chromemtl.h"

#include <algorithm>
#include "materials/special/glass/shared/engine_servers.h"
#include "materials/special/glass/shared/material_common.h"

namespace {

typedef ChromeParams P;

const CacheRow<P, ChromeBlockID> kCacheRows[] = {
    {os_shader_base_params, two_sided, &P::twoSided},
    {os_shader_base_params, facemap, &P::faceMap},
    {os_shader_base_params, faceted, &P::facetedOn},
    {os_shader_base_params, gen_caustics, &P::genCaustics},

    {chrome_params, reflection_type, &P::reflectionType},
    {chrome_params, filter_color, &P::filterColor},
    {chrome_params, local_environment_on, &P::localEnvironmentOn},
    {chrome_params, environment_color, &P::environmentColor},
    {chrome_params, gloss_on, &P::glossOn},
    {chrome_params, gloss_type, &P::glossType},
    {chrome_params, glossiness, &P::glossiness},
    {chrome_params, gloss_sample_rate, &P::glossSampleRate},
    {chrome_params, gloss_adapt_on, &P::glossAdaptOn},
    {chrome_params, gloss_max_error, &P::glossMaxError},
    {chrome_params, decay_on, &P::decayOn},
    {chrome_params, decay_type, &P::decayType},
    {chrome_params, decay_start, &P::decayStart},
    {chrome_params, decay_end, &P::decayEnd},
    {chrome_params, decay_to_type, &P::decayToType},
    {chrome_params, decay_color, &P::decayColor},
    {chrome_params, decay_env_level, &P::decayEnvLevel},
};

// The maps whose requirements the material adds as they are (the environment map adds none, the
// bump and displacement maps add theirs with more).
const int kRequirementMaps[] = {sub_filter, sub_gloss, sub_spec_color, sub_spec_level, sub_spec_gloss};

} // namespace

void ChromeMtl::Update(TimeValue t, Interval& valid) {
    if (!reflectClient || !lumaClient) FetchRayClients();
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        ReadCache(t);
    }
    valid &= ivalid;
}

void ChromeMtl::ReadCache(TimeValue t) {
    P& p = params;
    ReadCacheRows(
        kCacheRows, [this](ChromeBlockID b) { return Block(b); }, t, ivalid, p);
    // Angular glossiness is kept as a fraction.
    if (p.glossType == kGlossAngular) p.glossiness /= 100.0f;

    for (int i = 0; i < kNumOwnMaps; ++i)
        ReadSlotMap(Block(kChromeSlots[i].block), kChromeSlots[i], t, ivalid, p.maps[i]);
    ReadHighlightCache(Block(highlight_params), t, ivalid, p.highlight);

    const CachedMap& env = p.maps[sub_environment];
    const CachedMap& filter = p.maps[sub_filter];
    const CachedMap& gloss = p.maps[sub_gloss];
    p.environmentBlend = p.localEnvironmentOn && env.active && env.amount < 1.0f;
    p.normalNeeded = p.facetedOn || p.maps[sub_bump].active;
    p.filterConstant =
        filter.active ? p.filterColor * (1.0f - std::min(filter.amount, 1.0f)) : Color(0, 0, 0);
    p.glossConstant = gloss.active && gloss.amount < 1.0f ? (1.0f - gloss.amount) * p.glossiness : 0.0f;

    // Each active map once, the highlight's included.
    for (int i = 0; i < kNumSubMaps; ++i)
        if (const CachedMap& m = Map(i); m.active) m.map->Update(t, ivalid);
}

Interval ChromeMtl::Validity(TimeValue t) {
    Interval scratch = FOREVER;
    Update(t, scratch);
    return ivalid;
}

// The engine's bits for a reflecting surface, where every link to its requirement source is
// there.
ULONG ChromeMtl::LocalRequirements(int) { return MTLREQ_ENGINE_LOCAL | EngineRequirements(hook, 1); }

ULONG ChromeMtl::Requirements(int subMtlNum) {
    IParamBlock2* base = Block(os_shader_base_params);
    auto on = [&](ShaderBaseParam id) { return base && base->GetInt(id, 0) != 0; };
    ULONG req = LocalRequirements(subMtlNum);
    req |= on(faceted) ? MTLREQ_FACETED_DONTMERGE_FRAGMENTS : MTLREQ_PHONG;
    req |= MapRequirements(*this, subMtlNum, kRequirementMaps, sub_bump, sub_displace);

    if (on(two_sided)) req |= MTLREQ_2SIDE;
    if (on(facemap)) req |= MTLREQ_FACEMAP;
    return req;
}

void ChromeMtl::MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    MapMappingsRequired(*this, subMtlNum, sub_bump, mapreq, bumpreq);
}
