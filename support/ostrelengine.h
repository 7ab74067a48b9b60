// The services of the engine library ostrelcore: the hook and its management object, the ray and
// lighting servers with their clients, render options and state, the log, the standard photon
// shader and the engine's free functions.
//
// The engine owns the render; the declarations here and their comments say what a caller may rely
// on, and everything else about the engine's working is its own.
#pragma once

#include "host/curvectl.h"
#include "host/mtl.h"
#include "host/ref.h"
#include "support/ostrelapi.h"
#include "support/ostrelscontext.h"

class ClassDesc;
class IMtlParams;
class IObjParam;
class OstrelManagement;
class OsAreaLight;

inline constexpr Class_ID OSTREL_HOOK_CLASS_ID{0x2f4e6a10, 0x5c1d7b31};

// Kinds of ray clients.
enum : int { OSTREL_CLIENT_MATERIAL = 2 };
// Ray kinds (SetRayKind).
enum : int {
    OSTREL_RAY_REFLECTION = 2,
    OSTREL_RAY_REFRACTION = 4,
    OSTREL_RAY_SHADOW = 8,
    OSTREL_RAY_INK = 16,
    OSTREL_RAY_PROBE = 32, // the shading packet's ray_probe
};

// The reference target every material, light, camera and shadow type keeps.
class OstrelHook : public ReferenceTarget {
public:
    virtual OstrelManagement* GetManagement() = 0;
};

class OstrelRequirementSource {
public:
    virtual ~OstrelRequirementSource() = default;
    // Bits a material ORs into its requirements; mask bit 1 reflection wanted, 2 refraction wanted.
    virtual ULONG GetRequirements(int mask) = 0;
};

class OstrelRenderFlagSource {
public:
    virtual ~OstrelRenderFlagSource() = default;
    // The flag a material keeps at render begin; 0 makes it build no packet tables.
    virtual int GetRenderFlag() = 0;
};

class OstrelRenderState {
public:
    virtual ~OstrelRenderState() = default;
    virtual int GetThreadCount() = 0;
    virtual int IsRendering() = 0;
};

class OstrelLog {
public:
    virtual ~OstrelLog() = default;
    virtual void Print(int level, const char* text) = 0;
};

class OstrelRenderOptions {
public:
    virtual ~OstrelRenderOptions() = default;
    virtual int PhotonShadingOn() = 0;
    virtual int GetItemCount() = 0;
    virtual int ItemOn(int item) = 0;
    // Depth j (0, 1, 2) of the item.
    virtual int GetItemDepth(int item, int j) = 0;
    // The photon split switch of pass 0 or 1.
    virtual int GetPhotonSplit(int pass) = 0;
};

// Decay and absorption settings of a ray client.
class OstrelRayFalloff {
public:
    virtual ~OstrelRayFalloff() = default;
    virtual void SetDecayType(int type) = 0; // type + 1, 0 = off
    virtual void SetDecayFadeTo(int to) = 0;
    virtual void SetDecayStart(float d) = 0;
    virtual void SetDecayEnd(float d) = 0;
    virtual void SetDecayColor(Color* c) = 0;
    virtual void SetDecayEnvLevel(float level) = 0;
    virtual void SetDecayCurves(ICurve* r, ICurve* g, ICurve* b) = 0;
    virtual void SetAbsorptionType(int type) = 0; // type + 1, 0 = off
    virtual void SetAbsorptivityRed(float k) = 0;
    virtual void SetAbsorptivityGreen(float k) = 0;
    virtual void SetAbsorptivityBlue(float k) = 0;
    virtual void SetAbsorptionStart(float d) = 0;
    virtual void SetAbsorptionEnd(float d) = 0;
    virtual void SetAbsorptionCurves(ICurve* r, ICurve* g, ICurve* b) = 0;
};

// The record of one ink query (the toon material's edge test).
struct OstrelInkQuery {
    float width = 2.5f;
    int quality = 1;
    int edge = 0;      // written by the engine: the kind of edge found
    int mask = 0xF069; // the edge kinds asked for
    float foreignOverlapBias = 20.0f;
    float foreignUnderlapBias = 2.0f;
    float selfOverlapBias = 2.0f;
    float selfUnderlapBias = 5.0f;
    int on = 1;
};

// A specular request to the lighting client (GatherSpecular), 64 bytes.
struct OstrelSpecularQuery {
    int kind = 4;
    int model = 0; // 0 Phong, 1 Blinn
    float exponent = 0.0f;
    ULONG unused12 = 0;
    int zero16 = 0;
    ULONG unused20 = 0, unused24 = 0;
    float in[3] = {0.0f, 0.0f, 0.0f};
    float result[3] = {0.0f, 0.0f, 0.0f}; // written by the engine
    float out2[3] = {0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(OstrelSpecularQuery) == 64, "the specular request is 64 bytes");

// A light request to the lighting client (Illuminate).
struct OstrelLightQuery {
    int kind = 2; // 2 diffuse only, 6 diffuse and specular
    int blinn = 0;
    float exponent = 0.0f;
    ULONG unused = 0;
    int zero = 0;
    ULONG unused2[2] = {0, 0};
    Color diffuse;  // written by the engine
    Color specular; // written by the engine
    Color other;
};

class OstrelRayClient {
public:
    virtual ~OstrelRayClient() = default;
    virtual int IsActive() = 0;
    virtual int IsTracing() = 0;
    virtual void BeginRender(int on) = 0;
    virtual OstrelManagement* GetManagement() = 0;

    // The nodes the client's rays include or exclude: an ExclList, or an OsExcludeList (whose
    // first member is its ExclList); nullptr for none.
    virtual void SetExcludeList(void* list) = 0;
    virtual void SetRayKind(int kind) = 0;
    virtual void SetEnvMode(int mode) = 0;
    virtual void SetEnvMap(Texmap* map) = 0;
    virtual void SetEnvColor(float r, float g, float b) = 0;
    virtual void SetEnvMapAmount(float amount) = 0;
    virtual void SetTraceOn(BOOL on) = 0;
    virtual void SetAntialiasOn(BOOL on) = 0;
    virtual void SetSelfTraceOn(BOOL on) = 0;
    virtual void SetAtmosphericsOn(BOOL on) = 0;
    virtual void SetMaterialIDsOn(BOOL on) = 0;
    virtual void SetInsideObjectsOn(BOOL on) = 0;
    virtual void SetInsideAtmosphericsOn(BOOL on) = 0;
    virtual void SetRefractMode(BOOL on) = 0;
    virtual void SetRayFactor(float f) = 0;
    virtual void SetGlossOn(int on) = 0;
    virtual void SetGlossType(int type) = 0;
    virtual void SetGlossSamples(int n) = 0;
    virtual void SetGlossAdaptive(BOOL on) = 0;
    virtual void SetGlossMaxError(float e) = 0;
    virtual void SetGlossiness(float g) = 0;
    virtual void SetGlossMapOn(BOOL on) = 0;
    virtual void SetDispersionOn(BOOL on) = 0;
    virtual void SetSpectralSteps(int n) = 0;
    virtual void SetDispersionVariance(float v) = 0;
    // The client's decay and absorption settings, or nullptr.
    virtual OstrelRayFalloff* GetFalloff() = 0;

    virtual Color TraceReflection(ShadeContext& sc, float weight, int preventInternal) = 0;
    virtual Color TraceGlossyReflection(ShadeContext& sc, float weight) = 0;
    virtual Color TraceGlossyReflectionMap(ShadeContext& sc, float weight, float glossiness) = 0;
    virtual Color TraceRefraction(ShadeContext& sc, float ior, float weight, Color* absorption,
                                  float maxDist) = 0;
    virtual Color TraceGlossyRefraction(ShadeContext& sc, float ior, float weight, Color* absorption) = 0;
    virtual Color TraceGlossyRefractionMap(ShadeContext& sc, float ior, float weight, float glossiness,
                                           Color* absorption) = 0;
    virtual Color TraceDispersedRefraction(ShadeContext& sc, float ior, float weight, Color* absorption) = 0;
    virtual Color TraceDispersedGlossyRefraction(ShadeContext& sc, float ior, float weight,
                                                 Color* absorption) = 0;
    virtual Color TraceDispersedGlossyRefractionMap(ShadeContext& sc, float ior, float weight,
                                                    float glossiness, Color* absorption) = 0;
    virtual int ShadowOccluded(ISectPacket& ray, ISectPacket& hit, ShadeContext& sc, int flag1,
                               int flag2) = 0;
    virtual int ShadowFilter(ShadeContext& sc, ISectPacket& ray, Color& filter, int flag) = 0;
    virtual int TraceInkEdge(ShadeContext& sc, OstrelInkQuery& query) = 0;

    // The three dispersion settings in one call.
    void SetDispersion(BOOL on, int steps, float variance) {
        SetDispersionOn(on);
        SetSpectralSteps(steps);
        SetDispersionVariance(variance);
    }
};

// The engine's caustics estimate at a point.
class OstrelCausticsMap {
public:
    virtual ~OstrelCausticsMap() = default;
    virtual void Estimate(float area, Color& diffuse, Color& specular, Point3 P, Point3 N, Point3 origNormal,
                          Point3 V, int highlightOn, float exponent, Color& specularColor) = 0;
};

// Whatever answers the indirect light at a point: the lighting client or a context's GI object.
class OstrelGIObject {
public:
    virtual ~OstrelGIObject() = default;
    virtual Color GetIndirectIllum(ShadeContext& sc, float weight) = 0;
};

class OstrelLumaClient : public OstrelGIObject {
public:
    virtual void BeginRender(int on) = 0;
    virtual void SetLocalRatesOn(BOOL on) = 0;
    virtual void SetViewRate(int rate) = 0;
    virtual void SetSecondaryRate(int rate) = 0;
    virtual int UseDiffuseMapInGI() = 0;
    virtual int DirectLightAtFirstLevel() = 0;
    virtual int DirectLightAtDeeperLevels() = 0;
    virtual float GetAlbedoWeight() = 0;
    virtual float GetDirectLightWeight() = 0;
    virtual int DiffuseOnlyBeyondDepth() = 0;
    virtual int GetDiffuseOnlyDepth() = 0;
    // The caustics estimate, or nullptr while the engine has no caustics.
    virtual OstrelCausticsMap* GetCausticsMap() = 0;
    virtual void Illuminate(ShadeContext& sc, OstrelLightQuery& query) = 0;
    virtual void GatherSpecular(ShadeContext& sc, OstrelSpecularQuery& query) = 0;
    virtual Color GetTranslucency(ShadeContext& sc, Color& tint, Color& tint2, float a, float b, float c,
                                  float d, float e, int f, int g) = 0;
    virtual int TraceInGI() = 0;
    virtual Color GetGITraceTint() = 0;
    virtual float GetGITraceWeight() = 0;
};

class OstrelRayServer {
public:
    virtual ~OstrelRayServer() = default;
    // A new client of the kind (OSTREL_CLIENT_MATERIAL for materials); the server keeps it until
    // it is released.
    virtual OstrelRayClient* CreateRayClient(int kind) = 0;
    virtual void ReleaseRayClient(OstrelRayClient* client) = 0;
    virtual int GetMaxTraceDepth() = 0;
};

class OstrelLumaServer {
public:
    virtual ~OstrelLumaServer() = default;
    // A new, empty render-side light record (support/osarealight.h); the engine owns it.
    virtual OsAreaLight* CreateAreaLight() = 0;
    virtual OstrelLumaClient* CreateLumaClient(int kind) = 0;
    virtual void ReleaseLumaClient(OstrelLumaClient* client) = 0;
    virtual int GetGIDepth() = 0;
    virtual int CausticsOn() = 0;
    virtual int ShadeGIRays() = 0;
    virtual int UseBumpShadowOffset() = 0;
};

class OstrelManagement {
public:
    virtual ~OstrelManagement() = default;
    virtual OstrelRayServer* GetRayServer() = 0;
    virtual OstrelLumaServer* GetLumaServer() = 0;
    virtual OstrelLog* GetLog() = 0;
    virtual OstrelRenderOptions* GetRenderOptions() = 0;
    virtual OstrelRequirementSource* GetRequirementSource() = 0;
    virtual OstrelRenderFlagSource* GetRenderFlagSource() = 0;
    virtual OstrelRenderState* GetRenderState() = 0;
};

// The engine's standard photon shader. Configure with the setters, commit with Prepare, then per
// photon PhotonAbsorbed (nonzero: the photon ends here) and PhotonShade (photon flags). Deleted
// with delete.
class IOsStdPhotonShader {
public:
    virtual ~IOsStdPhotonShader() = default;
    virtual void SetReflectCaustics(BOOL on) = 0;
    virtual void SetRefractCaustics(BOOL on) = 0;
    virtual void SetFresnel(BOOL on) = 0;
    virtual void SetReflectGloss(BOOL on) = 0;
    virtual void SetRefractGloss(BOOL on) = 0;
    virtual void SetAbsorptionType(int type) = 0;
    virtual void SetAbsorptivityRed(float k) = 0;
    virtual void SetAbsorptivityGreen(float k) = 0;
    virtual void SetAbsorptivityBlue(float k) = 0;
    virtual void SetAbsorptionStart(float d) = 0;
    virtual void SetAbsorptionEnd(float d) = 0;
    virtual void SetAbsorptionCurves(ICurve* r, ICurve* g, ICurve* b) = 0;
    virtual void SetDispersionOn(BOOL on) = 0;
    virtual void SetSpectralSteps(int n) = 0;
    virtual void Prepare() = 0;
    virtual int PhotonAbsorbed(OtPhotonShadePacket& packet) = 0;
    virtual ULONG PhotonShade(OtPhotonShadePacket& packet) = 0;
};

// Photon flags, the answer of a photon shade.
enum : ULONG {
    PHOTON_ABSORBED = 0x1,
    PHOTON_STORED = 0x2,
    PHOTON_DIFFUSE = 0x4,
    PHOTON_REFLECTED = 0x8,
    PHOTON_REFRACTED = 0x10,
    PHOTON_SPLIT = 0x20,
};

OSTRELCORE_API ReferenceTarget* NewOstrelHook();
OSTRELCORE_API Class_ID GetOstrelSContextClassID();
// Modes: 0 lighting only, 1 reflection, 2 refraction, 3 reflection and refraction, 4 all; the
// clients that the mode does not use may be nullptr. nullptr when the engine makes none.
OSTRELCORE_API IOsStdPhotonShader* GetNewOsStdPhotonShader(int mode, OstrelManagement* management,
                                                           OstrelRayClient* reflection,
                                                           OstrelRayClient* refraction,
                                                           OstrelLumaClient* luma);
OSTRELCORE_API char* GetOstrelVersionString();
// The dielectric Fresnel reflectance of the context's view about its normal for index ior
// (entering on a front face, leaving on a back face); 1 under total internal reflection.
OSTRELCORE_API float fresnel(ShadeContext& sc, float ior);
// The engine's About rollout for the descriptor's class, added to the material editor or the
// creation panel and removed again.
OSTRELCORE_API void AddMeditAbout(IMtlParams* imp, ClassDesc* desc);
OSTRELCORE_API void RemoveMeditAbout();
OSTRELCORE_API void AddCreateAbout(IObjParam* ip, ClassDesc* desc);
OSTRELCORE_API void RemoveCreateAbout();
