// The advanced material's samples: the base and highlight passes through the engine's shading
// packet, the texture-map manager's mapped rows put into the packet, the photon and bake answers.
//
// Threads: everything here runs on every render thread at once. The engine's contexts use the
// packet of their own thread in the row of their depth; the host's contexts, bakes and contexts
// beyond the frame's tables shade on a packet of their own on the stack.
#include <algorithm>
#include <cstdio>
#include "compositor.h"
#include "ostrelmtl.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

constexpr int kShadowOnlyRayClass = 6; // GI rays: no bump, no highlight

bool IsEngineContext(ShadeContext& sc) { return sc.ClassID() == GetOstrelSContextClassID(); }

float MappedFloat(float v, float a, Texmap* map, ShadeContext& sc) { return v + a * (map->EvalMono(sc) - v); }

// The map's colour is premultiplied: laid over v by its alpha, then mixed in by the amount.
Color MappedColor(const Color& v, float a, Texmap* map, ShadeContext& sc) {
    AColor m = map->EvalColor(sc);
    Color over = v * (1.0f - m.a) + Color(m.r, m.g, m.b);
    return v + (over - v) * a;
}

bool IsFloatRow(int type) { return type == ROW_FLOAT || type == ROW_PERCENT; }

// The packet's tables have entries for parameter ids 0 to 255; a row of any other maps nothing.
bool PacketHasParam(int id) { return id >= 0 && id < OtShadePacket::kShaderRows; }

// 1 for the highlight shader's rows, 0 (the base shader) for any other index.
int RowShader(TexmapMgr* mgr, int k) { return mgr->GetShaderIndex(k) == kHighlightShader ? 1 : 0; }

// On, with a map, and an amount other than 0 at t.
bool RowMapped(TexmapMgr* mgr, int k, TimeValue t) {
    return mgr->GetOn(k, t) && mgr->GetTexmap(k) && mgr->GetAmount(k, t) != 0.0f;
}

void ShowUnknownRowType(int type) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Error - unidentified slottype = %d\nOnly floats and colors are currently supported.",
                  type);
    MessageBoxA(nullptr, text, "Notifier...", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

float OstrelMtl::DiffusionBias(ShadeContext& sc) {
    if (!diffusionOn || !diffusionMap || diffusionAmount == 0.0f) return 0.5f;
    return 0.5f + (diffusionMap->EvalMono(sc) - 0.5f) * diffusionAmount;
}

void OstrelMtl::Shade(ShadeContext& sc) {
    if (ULONG id = GetGBufID()) sc.SetGBufferID(int(id));
    sc.out.c = kBlack;
    sc.out.t = kBlack;
    if (sc.mode == SCMODE_SHADOW && !transpShadows) return;
    const Point3 normal = sc.Normal();
    const float ior = sc.GetIOR();
    const bool engine = IsEngineContext(sc);
    auto* esc = engine ? static_cast<OstrelSContext*>(&sc) : nullptr;
    const bool bump = !(engine && esc->rayClass == kShadowOnlyRayClass);
    if (faceted) sc.SetNormal(sc.GNormal());
    if (bumpActive && bump) {
        Point3 p = bumpMap->EvalNormalPerturb(sc) * bumpAmount;
        if (sc.backFace) p = -p;
        sc.SetNormal(Normalize(sc.Normal() + p));
    }
    if (engine) {
        if (esc->photonPass && !esc->diffuseOnly) {
            esc->photonFlags |= OsPhotonShade(esc->photonPacket);
            esc->photonShaded = 1;
            sc.SetNormal(normal);
            return;
        }
        if (esc->bakePass) {
            OsBakeShade(*esc);
            return;
        }
        ShadeWithPacket(*esc);
    } else {
        OtShadePacket p(sc, static_cast<IOShaderBaseMtl*>(this));
        EvalAllRows(p, sc);
        const bool shadow = sc.mode == SCMODE_SHADOW;
        RunPasses(p, sc, !shadow && highlightPresent);
        if (shadow) {
            sc.SetNormal(normal);
            return;
        }
    }
    sc.SetNormal(normal);
    sc.SetIOR(ior);
}

void OstrelMtl::ShadeWithPacket(OstrelSContext& sc) {
    if (sc.photonPass && !sc.diffuseOnly) return;
    const bool highlight = sc.mode != SCMODE_SHADOW && highlightPresent && sc.rayClass != kShadowOnlyRayClass;
    if (OtShadePacket* p = FramePacket(sc)) {
        p->BeginOtShade(sc);
        EvalMappedRows(*p, sc);
        RunPasses(*p, sc, highlight);
        return;
    }
    // Beyond the tables (or without them) the sample gets a packet of its own.
    OtShadePacket p(sc, static_cast<IOShaderBaseMtl*>(this));
    EvalAllRows(p, sc);
    RunPasses(p, sc, highlight);
}

// The base pass, then, when asked, the highlight pass composited over it. The highlight pass
// starts from a black, opaque output so that a highlight which writes nothing adds nothing.
void OstrelMtl::RunPasses(OtShadePacket& p, ShadeContext& sc, bool highlight) {
    p.lightBias = DiffusionBias(sc);
    p.pass = 0;
    if (baseShader) baseShader->ShadeAndEnd(p);
    if (!highlight || !highlightShader) return;
    ShadeOutput base = sc.out;
    p.Cs = kBlack;
    p.Os = kWhite;
    p.Ci = kBlack;
    p.Oi = kWhite;
    p.pass = 1;
    highlightShader->ShadeAndEnd(p);
    ShadeOutput lobe = sc.out;
    CompositeShadeOutput(sc, base, lobe, compType, compAmount);
}

OtShadePacket* OstrelMtl::FramePacket(OstrelSContext& sc) {
    const int thread = sc.threadIndex;
    PacketRow* row = nullptr;
    if (sc.rayClass < 3) {
        if (sc.rayDepth >= 0 && sc.rayDepth < rayDepthRowCount) row = &rayDepthRows[sc.rayDepth];
    } else if (sc.rayClass > 3) {
        if (sc.giDepth >= 0 && sc.giDepth < giDepthRowCount) row = &giDepthRows[sc.giDepth];
    } else {
        row = &singleRow;
    }
    if (!row || thread < 0 || thread >= row->count) return nullptr;
    return &row->packets[thread];
}

OtShadePacket* OstrelMtl::PhotonPacket(OstrelSContext& sc) {
    if (sc.rayDepth < 0 || sc.rayDepth >= rayDepthRowCount) return nullptr;
    PacketRow& row = rayDepthRows[sc.rayDepth];
    return sc.threadIndex >= 0 && sc.threadIndex < row.count ? &row.packets[sc.threadIndex] : nullptr;
}

void OstrelMtl::EvalMappedRows(OtShadePacket& p, ShadeContext& sc) {
    if (!texmapMgr) return;
    const TimeValue t = sc.CurTime();
    for (int i = 0; i < mappedCount; ++i) {
        const int k = mappedRows[i], s = mappedShaders[i];
        OMaxShaderBase* shader = GetShader(s);
        Texmap* map = texmapMgr->GetTexmap(k);
        if (!shader || !map) continue;
        const float a = texmapMgr->GetAmount(k, t);
        const int type = texmapMgr->GetRowType(k);
        const int at = s * OtShadePacket::kShaderRows + k;
        if (IsFloatRow(type))
            p.floatValues[at] = MappedFloat(shader->paramFloats[k], a, map, sc);
        else if (type == ROW_COLOR)
            p.colorValues[at] = MappedColor(shader->paramColors[k], a, map, sc);
    }
}

void OstrelMtl::EvalAllRows(OtShadePacket& p, ShadeContext& sc) {
    std::fill(std::begin(p.rowIndex), std::end(p.rowIndex), -1);
    OtShadePacket* one = &p;
    ReadRows(sc.CurTime(), &one, 1, &sc);
}

void OstrelMtl::ReadRows(TimeValue t, OtShadePacket* const* packets, size_t count, ShadeContext* sc) {
    if (!texmapMgr) return;
    for (int k = 0; k < kManagerRows; ++k) {
        const int id = texmapMgr->GetParamID(k);
        if (id == -1 || !PacketHasParam(id)) continue;
        const int s = RowShader(texmapMgr, k);
        const int at = s * OtShadePacket::kShaderRows + k;
        for (size_t i = 0; i < count; ++i)
            packets[i]->rowIndex[s * OtShadePacket::kShaderRows + id] = k;
        OMaxShaderBase* shader = GetShader(s);
        const int type = texmapMgr->GetRowType(k);
        if (!IsFloatRow(type) && type != ROW_COLOR) {
            ShowUnknownRowType(type);
            continue;
        }
        const bool mapped = RowMapped(texmapMgr, k, t);
        if (IsFloatRow(type)) {
            float v = texmapMgr->GetFloatValue(k, t);
            if (shader) shader->paramFloats[k] = v;
            if (sc && mapped) v = MappedFloat(v, texmapMgr->GetAmount(k, t), texmapMgr->GetTexmap(k), *sc);
            for (size_t i = 0; i < count; ++i)
                packets[i]->floatValues[at] = v;
        } else {
            Color v = texmapMgr->GetColorValue(k, t);
            if (shader) shader->paramColors[k] = v;
            if (sc && mapped) v = MappedColor(v, texmapMgr->GetAmount(k, t), texmapMgr->GetTexmap(k), *sc);
            for (size_t i = 0; i < count; ++i)
                packets[i]->colorValues[at] = v;
        }
        if (!sc && mapped) {
            mappedRows[mappedCount] = k;
            mappedShaders[mappedCount] = s;
            ++mappedCount;
        }
    }
}

ULONG OstrelMtl::OsPhotonShade(OtPhotonShadePacket& photon) {
    OstrelSContext* sc = photon.sc;
    if (!sc) return PHOTON_ABSORBED;
    if (OtShadePacket* p = PhotonPacket(*sc)) {
        p->BeginOtShade(*sc);
        EvalMappedRows(*p, *sc);
        return PhotonAnswer(*p, photon);
    }
    OtShadePacket p(*sc, static_cast<IOShaderBaseMtl*>(this));
    EvalAllRows(p, *sc);
    return PhotonAnswer(p, photon);
}

// Without a photon shader, and a base shader that does not answer photons itself, the photon is
// absorbed. The photon shader's answer to its per-photon preparation is not consulted.
ULONG OstrelMtl::PhotonAnswer(OtShadePacket& p, OtPhotonShadePacket& photon) {
    p.BeginOtPhotonShade(photon);
    if (frameBaseWord & OSHADER_REQ_REFRACT_GEN && refractGen) refractGen->SetPhotonSpectralSteps(photon);
    p.lightBias = DiffusionBias(*photon.sc);
    p.pass = 0;
    const ULONG flags = baseShader ? baseShader->GetSurfaceProps(p, photon) : ULONG(PHOTON_ABSORBED);
    if (shaderAnswersPhotons) return flags;
    if (!photonShader) return PHOTON_ABSORBED;
    photonShader->PhotonAbsorbed(photon);
    return photonShader->PhotonShade(photon);
}

void OstrelMtl::OsBakeShade(OstrelSContext& sc) {
    OtShadePacket p(sc, static_cast<IOShaderBaseMtl*>(this));
    EvalAllRows(p, sc);
    p.BeginOtShade(sc);
    p.lightBias = DiffusionBias(sc);
    p.pass = 0;
    if (baseShader) baseShader->BakeShade(p);
}
