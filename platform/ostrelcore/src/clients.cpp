// The ray and lighting servers, their clients, the ray falloff and the standard photon shader.
// Every setter call is recorded in order; traces ask the test's scene.
#include <cmath>
#include <set>
#include "internal.h"

namespace ostrel_engine {

namespace {

EngineSettings& S() { return State().settings; }

// Clients are shared by every render thread, so one call is noted at a time.
class Recorder {
public:
    CallRecord calls;
    template <class... A> void Note(const char* name, A... args) {
        // The switch is asked before the text is built, so a call that is not recorded costs no
        // formatting.
        if (Recording()) calls.Add(Format(name, args...));
    }
    // A call made per sample.
    template <class... A> void NoteSample(const char* name, A... args) {
        if (RecordingSamples()) calls.Add(Format(name, args...));
    }
};

class RayClient;

// One more client from a server whose allowance is left (-1: no limit); false once it is spent.
bool TakeClient(int& left) {
    // With left = 2, two calls answer true and leave 1, then 0; the third answers false. A
    // negative allowance passes both tests and is not counted down.
    if (left == 0) return false;
    if (left > 0) --left;
    return true;
}

// Notes each setting in the record of the client that holds it, so its calls and the client's own
// stand in one sequence. Nothing is kept, and no setting made here changes what a trace answers.
class Falloff : public OstrelRayFalloff {
public:
    explicit Falloff(Recorder& r) : r_(r) {}
    void SetDecayType(int v) override { r_.Note("Falloff.SetDecayType", v); }
    void SetDecayFadeTo(int v) override { r_.Note("Falloff.SetDecayFadeTo", v); }
    void SetDecayStart(float v) override { r_.Note("Falloff.SetDecayStart", v); }
    void SetDecayEnd(float v) override { r_.Note("Falloff.SetDecayEnd", v); }
    // The address alone is noted; the colour behind it is not read, so null is accepted.
    void SetDecayColor(Color* c) override { r_.Note("Falloff.SetDecayColor", static_cast<const void*>(c)); }
    void SetDecayEnvLevel(float v) override { r_.Note("Falloff.SetDecayEnvLevel", v); }
    void SetDecayCurves(ICurve* a, ICurve* b, ICurve* c) override {
        r_.Note("Falloff.SetDecayCurves", static_cast<const void*>(a), static_cast<const void*>(b),
                static_cast<const void*>(c));
    }
    void SetAbsorptionType(int v) override { r_.Note("Falloff.SetAbsorptionType", v); }
    void SetAbsorptivityRed(float v) override { r_.Note("Falloff.SetAbsorptivityRed", v); }
    void SetAbsorptivityGreen(float v) override { r_.Note("Falloff.SetAbsorptivityGreen", v); }
    void SetAbsorptivityBlue(float v) override { r_.Note("Falloff.SetAbsorptivityBlue", v); }
    void SetAbsorptionStart(float v) override { r_.Note("Falloff.SetAbsorptionStart", v); }
    void SetAbsorptionEnd(float v) override { r_.Note("Falloff.SetAbsorptionEnd", v); }
    void SetAbsorptionCurves(ICurve* a, ICurve* b, ICurve* c) override {
        r_.Note("Falloff.SetAbsorptionCurves", static_cast<const void*>(a), static_cast<const void*>(b),
                static_cast<const void*>(c));
    }

private:
    // Refers to the client that has this falloff as a member, so it stays valid as long as the
    // falloff does.
    Recorder& r_;
};

// Each setter notes its call, and a few keep the value too. Of those, the environment mode, map,
// colour and amount decide what a missed ray answers, and the trace switch is what IsTracing hands
// back; the trace methods themselves do not consult it. The glossy and dispersed variants differ
// in what they note and end in the same Reflect or Refract.
class RayClient : public OstrelRayClient, public Recorder {
public:
    // Activity and falloff are read from the settings once, here: a test that changes them later
    // affects the clients made afterwards, not this one. The Recorder base is built before the
    // members, so the falloff can take a reference to it.
    explicit RayClient(int kind)
        : kind_(kind), active_(S().clientsActive), falloff_(*this), haveFalloff_(S().clientsHaveFalloff) {
        ++State().liveRayClients;
    }
    ~RayClient() override { --State().liveRayClients; }

    int IsActive() override { return active_; }
    int IsTracing() override { return traceOn_; }
    void BeginRender(int on) override { Note("BeginRender", on); }
    OstrelManagement* GetManagement() override { return TheManagement(); }

    void SetExcludeList(void* list) override {
        exclude_ = list;
        Note("SetExcludeList", static_cast<const void*>(list));
    }
    void SetRayKind(int k) override {
        rayKind_ = k;
        Note("SetRayKind", k);
    }
    void SetEnvMode(int m) override {
        envMode_ = m;
        Note("SetEnvMode", m);
    }
    void SetEnvMap(Texmap* m) override {
        envMap_ = m;
        Note("SetEnvMap", static_cast<const void*>(m));
    }
    void SetEnvColor(float r, float g, float b) override {
        envColor_ = Color(r, g, b);
        Note("SetEnvColor", r, g, b);
    }
    void SetEnvMapAmount(float a) override {
        envAmount_ = a;
        Note("SetEnvMapAmount", a);
    }
    void SetTraceOn(BOOL on) override {
        traceOn_ = on;
        Note("SetTraceOn", on);
    }
    void SetAntialiasOn(BOOL on) override { Note("SetAntialiasOn", on); }
    void SetSelfTraceOn(BOOL on) override { Note("SetSelfTraceOn", on); }
    void SetAtmosphericsOn(BOOL on) override { Note("SetAtmosphericsOn", on); }
    void SetMaterialIDsOn(BOOL on) override { Note("SetMaterialIDsOn", on); }
    void SetInsideObjectsOn(BOOL on) override { Note("SetInsideObjectsOn", on); }
    void SetInsideAtmosphericsOn(BOOL on) override { Note("SetInsideAtmosphericsOn", on); }
    void SetRefractMode(BOOL on) override { Note("SetRefractMode", on); }
    void SetRayFactor(float f) override { Note("SetRayFactor", f); }
    void SetGlossOn(int on) override { Note("SetGlossOn", on); }
    void SetGlossType(int t) override { Note("SetGlossType", t); }
    void SetGlossSamples(int n) override { Note("SetGlossSamples", n); }
    void SetGlossAdaptive(BOOL on) override { Note("SetGlossAdaptive", on); }
    void SetGlossMaxError(float e) override { Note("SetGlossMaxError", e); }
    void SetGlossiness(float g) override { Note("SetGlossiness", g); }
    void SetGlossMapOn(BOOL on) override { Note("SetGlossMapOn", on); }
    void SetDispersionOn(BOOL on) override { Note("SetDispersionOn", on); }
    void SetSpectralSteps(int n) override { Note("SetSpectralSteps", n); }
    void SetDispersionVariance(float v) override { Note("SetDispersionVariance", v); }
    // Points into the client: the caller does not free it, and it ends with the client. Callers
    // must be ready for nullptr.
    OstrelRayFalloff* GetFalloff() override { return haveFalloff_ ? &falloff_ : nullptr; }

    Color TraceReflection(ShadeContext& sc, float weight, int prevent) override {
        NoteSample("TraceReflection", weight, prevent);
        return Reflect(sc);
    }
    Color TraceGlossyReflection(ShadeContext& sc, float weight) override {
        NoteSample("TraceGlossyReflection", weight);
        return Reflect(sc);
    }
    Color TraceGlossyReflectionMap(ShadeContext& sc, float weight, float gloss) override {
        NoteSample("TraceGlossyReflectionMap", weight, gloss);
        return Reflect(sc);
    }
    Color TraceRefraction(ShadeContext& sc, float ior, float weight, Color* absorb, float maxDist) override {
        NoteSample("TraceRefraction", ior, weight, static_cast<const void*>(absorb), maxDist);
        // The distance limit takes part in the result: with maxDist 10, a hit at 12 counts as a
        // miss and the environment answers. The other refraction variants have no such argument
        // and pass 1e30 as good as unlimited.
        return Refract(sc, ior, maxDist);
    }
    Color TraceGlossyRefraction(ShadeContext& sc, float ior, float weight, Color* absorb) override {
        NoteSample("TraceGlossyRefraction", ior, weight, static_cast<const void*>(absorb));
        return Refract(sc, ior, 1e30f);
    }
    Color TraceGlossyRefractionMap(ShadeContext& sc, float ior, float weight, float gloss,
                                   Color* absorb) override {
        NoteSample("TraceGlossyRefractionMap", ior, weight, gloss, static_cast<const void*>(absorb));
        return Refract(sc, ior, 1e30f);
    }
    Color TraceDispersedRefraction(ShadeContext& sc, float ior, float weight, Color* absorb) override {
        NoteSample("TraceDispersedRefraction", ior, weight, static_cast<const void*>(absorb));
        return Refract(sc, ior, 1e30f);
    }
    Color TraceDispersedGlossyRefraction(ShadeContext& sc, float ior, float weight, Color* absorb) override {
        NoteSample("TraceDispersedGlossyRefraction", ior, weight, static_cast<const void*>(absorb));
        return Refract(sc, ior, 1e30f);
    }
    Color TraceDispersedGlossyRefractionMap(ShadeContext& sc, float ior, float weight, float gloss,
                                            Color* absorb) override {
        NoteSample("TraceDispersedGlossyRefractionMap", ior, weight, gloss, static_cast<const void*>(absorb));
        return Refract(sc, ior, 1e30f);
    }

    int ShadowOccluded(ISectPacket& ray, ISectPacket& hit, ShadeContext& sc, int f1, int f2) override {
        NoteSample("ShadowOccluded", f1, f2);
        TestHit h;
        // A miss returns before anything is allocated, so the packet's list stays as it came.
        if (!ShadowHit(ray, sc, h)) return 0;
        auto* rec = new IntersectionInfo;
        rec->dist = h.dist;
        rec->P = h.point;
        rec->nodeID = h.id;
        // The new hit goes in at the head, so the list runs from the newest hit to the oldest, not
        // by distance. Earlier hits stay linked behind it, which lets one packet gather the hits
        // of several calls.
        rec->next = hit.hits.head;
        hit.hits.head = rec;
        // Counts the record just handed over to the packet's list, so that a test can tell whether
        // the list's owner has freed it.
        ++State().liveIntersections;
        return 1;
    }
    int ShadowFilter(ShadeContext& sc, ISectPacket& ray, Color& filter, int f) override {
        NoteSample("ShadowFilter", f);
        TestHit h;
        if (!ShadowHit(ray, sc, h)) return 0;
        // Multiplied into the caller's colour, so repeated calls build up: a filter of 1 that
        // meets two hits of 0.5 ends at 0.25. The caller has to start it at a sensible value, as a
        // miss leaves it untouched.
        filter *= h.filter;
        return 1;
    }
    int TraceInkEdge(ShadeContext& sc, OstrelInkQuery& q) override {
        // Noted before the trace, because a hit overwrites q.edge and the record is to show the
        // value the caller passed in.
        NoteSample("TraceInkEdge", q.width, q.quality, q.edge, q.mask, q.foreignOverlapBias, q.foreignUnderlapBias,
             q.selfOverlapBias, q.selfUnderlapBias, q.on);
        TestRay ray{sc.P(), sc.V(), OSTREL_RAY_INK, 0.0f, 1e30f, this, &sc};
        TestHit h;
        if (!TraceScene(ray, h)) return 0;
        // Written on a hit alone; after an answer of 0 the field still holds the caller's value.
        q.edge = int(h.id);
        return 1;
    }

    Color Environment(ShadeContext& sc, const Point3& dir) {
        // The amount scales the map and not the plain colour. Mode 2 without a map falls through
        // to the colour, as does any other mode, so an amount of 0.5 halves the map's answer but
        // leaves envColor_ whole.
        if (envMode_ == 2 && envMap_) return Color(sc.EvalEnvironMap(envMap_, dir)) * envAmount_;
        return envColor_;
    }
    int Kind() const { return kind_; }

private:
    Color Reflect(ShadeContext& sc) {
        return TraceColor(this, sc, sc.P(), sc.ReflectVector(), OSTREL_RAY_REFLECTION, 1e30f);
    }
    Color Refract(ShadeContext& sc, float ior, float maxDist) {
        return TraceColor(this, sc, sc.P(), sc.RefractVector(ior), OSTREL_RAY_REFRACTION, maxDist);
    }
    bool ShadowHit(ISectPacket& ray, ShadeContext& sc, TestHit& h) {
        // The last argument hands the trace function the caller's own packet, not a copy.
        TestRay r{ray.origin, ray.dir, OSTREL_RAY_SHADOW, ray.bias, ray.maxDist, this, &sc, &ray};
        // The distance is read after TraceScene has answered true, since it means nothing on a
        // miss. The test function may ignore the ray's range, so it is checked here, ends
        // included: with bias 0.1 and maxDist 5, a hit at 5 counts, while hits at 0.05 or 5.2 do
        // not. A rejected hit is not followed by a second search.
        return TraceScene(r, h) && h.dist >= ray.bias && h.dist <= ray.maxDist;
    }

    int kind_;
    int active_;
    int traceOn_ = 1;
    int rayKind_ = 0;
    int envMode_ = 0;
    Texmap* envMap_ = nullptr;
    Color envColor_;
    float envAmount_ = 1.0f;
    void* exclude_ = nullptr;
    Falloff falloff_;
    int haveFalloff_;
};

class CausticsMap : public OstrelCausticsMap {
public:
    void Estimate(float, Color& diffuse, Color& specular, Point3, Point3, Point3, Point3, int highlightOn,
                  float, Color&) override {
        diffuse = S().causticsDiffuse;
        // Without highlights the specular colour is cleared rather than left alone, so both
        // outputs are written on every call.
        specular = highlightOn ? S().causticsSpecular : Color(0.0f, 0.0f, 0.0f);
    }
};

// The context's lights at the context's point: Lambert diffuse and Phong or Blinn specular.
void SumLights(ShadeContext& sc, OstrelLightQuery& q) {
    // Adds to the query's colours without clearing them; Illuminate does that first.
    Point3 N = sc.Normal(), V = sc.V();
    Point3 R = Mirror(V, N);
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = sc.Light(i);
        Color c;
        Point3 L;
        float dot, coef;
        // A missing light or one that does not answer is passed over, and its colour and direction
        // are not used.
        if (!light || !light->Illuminate(sc, N, c, L, dot, coef)) continue;
        // A negative coefficient is cut to 0, otherwise a light behind the surface would take
        // light away from the sum.
        if (light->affectDiffuse) q.diffuse += c * (coef > 0.0f ? coef : 0.0f);
        // Specular light is summed for queries of kind 6 alone; for other kinds it stays black as
        // Illuminate set it.
        if (q.kind != 6 || !light->affectSpecular) continue;
        // V runs from the eye towards the surface, so L - V adds the direction back to the eye and
        // gives the half vector. With N = L = (0, 0, 1) and V = (0, 0, -1) it is (0, 0, 2),
        // normalized (0, 0, 1), and x is 1.
        float x = q.blinn ? N % Normalize(L - V) : R % L;
        // The test keeps out negative bases, for which pow with a fractional exponent gives NaN,
        // and a zero base, which exponent 0 would turn into 1. For x = 0.5 and exponent 2 the
        // light adds a quarter of its colour.
        if (x > 0.0f) q.specular += c * std::pow(x, q.exponent);
    }
}

// Answers come from the settings at the moment of each call, so a change made between two shades
// shows at once in clients that already exist.
class LumaClient : public OstrelLumaClient, public Recorder {
public:
    LumaClient() { ++State().liveLumaClients; }
    ~LumaClient() override { --State().liveLumaClients; }

    void BeginRender(int on) override { Note("BeginRender", on); }
    void SetLocalRatesOn(BOOL on) override { Note("SetLocalRatesOn", on); }
    void SetViewRate(int r) override { Note("SetViewRate", r); }
    void SetSecondaryRate(int r) override { Note("SetSecondaryRate", r); }
    int UseDiffuseMapInGI() override { return S().useDiffuseMapInGI; }
    int DirectLightAtFirstLevel() override { return S().directLightAtFirstLevel; }
    int DirectLightAtDeeperLevels() override { return S().directLightAtDeeperLevels; }
    float GetAlbedoWeight() override { return S().albedoWeight; }
    float GetDirectLightWeight() override { return S().directLightWeight; }
    int DiffuseOnlyBeyondDepth() override { return S().diffuseOnlyBeyondDepth; }
    int GetDiffuseOnlyDepth() override { return S().diffuseOnlyDepth; }
    // The map is a member of the client and must not be freed or kept beyond it.
    OstrelCausticsMap* GetCausticsMap() override { return S().caustics ? &caustics_ : nullptr; }
    Color GetIndirectIllum(ShadeContext&, float weight) override { return S().indirect * weight; }
    void Illuminate(ShadeContext& sc, OstrelLightQuery& q) override {
        NoteSample("Illuminate", q.kind, q.blinn, q.exponent);
        // Cleared first, so that a query used for several points does not carry light from one to
        // the next.
        q.diffuse = q.specular = Color(0.0f, 0.0f, 0.0f);
        SumLights(sc, q);
    }
    void GatherSpecular(ShadeContext&, OstrelSpecularQuery& q) override {
        NoteSample("GatherSpecular", q.kind, q.model, q.exponent);
        for (int i = 0; i < 3; ++i)
            q.result[i] = S().areaSpecular[i];
    }
    Color GetTranslucency(ShadeContext&, Color&, Color&, float, float, float, float, float, int,
                          int) override {
        return S().translucency;
    }
    int TraceInGI() override { return S().traceInGI; }
    Color GetGITraceTint() override { return S().giTraceTint; }
    float GetGITraceWeight() override { return S().giTraceWeight; }

private:
    CausticsMap caustics_;
};

class RayServer : public OstrelRayServer {
public:
    OstrelRayClient* CreateRayClient(int kind) override {
        // Noted ahead of the allowance check, so a refused request appears in the record as well.
        State().record.Add(Format("CreateRayClient", kind));
        if (!TakeClient(S().rayClientsLeft)) return nullptr;
        auto* c = new RayClient(kind);
        clients_.insert(c);
        return c;
    }
    void ReleaseRayClient(OstrelRayClient* c) override {
        State().record.Add(Format("ReleaseRayClient", static_cast<const void*>(c)));
        // Only clients of this server are freed, each once.
        auto* rc = static_cast<RayClient*>(c);
        // The pointer is looked up by value before anything is read through it, so one that was
        // released before, or came from another server, is left alone. The erase answers 1 just
        // once for each client.
        if (c && clients_.erase(rc)) delete rc;
    }
    int GetMaxTraceDepth() override { return S().maxTraceDepth; }

private:
    std::set<RayClient*> clients_;
};

class LumaServer : public OstrelLumaServer {
public:
    OstrelLumaClient* CreateLumaClient(int kind) override {
        // The kind goes into the record and no further; a lighting client does not know what it
        // was made with.
        State().record.Add(Format("CreateLumaClient", kind));
        if (!TakeClient(S().lumaClientsLeft)) return nullptr;
        auto* c = new LumaClient;
        clients_.insert(c);
        return c;
    }
    void ReleaseLumaClient(OstrelLumaClient* c) override {
        State().record.Add(Format("ReleaseLumaClient", static_cast<const void*>(c)));
        auto* lc = static_cast<LumaClient*>(c);
        if (c && clients_.erase(lc)) delete lc;
    }
    // The record belongs to the engine's list and is freed by EndRender, not by this server or the
    // caller.
    OsAreaLight* CreateAreaLight() override { return NewAreaLightRecord(); }
    int GetGIDepth() override { return S().giDepth; }
    int CausticsOn() override { return S().caustics; }
    int ShadeGIRays() override { return S().shadeGIRays; }
    int UseBumpShadowOffset() override { return S().bumpShadowOffset; }

private:
    std::set<LumaClient*> clients_;
};

class PhotonShader : public IOsStdPhotonShader, public Recorder {
public:
    explicit PhotonShader(int mode) : mode_(mode) { ++State().livePhotonShaders; }
    ~PhotonShader() override {
        --State().livePhotonShaders;
        // Goes into the engine's record because the shader's own ends with it; the address matches
        // what Ptr gives for the object.
        State().record.Add(Format("DeletePhotonShader", static_cast<const void*>(this)));
    }
    void SetReflectCaustics(BOOL on) override { Note("SetReflectCaustics", on); }
    void SetRefractCaustics(BOOL on) override { Note("SetRefractCaustics", on); }
    void SetFresnel(BOOL on) override { Note("SetFresnel", on); }
    void SetReflectGloss(BOOL on) override { Note("SetReflectGloss", on); }
    void SetRefractGloss(BOOL on) override { Note("SetRefractGloss", on); }
    void SetAbsorptionType(int t) override { Note("SetAbsorptionType", t); }
    void SetAbsorptivityRed(float k) override { Note("SetAbsorptivityRed", k); }
    void SetAbsorptivityGreen(float k) override { Note("SetAbsorptivityGreen", k); }
    void SetAbsorptivityBlue(float k) override { Note("SetAbsorptivityBlue", k); }
    void SetAbsorptionStart(float d) override { Note("SetAbsorptionStart", d); }
    void SetAbsorptionEnd(float d) override { Note("SetAbsorptionEnd", d); }
    void SetAbsorptionCurves(ICurve* a, ICurve* b, ICurve* c) override {
        Note("SetAbsorptionCurves", static_cast<const void*>(a), static_cast<const void*>(b),
             static_cast<const void*>(c));
    }
    void SetDispersionOn(BOOL on) override { Note("SetDispersionOn", on); }
    void SetSpectralSteps(int n) override { Note("SetSpectralSteps", n); }
    void Prepare() override { Note("Prepare"); }
    int PhotonAbsorbed(OtPhotonShadePacket&) override {
        NoteSample("PhotonAbsorbed");
        return S().photonAbsorbed;
    }
    ULONG PhotonShade(OtPhotonShadePacket&) override {
        NoteSample("PhotonShade");
        return S().photonFlags;
    }
    int Mode() const { return mode_; }

private:
    int mode_;
};

} // namespace

// Each call makes a server with its own set of clients, so a client has to be released through the
// server that created it.
OstrelRayServer* NewRayServer() { return new RayServer; }
OstrelLumaServer* NewLumaServer() { return new LumaServer; }

Color TraceColor(OstrelRayClient* client, ShadeContext& sc, const Point3& origin, const Point3& dir, int kind,
                 float maxDist) {
    TestRay ray{origin, dir, kind, 0.0f, maxDist, client, &sc};
    TestHit hit;
    // A hit beyond maxDist is treated like no hit. The ray then gets the client's environment
    // along its direction, or black when no client traces, as with a packet's probe.
    if (TraceScene(ray, hit) && hit.dist <= maxDist) return hit.color;
    // The cast is unchecked: a client passed in must be one that a RayServer made.
    return client ? static_cast<RayClient*>(client)->Environment(sc, dir) : Color(0.0f, 0.0f, 0.0f);
}

} // namespace ostrel_engine

using namespace ostrel_engine;

IOsStdPhotonShader* GetNewOsStdPhotonShader(int mode, OstrelManagement*, OstrelRayClient* reflection,
                                            OstrelRayClient* refraction, OstrelLumaClient* luma) {
    State().record.Add(Format("GetNewOsStdPhotonShader", mode, static_cast<const void*>(reflection),
                              static_cast<const void*>(refraction), static_cast<const void*>(luma)));
    // Modes 0 to 4 are accepted; 5 or -1 gives nullptr, though the request has been recorded by
    // then.
    if (!State().settings.makePhotonShaders || mode < 0 || mode > 4) return nullptr;
    // The clients are noted above but not handed on, so the shader does not depend on how long
    // they live. The caller owns it.
    return new PhotonShader(mode);
}

namespace ostrel_testing {

// These readers cast without a check, so the pointer must be a live object made by this engine and
// not null.
std::vector<std::string> CallLog(OstrelRayClient* c) { return static_cast<RayClient*>(c)->calls.Lines(); }
std::vector<std::string> CallLog(OstrelLumaClient* c) { return static_cast<LumaClient*>(c)->calls.Lines(); }
std::vector<std::string> CallLog(IOsStdPhotonShader* s) {
    return static_cast<PhotonShader*>(s)->calls.Lines();
}
// Removes the falloff's lines too, as they share the client's record.
void ClearCallLog(OstrelRayClient* c) { static_cast<RayClient*>(c)->calls.Clear(); }
int ClientKind(OstrelRayClient* c) { return static_cast<RayClient*>(c)->Kind(); }
int PhotonShaderMode(IOsStdPhotonShader* s) { return static_cast<PhotonShader*>(s)->Mode(); }

} // namespace ostrel_testing
