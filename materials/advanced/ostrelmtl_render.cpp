// The advanced material's render: begin and end, and the set-up of every frame (the host's
// pre-frame notification): the per-thread packet tables, the shaders' parameter snapshot, the
// ray clients' environment and generators, the photon shader.
//
// Every link from the hook to the engine's servers, render options and state is checked: a
// material whose engine lacks one still renders, through stack packets where it has no tables.
#include <algorithm>
#include "host/interface.h"
#include "host/notify.h"
#include "ostrelmtl.h"

namespace {

// The frame's time from the notification's render context, else the host's.
TimeValue FrameTime(NotifyInfo* info) {
    auto* g = info ? static_cast<RenderGlobalContext*>(info->callParam) : nullptr;
    return g ? g->time : GetCOREInterface()->GetTime();
}

void OnPreFrame(void* param, NotifyInfo* info) {
    static_cast<OstrelMtl*>(param)->PrepareRender(FrameTime(info));
}
void OnPostFrame(void* param, NotifyInfo* info) {
    static_cast<OstrelMtl*>(param)->FinishFrame(FrameTime(info));
}

// The largest sum of the three depths of a render item that is on.
int LargestItemDepth(OstrelRenderOptions* options) {
    int largest = 0;
    if (!options) return 0;
    for (int i = 0; i < options->GetItemCount(); ++i) {
        if (!options->ItemOn(i)) continue;
        largest = std::max(largest, options->GetItemDepth(i, 0) + options->GetItemDepth(i, 1) +
                                        options->GetItemDepth(i, 2));
    }
    return largest;
}

} // namespace

void OstrelMtl::UnregisterFrameNotifications() {
    UnRegisterNotification(OnPreFrame, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(OnPostFrame, this, NOTIFY_POST_RENDERFRAME);
}

int OstrelMtl::RenderBegin(TimeValue t, ULONG) {
    DestroyTables();
    OstrelManagement* management = Management();
    OstrelRenderFlagSource* flag = management ? management->GetRenderFlagSource() : nullptr;
    renderFlag = flag ? flag->GetRenderFlag() : 0;
    if (!reflectClient) CreateClients();
    if (reflectClient) reflectClient->BeginRender(1);
    if (refractClient) refractClient->BeginRender(1);
    if (lumaClient) lumaClient->BeginRender(1);
    if (baseShader) baseShader->OnRenderBegin(t);
    if (highlightShader) highlightShader->OnRenderBegin(t);
    RegisterNotification(OnPreFrame, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(OnPostFrame, this, NOTIFY_POST_RENDERFRAME);
    return 1;
}

void OstrelMtl::PrepareRender(TimeValue t) {
    reflectCausticsOff = refractCausticsOff = 0;
    OstrelManagement* management = Management();
    if (renderFlag) {
        OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
        const int engineCaustics = luma ? luma->CausticsOn() : 0;
        Interval scratch = FOREVER;
        reflectCausticsOff = reflectGen && reflectGen->GetCausticsOn(0, scratch) && engineCaustics ? 0 : 1;
        refractCausticsOff = refractGen && refractGen->GetCausticsOn(0, scratch) && engineCaustics ? 0 : 1;
        OstrelRenderState* state = management ? management->GetRenderState() : nullptr;
        BuildTables(management, state ? std::max(state->GetThreadCount(), 0) : 0);
        TakeSnapshot(t);
    } else {
        mappedCount = 0;
    }
    frameBaseWord = BaseShaderWord();
    if (baseShader) baseShader->OnPreRender(t);
    if (highlightShader) highlightShader->OnPreRender(t);
    SetupClients(t);
    SetupPhotonShader(t, management);
}

// A table is built again only when its row count changes, or when one of its rows has a packet
// count other than the frame's thread count; the single row always.
void OstrelMtl::BuildTables(OstrelManagement* management, int threads) {
    OstrelRayServer* rays = management ? management->GetRayServer() : nullptr;
    OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
    OstrelRenderOptions* options = management ? management->GetRenderOptions() : nullptr;
    const int rayRows = std::max(rays ? rays->GetMaxTraceDepth() : 0, LargestItemDepth(options)) + 2;
    const int giRows = (luma ? luma->GetGIDepth() : 0) + 3;

    auto makeRow = [this, threads](PacketRow& row) {
        row.count = threads;
        row.packets = std::make_unique<OtShadePacket[]>(size_t(threads));
        for (int i = 0; i < threads; ++i)
            row.packets[i].SetMtl(static_cast<IOShaderBaseMtl*>(this));
    };
    auto build = [&](std::unique_ptr<PacketRow[]>& table, int& count, int rows) {
        bool same = count == rows;
        for (int i = 0; same && i < count; ++i)
            same = table[i].count == threads;
        if (same) return;
        table.reset();
        count = 0;
        if (rows <= 0) return;
        table = std::make_unique<PacketRow[]>(size_t(rows));
        for (int i = 0; i < rows; ++i)
            makeRow(table[i]);
        count = rows;
    };
    build(rayDepthRows, rayDepthRowCount, rayRows);
    build(giDepthRows, giDepthRowCount, giRows);
    makeRow(singleRow);
}

void OstrelMtl::DestroyTables() {
    rayDepthRows.reset();
    giDepthRows.reset();
    rayDepthRowCount = giDepthRowCount = 0;
    singleRow.packets.reset();
    singleRow.count = 0;
}

// Every packet of the three tables gets the row index table and the unmapped values of the
// frame; the mapped rows are listed for the per-sample evaluation.
void OstrelMtl::TakeSnapshot(TimeValue t) {
    mappedCount = 0;
    std::vector<OtShadePacket*> all;
    auto collect = [&all](PacketRow& row) {
        for (int i = 0; i < row.count; ++i)
            all.push_back(&row.packets[i]);
    };
    for (int r = 0; r < rayDepthRowCount; ++r)
        collect(rayDepthRows[r]);
    for (int r = 0; r < giDepthRowCount; ++r)
        collect(giDepthRows[r]);
    collect(singleRow);
    for (OtShadePacket* p : all)
        std::fill(std::begin(p->rowIndex), std::end(p->rowIndex), -1);
    ReadRows(t, all.data(), all.size(), nullptr);
}

// The clients' environment, then each generator the base shader uses into its client; with the
// render flag 0 the clients trace nothing.
void OstrelMtl::SetupClients(TimeValue t) {
    const bool useMap = envOn && envMap;
    for (OstrelRayClient* c : {reflectClient, refractClient}) {
        if (!c) continue;
        c->SetEnvMode(useMap ? 2 : 0);
        c->SetEnvMap(useMap ? envMap : nullptr);
    }
    for (OstrelRayClient* c : {reflectClient, refractClient}) {
        if (!c) continue;
        c->SetEnvColor(0.0f, 0.0f, 0.0f);
        c->SetEnvMapAmount(1.0f);
    }
    // A generator the base shader uses, brought to t, sets up its client.
    auto setup = [this, t](auto* gen, ULONG bit, OstrelRayClient* client) {
        if (!gen || !(frameBaseWord & bit)) return;
        Interval valid = FOREVER;
        gen->Update(t, valid);
        if (!client) return;
        gen->SetupRayClient(client, t);
        if (!renderFlag) client->SetTraceOn(FALSE);
    };
    setup(reflectGen, OSHADER_REQ_REFLECT_GEN, reflectClient);
    setup(refractGen, OSHADER_REQ_REFRACT_GEN, refractClient);
}

void OstrelMtl::DeletePhotonShader() {
    delete photonShader;
    photonShader = nullptr;
}

// The photon shader of the frame: none while photon shading is off or the base shader answers
// photons itself, else one whose mode follows the base shader's surface properties and the
// generators' caustics. Without render options the previous frame's stays as it is.
void OstrelMtl::SetupPhotonShader(TimeValue t, OstrelManagement* management) {
    OstrelRenderOptions* options = management ? management->GetRenderOptions() : nullptr;
    if (!options) return;
    if (!options->PhotonShadingOn()) {
        DeletePhotonShader();
        return;
    }
    const ULONG mask = baseShader ? baseShader->GetSurfacePropsMask() : 0;
    DeletePhotonShader();
    if (mask & OSHADER_PROPS_PHOTONS) {
        shaderAnswersPhotons = 1;
        return;
    }
    shaderAnswersPhotons = 0;
    Interval scratch = FOREVER;
    const bool reflect = reflectGen && mask & OSHADER_PROPS_REFLECT && reflectGen->GetCausticsOn(t, scratch);
    const bool refract = refractGen && mask & OSHADER_PROPS_TRANSMIT && refractGen->GetCausticsOn(t, scratch);
    int mode = -1;
    OstrelRayClient *reflection = nullptr, *refraction = nullptr;
    OstrelLumaClient* luma = nullptr;
    if (mask & OSHADER_PROPS_DIFFUSE) {
        mode = reflect || refract ? 4 : 0;
        luma = lumaClient;
        if (mode == 4) reflection = reflectClient, refraction = refractClient;
    } else if (reflect || refract) {
        mode = reflect && refract ? 3 : reflect ? 1 : 2;
        if (reflect) reflection = reflectClient;
        if (refract) refraction = refractClient;
    }
    if (mode < 0) return;
    photonShader = GetNewOsStdPhotonShader(mode, management, reflection, refraction, luma);
    if (photonShader) ConfigurePhotonShader(t);
}

void OstrelMtl::ConfigurePhotonShader(TimeValue t) {
    const unsigned r = GetCombinedShaderRequirements();
    Interval v = FOREVER;
    if (r & OSHADER_REQ_REFLECT_GEN && reflectGen) {
        photonShader->SetReflectCaustics(reflectGen->GetCausticsOn(t, v));
        photonShader->SetReflectGloss(reflectGen->GetGlossOn(0, v));
    }
    if (r & OSHADER_REQ_REFRACT_GEN && refractGen) {
        RefractGen* g = refractGen;
        photonShader->SetRefractCaustics(g->GetCausticsOn(t, v));
        if (g->GetAbsorptionOn(0, v)) {
            photonShader->SetAbsorptionType(g->GetAbsorptionType(t, v) + 1);
            photonShader->SetAbsorptionStart(g->GetAbsorptionStart(t, v));
            photonShader->SetAbsorptionEnd(g->GetAbsorptionEnd(t, v));
            photonShader->SetAbsorptivityRed(g->GetAbsorptivityRed(t, v));
            photonShader->SetAbsorptivityGreen(g->GetAbsorptivityGreen(t, v));
            photonShader->SetAbsorptivityBlue(g->GetAbsorptivityBlue(t, v));
            if (ICurveCtl* curves = g->GetAbsorptionCurves(t, v))
                photonShader->SetAbsorptionCurves(curves->GetControlCurve(0), curves->GetControlCurve(1),
                                                  curves->GetControlCurve(2));
        } else {
            photonShader->SetAbsorptionType(0);
        }
        photonShader->SetDispersionOn(g->GetDispersionOn(0, v));
        photonShader->SetSpectralSteps(g->GetSpectralSteps(t, v));
        photonShader->SetRefractGloss(g->GetGlossOn(0, v));
    }
    photonShader->Prepare();
}

void OstrelMtl::FinishFrame(TimeValue t) {
    if (baseShader) baseShader->OnPostRender(t);
    if (highlightShader) highlightShader->OnPostRender(t);
}

int OstrelMtl::RenderEnd(TimeValue t) {
    if (baseShader) baseShader->OnRenderEnd(t);
    if (highlightShader) highlightShader->OnRenderEnd(t);
    DestroyTables();
    renderFlag = 0;
    UnregisterFrameNotifications();
    return 1;
}
