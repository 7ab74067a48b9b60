// Mesh: a triangle mesh as the host's renderers and viewports take it. Vertices and faces; each
// face has three vertex indices, a smoothing group and a visibility flag per edge (edge i runs from
// vertex i to vertex (i + 1) mod 3). Map channels hold texture coordinates: a channel that is
// supported has its own vertices and one texture face per face.
//
// buildNormals makes a unit normal per face (the right-hand rule over its vertex order, so faces
// wound counter-clockwise seen from above face up) and one per vertex, the normalised sum of the
// normals of every face that uses the vertex. EnableEdgeList builds the list of the mesh's edges,
// each once, visible when any face that has it shows it. buildBoundingBox spans the vertices.
#pragma once

#include <vector>
#include "host/box3.h"
#include "host/hostapi.h"
#include "host/point.h"

class GraphicsWindow;
class Material;
struct HitRegion;

// Edge visibility bits of a face, by edge.
enum : DWORD { EDGE_A = 1, EDGE_B = 2, EDGE_C = 4, EDGE_ALL = 7 };
// The value of setEdgeVisFlags' arguments.
enum : int { EDGE_INVIS = 0, EDGE_VIS = 1 };

class Face {
public:
    DWORD verts[3] = {0, 0, 0};
    DWORD smGroup = 0;
    DWORD flags = 0; // edge visibility bits

    void setVerts(int a, int b, int c) {
        verts[0] = DWORD(a);
        verts[1] = DWORD(b);
        verts[2] = DWORD(c);
    }
    DWORD getVert(int i) const { return verts[i]; }
    void setSmGroup(DWORD group) { smGroup = group; }
    DWORD getSmGroup() const { return smGroup; }
    // EDGE_VIS or EDGE_INVIS for each edge.
    void setEdgeVisFlags(int a, int b, int c) {
        flags = (a ? DWORD(EDGE_A) : 0u) | (b ? DWORD(EDGE_B) : 0u) | (c ? DWORD(EDGE_C) : 0u);
    }
    int getEdgeVis(int edge) const { return (flags >> edge) & 1; }
};

// A face of a map channel: three indices into the channel's vertices.
class TVFace {
public:
    DWORD tverts[3] = {0, 0, 0};
    void setTVerts(int a, int b, int c) {
        tverts[0] = DWORD(a);
        tverts[1] = DWORD(b);
        tverts[2] = DWORD(c);
    }
    DWORD getTVert(int i) const { return tverts[i]; }
};

typedef Point3 UVVert;

// One edge of the edge list: its two vertices (the lower index first) and its visibility.
struct MeshEdge {
    DWORD verts[2];
    BOOL visible;
};

class HOSTAPI Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    // Sizes keep the first entries (with keep) or clear every entry; TRUE on success.
    BOOL setNumVerts(int n, BOOL keep = FALSE);
    int getNumVerts() const { return int(verts.size()); }
    void setVert(int i, const Point3& p) { verts[size_t(i)] = p; }
    Point3& getVert(int i) { return verts[size_t(i)]; }
    BOOL setNumFaces(int n, BOOL keep = FALSE);
    int getNumFaces() const { return int(faces.size()); }

    // Map channels 0 to n - 1; a new channel is not supported.
    void setNumMaps(int n, BOOL keep = FALSE);
    int getNumMaps() const { return int(maps.size()); }
    // A supported channel gets one texture face per face; an unsupported one holds nothing.
    // Channels outside 0 .. getNumMaps() - 1 are ignored.
    void setMapSupport(int channel, BOOL support = TRUE);
    BOOL mapSupport(int channel) const;
    void setNumMapVerts(int channel, int n, BOOL keep = FALSE);
    int getNumMapVerts(int channel) const;
    void setMapVert(int channel, int i, const UVVert& p);
    UVVert getMapVert(int channel, int i) const;
    // The texture faces of a supported channel, else nullptr.
    TVFace* mapFaces(int channel);
    int getNumMapFaces(int channel) const;

    void buildNormals();
    Point3 getFaceNormal(int face) const;
    Point3 getNormal(int vert) const;
    // With on, builds the edge list; without, drops it.
    void EnableEdgeList(int on);
    int NumEdges() const { return int(edges.size()); }
    const MeshEdge& GetEdge(int i) const { return edges[size_t(i)]; }
    void buildBoundingBox();
    Box3 getBoundingBox() const { return bdgBox; }

    // Draws the mesh into the window (host/gfx.h) in its render limits: in wireframe the visible
    // edges as segments in the line colour, otherwise the faces shaded with the material. rp,
    // when given, is the part of the window that needs drawing; compFlags the parts to draw
    // (COMP_ALL).
    void render(GraphicsWindow* gw, Material* ma, RECT* rp, int compFlags, int numMat = 1);
    // Picks the mesh with the region: in wireframe limits its visible edges, otherwise its faces;
    // with abortOnHit it stops at the first hit. TRUE when anything was hit.
    BOOL select(GraphicsWindow* gw, Material* ma, HitRegion* hr, int abortOnHit = FALSE, int numMat = 1);

    std::vector<Point3> verts;
    std::vector<Face> faces;

private:
    struct MapChannel {
        BOOL support = FALSE;
        std::vector<UVVert> tverts;
        std::vector<TVFace> tfaces;
    };
    bool ValidChannel(int c) const { return c >= 0 && c < getNumMaps(); }

    std::vector<MapChannel> maps;
    std::vector<Point3> faceNormals;
    std::vector<Point3> vertNormals;
    std::vector<MeshEdge> edges;
    Box3 bdgBox;
};
