// How the toon material shades one sample: the ink test on the engine's context, then the paint
// of the paint type for every sample that took no ink. Everything here reads the cache and writes
// only the context and the stack.
#include "ostreltoon.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

// The host renderer's commands around a background lookup that is to come out transparent.
enum : int { SC_EXECUTE_BG_BEGIN = 0x1000, SC_EXECUTE_BG_END = 0x1001 };

} // namespace

// clang-format off
const ToonEdgeKind kToonEdgeKinds[kNumEdgeKinds] = {
    // bit     standard switch          advanced toggle                  debug colour
    {0x1,    otoon_outline_ink_on,    otoon_adv_background_on,         otoon_adv_background_col},
    {0x1000, otoon_outline_ink_on,    otoon_adv_foreign1_overlap_on,   otoon_adv_foreign1_overlap_col},
    {0x2000, otoon_outline_ink_on,    otoon_adv_foreign2_overlap_on,   otoon_adv_foreign2_overlap_col},
    {0x4000, otoon_outline_ink_on,    otoon_adv_foreign3_overlap_on,   otoon_adv_foreign3_overlap_col},
    {0x8000, otoon_outline_ink_on,    otoon_adv_foreign4_overlap_on,   otoon_adv_foreign4_overlap_col},
    {0x100,  -1,                      otoon_adv_foreign1_underlap_on,  otoon_adv_foreign1_underlap_col},
    {0x200,  -1,                      otoon_adv_foreign2_underlap_on,  otoon_adv_foreign2_underlap_col},
    {0x400,  -1,                      otoon_adv_foreign3_underlap_on,  otoon_adv_foreign3_underlap_col},
    {0x800,  -1,                      otoon_adv_foreign4_underlap_on,  otoon_adv_foreign4_underlap_col},
    {0x8,    otoon_overlap_ink_on,    otoon_adv_self_overlap_on,       otoon_adv_self_overlap_col},
    {0x10,   -1,                      otoon_adv_self_underlap_on,      otoon_adv_self_underlap_col},
    {0x20,   otoon_smoothing_ink_on,  otoon_adv_smoothing_thin_on,     otoon_adv_smoothing_thin_col},
    {0x40,   otoon_matid_ink_on,      otoon_adv_matid_thin_on,         otoon_adv_matid_thin_col},
    {0x80,   -1,                      otoon_adv_smoothing_thick_on,    otoon_adv_smoothing_thick_col},
    {0x2,    -1,                      otoon_adv_matid_thick_on,        otoon_adv_matid_thick_col},
};
// clang-format on

// The record's own initial values are the start values the engine expects.
void InitInkQuery(OstrelInkQuery& query) { query = OstrelInkQuery(); }

int InkMask(const ToonParams& p) {
    int mask = 0;
    for (const ToonEdgeKind& k : kToonEdgeKinds) {
        const bool on = p.inkTogglesOn ? p.ToggleOn(k.toggle) != 0 : k.standard >= 0 && p.StandardInkOn(k.standard);
        if (on) mask |= k.bit;
    }
    return mask;
}

Color OstrelToon::EdgeDebugColor(int edge) const {
    for (const ToonEdgeKind& k : kToonEdgeKinds)
        if (edge & k.bit) return params.DebugColor(k.debugColor);
    return kNoEdgeColor;
}

// Colour inputs: each colour moved toward its active map by the map's amount, v + (map - v) a.

namespace {

Color Toward(const Color& v, Texmap* map, float amount, ShadeContext& sc) {
    return map ? v + (Color(map->EvalColor(sc)) - v) * amount : v;
}

} // namespace

Color OstrelToon::LitColor(ShadeContext& sc) const {
    return Toward(params.litColor, ActiveMap(sub_lit_color), params.maps[sub_lit_color].amount, sc);
}

Color OstrelToon::ShadeColor(ShadeContext& sc, const Color& lit) const {
    if (params.paintLock) return lit * (params.shadeAmount / 100.0f);
    return Toward(params.shadeColor, ActiveMap(sub_shade_color), params.maps[sub_shade_color].amount, sc);
}

Color OstrelToon::SpecColor(ShadeContext& sc) const {
    return Toward(params.specColor, ActiveMap(sub_spec_color), params.maps[sub_spec_color].amount, sc);
}

Color OstrelToon::InkColor(ShadeContext& sc) const {
    return Toward(params.inkColor, ActiveMap(sub_ink_color), params.maps[sub_ink_color].amount, sc);
}

// The sample.

void OstrelToon::ShadeInkAndPaint(ShadeContext& sc) const {
    const ToonParams& p = params;
    OstrelSContext* engine =
        sc.ClassID() == GetOstrelSContextClassID() ? static_cast<OstrelSContext*>(&sc) : nullptr;
    // GI and photon rays while the engine shades none: the output stays as it came.
    if (engine && engine->rayClass > 5 && skipGIRays) return;
    if (sc.mode == SCMODE_SHADOW) {
        if (p.paintType == kPaintPassThrough) {
            if (subMtl) subMtl->Shade(sc);
        } else {
            sc.out.t = kBlack;
        }
        return;
    }
    if (gbufID != 0) sc.SetGBufferID(int(gbufID));
    const Point3 normal = sc.Normal();
    if (p.faceted) sc.SetNormal(sc.GNormal());
    // N' = normalize(N + d), d the bump map's perturbation times its amount, turned on back faces.
    if (Texmap* bump = ActiveMap(sub_bump)) {
        Point3 d = bump->EvalNormalPerturb(sc) * p.maps[sub_bump].amount;
        if (sc.backFace) d = -d;
        sc.SetNormal(FNormalize(sc.Normal() + d));
    }
    if (!engine || !DrawInk(sc)) Paint(sc, engine);
    sc.SetNormal(normal);
}

// The width runs from the maximum at a width-map value of 0 to the minimum at 1.
bool OstrelToon::DrawInk(ShadeContext& sc) const {
    const ToonParams& p = params;
    OstrelInkQuery q;
    InitInkQuery(q);
    Texmap* widthMap = maps[sub_ink_width];
    if (widthMap && p.maps[sub_ink_width].on)
        q.width = p.inkMaxWidth + widthMap->EvalMono(sc) * (p.inkMinWidth - p.inkMaxWidth);
    else
        q.width = p.inkMinWidth;
    q.quality = p.inkQuality;
    q.mask = InkMask(p);
    q.foreignOverlapBias = p.biasOverloadOn ? p.foreignOverlapBias : p.inkOverlapBias;
    q.selfOverlapBias = p.biasOverloadOn ? p.selfOverlapBias : p.inkOverlapBias;
    if (p.biasOverloadOn) {
        q.foreignUnderlapBias = p.foreignUnderlapBias;
        q.selfUnderlapBias = p.selfUnderlapBias;
    }
    q.on = 1;

    sc.out.c = kWhite;
    const int hit = p.inkOn && q.mask && inkClient ? inkClient->TraceInkEdge(sc, q) : 0;
    if (!hit) return false;
    sc.out.c = p.inkTogglesOn && p.UseDebugColors() ? EdgeDebugColor(q.edge) : InkColor(sc);
    sc.out.t = kBlack;
    return true;
}

void OstrelToon::Paint(ShadeContext& sc, OstrelSContext* engine) const {
    const ToonParams& p = params;
    switch (p.paintType) {
    case kPaintBackground:
        // Unless the surface is to be opaque, the renderer is told that the background comes
        // with its own transparency.
        if (!p.opaqueAlpha) sc.Execute(SC_EXECUTE_BG_BEGIN, 0, 0, 0);
        sc.GetBGColor(sc.out.c, sc.out.t, p.fogBG);
        if (!p.opaqueAlpha)
            sc.Execute(SC_EXECUTE_BG_END, 0, 0, 0);
        else
            sc.out.t = kBlack;
        break;
    case kPaintPassThrough:
        sc.out.t = kWhite;
        if (subMtl) subMtl->Shade(sc);
        break;
    case kPaintGooch:
        GoochPaint(sc, engine);
        sc.out.t = kBlack;
        break;
    case kPaintMultilevel:
        MultilevelPaint(sc, engine);
        sc.out.t = kBlack;
        break;
    default:
        break;
    }
}
