// What a renderer hands the lights and shadow generators of a render: the render's context
// (RendContext) and, per light node, the light's descriptor (ObjLightDesc), through which the
// renderer lights the scene and which owns the light's shadow generators.
#pragma once

#include "host/shadectx.h"

class ExclList;

// The renderer's context of one render, passed to each shadow generator's Update.
class RendContext {
public:
    virtual ~RendContext() = default;
};

// A light's descriptor in a render. The renderer keeps lightPos, the light's position in camera
// space, up to date for every frame.
class ObjLightDesc : public LightDesc {
public:
    // The light's position as its shading sees it; by default lightPos.
    Point3 LightPosition() override { return lightPos; }
    // The nodes the light includes or excludes (with the list's flags saying whether for
    // illumination, shadow casting or both); nullptr when it keeps no list.
    virtual ExclList* GetExclList() { return nullptr; }

    Point3 lightPos{0.0f, 0.0f, 0.0f};
};
