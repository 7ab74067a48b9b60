// What the host offers a material while it prepares a render (Mtl::BuildMaps): the render's
// context, the node being prepared and sub-renders of the scene from views of the material's
// choosing, as for automatic environment maps.
#pragma once

#include "host/matrix3.h"

class Bitmap;
class INode;
class RenderGlobalContext;

enum : int { PROJ_PERSPECTIVE = 0, PROJ_PARALLEL = 1 };
enum : int { RENDTYPE_NORMAL = 0 };

// A view to render from.
class ViewParams {
public:
    Matrix3 prevAffineTM; // world to view at the previous frame
    Matrix3 affineTM;     // world to view
    int projType = PROJ_PERSPECTIVE;
    float hither = 0.0f, yon = 0.0f; // near and far clip distances
    float distance = 0.0f;
    float zoom = 1.0f; // parallel projections
    float fov = 0.0f;  // horizontal field of view, radians
    float nearRange = 0.0f, farRange = 0.0f;
};

// How a sub-render lays out its image.
class SubRendParams {
public:
    int rendType = RENDTYPE_NORMAL;
    BOOL fieldRender = FALSE;
    BOOL evenLines = FALSE;
    BOOL doingMirror = FALSE;
    BOOL doEnvMap = FALSE;
    int devWidth = 0, devHeight = 0;
    float devAspect = 1.0f;
    int xorg = 0, yorg = 0;
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

class RenderMapsContext {
public:
    virtual INode* GetNode() = 0;
    // The render's number for the node being prepared.
    virtual int NodeRenderID() = 0;
    virtual void GetSubRendParams(SubRendParams& srp) = 0;
    virtual RenderGlobalContext* GetGlobalContext() = 0;
    // Renders the scene into bm from the view; 0 when the render failed.
    virtual int Render(Bitmap* bm, ViewParams& vp, SubRendParams& srp) = 0;

protected:
    ~RenderMapsContext() = default;
};
