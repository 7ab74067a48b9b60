// The advanced material's prepared values: Update reads the blocks into the members that the
// shading-time answers use, Validity and the change notifications keep them in step.
#include "ostrelmtl.h"

#include "none_shader.h"
#include "support/shadermtl_eval.h"

namespace {

// Two queries of the host that go no further than the material.
constexpr RefMessage kStoppedMessages[] = {0xFB, 0xFC};

// One prepared value of the base block: its parameter and the member of its type.
struct PreparedParam {
    BaseParam id;
    int OstrelMtl::*i;
    float OstrelMtl::*f;
    Color OstrelMtl::*c;
};
// In the order Update reads them.
const PreparedParam kPrepared[] = {
    {omtl_twosided_on, &OstrelMtl::twoSided, nullptr, nullptr},
    {omtl_facemap_on, &OstrelMtl::faceMap, nullptr, nullptr},
    {omtl_faceted_on, &OstrelMtl::faceted, nullptr, nullptr},
    {omtl_opaque_alpha_on, &OstrelMtl::opaqueAlpha, nullptr, nullptr},
    {omtl_transp_shadows_on, &OstrelMtl::transpShadows, nullptr, nullptr},
    {omtl_Cs_color, nullptr, nullptr, &OstrelMtl::cs},
    {omtl_Cs_map_amt, nullptr, &OstrelMtl::csMapAmount, nullptr},
    {omtl_Cs_map_on, &OstrelMtl::csMapOn, nullptr, nullptr},
    {omtl_Os_color, nullptr, nullptr, &OstrelMtl::os},
    {omtl_Os_map_amt, nullptr, &OstrelMtl::osMapAmount, nullptr},
    {omtl_use_Os_as_Tx_on, &OstrelMtl::useOsAsTx, nullptr, nullptr},
    {omtl_Os_map_on, &OstrelMtl::osMapOn, nullptr, nullptr},
    {omtl_xtra_light_color, nullptr, nullptr, &OstrelMtl::extraLightColor},
    {omtl_xtra_light_map_amt, nullptr, &OstrelMtl::extraLightMapAmount, nullptr},
    {omtl_xtra_light_map_on, &OstrelMtl::extraLightMapOn, nullptr, nullptr},
    {omtl_Ld_map_amt, nullptr, &OstrelMtl::diffusionAmount, nullptr},
    {omtl_Ld_map_on, &OstrelMtl::diffusionOn, nullptr, nullptr},
    {omtl_env_map_on, &OstrelMtl::envOn, nullptr, nullptr},
    {omtl_bump_map_amt, nullptr, &OstrelMtl::bumpAmount, nullptr},
    {omtl_bump_map_on, &OstrelMtl::bumpOn, nullptr, nullptr},
    {omtl_disp_map_amt, nullptr, &OstrelMtl::dispAmount, nullptr},
    {omtl_disp_map_on, &OstrelMtl::dispOn, nullptr, nullptr},
};

// One generator's glossiness as the shading reads it: the members it goes into.
struct GlossCache {
    int& active;
    Texmap*& map;
    float& g;
    float& m;
    float& remainder;
};

// The generator brought to t, then its glossiness switch (which the base shader must want), focus
// map, amount and glossiness. The map stays only while it is switched on, glossiness is on and
// its amount is above 0; the reflection's map is the one of time 0, the refraction's that of t.
// A generator that is gone takes its glossiness along: its map is no longer anybody's to keep.
template <class G>
void PrepareGeneratorGloss(G* gen, bool wanted, bool mapAtT, TimeValue t, Interval& valid, GlossCache out) {
    if (!gen) {
        out.active = 0;
        out.map = nullptr;
        return;
    }
    gen->Update(t, valid);
    const int on = gen->GetGlossOn(t, valid);
    out.active = on && wanted ? 1 : 0;
    Interval scratch = FOREVER;
    Texmap* map = mapAtT ? gen->GetFocusMap(t, valid) : gen->GetFocusMap(0, scratch);
    out.m = gen->GetFocusMapAmount(t, valid);
    out.g = gen->GetGlossiness(t, valid);
    if (map && gen->GetFocusMapOn(0, scratch) && on && out.m > 0.0f)
        out.remainder = GlossRemainder(out.g, out.m);
    else
        map = nullptr;
    out.map = map;
}

} // namespace

// The block values only when t lies outside the validity; the IOR row, the flags and the
// generators' glossiness on every call.
void OstrelMtl::Update(TimeValue t, Interval& valid) {
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        UpdateSubObjects(t);
        ReadBlocks(t);
    }
    if (baseShader) {
        iorParam = baseShader->FindIorParam();
        iorRow = iorParam == -1 || !texmapMgr ? -1 : texmapMgr->FindBaseRow(iorParam);
    }
    bumpActive = bumpOn && bumpMap && bumpAmount != 0.0f;
    highlightPresent = highlightShader && highlightShader->ClassID() != NONE_HIGHLIGHT_CLASS_ID;
    PrepareGloss(t);
    valid &= ivalid;
}

void OstrelMtl::PrepareGloss(TimeValue t) {
    const ULONG word = BaseShaderWord();
    PrepareGeneratorGloss(
        reflectGen, word & OSHADER_REQ_REFLECT_GEN, false, t, ivalid,
        {glossyReflectActive, reflectGlossMap, reflectGlossiness, reflectGlossAmount, reflectGlossRemainder});
    PrepareGeneratorGloss(
        refractGen, word & OSHADER_REQ_REFRACT_GEN, true, t, ivalid,
        {glossyRefractActive, refractGlossMap, refractGlossiness, refractGlossAmount, refractGlossRemainder});
}

// Each present sub-object at t, narrowing the validity; the clients when they are missing.
void OstrelMtl::UpdateSubObjects(TimeValue t) {
    if (texmapMgr) texmapMgr->Update(t, ivalid);
    for (MtlBase* m : {static_cast<MtlBase*>(xyzGen), static_cast<MtlBase*>(uvGen)})
        if (m) m->Update(t, ivalid);
    if (!reflectClient && hook) CreateClients();
    MtlBase* after[] = {baseShader, highlightShader, csMap,   osMap,      extraLightMap, diffusionMap,
                        envMap,     bumpMap,         dispMap, reflectGen, refractGen};
    for (MtlBase* m : after)
        if (m) m->Update(t, ivalid);
}

void OstrelMtl::ReadBlocks(TimeValue t) {
    if (highlightBlock) {
        highlightBlock->GetValue(omtl_bcomp_type, t, compType, ivalid);
        highlightBlock->GetValue(omtl_bcomp_amt, t, compAmount, ivalid);
    }
    if (!pblock) return;
    for (const PreparedParam& p : kPrepared) {
        if (p.i)
            pblock->GetValue(p.id, t, this->*p.i, ivalid);
        else if (p.f)
            pblock->GetValue(p.id, t, this->*p.f, ivalid);
        else
            pblock->GetValue(p.id, t, this->*p.c, ivalid);
    }
}

Interval OstrelMtl::Validity(TimeValue t) {
    Interval scratch = FOREVER;
    Update(t, scratch);
    return ivalid;
}

RefResult OstrelMtl::NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                                      RefMessage message) {
    for (RefMessage m : kStoppedMessages)
        if (message == m) return REF_STOP;
    if (message != REFMSG_CHANGE) return REF_SUCCEED;
    ivalid = NEVER;
    for (ReferenceTarget* sub :
         {static_cast<ReferenceTarget*>(texmapMgr), static_cast<ReferenceTarget*>(reflectGen),
          static_cast<ReferenceTarget*>(refractGen)})
        if (sub) sub->NotifyRefChanged(changeInt, hTarget, partID, REFMSG_CHANGE);
    if (!baseEdited) {
        const ReferenceTarget* edits[] = {baseShader, texmapMgr, pblock, csMap, osMap};
        for (const ReferenceTarget* e : edits)
            if (e && e == hTarget) baseEdited = 1;
    }
    return REF_SUCCEED;
}

// Every parameter back to its default and every map of the material removed, its own, the
// manager's, the generators' and the base shader's alike.
void OstrelMtl::Reset() {
    GetOstrelMtlDesc()->Reset(this, FALSE, TRUE);
    for (int i = 0; i < NumSubTexmaps(); ++i)
        if (GetSubTexmap(i)) SetSubTexmap(i, nullptr);
    SetDefaultSubObjects();
}
