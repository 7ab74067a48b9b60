// OtRayShadowGen: the shadow generator of one light descriptor. The engine calls Update once per
// frame and UpdateViewDepParams for the view on the host's thread, then Sample for each shadow
// query from any render thread. Sample never intersects geometry itself: it fills a shadow-ray
// packet and hands it to the owner's shadow ray client, one ray in Sharp mode, otherwise rays to
// points of 64 precomputed Halton sets on the light's shape until the engine's estimator has
// enough. It answers the light's attenuation (1 lit, 0 shadowed) and tints the light colour by
// what transparent occluders let through.
#pragma once

#include <cstddef>
#include "host/render.h"
#include "host/shadgen.h"
#include "support/lowdiscrepancy.h"
#include "support/ostrelengine.h"

class OtRayShadowType;

// The sample sets: kSampleSets sets of n points each, n the stored max samples.
inline constexpr int kSampleSets = 64;
// The largest memory the sets may take (all of them, three coordinates each). Above it Update
// builds none and the sampled modes fall back to the sharp query.
inline constexpr unsigned long long kSampleSetByteCeiling = 256ull * 1024 * 1024;

// The packet's kind word of a shadow query, its weight, and the ray kind of the client.
inline constexpr USHORT kShadowPacketKind = 24;
inline constexpr float kShadowPacketWeight = 0.9f;
// The estimator's third limit.
inline constexpr unsigned kEstimatorStep = 16;

class OtRayShadowGen : public ShadowGenerator {
public:
    // Keeps the owner's client, the light, the descriptor and the directional bit of flags;
    // builds no sets.
    OtRayShadowGen(OtRayShadowType* owner, LightObject* light, ObjLightDesc* desc, ULONG flags);
    ~OtRayShadowGen() override;
    OtRayShadowGen(const OtRayShadowGen&) = delete;
    OtRayShadowGen& operator=(const OtRayShadowGen&) = delete;

    // Reads the owner's block at t and builds the sets of the mode (none in Sharp mode).
    int Update(TimeValue t, const RendContext& rc, RenderGlobalContext* rgc, Matrix3& lightToWorld,
               float aspect, float param, float clipDist) override;
    // Sets up the view and the client, and scales the sets once after each Update.
    int UpdateViewDepParams(const Matrix3& worldToCam) override;
    void FreeBuffer() override {}
    // Frees the sets and the generator.
    void DeleteThis() override;
    using ShadowGenerator::Sample;
    // The shadow query at the context's point: attenuation, color tinted in place. Only the
    // engine's own contexts get a shadow.
    float Sample(ShadeContext& sc, Point3& norm, Color& color) override;

    // The block's values as Update read them. In Sphere Area mode the sample counts are twice the
    // block's; every count is at least 1.
    struct Settings {
        int mode = 0;
        int transparencyOn = 0;
        float bias = 0.0f;
        float blur = 0.0f;
        int initialSamples = 1;
        int maxSamples = 1;
        float maxError = 0.0f;
        int numPathSamples = 1;
        float xScale = 0.0f, halfXScale = 0.0f;
        float yScale = 0.0f, halfYScale = 0.0f;
        float zScale = 0.0f, halfZScale = 0.0f;
    };

    // True while the sets of the last Update exist.
    bool HaveSets() const { return setX[0] != nullptr; }

    OtRayShadowType* owner;
    OstrelRayClient* rayClient; // the owner's, borrowed
    Matrix3 lightToWorld;
    Matrix3 worldToLight;
    Matrix3 lightToCam;
    Matrix3 camToLight;
    Point3 lightDir{0.0f, 0.0f, 1.0f}; // the light's +Z axis in camera space
    Settings settings;
    int directional;
    int bumpOffset = 1;
    LightObject* light;
    ObjLightDesc* desc;
    LowDiscrepancyGenerator halton;
    float* setX[kSampleSets] = {};
    float* setY[kSampleSets] = {};
    float* setZ[kSampleSets] = {};
    int setSize = 0;         // points per set
    bool setsScaled = false; // the sets of the last Update hold their scaled points

private:
    // Builds every set of the mode or none: false when they are too large or cannot be had.
    bool BuildSampleSets();
    void ScaleSampleSets();
    void FreeSampleSets();
};
