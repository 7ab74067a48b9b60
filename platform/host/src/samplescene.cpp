// The sample slot's scene: rays, the two objects, the editor's lights and the sample's contexts.
#include "samplescene.h"

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"

namespace sampleslot {

namespace {

// Object-space directions that lay a cube face's square out upright as seen from outside, by
// face number (-X, +X, -Y, +Y, -Z, +Z).
struct FaceFrame {
    // As seen from outside, right points to the viewer's right and up to the top of the square;
    // right cross up gives the face's outward normal, so a map on the face is not mirrored.
    Point3 right, up;
};
// CubePoint indexes this table with 2 * axis + (positive ? 1 : 0), so the order of the rows must
// follow that numbering.
const FaceFrame kFaceFrames[6] = {
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
};

// The equator point facing the camera, (0, -1, 0), gets (0.5, 0.5) and (1, 0, 0) gets u = 0.75,
// which puts the seam at the back on +Y. The clamp keeps asin from giving a NaN when rounding
// pushes z just past 1.
Point3 SphereUVW(const Point3& p) {
    float z = std::clamp(p.z, -1.0f, 1.0f);
    return Point3(0.5f + std::atan2(p.x, -p.y) / kTwoPi, 0.5f + std::asin(z) / kPi, 0.0f);
}

// The sphere is centred on the origin and its object space is world space, so the point itself
// serves as pObj and, normalized, as the normal.
SurfacePoint SpherePoint(const Point3& p) {
    SurfacePoint s;
    s.p = p;
    s.outward = Normalize(p);
    s.pObj = p;
    s.uvw = SphereUVW(s.outward);
    return s;
}

bool IntersectSphere(const Point3& origin, const Point3& dir, Crossing& out) {
    // |o + t d|^2 = 1 with |d| = 1: t^2 + 2 b t + c = 0
    float b = origin % dir, c = (origin % origin) - 1.0f;
    // From (0, -5, 0) along (0, 1, 0), b = -5, c = 24 and disc = 1, so t is 4 and 6 and the sides
    // are (0, -1, 0) and (0, 1, 0). The signs of the roots are not tested: the sphere must lie
    // ahead of the origin. A tangent ray counts as a hit with both sides equal.
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float root = std::sqrt(disc);
    out.nearSide = SpherePoint(origin + dir * (-b - root));
    out.farSide = SpherePoint(origin + dir * (-b + root));
    return true;
}

SurfacePoint CubePoint(const Matrix3& objToWorld, const Point3& pObj, int axis, bool positive) {
    SurfacePoint s;
    s.face = 2 * axis + (positive ? 1 : 0);
    Point3 n(0.0f, 0.0f, 0.0f);
    n[axis] = positive ? 1.0f : -1.0f;
    s.pObj = pObj;
    s.p = objToWorld.PointTransform(pObj);
    // The cube's matrix only rotates, so the normal can go through it like any other vector,
    // without an inverse transpose.
    s.outward = Normalize(objToWorld.VectorTransform(n));
    const FaceFrame& frame = kFaceFrames[s.face];
    float half = SampleSlot::kCubeHalfSize;
    // The dot products run from -half to half across the face, so u and v run from 0 to 1, edge to
    // edge.
    s.uvw =
        Point3(0.5f + (pObj % frame.right) / (2.0f * half), 0.5f + (pObj % frame.up) / (2.0f * half), 0.0f);
    return s;
}

// The slab test in the cube's own space.
bool IntersectCube(const Point3& origin, const Point3& dir, Crossing& out) {
    Matrix3 objToWorld = ObjectToWorld(SampleGeometry::Cube);
    Matrix3 worldToObj = Inverse(objToWorld);
    // d is not normalized again, so t means the same distance along the ray in both spaces.
    Point3 o = worldToObj.PointTransform(origin), d = worldToObj.VectorTransform(dir);
    float half = SampleSlot::kCubeHalfSize;
    float tNear = -1e30f, tFar = 1e30f;
    int nearAxis = 0, farAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside the slab; otherwise the slab sets no limit on t.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (std::fabs(o[axis]) > half) return false;
            continue;
        }
        float t1 = (-half - o[axis]) / d[axis], t2 = (half - o[axis]) / d[axis];
        // When d[axis] is negative the ray meets the positive face first, so the two distances
        // change places.
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry and the earliest exit bound the part of the ray inside all the slabs.
        // The strict comparisons let the lower axis keep the face when the ray passes exactly
        // through an edge.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
        }
        if (t2 < tFar) {
            tFar = t2;
            farAxis = axis;
        }
    }
    // Entering one slab after leaving another is a miss, and a negative tFar means the whole cube
    // is behind the origin.
    if (tNear > tFar || tFar < 0.0f) return false;
    // A ray enters through the face it runs into and leaves through the one it runs out of.
    out.nearSide = CubePoint(objToWorld, o + d * tNear, nearAxis, d[nearAxis] < 0.0f);
    out.farSide = CubePoint(objToWorld, o + d * tFar, farAxis, d[farAxis] > 0.0f);
    return true;
}

// Rounds down rather than toward zero: with a step of 10, -5 gives -1 and 5 gives 0. Truncation
// would give 0 for both and make the check around zero twice as wide.
int FloorDiv(float v, float step) { return int(std::floor(v / step)); }

} // namespace

// Background and EnvironmentChecker both take their colours from here, so the two patterns match.
Color Checker(bool light) {
    float v = light ? SampleSlot::kCheckLight : SampleSlot::kCheckDark;
    return Color(v, v, v);
}

Point3 CameraPosition() { return Point3(0.0f, -SampleSlot::kCameraDistance, 0.0f); }

// The image plane lies at distance 1 along +Y and spans kHalfWidth to each side. The centre of the
// slot gives (0, 1, 0); py grows downward while Z points up, hence the opposite sign in sz.
Point3 CameraRay(int size, float px, float py) {
    float sx = (2.0f * px / float(size) - 1.0f) * SampleSlot::kHalfWidth;
    float sz = (1.0f - 2.0f * py / float(size)) * SampleSlot::kHalfWidth;
    return Normalize(Point3(sx, 1.0f, sz));
}

Matrix3 ObjectToWorld(SampleGeometry geometry) {
    if (geometry == SampleGeometry::Sphere) return Matrix3();
    // The left factor applies first: the cube turns about its own Z axis and is then tilted about
    // the world's X axis.
    return RotateZMatrix(DegToRad(SampleSlot::kCubeYaw)) * RotateXMatrix(DegToRad(SampleSlot::kCubeTilt));
}

bool Intersect(SampleGeometry geometry, const Point3& dir, Crossing& out) {
    return geometry == SampleGeometry::Sphere ? IntersectSphere(CameraPosition(), dir, out)
                                              : IntersectCube(CameraPosition(), dir, out);
}

Color EnvironmentChecker(const Point3& dir) {
    Point3 d = Normalize(dir);
    float longitude = RadToDeg(std::atan2(d.x, -d.y));
    float latitude = RadToDeg(std::asin(std::clamp(d.z, -1.0f, 1.0f)));
    float step = SampleSlot::kEnvironmentCheckDegrees;
    // Neighbouring checks differ by one in the sum, so its parity alternates. Comparing with 0
    // also works for negative sums, where an odd one leaves -1: at longitude -5 and latitude 5
    // with a step of 10, the sum is -1 and the check is dark.
    return Checker((FloorDiv(longitude, step) + FloorDiv(latitude, step)) % 2 == 0);
}

EditorLight::EditorLight(const SampleLight& light)
    : position(light.position[0], light.position[1], light.position[2]),
      color(light.color[0], light.color[1], light.color[2]) {}

BOOL EditorLight::Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& dir, float& dotNL,
                             float& diffuseCoef) {
    // A point light without falloff: only the direction to it matters, not the distance.
    Point3 toLight = Normalize(position - sc.P());
    float d = normal % toLight;
    // A surface turned away from the light, or edge-on to it, gets nothing, and the output
    // arguments stay as the caller left them.
    if (d <= 0.0f) return FALSE;
    c = color;
    dir = toLight;
    dotNL = d;
    diffuseCoef = d;
    return TRUE;
}

SampleGlobalContext::SampleGlobalContext(int size, TimeValue t) {
    devWidth = devHeight = size;
    devAspect = 1.0f;
    // Pixels per unit on the image plane at distance 1, the inverse of CameraRay's scale: sx = (px
    // - xc) / xscale.
    xscale = yscale = float(size) / (2.0f * SampleSlot::kHalfWidth);
    xc = yc = float(size) / 2.0f;
    antialias = TRUE;
    projType = 0;
    inMtlEdit = TRUE;
    // Camera space looks along its -Z, with Y up.
    camToWorld = Matrix3(Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, -1.0f, 0.0f),
                         CameraPosition());
    worldToCam = Inverse(camToWorld);
    time = t;
}

AColor SampleGlobalContext::EvalGlobalEnvironMap(ShadeContext& sc, Ray& r, BOOL applyAtmos) {
    // An environment map that has been set takes precedence over the checker.
    if (envMap) return RenderGlobalContext::EvalGlobalEnvironMap(sc, r, applyAtmos);
    return AColor(EnvironmentChecker(r.dir), 1.0f);
}

SampleShadeContext::SampleShadeContext(SampleGeometry geometry, SampleGlobalContext& global, TimeValue t)
    : time(t), lights{EditorLight(SampleSlot::kEditorLights[0]), EditorLight(SampleSlot::kEditorLights[1])},
      objToWorld(ObjectToWorld(geometry)), worldToObj(Inverse(objToWorld)), size(global.devWidth) {
    // Only the address is kept, so the global context must outlive this one.
    globContext = &global;
}

void SampleShadeContext::Begin(const SurfacePoint& side, bool back, const Point3& v, IPoint2 px, Point2 uv,
                               const Color& behind) {
    // A material may have changed any of these in the sample before.
    mode = SCMODE_NORMAL;
    doMaps = TRUE;
    filterMaps = TRUE;
    shadow = TRUE;
    mtlNum = 0;
    rayLevel = 0;
    xshadeID = 0;
    // Must agree with the size of the lights array and the bound in Light.
    nLights = 2;
    float a = SampleSlot::kEditorAmbient;
    ambientLight = Color(a, a, a);
    out.Reset();

    backFace = back ? TRUE : FALSE;
    point = side.p;
    pointObj = side.pObj;
    // On the far side the outward normal points away from the viewer, so it is flipped to face the
    // incoming ray. origNormal keeps this value when the material calls SetNormal.
    origNormal = normal = back ? -side.outward : side.outward;
    view = origView = v;
    uvw = side.uvw;
    face = side.face;
    ior = 1.0f;
    pixel = px;
    slotUV = uv;
    background = behind;
}

// The pointer leads into this context, so it is valid only as long as the context is.
LightDesc* SampleShadeContext::Light(int n) { return n >= 0 && n < 2 ? &lights[n] : nullptr; }

void SampleShadeContext::ScreenUV(Point2& uv, Point2& duv) {
    uv = slotUV;
    // One pixel's step in slot coordinates: 1/64 in a slot of 64.
    duv = Point2(1.0f / float(size), 1.0f / float(size));
}

// World space to the frame (toFrame) or back; world space is the identity.
const Matrix3* SampleShadeContext::Frame(RefFrame frame, bool toFrame) const {
    if (frame == REF_CAMERA) return toFrame ? &globContext->worldToCam : &globContext->camToWorld;
    if (frame == REF_OBJECT) return toFrame ? &worldToObj : &objToWorld;
    // Null tells the four conversions below to return their argument unchanged.
    return nullptr;
}

Point3 SampleShadeContext::PointTo(const Point3& p, RefFrame to) {
    const Matrix3* m = Frame(to, true);
    return m ? m->PointTransform(p) : p;
}

Point3 SampleShadeContext::PointFrom(const Point3& p, RefFrame from) {
    const Matrix3* m = Frame(from, false);
    return m ? m->PointTransform(p) : p;
}

Point3 SampleShadeContext::VectorTo(const Point3& v, RefFrame to) {
    const Matrix3* m = Frame(to, true);
    // Directions skip the matrix's translation, which matters for the camera frame because its
    // origin is away from the world's.
    return m ? m->VectorTransform(v) : v;
}

Point3 SampleShadeContext::VectorFrom(const Point3& v, RefFrame from) {
    const Matrix3* m = Frame(from, false);
    return m ? m->VectorTransform(v) : v;
}

void SampleShadeContext::GetBGColor(Color& bg, Color& transp, BOOL) {
    // For the near side too this is the checker behind the object, not the colour of the far side;
    // RenderPixel adds that one itself.
    bg = background;
    transp = Color(0.0f, 0.0f, 0.0f);
}

} // namespace sampleslot

Color SampleSlot::Background(int size, int x, int y) {
    int n = SampleSlot::kChecksAcross;
    // Multiplying before dividing spreads the checks evenly even if size is no multiple of n. With
    // 8 checks over 64 pixels, x = 10 falls in check 80 / 64 = 1. size must not be zero, which the
    // slot's constructor ensures.
    return sampleslot::Checker((x * n / size + y * n / size) % 2 == 0);
}
