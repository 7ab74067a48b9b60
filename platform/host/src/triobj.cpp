// The triangle-mesh object and the world state of nodes.
#include "host/node.h"
#include "host/triobj.h"

// Copies and converts mesh objects and evaluates a node's object.
TriObject::~TriObject() = default;

RefTargetHandle TriObject::Clone(RemapDir& remap) {
    TriObject* copy = CreateNewTriObject();
    copy->mesh = mesh;
    BaseClone(this, copy, remap);
    return copy;
}

// Builds no new object: the answer is this object itself or nullptr.
Object* TriObject::ConvertToType(TimeValue, Class_ID obtype) {
    return obtype == triObjectClassID ? this : nullptr;
}

TriObject* CreateNewTriObject() { return new TriObject; }

ObjectState INode::EvalWorldState(TimeValue t) {
    Object* object = GetObjectRef();
    // A node without an object yields a default-constructed state.
    return object ? object->Eval(t) : ObjectState();
}
