// TriObject: the host's triangle-mesh object, into which objects that can (Object::CanConvertToType
// with triObjectClassID) turn their state. A conversion answers the object itself when it already
// is a TriObject; otherwise a new TriObject that belongs to the caller, who deletes it (DeleteMe)
// when done.
#pragma once

#include "host/mesh.h"
#include "host/object.h"
#include "host/targetobj.h"

constexpr Class_ID triObjectClassID(0x0009, 0);

class HOSTAPI TriObject : public Object {
public:
    ~TriObject() override;
    Class_ID ClassID() override { return triObjectClassID; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "Editable Mesh"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    int CanConvertToType(Class_ID obtype) override { return obtype == triObjectClassID; }
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;

    Mesh& GetMesh() { return mesh; }
    Mesh mesh;
};

// A new, empty triangle-mesh object.
HOSTAPI TriObject* CreateNewTriObject();
