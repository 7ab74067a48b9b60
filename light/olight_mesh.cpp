// The emitting shapes of the area lights as meshes for the engine: rectangle, disc and sphere in
// the light's frame, emitting in its plane z = 0 (the rectangle and the disc face -Z), with the
// texture channels a projector map needs.
#include <cmath>
#include <vector>
#include "common/mathconst.h"
#include "host/bitarray.h"
#include "host/mesh.h"
#include "host/mtl.h"
#include "area_shapes.h"
#include "olight.h"

namespace {

constexpr int kDiscSegments = 120;
constexpr int kSphereRings = 14; // between the poles, at polar angles k pi / 15
constexpr int kSphereSegments = 14;
constexpr int kSphereBottom = kSphereRings * kSphereSegments; // vertex at (0, 0, -r)
constexpr int kSphereTop = kSphereBottom + 1;                 // vertex at (0, 0, r)
// Map channels a map may ask for.
constexpr int kMaxMapChannels = 100;

// A face: its corners, the visibility of its three edges and its smoothing group.
struct Tri {
    int corners[3];
    int visible[3];
    DWORD smGroup;
};

void SetFace(Face& face, const Tri& tri) {
    face.setVerts(tri.corners[0], tri.corners[1], tri.corners[2]);
    face.setEdgeVisFlags(tri.visible[0], tri.visible[1], tri.visible[2]);
    face.setSmGroup(tri.smGroup);
}

// Rim vertex i + 1 at angle i x 2 pi / 120 on a circle of radius r about (cx, cy).
Point3 RimPoint(int i, float cx, float cy, float r) {
    float a = float(i) * kTwoPi / float(kDiscSegments);
    return Point3(cx + r * std::cos(a), cy + r * std::sin(a), 0.0f);
}

// Face i joins the centre to rim vertices i + 1 and the next one, wound like the rectangle.
Tri DiscFace(int i) { return {{0, (i + 1) % kDiscSegments + 1, i + 1}, {1, 0, 0}, 1}; }

void BuildDisc(Mesh& mesh, float r) {
    mesh.setNumVerts(kDiscSegments + 1);
    mesh.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < kDiscSegments; ++i)
        mesh.setVert(i + 1, RimPoint(i, 0.0f, 0.0f, r));
    mesh.setNumFaces(kDiscSegments);
    for (int i = 0; i < kDiscSegments; ++i)
        SetFace(mesh.faces[size_t(i)], DiscFace(i));
}

// The projector map's coordinates on one channel: the rectangle's corners, or the disc's centre
// and rim on the unit square.
void FillChannel(Mesh& mesh, int channel, int type) {
    mesh.setMapSupport(channel);
    if (type == light_rect_area) {
        const UVVert corners[] = {
            {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
        mesh.setNumMapVerts(channel, 4);
        for (int i = 0; i < 4; ++i)
            mesh.setMapVert(channel, i, corners[i]);
    } else {
        mesh.setNumMapVerts(channel, kDiscSegments + 1);
        mesh.setMapVert(channel, 0, UVVert(0.5f, 0.5f, 0.0f));
        for (int i = 0; i < kDiscSegments; ++i)
            mesh.setMapVert(channel, i + 1, RimPoint(i, 0.5f, 0.5f, 0.5f));
    }
    // The texture faces follow the mesh's faces.
    TVFace* faces = mesh.mapFaces(channel);
    for (int f = 0; f < mesh.getNumFaces(); ++f)
        faces[f].setTVerts(int(mesh.faces[size_t(f)].verts[0]), int(mesh.faces[size_t(f)].verts[1]),
                           int(mesh.faces[size_t(f)].verts[2]));
}

// The channels the projector map requires, each with coordinates; the mesh holds channels up to
// the highest of them.
void AddMapChannels(Mesh& mesh, Texmap* map, int type) {
    BitArray required(kMaxMapChannels), bump(kMaxMapChannels);
    map->MappingsRequired(-1, required, bump);
    int highest = -1;
    for (int c = 0; c < kMaxMapChannels; ++c)
        if (required[c]) highest = c;
    if (highest < 0) return;
    mesh.setNumMaps(highest + 1);
    for (int c = 0; c <= highest; ++c)
        if (required[c]) FillChannel(mesh, c, type);
}

} // namespace

void BuildRectangleMesh(Mesh& mesh, float hx, float hy) {
    mesh.setNumVerts(4);
    mesh.setVert(0, Point3(-hx, -hy, 0.0f));
    mesh.setVert(1, Point3(hx, -hy, 0.0f));
    mesh.setVert(2, Point3(hx, hy, 0.0f));
    mesh.setVert(3, Point3(-hx, hy, 0.0f));
    mesh.setNumFaces(2);
    SetFace(mesh.faces[0], {{2, 1, 0}, {1, 1, 0}, 0});
    SetFace(mesh.faces[1], {{3, 2, 0}, {1, 0, 1}, 1});
}

void BuildSphereMesh(Mesh& mesh, float r) {
    mesh.setNumVerts(kSphereTop + 1);
    for (int k = 1; k <= kSphereRings; ++k) {
        float p = float(k) * kPi / float(kSphereRings + 1);
        for (int j = 0; j < kSphereSegments; ++j) {
            float a = float(j) * kTwoPi / float(kSphereSegments);
            mesh.setVert(
                (k - 1) * kSphereSegments + j,
                Point3(r * std::sin(p) * std::sin(a), r * std::sin(p) * std::cos(a), r * std::cos(p)));
        }
    }
    mesh.setVert(kSphereBottom, Point3(0.0f, 0.0f, -r));
    mesh.setVert(kSphereTop, Point3(0.0f, 0.0f, r));
    std::vector<Tri> tris;
    for (int band = 0; band < kSphereRings - 1; ++band) {
        int base = band * kSphereSegments;
        for (int j = 1; j <= kSphereSegments; ++j) {
            int n = j % kSphereSegments;
            tris.push_back(
                {{base + j - 1, base + kSphereSegments + n, base + j + kSphereSegments - 1}, {0, 1, 1}, 1});
            tris.push_back({{base + j - 1, base + n, base + kSphereSegments + n}, {1, 1, 0}, 1});
        }
    }
    int lastRing = (kSphereRings - 1) * kSphereSegments;
    for (int j = 1; j <= kSphereSegments; ++j) {
        int n = j % kSphereSegments;
        // The top cap winds outward like the rest; its edge to the pole stays the visible one.
        tris.push_back({{kSphereTop, n, j - 1}, {0, 0, 1}, 1});
        tris.push_back({{lastRing + j - 1, lastRing + n, kSphereBottom}, {0, 0, 1}, 1});
    }
    mesh.setNumFaces(int(tris.size()));
    for (size_t f = 0; f < tris.size(); ++f)
        SetFace(mesh.faces[f], tris[f]);
}

Mesh* OLight::GetRenderMesh(TimeValue t, Interval& valid, BOOL& needDelete) {
    needDelete = TRUE;
    int type = GetLightType(t);
    if (type != light_rect_area && type != light_disc_area && type != light_sphere) return nullptr;
    valid = FOREVER;
    float radius = GetXScale(t, valid) * 0.5f;
    auto* mesh = new Mesh;
    if (type == light_rect_area)
        BuildRectangleMesh(*mesh, radius, GetYScale(t, valid) * 0.5f);
    else if (type == light_disc_area)
        BuildDisc(*mesh, radius);
    else
        BuildSphereMesh(*mesh, radius);
    Interval projectorValid = FOREVER;
    Texmap* map = GetProjectorMap();
    if (type != light_sphere && map && GetProjectorOn(t, projectorValid)) AddMapChannels(*mesh, map, type);
    mesh->buildNormals();
    mesh->EnableEdgeList(1);
    mesh->buildBoundingBox();
    return mesh;
}
