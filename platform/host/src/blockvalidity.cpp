// The validity of an owner's parameter blocks, as a class descriptor answers it.
#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "paramkind.h"

using pb2::Kind;
using pb2::KindOf;

namespace {

// Reads one entry in its own kind, so that its controller and accessor narrow valid.
void NarrowByEntry(IParamBlock2* pb, ParamID id, int entry, TimeValue t, Interval& valid) {
    switch (KindOf(pb->GetParameterType(id))) {
    case Kind::Float: {
        float f = 0.0f;
        pb->GetValue(id, t, f, valid, entry);
        break;
    }
    case Kind::Int: {
        int i = 0;
        pb->GetValue(id, t, i, valid, entry);
        break;
    }
    case Kind::Vector: {
        Point3 p;
        pb->GetValue(id, t, p, valid, entry);
        break;
    }
    default: // texts and references are no values over time
        break;
    }
}

} // namespace

void ClassDesc2::GetValidity(ReferenceMaker* owner, TimeValue t, Interval& valid) {
    for (ParamBlockDesc2* d : pbDescs_) {
        IParamBlock2* pb = pb2::FindBlock(owner, d);
        if (!pb) continue;
        for (int i = 0; i < pb->NumParams(); ++i) {
            ParamID id = pb->IndextoID(i);
            int entries = IsTabType(pb->GetParameterType(id)) ? pb->Count(id) : 1;
            for (int e = 0; e < entries; ++e)
                NarrowByEntry(pb, id, e, t, valid);
        }
    }
}
