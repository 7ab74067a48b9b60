// The basic material's three light-loop models, Phong, Blinn and metal, and the lighting record
// they fill. Each model walks the context's lights once; on the engine's context it also honours
// the engine's light list (skipped lights) and its diffuse and specular light scales. The model
// objects are static and hold no state, so every render thread shares them.
#pragma once

#include "host/shadectx.h"

// What the shading path hands a model and what the model accumulates, in this order.
struct RayIllumParams {
    float specularLevel = 0.0f;
    float exponent = 1.0f; // 2^(10 x glossiness)
    float glossiness = 0.0f;
    float soften = 0.0f;
    Color baseColor; // the diffuse colour; the metal's reflectance
    Point3 normal{0.0f, 0.0f, 1.0f};
    Point3 view{0.0f, 0.0f, -1.0f}; // from the eye towards the point
    Color diffuseLight;             // accumulated; the caller starts it black
    Color specularLight;            // accumulated; the caller starts it black
    Color totalLight;               // Phong and Blinn: every reaching light's colour
    float lightBias = 0.5f;         // 0.5 = neutral
};

class rShader {
public:
    virtual void Illum(ShadeContext& sc, RayIllumParams& params) = 0;

protected:
    ~rShader() = default;
};

class rPhong : public rShader {
public:
    void Illum(ShadeContext& sc, RayIllumParams& params) override;
};

class rBlinn : public rShader {
public:
    void Illum(ShadeContext& sc, RayIllumParams& params) override;
};

class rMetal : public rShader {
public:
    void Illum(ShadeContext& sc, RayIllumParams& params) override;
};

// The model of a shading type: 0, 1 and 4 Phong, 2 metal, 3 Blinn; Phong for any other.
rShader* ShaderForType(int type);

// Unpolarised Fresnel reflectance of a conductor of index 1 and extinction k at the cosine cos.
float ConductorFresnel(float cos, float k);
// The extinction of a conductor of index 1 that reflects Rf head-on: 2 sqrt(Rf) / sqrt(1 - Rf).
float ReflectanceToExtinction(float Rf);
