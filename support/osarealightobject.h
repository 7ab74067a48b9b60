// IOsAreaLightObject: the engine's interface of a light object. The engine asks it at render start
// for a filled render-side record (OsAreaLight) and the light descriptor built from it, and asks
// about area lights (their type, whether they render, the emitting mesh) and four values. It adds
// to the end of the host's GenLight operations, in this order.
#pragma once

#include "host/color.h"
#include "host/object.h"

class Mesh;
class OLightDesc;
class OsAreaLight;
class OstrelManagement;

class IOsAreaLightObject : public GenLight {
public:
    // A new, filled record, or nullptr when the light is off for good.
    virtual OsAreaLight* CreateOstrelAreaLight(OstrelManagement* management, TimeValue t) = 0;
    // The render-time descriptor of the light's node with its record and shadow generators;
    // nullptr when there is no record or the engine makes no descriptor.
    virtual OLightDesc* CreateOLightDesc(INode* node, OstrelManagement* management, TimeValue t) = 0;
    // Fills the record for time t.
    virtual void UpdateOstrelAreaLight(TimeValue t, OsAreaLight* record) = 0;
    // 1 for the rectangle, disc and sphere area lights, else 0.
    virtual int IsAreaLight(TimeValue t) = 0;
    // 1 when the engine renders the light's emitting shape.
    virtual int IsRenderable(TimeValue t) = 0;
    // The emitting shape in the light's frame; needDelete tells the caller to delete it.
    virtual Mesh* GetRenderMesh(TimeValue t, Interval& valid, BOOL& needDelete) = 0;
    virtual Color GetLightColor(TimeValue t, Interval& valid) = 0;
    virtual float GetMultiplier(TimeValue t, Interval& valid) = 0;
    virtual int GetProjectorOn(TimeValue t, Interval& valid) = 0;
    // The projector map at time 0.
    virtual Texmap* GetProjectorMap() = 0;
};
