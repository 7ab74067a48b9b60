// The light's render-side record: making and filling it, the curve samples it reads, and the
// light descriptor with the shadow generators of the light's shadow type.
#include <new>
#include <string>
#include <utility>
#include "block_read.h"
#include "host/mtl.h"
#include "olight.h"
#include "owner_node.h"
#include "photometry_parser.h"
#include "support/osarealight.h"
#include "support/ostrelengine.h"

namespace {

// Turns values the user enters in percent into fractions: a maximum sample error of 2 becomes
// 0.02.
constexpr float kPercent = 0.01f;
// Scale parameters are full extents, while the record gets half of them, measured from the light's
// centre.
constexpr float kHalf = 0.5f;
// What the record's name says when the light's node cannot be told.
const char* const kNoNode = "<No Node Found>";
// Starts with a blank because it is appended straight to the node's name.
const char* const kInstancesSuffix = " (or any of the instances)";
// The focus and attenuation types that follow a curve.
constexpr int kCurveType = 2;

// One block parameter copied into an int field, or into a float field times a scale.
struct Field {
    // Exactly one of intField and floatField is set. CopyFields tests intField first, so an entry
    // with both would lose its float, and one with neither would write through a null member
    // pointer. Build entries with Int and Float, which keep this rule.
    OLightBlockID block;
    ParamID id;
    int OsAreaLight::*intField;
    float OsAreaLight::*floatField;
    // Applied to float fields only; integers are copied as they are.
    float scale;
};
constexpr Field Int(OLightBlockID block, ParamID id, int OsAreaLight::*field) {
    return {block, id, field, nullptr, 1.0f};
}
constexpr Field Float(OLightBlockID block, ParamID id, float OsAreaLight::*field, float scale = 1.0f) {
    return {block, id, nullptr, field, scale};
}

// The table length comes from the array type, so adding a line to a table is enough to have it
// copied. All reads narrow the same valid.
template <size_t N>
void CopyFields(OLight& light, const Field (&fields)[N], OsAreaLight& record, TimeValue t, Interval& valid) {
    for (const Field& f : fields) {
        // The block is looked up for each entry, so one table may mix parameters of several
        // blocks.
        IParamBlock2* pb = light.Block(f.block);
        if (f.intField)
            record.*f.intField = ReadBlockValue<int>(pb, f.id, t, valid);
        else
            record.*f.floatField = ReadBlockValue<float>(pb, f.id, t, valid) * f.scale;
    }
}

// The fields each step copies as they stand (or scaled), in the record's filling order.
const Field kBaseFields[] = {
    Int(blk_base, bp_enabled_on, &OsAreaLight::lightOn),
    Int(blk_base, bp_type, &OsAreaLight::lightType),
    Int(blk_base, bp_cast_shadows_on, &OsAreaLight::shadowsOn),
    Int(blk_base, bp_renderable_on, &OsAreaLight::renderableOn),
    Int(blk_base, bp_direct_illum_on, &OsAreaLight::directIllumOn),
    Int(blk_base, bp_indirect_illum_on, &OsAreaLight::indirectIllumOn),
};
// The map, the colour and the multiplier are missing here because they need more than a copy;
// UpdateOstrelAreaLight sets them itself.
const Field kColorFields[] = {
    Int(blk_common_color, cc_projector_on, &OsAreaLight::colorMapOn),
    Int(blk_common_color, cc_projection_type, &OsAreaLight::projectionType),
    Int(blk_common_color, cc_projector_area_on, &OsAreaLight::projectionPosBlendOn),
    Float(blk_common_color, cc_projector_area_amt, &OsAreaLight::projectionPosBlend),
};
// The jitter amount and the maximum sample count are not in this table; they go through the
// record's own setters right after it is copied.
const Field kAreaFields[] = {
    Int(blk_area, ar_sampling_method, &OsAreaLight::samplingMethod),
    Float(blk_area, ar_strat_initial, &OsAreaLight::initialStratification),
    Int(blk_area, ar_strat_jitter_on, &OsAreaLight::samplingJitterOn),
    Float(blk_area, ar_adaptive_max_error, &OsAreaLight::maxSampleError, kPercent),
    Int(blk_area, ar_adaptive_estimate_interval, &OsAreaLight::estimateInterval),
    Int(blk_area, ar_adaptive_on, &OsAreaLight::adaptiveSamplingOn),
    Int(blk_area, ar_adaptive_error_method, &OsAreaLight::errorMethod),
};
const Field kAttenFields[] = {
    Int(blk_atten, at_atten_on, &OsAreaLight::attenuationOn),
    Int(blk_atten, at_atten_type, &OsAreaLight::attenType),
    Int(blk_atten, at_near_on, &OsAreaLight::attenNearOn),
    Int(blk_atten, at_far_on, &OsAreaLight::attenFarOn),
    Float(blk_atten, at_near_start, &OsAreaLight::attenNearStart),
    Float(blk_atten, at_near_end, &OsAreaLight::attenNearEnd),
    Float(blk_atten, at_far_start, &OsAreaLight::attenFarStart),
    Float(blk_atten, at_far_end, &OsAreaLight::attenFarEnd),
};
const Field kFocusFields[] = {
    Int(blk_focus, fo_focus_on, &OsAreaLight::focusOn),
    Int(blk_focus, fo_focus_type, &OsAreaLight::focusType),
    Float(blk_focus, fo_focus_hotspot, &OsAreaLight::focusHotspot),
    Float(blk_focus, fo_focus_falloff, &OsAreaLight::focusFalloff),
};
// Softness is scaled from percent, while the contrast, diffuse and specular levels go over
// unscaled. Keep that difference when adding a level.
const Field kSurfaceFields[] = {
    Int(blk_surfaces, sf_ambient_only_on, &OsAreaLight::ambientOnly),
    Int(blk_surfaces, sf_affect_diffuse_on, &OsAreaLight::affectDiffuse),
    Float(blk_surfaces, sf_diffuse_level, &OsAreaLight::diffuseLevel),
    Int(blk_surfaces, sf_affect_specular_on, &OsAreaLight::affectSpecular),
    Float(blk_surfaces, sf_specular_level, &OsAreaLight::specularLevel),
    Int(blk_surfaces, sf_diffuse_contrast_on, &OsAreaLight::diffuseContOn),
    Float(blk_surfaces, sf_diffuse_contrast_level, &OsAreaLight::diffuseContLevel),
    Int(blk_surfaces, sf_diffuse_softness_on, &OsAreaLight::diffuseSoftOn),
    Float(blk_surfaces, sf_diffuse_softness_level, &OsAreaLight::diffuseSoftLevel, kPercent),
    Int(blk_surfaces, sf_diffuse_curve_on, &OsAreaLight::diffuseCurveOn),
};
const Field kIndirectFields[] = {
    Int(blk_indirect, in_level_on, &OsAreaLight::indirectLevelOn),
    Float(blk_indirect, in_level, &OsAreaLight::indirectLevel),
    Int(blk_indirect, in_tint_on, &OsAreaLight::indirectTintOn),
};
const Field kComPhotonFields[] = {
    Int(blk_common_photon, cp_unnamed_on, &OsAreaLight::viewPhotonsOn),
    Int(blk_common_photon, cp_photon_focus_type, &OsAreaLight::photonFocusType),
    Float(blk_common_photon, cp_photon_focus_hotspot, &OsAreaLight::photonFocusHotspot),
    Float(blk_common_photon, cp_photon_focus_falloff, &OsAreaLight::photonFocusFalloff),
    Int(blk_common_photon, cp_photon_fit_projector, &OsAreaLight::photonFitProjector),
};
// The fields of both photon maps, which share their parameter ids: the global map's field and
// the caustic map's.
struct PhotonField {
    // One parameter id serves two record fields, and the caller decides by the block it passes and
    // the caustic flag which photon map is meant.
    ParamID id;
    int OsAreaLight::*globalInt;
    int OsAreaLight::*causticInt;
    float OsAreaLight::*globalFloat;
    float OsAreaLight::*causticFloat;
    float scale;
};
// Sets both int pointers or, in PhotonFloat, both float pointers. CopyPhotonFields relies on that
// pairing when it tests only the global one.
constexpr PhotonField PhotonInt(ParamID id, int OsAreaLight::*global, int OsAreaLight::*caustic) {
    return {id, global, caustic, nullptr, nullptr, 1.0f};
}
constexpr PhotonField PhotonFloat(ParamID id, float OsAreaLight::*global, float OsAreaLight::*caustic,
                                  float scale = 1.0f) {
    return {id, nullptr, nullptr, global, caustic, scale};
}
const PhotonField kPhotonFields[] = {
    PhotonInt(ph_on, &OsAreaLight::emitGlobalPhotonsOn, &OsAreaLight::emitCausticPhotonsOn),
    PhotonFloat(ph_power, &OsAreaLight::globalPhotonsPower, &OsAreaLight::causticPhotonsPower),
    PhotonInt(ph_pos_jitter_on, &OsAreaLight::jitterGlobalPhotonsOn, &OsAreaLight::jitterCausticPhotonsOn),
    PhotonFloat(ph_pos_jitter_amt, &OsAreaLight::jitterGlobalPhotonsAmt,
                &OsAreaLight::jitterCausticPhotonsAmt, kPercent),
    PhotonInt(ph_pos_pattern, &OsAreaLight::globalPhotonsPosPat, &OsAreaLight::causticPhotonsPosPat),
    PhotonInt(ph_pos_disc_map, &OsAreaLight::globalPhotonsDiscMap, &OsAreaLight::causticPhotonsDiscMap),
    PhotonInt(ph_uniform, &OsAreaLight::globalPhotonsUniform, &OsAreaLight::causticPhotonsUniform),
    PhotonInt(ph_dir_pattern, &OsAreaLight::globalPhotonsDirPat, &OsAreaLight::causticPhotonsDirPat),
    PhotonInt(ph_dir_map, &OsAreaLight::globalPhotonsDirMap, &OsAreaLight::causticPhotonsDirMap),
    PhotonInt(ph_dir_jitter_on, &OsAreaLight::jitterGlobalPhotonsDirOn,
              &OsAreaLight::jitterCausticPhotonsDirOn),
    PhotonFloat(ph_dir_jitter_amt, &OsAreaLight::jitterGlobalPhotonsDirAmt,
                &OsAreaLight::jitterCausticPhotonsDirAmt, kPercent),
    PhotonInt(ph_falloff_method, &OsAreaLight::globalPhotonFallMethod, &OsAreaLight::causticPhotonFallMethod),
};

// The block and the flag must agree: the global photon block with false, the caustic one with
// true. A mismatch would still run, since the ids are the same, but would fill the wrong map's
// fields.
void CopyPhotonFields(IParamBlock2* pb, bool caustic, OsAreaLight& record, TimeValue t, Interval& valid) {
    for (const PhotonField& f : kPhotonFields) {
        // Testing the global pointer settles the kind for the caustic field too, because the two
        // are set together.
        if (f.globalInt)
            record.*(caustic ? f.causticInt : f.globalInt) = ReadBlockValue<int>(pb, f.id, t, valid);
        else
            record.*(caustic ? f.causticFloat : f.globalFloat) =
                ReadBlockValue<float>(pb, f.id, t, valid) * f.scale;
    }
}

const Field kShadowFields[] = {
    Int(blk_shadow, sh_object_on, &OsAreaLight::shadowsObjOn),
    Int(blk_shadow, sh_level_on, &OsAreaLight::shadowLevelOn),
    Float(blk_shadow, sh_level, &OsAreaLight::shadowLevel),
    Int(blk_shadow, sh_tint_on, &OsAreaLight::shadowTintOn),
    Float(blk_shadow, sh_tint_level, &OsAreaLight::shadowTintLevel),
    Float(blk_shadow, sh_area_light_bias, &OsAreaLight::shadowBias),
    Int(blk_shadow, sh_atmosphere_on, &OsAreaLight::shadowsAtmOn),
    Int(blk_shadow, sh_atmosphere_opacity_on, &OsAreaLight::shadowsAtmOpOn),
    Int(blk_shadow, sh_atmosphere_color_on, &OsAreaLight::shadowsAtmColOn),
    Float(blk_shadow, sh_atmosphere_opacity_level, &OsAreaLight::shadowsAtmOpLevel),
    Float(blk_shadow, sh_atmosphere_color_level, &OsAreaLight::shadowsAtmColLevel),
};
// Kept apart from the other shadow fields so that they are copied next to the focus override and
// the curve that depend on them.
const Field kShadowFocusFields[] = {
    Int(blk_shadow, sh_focus_type, &OsAreaLight::shadowFocusType),
    Float(blk_shadow, sh_focus_hotspot, &OsAreaLight::shadowFocusHotspot),
    Float(blk_shadow, sh_focus_falloff, &OsAreaLight::shadowFocusFalloff),
};

// The emission pattern of a photon map by light type, unless the map's settings are tweaked; -1
// keeps the parameter's value.
struct PatternDefault {
    int lightType;
    // Zero is a real pattern value, so "leave alone" has to be negative.
    int posPattern, discMap, uniform, dirPattern, falloffMethod;
};
// For light_omni only the direction pattern is replaced, by 4. A type without a row, such as
// light_sphere, keeps all its parameter values.
const PatternDefault kPatternDefaults[] = {
    {light_omni, -1, -1, -1, 4, -1},   {light_spot, -1, -1, -1, 4, 0},    {light_directional, 4, 1, 0, -1, 0},
    {light_rect_area, 2, -1, 0, 3, 0}, {light_disc_area, 2, 0, -1, 3, 0},
};
// The pattern fields of one photon map.
struct PatternFields {
    // Names the five fields of one photon map in the order of PatternDefault, so that the same
    // code can serve the global and the caustic map.
    int OsAreaLight::*posPattern;
    int OsAreaLight::*discMap;
    int OsAreaLight::*uniform;
    int OsAreaLight::*dirPattern;
    int OsAreaLight::*falloffMethod;
};
const PatternFields kGlobalPattern = {&OsAreaLight::globalPhotonsPosPat, &OsAreaLight::globalPhotonsDiscMap,
                                      &OsAreaLight::globalPhotonsUniform, &OsAreaLight::globalPhotonsDirPat,
                                      &OsAreaLight::globalPhotonFallMethod};
const PatternFields kCausticPattern = {
    &OsAreaLight::causticPhotonsPosPat, &OsAreaLight::causticPhotonsDiscMap,
    &OsAreaLight::causticPhotonsUniform, &OsAreaLight::causticPhotonsDirPat,
    &OsAreaLight::causticPhotonFallMethod};

// Has to run after CopyPhotonFields for the same map, since it overwrites fields that the copy has
// just filled; in the reverse order the defaults would be lost.
void ApplyPatternDefaults(OLight& light, IParamBlock2* photons, const PatternFields& fields,
                          OsAreaLight& record, TimeValue t) {
    Interval atZero = FOREVER;
    // With the tweak switch on, the user's own pattern values stand. The switch is read at time 0
    // whatever t is, and its interval is kept out of the caller's.
    if (ReadBlockValue<int>(photons, ph_tweak_params, 0, atZero)) return;
    int type = light.GetLightType(t);
    for (const PatternDefault& d : kPatternDefaults) {
        if (d.lightType != type) continue;
        // Pairs each field with its default. For light_directional this gives position pattern 4,
        // disc map 1, uniform 0, no change to the direction pattern (-1) and falloff method 0.
        const std::pair<int OsAreaLight::*, int> values[] = {{fields.posPattern, d.posPattern},
                                                             {fields.discMap, d.discMap},
                                                             {fields.uniform, d.uniform},
                                                             {fields.dirPattern, d.dirPattern},
                                                             {fields.falloffMethod, d.falloffMethod}};
        for (const auto& [field, value] : values)
            if (value >= 0) record.*field = value;
    }
}

// The first curve of the curve control at a reference, or nullptr.
ICurve* FirstCurve(OLight& light, int ref) {
    // The cast also yields nullptr for an empty reference, so a missing control and one of another
    // kind end the same way.
    auto* ctl = dynamic_cast<ICurveCtl*>(light.GetReference(ref));
    return ctl ? ctl->GetControlCurve(0) : nullptr;
}

// Samples a curve into the light's cache of it and hands the record the cache's array; without a
// first curve the record's field stays as it was.
template <class Set> void FillCurve(OLight& light, int ref, CurveCache cache, TimeValue t, Set set) {
    ICurve* curve = FirstCurve(light, ref);
    if (!curve) return;
    // The light owns the cache and its array; the record is handed a pointer to it. Do not free it
    // from the record's side, and remember that an Update with another sample count replaces the
    // array.
    CurveSampleCache& samples = light.curveCaches[cache];
    samples.Update(t, curve, kCurveSamples);
    set(samples.samples, samples.count);
}

// Fills the four decay fields from the mode. A mode other than the three handled here leaves them
// as they were in the record.
void FillDecay(OLight& light, OsAreaLight& record, TimeValue t, Interval& valid, BOOL photometric) {
    IParamBlock2* atten = light.Block(blk_atten);
    int mode = light.GetDecayMode(t, valid);
    if (mode == decay_auto) {
        // Automatic decay is on only for a photometric light whose power unit is not 0, with type
        // 1, start 0 and scale 1 whatever the parameters say.
        record.SetDecayON(photometric && light.GetPowerUnit(t, valid) != 0 ? 1 : 0);
        record.SetDecayType(1);
        record.SetDecayStartRange(0.0f);
        record.SetDecayScale(1.0f);
    } else if (mode == decay_on || mode == decay_off) {
        // Off differs from on in this switch alone; type, start and scale are copied in both
        // modes.
        record.SetDecayON(mode == decay_on ? 1 : 0);
        record.SetDecayType(ReadBlockValue<int>(atten, at_decay_type, t, valid));
        record.SetDecayStartRange(ReadBlockValue<float>(atten, at_decay_start, t, valid));
        record.SetDecayScale(ReadBlockValue<float>(atten, at_decay_scale, t, valid));
    }
}

void FillName(OLight& light, OsAreaLight& record) {
    INode* node = nullptr;
    // Passes the node back through the second argument and tells through the flags whether several
    // nodes own the light.
    int flags = FindOwnerNode(&light, node);
    std::string name = node ? node->GetName() : kNoNode;
    // With several owners the name shown belongs to just one of them, which the suffix makes plain
    // to whoever reads it.
    if (flags & OWNER_NODE_SEVERAL) name += kInstancesSuffix;
    record.SetName(name.c_str());
}

// These types have one size, the X scale, which stands in for the other axes.
bool IsRoundType(int type) { return type == light_disc_area || type == light_sphere; }

} // namespace

// Returns 0 when there are no samples to use, 1 when the cached ones still hold and 2 when the
// curve was sampled anew. The array belongs to the cache and is kept between calls as long as the
// wanted count stays the same.
int CurveSampleCache::Update(TimeValue t, ICurve* source, unsigned wanted) {
    // Without a curve the cache is emptied completely, so a later call with one starts from a
    // fresh array.
    if (!source) {
        delete[] samples;
        samples = nullptr;
        curve = nullptr;
        count = 0;
        return 0;
    }
    // A new array is needed when the count changes or when there is none, as on first use or after
    // a failed allocation.
    if (wanted != count || !samples) {
        delete[] samples;
        // A request for zero samples still allocates one float, so that samples is non-null and a
        // null pointer means only that the allocation failed.
        samples = new (std::nothrow) float[wanted ? wanted : 1];
        count = samples ? wanted : 0;
        // The new array holds no values yet, so whatever validity the old one had must not let the
        // test below return early.
        validity = NEVER;
        if (!samples) return 0;
    }
    // Samples of another curve say nothing of this one.
    if (source != curve) validity = NEVER;
    // Comes after both places that reset validity, so a new array or a new curve always gets past
    // it.
    if (validity.InInterval(t)) return 1;
    curve = source;
    validity = FOREVER;
    // Spreads the samples over 0 to 1 with both ends included: five samples lie at 0, 0.25, 0.5,
    // 0.75 and 1. For a single sample the divisor is 1, which avoids 0 / 0 and samples the curve
    // at 0.
    float last = count > 1 ? float(count - 1) : 1.0f;
    for (unsigned i = 0; i < count; ++i) {
        Interval local = FOREVER;
        samples[i] = source->GetValue(t, float(i) / last, local, FALSE);
    }
    return 2;
}

// Makes a record and fills it for time t. The caller must expect nullptr, which CreateOLightDesc
// treats as a light that adds nothing.
OsAreaLight* OLight::CreateOstrelAreaLight(OstrelManagement* management, TimeValue t) {
    Interval valid = FOREVER;
    // A light that is off gets no record only if the switch never changes. If it is off at t but
    // animated, valid has been narrowed, and the record is made with lightOn at 0 so that a later
    // update can turn it on.
    if (!GetEnabledOn(t, valid) && valid == FOREVER) return nullptr;
    OsAreaLight* record = management->GetLumaServer()->CreateAreaLight();
    UpdateOstrelAreaLight(t, record);
    return record;
}

// Fills a new record or refreshes an existing one for another time. Some fields are written only
// under a condition, such as the curve buffers, so on a reused record they keep their earlier
// contents while their switch is off.
void OLight::UpdateOstrelAreaLight(TimeValue t, OsAreaLight* record) {
    if (!record) return;
    OsAreaLight& r = *record;
    Interval valid = FOREVER;

    FillName(*this, r);
    CopyFields(*this, kBaseFields, r, t, valid);
    BOOL photometric = GetPhotometricOn(t, valid);

    Color color = GetLightColor(t, valid);
    float multiplier = GetMultiplier(t, valid);
    // GetCandela gives the file's peak intensity when the light follows a loaded file and 1
    // otherwise. A multiplier of 2 with a peak of 500 becomes 1000; without a file it stays 2.
    r.SetMultiplier(photometric ? multiplier * GetCandela(t) : multiplier);
    CopyFields(*this, kColorFields, r, t, valid);
    Texmap* map = ReadBlockValue<Texmap*>(Block(blk_common_color), cc_projector_map, t, valid);
    r.SetColorMap(map);
    if (photometric) {
        Color spectrum = ReadBlockValue<Color>(Block(blk_ies_color), ies_spectrum_color, t, valid);
        // The product is taken per channel: a colour of (1, 0.5, 0.2) under a spectrum of (1, 0.8,
        // 0.5) gives (1, 0.4, 0.1).
        Color tinted = color * spectrum;
        r.SetLightColor(tinted);
        r.SetDistributionType(GetPowerDistriType(t, valid));
        r.SetLPLookupTable(photometryParser ? photometryParser->GetLookupTable() : nullptr);
    } else {
        // Distribution and table are reset explicitly, because a reused record may still hold
        // those of a time when the light was photometric.
        r.SetLightColor(color);
        r.SetDistributionType(0);
        r.SetLPLookupTable(nullptr);
    }
    // A map must be brought to time t before it is evaluated. Its own animation narrows valid
    // along with the parameters.
    if (map) map->Update(t, valid);

    int type = GetLightType(t, valid);
    float x = GetXScale(t, valid);
    r.SetXScale(x * kHalf);
    // A disc or sphere with an X scale of 30 gets 15 on all three axes, whatever its Y and Z
    // parameters hold.
    r.SetYScale((IsRoundType(type) ? x : GetYScale(t, valid)) * kHalf);
    r.SetZScale((IsRoundType(type) ? x : GetZScale(t, valid)) * kHalf);
    CopyFields(*this, kAreaFields, r, t, valid);
    r.SetSamplingJitterAmt(ReadBlockValue<float>(Block(blk_area), ar_strat_jitter, t, valid));
    r.SetMaxSamples(ReadBlockValue<int>(Block(blk_area), ar_adaptive_max_samples, t, valid));

    CopyFields(*this, kAttenFields, r, t, valid);
    // The curve is sampled only when it will be followed, which needs both the switch and the
    // curve type.
    if (GetAttenOn(t, valid) && GetAttenType(t, valid) == kCurveType)
        FillCurve(*this, ref_atten_curve, cache_atten, t,
                  [&](float* s, unsigned n) { r.SetAttenCurveBuf(s, n); });
    // Needs photometric from above, since automatic decay depends on it.
    FillDecay(*this, r, t, valid, photometric);

    CopyFields(*this, kFocusFields, r, t, valid);
    if (GetFocusOn(t, valid) && GetFocusType(t, valid) == kCurveType)
        FillCurve(*this, ref_focus_curve, cache_focus, t,
                  [&](float* s, unsigned n) { r.SetFocusCurveBuf(s, n); });

    CopyFields(*this, kSurfaceFields, r, t, valid);
    if (GetDiffuseCurveOn(t, valid))
        FillCurve(*this, ref_diffuse_curve, cache_diffuse, t,
                  [&](float* s, unsigned n) { r.SetDiffuseCurveBuf(s, n); });

    CopyFields(*this, kIndirectFields, r, t, valid);
    Color tint = ReadBlockValue<Color>(Block(blk_indirect), in_tint, t, valid);
    r.SetIndirectTintColor(tint);

    // The focus can be forced on by the light's state even when the user's switch is off. The
    // combined value, not the parameter, goes to the record and decides below whether the curve is
    // sampled.
    BOOL photonFocus = GetPhotonFocusOn(t, valid) || IsPhotonFocusForced(t);
    r.SetPhotonFocusOverride(photonFocus ? 1 : 0);
    CopyFields(*this, kComPhotonFields, r, t, valid);
    if (photonFocus && GetPhotonFocusType(t, valid) == kCurveType)
        FillCurve(*this, ref_photon_focus_curve, cache_photon_focus, t,
                  [&](float* s, unsigned n) { r.SetPhotonFocusCurveBuf(s, n); });

    r.SetSpecifyGlobalPhotonsON(1);
    // Both photon blocks use the id ph_count, so the block alone tells the global count from the
    // caustic one.
    r.SetNumGlobalPhotons(ReadBlockValue<int>(Block(blk_global_photon), ph_count, t, valid));
    CopyPhotonFields(Block(blk_global_photon), false, r, t, valid);
    // Must stay behind the copy above, whose values it replaces where the light type has a
    // default.
    ApplyPatternDefaults(*this, Block(blk_global_photon), kGlobalPattern, r, t);
    r.SetSpecifyCausticPhotonsON(1);
    r.SetNumCausticPhotons(ReadBlockValue<int>(Block(blk_caustic_photon), ph_count, t, valid));
    CopyPhotonFields(Block(blk_caustic_photon), true, r, t, valid);
    ApplyPatternDefaults(*this, Block(blk_caustic_photon), kCausticPattern, r, t);

    CopyFields(*this, kShadowFields, r, t, valid);
    Color shadowTint = ReadBlockValue<Color>(Block(blk_shadow), sh_tint_color, t, valid);
    r.SetShadowTintColor(shadowTint);
    // Without a shadow type the map size and range in the record are left alone. Within this block
    // type is the generator and hides the light type declared earlier.
    if (ShadowType* type = GetShadowGenerator()) {
        r.SetShadowMapSize(0, type->MapSize(t));
        // A separate interval, so the range's validity does not mix with that of the light's
        // parameters.
        Interval rangeValid(0, 0);
        r.SetShadowMapRange(0, type->GetMapRange(t, rangeValid));
    }
    BOOL shadowFocus = GetShadowFocusOn(t, valid) || IsShadowFocusForced(t);
    r.SetShadowFocusOverride(shadowFocus ? 1 : 0);
    CopyFields(*this, kShadowFocusFields, r, t, valid);
    if (shadowFocus && GetShadowFocusType(t, valid) == kCurveType)
        FillCurve(*this, ref_shadow_focus_curve, cache_shadow_focus, t,
                  [&](float* s, unsigned n) { r.SetShadowFocusCurveBuf(s, long(n)); });

    // The record gets the addresses of the light's own lists, so these members must stay in place
    // while the record uses them.
    r.SetIllumExcludeList(&illumList);
    // With the lock on, one list governs both: objects excluded from the light are excluded from
    // its shadows too, and shadowList is ignored but not changed.
    r.SetShadowExcludeList(GetExcludeLockOn(t, valid) ? &illumList : &shadowList);
}

// Builds the record, then its descriptor, then the shadow generators to suit the light. The result
// is one generator per cube face, a single one, or none when the light has no shadow type.
OLightDesc* OLight::CreateOLightDesc(INode* node, OstrelManagement* management, TimeValue t) {
    OsAreaLight* record = CreateOstrelAreaLight(management, t);
    if (!record) return nullptr;
    OLightDesc* desc = record->CreateOLightDesc(node, this);
    if (!desc) return nullptr;
    ShadowType* type = GetShadowGenerator();
    // A light without a shadow type is still a complete light, so its descriptor is returned with
    // no generator attached.
    if (!type) {
        record->SetShadowIsCubicOmni(0, 0);
        return desc;
    }
    BOOL omniCapable = type->CanDoOmni();
    Interval valid = FOREVER;
    // The same rule as in UpdateOstrelAreaLight; the two must agree, or the generators would not
    // match the focus override in the record.
    bool focused = IsShadowFocusForced(t) || GetShadowFocusOn(t, valid);
    int lightType = GetLightType(t);
    bool plainOmni = lightType == light_omni && !focused;
    // Six-way shadowing is the fallback for an unfocused omni whose shadow type cannot cover all
    // directions itself. A focused omni needs just one generator, as a spot does.
    bool cubic = plainOmni && !omniCapable;
    record->SetShadowIsCubicOmni(0, cubic ? 1 : 0);
    record->SetShadowStdInterface(0, type->SupportStdMapInterface());
    ULONG flags = lightType == light_directional ? ULONG(SHAD_PARALLEL) : 0ul;
    if (cubic) {
        // Each face gets a generator of its own, made with the same flags. SHAD_OMNI is left out
        // because each covers one face only.
        for (int face = 0; face < OsAreaLight::kCubeFaces; ++face)
            record->SetShadowGen(0, face, type->CreateShadowGenerator(this, desc, flags));
        return desc;
    }
    // Reached by a plain omni only when the shadow type can do omni, since the other case returned
    // above.
    if (plainOmni) flags |= SHAD_OMNI;
    record->SetShadowGen(0, type->CreateShadowGenerator(this, desc, flags));
    return desc;
}
