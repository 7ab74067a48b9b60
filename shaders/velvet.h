// "Velvet": a diffuse surface with a two-lobe sheen, back-scatter towards the light and a bright
// grazing edge, finished with the common shading tail. The lobes and the sheen-locked reflection
// weight are the library's Velvet lobes, which the Wax and Cloth shaders share.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum VelvetParam : ParamID {
    vel_ambient_color = 0,
    vel_sheen_color = 1,
    vel_backscatter = 2,
    vel_edginess = 3,
    vel_roughness = 4,
    vel_Ka = 5,
    vel_Kd = 6,
    vel_Ks = 7,
    vel_lock_reflect_to_sheen = 8, // switch
    vel_reflect_comp_mode = 9,     // 0 blend, 1 additive
    vel_reflect_color = 10,
    vel_Kr = 11,
    vel_luminosity_color = 12,
    vel_Kl = 13,
    vel_ior_amount = 14,
};

// The parameters of the Velvet lobes in a shader's block.
struct VelvetLobeIds {
    ParamID sheenColor, backscatter, edginess, roughness;
};
// ... and of its reflection.
struct VelvetReflectIds {
    ParamID Kr, reflectColor;
    VelvetLobeIds lobes;
};

// What the view gives the lobes: V = -I, c_v = N.V within [0, 1] (a cosine rounding past 1 would
// leave no sine), sin_v = sqrt(1 - c_v^2).
struct VelvetView {
    explicit VelvetView(const OtShadePacket& p);
    Point3 V;
    float sinV;
};

// backscatter x^(1/roughness); roughness 0 leaves only x = 1. The lobes take x = L.V (or R.V)
// within [0, 1], so that a cosine rounding past 1 does not grow without bound.
float VelvetBack(float x, float backscatter, float roughness);
// s^edginess cosine
float VelvetEdge(float s, float edginess, float cosine);
// The lobes' values read once from the packet, for one light at a time.
struct VelvetSheenLobes {
    VelvetSheenLobes(OtShadePacket& p, const VelvetLobeIds& ids, const VelvetView& view);
    // sheen_color Cl (back(bias(L.V)) + edge(bias(sin_v), N.L)) w_s of the packet's current light
    Color operator()(const OtShadePacket& p) const;

    Color sheenColor;
    float backscatter, edginess, roughness;
    float edgeBase; // bias(sin_v)
    Point3 V;
};
// Sum over the light loop of sheen_color Cl (back(bias(L.V)) + edge(bias(sin_v), N.L)) w_s.
Color VelvetSheen(OtShadePacket& p, const VelvetLobeIds& ids, const VelvetView& view);
// The reflection's weight: Kr; locked to the sheen Kr w(R), with R the mirror of the view and
// w(R) = back(R.V) + edge(sin_v, N.R), unbiased.
float VelvetReflectionWeight(OtShadePacket& p, const VelvetReflectIds& ids, const VelvetView& view,
                             int locked);

class Velvet : public LibBaseShader {
public:
    Velvet();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Shadow query: the common shadow opacity with weight reflect_color. Else Oi = Os;
    // Ci = Cs Os (Kd diffuse(N) + Ka ambient ambient_color + extra diffuse light), the tail's
    // luminosity and refraction, Ci += Ks sheen; then, with mean(reflect_color) > 0 and a
    // positive weight, the reflection composited with weight reflect_color.
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs; reflection Kr reflect_color (none while its mean is not positive), locked
    // to the sheen reflect_color Kr w(R); transmission Tx; index ior_amount.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // The lock and the composite mode Shade uses, read at each render set-up.
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    int lockReflectToSheen = 0; // at the last render set-up
    int reflectCompMode = 0;
};

ClassDesc2* GetVelvetDesc();
