// "Oren-Nayar": a rough diffuse surface after the qualitative Oren-Nayar model, finished with the
// common shading tail (luminosity, refraction, reflection).
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum OrenNayarParam : ParamID {
    on_ambient_color = 0,
    on_roughness = 1,
    on_Ka = 2,
    on_Kd = 3,
    on_luminosity_color = 4,
    on_Kl = 5,
    on_reflect_color = 6,
    on_Kr = 7,
    on_reflect_comp_mode = 8, // 0 blend, 1 additive
    on_ior_amount = 9,
};

// The diffuse lobe of one light: N.L (A + B max(0, cos(phi_i - phi_r)) sin(alpha) tan(beta)), with
// s = roughness^2, A = 1 - 0.5 s / (s + 0.33), B = 0.45 s / (s + 0.09), alpha and beta the larger
// and smaller of the angles of V and L to N, and the azimuths taken in the tangent plane. The
// cosines are kept within [-1, 1] so that a value rounding past 1 still has an angle.
struct OrenNayarLobe {
    OrenNayarLobe(float roughness, const Point3& N, const Point3& V);
    float operator()(const Point3& N, const Point3& L, float NdotL) const;

    float a, b;
    float thetaR; // the view's angle to N
    Point3 Vp;    // the view's direction in the tangent plane
};

class OrenNayar : public LibBaseShader {
public:
    OrenNayar();
    ClassDesc2* GetDesc() override;
    const MtlSwatchIds& Swatches() override;
    // Shadow query: the common shadow opacity with Kr reflect_color. Else, V = -normalize(I):
    // Ci = Cs (Kd sum of Cl lobe w_d + Ka ambient ambient_color + extra diffuse light), the
    // common tail with Kr reflect_color; Oi = Os (Os does not scale Ci).
    void Shade(OtShadePacket& p) override;
    // Diffuse Kd Cs, reflection Kr reflect_color, transmission Tx, index ior_amount.
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    // The composite mode Shade uses, read at each render set-up.
    void OnPreRender(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    int reflectCompMode = 0; // at the last render set-up
};

ClassDesc2* GetOrenNayarDesc();
