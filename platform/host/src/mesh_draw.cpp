// Meshes in the viewports: drawing and picking through a graphics window's primitives.
#include "host/gfx.h"
#include "host/mesh.h"

namespace {

bool FaceInRange(const Face& face, size_t numVerts) {
    return face.verts[0] < numVerts && face.verts[1] < numVerts && face.verts[2] < numVerts;
}

// Every visible edge once: from the edge list when there is one, else from the faces.
template <class Draw> bool ForVisibleEdges(Mesh& mesh, Draw draw) {
    size_t numVerts = mesh.verts.size();
    if (mesh.NumEdges() > 0) {
        for (int i = 0; i < mesh.NumEdges(); ++i) {
            const MeshEdge& edge = mesh.GetEdge(i);
            if (!edge.visible || edge.verts[0] >= numVerts || edge.verts[1] >= numVerts) continue;
            Point3 pts[2] = {mesh.verts[edge.verts[0]], mesh.verts[edge.verts[1]]};
            if (!draw(pts)) return false;
        }
        return true;
    }
    for (const Face& face : mesh.faces) {
        if (!FaceInRange(face, numVerts)) continue;
        for (int e = 0; e < 3; ++e) {
            if (!face.getEdgeVis(e)) continue;
            Point3 pts[2] = {mesh.verts[face.verts[e]], mesh.verts[face.verts[(e + 1) % 3]]};
            if (!draw(pts)) return false;
        }
    }
    return true;
}

template <class Draw> void ForFaces(Mesh& mesh, Draw draw) {
    for (const Face& face : mesh.faces) {
        if (!FaceInRange(face, mesh.verts.size())) continue;
        Point3 pts[3] = {mesh.verts[face.verts[0]], mesh.verts[face.verts[1]], mesh.verts[face.verts[2]]};
        if (!draw(pts)) return;
    }
}

} // namespace

void Mesh::render(GraphicsWindow* gw, Material* ma, RECT* /*rp*/, int /*compFlags*/, int /*numMat*/) {
    // The stand-in's windows draw the whole window each time; the damage rectangle and the parts
    // only save work in a real viewport.
    if (!gw) return;
    if (gw->getRndLimits() & GW_WIREFRAME) {
        gw->startSegments();
        ForVisibleEdges(*this, [&](Point3* pts) {
            gw->segment(pts, 1);
            return true;
        });
        gw->endSegments();
        return;
    }
    if (ma && ma != gw->getMaterial()) gw->setMaterial(*ma);
    gw->startTriangles();
    ForFaces(*this, [&](Point3* pts) {
        gw->triangle(pts, nullptr);
        return true;
    });
    gw->endTriangles();
}

BOOL Mesh::select(GraphicsWindow* gw, Material* ma, HitRegion* hr, int abortOnHit, int /*numMat*/) {
    if (!gw || !hr) return FALSE;
    // A window pick knows only at the end whether everything lay inside.
    if (hr->type == HITTYPE_BOX && !hr->crossing) abortOnHit = FALSE;
    gw->setHitRegion(hr);
    gw->clearHitCode();
    if (gw->getRndLimits() & GW_WIREFRAME) {
        gw->startSegments();
        ForVisibleEdges(*this, [&](Point3* pts) {
            gw->segment(pts, 1);
            return !(abortOnHit && gw->checkHitCode());
        });
        gw->endSegments();
    } else {
        if (ma && ma != gw->getMaterial()) gw->setMaterial(*ma);
        gw->startTriangles();
        ForFaces(*this, [&](Point3* pts) {
            gw->triangle(pts, nullptr);
            return !(abortOnHit && gw->checkHitCode());
        });
        gw->endTriangles();
    }
    return gw->checkHitCode();
}
