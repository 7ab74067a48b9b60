// Shading one sample: the shade context a renderer hands to materials and maps, the output they
// write into it, the lights it offers and the render-wide settings behind it.
//
// Conventions: V() points from the eye towards the shading point; Normal() is the unit shading
// normal, turned towards the viewer; backFace is set where the viewer sees the surface from its
// back, whose outward normal is then -Normal() (materials negate a bump perturbation there);
// out.t is transparency (1 = clear).
#pragma once

#include <cmath>
#include "host/classid.h"
#include "host/color.h"
#include "host/matrix3.h"
#include "host/point.h"

class INode;
class Texmap;
class ShadeContext;

enum : int { SCMODE_NORMAL = 0, SCMODE_SHADOW = 1 };
// Spaces for the context's point and vector conversions.
enum RefFrame { REF_CAMERA = 0, REF_WORLD = 1, REF_OBJECT = 2 };

class ShadeOutput {
public:
    Color c;         // colour
    Color t;         // transparency
    float ao = 0.0f; // alpha offset
    int gbufId = 0;
    void Reset() {
        c.Black();
        t.Black();
        ao = 0.0f;
        gbufId = 0;
    }
};

struct Ray {
    Point3 p;   // origin
    Point3 dir; // unit direction
};

// One light as the renderer offers it to a shading sample.
class LightDesc {
public:
    BOOL affectDiffuse = TRUE;
    BOOL affectSpecular = TRUE;
    BOOL ambientOnly = FALSE;

    virtual ~LightDesc() = default;
    // The light at the point of sc for the given normal: its colour, the unit direction from the
    // point to the light, N.L and the diffuse coefficient. FALSE when no light arrives.
    virtual BOOL Illuminate(ShadeContext& /*sc*/, Point3& /*normal*/, Color& /*color*/, Point3& /*dir*/,
                            float& /*dot_nl*/, float& /*diffuseCoef*/) {
        return FALSE;
    }
    virtual Point3 LightPosition() { return Point3::Origin; }
    virtual void DeleteThis() { delete this; }
};

// Settings of the whole render, shared by every shade context of it.
class HOSTAPI RenderGlobalContext {
public:
    virtual ~RenderGlobalContext();

    int devWidth = 640, devHeight = 480;
    float devAspect = 1.0f; // pixel aspect
    float xscale = 1.0f, yscale = 1.0f;
    float xc = 320.0f, yc = 240.0f;
    BOOL antialias = TRUE;
    int projType = 0; // 0 perspective, 1 parallel
    BOOL fieldRender = FALSE;
    BOOL inMtlEdit = FALSE; // rendering a material-editor sample
    Matrix3 camToWorld, worldToCam;
    float nearRange = 0.0f, farRange = 1e30f;
    TimeValue time = 0;
    Texmap* envMap = nullptr; // the render's environment map, or none
    Color globalLightLevel = Color(1.0f, 1.0f, 1.0f);

    // The environment seen along ray r: the environment map's colour in that direction (the
    // context's view is pointed along the ray while the map evaluates), else transparent black.
    virtual AColor EvalGlobalEnvironMap(ShadeContext& sc, Ray& r, BOOL applyAtmos);
};

class HOSTAPI ShadeContext {
public:
    virtual ~ShadeContext();

    int mode = SCMODE_NORMAL; // SCMODE_SHADOW: the sample answers a shadow ray
    BOOL doMaps = TRUE;       // texture maps are evaluated
    BOOL filterMaps = TRUE;
    BOOL shadow = TRUE; // the sample receives shadows
    BOOL backFace = FALSE;
    int mtlNum = 0;
    Color ambientLight;
    int nLights = 0;
    int rayLevel = 0;
    int xshadeID = 0;
    RenderGlobalContext* globContext = nullptr;
    ShadeOutput out;

    // Which renderer made the context; the host's own contexts answer (0, 0).
    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual BOOL InMtlEditor() = 0;
    virtual int Antialias() { return 0; }
    virtual int ProjType() { return 0; }
    // Light n of the sample, 0 <= n < nLights.
    virtual LightDesc* Light(int n) = 0;
    virtual TimeValue CurTime() = 0;
    virtual int NodeID() { return -1; }
    virtual INode* Node() { return nullptr; }
    virtual Point3 BarycentricCoords() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual int FaceNumber() { return 0; }

    virtual Point3 Normal() = 0;
    virtual void SetNormal(Point3 /*n*/) {}
    virtual Point3 OrigNormal() { return Normal(); }
    virtual Point3 GNormal() = 0;
    virtual Point3 V() = 0;
    virtual void SetView(Point3 v) = 0;
    virtual Point3 OrigView() { return V(); }
    // The mirror direction of V about the normal.
    virtual Point3 ReflectVector() {
        Point3 v = V(), n = Normal();
        return Normalize(v - n * (2.0f * (v % n)));
    }
    // V bent through a surface of relative index ior (entering on a front face, leaving on a back
    // face); the mirror direction under total internal reflection.
    virtual Point3 RefractVector(float ior) {
        Point3 v = V(), n = Normal();
        float eta = backFace ? ior : (ior != 0.0f ? 1.0f / ior : 1.0f);
        float c = -(v % n);
        float k = 1.0f - eta * eta * (1.0f - c * c);
        if (k < 0.0f) return ReflectVector();
        return Normalize(v * eta + n * (eta * c - std::sqrt(k)));
    }
    virtual void SetIOR(float /*ior*/) {}
    virtual float GetIOR() { return 1.0f; }
    virtual Point3 CamPos() = 0;
    virtual Point3 P() = 0;
    virtual Point3 DP() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 PObj() { return P(); }
    virtual Point3 DPObj() { return DP(); }
    virtual Point3 UVW(int /*channel*/ = 0) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 DUVW(int /*channel*/ = 0) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void DPdUVW(Point3 dP[3], int /*channel*/ = 0) {
        dP[0] = dP[1] = dP[2] = Point3(0.0f, 0.0f, 0.0f);
    }
    virtual void ScreenUV(Point2& uv, Point2& duv) { uv = duv = Point2(0.0f, 0.0f); }
    virtual IPoint2 ScreenCoord() { return IPoint2(0, 0); }
    // Conversions between the context's space and the given one; the host's contexts work in
    // world space.
    virtual Point3 PointTo(const Point3& p, RefFrame /*to*/) { return p; }
    virtual Point3 PointFrom(const Point3& p, RefFrame /*from*/) { return p; }
    virtual Point3 VectorTo(const Point3& v, RefFrame /*to*/) { return v; }
    virtual Point3 VectorFrom(const Point3& v, RefFrame /*from*/) { return v; }
    // The background behind the sample and its transparency.
    virtual void GetBGColor(Color& bg, Color& transp, BOOL /*fogBG*/ = TRUE) {
        bg.Black();
        transp.Black();
    }
    virtual void SetGBufferID(int id) { out.gbufId = id; }
    // Renderer-specific commands; 0 when the renderer knows none.
    virtual INT_PTR Execute(int /*cmd*/, ULONG_PTR /*a*/ = 0, ULONG_PTR /*b*/ = 0, ULONG_PTR /*c*/ = 0) {
        return 0;
    }
    // The map's colour seen in direction view: the view is pointed along it while the map
    // evaluates, then put back.
    virtual AColor EvalEnvironMap(Texmap* map, Point3 view);

    void ResetOutput() { out.Reset(); }
};
