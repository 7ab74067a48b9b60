// OtShadePacket: the engine's shading packet, through which a material runs its shaders on one
// sample. The material binds the packet to itself (its IOShaderBaseMtl), begins a shade, puts
// each shader's parameter values in, lets the shader shade and ends the shade, which writes the
// result into the context's output.
//
// What the stand-in engine does:
// - Beginning a shade (BeginOtShade, or the constructor from a host context) reads the sample:
//   P, N and I (the context's point, normal and view), the light count and the shadow pass (the
//   context's mode); from the material Cs = EvalCs, Os = EvalOs, Tx = 1 - Os, the absorption
//   colour GetAbsorptionColor, and the extra diffuse light = EvalExtraLight plus the context's
//   diffuse indirect light when it has one. Ci becomes black and Oi white. The values, the row
//   index table, the pass and the light bias stay as the material left them.
// - EndOtShade: out.c = Ci, out.t = 1 - Oi.
// - c(i), f(i): the value at (pass x 256 + row) with row = the row index table at
//   (pass x 256 + i); black and 0 for an id outside 0..255, an unmapped id or a pass other
//   than 0 and 1.
// - sl_illum(i, P, N, halfAngle): light i (the context's light-list entry when it has one, else
//   its host light) at P, which becomes the engine context's point; it reaches when the light
//   answers and N.L >= cos(halfAngle). Then L, Cl, NdotL (>= 0), NdotLRaw and the two light
//   weights (the entry's, else 1) describe it; otherwise Cl and the weights are cleared.
// - diffuse(N) = sum of Cl NdotL x diffuse weight, specular(N, V, roughness) = sum of Cl
//   (R.L)^(1/roughness) x specular weight with R the mirror of V (towards the eye) about N, both
//   over the lights that reach P; ambient() = the context's ambient light.
// - reflected_col and refracted_col trace one ray from P through the material's reflection or
//   refraction client (see ostrelengine.h); the colour is not scaled by the weight.
// - absorption(c, d) = c x A^d per channel (Beer's law with A the absorption colour, the part
//   that passes one unit of distance); absorption(c) takes d = the current hit's distance minus
//   the ray's start, 1 without a hit.
// - ray_probe: a probe ray; a hit between the two distances answers 1 with its point, distance
//   and id. fresnel(ior) is the dielectric Fresnel term of I about N.
#pragma once

#include "support/ostrelapi.h"
#include "support/ostrelscontext.h"

class IOShaderBaseMtl;

class OSTRELCORE_API OtShadePacket {
public:
    enum : int { kShaderRows = 256, kRows = 512 };

    OtShadePacket();
    OtShadePacket(ShadeContext& sc, IOShaderBaseMtl* mtl);
    ~OtShadePacket();
    OtShadePacket(const OtShadePacket&) = delete;
    OtShadePacket& operator=(const OtShadePacket&) = delete;

    void SetMtl(IOShaderBaseMtl* m) { mtl = m; }
    void BeginOtShade(OstrelSContext& sc);
    void BeginOtPhotonShade(OtPhotonShadePacket& photon);
    void EndOtShade();

    Color c(int i);
    float f(int i);

    int sl_illum(int i, const Point3& P, const Point3& N, double halfAngle);
    Color ambient();
    Color diffuse(const Point3& N);
    Color specular(const Point3& N, const Point3& V, double roughness);
    Color reflected_col(const Point3& I, const Point3& N, const Color& weight, int flag);
    Color refracted_col(const Point3& V, const Point3& N, float ior, float weight, float maxDist);
    Color absorption(const Color& c);
    Color absorption(const Color& c, float dist);
    int ray_probe(const Point3& origin, const Point3& dir, float minDist, float maxDist, Point3& hitPoint,
                  float& dist, ULONG& id, int flag);
    float fresnel(float ior);
    float eval_texmap_mono(Texmap* map, const Point3& point, const Point3& I);
    Color baked_color() { return bakedColor; }
    void set_baked_color(const Color& c) { bakedColor = c; }

    // The material's values: entry (shader x 256 + manager row) for colour and float rows, and
    // the row index table (shader x 256 + parameter id) -> manager row, -1 when none.
    Color colorValues[kRows];
    float floatValues[kRows];
    int rowIndex[kRows];
    int pass = 0; // 0 base pass, 1 highlight pass

    OstrelSContext* engineContext = nullptr; // the engine's context of the sample, or none
    ShadeContext* hostContext = nullptr;     // the context of the sample
    IOShaderBaseMtl* mtl = nullptr;
    OtPhotonShadePacket* photonPacket = nullptr; // during a photon shade

    Color Cs;                    // surface colour
    Color Os{1.0f, 1.0f, 1.0f};  // surface opacity
    Color Tx;                    // transmission colour; mean 0 = opaque
    Point3 P{0.0f, 0.0f, 0.0f};  // shading point
    Point3 N{0.0f, 0.0f, 1.0f};  // unit shading normal
    Point3 I{0.0f, 0.0f, -1.0f}; // incident direction, towards P
    Color Ci;                    // output colour
    Color Oi{1.0f, 1.0f, 1.0f};  // output opacity
    Point3 L{0.0f, 0.0f, 0.0f};  // unit direction to the light of the last successful sl_illum
    Color Cl;                    // that light's colour
    float NdotL = 0.0f;          // its cosine, at least 0
    float NdotLRaw = 0.0f;       // its cosine as computed, possibly negative
    float lightDiffuseWeight = 0.0f;
    float lightSpecularWeight = 0.0f;
    Color extraDiffuse;                  // light the engine adds to the direct diffuse light
    Point3 lightLoopP{0.0f, 0.0f, 0.0f}; // the point the shader's own light loop works for
    int lightCount = 0;                  // lights that sl_illum accepts, 0 .. count - 1
    int shadowPass = 0;                  // nonzero: a shadow query; only Oi is wanted
    float lightBias = 0.5f;              // 0.5: no bias
    Color absorbColor{1.0f, 1.0f, 1.0f};
    Color bakedColor;

private:
    struct LightSample;
    void Prepare(ShadeContext& sc);
    bool Illum(int i, const Point3& P, const Point3& N, double halfAngle, LightSample& out);
};
