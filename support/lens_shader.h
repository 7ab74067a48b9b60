// The engine's camera-lens interface: a lens turns a screen sample into a camera-space ray, maps
// points back to the screen and estimates ray footprints. Camera space looks down -Z with +Y up;
// every ray a lens makes starts at the camera-space origin.
//
// The engine calls SetupProjection and InitFromContext at render set-up and the setters at each
// camera evaluation, on the host's thread; the ray, mapping and footprint operations run on its
// render threads and write only to the caller's records.
#pragma once

#include "host/matrix3.h"
#include "host/point.h"

class ShadeContext;
class RenderGlobalContext;
struct Ray;

// The engine's record of one camera ray, as GenerateDOFRay receives it: the ray the lens made and
// the transform that places the aperture's disc (its x and y axes span the lens plane).
struct OstrelCameraRay {
    Point3 origin;
    Point3 direction;
    Matrix3 apertureTM;
};

class OstrelLensShader {
public:
    virtual ~OstrelLensShader() = default;

    // A copy with the lens settings but none of the per-render values; null when out of memory.
    virtual OstrelLensShader* Clone() = 0;
    // The lens type id that the camera stores to find its lens class again.
    virtual int GetTypeID() = 0;
    // The screen scales the engine is to use for an image of width by height pixels with the
    // given pixel aspect.
    virtual void SetupProjection(int width, int height, float aspect, float& xscale, float& yscale) = 0;
    // Takes the render's screen mapping (scales and centre).
    virtual void InitFromContext(RenderGlobalContext* rgc) = 0;
    // The camera ray for the sample uv (0..1 across the image, each axis); the third argument is
    // engine data no lens reads. 0 when the lens sees nothing at that position and no ray is to
    // be traced, 1 when ray is set.
    virtual int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) = 0;
    // The ray in bent through the aperture sample (lu, lv) so that it still meets the focus
    // distance; 1 when out is set.
    virtual int GenerateDOFRay(float lu, float lv, const OstrelCameraRay& in, Ray& out) = 0;
    virtual int QueryA(int what) = 0;
    virtual int QueryB() { return 1; }
    virtual Point2 MapToScreen(Point3& p) = 0;
    // The footprint of a sample on the camera-space triangle tri, seen from the engine's vector v,
    // as four floats.
    virtual void RayDifferentials(ShadeContext& sc, float out[4], Point3& v, Point3 tri[3]) = 0;
    virtual int QueryC() = 0;
    virtual int QueryD() = 0;
    virtual float GetRayDiameter(Point3& p) = 0;
    virtual float GetRayConeAngle(Point3& p) = 0;

    // Depth-of-field and field-of-view settings pushed by the camera; a lens without them ignores
    // the setters and answers the defaults below.
    virtual void SetDOF(int /*on*/) {}
    virtual void SetFocusDistance(float /*distance*/) {}
    virtual void SetFStop(float /*fstop*/) {}
    virtual void SetFOV(float /*fov*/) {}
    virtual int GetDOF() { return 0; }
    virtual float GetFocusDistance() { return 200.0f; }
    virtual float GetFStop() { return 22.0f; }
    virtual float GetFOV() { return 40.0f; }
};
