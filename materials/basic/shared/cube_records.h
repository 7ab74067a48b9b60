// Per-node cube records: a material that shows reflections or refractions in the host's own
// renderers keeps, for each list it needs, one automatic cube environment per scene node, and
// renders every record again at each material-editor build. The faces are allocated, rendered and
// sampled with the shared cube machinery (cubemap.h). The records belong to the material: the
// builder hands a new list head back through the material's CubeMapRecordOwner.
#pragma once

#include "host/color.h"
#include "materials/basic/shared/cubemap.h"

class ShadeContext;

struct CubeMapRecord {
    Bitmap* faces[kCubeFaceCount] = {}; // NULL until allocated
    int faceSize = 0;
    CubeMapRecord* next = nullptr; // the next record of the same list
    int nodeId = 0;                // the node render id of the object the record shows

    CubeMapRecord() = default;
    CubeMapRecord(const CubeMapRecord&) = delete;
    CubeMapRecord& operator=(const CubeMapRecord&) = delete;
    ~CubeMapRecord() { FreeFaces(); }

    // The six faces of size x size: 1 only when all six exist.
    int Allocate(int size);
    void FreeFaces();
};

// A material that keeps record lists: it is handed the new head of its list of that kind (any
// kind it does not keep is ignored).
class CubeMapRecordOwner {
public:
    virtual void SetCubeMapRecord(CubeMapRecord* record, int kind) = 0;

protected:
    ~CubeMapRecordOwner() = default;
};

// The first record of the list with that node id, or NULL.
CubeMapRecord* FindCubeMapRecord(int nodeId, CubeMapRecord* head);
const CubeMapRecord* FindCubeMapRecord(int nodeId, const CubeMapRecord* head);

// Makes or finds the record of the node being prepared in the owner's list of that kind and
// renders its six faces. Answers 1 without building in a material-editor render without an
// environment map, and when the faces cannot be made; 0 when a face render fails (the record then
// keeps no faces).
int RenderCubeFaces(TimeValue t, RenderMapsContext& rmc, CubeMapRecord* head, int kind,
                    CubeMapRecordOwner& owner);

// The colour of the context's node's cube along the context's view, alpha included: grey 0.2 in
// a material-editor render without an environment map, opaque black for a node without record.
AColor LookupCubeMap(ShadeContext& sc, const CubeMapRecord* head);
// The same colour without alpha, written to out; answers &out.
Color* LookupCubeMap(Color& out, ShadeContext& sc, const CubeMapRecord* head);

// Deletes every record of the list with its faces; the head becomes NULL.
void FreeCubeMapRecords(CubeMapRecord*& head);
