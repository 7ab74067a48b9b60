#include "projections.h"

#include <cmath>
#include <new>
#include "common/mathconst.h"
#include "host/shadectx.h"
#include "ray_differentials.h"

namespace {

// The sample position on [-1, 1], 0 at the image centre.
struct Centred {
    float u, v;
};
Centred CentredSample(const float uv[2]) {
    float u = 2.0f * uv[0] - 1.0f;
    float v = 2.0f * uv[1] - 1.0f;
    return {u, v};
}

// Angle of the image point (u, c) at distance h from the centre, counter-clockwise from +u.
float AzimuthOf(float u, float c, float h) {
    float a = std::asin(c / h);
    return u >= 0.0f ? a : kPi - a;
}

float HeightOverWidth(const RenderGlobalContext& rgc) { return float(rgc.devHeight) / float(rgc.devWidth); }

// A cylinder's direction: azimuth alpha about +Y, elevation beta (tan beta up per unit across).
Point3 CylinderDirection(float alpha, float beta) {
    return Normalize(Point3(std::sin(alpha), std::tan(beta), -std::cos(alpha)));
}

} // namespace

template <class Data> void FocusedProjection<Data>::InitFromContext(RenderGlobalContext* rgc) {
    data.screen.CopyFrom(*rgc);
}

template <class Data>
int FocusedProjection<Data>::GenerateDOFRay(float lu, float lv, const OstrelCameraRay& in, Ray& out) {
    return ThinLensRay(data.cam, lu, lv, in, out);
}

template <class Data>
void FocusedProjection<Data>::RayDifferentials(ShadeContext& sc, float out[4], Point3& v, Point3 tri[3]) {
    PerspectiveDifferentials(data.screen, sc.globContext->fieldRender, sc.ScreenCoord(), v, tri, out);
}

template <class Data> template <class Lens> OstrelLensShader* FocusedProjection<Data>::CloneAs() const {
    Lens* copy = new (std::nothrow) Lens;
    if (!copy) return nullptr;
    FocusedProjection& base = *copy;
    base.data = data;
    base.data.ClearPerRender();
    return copy;
}

template class FocusedProjection<AngularLensData>;
template class FocusedProjection<EnvMapperLensData>;

void AngularProjection::SetupProjection(int width, int, float aspect, float& xscale, float& yscale) {
    data.pixelAngle = data.cam.fov * 0.5f / float(width);
    xscale = -(float(width) / 2.0f) / data.cam.fov;
    yscale = -aspect * xscale;
}

float AngularProjection::GetRayDiameter(Point3& p) { return std::fabs(Length(p) * data.pixelAngle) * 0.5f; }

OstrelLensShader* SphereProjectionLens::Clone() { return CloneAs<SphereProjectionLens>(); }

// Equidistant: the angle from the view axis is FOV / 2 at distance 1 from the image centre.
int SphereProjectionLens::GenerateRay(ShadeContext& sc, const float uv[2], const float*, Ray& ray) {
    const RenderGlobalContext& rgc = *sc.globContext;
    ray.p = Point3::Origin;
    Centred s = CentredSample(uv);
    if (s.u == 0.0f && s.v == 0.0f) {
        ray.dir = Point3(0.0f, 0.0f, -1.0f);
        return 1;
    }
    float c = s.v / rgc.devAspect;
    float f = HeightOverWidth(rgc) * c; // the crop circle is round in pixels
    if (!data.lockAspect) c = c * HeightOverWidth(rgc) / data.lensAspect;
    if (rgc.fieldRender) c *= 4.0f;
    if (data.crop && s.u * s.u + f * f > 1.0f) return 0;

    float h = std::sqrt(s.u * s.u + c * c);
    float phi = AzimuthOf(s.u, c, h);
    float theta = data.cam.fov * h / 2.0f;
    ray.dir = Point3(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), -std::cos(theta));
    return 1;
}

OstrelLensShader* PanoProjectionLens::Clone() { return CloneAs<PanoProjectionLens>(); }

int PanoProjectionLens::GenerateRay(ShadeContext& sc, const float uv[2], const float*, Ray& ray) {
    const RenderGlobalContext& rgc = *sc.globContext;
    ray.p = Point3::Origin;
    Centred s = CentredSample(uv);
    // Locked, the elevation runs one radian per half image height.
    float beta = s.v;
    if (!data.lockAspect)
        beta = (HeightOverWidth(rgc) / rgc.devAspect) * (data.cam.fov / data.lensAspect) * s.v;
    if (data.crop && (beta < -kHalfPi || beta > kHalfPi)) return 0;
    ray.dir = CylinderDirection(data.cam.fov * s.u / 2.0f, beta);
    return 1;
}

OstrelLensShader* EnvMapperProjectionLens::Clone() { return CloneAs<EnvMapperProjectionLens>(); }

void EnvMapperProjectionLens::SetupProjection(int width, int, float aspect, float& xscale, float& yscale) {
    xscale = -(float(width) / 2.0f) / data.cam.fov;
    yscale = -aspect * xscale;
}

// Directions are made in world space, so the map stays aligned with the world however the camera
// turns.
int EnvMapperProjectionLens::GenerateRay(ShadeContext& sc, const float uv[2], const float*, Ray& ray) {
    ray.p = Point3::Origin;
    Centred s = CentredSample(uv);
    switch (data.mapType) {
    case ENVMAP_SPHERICAL: {
        // Latitude from world -Z (bottom row) to +Z (top row), longitude around Z.
        float theta = (s.v + 1.0f) * kHalfPi;
        float phi = kPi * s.u + kHalfPi;
        Point3 world(-std::sin(theta) * std::cos(phi), -std::sin(theta) * std::sin(phi), -std::cos(theta));
        ray.dir = sc.VectorFrom(world, REF_WORLD);
        return 1;
    }
    case ENVMAP_SHRINK_WRAP: {
        if (s.u == 0.0f && s.v == 0.0f) {
            ray.dir = Point3(0.0f, 1.0f, 0.0f);
            return 1;
        }
        if (s.u * s.u + s.v * s.v > 1.0f) return 0;
        float c = sc.globContext->fieldRender ? 4.0f * s.v : s.v;
        float h = std::sqrt(s.u * s.u + c * c);
        float phi = AzimuthOf(s.u, c, h);
        float psi = kPi * h; // world +Z at the centre, -Z on the rim
        Point3 world(std::sin(phi) * std::sin(psi), -std::cos(phi) * std::sin(psi), std::cos(psi));
        ray.dir = sc.VectorFrom(world, REF_WORLD);
        return 1;
    }
    default:
        // The block admits a third type that no control offers; it has no mapping, so no ray.
        return 0;
    }
}

OstrelLensShader* CylinProjectionLens::Clone() {
    auto* copy = new (std::nothrow) CylinProjectionLens;
    if (copy) copy->fov = fov;
    return copy;
}

void CylinProjectionLens::SetupProjection(int width, int, float aspect, float& xscale, float& yscale) {
    xscale = -(float(width) / 2.0f) / std::tan(fov / 2.0f);
    yscale = -aspect * xscale;
}

int CylinProjectionLens::GenerateRay(ShadeContext& sc, const float uv[2], const float*, Ray& ray) {
    ray.p = Point3::Origin;
    Centred s = CentredSample(uv);
    float beta = HeightOverWidth(*sc.globContext) * (fov / 2.0f) * s.v;
    if (beta > kHalfPi || beta < -kHalfPi) return 0;
    ray.dir = CylinderDirection(fov * s.u / 2.0f, beta);
    return 1;
}

// Into a fixed 640 by 480 frame; the lens is private and nothing maps its rays back.
Point2 CylinProjectionLens::MapToScreen(Point3& p) {
    Point3 n = Normalize(p);
    return {(std::atan2(p.x, p.z) / fov + 0.5f) * 640.0f, (std::atan(n.y) * 0.5f + 0.5f) * 480.0f};
}

float CylinProjectionLens::GetRayDiameter(Point3& p) { return std::fabs(p.z / screen.xscale); }

float CylinProjectionLens::GetRayConeAngle(Point3&) { return std::fabs(1.0f / screen.xscale); }
