// "Wax": translucent wax, a diffuse term, the Velvet sheen and a subsurface term between a
// shallow and a deep colour, finished with the common shading tail.
#pragma once

#include "lib_shader.h"
#include "shader_dlg.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum WaxParam : ParamID {
    wax_ambient_color = 0,
    wax_sheen_color = 1,
    wax_backscatter = 2,
    wax_edginess = 3,
    wax_roughness = 4,
    wax_Ka = 5,
    wax_Kd = 6,
    wax_Ks = 7,
    wax_shallow_color = 8,
    wax_deep_color = 9,
    wax_shallow_point = 10,
    wax_deep_point = 11,
    wax_blend_bias = 12,
    wax_thickness = 13, // world units
    wax_intensity = 14,
    wax_use_local_settings = 15,    // switch
    wax_local_sample_rate = 16,     // integer
    wax_lock_reflect_to_sheen = 17, // switch
    wax_reflect_comp_mode = 18,     // 0 blend, 1 additive
    wax_reflect_color = 19,
    wax_Kr = 20,
    wax_luminosity_color = 21,
    wax_Kl = 22,
    wax_ior_amount = 23,
};

// What Wax hands the engine's subsurface scattering: the deep point at least 0.0001, the shallow
// point no deeper than just above it, so that the engine always gets shallow < deep.
struct SubsurfacePoints {
    float shallow, deep;
};
SubsurfacePoints PullApart(float shallowPoint, float deepPoint);

class Wax : public LibBaseShader {
public:
    Wax();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Shadow query: the common shadow opacity with the Velvet reflection weight. Else Oi = Os;
    // dc = Kd diffuse(N) Cs; the engine's subsurface light with the amount
    // intensity (1 - mean(dc)) k while mean(dc) < 1; Ci = Ka ambient ambient_color + dc +
    // extra Cs, the tail's luminosity and refraction, + subsurface + Ks sheen, then the
    // reflection as Velvet's. On rays of class 6 there is no sheen and no reflection and k is
    // 1.8 (else 1).
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs; reflection Kr reflect_color (the lock is not applied); transmission Tx;
    // index ior_amount.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // The local-settings switch, the sample rate, the lock and the composite mode Shade uses,
    // read at each render set-up.
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    int useLocalSettings = 0; // at the last render set-up
    int localSampleRate = 0;
    int lockReflectToSheen = 0;
    int reflectCompMode = 0;
};

ClassDesc2* GetWaxDesc();

// The rollout's user procedure: the material's Cs and transparency/opacity swatches.
class WaxShdDlgProc : public LibShaderDlgProc {};
WaxShdDlgProc* GetWaxShdDlgProc();
