// The glass material's parameter accessors: map switches that follow their maps, the
// environment maps' coordinates, the absorptivity lock, the spectral-step grid and start before
// end. The writes the lock makes are not the artist's: the macro recorder is off around them.
#include "glassmtl_dlg.h"

#include <algorithm>

#include "host/interface.h"
#include "host/macrorec.h"
#include "materials/special/glass/shared/surface.h"

namespace {

RefrPBAccessor refrAccessor;
ReflMapsPBAccessor reflAccessor;
MiscMapsPBAccessor miscAccessor;

// 0 while the lock rewrites the other channels, whose own changes then move nothing.
int lockFollows = 1;

// Runs change with the macro recorder off.
template <class F> void Unrecorded(F change) {
    MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
    if (recorder) recorder->Disable();
    change();
    if (recorder) recorder->Enable();
}

const ParamID kAbsorptivities[3] = {refr_absorptivity_red, refr_absorptivity_green, refr_absorptivity_blue};

int ChannelOf(ParamID id) {
    for (int c = 0; c < 3; ++c)
        if (kAbsorptivities[c] == id) return c;
    return -1;
}

// A map parameter and the switch that follows it.
struct MapSwitch {
    ParamID map, on;
    bool environment;  // the map is an environment: its coordinates are set when it comes
    bool keepValidity; // the switch is set without touching the material's validity
};
const MapSwitch kRefractionMaps[] = {
    {refr_filter_map, refr_filter_map_on, false, false},
    {refr_env_map, refr_env_map_on, true, false},
    {refr_ior_map, refr_ior_map_on, false, true},
    {refr_focus_map, refr_focus_map_on, false, false},
    {refr_absorption_map, refr_absorption_map_on, false, false},
};
const MapSwitch kReflectionMaps[] = {
    {refl_filter_map, refl_filter_map_on, false, false},
    {refl_env_map, refl_env_map_on, true, false},
    {refl_ior_map, refl_ior_map_on, false, false},
    {refl_focus_map, refl_focus_map_on, false, false},
};
const MapSwitch kMiscMaps[] = {
    {bump_map, bump_map_on, false, false},
    {displace_map, displace_map_on, false, false},
};

// The switch of id's map follows the value; answers whether id was one of the maps.
template <size_t N>
bool FollowMapSwitch(const MapSwitch (&rows)[N], GlassMtl* mtl, IParamBlock2* pb, ParamID id, PB2Value& v,
                     TimeValue t) {
    for (const MapSwitch& row : rows) {
        if (row.map != id) continue;
        if (row.environment && v.r) UseAsEnvironment(dynamic_cast<Texmap*>(v.r));
        FollowMap(pb, row.on, v.r, t);
        if (!row.keepValidity) mtl->ivalid = NEVER;
        return true;
    }
    return false;
}

struct Owner {
    GlassMtl* mtl;
    IParamBlock2* pb;
};
Owner OwnerOf(ReferenceMaker* owner, GlassBlockID block) {
    auto* mtl = dynamic_cast<GlassMtl*>(owner);
    return {mtl, mtl ? mtl->GetParamBlockByID(block) : nullptr};
}

// The other two channels keep the aspect the lock took; they are set at time 0.
void FollowLockedChannel(IParamBlock2* pb, int channel, float value, TimeValue t) {
    if (!pb->GetInt(refr_absorptivity_lock, t) || !lockFollows) return;
    lockFollows = 0;
    const Point3 aspect = pb->GetPoint3(refr_absorptivity_aspect, t);
    const float a = aspect[channel];
    if (a > 0.0f) {
        const float q = value / a;
        Unrecorded([&] {
            for (int c = 0; c < 3; ++c)
                if (c != channel) pb->SetValue(kAbsorptivities[c], 0, aspect[c] * q);
        });
        if (IParamMap2* map = pb->GetMap())
            for (ParamID id : kAbsorptivities)
                map->Invalidate(id);
    }
    lockFollows = 1;
}

} // namespace

RefrPBAccessor* GetRefrPBAccessor() { return &refrAccessor; }
ReflMapsPBAccessor* GetReflMapsPBAccessor() { return &reflAccessor; }
MiscMapsPBAccessor* GetMiscMapsPBAccessor() { return &miscAccessor; }

int SpectralStepsOnGrid(int steps) {
    const int r = steps % 3;
    steps -= r;
    if (r == 2) steps += 3;
    return std::min(std::max(steps, 3), 81);
}

void RefrPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto [mtl, pb] = OwnerOf(owner, refraction_params);
    if (!pb) return;
    if (FollowMapSwitch(kRefractionMaps, mtl, pb, id, v, t)) return;
    if (int channel = ChannelOf(id); channel >= 0) {
        FollowLockedChannel(pb, channel, v.f, t);
        return;
    }
    switch (id) {
    case refr_absorptivity_lock: {
        Point3 aspect(-1.0f, -1.0f, -1.0f);
        if (v.i)
            aspect = Point3(pb->GetFloat(refr_absorptivity_red, t), pb->GetFloat(refr_absorptivity_green, t),
                            pb->GetFloat(refr_absorptivity_blue, t));
        Unrecorded([&] { pb->SetValue(refr_absorptivity_aspect, t, aspect); });
        break;
    }
    case refr_spectral_steps:
        v.i = SpectralStepsOnGrid(v.i);
        break;
    case refr_absorption_start:
    case refr_absorption_end:
        KeepStartBeforeEnd(pb, id, refr_absorption_start, refr_absorption_end, v.f, t);
        break;
    default:
        break;
    }
}

void ReflMapsPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto [mtl, pb] = OwnerOf(owner, reflection_params);
    if (!pb) return;
    if (FollowMapSwitch(kReflectionMaps, mtl, pb, id, v, t)) return;
    if (id == refl_decay_start || id == refl_decay_end)
        KeepStartBeforeEnd(pb, id, refl_decay_start, refl_decay_end, v.f, t);
}

void MiscMapsPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto [mtl, pb] = OwnerOf(owner, miscellaneous_params);
    if (pb) FollowMapSwitch(kMiscMaps, mtl, pb, id, v, t);
}
