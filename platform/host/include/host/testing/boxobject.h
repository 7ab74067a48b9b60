// Test control: a box primitive that turns into a triangle mesh, as the host's own geometry does;
// width along x, length along y, height along z, its base centred on the origin.
#pragma once

#include "host/triobj.h"

class TestBoxObject : public Object {
public:
    TestBoxObject(float width, float length, float height) : size(width, length, height) {}
    Class_ID ClassID() override { return Class_ID(0x7e570030, 0x7e570030); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "TestBox"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    int CanConvertToType(Class_ID obtype) override { return obtype == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID obtype) override {
        if (!(obtype == triObjectClassID)) return nullptr;
        ++conversions;
        TriObject* tri = CreateNewTriObject();
        BuildMesh(tri->GetMesh());
        return tri;
    }

    // Eight corners and twelve faces, two to a side, wound outwards.
    void BuildMesh(Mesh& mesh) const {
        mesh.setNumVerts(8);
        mesh.setNumFaces(12);
        const float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z;
        for (int i = 0; i < 8; ++i)
            mesh.setVert(i, Point3(i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : 0.0f));
        static const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
        for (int q = 0; q < 6; ++q) {
            const int* v = quads[q];
            mesh.faces[size_t(2 * q)].setVerts(v[0], v[1], v[2]);
            mesh.faces[size_t(2 * q)].setEdgeVisFlags(1, 1, 0);
            mesh.faces[size_t(2 * q + 1)].setVerts(v[2], v[3], v[0]);
            mesh.faces[size_t(2 * q + 1)].setEdgeVisFlags(1, 1, 0);
            mesh.faces[size_t(2 * q)].setSmGroup(1u << q);
            mesh.faces[size_t(2 * q + 1)].setSmGroup(1u << q);
        }
    }

    Point3 size;
    int conversions = 0;
};
