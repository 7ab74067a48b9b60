// The light's focus cones and range surfaces in the viewports. Both grow from the emitter: a point
// for omni and spot lights, the rectangle or disc of an area light, the beam of a directional
// light; the sphere light's ranges wrap its sphere.
#include <algorithm>
#include <cmath>
#include "common/mathconst.h"
#include "olight.h"
#include "view_meshes.h"

namespace {

constexpr float kArcStep = DegToRad(15.0f);
constexpr int kArcPoints = 7;      // 0 to 90 degrees in a quarter
constexpr int kCapPoints = 13;     // 0 to 180 degrees in a half disc
constexpr float kRowAngle = 12.0f; // degrees of opening per row of a range surface

// The emitter a cone or range grows from.
struct Emitter {
    float sx = 0.0f, sy = 0.0f; // half sizes
    bool circular = false;
};

void EmptyMesh(Mesh& mesh) {
    mesh.setNumVerts(0);
    mesh.setNumFaces(0);
}

// Appends count vertices and answers the index of the first.
int AddVerts(Mesh& mesh, int count) {
    int first = mesh.getNumVerts();
    mesh.setNumVerts(first + count, TRUE);
    return first;
}

// The four sides of a rectangle's cone: for distance steps 0, 1/2 and 1, the sides moved out by
// D sin h at depth D cos h.
void AddStraightSides(Mesh& mesh, const Emitter& e, float distance, float c, float s) {
    const int flags[4] = {grid_last_row | grid_last_column, grid_flip | grid_first_column | grid_last_row,
                          grid_flip | grid_first_column | grid_last_row, grid_last_row | grid_last_column};
    int first = AddVerts(mesh, 36);
    for (int i = 0; i < 3; ++i) {
        float D = float(i) * distance / 2.0f, z = -D * c, g = D * s;
        for (int j = 0; j < 3; ++j) {
            float u = float(j - 1) * e.sx, v = float(j - 1) * e.sy;
            const Point3 side[4] = {
                {u, e.sy + g, z}, {u, -(e.sy + g), z}, {e.sx + g, v, z}, {-(e.sx + g), v, z}};
            for (int k = 0; k < 4; ++k)
                mesh.setVert(first + 9 * k + 3 * i + j, side[k]);
        }
    }
    for (int k = 0; k < 4; ++k)
        AddGridFaces(mesh, first + 9 * k, 2, 2, flags[k]);
}

// The four quarter arcs of a cone, from the emitter (i = 0) to the far end (i = 1).
void AddArcs(Mesh& mesh, const Emitter& e, float distance, float c, float s, int capFlag) {
    const int flags[4] = {grid_flip | grid_first_column | grid_last_row, grid_last_row | grid_last_column,
                          grid_flip | grid_first_column | grid_last_row, grid_last_row | grid_last_column};
    float ox = e.circular ? 0.0f : e.sx, oy = e.circular ? 0.0f : e.sy;
    int first = AddVerts(mesh, 56);
    for (int i = 0; i < 2; ++i) {
        float D = float(i) * distance;
        float rx = e.circular ? e.sx + D * s : D * s, ry = e.circular ? e.sy + D * s : D * s, z = -D * c;
        for (int k = 0; k < kArcPoints; ++k) {
            float theta = float(k) * kArcStep, X = std::cos(theta) * rx, Y = std::sin(theta) * ry;
            const Point3 quarter[4] = {
                {-ox - X, -oy - Y, z}, {ox + X, -oy - Y, z}, {ox + X, oy + Y, z}, {-ox - X, oy + Y, z}};
            for (int q = 0; q < 4; ++q)
                mesh.setVert(first + 14 * q + 7 * i + k, quarter[q]);
        }
    }
    for (int q = 0; q < 4; ++q)
        AddGridFaces(mesh, first + 14 * q, 6, 1, capFlag | flags[q]);
}

// Two half discs of radius (sx, sy) at depth r: the rim and the radii at 0, 90 and 180 degrees.
void AddFlatCap(Mesh& mesh, const Emitter& e, float r) {
    const int flags = grid_first_row | grid_middle_row | grid_last_row | grid_first_column | grid_last_column;
    int first = AddVerts(mesh, 2 * 2 * kCapPoints);
    for (int k = 0; k < kCapPoints; ++k) {
        float theta = float(k) * kArcStep;
        for (int f = 0; f < 2; ++f) {
            float x = float(f) * e.sx * std::cos(theta), y = float(f) * e.sy * std::sin(theta);
            mesh.setVert(first + 2 * k + f, Point3(x, y, -r));
            mesh.setVert(first + 2 * kCapPoints + 2 * k + f, Point3(x, -y, -r));
        }
    }
    AddGridFaces(mesh, first, 1, kCapPoints - 1, flags);
    AddGridFaces(mesh, first + 2 * kCapPoints, 1, kCapPoints - 1, flags | grid_flip);
}

// The emitting rectangle moved to depth r: the outline and both centre lines.
void AddFlatRectangle(Mesh& mesh, const Emitter& e, float r) {
    int first = AddVerts(mesh, 9);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            mesh.setVert(first + 3 * row + col, Point3(float(col - 1) * e.sx, float(row - 1) * e.sy, -r));
    AddGridFaces(mesh, first, 2, 2,
                 grid_first_row | grid_middle_row | grid_last_row | grid_first_column | grid_middle_column |
                     grid_last_column);
}

// The rows of a range surface opened to a: one per 12 degrees, at least 2, an even number.
int RangeRows(float a) {
    int n = int(RadToDeg(double(a)) / kRowAngle);
    int m = std::max(n, 2);
    return m % 2 ? m + 1 : m;
}

// The rectangle's four strips at distance r from its sides, from the front (phi 0) to a.
void AddStraightStrips(Mesh& mesh, const Emitter& e, float r, float a, int m, int rowFlags) {
    const int flags[4] = {grid_flip | grid_middle_column, grid_middle_column, grid_middle_column,
                          grid_flip | grid_middle_column};
    int first = AddVerts(mesh, 4 * 3 * (m + 1));
    for (int i = 0; i <= m; ++i) {
        float phi = float(i) * a / float(m), S = r * std::sin(phi), H = r * std::cos(phi);
        for (int j = 0; j < 3; ++j) {
            float u = float(j - 1) * e.sx, v = float(j - 1) * e.sy;
            const Point3 strip[4] = {
                {e.sx + S, v, -H}, {-(e.sx + S), v, -H}, {u, e.sy + S, -H}, {u, -(e.sy + S), -H}};
            for (int k = 0; k < 4; ++k)
                mesh.setVert(first + 3 * (m + 1) * k + 3 * i + j, strip[k]);
        }
    }
    for (int k = 0; k < 4; ++k)
        AddGridFaces(mesh, first + 3 * (m + 1) * k, 2, m, rowFlags | flags[k]);
}

// Four quarter patches of the sphere of radius r (grown around the emitter), from the front to a.
void AddQuarters(Mesh& mesh, const Emitter& e, float r, float a, int m, int rowFlags) {
    const int flags[4] = {grid_flip, 0, grid_flip, 0};
    int first = AddVerts(mesh, 4 * kArcPoints * (m + 1));
    for (int i = 0; i <= m; ++i) {
        float phi = float(i) * a / float(m), S = r * std::sin(phi), z = -r * std::cos(phi);
        for (int k = 0; k < kArcPoints; ++k) {
            float theta = float(k) * kArcStep;
            float X = e.circular ? std::cos(theta) * (S + e.sx) : std::cos(theta) * S + e.sx;
            float Y = e.circular ? std::sin(theta) * (S + e.sy) : std::sin(theta) * S + e.sy;
            const Point3 quarter[4] = {{X, Y, z}, {X, -Y, z}, {-X, -Y, z}, {-X, Y, z}};
            for (int q = 0; q < 4; ++q)
                mesh.setVert(first + kArcPoints * (m + 1) * q + kArcPoints * i + k, quarter[q]);
        }
    }
    for (int q = 0; q < 4; ++q)
        AddGridFaces(mesh, first + kArcPoints * (m + 1) * q, kArcPoints - 1, m, rowFlags | flags[q]);
}

// The opening of a sphere light's range: the polar angle at which the cone of half-angle a whose
// side starts on the sphere's silhouette meets the sphere of radius r. Only a cone that opens
// forward has such a side; at 90 degrees or more the opening stays a.
float SphereRangeOpening(float a, float R, float r) {
    if (a >= kHalfPi) return a;
    float T = std::tan(a), qa = 1.0f + T * T, qb = 2.0f * T * R, qc = R * R - r * r;
    float disc = qb * qb - 4.0f * qa * qc;
    if (disc <= 0.0f) return kPi;
    return std::acos(std::clamp((-qb + std::sqrt(disc)) / (2.0f * qa) / r, -1.0f, 1.0f));
}

} // namespace

void OLight::BuildConeMesh(Interval& valid, float distance, TimeValue t, Mesh& mesh, float angle) {
    valid = FOREVER;
    EmptyMesh(mesh);
    float h = angle * DegToRad(1.0f) * 0.5f;
    Emitter e;
    int capFlag = 0;
    switch (GetLightType(t, valid)) {
    case light_directional: // the focus values are beam radii
        h = 0.0f;
        e.circular = true;
        capFlag = grid_first_row;
        e.sx = e.sy = angle;
        break;
    case light_rect_area:
        e.sx = GetXScale(t, valid) * 0.5f;
        e.sy = GetYScale(t, valid) * 0.5f;
        break;
    case light_disc_area:
    case light_sphere:
        e.circular = true;
        e.sx = e.sy = GetXScale(t, valid) * 0.5f;
        break;
    default: // a point emitter
        break;
    }
    float c = std::cos(h), s = std::sin(h);
    if (e.sx + e.sy > 0.0f && !e.circular) AddStraightSides(mesh, e, distance, c, s);
    if (h > 0.0f || e.circular) AddArcs(mesh, e, distance, c, s, capFlag);
    FinishViewMesh(mesh);
}

void OLight::BuildRangeMesh(Interval& valid, TimeValue t, Mesh& mesh, float radius, float halfAngle) {
    valid = FOREVER;
    EmptyMesh(mesh);
    Emitter e;
    float r = radius, a = halfAngle;
    int type = GetLightType(t, valid);
    switch (type) {
    case light_directional: // only the beam's disc at the range
        a = 0.0f;
        e.circular = true;
        e.sx = e.sy = GetFocusFalloff(t, valid);
        AddFlatCap(mesh, e, r);
        break;
    case light_rect_area:
        a = std::min(a, kHalfPi);
        e.sx = GetXScale(t, valid) * 0.5f;
        e.sy = GetYScale(t, valid) * 0.5f;
        AddFlatRectangle(mesh, e, r);
        break;
    case light_disc_area:
        a = std::min(a, kHalfPi);
        e.circular = true;
        e.sx = e.sy = GetXScale(t, valid) * 0.5f;
        AddFlatCap(mesh, e, r);
        break;
    case light_sphere: {
        float R = GetXScale(t, valid) * 0.5f;
        r += R;
        a = SphereRangeOpening(a, R, r);
        break;
    }
    default:
        break;
    }
    if (a > 0.0f) {
        int m = RangeRows(a);
        int rowFlags = (a > kHalfPi ? grid_middle_row : 0) | (a < kPi ? grid_last_row : 0);
        if (type == light_rect_area)
            AddStraightStrips(mesh, e, r, a, m, rowFlags);
        else
            rowFlags |= grid_first_column | grid_last_column;
        AddQuarters(mesh, e, r, a, m, rowFlags);
    }
    FinishViewMesh(mesh);
}
