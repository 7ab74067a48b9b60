// The shared fixtures of the utility material's tests.
#include "fixtures.h"

#include <cmath>
#include <cstdio>
#include "host/interface.h"
#include "support/module.h"

namespace {

constexpr int kModuleNumber = 4301;

OstrelSContext* EngineContextOf(ShadeContext& sc) {
    return sc.ClassID() == GetOstrelSContextClassID() ? static_cast<OstrelSContext*>(&sc) : nullptr;
}

} // namespace

void UtilityTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetOUtilityMtlDesc(), kModuleNumber);
    ostrel_testing::ResetEngine();
    GetCOREInterface()->SetTime(0);
    UpdateLog().clear();
}

void UtilityTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    GetCOREInterface()->SetTime(0);
    ostrel_testing::ResetEngine();
}

OUtilityMtl* NewMtl() { return static_cast<OUtilityMtl*>(GetOUtilityMtlDesc()->Create(FALSE)); }

std::vector<std::string>& UpdateLog() {
    static std::vector<std::string> log;
    return log;
}

SeenShade SeeShade(ShadeContext& sc) {
    SeenShade s;
    s.normal = sc.Normal();
    if (OstrelSContext* e = EngineContextOf(sc)) {
        s.giReceiveOff = e->giReceiveOff;
        s.giMinShadeRate = e->giMinShadeRate;
        s.giReceiveFilter = e->giReceiveFilter;
        s.giLumaClient = e->giLumaClient;
        s.bumpAmount = e->BumpDisplaceAmt();
        s.diffuseOnly = e->diffuseOnly;
        s.probQuery = e->photonProbQuery;
        s.bumpOnly = e->bumpOnly;
    }
    return s;
}

LoggedTexmap::LoggedTexmap(const char* name, AColor color) : TestTexmap(color), name(name) {}

void LoggedTexmap::Update(TimeValue, Interval& valid) {
    UpdateLog().push_back(name);
    valid &= validity;
}

void LoggedTexmap::MappingsRequired(int, BitArray& mapreq, BitArray& bumpreq) {
    if (!mappings) return;
    const char* first = &mapreq == mapreqSeen ? "map" : &mapreq == bumpreqSeen ? "bump" : "?";
    const char* second = &bumpreq == bumpreqSeen ? "bump" : &bumpreq == mapreqSeen ? "map" : "?";
    mappings->push_back(name + "(" + first + ", " + second + ")");
}

RefTargetHandle LoggedTexmap::Clone(RemapDir& remap) {
    auto* m = new LoggedTexmap(name.c_str(), color);
    m->perturb = perturb;
    m->requirements = requirements;
    BaseClone(this, m, remap);
    return m;
}

std::string HostSubMtl::Text(const Color& c) { return ::Text(c); }

void HostSubMtl::Shade(ShadeContext& sc) {
    if (record) seen.push_back(SeeShade(sc));
    OstrelSContext* e = EngineContextOf(sc);
    if (e && e->bumpOnly) {
        e->bumpedNormal = bumped;
        e->haveBumpedNormal = 1;
        return;
    }
    if (e && e->photonProbQuery) {
        sc.out.c = Color(reflectOdds, transmitOdds, 0.0f);
        return;
    }
    sc.out.c = color;
    sc.out.t = transparency;
    if (e && e->photonPass && photonFlags) {
        e->photonShaded = 1;
        e->photonFlags = photonFlags;
    }
}

void HostSubMtl::Update(TimeValue, Interval&) { UpdateLog().push_back(name); }

void HostSubMtl::MappingsRequired(int, BitArray&, BitArray&) {
    if (mappings) mappings->push_back(name);
}

void EngineDelegate::Shade(ShadeContext& sc) {
    seen.push_back(SeeShade(sc));
    sc.out.c = color;
}

void EngineDelegate::Update(TimeValue, Interval&) { UpdateLog().push_back(name); }

ULONG EngineDelegate::OsPhotonShade(OtPhotonShadePacket& packet) {
    ++photons;
    if (OstrelSContext* sc = packet.sc) {
        sc->photonReflectColor = reflect;
        sc->photonTransmitColor = transmit;
        sc->photonDiffuseColor = diffuse;
    }
    return photonFlags;
}

void EngineDelegate::OsEvalBump(OstrelSContext& sc) {
    ++bumps;
    sc.SetNormal(bumped);
}

::testing::AssertionResult Near(const Point3& want, const Point3& got, float eps) {
    return Near(Color(want.x, want.y, want.z), Color(got.x, got.y, got.z), eps);
}
