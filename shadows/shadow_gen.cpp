// The generator's life and its per-frame work: construction, Update with the sample sets, the
// view set-up and the scaling of the sets.
#include "shadow_gen.h"

#include <algorithm>
#include <climits>
#include <new>
#include "host/nametab.h"
#include "shadow_type.h"

namespace {

// Prints nothing when the owner, its management or the log is missing, so callers need no checks
// of their own.
void Log(OtRayShadowType* owner, int level, const char* text) {
    OstrelLog* log = owner && owner->management ? owner->management->GetLog() : nullptr;
    if (log) log->Print(level, text);
}

constexpr int kUpdateLogLevel = 2;
constexpr int kViewLogLevel = 0;
constexpr int kNoSetsLogLevel = 1;
// Points are drawn from the Halton generator with this option word.
constexpr int kHaltonFlags = 4;

// Twice a count, at most the largest int (a script may store any count).
int Doubled(int count) { return int(std::min<long long>(2LL * count, INT_MAX)); }

} // namespace

// The client pointer is copied once, here, and `directional` keeps the masked bit itself, so it is
// tested against zero rather than compared with 1.
OtRayShadowGen::OtRayShadowGen(OtRayShadowType* owner, LightObject* light, ObjLightDesc* desc, ULONG flags)
    : owner(owner), rayClient(owner ? owner->rayClient : nullptr), directional(int(flags & SHAD_PARALLEL)),
      light(light), desc(desc) {}

OtRayShadowGen::~OtRayShadowGen() { FreeSampleSets(); }

// The destructor frees the sets again, which does nothing because the first call left the pointers
// null.
void OtRayShadowGen::DeleteThis() {
    FreeSampleSets();
    delete this;
}

int OtRayShadowGen::Update(TimeValue t, const RendContext&, RenderGlobalContext*, Matrix3& ltw, float, float,
                           float) {
    Log(owner, kUpdateLogLevel, "RSH: Update()\n");
    lightToWorld = ltw;
    worldToLight = Inverse(ltw);

    // Without a block the defaults of Settings stand, with one sample for each count.
    IParamBlock2* pb = owner ? owner->pblock : nullptr;
    Settings s;
    if (pb) {
        s.mode = pb->GetInt(sp_mode, t);
        s.transparencyOn = pb->GetInt(sp_transparency_on, t);
        s.bias = pb->GetFloat(sp_bias, t);
        s.blur = pb->GetFloat(sp_blur, t);
        s.initialSamples = pb->GetInt(sp_initial_samples, t);
        s.maxSamples = pb->GetInt(sp_max_samples, t);
        s.maxError = pb->GetFloat(sp_max_error, t);
        s.xScale = pb->GetFloat(sp_x_scale, t);
        s.yScale = pb->GetFloat(sp_y_scale, t);
        s.zScale = pb->GetFloat(sp_z_scale, t);
        s.numPathSamples = pb->GetInt(sp_num_path_samples, t);
    }
    // Scripts and scenes can store counts the spinners never allow; a count below 1 would size
    // no set and divide by zero.
    s.initialSamples = std::max(s.initialSamples, 1);
    s.maxSamples = std::max(s.maxSamples, 1);
    s.numPathSamples = std::max(s.numPathSamples, 1);
    // About half of a sphere's points face away from the shading point and cost no ray.
    if (s.mode == shadow_sphere) {
        // Doubling comes after the clamp, so a stored 0 becomes 1 and then 2, while 16 becomes 32.
        s.initialSamples = Doubled(s.initialSamples);
        s.maxSamples = Doubled(s.maxSamples);
    }
    // The block holds full extents. An X scale of 10 gives 5, which is also the radius in the disc
    // and sphere modes.
    s.halfXScale = 0.5f * s.xScale;
    s.halfYScale = 0.5f * s.yScale;
    s.halfZScale = 0.5f * s.zScale;
    settings = s;

    // Freed even when the new mode needs no sets: HaveSets() then turns false, and Sample relies
    // on that to choose the sharp query.
    FreeSampleSets();
    if (s.mode > shadow_sharp && s.mode < kShadowModes && !BuildSampleSets())
        Log(owner, kNoSetsLogLevel,
            "RSH: no memory for the sample sets, sharp shadows until the next Update()\n");
    // New points are unscaled, so the next UpdateViewDepParams has to scale them.
    setsScaled = false;
    return 1;
}

bool OtRayShadowGen::BuildSampleSets() {
    const int n = settings.maxSamples;
    // Each point per set costs 3 * 64 * 4 = 768 bytes, so the ceiling admits up to 349525 points.
    // The product is taken in 64 bits because an int would overflow for large counts.
    const unsigned long long bytes = 3ull * kSampleSets * (unsigned long long)n * sizeof(float);
    if (bytes > kSampleSetByteCeiling) return false;
    for (int i = 0; i < kSampleSets; ++i) {
        setX[i] = new (std::nothrow) float[size_t(n)];
        setY[i] = new (std::nothrow) float[size_t(n)];
        setZ[i] = new (std::nothrow) float[size_t(n)];
        // One failed array drops them all, so the samplers never meet a partly built set.
        if (!setX[i] || !setY[i] || !setZ[i]) {
            FreeSampleSets();
            return false;
        }
    }
    setSize = n;
    // Set i holds the stretch i*n .. i*n + n - 1 of one Halton sequence.
    int start = 0;
    for (int i = 0; i < kSampleSets; ++i, start += n) {
        halton.GenerateHalton(setX[i], n, 1, start, kHaltonFlags);
        halton.GenerateHalton(setY[i], n, 2, start, kHaltonFlags);
        // Only the sphere mapping below is given Z; the other modes keep their points in the
        // plane.
        std::fill(setZ[i], setZ[i] + n, 0.0f);
        if (settings.mode == shadow_soft_edge || settings.mode == shadow_disc)
            halton.MapDiscConcentric(setX[i], setY[i], n, 0.0f, kHaltonFlags);
        else if (settings.mode == shadow_sphere)
            halton.MapSphere(setX[i], setY[i], setZ[i], n, kHaltonFlags);
    }
    return true;
}

// Nulling the pointers makes repeated calls harmless and is what HaveSets() reports.
void OtRayShadowGen::FreeSampleSets() {
    for (int i = 0; i < kSampleSets; ++i) {
        delete[] setX[i];
        delete[] setY[i];
        delete[] setZ[i];
        setX[i] = setY[i] = setZ[i] = nullptr;
    }
    setSize = 0;
}

int OtRayShadowGen::UpdateViewDepParams(const Matrix3& worldToCam) {
    Log(owner, kViewLogLevel, "RSH: UpdateViewDepParams()\n");
    // Points are row vectors multiplied from the left, so this goes camera to world, then world to
    // light. It needs the worldToLight that Update stored, so Update must come first.
    camToLight = Inverse(worldToCam) * worldToLight;
    lightToCam = Inverse(camToLight);
    lightDir = Normalize(lightToCam.GetRow(2));

    OstrelManagement* management = owner ? owner->management : nullptr;
    // With no luma server the previous value stays, which is 1 at the start.
    if (OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr)
        bumpOffset = luma->UseBumpShadowOffset();

    if (rayClient) {
        // The light's list counts only when it is flagged for shadow casting; otherwise the client
        // is handed null.
        ExclList* list = desc ? desc->GetExclList() : nullptr;
        rayClient->SetExcludeList(list && list->TestFlag(NT_AFFECT_SHADOWCAST) ? list : nullptr);
        rayClient->SetRayKind(OSTREL_RAY_SHADOW);
        rayClient->BeginRender(1);
    }

    // Scaling multiplies in place, so a second view without the flag would apply the factor twice:
    // 0.5 would act as 0.25.
    if (settings.mode > shadow_sharp && HaveSets() && !setsScaled) {
        ScaleSampleSets();
        setsScaled = true;
    }
    return 1;
}

void OtRayShadowGen::ScaleSampleSets() {
    float sx = 1.0f, sy = 1.0f;
    bool flatten = true;
    switch (settings.mode) {
    // These points are offsets along the surface derivatives at the shading point, not places on
    // the light, so the blur scales them and Z is not read.
    case shadow_soft_edge:
        sx = sy = settings.blur;
        flatten = false;
        break;
    case shadow_rectangle:
        sx = settings.halfXScale;
        sy = settings.halfYScale;
        break;
    // The X scale alone sets the disc's size; the Y scale is ignored.
    case shadow_disc:
        sx = sy = settings.halfXScale;
        break;
    default:
        // Its points must stay unit length, since the sampler also uses them as surface normals to
        // skip the far side.
        return; // the sphere is scaled while sampling
    }
    for (int i = 0; i < kSampleSets; ++i)
        for (int k = 0; k < setSize; ++k) {
            setX[i][k] *= sx;
            setY[i][k] *= sy;
            if (flatten) setZ[i][k] = 0.0f;
        }
}
