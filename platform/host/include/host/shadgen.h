// Shadow types and shadow generators. A ShadowType is a plug-in object (super class
// SHADOW_TYPE_CLASS_ID) that a light keeps as a reference: it shows its settings in a rollout of
// its own (a ShadowParamDlg) and makes the ShadowGenerators that answer the renderer's shadow
// queries for one light descriptor. The renderer owns the generators and frees each through its
// DeleteThis; the light owns its rollout of the type while it is edited and frees it the same way.
//
// The type's settings accessors (map size, range and biases, ray bias, absolute map bias) serve
// shadow types that keep shadow-map settings; their defaults keep nothing and answer 0.
#pragma once

#include "host/matrix3.h"
#include "host/ref.h"

class Color;
class Interface;
class LightObject;
class ObjLightDesc;
class RendContext;
class RenderGlobalContext;
class ShadeContext;

constexpr SClass_ID SHADOW_TYPE_CLASS_ID = 0x10D0;

// Flags of CreateShadowGenerator: the light is directional (its rays are parallel), or an omni
// light whose one generator serves every direction.
enum : ULONG { SHAD_PARALLEL = 2, SHAD_OMNI = 4 };

// The open rollout of a shadow type.
class HOSTAPI ShadowParamDlg {
public:
    virtual ~ShadowParamDlg();
    // Removes the rollout and frees the object.
    virtual void DeleteThis() = 0;
};

class HOSTAPI ShadowGenerator {
public:
    virtual ~ShadowGenerator();
    // Once per frame, before any sample: the light's transform and the render's settings.
    // Nonzero when the generator is ready.
    virtual int Update(TimeValue /*t*/, const RendContext& /*rc*/, RenderGlobalContext* /*rgc*/,
                       Matrix3& /*lightToWorld*/, float /*aspect*/, float /*param*/, float /*clipDist*/) {
        return 1;
    }
    // The view changed: worldToCam is the camera's transform.
    virtual int UpdateViewDepParams(const Matrix3& /*worldToCam*/) { return 1; }
    // Frees whatever a frame built.
    virtual void FreeBuffer() {}
    // Frees the generator.
    virtual void DeleteThis() = 0;
    // How much light reaches the sample (1 fully lit, 0 fully shadowed): at a shadow-map position,
    virtual float Sample(ShadeContext& /*sc*/, float /*x*/, float /*y*/, float /*z*/, float /*xslope*/,
                         float /*yslope*/) {
        return 1.0f;
    }
    // or at the context's point, tinting the light colour by what the occluders let through.
    virtual float Sample(ShadeContext& /*sc*/, Point3& /*norm*/, Color& /*color*/) { return 1.0f; }
    virtual BOOL QuickSample(int /*x*/, int /*y*/, float /*z*/) { return 1; }
    virtual float FiltSample(int /*x*/, int /*y*/, float /*z*/, int /*level*/) { return 1.0f; }
    virtual float LineSample(int /*x1*/, int /*y1*/, float /*z1*/, int /*x2*/, int /*y2*/, float /*z2*/) {
        return 1.0f;
    }
};

class HOSTAPI ShadowType : public ReferenceTarget {
public:
    ~ShadowType() override;
    SClass_ID SuperClassID() override { return SHADOW_TYPE_CLASS_ID; }

    // The type's rollout in the command panel; nullptr when it shows none.
    virtual ShadowParamDlg* CreateShadowParamDlg(Interface* /*ip*/) { return nullptr; }
    // A new generator for one descriptor of the light, with SHAD_ flags; nullptr when none.
    virtual ShadowGenerator* CreateShadowGenerator(LightObject* light, ObjLightDesc* desc, ULONG flags) = 0;
    // TRUE when the type works with the host's shadow-map settings.
    virtual BOOL SupportStdMapInterface() { return FALSE; }
    // TRUE when one generator serves an omni light in every direction; otherwise an omni light
    // asks for one generator per cube face.
    virtual BOOL CanDoOmni() { return FALSE; }

    virtual int MapSize(TimeValue /*t*/) { return 0; }
    virtual void SetMapSize(TimeValue /*t*/, int /*size*/) {}
    virtual float GetMapRange(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetMapRange(TimeValue /*t*/, float /*range*/) {}
    virtual float GetMapBias(TimeValue /*t*/) { return 0.0f; }
    virtual void SetMapBias(TimeValue /*t*/, float /*bias*/) {}
    virtual float GetRayBias(TimeValue /*t*/) { return 0.0f; }
    virtual void SetRayBias(TimeValue /*t*/, float /*bias*/) {}
    virtual BOOL GetAbsMapBias(TimeValue /*t*/) { return FALSE; }
    virtual void SetAbsMapBias(TimeValue /*t*/, BOOL /*onOff*/) {}
};
