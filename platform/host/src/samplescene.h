// The sample slot's scene (host/sampleslot.h describes it): the camera's rays, the sphere and
// the cube, the editor's lights, and the shade context and render context that the slot hands
// to the material for one sample.
#pragma once

#include "host/sampleslot.h"
#include "host/shadectx.h"

namespace sampleslot {

// Where a ray meets one side of the object, in world space unless named otherwise.
struct SurfacePoint {
    Point3 p;
    Point3 outward; // the unit outward normal
    Point3 pObj;    // the point in the object's own space
    Point3 uvw;
    int face = 0;
};

// Both sides of the object along one ray: near, where it enters, and far, where it leaves.
struct Crossing {
    SurfacePoint nearSide, farSide;
};

Point3 CameraPosition();
// The unit direction of the ray through slot position (px, py) of a slot of the given size.
Point3 CameraRay(int size, float px, float py);
// Whether the ray from the camera along dir meets the object, and where.
bool Intersect(SampleGeometry geometry, const Point3& dir, Crossing& out);

// The object's space for the cube: its turn and tilt; the identity for the sphere.
Matrix3 ObjectToWorld(SampleGeometry geometry);

// A square of the checker: the light colour or the dark one.
Color Checker(bool light);
// The checker environment round the scene, seen along dir.
Color EnvironmentChecker(const Point3& dir);

class EditorLight : public LightDesc {
public:
    explicit EditorLight(const SampleLight& light);
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL,
                    float& diffuseCoef) override;
    Point3 LightPosition() override { return position; }
    // The slot owns its lights.
    void DeleteThis() override {}

private:
    Point3 position;
    Color color;
};

// The render-wide settings of an editor render; without an environment map the environment is
// the checker round the scene.
class SampleGlobalContext : public RenderGlobalContext {
public:
    SampleGlobalContext(int size, TimeValue t);
    AColor EvalGlobalEnvironMap(ShadeContext& sc, Ray& r, BOOL applyAtmos) override;
};

// The shade context of one sample: a host context (the host's own class id), in the material
// editor, in world space, lit by the editor's lights.
class SampleShadeContext : public ShadeContext {
public:
    SampleShadeContext(SampleGeometry geometry, SampleGlobalContext& global, TimeValue t);

    // Points the context at one side of the object for the sample at slot position (px, py) of
    // pixel (x, y) and clears its output; behind is the background colour there.
    void Begin(const SurfacePoint& side, bool back, const Point3& view, IPoint2 pixel, Point2 slotUV,
               const Color& behind);

    BOOL InMtlEditor() override { return TRUE; }
    int Antialias() override { return TRUE; }
    LightDesc* Light(int n) override;
    TimeValue CurTime() override { return time; }
    int FaceNumber() override { return face; }
    Point3 Normal() override { return normal; }
    void SetNormal(Point3 n) override { normal = n; }
    Point3 OrigNormal() override { return origNormal; }
    Point3 GNormal() override { return origNormal; }
    Point3 V() override { return view; }
    void SetView(Point3 v) override { view = v; }
    Point3 OrigView() override { return origView; }
    void SetIOR(float v) override { ior = v; }
    float GetIOR() override { return ior; }
    Point3 CamPos() override { return CameraPosition(); }
    Point3 P() override { return point; }
    Point3 PObj() override { return pointObj; }
    Point3 UVW(int) override { return uvw; }
    void ScreenUV(Point2& uv, Point2& duv) override;
    IPoint2 ScreenCoord() override { return pixel; }
    Point3 PointTo(const Point3& p, RefFrame to) override;
    Point3 PointFrom(const Point3& p, RefFrame from) override;
    Point3 VectorTo(const Point3& v, RefFrame to) override;
    Point3 VectorFrom(const Point3& v, RefFrame from) override;
    void GetBGColor(Color& bg, Color& transp, BOOL fogBG) override;

private:
    const Matrix3* Frame(RefFrame frame, bool toFrame) const;
    TimeValue time;
    EditorLight lights[2];
    Matrix3 objToWorld, worldToObj;
    int size;
    Point3 point, pointObj, normal, origNormal, view, origView, uvw;
    float ior = 1.0f;
    int face = 0;
    IPoint2 pixel;
    Point2 slotUV;
    Color background;
};

} // namespace sampleslot
