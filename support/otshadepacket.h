// OtShadePacket: the engine's shading packet, through which a material runs its shaders on one
// sample. The material binds the packet to itself (its IOShaderBaseMtl), begins a shade, puts
// each shader's parameter values in, lets the shader shade and ends the shade, which writes the
// result into the context's output.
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
    // Before the material puts the shader parameters in: the packet reads the sample.
    void BeginOtShade(OstrelSContext& sc);
    void BeginOtPhotonShade(OtPhotonShadePacket& photon);
    // Right after a shader's Shade: writes the result into the context's output.
    void EndOtShade();

    // The value of parameter id i of the current pass's shader, as the material put it in.
    Color c(int i);
    float f(int i);

    // Nonzero when light i reaches P within halfAngle of N; the light record below describes it.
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
    // Subsurface light to add to the sample, scattered between a shallow and a deep colour.
    Color subsurface_scatter(const Point3& I, const Point3& N, const Color& deep, const Color& shallow,
                             float thickness, float amount, float shallowPoint, float deepPoint,
                             float blendBias, int useLocalSettings, int localSampleRate);
    // The bake result of the packet's shading point, which the engine keeps across packets (a
    // bake pre-pass and the later shade of the same point need not share one).
    Color baked_color();
    void set_baked_color(const Color& c);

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

private:
    struct LightSample;
    void Prepare(ShadeContext& sc);
    bool Illum(int i, const Point3& P, const Point3& N, double halfAngle, LightSample& out);
};
