// The lens plug-ins: references, sub-anims, clones and the updates that pull their settings into
// their projections.
#include "lens_plugins.h"

#include "resource.h"
#include "support/module.h"

template <class Projection, class Self>
void DialogLens<Projection, Self>::SetReference(int i, RefTargetHandle target) {
    if (i != LENS_PBLOCK_REF) return;
    auto* block = dynamic_cast<IParamBlock2*>(target);
    // The dialog shows the block: it goes with it.
    if (!block) dialog.Close();
    // The dialog holds a reference to this pointer, so an open one works on the new block from
    // here on.
    pblock = block;
}

template <class Projection, class Self> TSTR DialogLens<Projection, Self>::SubAnimName(int i) {
    const char* name = i == 0 ? GetString(subAnimName) : nullptr;
    return TSTR(name ? name : "");
}

template <class Projection, class Self>
IParamBlock2* DialogLens<Projection, Self>::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

template <class Projection, class Self> RefTargetHandle DialogLens<Projection, Self>::Clone(RemapDir& remap) {
    auto* copy = new Self;
    // The constructor has already given the copy a block of its own; the clone takes its place
    // through the reference system. The projection is not copied here: the copy's Update pulls the
    // settings in.
    copy->ReplaceReference(LENS_PBLOCK_REF, remap.CloneRef(pblock));
    this->BaseClone(this, copy, remap);
    return copy;
}

template <class Projection, class Self>
void AngularLens<Projection, Self>::Update(TimeValue t, Interval& valid) {
    // Each read narrows this from FOREVER to the span over which its value holds. It is kept apart
    // from the caller's interval, which may be narrower already, so that validity records this
    // lens's own reads only.
    Interval read = FOREVER;
    if (IParamBlock2* pb = this->pblock) {
        float aspect = 1.0f;
        int lock = 0, crop = 0;
        pb->GetValue(al_aspect, t, aspect, read);
        pb->GetValue(al_lock_aspect_on, t, lock, read);
        pb->GetValue(al_crop_on, t, crop, read);
        this->projection.SetLensAspect(aspect);
        this->projection.SetLockAspectON(lock);
        this->projection.SetCropON(crop);
    }
    // Without a camera the projection keeps the FOV it had.
    if (this->camera) this->projection.SetFOV(this->camera->GetFOV(t, read));
    this->validity = read;
    valid &= read;
}

// The member templates are defined in this file, so other files can link only to what is
// instantiated here; a new dialog lens needs its own lines.
template class DialogLens<SphereProjectionLens, MaxSphereLens>;
template class DialogLens<PanoProjectionLens, MaxPanoLens>;
template class DialogLens<EnvMapperProjectionLens, MaxEnvMapperLens>;
template class AngularLens<SphereProjectionLens, MaxSphereLens>;
template class AngularLens<PanoProjectionLens, MaxPanoLens>;

MaxSphereLens::MaxSphereLens() : AngularLens(sphereDialogClass, IDS_SPHERE_LENS_PARAMS) {
    // Called here and not in a base constructor, where virtual calls would not yet reach this
    // class.
    GetSphereLensDesc()->MakeAutoParamBlocks(this);
}

MaxPanoLens::MaxPanoLens() : AngularLens(panoDialogClass, IDS_PANO_LENS_PARAMS) {
    GetPanoLensDesc()->MakeAutoParamBlocks(this);
}

MaxEnvMapperLens::MaxEnvMapperLens() : DialogLens(envMapperDialogClass, IDS_ENV_MAPPER_LENS_PARAMS) {
    GetEnvMapperLensDesc()->MakeAutoParamBlocks(this);
}

void MaxEnvMapperLens::Update(TimeValue t, Interval& valid) {
    Interval read = FOREVER;
    int mapType = ENVMAP_SPHERICAL;
    // The projection's map type is set only when the read succeeds.
    if (pblock && pblock->GetValue(eml_map_type, t, mapType, read)) projection.SetMapType(mapType);
    validity = read;
    valid &= read;
}

void MaxCylinLens::Update(TimeValue t, Interval& valid) {
    Interval read = FOREVER;
    // The camera's FOV is the only input, so it alone limits the validity.
    if (camera) projection.fov = camera->GetFOV(t, read);
    validity = read;
    valid &= read;
}

RefTargetHandle MaxCylinLens::Clone(RemapDir& remap) {
    auto* copy = new MaxCylinLens;
    BaseClone(this, copy, remap);
    return copy;
}
