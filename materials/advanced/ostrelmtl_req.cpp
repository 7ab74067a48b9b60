// What the advanced material tells the host and the engine it needs to be shaded: its own
// requirement bits, those of its maps and generators, and the mapping channels.
#include "ostrelmtl.h"

#include "host/interface.h"

namespace {

// The engine's requirement mask: what the shaders want traced.
enum : int { REQ_MASK_REFLECTION = 1, REQ_MASK_REFRACTION = 2 };

// A map's mapping-channel bits as the host's bump-channel bits.
ULONG BumpChannels(ULONG mapBits) {
    ULONG req = 0;
    if (mapBits & MTLREQ_UV) req |= MTLREQ_BUMPUV;
    if (mapBits & MTLREQ_UV2) req |= MTLREQ_BUMPUV2;
    return req;
}

float Mean(Color c) { return (c.r + c.g + c.b) / 3.0f; }

} // namespace

// A base shader that refracts through an index of exactly 1.0, unmapped and unanimated, bends
// nothing: it loses its refraction bit.
bool OstrelMtl::StillRefracts() {
    if (!(GetCombinedShaderRequirements() & OSHADER_REQ_IOR)) return false;
    const ParamID id = baseShader ? baseShader->GetIorParamID() : ParamID(-1);
    const int row = id > -1 && texmapMgr ? texmapMgr->FindBaseRow(id) : -1;
    if (row <= -1) return true;
    const bool mapped = texmapMgr->GetTexmap(row) && texmapMgr->GetOn(row, 0);
    const Interval valid = texmapMgr->GetValueValidity(row, 0);
    if (mapped || texmapMgr->GetFloatValue(row, 0) != 1.0f || valid != FOREVER) return true;
    baseRequirements &= ~ULONG(OSHADER_REQ_IOR);
    return false;
}

ULONG OstrelMtl::LocalRequirements(int subMtlNum) {
    ULONG req = MTLREQ_ENGINE_LOCAL;
    if (twoSided) req |= MTLREQ_2SIDE;
    if (faceMap) req |= MTLREQ_FACEMAP;
    req |= faceted ? MTLREQ_FACETED_DONTMERGE_FRAGMENTS : MTLREQ_PHONG;
    if (dispOn && dispMap && dispAmount != 0.0f) req |= MTLREQ_DISPLACEMAP;
    for (OMaxShaderBase* s : {baseShader, highlightShader})
        if (s) req |= s->GetMtlRequirements();

    baseRequirements = baseShader ? baseShader->GetShaderRequirements() : 0;
    highlightRequirements = highlightShader ? highlightShader->GetShaderRequirements() : 0;
    const bool refracts = StillRefracts();
    const bool osMapActive = osMapOn && osMap && osMapAmount != 0.0f;
    if (!refracts && (osMapActive || os != Color(1.0f, 1.0f, 1.0f)))
        req |= MTLREQ_TRANSP | MTLREQ_TRANSP_IN_VP;

    float x = Mean(GetOsColor(GetCOREInterface()->GetTime(), FOREVER));
    if (useOsAsTx) x = 1.0f - x;
    if (x < 1.0f) req |= MTLREQ_TRANSP_IN_VP;

    const ULONG word = GetCombinedShaderRequirements();
    int mask = 0;
    if (word & OSHADER_REQ_REFLECT_GEN) mask |= REQ_MASK_REFLECTION;
    if (word & OSHADER_REQ_IOR) mask |= REQ_MASK_REFRACTION;
    if (word & OSHADER_REQ_IOR && transpShadows) req |= MTLREQ_TRANSP_SHADOWS;

    OstrelManagement* management = Management();
    if (OstrelRequirementSource* source = management ? management->GetRequirementSource() : nullptr)
        req |= source->GetRequirements(mask);
    const ULONG mapping = BaseShaderWord();
    if (mapping & OSHADER_REQ_3D_MAPPING && xyzGen) req |= xyzGen->Requirements(subMtlNum);
    if (mapping & OSHADER_REQ_2D_MAPPING && uvGen) req |= uvGen->Requirements(subMtlNum);
    OstrelRenderFlagSource* flag = management ? management->GetRenderFlagSource() : nullptr;
    if (flag && flag->GetRenderFlag() && baseRequirements & OSHADER_REQ_BAKE) req |= MTLREQ_ENGINE_BAKE;
    return req;
}

ULONG OstrelMtl::Requirements(int subMtlNum) {
    ULONG req = LocalRequirements(0);
    if (bumpOn && bumpMap && bumpAmount != 0.0f) req |= BumpChannels(bumpMap->Requirements(subMtlNum));
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        Texmap* map = GetSubTexmap(i);
        if (map && SubTexmapOn(i)) req |= map->Requirements(-1);
    }
    for (MtlBase* gen : {static_cast<MtlBase*>(reflectGen), static_cast<MtlBase*>(refractGen)})
        if (gen) req |= gen->Requirements(subMtlNum);
    return req;
}

// The bump map's channels go into the bump array, every other map's into the map array.
void OstrelMtl::MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) {
    const ULONG word = BaseShaderWord();
    if (word & OSHADER_REQ_3D_MAPPING && xyzGen) xyzGen->MappingsRequired(subMtlNum, mapreq, bumpreq);
    if (word & OSHADER_REQ_2D_MAPPING && uvGen) uvGen->MappingsRequired(subMtlNum, mapreq, bumpreq);
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        Texmap* map = GetSubTexmap(i);
        if (!map || !SubTexmapOn(i)) continue;
        map->MappingsRequired(subMtlNum, i == map_bump ? bumpreq : mapreq, bumpreq);
    }
}
