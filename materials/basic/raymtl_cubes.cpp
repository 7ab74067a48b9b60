// The material's cube records: the reflection and refraction lists built for material-editor
// renders, each list head handed back by the shared builder.
#include "materials/basic/shared/cube_records.h"
#include "host/shadectx.h"
#include "raymtl.h"

namespace {

// The shared builder hands the new head of a list to its owner; the material keeps it as list
// `kind`.
class RayMtlLists : public CubeMapRecordOwner {
public:
    explicit RayMtlLists(RayMtl& mtl) : mtl_(mtl) {}
    void SetCubeMapRecord(CubeMapRecord* record, int kind) override { mtl_.SetCubeMapList(record, kind); }

private:
    RayMtl& mtl_;
};

} // namespace

void RayMtl::SetCubeMapList(CubeMapRecord* head, int which) {
    if (which == 0 || which == 1) cubeLists[which] = head;
}

int RayMtl::BuildMaps(TimeValue t, RenderMapsContext& rmc) {
    RenderGlobalContext* g = rmc.GetGlobalContext();
    if (!g || !g->inMtlEdit) return 1;
    RayMtlLists lists(*this);
    // A failed reflection build is a failure too; the refraction build is then skipped.
    if (!RenderCubeFaces(t, rmc, cubeLists[kReflectionCubes], kReflectionCubes, lists)) return 0;
    return RenderCubeFaces(t, rmc, cubeLists[kRefractionCubes], kRefractionCubes, lists);
}
