// The light's icon and area shape in the viewports: the spot light's cone icon, the rectangle,
// disc and sphere of the area lights, and the choice among them by light type.
#include <cmath>
#include "common/mathconst.h"
#include "area_shapes.h"
#include "olight.h"
#include "view_meshes.h"

namespace {

// Fills the display cache with the meshes for the current light type and reports how long they
// hold. UpdateShapeMesh points iconMesh at a shared icon or at the spot cone built here, and for
// area lights also rebuilds shapeMesh from the light's scale. Each builder starts its own interval
// at FOREVER and lets the scale reads narrow it; the caller then intersects it with the validity
// of the type.
constexpr float kSpotIconLength = 20.0f; // slant length of the spot icon's cone
constexpr float kHalfSqrt2 = 0.70711f;
constexpr int kSpotRim = 8;
constexpr int kDiscRim = 28;

void SetFace(Face& face, int a, int b, int c, int ab, int bc, int ca, DWORD smGroup) {
    face.setVerts(a, b, c);
    face.setEdgeVisFlags(ab, bc, ca);
    face.setSmGroup(smGroup);
}

} // namespace

// The falloff arrives as a plain number, so its validity is left to the caller. A negative one
// leaves the mesh and the chosen icon as they were.
void OLight::BuildSpotIcon(Interval& valid, float falloffDegrees) {
    valid = FOREVER;
    if (falloffDegrees < 0.0f) return;
    // The falloff is the full cone angle. At 60 degrees h is 30, so R = 10, R2 is about 7.07 and z
    // about -17.32; the slant length stays 20 at any angle.
    float h = DegToRad(falloffDegrees * 0.5f);
    float R = std::sin(h) * kSpotIconLength, R2 = R * kHalfSqrt2, z = std::cos(h) * -kSpotIconLength;
    const Point3 verts[kSpotRim + 1] = {{0.0f, 0.0f, 0.0f}, {-R, 0.0f, z}, {-R2, -R2, z},
                                        {0.0f, -R, z},      {R2, -R2, z},  {R, 0.0f, z},
                                        {R2, R2, z},        {0.0f, R, z},  {-R2, R2, z}};
    Mesh& mesh = displayCache.spotIconMesh;
    mesh.setNumVerts(kSpotRim + 1);
    for (int i = 0; i <= kSpotRim; ++i)
        mesh.setVert(i, verts[i]);
    mesh.setNumFaces(kSpotRim);
    // Vertex 0 is the apex, and the modulo closes the ring: k = 8 joins vertex 8 to vertex 1.
    for (int k = 1; k <= kSpotRim; ++k)
        SetFace(mesh.faces[size_t(k - 1)], 0, k, k % kSpotRim + 1, 1, 1, 1, DWORD(k - 1));
    FinishViewMesh(mesh);
    displayCache.iconMesh = &mesh;
}

void OLight::BuildRectShape(Interval& valid, TimeValue t) {
    valid = FOREVER;
    float hx = GetXScale(t, valid) * 0.5f, hy = GetYScale(t, valid) * 0.5f;
    // The value is not used, but the call can narrow valid, so the result expires with the Z scale
    // too.
    GetZScale(t, valid);
    BuildRectangleMesh(displayCache.shapeMesh, hx, hy);
    FinishViewMesh(displayCache.shapeMesh);
}

void OLight::BuildDiscShape(Interval& valid, TimeValue t) {
    valid = FOREVER;
    float R = GetXScale(t, valid) * 0.5f;
    Mesh& mesh = displayCache.shapeMesh;
    mesh.setNumVerts(kDiscRim + 1);
    mesh.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    for (int k = 0; k < kDiscRim; ++k) {
        float a = kTwoPi * float(k) / float(kDiscRim);
        mesh.setVert(k + 1, Point3(R * std::cos(a), R * std::sin(a), 0.0f));
    }
    mesh.setNumFaces(kDiscRim);
    // Only the first edge, along the rim, is visible; the spokes to the centre stay hidden, so the
    // disc draws as a circle.
    for (int k = 1; k <= kDiscRim; ++k)
        SetFace(mesh.faces[size_t(k - 1)], k, k % kDiscRim + 1, 0, 1, 0, 0, 1);
    FinishViewMesh(mesh);
}

void OLight::BuildSphereShape(Interval& valid, TimeValue t) {
    valid = FOREVER;
    BuildSphereMesh(displayCache.shapeMesh, GetXScale(t, valid) * 0.5f);
    FinishViewMesh(displayCache.shapeMesh);
}

void OLight::UpdateShapeMesh(Interval& valid, TimeValue t) {
    valid = FOREVER;
    int type = GetLightType(t, valid);
    // The builders reset the interval they are given, so passing valid itself would lose what
    // GetLightType and GetFocusFalloff put into it.
    Interval built = FOREVER;
    switch (type) {
    case light_omni:
        displayCache.iconMesh = &OmniIconMesh;
        break;
    case light_spot:
        BuildSpotIcon(built, GetFocusFalloff(t, valid));
        break;
    case light_directional:
        displayCache.iconMesh = &DirectIconMesh;
        break;
    case light_rect_area:
        BuildRectShape(built, t);
        displayCache.iconMesh = &AreaIconMesh;
        break;
    case light_disc_area:
        BuildDiscShape(built, t);
        displayCache.iconMesh = &AreaIconMesh;
        break;
    case light_sphere:
        BuildSphereShape(built, t);
        displayCache.iconMesh = &AreaIconMesh;
        break;
    default: // no icon of its own: whatever was chosen stays
        break;
    }
    valid &= built;
}
