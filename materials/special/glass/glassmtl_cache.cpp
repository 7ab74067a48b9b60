// The glass material's cache: Update reads the five blocks into the parameter set that the
// shading reads, derives its switches and gloss constants and updates each active map once;
// Validity answers for it; Requirements and MappingsRequired tell the host what the surface needs.
#include "glassmtl.h"

#include "materials/special/glass/shared/engine_servers.h"
#include "materials/special/glass/shared/material_common.h"

namespace {

typedef GlassParams P;

// Each row ties one block parameter to the GlassParams member that receives it, so a new cached
// setting needs its member and a row here. The values arrive as stored: ReadCache converts the two
// glossiness values afterwards. Maps and highlight settings have no rows because ReadCache reads
// them separately, and refr_spectral_type and refr_absorptivity_lock are not cached at all.
const CacheRow<P, GlassBlockID> kCacheRows[] = {
    {os_shader_base_params, two_sided, &P::twoSided},
    {os_shader_base_params, facemap, &P::faceMap},
    {os_shader_base_params, faceted, &P::facetedOn},
    {os_shader_base_params, opaque_alpha, &P::opaqueAlpha},
    {os_shader_base_params, gen_caustics, &P::genCaustics},
    {os_shader_base_params, transp_shadows, &P::transpShadows},

    {refraction_params, refraction_source, &P::refractionSource},
    {refraction_params, refr_filter_color, &P::refrFilterColor},
    {refraction_params, refr_env_on, &P::refrEnvOn},
    {refraction_params, refr_env_color, &P::refrEnvColor},
    {refraction_params, refract_ior, &P::refractIOR},
    {refraction_params, refr_gloss_on, &P::refrGlossOn},
    {refraction_params, refr_gloss_type, &P::refrGlossType},
    {refraction_params, refr_glossiness, &P::refrGlossiness},
    {refraction_params, refr_gloss_sample_rate, &P::refrGlossSampleRate},
    {refraction_params, refr_gloss_adapt_on, &P::refrGlossAdaptOn},
    {refraction_params, refr_gloss_max_error, &P::refrGlossMaxError},
    {refraction_params, refr_absorption_on, &P::refrAbsorptionOn},
    {refraction_params, refr_absorption_type, &P::refrAbsorptionType},
    {refraction_params, refr_absorptivity_red, &P::refrAbsorptivityRed},
    {refraction_params, refr_absorptivity_green, &P::refrAbsorptivityGreen},
    {refraction_params, refr_absorptivity_blue, &P::refrAbsorptivityBlue},
    {refraction_params, refr_absorption_start, &P::refrAbsorptionStart},
    {refraction_params, refr_absorption_end, &P::refrAbsorptionEnd},
    {refraction_params, refr_absorption_color, &P::refrAbsorptionColor},
    {refraction_params, refr_disperse_on, &P::refrDisperseOn},
    {refraction_params, refr_disperse_variance, &P::refrDisperseVariance},
    {refraction_params, refr_spectral_steps, &P::refrSpectralSteps},

    {reflection_params, reflection_source, &P::reflectionSource},
    {reflection_params, refl_filter_color, &P::reflFilterColor},
    {reflection_params, refl_env_on, &P::reflEnvOn},
    {reflection_params, refl_env_color, &P::reflEnvColor},
    {reflection_params, reflect_ior, &P::reflectIOR},
    {reflection_params, refl_gloss_on, &P::reflGlossOn},
    {reflection_params, refl_gloss_type, &P::reflGlossType},
    {reflection_params, refl_glossiness, &P::reflGlossiness},
    {reflection_params, refl_gloss_sample_rate, &P::reflGlossSampleRate},
    {reflection_params, refl_gloss_adapt_on, &P::reflGlossAdaptOn},
    {reflection_params, refl_gloss_max_error, &P::reflGlossMaxError},
    {reflection_params, reflection_compositor, &P::reflectionCompositor},
    {reflection_params, refl_on, &P::reflOn},
    {reflection_params, refl_fresnel_on, &P::reflFresnelOn},
    {reflection_params, refl_decay_on, &P::reflDecayOn},
    {reflection_params, refl_decay_type, &P::reflDecayType},
    {reflection_params, refl_decay_start, &P::reflDecayStart},
    {reflection_params, refl_decay_end, &P::reflDecayEnd},
    {reflection_params, refl_decay_to_type, &P::reflDecayToType},
    {reflection_params, refl_decay_color, &P::reflDecayColor},
    {reflection_params, refl_decay_env_level, &P::reflDecayEnvLevel},
};

// Angular glossiness is kept as a fraction.
float CachedGlossiness(float glossiness, int type) {
    // An angular value of 80 becomes 0.8, while a value of another type passes through as it is.
    return type == kGlossAngular ? glossiness / 100.0f : glossiness;
}

// The part of a mapped glossiness that the map does not scale: (1 - amount) x glossiness below
// a full amount.
float GlossConstant(const CachedMap& m, float glossiness) {
    // With an amount of 0.25 and a cached glossiness of 0.6 the constant is 0.75 x 0.6 = 0.45. An
    // inactive map or a full amount gives 0.
    return m.active && m.amount < 1.0f ? (1.0f - m.amount) * glossiness : 0.0f;
}

// The maps whose requirements the material adds as they are (the absorption map adds none, the
// bump and displacement maps add theirs with more).
const int kRequirementMaps[] = {sub_refr_filter, sub_refr_env,   sub_refr_ior,  sub_refr_gloss,
                                sub_refl_filter, sub_refl_env,   sub_refl_ior,  sub_refl_gloss,
                                sub_spec_color,  sub_spec_level, sub_spec_gloss};

} // namespace

// Rereads the cache when t falls outside the interval it was read for, then narrows the caller's
// interval to the cache's own.
void GlassMtl::Update(TimeValue t, Interval& valid) {
    // This stands outside the validity test, so a missing reflection client is asked for again
    // even while the cached parameters still hold.
    if (!reflectClient) FetchRayClients();
    // Load sets ivalid to NEVER, which contains no time, so the first Update after loading a
    // file's base chunk always rereads.
    if (!ivalid.InInterval(t)) {
        // The interval has to be widened before reading, because the reads narrow it. Starting
        // from the old interval, which does not contain t, could never yield one that does.
        ivalid = FOREVER;
        ReadCache(t);
    }
    valid &= ivalid;
}

// Fills params from the blocks at t while the reads narrow ivalid. The raw values come first, then
// the maps and the highlight, then the switches and constants derived from them.
void GlassMtl::ReadCache(TimeValue t) {
    P& p = params;
    ReadCacheRows(kCacheRows, [this](GlassBlockID b) { return Block(b); }, t, ivalid, p);
    // The conversion has to precede the gloss constants below, which are products of the converted
    // value. The ray clients are later given this same cached number.
    p.refrGlossiness = CachedGlossiness(p.refrGlossiness, p.refrGlossType);
    p.reflGlossiness = CachedGlossiness(p.reflGlossiness, p.reflGlossType);

    // This loop covers the material's own maps, whose slots name their block. The highlight's maps
    // are read with the highlight, and the last loop then reaches both groups through Map.
    for (int i = 0; i < kNumOwnMaps; ++i)
        ReadSlotMap(Block(kGlassSlots[i].block), kGlassSlots[i], t, ivalid, p.maps[i]);
    ReadHighlightCache(Block(highlight_params), t, ivalid, p.highlight);

    const CachedMap& refrEnv = p.maps[sub_refr_env];
    // True when the environment map covers the colour only in part: an amount of 0.7 sets it, an
    // amount of 1 or an inactive map does not.
    p.refrEnvBlend = p.refrEnvOn && refrEnv.active && refrEnv.amount < 1.0f;
    // EditorShade saves and restores the normal under this flag, so it must be true for every
    // option that changes the normal there, which are faceting and the bump map.
    p.normalNeeded = p.facetedOn || p.maps[sub_bump].active;
    p.refrGlossConstant = GlossConstant(p.maps[sub_refr_gloss], p.refrGlossiness);
    p.reflGlossConstant = GlossConstant(p.maps[sub_refl_gloss], p.reflGlossiness);

    // Each active map once, the highlight's included.
    for (int i = 0; i < kNumSubMaps; ++i)
        if (const CachedMap& m = Map(i); m.active) m.map->Update(t, ivalid);
}

Interval GlassMtl::Validity(TimeValue t) {
    // The caller's interval is not involved here, so a throwaway one is passed. Asking for the
    // validity may therefore move the cache to t.
    Interval scratch = FOREVER;
    Update(t, scratch);
    return ivalid;
}

ULONG GlassMtl::Requirements(int subMtlNum) {
    // The switches come straight from the block at time 0 and not from params, so the answer does
    // not depend on an earlier Update. Without a block they all count as off.
    IParamBlock2* base = Block(os_shader_base_params);
    auto on = [&](ShaderBaseParam id) { return base && base->GetInt(id, 0) != 0; };
    ULONG req = LocalRequirements(subMtlNum);
    req |= on(faceted) ? MTLREQ_FACETED_DONTMERGE_FRAGMENTS : MTLREQ_PHONG;

    // The engine's bits, where every link to its requirement source is there.
    req |= EngineRequirements(hook, 3);
    // Set whatever the parameters say, unlike the shadow bit after it, which follows its switch.
    req |= MTLREQ_TRANSP_IN_VP;
    if (on(transp_shadows)) req |= MTLREQ_TRANSP_SHADOWS;
    req |= MapRequirements(*this, subMtlNum, kRequirementMaps, sub_bump, sub_displace);

    if (on(two_sided)) req |= MTLREQ_2SIDE;
    if (on(facemap)) req |= MTLREQ_FACEMAP;
    return req;
}

void GlassMtl::MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    MapMappingsRequired(*this, subMtlNum, sub_bump, mapreq, bumpreq);
}
