// The working values of one shading sample of the basic material and the steps that the host
// path and the engine path share. Everything here lives on the caller's stack: the material is
// shared by every render thread and is only read.
#pragma once

#include "raymtl.h"
#include "raymtl_shaders.h"

// Started from the material's cache, changed by the maps.
struct RaySample {
    Color S;        // specular colour
    Color D;        // diffuse colour
    Color T;        // transparency
    Color R;        // reflectivity
    Color Eref;     // reflection environment
    Color Renv;     // refraction environment
    Color A;        // ambient
    Color L;        // luminosity
    Color X;        // extra light
    Color Tr;       // translucency
    Color F;        // fluorescence
    float g = 0.5f; // light bias
    float glossiness = 0.0f;
    float specularLevel = 0.0f;
    float ior = 1.0f;
    float fb = 0.0f; // fluorescence bias
    float exponent = 1.0f;
    Point3 N{0.0f, 0.0f, 1.0f};  // shading normal
    Point3 V{0.0f, 0.0f, -1.0f}; // view
    Point3 entryNormal{0.0f, 0.0f, 1.0f};
    bool normalChanged = false;
};

inline bool IsBlack(const Color& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f; }
inline bool IsWhite(const Color& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f; }
inline bool HasNegative(const Color& c) { return c.r < 0.0f || c.g < 0.0f || c.b < 0.0f; }
inline Color Grey(float v) { return Color(v, v, v); }

// The slot when the context does maps and the slot is active, else nullptr.
RayMapSlot* ActiveSlot(RayMtl& mtl, ShadeContext& sc, int slot);
// Sample set-up: index of refraction, G-buffer id, cleared transparency, the (faceted) normal,
// the view, T and R (a grey Fresnel reflectance in reflect mode 2) and the other working values.
void BeginSample(RayMtl& mtl, ShadeContext& sc, RaySample& s);
// A shadow ray's transparency into sc.out.t: T x (1 - R) through the two maps.
void AnswerShadow(RayMtl& mtl, ShadeContext& sc, RaySample& s);
// Transparency through slot 7: its colour or the grey of its mono value.
void MapTransparency(RayMtl& mtl, ShadeContext& sc, Color& T);
// Map steps 2 to 14 (the bump is the caller's). engine: the extra-lighting map looks along the
// normal and the specular colour goes before the glossiness.
void EvalSlots(RayMtl& mtl, ShadeContext& sc, RaySample& s, bool engine);
// The bump step: the normal perturbed by slot 8, negated on a back face. False without one.
bool ApplyBump(RayMtl& mtl, ShadeContext& sc, Point3& N);
// The lighting record of the sample, its three lights black.
void FillIllumParams(RayMtl& mtl, const RaySample& s, RayIllumParams& params);
// The refraction map of the sample (slot 10, or slot 9 under the environment lock), or nullptr.
Texmap* RefractionMap(RayMtl& mtl, ShadeContext& sc);
// A map seen along dir, or the map's own colour where it handles its own view.
Color MapEnvironment(ShadeContext& sc, Texmap* map, Point3 dir);
// The reflection environment of a render without cube: slot 9, the render's environment map,
// else the global environment.
Color RenderReflection(RayMtl& mtl, ShadeContext& sc);
// Whether the two environments can show at all.
inline bool RefractionShows(const RaySample& s) {
    return !HasNegative(s.T) && !IsBlack(s.T) && (s.R.r < 1.0f || s.R.g < 1.0f || s.R.b < 1.0f);
}
inline bool ReflectionShows(const RaySample& s) { return !HasNegative(s.R) && !IsBlack(s.R); }
// The fluorescence target Y_max ^ (ln fb / ln 0.5); fb is taken as at least 0.01 and Y_max as at
// least 0, so the target is finite.
float FluorescenceTarget(const Color& Y, float fb);
// Grey self-illumination (luminosity colour off) on Y.
void GreySelfIllum(RayMtl& mtl, const RaySample& s, Color& Y);
// Fluorescence, coloured self-illumination, refraction and reflection on Q.
Color ComposeTail(RayMtl& mtl, const RaySample& s, Color Q, float phi);
