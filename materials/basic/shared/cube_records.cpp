/*
 * Builds and samples cube environments kept in a linked list with one record per scene node.
 * RenderCubeFaces finds or adds the record for the node being prepared and fills its faces;
 * LookupCubeMap later finds it by the shading context's node id. Both first apply the same editor
 * test, so a cube that was not built there is not looked up either.
 */
#include "materials/basic/shared/cube_records.h"

#include "host/shadectx.h"

namespace {

// The editor's own preview scene has nothing to reflect without an environment map.
bool EditorWithoutEnvironment(const RenderGlobalContext* g) { return g && g->inMtlEdit && !g->envMap; }

} // namespace

int CubeMapRecord::Allocate(int size) {
    // Stored before the outcome is known, so a non-zero size does not prove that the faces exist.
    faceSize = size;
    return AllocateCubeFaces(faces, size);
}

void CubeMapRecord::FreeFaces() { FreeCubeFaces(faces); }

const CubeMapRecord* FindCubeMapRecord(int nodeId, const CubeMapRecord* head) {
    for (const CubeMapRecord* r = head; r; r = r->next)
        if (r->nodeId == nodeId) return r;
    return nullptr;
}

CubeMapRecord* FindCubeMapRecord(int nodeId, CubeMapRecord* head) {
    // The cast on head selects the const overload; without it this function would call itself
    // endlessly.
    return const_cast<CubeMapRecord*>(FindCubeMapRecord(nodeId, static_cast<const CubeMapRecord*>(head)));
}

int RenderCubeFaces(TimeValue t, RenderMapsContext& rmc, CubeMapRecord* head, int kind,
                    CubeMapRecordOwner& owner) {
    if (EditorWithoutEnvironment(rmc.GetGlobalContext())) return 1;
    CubeViews views = PrepareCubeViews(t, rmc, kCubeFaceSize);
    CubeMapRecord* record = FindCubeMapRecord(rmc.NodeRenderID(), head);
    if (!record) {
        record = new CubeMapRecord;
        record->next = head;
        record->nodeId = rmc.NodeRenderID();
        // The owner takes the new head before the faces are made, so the record is not lost if
        // allocation or rendering fails, and the next build finds it again.
        owner.SetCubeMapRecord(record, kind);
    }
    // The shared allocation answers success only for a whole set of faces, so no face is ever
    // rendered into a missing bitmap.
    if (!record->Allocate(kCubeFaceSize)) return 1;
    if (!RenderCubeViews(rmc, views, record->faces)) {
        record->FreeFaces();
        return 0;
    }
    return 1;
}

AColor LookupCubeMap(ShadeContext& sc, const CubeMapRecord* head) {
    if (EditorWithoutEnvironment(sc.globContext))
        return AColor(kCubeEditorGrey, kCubeEditorGrey, kCubeEditorGrey, 1.0f);
    const CubeMapRecord* record = FindCubeMapRecord(sc.NodeID(), head);
    if (!record) return AColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The view is turned into world space for sampling. The 16-bit channels are then scaled so
    // that 65535 becomes 1.
    BMM_Color_64 p = SampleCubeMap(record->faces, sc.VectorTo(sc.V(), REF_WORLD));
    return AColor(float(p.r) / 65535.0f, float(p.g) / 65535.0f, float(p.b) / 65535.0f, float(p.a) / 65535.0f);
}

Color* LookupCubeMap(Color& out, ShadeContext& sc, const CubeMapRecord* head) {
    AColor c = LookupCubeMap(sc, head);
    out = Color(c.r, c.g, c.b);
    return &out;
}

void FreeCubeMapRecords(CubeMapRecord*& head) {
    while (head) {
        // The link is read before the delete, which also frees the record's faces.
        CubeMapRecord* next = head->next;
        delete head;
        head = next;
    }
}
