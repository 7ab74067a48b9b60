// The engine's management object with its servers and sources, the hook, the free functions and
// the test controls' settings and records.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "host/classdesc.h"
#include "host/interface.h"
#include "about_page.h"
#include "internal.h"
#include "support/qmclassdesc.h"

namespace ostrel_engine {

EngineState& State() {
    // A function-local static is constructed on first use, so the state is ready even for code
    // that runs during static initialization.
    static EngineState state;
    return state;
}

// With no trace function set, the ray counts as a miss and hit is left as the caller passed it.
bool TraceScene(const TestRay& ray, TestHit& hit) { return State().trace ? State().trace(ray, hit) : false; }

void NoteEstimatorLimits(const ostrel_testing::EstimatorLimits& limits) {
    // The check comes before the lock, so calls made while nothing is recorded don't contend for
    // the mutex. LastEstimatorLimits and EstimatorLimitCalls read under the same lock.
    if (!Recording()) return;
    std::lock_guard<std::mutex> lock(State().limitsMutex);
    State().lastLimits = limits;
    ++State().limitCalls;
}

// v and n must be unit vectors, with v pointing against n so that c is positive. eta is the index
// on the incoming side divided by the index on the far side; at eta 1, k equals c * c and v passes
// straight through.
Point3 Bend(const Point3& v, const Point3& n, float eta) {
    float c = -(v % n);
    float k = 1.0f - eta * eta * (1.0f - c * c);
    // A negative k means total internal reflection, where no refracted direction exists and the
    // root below would fail. With eta 1.5 and c 0.6, k is 1 - 2.25 * 0.64 = -0.44, so the mirrored
    // direction is returned.
    if (k < 0.0f) return Mirror(v, n);
    return Normalize(v * eta + n * (eta * c - std::sqrt(k)));
}

float Dielectric(float cosI, float n1, float n2) {
    // An index of 0 or less is the limit of an ever larger contrast: everything is reflected (the
    // formula would divide 0 by 0 head-on).
    if (!(n1 > 0.0f) || !(n2 > 0.0f)) return 1.0f;
    // The absolute value lets callers pass either sign of the cosine. The cap at 1 absorbs
    // rounding that would otherwise make sinT2 negative.
    cosI = std::fabs(cosI) > 1.0f ? 1.0f : std::fabs(cosI);
    // This is Snell's law squared. From 1.5 into 1.0 at cosI 0.6 it gives 2.25 * 0.64 = 1.44, so
    // the next line returns full reflection before the root is taken.
    float sinT2 = (n1 / n2) * (n1 / n2) * (1.0f - cosI * cosI);
    if (sinT2 >= 1.0f) return 1.0f;
    float cosT = std::sqrt(1.0f - sinT2);
    float rs = (n1 * cosI - n2 * cosT) / (n1 * cosI + n2 * cosT);
    float rp = (n1 * cosT - n2 * cosI) / (n1 * cosT + n2 * cosI);
    // Unpolarized light reflects the mean of the two squared amplitudes. Head-on from 1.0 into 1.5
    // they are both -0.2 before squaring, so the result is 0.04.
    return 0.5f * (rs * rs + rp * rp);
}

namespace {

// The servers and sources below read the settings through this on each call, so a changed setting
// takes effect without rebuilding the management object.
EngineSettings& S() { return State().settings; }

class RequirementSource : public OstrelRequirementSource {
public:
    ULONG GetRequirements(int mask) override {
        // Bit 0 of mask selects the reflection bits and bit 1 the refraction bits. A mask of 3
        // merges both, and higher bits are ignored.
        return ((mask & 1) ? S().reflectionBits : 0) | ((mask & 2) ? S().refractionBits : 0);
    }
};

class RenderFlagSource : public OstrelRenderFlagSource {
public:
    int GetRenderFlag() override { return S().renderFlag; }
};

class RenderState : public OstrelRenderState {
public:
    int GetThreadCount() override { return S().threadCount; }
    int IsRendering() override { return S().rendering; }
};

class Log : public OstrelLog {
public:
    void Print(int level, const char* text) override {
        State().log.Add(std::to_string(level) + ": " + (text ? text : ""));
    }
};

class RenderOptions : public OstrelRenderOptions {
public:
    int PhotonShadingOn() override { return S().photonShadingOn; }
    int GetItemCount() override { return int(S().renderItems.size()); }
    int ItemOn(int i) override { return Valid(i) ? S().renderItems[size_t(i)].on : 0; }
    int GetItemDepth(int i, int j) override {
        // An item index out of range or a j outside 0 to 2 answers 0, so callers may probe without
        // first checking GetItemCount.
        return Valid(i) && j >= 0 && j < 3 ? S().renderItems[size_t(i)].depth[j] : 0;
    }
    int GetPhotonSplit(int pass) override { return pass == 0 || pass == 1 ? S().photonSplit[pass] : 0; }

private:
    bool Valid(int i) { return i >= 0 && i < GetItemCount(); }
};

} // namespace

OstrelRayServer* NewRayServer();
OstrelLumaServer* NewLumaServer();

namespace {

class Management : public OstrelManagement {
public:
    OstrelRayServer* GetRayServer() override { return S().hasRayServer ? rays_ : nullptr; }
    OstrelLumaServer* GetLumaServer() override { return S().hasLumaServer ? luma_ : nullptr; }
    OstrelLog* GetLog() override { return &log_; }
    OstrelRenderOptions* GetRenderOptions() override { return S().hasRenderOptions ? &options_ : nullptr; }
    OstrelRequirementSource* GetRequirementSource() override { return &requirements_; }
    OstrelRenderFlagSource* GetRenderFlagSource() override { return &flag_; }
    OstrelRenderState* GetRenderState() override { return &state_; }

private:
    // Both servers are created once, together with the management object. Switching hasRayServer
    // or hasLumaServer off only hides the pointer, and switching it on again returns the same
    // server.
    OstrelRayServer* rays_ = NewRayServer();
    OstrelLumaServer* luma_ = NewLumaServer();
    Log log_;
    RenderOptions options_;
    RequirementSource requirements_;
    RenderFlagSource flag_;
    RenderState state_;
};

class Hook : public OstrelHook {
public:
    // With the setting off, a hook answers null, so code that goes through a hook has to handle
    // missing management.
    OstrelManagement* GetManagement() override { return S().hooksHaveManagement ? TheManagement() : nullptr; }
    Class_ID ClassID() override { return OSTREL_HOOK_CLASS_ID; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "OstrelHook"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* h = new Hook;
        // BaseClone lets the base classes carry over their own data; Hook adds no fields that need
        // copying.
        BaseClone(this, h, remap);
        return h;
    }
};

class HookDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new Hook; }
    const char* ClassName() override { return "OstrelHook"; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return OSTREL_HOOK_CLASS_ID; }
    const char* Category() override { return ""; }
} hookDesc;

// Objects that keep a hook reload it through the class directory.
struct RegisterHook {
    // Registration runs during static initialization. hookDesc is defined earlier in the same
    // file, so it is already constructed when its address is handed over.
    RegisterHook() { GetCOREInterface()->GetDllDir().ClassDir().AddClass(&hookDesc); }
} registerHook;

// The version, build date, host version and notice of either descriptor form.
template <class QM> std::string AboutAnswers(QM* qm) {
    char version[64];
    // AddMeditAbout splits the text at each ", ", so these separators decide the lines on the
    // page. snprintf cuts this part at 63 characters; the notice is appended outside the buffer
    // and keeps its full length.
    snprintf(version, sizeof version, " %.1f, %s, host 0x%08lx, ", double(qm->GetVersion()), qm->GetBuildDate().data(),
             qm->GetMaxVersion());
    return version + std::string(qm->GetOwnerNotice().data());
}

std::string AboutText(ClassDesc* desc) {
    if (!desc) return "";
    std::string text = desc->ClassName() ? desc->ClassName() : "";
    // The two descriptor types are tried in turn because either may supply the answers. A
    // descriptor of neither type contributes just its class name, and a null one gives an empty
    // text.
    if (auto* qm = dynamic_cast<QMBaseClassDesc*>(desc)) text += AboutAnswers(qm);
    else if (auto* plain = dynamic_cast<QMClassDesc*>(desc)) text += AboutAnswers(plain);
    return text;
}

} // namespace

OstrelManagement* TheManagement() {
    static Management management;
    return &management;
}

} // namespace ostrel_engine

using namespace ostrel_engine;

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

ReferenceTarget* NewOstrelHook() { return new Hook; }

Class_ID GetOstrelSContextClassID() { return Class_ID(0x4f5e2c71, 0x1b8d3a96); }

namespace {
// A test's version text, while one is set.
std::vector<char>& VersionOverride() {
    static std::vector<char> text;
    return text;
}
} // namespace

char* GetOstrelVersionString() {
    static char version[] = "Ostrel t/q engine stand-in 1.0";
    std::vector<char>& other = VersionOverride();
    // While an override is set, the returned pointer refers to its vector's storage, so the next
    // SetVersionString call can invalidate it.
    return other.empty() ? version : other.data();
}

float fresnel(ShadeContext& sc, float ior) {
    float cosI = sc.V() % sc.Normal();
    // On a back face the ray is leaving the material, so the indices swap. At cosine 0.6 and ior
    // 1.5 that gives total reflection, while the front face reflects only a small part.
    return sc.backFace ? Dielectric(cosI, ior, 1.0f) : Dielectric(cosI, 1.0f, ior);
}

void AddMeditAbout(IMtlParams* imp, ClassDesc* desc) {
    const std::string about = AboutText(desc);
    State().record.Add(Format("AddMeditAbout", about.c_str()));
    // The engine's line, then the descriptor's answers one to a line.
    std::string shown = GetOstrelVersionString();
    // A text such as "A 1.0, B" becomes the lines "A 1.0" and "B". The <= lets an empty text, or
    // one that ends in the separator, still add a final blank line.
    for (size_t from = 0; from <= about.size();) {
        size_t comma = about.find(", ", from);
        shown += "\r\n" + about.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    AddAboutPage(imp, shown);
}
void RemoveMeditAbout() {
    State().record.Add("RemoveMeditAbout()");
    RemoveAboutPage();
}
void AddCreateAbout(IObjParam*, ClassDesc* desc) {
    State().record.Add(Format("AddCreateAbout", AboutText(desc).c_str()));
}
void RemoveCreateAbout() { State().record.Add("RemoveCreateAbout()"); }

namespace ostrel_testing {

void SetVersionString(const char* text) {
    std::vector<char>& other = VersionOverride();
    other.clear();
    // The terminator is copied too, because GetOstrelVersionString hands the buffer out as a C
    // string. A null text leaves the vector empty, which brings the built-in version back.
    if (text) other.assign(text, text + std::strlen(text) + 1);
}

EngineSettings& Settings() { return State().settings; }

void ResetEngine() {
    // The render is ended before the settings and functions are cleared. The live-object counts
    // and the version override are not reset here.
    EndRender();
    EngineState& s = State();
    s.settings = EngineSettings();
    s.trace = nullptr;
    s.subsurface = nullptr;
    s.record.Clear();
    s.log.Clear();
    std::lock_guard<std::mutex> lock(s.limitsMutex);
    s.lastLimits = EstimatorLimits{};
    s.limitCalls = 0;
}

EstimatorLimits LastEstimatorLimits() {
    std::lock_guard<std::mutex> lock(State().limitsMutex);
    return State().lastLimits;
}

int EstimatorLimitCalls() {
    std::lock_guard<std::mutex> lock(State().limitsMutex);
    return State().limitCalls;
}

int LiveIntersections() { return State().liveIntersections; }

void SetTraceFunction(TraceFn fn) { State().trace = std::move(fn); }
void SetSubsurfaceFunction(SubsurfaceFn fn) { State().subsurface = std::move(fn); }
std::vector<std::string> EngineRecord() { return State().record.Lines(); }
std::vector<std::string> LogLines() { return State().log.Lines(); }
int LiveRayClients() { return State().liveRayClients; }
int LiveLumaClients() { return State().liveLumaClients; }
int LivePhotonShaders() { return State().livePhotonShaders; }

std::string Ptr(const void* p) {
    if (!p) return "null";
    char text[24];
    // The digits are padded with zeros to at least eight, so 0x1234 is written as 0x00001234.
    snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return text;
}

} // namespace ostrel_testing
