// The camera module's lens projections: the ray work behind its lens plug-ins. Each plug-in owns
// one projection and forwards every lens operation to it; the plug-in's update writes the lens
// settings of its block through the setters here, the camera its depth of field and FOV through
// the lens interface.
#pragma once

#include <windows.h>
#include "lens_settings.h"
#include "support/lens_shader.h"

// Lens type ids, by which a camera stores its lens.
enum LensTypeId : int {
    LENS_TYPE_SPHERE = 2,
    LENS_TYPE_CYLINDER = 3,
    LENS_TYPE_PANORAMA = 4,
    LENS_TYPE_ENV_MAPPER = 5,
};

// Map types of the environment mapper.
enum EnvMapType : int { ENVMAP_SPHERICAL = 0, ENVMAP_SHRINK_WRAP = 1 };

// The fields of the fisheye and the panorama, in order.
struct AngularLensData {
    float pixelAngle = 0.0f; // set per render
    ScreenMapping screen;    // set per render
    int lockAspect = 0;      // lock to image aspect
    int crop = 0;            // circular (fisheye) or top/bottom (panorama) crop
    float lensAspect = 1.0f;
    CameraSettings cam;

    void ClearPerRender() {
        pixelAngle = 0.0f;
        screen = ScreenMapping();
    }
};

// The fields of the environment mapper, in order.
struct EnvMapperLensData {
    ScreenMapping screen; // set per render
    int mapType = ENVMAP_SPHERICAL;
    CameraSettings cam;

    void ClearPerRender() { screen = ScreenMapping(); }
};

// What the projections with depth of field share: the screen mapping, thin-lens rays, ray
// differentials and the camera's settings. Data holds the class's fields (with screen and cam).
template <class Data> class FocusedProjection : public OstrelLensShader {
public:
    void InitFromContext(RenderGlobalContext* rgc) override;
    int GenerateDOFRay(float lu, float lv, const OstrelCameraRay& in, Ray& out) override;
    int QueryA(int) override { return 1; }
    int QueryB() override { return 0; }
    Point2 MapToScreen(Point3& p) override { return data.screen.Map(p); }
    void RayDifferentials(ShadeContext& sc, float out[4], Point3& v, Point3 tri[3]) override;
    int QueryC() override { return 0; }
    int QueryD() override { return 0; }

    void SetDOF(int on) override { data.cam.dofOn = on; }
    void SetFocusDistance(float distance) override { data.cam.focusDistance = distance; }
    void SetFStop(float fstop) override { data.cam.SetFStop(fstop); }
    void SetFOV(float fov) override { data.cam.fov = fov; }
    int GetDOF() override { return data.cam.dofOn; }
    float GetFocusDistance() override { return data.cam.focusDistance; }
    float GetFStop() override { return data.cam.fstop; }
    float GetFOV() override { return data.cam.fov; }

protected:
    // A new Lens with this projection's settings but none of its per-render values; null when
    // out of memory.
    template <class Lens> OstrelLensShader* CloneAs() const;

    Data data;
};
extern template class FocusedProjection<AngularLensData>;
extern template class FocusedProjection<EnvMapperLensData>;

// Fisheye and panorama: angles grow linearly across the image.
class AngularProjection : public FocusedProjection<AngularLensData> {
public:
    void SetupProjection(int width, int height, float aspect, float& xscale, float& yscale) override;
    float GetRayDiameter(Point3& p) override;
    float GetRayConeAngle(Point3&) override { return data.pixelAngle; }

    int LockAspectON() const { return data.lockAspect; }
    void SetLockAspectON(int on) { data.lockAspect = on; }
    int CropON() const { return data.crop; }
    void SetCropON(int on) { data.crop = on; }
    float LensAspect() const { return data.lensAspect; }
    void SetLensAspect(float aspect) { data.lensAspect = aspect; }
};

// Equidistant fisheye with an optional circular crop.
class SphereProjectionLens : public AngularProjection {
public:
    OstrelLensShader* Clone() override;
    int GetTypeID() override { return LENS_TYPE_SPHERE; }
    int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) override;
};

// Cylindrical panorama with a lens aspect and an optional crop of the top and bottom.
class PanoProjectionLens : public AngularProjection {
public:
    PanoProjectionLens() {
        data.lockAspect = 1;
        data.crop = 1;
    }
    OstrelLensShader* Clone() override;
    int GetTypeID() override { return LENS_TYPE_PANORAMA; }
    int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) override;
};

// World-aligned environment map: a spherical (latitude-longitude) map or a shrink-wrap disc.
class EnvMapperProjectionLens : public FocusedProjection<EnvMapperLensData> {
public:
    OstrelLensShader* Clone() override;
    int GetTypeID() override { return LENS_TYPE_ENV_MAPPER; }
    void SetupProjection(int width, int height, float aspect, float& xscale, float& yscale) override;
    int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) override;
    float GetRayDiameter(Point3&) override { return 0.0f; }
    float GetRayConeAngle(Point3&) override { return 0.0f; }

    int MapType() const { return data.mapType; }
    void SetMapType(int type) { data.mapType = type; }
};

// Cylindrical lens without depth of field; it keeps the interface's defaults for the camera's
// settings and ignores their setters. Its lens plug-in writes fov directly.
class CylinProjectionLens : public OstrelLensShader {
public:
    OstrelLensShader* Clone() override;
    int GetTypeID() override { return LENS_TYPE_CYLINDER; }
    void SetupProjection(int width, int height, float aspect, float& xscale, float& yscale) override;
    void InitFromContext(RenderGlobalContext* rgc) override { screen.CopyFrom(*rgc); }
    int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) override;
    // No aperture: out stays as it is.
    int GenerateDOFRay(float, float, const OstrelCameraRay&, Ray&) override { return 1; }
    int QueryA(int) override { return 1; }
    int QueryB() override { return 0; }
    Point2 MapToScreen(Point3& p) override;
    void RayDifferentials(ShadeContext&, float[4], Point3&, Point3[3]) override {}
    int QueryC() override { return 0; }
    int QueryD() override { return 0; }
    float GetRayDiameter(Point3& p) override;
    float GetRayConeAngle(Point3& p) override;

private:
    ScreenMapping screen;

public:
    float fov = kDefaultFov; // radians
};
