// The mesh the host's mesh tests draw, pick and measure: two triangles of the square
// (0, 0)-(side, side) in z = 0, wound counter-clockwise seen from +Z (facing +Z), sharing the
// diagonal 0-2, which is hidden in both; the second face is in smoothing group 2.
#pragma once

#include "host/mesh.h"

inline Mesh SquareMesh(float side = 1.0f) {
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    m.setVert(1, Point3(side, 0.0f, 0.0f));
    m.setVert(2, Point3(side, side, 0.0f));
    m.setVert(3, Point3(0.0f, side, 0.0f));
    m.setNumFaces(2);
    m.faces[0].setVerts(0, 1, 2);
    m.faces[0].setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_INVIS);
    m.faces[1].setVerts(0, 2, 3);
    m.faces[1].setEdgeVisFlags(EDGE_INVIS, EDGE_VIS, EDGE_VIS);
    m.faces[1].setSmGroup(2);
    return m;
}
