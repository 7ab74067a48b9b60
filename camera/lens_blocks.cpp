// The descriptors of the four lens plug-ins and the blocks of the three that have one. The block
// descriptors name the class descriptors, so those are defined first, in this file.
#include "lens_plugins.h"
#include "resource.h"
#include "support/module.h"

namespace {

// A plain host descriptor of a lens class: super class LENS_CLASS_ID, category kLensCategory.
template <class Lens> class LensClassDesc : public ClassDesc2 {
public:
    LensClassDesc(int isPublic, int nameId, const char* internalName, Class_ID id)
        : isPublic(isPublic), nameId(nameId), internalName(internalName), id(id) {}
    int IsPublic() override { return isPublic; }
    void* Create(BOOL) override { return static_cast<Animatable*>(new Lens); }
    const char* ClassName() override {
        const char* s = GetString(nameId);
        return s ? s : "";
    }
    SClass_ID SuperClassID() override { return LENS_CLASS_ID; }
    Class_ID ClassID() override { return id; }
    const char* Category() override { return kLensCategory; }
    const char* InternalName() override { return internalName; }
    HINSTANCE HInstance() override { return hInstance; }

private:
    int isPublic;
    int nameId;
    const char* internalName;
    Class_ID id;
};

LensClassDesc<MaxSphereLens> sphereLensDesc(TRUE, IDS_SPHERICAL, "ostrel_sphere_lens", SPHERE_LENS_CLASS_ID);
LensClassDesc<MaxCylinLens> cylinLensDesc(FALSE, IDS_CYLINDRICAL, "ostrel_cylin_lens", CYLIN_LENS_CLASS_ID);
LensClassDesc<MaxPanoLens> panoLensDesc(TRUE, IDS_PANORAMA, "ostrel_panorama_lens", PANO_LENS_CLASS_ID);
LensClassDesc<MaxEnvMapperLens> envMapperLensDesc(TRUE, IDS_ENV_MAPPER, "ostrel_env_mapper_lens",
                                                  ENV_MAPPER_LENS_CLASS_ID);

} // namespace

ClassDesc2* GetSphereLensDesc() { return &sphereLensDesc; }
ClassDesc2* GetCylinLensDesc() { return &cylinLensDesc; }
ClassDesc2* GetPanoLensDesc() { return &panoLensDesc; }
ClassDesc2* GetEnvMapperLensDesc() { return &envMapperLensDesc; }

// clang-format off
static ParamBlockDesc2 sphereParams(
    lens_params, "sl_params", IDS_SPHERE_LENS_PARAMS, &sphereLensDesc, P_AUTO_CONSTRUCT, LENS_PBLOCK_REF,
    // id                internal name          type        flags         local name
    al_aspect,           "sl_aspect",           TYPE_FLOAT, P_ANIMATABLE, IDS_SL_ASPECT,
        p_default, 1.0f, p_range, 0.001f, 1000.0f, p_end,
    al_lock_aspect_on,   "sl_lock_aspect_on",   TYPE_BOOL,  0,            IDS_LOCK_TO_IMAGE_ASPECT,
        p_default, FALSE, p_end,
    al_crop_on,          "crop_circle_on",      TYPE_BOOL,  0,            IDS_USE_CIRCULAR_CROPPING,
        p_default, FALSE, p_end,
    p_end);

static ParamBlockDesc2 panoParams(
    lens_params, "pl_params", IDS_PANO_LENS_PARAMS, &panoLensDesc, P_AUTO_CONSTRUCT, LENS_PBLOCK_REF,
    // id                internal name          type        flags         local name
    al_aspect,           "pl_aspect",           TYPE_FLOAT, P_ANIMATABLE, IDS_PL_ASPECT,
        p_default, 2.0f, p_range, 0.001f, 1000.0f, p_end,
    al_lock_aspect_on,   "pl_lock_aspect_on",   TYPE_BOOL,  0,            IDS_LOCK_TO_IMAGE_ASPECT,
        p_default, FALSE, p_end,
    al_crop_on,          "crop_on",             TYPE_BOOL,  0,            IDS_CROP_ON,
        p_default, TRUE, p_end,
    p_end);

static ParamBlockDesc2 envMapperParams(
    lens_params, "eml_params", IDS_ENV_MAPPER_LENS_PARAMS, &envMapperLensDesc, P_AUTO_CONSTRUCT, LENS_PBLOCK_REF,
    // id                internal name          type        flags         local name
    eml_map_type,        "eml_map_type",        TYPE_INT,   0,            IDS_MAP_TYPE,
        p_default, 0, p_range, 0, 2, p_end,
    p_end);
// clang-format on
