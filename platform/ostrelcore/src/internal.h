// What the engine's source files share: the engine state behind the test controls, call
// formatting for the records and the scene tracing.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>
#include "ostrelcore/services.h"
#include "ostrelcore/testing.h"
#include "records.h"

namespace ostrel_engine {

using ostrel_testing::EngineSettings;
using ostrel_testing::TestHit;
using ostrel_testing::TestRay;

// Tests change the settings and the trace function only while nothing shades; the records and
// the counts may change on any thread.
struct EngineState {
    EngineSettings settings;
    // The render's light records and descriptors, in order of making.
    std::vector<OsAreaLight*> areaLights;
    std::vector<OLightDesc*> lightDescs;
    ostrel_testing::TraceFn trace;
    ostrel_testing::SubsurfaceFn subsurface;
    CallRecord record;
    CallRecord log;
    std::atomic<int> liveRayClients{0};
    std::atomic<int> liveLumaClients{0};
    std::atomic<int> livePhotonShaders{0};
    std::atomic<int> liveIntersections{0};
    // The estimators' last limits, which render threads may set at once.
    std::mutex limitsMutex;
    ostrel_testing::EstimatorLimits lastLimits{};
    int limitCalls = 0;
};

EngineState& State();
OstrelManagement* TheManagement();

// A new empty light record, kept until the render ends.
OsAreaLight* NewAreaLightRecord();
// Frees the render's generators, descriptors and records.
void EndRender();

inline std::string Arg(int v) { return std::to_string(v); }
inline std::string Arg(unsigned long v) { return std::to_string(v); }
inline std::string Arg(unsigned int v) { return std::to_string(v); }
inline std::string Arg(double v) {
    char text[32];
    snprintf(text, sizeof text, "%g", v);
    return text;
}
inline std::string Arg(const void* p) { return ostrel_testing::Ptr(p); }
inline std::string Arg(const char* s) { return s ? s : ""; }

// "name(a, b, ...)"
template <class... A> std::string Format(const char* name, A... args) {
    std::string s = std::string(name) + "(";
    bool first = true;
    ((s += (first ? "" : ", ") + Arg(args), first = false), ...);
    return s + ")";
}

// Whether calls are recorded at all (EngineSettings::recordCalls).
inline bool Recording() { return State().settings.recordCalls != 0; }
// Whether per-sample calls are recorded (EngineSettings::recordSamples as well).
inline bool RecordingSamples() { return Recording() && State().settings.recordSamples != 0; }
// Keeps the arguments of an estimator's SetLimits for the tests.
void NoteEstimatorLimits(const ostrel_testing::EstimatorLimits& limits);

// Asks the scene's trace function; false without one.
bool TraceScene(const TestRay& ray, TestHit& hit);

// Unit direction of v mirrored about n.
inline Point3 Mirror(const Point3& v, const Point3& n) { return Normalize(v - n * (2.0f * (v % n))); }
// v (towards the surface) bent through n (facing v) with relative index eta = n1 / n2; the mirror
// direction under total internal reflection.
Point3 Bend(const Point3& v, const Point3& n, float eta);
// Unpolarised dielectric Fresnel reflectance for the cosine cosI between the ray and the normal,
// going from index n1 into n2; 1 under total internal reflection and for an index of 0 or less.
float Dielectric(float cosI, float n1, float n2);

// Colour a client's ray along dir from origin sees: the hit's colour, else the client's
// environment (black without a client).
Color TraceColor(OstrelRayClient* client, ShadeContext& sc, const Point3& origin, const Point3& dir, int kind,
                 float maxDist);

// Forgets every bake result (the render ends).
void ForgetBakes();

} // namespace ostrel_engine
