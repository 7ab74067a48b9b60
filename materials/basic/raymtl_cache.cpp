// Update: the block's values at a time into the cache, the derived values and the validity.
#include <algorithm>
#include <cmath>
#include "raymtl.h"
#include "raymtl_params.h"

namespace {

// An effective colour: the colour while its switch is on, else the grey of its amount.
struct EffectiveColor {
    RayParam color, amount, on;
};
const EffectiveColor kEffectiveColors[] = {
    {pb_ambient, pb_ambient_amount, pb_ambient_color_on},
    {pb_reflect, pb_reflect_amount, pb_reflect_color_on},
    {pb_luminosity, pb_self_illum_amount, pb_luminosity_color_on},
    {pb_transparency, pb_transparency_amount, pb_transparency_color_on},
};

} // namespace

void RayMtl::ReadCache(TimeValue t) {
    for (int i = 0; i < kRayParamCount; ++i) {
        const RayParamRow& row = RayParamInfo(i);
        if (!(row.flags & kCached)) continue;
        switch (row.type) {
        case TYPE_RGBA:
            pblock->GetValue(i, t, cache.color[i], ivalid);
            break;
        case TYPE_FLOAT:
            pblock->GetValue(i, t, cache.value[i], ivalid);
            break;
        default:
            pblock->GetValue(i, t, cache.flag[i], ivalid);
            break;
        }
    }
    cache.phongExp = std::pow(2.0f, 10.0f * cache.value[pb_glossiness]);
    cache.value[pb_fluorescence_bias] = std::clamp(cache.value[pb_fluorescence_bias], 0.0f, 1.0f);
    if (maps)
        for (RayMapSlot& slot : maps->slots)
            slot.Update(t, ivalid);
    for (const EffectiveColor& e : kEffectiveColors) {
        float a = cache.value[e.amount];
        if (!cache.flag[e.on]) cache.color[e.color] = Color(a, a, a);
    }
}

void RayMtl::Update(TimeValue t, Interval& valid) {
    if (!reflectClient) CreateRayClients();
    lastUpdate = t;
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        OstrelManagement* management = Management();
        requirementSource = management ? management->GetRequirementSource() : nullptr;
        if (pblock) ReadCache(t);
    }
    // Files without the raytracer or the density/fog option switch get them on, with what they
    // used to switch off; the dependents hear nothing of it.
    if (pblock && !cache.flag[pb_raytracer_on]) {
        for (RayParam p : {pb_raytrace_reflections, pb_raytrace_refractions}) {
            pblock->SetValueQuietly(p, 0, 0);
            cache.flag[p] = 0;
        }
        pblock->SetValueQuietly(pb_raytracer_on, 0, 1);
        cache.flag[pb_raytracer_on] = 1;
    }
    if (pblock && !cache.flag[pb_opt_density_fog]) {
        pblock->SetValueQuietly(pb_opt_density_fog, 0, 1);
        cache.flag[pb_opt_density_fog] = 1;
        for (RayParam p : {pb_density_on, pb_fog_on}) {
            pblock->SetValueQuietly(p, 0, 0);
            cache.flag[p] = 0;
        }
    }
    valid &= ivalid;
}

Interval RayMtl::Validity(TimeValue t) {
    Interval scratch = FOREVER;
    Update(t, scratch);
    return ivalid;
}
