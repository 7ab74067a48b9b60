// The clone of a shader: a new object of its class takes a clone of each of the original's
// references (its blocks and maps) through the remap directory, then the host's BaseClone.
#pragma once

#include "support/oshaderbase.h"

// Each reference i of copy becomes remap's clone of from's reference i (none where from has
// none), then BaseClone; answers copy.
inline RefTargetHandle CloneShaderReferences(OMaxShaderBase* from, OMaxShaderBase* copy, RemapDir& remap) {
    for (int i = 0; i < from->NumRefs(); ++i) {
        RefTargetHandle ref = from->GetReference(i);
        copy->ReplaceReference(i, ref ? remap.CloneRef(ref) : nullptr);
    }
    from->BaseClone(from, copy, remap);
    return copy;
}
