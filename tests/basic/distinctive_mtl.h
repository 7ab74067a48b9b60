// A basic material whose every editor control shows something of its own: the values the
// editor tests read back and the show program displays.
#pragma once

#include "host/testing/texmap.h"
#include "raymtl.h"

// A map named name, of the test map class.
inline TestTexmap* NamedMap(const char* name) {
    // The map is returned as a bare pointer from new and nothing here deletes it, so the caller
    // has to give it to a holder, as MakeDistinctive does with a material slot.
    auto* map = new TestTexmap;
    map->SetName(name);
    return map;
}

inline void MakeDistinctive(RayMtl* m) {
    m->SetShadingType(SHADE_BLINN);
    m->SetFlag(RAYMTL_2SIDE, TRUE);
    m->SetFlag(RAYMTL_FACEMAP, TRUE);
    m->SetFlag(RAYMTL_WIRE_UNITS, TRUE);
    m->SetFaceted(1);
    m->SetAmbient(Color(0.2f, 0.1f, 0.05f), 0);
    m->SetDiffuse(Color(0.8f, 0.35f, 0.1f), 0);
    m->SetReflectColorOn(2, 0);
    m->SetReflectAmount(0.3f, 0);
    m->SetLuminosityColorOn(0, 0);
    m->SetSelfIllumAmount(0.25f, 0);
    m->SetTransparency(Color(0.1f, 0.2f, 0.3f), 0);
    m->SetTransparencyAmount(0.4f, 0);
    m->SetIOR(1.8f, 0);
    m->SetSpecular(Color(0.9f, 0.9f, 1.0f), 0);
    m->SetShininess(0.3f, 0);
    m->SetSpecularLevel(1.234f, 0);
    m->SetSoften(0.25f, 0);
    m->SetWireSize(2.5f, 0);
    m->SetTranslucency(Color(0.5f, 0.0f, 0.0f), 0);
    m->SetExtraLighting(Color(0.0f, 0.5f, 0.0f), 0);
    m->SetFluorescence(Color(0.0f, 0.0f, 0.5f), 0);
    m->SetFluorescenceBias(0.6f, 0);
    // Density and fog have matching sets of controls, so their numbers differ: start 1, end 20 and
    // amount 2 here against 5, 30 and 0.5 for fog. A control wired to the wrong set then shows it.
    m->SetDensityOn(1, 0);
    m->SetDensityStart(1.0f, 0);
    m->SetDensityEnd(20.0f, 0);
    m->SetDensityAmount(2.0f, 0);
    m->SetDensityColor(Color(0.6f, 0.8f, 1.0f), 0);
    m->SetFogOn(1, 0);
    m->SetFogStart(5.0f, 0);
    m->SetFogEnd(30.0f, 0);
    m->SetFogAmount(0.5f, 0);
    m->SetFogColor(Color(0.4f, 0.4f, 0.4f), 0);
    m->SetReflectionType(1, 0);
    m->SetReflectionGain(0.75f, 0);
    // These four switches are turned off because kExpectedParams lists 1 as their reset value; a 1
    // read back would not prove that the setter worked.
    m->SetOptObjectsInGlass(0, 0);
    m->SetRaytraceRefractions(0, 0);
    m->SetOptSelfReflect(0, 0);
    m->SetOptMtlIDs(0, 0);
    m->SetTransparentShadows(1);
    m->SetReflectFalloffMode(3, 0);
    m->SetReflectFalloffEnd(50.0f, 0);
    m->SetRefractFalloffEnd(80.0f, 0);
    m->SetBumpMapEffect(0.5f, 0);
    // 0.5, 0.25 and 0.125 are exact in binary, so they can be compared without a tolerance.
    m->SetDynamicsProperty(0, 0, DYN_BOUNCE, 0.5f);
    m->SetDynamicsProperty(0, 0, DYN_STATIC_FRICTION, 0.25f);
    m->SetDynamicsProperty(0, 0, DYN_SLIDING_FRICTION, 0.125f);
    m->SetEnvLock(0);
    m->SetSubTexmap(slot_diffuse, NamedMap("Wood"));
    m->SetMapAmount(slot_diffuse, 0.75f, 0);
    m->SetSubTexmap(slot_bump, NamedMap("Dents"));
    // Gives the case of a slot that holds a map but is switched off.
    m->SetMapOn(slot_bump, 0);
    m->SetMapAmount(slot_bump, -0.125f, 0); // -12.5 %: rounded away from zero
    m->SetSubTexmap(slot_environment, NamedMap("Sky"));
    // An amount for a slot that gets no map here. As a percentage it is 12.6, which rounds to 13
    // but truncates to 12.
    m->SetMapAmount(slot_spec_level, 0.126f, 0);
    Interval valid = FOREVER;
    // Runs last, so that the material's cache takes in all the values set above.
    m->Update(0, valid);
}
