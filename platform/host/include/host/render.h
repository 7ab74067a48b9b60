// What a renderer hands the lights and shadow generators of a render: the render's context
// (RendContext), the light's state as a light object evaluates it (LightState, filled by
// LightObject::EvalLightState) and, per light node, the light's descriptor (ObjLightDesc), through
// which the renderer lights the scene and which owns the light's shadow generators.
//
// ObjLightDesc by default: Update takes the light's transform from the node's object transform at
// t (the identity without a node) and evaluates the node's light object into ls when the node
// shows one; UpdateViewDepParams puts the light into camera space (lightToCam, and lightPos, its
// origin there, which the renderer keeps up to date for every frame); the light reaches nothing
// (Illuminate answers FALSE) and keeps no list.
#pragma once

#include "host/color.h"
#include "host/interval.h"
#include "host/matrix3.h"
#include "host/shadectx.h"

class ExclList;
class INode;

// The renderer's context of one render, passed to each shadow generator's Update.
class RendContext {
public:
    virtual ~RendContext() = default;
};

// The kinds of light a light state describes.
enum LightStateType : int { OMNI_LIGHT = 0, SPOT_LIGHT = 1, DIRECT_LIGHT = 2 };

// Bits of LightState::extra once a light answers a request for decay information: the caller
// sets extra to LIGHT_STATE_DECAY_REQUEST; the light ORs in what its decay is (inverse, inverse
// square) and whether its far attenuation is in use.
enum : ULONG {
    LIGHT_STATE_FAR_ATTEN = 0x2,
    LIGHT_STATE_DECAY_INVERSE = 0x10,
    LIGHT_STATE_DECAY_INVERSE_SQUARE = 0x20,
    LIGHT_STATE_DECAY_REQUEST = 0x100,
};

class LightState {
public:
    int type = OMNI_LIGHT;
    Color color{0.0f, 0.0f, 0.0f};
    float intens = 0.0f;
    float hotsize = 0.0f, fallsize = 0.0f; // the cone's angles in degrees
    BOOL useNearAtten = FALSE;
    float nearAttenStart = 0.0f, nearAttenEnd = 0.0f;
    BOOL useAtten = FALSE; // far attenuation
    float attenStart = 0.0f, attenEnd = 0.0f;
    int shape = 1; // SPOT_SHAPE_RECT or SPOT_SHAPE_CIRCLE
    float aspect = 1.0f;
    BOOL overshoot = FALSE;
    BOOL shadow = FALSE;
    BOOL on = FALSE;
    BOOL ambientOnly = FALSE;
    BOOL affectDiffuse = TRUE;
    BOOL affectSpecular = TRUE;
    ULONG extra = 0;
};

class HOSTAPI ObjLightDesc : public LightDesc {
public:
    explicit ObjLightDesc(INode* node = nullptr);
    ~ObjLightDesc() override;

    // Once per frame, before the light is used; nonzero when the light is ready.
    virtual int Update(TimeValue t, const RendContext& rc, RenderGlobalContext* rgc, BOOL shadows,
                       BOOL shadowGeomChanged);
    // The camera is set: worldToCam is its transform.
    virtual int UpdateViewDepParams(const Matrix3& worldToCam);
    // The render's global light level changed.
    virtual void UpdateGlobalLightLevel(Color /*level*/) {}
    // Lets the light act on a ray through its volume (atmospheric lights); up to tStop.
    virtual void TraverseVolume(ShadeContext& /*sc*/, const Ray& /*ray*/, float /*tStop*/) {}
    // The nodes the light includes or excludes (with the list's flags saying whether for
    // illumination, shadow casting or both); nullptr when it keeps no list.
    virtual ExclList* GetExclList() { return nullptr; }
    // The light's position as its shading sees it; by default lightPos.
    Point3 LightPosition() override { return lightPos; }

    INode* inode;
    LightState ls;
    Matrix3 lightToWorld;
    Matrix3 lightToCam;
    Point3 lightPos{0.0f, 0.0f, 0.0f};
};
