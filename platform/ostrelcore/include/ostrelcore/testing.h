// Test controls of the engine stand-in: its settings, the scene's answers to rays, the call
// records of its clients and photon shaders, and engine contexts with lights. Only tests
// include this header.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "support/osarealight.h"
#include "support/ostrelengine.h"
#include "support/ostrelscontext.h"

namespace ostrel_testing {

// What the management object, the servers and the clients answer.
struct EngineSettings {
    int threadCount = 1;
    int rendering = 0;     // OstrelRenderState::IsRendering
    int renderFlag = 1;    // OstrelRenderFlagSource::GetRenderFlag
    int maxTraceDepth = 5; // OstrelRayServer::GetMaxTraceDepth
    int giDepth = 2;       // OstrelLumaServer::GetGIDepth
    int caustics = 0;      // OstrelLumaServer::CausticsOn
    int shadeGIRays = 1;
    int bumpShadowOffset = 0;
    ULONG reflectionBits = 0; // the requirement source's answer for mask bit 1
    ULONG refractionBits = 0; // ... and for mask bit 2
    int photonShadingOn = 1;
    int photonSplit[2] = {0, 0};
    struct RenderItem {
        int on;
        int depth[3];
    };
    std::vector<RenderItem> renderItems;
    int makePhotonShaders = 1; // 0: GetNewOsStdPhotonShader answers nullptr
    // Links an object walks from its hook to a client, each of which the engine may lack.
    int hooksHaveManagement = 1; // 0: every hook's GetManagement answers nullptr
    int hasRayServer = 1;        // 0: the management object answers no ray server
    int hasLumaServer = 1;       // 0: ... no lighting server
    int hasRenderOptions = 1;    // 0: ... no render options
    int rayClientsLeft = -1;     // clients CreateRayClient still makes (-1 unlimited), then nullptr
    int lumaClientsLeft = -1;    // the same for CreateLumaClient
    int clientsActive = 1;       // IsActive of clients made from now on
    int clientsHaveFalloff = 1;  // GetFalloff answers an object

    // Lighting-client answers.
    int useDiffuseMapInGI = 0;
    int directLightAtFirstLevel = 1;
    int directLightAtDeeperLevels = 0;
    float albedoWeight = 1.0f;
    float directLightWeight = 1.0f;
    int diffuseOnlyBeyondDepth = 0;
    int diffuseOnlyDepth = 0;
    Color indirect;     // GetIndirectIllum answers this times the weight
    Color areaSpecular; // GatherSpecular's result colour
    Color translucency;
    int traceInGI = 0;
    Color giTraceTint{1.0f, 1.0f, 1.0f};
    float giTraceWeight = 1.0f;
    Color causticsDiffuse, causticsSpecular; // the caustics map's estimate (caustics on only)

    // Photon-shader answers.
    int photonAbsorbed = 0;
    ULONG photonFlags = PHOTON_STORED;

    int makeLightDescs = 1; // 0: OsAreaLight::CreateOLightDesc answers nullptr
    // 0: the clients' call logs and the estimators' limits note nothing (render threads that query
    // in parallel, benchmarks). Recording is safe from several threads either way.
    int recordCalls = 1;
    // 0: the per-sample calls (traces, shadow and ink queries, light and specular gathers, photon
    // answers) are not recorded, while the set-up calls still are (benchmarks).
    int recordSamples = 1;
};

OSTRELCORE_API EngineSettings& Settings();
// The text GetOstrelVersionString answers from now on; nullptr gives back the engine's own.
OSTRELCORE_API void SetVersionString(const char* text);
// Settings back to their defaults, no trace function, empty engine record and log, and the
// render ended (EndRender). Clients and photon shaders that still live keep their own records.
OSTRELCORE_API void ResetEngine();

// The light records and descriptors the engine made since the render last ended, in order of
// making (ostrelcore/arealight.h).
OSTRELCORE_API const std::vector<OsAreaLight*>& AreaLightRecords();
OSTRELCORE_API const std::vector<OLightDesc*>& LightDescriptors();
// Ends the render: the descriptors' shadow generators go through DeleteThis, each once, then the
// descriptors and records are freed.
OSTRELCORE_API void EndRender();

// One ray the engine asks the scene about.
struct TestRay {
    Point3 origin;
    Point3 dir;
    int kind; // OSTREL_RAY_REFLECTION, _REFRACTION, _SHADOW, _INK or _PROBE
    float minDist;
    float maxDist;
    OstrelRayClient* client; // the client that traces, or nullptr (the packet's probe)
    ShadeContext* sc;
    const ISectPacket* packet = nullptr; // a shadow ray's whole record, as the client got it
};
// What the ray meets; only read when the trace function answers true.
struct TestHit {
    float dist = 1.0f;
    Point3 point{0.0f, 0.0f, 0.0f};
    Color color;                    // what a reflection or refraction ray sees
    Color filter{1.0f, 1.0f, 1.0f}; // what a shadow ray lets through
    ULONG id = 0;                   // a probe's identifier, an ink ray's edge kind
};
typedef std::function<bool(const TestRay& ray, TestHit& hit)> TraceFn;
// The scene's answer to every ray; without one nothing is hit.
OSTRELCORE_API void SetTraceFunction(TraceFn fn);

// The arguments of one OtShadePacket::subsurface_scatter call, and the context of its packet.
struct SubsurfaceCall {
    Point3 I, N;
    Color deep, shallow;
    float thickness, amount, shallowPoint, deepPoint, blendBias;
    int useLocalSettings, localSampleRate;
    ShadeContext* sc;
};
typedef std::function<Color(const SubsurfaceCall& call)> SubsurfaceFn;
// The engine's answer to every subsurface_scatter call; render threads may call it at once.
// Without one the engine answers (shallow x (1 - blendBias) + deep x blendBias) x amount.
OSTRELCORE_API void SetSubsurfaceFunction(SubsurfaceFn fn);

// Calls in order, e.g. "SetRayKind(8)", "SetEnvColor(0, 0, 0)", "SetEnvMap(null)",
// "TraceReflection(0.5, 1)". Integers print as such, floats as %g, pointers as Ptr() does;
// a falloff's calls go into its client's record with the prefix "Falloff.". Each answer is a
// copy of the record as it stands: render threads may go on appending while a test reads it.
OSTRELCORE_API std::vector<std::string> CallLog(OstrelRayClient* client);
OSTRELCORE_API std::vector<std::string> CallLog(OstrelLumaClient* client);
OSTRELCORE_API std::vector<std::string> CallLog(IOsStdPhotonShader* shader);
OSTRELCORE_API void ClearCallLog(OstrelRayClient* client);
// The engine's own record: "CreateRayClient(2)", "ReleaseRayClient(<ptr>)", "CreateLumaClient(2)",
// "ReleaseLumaClient(<ptr>)", "GetNewOsStdPhotonShader(<mode>, <refl>, <refr>, <luma>)",
// "DeletePhotonShader(<ptr>)", "AddMeditAbout(<about text>)", "RemoveMeditAbout()" and the
// creation-panel pair likewise.
OSTRELCORE_API std::vector<std::string> EngineRecord();
// The newest About rollup that AddMeditAbout added and that is still there, or nullptr.
OSTRELCORE_API HWND MeditAboutPage();
// What OstrelLog::Print received, as "<level>: <text>".
OSTRELCORE_API std::vector<std::string> LogLines();
// "null" for nullptr, else the address in hex.
OSTRELCORE_API std::string Ptr(const void* p);

// The arguments of an estimator's SetLimits, the last call's, and how many calls there were
// since ResetEngine (while recording).
struct EstimatorLimits {
    unsigned int minSamples, minSamples2, step, maxSamples;
    float maxError;
};
OSTRELCORE_API EstimatorLimits LastEstimatorLimits();
OSTRELCORE_API int EstimatorLimitCalls();
// Hits the shadow clients added to packets' lists and no IntersectionList::Init freed yet.
OSTRELCORE_API int LiveIntersections();

// Shading points with a bake result kept (OtShadePacket::set_baked_color).
OSTRELCORE_API int BakedPoints();

OSTRELCORE_API int LiveRayClients();
OSTRELCORE_API int LiveLumaClients();
OSTRELCORE_API int LivePhotonShaders();
// The kind a client was made with; the mode and clients a photon shader was made with.
OSTRELCORE_API int ClientKind(OstrelRayClient* client);
OSTRELCORE_API int PhotonShaderMode(IOsStdPhotonShader* shader);

// An engine context the test owns (delete with DeleteContext): identity transforms, the point at
// the origin, normal +Z, view -Z, no lights, management set.
OSTRELCORE_API OstrelSContext* NewContext();
OSTRELCORE_API void DeleteContext(OstrelSContext* sc);
// Point, shading normal (also the original and geometric normal) and view.
OSTRELCORE_API void SetGeometry(OstrelSContext& sc, Point3 P, Point3 N, Point3 V);
OSTRELCORE_API void SetGeometricNormal(OstrelSContext& sc, Point3 gN);
OSTRELCORE_API void SetTime(OstrelSContext& sc, TimeValue t);
OSTRELCORE_API void SetInMtlEditor(OstrelSContext& sc, BOOL on);
OSTRELCORE_API void SetFaceNumber(OstrelSContext& sc, int face);
// The sample's object space: objectToContext takes it to the context's space (PointTo,
// PointFrom, VectorTo and VectorFrom of reference frame 2 use it); identity until set.
OSTRELCORE_API void SetObjectTM(OstrelSContext& sc, const Matrix3& objectToContext);
// The texture coordinates of map channel 1 (UVW(1)); (0, 0, 0) until set.
OSTRELCORE_API void SetUVW(OstrelSContext& sc, Point3 uvw);
// Adds a host light (owned by the test) with its light-list entry; nLights counts it and the
// context gets a light list.
OSTRELCORE_API void AddLight(OstrelSContext& sc, LightDesc* light, ULONG flags = OSLIGHT_HIGHLIGHTS,
                             float diffuseWeight = 1.0f, float specularWeight = 1.0f);

// Owns an engine context for one test.
class ScopedContext {
public:
    ScopedContext() : sc(NewContext()) {}
    ~ScopedContext() { DeleteContext(sc); }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    OstrelSContext& operator*() { return *sc; }
    OstrelSContext* operator->() { return sc; }
    OstrelSContext* sc;
};

} // namespace ostrel_testing
