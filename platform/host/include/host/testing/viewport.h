// Test control: a viewport with a fixed orthographic camera whose graphics window records what is
// drawn and answers picks by projecting into pixels; the host's active viewport and prompt line;
// and a mouse-event driver for creation procedures.
#pragma once

#include <string>
#include <vector>
#include "host/createcb.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/object.h"
#include "host/testing/scene.h"
#include "host/viewexp.h"

// The viewport whose construction plane SetNodeTMRelConstPlane uses; none by default. A
// TestViewport makes itself the active one while it lives.
HOSTAPI void SetActiveViewport(ViewExp* view);
HOSTAPI ViewExp* GetActiveViewport();

// Every text the prompt line showed, oldest first, and the one it shows now ("" at first).
HOSTAPI std::vector<std::string> PromptsShown();
HOSTAPI std::string CurrentPrompt();
HOSTAPI void ClearPrompts();

class TestViewport;

// What a TestViewport's window draws, pass by pass: one polyline call, or the primitives between
// a start and an end. Picks draw nothing and record nothing.
class HOSTAPI TestGraphicsWindow : public GraphicsWindow {
public:
    enum class Kind { Polyline, Segments, Triangles };
    struct Pass {
        Kind kind;
        DWORD limits;
        Matrix3 transform;
        Point3 lineColor;
        Material material;          // the window's material at the time
        std::vector<Point3> points; // in world space: two per segment, three per triangle
        int primitives = 0;         // polyline segments, segments or triangles
    };

    explicit TestGraphicsWindow(TestViewport& view) : view_(view) {}

    DWORD getRndLimits() override { return limits_; }
    void setRndLimits(DWORD limits) override { limits_ = limits; }
    void setTransform(const Matrix3& tm) override { transform_ = tm; }
    void setColor(ColorType which, float r, float g, float b) override;
    void setMaterial(const Material& material, int index = 0) override;
    Material* getMaterial() override { return &material_; }
    void polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es) override;
    void startSegments() override { Start(Kind::Segments); }
    void segment(Point3* xyz, int vis) override;
    void endSegments() override { End(); }
    void startTriangles() override { Start(Kind::Triangles); }
    void triangle(Point3* xyz, Point3* rgb) override;
    void endTriangles() override { End(); }
    void setHitRegion(HitRegion* hr) override;
    void clearHitCode() override { hit_ = inside_ = outside_ = false; }
    BOOL checkHitCode() override;
    void wTransPoint(const Point3* in, IPoint2* out) override;

    const Matrix3& Transform() const { return transform_; }
    std::vector<Pass> passes;

private:
    bool Picking() const { return (limits_ & GW_PICK) != 0; }
    void Start(Kind kind);
    void End();
    // Tests or records one primitive of object-space points.
    void Primitive(const Point3* xyz, int count);
    bool Hits(const IPoint2* screen, int count) const;

    TestViewport& view_;
    DWORD limits_ = GW_WIREFRAME | GW_Z_BUFFER;
    Matrix3 transform_;
    Point3 lineColor_{1.0f, 1.0f, 1.0f};
    Material material_;
    HitRegion region_;
    bool hit_ = false;
    // A window pick (a box without crossing) hits only when everything tested lies inside.
    bool inside_ = false, outside_ = false;
    bool open_ = false; // between a start and an end
    Pass current_{};
};

// A window of width x height pixels with a camera fixed by viewTM (world to view space: x to the
// right, y up, z towards the eye) and scale pixels per unit, centred on the view's origin. Its
// construction plane is the view plane through the origin: plane point (u, v, 0) is view point
// (u, v, 0). Without snapping, SnapPoint gives the plane point under the pixel.
class HOSTAPI TestViewport : public ViewExp {
public:
    // Looking along world +Y: world x to the right, world z up (the host's front view).
    static Matrix3 FrontView();
    // Looking along world -Z: world x to the right, world y up (the top view).
    static Matrix3 TopView();

    explicit TestViewport(bool shaded = false, Matrix3 viewTM = FrontView(), float scale = 2.0f,
                          int width = 400, int height = 300);
    ~TestViewport() override;
    TestViewport(const TestViewport&) = delete;
    TestViewport& operator=(const TestViewport&) = delete;

    GraphicsWindow* getGW() override { return &window; }
    Point3 SnapPoint(IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;
    void SnapPreview(IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;
    void GetConstructionTM(Matrix3& tm) override;
    float NonScalingObjectSize() override { return objectSize; }
    float GetVPWorldWidth(const Point3& wPoint) override;
    RECT GetDamageRect() override { return {0, 0, width, height}; }

    // The pixel of a world point, and the world point of the plane point under a pixel.
    IPoint2 Project(const Point3& world) const;
    Point2 ProjectExact(const Point3& world) const;
    Point3 PlanePoint(IPoint2 pixel) const;

    Matrix3 viewTM;
    float scale;
    int width, height;
    float objectSize = 1.0f;
    int previews = 0; // SnapPreview calls
    TestGraphicsWindow window;
};

// Plays the host's part in an interactive creation: counts the points, makes the node of the new
// object at the first press and places it at the procedure's matrix, relative to the view's
// construction plane, after every call. The node is deleted with the driver unless a test keeps
// it (Keep).
class CreationDriver {
public:
    CreationDriver(ViewExp* view, Object* object) : view_(view), object_(object) {}
    ~CreationDriver() {
        if (node && !kept_ && GetCOREInterface()->GetINodeByHandle(handle_) == node) node->DeleteMe();
    }
    CreationDriver(const CreationDriver&) = delete;
    CreationDriver& operator=(const CreationDriver&) = delete;

    int FreeMove(IPoint2 m) { return Call(MOUSE_FREEMOVE, m, 0); }
    // A press or a release; the counter moves on after it.
    int Point(IPoint2 m, int flags = 0) {
        if (!node) {
            node = CreateSceneNode("");
            node->SetObjectRef(object_);
            handle_ = node->GetHandle();
        }
        int result = Call(MOUSE_POINT, m, flags);
        ++point;
        return result;
    }
    // Moving with the button held before a release, or free after it.
    int Move(IPoint2 m, int flags = 0) { return Call(MOUSE_MOVE, m, flags); }
    int Abort() { return Call(MOUSE_ABORT, IPoint2(0, 0), 0); }
    void Keep() { kept_ = true; }

    INode* node = nullptr;
    int point = 0;
    Matrix3 mat;
    int lastResult = CREATE_CONTINUE;

private:
    int Call(int msg, IPoint2 m, int flags) {
        CreateMouseCallBack* cb = object_->GetCreateMouseCallBack();
        lastResult = cb ? cb->proc(view_, msg, point, flags, m, mat) : CREATE_ABORT;
        if (node) GetCOREInterface()->SetNodeTMRelConstPlane(node, mat);
        return lastResult;
    }

    ViewExp* view_;
    Object* object_;
    ULONG handle_ = 0;
    bool kept_ = false;
};
