// Viewport graphics: the window a view draws into, the material of its shaded passes and the
// regions of picks. A window draws in the transform it was last given (object space to world
// space; the view adds its own camera) and in the render limits it was last given: GW_WIREFRAME
// draws lines, otherwise faces are shaded with the window's material. With GW_PICK it draws
// nothing and tests every primitive against its hit region instead, setting its hit code on the
// first that lies under the region; clearHitCode starts a new test.
#pragma once

#include <windows.h>
#include "host/hostapi.h"
#include "host/matrix3.h"
#include "host/point.h"

// Render limits of a graphics window, ORed.
enum : DWORD {
    GW_WIREFRAME = 0x1,
    GW_ILLUM = 0x2, // shaded
    GW_SPECULAR = 0x8,
    GW_TEXTURE = 0x10,
    GW_Z_BUFFER = 0x20,
    GW_BACKCULL = 0x100,
    GW_TWO_SIDED = 0x200,
    GW_PICK = 0x1000,
    GW_TRANSPARENCY = 0x20000,
    GW_TRANSPARENT_PASS = 0x40000,
};

// What setColor sets.
enum ColorType { LINE_COLOR = 0 };

// Flags the host hands to an object's Display and HitTest.
enum : int {
    USE_DAMAGE_RECT = 1, // Display: only the view's damage rectangle needs drawing
    HIT_SELONLY = 1,     // HitTest: only selected nodes count
    HIT_ABORTONHIT = 8,  // HitTest: the first hit is enough
};

// The parts of a mesh to render.
enum : int { COMP_ALL = 0xff };

// Kinds of pick.
enum : int {
    HITTYPE_POINT = 1, // within epsilon pixels of a point
    HITTYPE_BOX = 2,   // inside a rectangle: any part with crossing, else wholly
};

// The region of a pick, in screen pixels.
struct HitRegion {
    int type = 0;
    int crossing = 0;
    int epsilon = 0;
    IPoint2 pt;     // HITTYPE_POINT
    RECT rect = {}; // HITTYPE_BOX, normalised
};

// A region of the given type: p is the point of a point pick, p[0] and p[1] the corners of a box.
HOSTAPI void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, IPoint2* p);

// The material of a shaded pass: colours in 0..1, opacity 1 for opaque, shadeLimit the render
// limits the pass may use at most.
class Material {
public:
    Point3 Ka{0.0f, 0.0f, 0.0f};
    Point3 Kd{0.5f, 0.5f, 0.5f};
    Point3 Ks{0.9f, 0.9f, 0.9f};
    float shininess = 0.2f;
    float shinStrength = 1.0f;
    float opacity = 1.0f;
    float selfIllum = 0.0f;
    int dblSided = 0;
    DWORD shadeLimit = GW_ILLUM | GW_SPECULAR | GW_Z_BUFFER;
};

class GraphicsWindow {
public:
    virtual ~GraphicsWindow() = default;

    virtual DWORD getRndLimits() = 0;
    virtual void setRndLimits(DWORD limits) = 0;
    virtual void setTransform(const Matrix3& tm) = 0;
    // r, g, b in 0..1.
    virtual void setColor(ColorType which, float r, float g, float b) = 0;
    virtual void setMaterial(const Material& material, int index = 0) = 0;
    virtual Material* getMaterial() = 0;

    // ct points joined in order (closed: back to the first); rgb and es (edge states) may be none.
    virtual void polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es) = 0;
    // The primitives a mesh draws with: segments of two points between startSegments and
    // endSegments, triangles of three between startTriangles and endTriangles.
    virtual void startSegments() = 0;
    virtual void segment(Point3* xyz, int vis) = 0;
    virtual void endSegments() = 0;
    virtual void startTriangles() = 0;
    virtual void triangle(Point3* xyz, Point3* rgb) = 0;
    virtual void endTriangles() = 0;

    virtual void setHitRegion(HitRegion* hr) = 0;
    virtual void clearHitCode() = 0;
    // TRUE when a primitive drawn since the last clearHitCode was hit.
    virtual BOOL checkHitCode() = 0;
    // The pixel of a world point.
    virtual void wTransPoint(const Point3* in, IPoint2* out) = 0;
};
