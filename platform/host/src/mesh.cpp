// Triangle meshes: sizes, map channels, normals, the edge list and the bounding box.
#include "host/mesh.h"

#include <map>
#include <utility>

namespace {

// Sizes a mesh's arrays and derives normals, edges and bounds from them. Faces index into verts,
// and each supported map channel keeps one texture face per mesh face. The derived data is a
// snapshot: buildNormals, EnableEdgeList and buildBoundingBox must run again after the geometry
// changes. Accessors answer a bad index or channel with zero, null or an empty value.
template <class T> BOOL Resize(std::vector<T>& items, int n, BOOL keep) {
    if (n < 0) return FALSE;
    // Clearing first makes the resize value-initialize every item; with keep, items below n
    // survive and only added ones are new.
    if (!keep) items.clear();
    items.resize(size_t(n));
    return TRUE;
}

} // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

BOOL Mesh::setNumVerts(int n, BOOL keep) { return Resize(verts, n, keep); }

BOOL Mesh::setNumFaces(int n, BOOL keep) {
    if (!Resize(faces, n, keep)) return FALSE;
    for (MapChannel& m : maps)
        if (m.support) Resize(m.tfaces, n, keep);
    return TRUE;
}

void Mesh::setNumMaps(int n, BOOL keep) { Resize(maps, n, keep); }

void Mesh::setMapSupport(int channel, BOOL support) {
    if (!ValidChannel(channel)) return;
    MapChannel& m = maps[size_t(channel)];
    m.support = support;
    if (support) {
        // Texture faces must match the mesh faces in number; setNumFaces keeps them so afterwards.
        // Map vertices are sized separately through setNumMapVerts.
        m.tfaces.resize(faces.size());
    } else {
        m.tfaces.clear();
        m.tverts.clear();
    }
}

BOOL Mesh::mapSupport(int channel) const { return ValidChannel(channel) && maps[size_t(channel)].support; }

void Mesh::setNumMapVerts(int channel, int n, BOOL keep) {
    if (mapSupport(channel)) Resize(maps[size_t(channel)].tverts, n, keep);
}

int Mesh::getNumMapVerts(int channel) const {
    return mapSupport(channel) ? int(maps[size_t(channel)].tverts.size()) : 0;
}

void Mesh::setMapVert(int channel, int i, const UVVert& p) {
    // An unsupported channel counts zero map vertices, so this one range test also rejects bad
    // channels.
    if (i >= 0 && i < getNumMapVerts(channel)) maps[size_t(channel)].tverts[size_t(i)] = p;
}

UVVert Mesh::getMapVert(int channel, int i) const {
    return i >= 0 && i < getNumMapVerts(channel) ? maps[size_t(channel)].tverts[size_t(i)] : UVVert();
}

// The pointer reaches into the channel's vector, so resizing the faces or dropping map support can
// invalidate it.
TVFace* Mesh::mapFaces(int channel) {
    return mapSupport(channel) && !maps[size_t(channel)].tfaces.empty() ? maps[size_t(channel)].tfaces.data()
                                                                        : nullptr;
}

int Mesh::getNumMapFaces(int channel) const {
    return mapSupport(channel) ? int(maps[size_t(channel)].tfaces.size()) : 0;
}

void Mesh::buildNormals() {
    faceNormals.assign(faces.size(), Point3(0.0f, 0.0f, 0.0f));
    vertNormals.assign(verts.size(), Point3(0.0f, 0.0f, 0.0f));
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        // A face with a vertex out of range keeps its zero normal and adds nothing to the
        // vertices, so the index stays aligned with faces.
        if (face.verts[0] >= verts.size() || face.verts[1] >= verts.size() || face.verts[2] >= verts.size())
            continue;
        const Point3& a = verts[face.verts[0]];
        const Point3& b = verts[face.verts[1]];
        const Point3& c = verts[face.verts[2]];
        // Counterclockwise corners face the viewer: (0,0,0), (1,0,0), (1,1,0) give (1,0,0) ^
        // (0,1,0) = (0,0,1). A face without area gives zero length and must not be normalized.
        Point3 n = (b - a) ^ (c - b);
        if (n.Length() > 0.0f) n = Normalize(n);
        faceNormals[f] = n;
        // Unit normals are summed, so a large face weighs no more than a small one. The sum is
        // normalized below; a vertex without faces stays zero.
        for (DWORD v : face.verts)
            vertNormals[v] += n;
    }
    for (Point3& n : vertNormals)
        if (n.Length() > 0.0f) n = Normalize(n);
}

Point3 Mesh::getFaceNormal(int face) const {
    return face >= 0 && size_t(face) < faceNormals.size() ? faceNormals[size_t(face)]
                                                          : Point3(0.0f, 0.0f, 0.0f);
}

Point3 Mesh::getNormal(int vert) const {
    return vert >= 0 && size_t(vert) < vertNormals.size() ? vertNormals[size_t(vert)]
                                                          : Point3(0.0f, 0.0f, 0.0f);
}

void Mesh::EnableEdgeList(int on) {
    edges.clear();
    if (!on) return;
    std::map<std::pair<DWORD, DWORD>, size_t> found;
    for (const Face& face : faces) {
        for (int e = 0; e < 3; ++e) {
            DWORD a = face.verts[e], b = face.verts[(e + 1) % 3];
            // Ordering the ends lets neighbouring faces share an edge: faces 0,1,2 and 2,1,3 both
            // yield the key (1,2), giving five edges instead of six.
            std::pair<DWORD, DWORD> key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
            BOOL visible = face.getEdgeVis(e);
            auto it = found.find(key);
            if (it == found.end()) {
                found[key] = edges.size();
                edges.push_back({{key.first, key.second}, visible});
            } else if (visible) {
                // One face showing the shared edge is enough to make it visible, whichever face
                // came first.
                edges[it->second].visible = TRUE;
            }
        }
    }
}

void Mesh::buildBoundingBox() {
    bdgBox.Init();
    for (const Point3& p : verts)
        bdgBox += p;
}
