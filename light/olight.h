// OLight, the renderer's extended light: one host light class for omni, spot, directional and
// rectangle, disc and sphere area lights, with photometric data, projector maps, photon emission
// and a choice of shadow type. Its settings live in fourteen parameter blocks (olight_blocks.cpp);
// the engine reads them through IOsAreaLightObject. This header holds the class, its ids and
// the blocks' parameter ids.
#pragma once

#include "host/curvectl.h"
#include "host/hold.h"
#include "host/iparamb2.h"
#include "host/shadgen.h"
#include "host/tab.h"
#include "olight_display.h"
#include "support/osarealightobject.h"
#include "support/osexcludelist.h"
#include "support/qmclassdesc.h"

class LightPhotometryParserBase;
class IObjParam;

constexpr Class_ID OLIGHT_CLASS_ID(0x48ba6c7d, 0x4f404048);
// The host's own ray-traced shadow type, which the light does not offer.
constexpr Class_ID HOST_RAYTRACE_SHADOW_CLASS_ID(0x200, 0);

// Light types (the `type` parameter admits 0 to 4; 6 comes only from old scenes; there is no 5).
enum OLightType : int {
    light_omni = 0,
    light_spot = 1,
    light_directional = 2,
    light_rect_area = 3,
    light_disc_area = 4,
    light_sphere = 6,
};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum OLightBlockID : BlockID {
    blk_base_old = 0,
    blk_area = 1,
    blk_atten = 2,
    blk_focus = 3,
    blk_surfaces = 4,
    blk_indirect = 5,
    blk_shadow = 6,
    blk_global_photon = 7,
    blk_caustic_photon = 8,
    blk_display = 9,
    blk_common_photon = 10,
    blk_base = 11,
    blk_common_color = 12,
    blk_ies_color = 13,
    kNumLightBlocks = 14,
};

// Base_Params_Old: the general settings of older scenes.
enum BaseOldParam : ParamID {
    bo_type_old = 0,
    bo_enabled = 1,
    bo_cast_shadows = 2,
    bo_renderable = 3,
    bo_direct_illum = 4,
    bo_indirect_illum = 5,
    bo_target_on = 6,
    bo_target_distance = 7,
    bo_color = 8,
    bo_projector_map = 9,
    bo_projector_on = 10,
    bo_multiplier = 12,
    bo_exclude_lock = 13,
    bo_type = 14,
};
// Base_Params
enum BaseParam : ParamID {
    bp_enabled_on = 0,
    bp_cast_shadows_on = 1,
    bp_renderable_on = 2,
    bp_direct_illum_on = 3,
    bp_indirect_illum_on = 4,
    bp_target_on = 5,
    bp_target_distance = 6,
    bp_exclude_lock_on = 7,
    bp_type = 8,
    bp_photometric_on = 9,
};
// Common_Color_Params
enum ComColorParam : ParamID {
    cc_color = 0,
    cc_projector_map = 1,
    cc_projector_on = 2,
    cc_multiplier = 3,
    cc_projection_type = 4,
    cc_projector_area_amt = 5,
    cc_projector_area_on = 6,
    cc_projector_type_defaults = 7, // table: the last projection type of each light type
    cc_unused = 8,
};
// IES_Color_Params; 0 to 6 mirror Common_Color_Params.
enum IESColorParam : ParamID {
    ies_color = 0,
    ies_power = 1,
    ies_projector_map = 2,
    ies_projector_on = 3,
    ies_projection_type = 4,
    ies_projector_area_on = 5,
    ies_projector_area_amt = 6,
    ies_spectra_type = 7,
    ies_spectra_temperature = 8,
    ies_spectrum_color = 9,
    ies_power_vis_on = 10,
    ies_power_vis_distance = 11,
    ies_power_unit = 12,
    ies_power_distri_type = 13,
    ies_distribution_defaults = 14, // table: the last distribution type of each light type
};
// Area_Light_Params
enum AreaParam : ParamID {
    ar_x_scale = 0,
    ar_y_scale = 1,
    ar_z_scale = 2,
    ar_strat_initial = 3,
    ar_strat_jitter_on = 5,
    ar_strat_jitter = 6,
    ar_scale_lock_on = 7,
    ar_scale_aspect = 8,
    ar_sampling_method = 9,
    ar_adaptive_max_samples = 10,
    ar_adaptive_max_error = 11,
    ar_adaptive_estimate_interval = 12,
    ar_adaptive_on = 13,
    ar_error_method_old = 14,
    ar_adaptive_error_method = 16,
};
// Focus_Params
enum FocusParam : ParamID {
    fo_focus_on = 0,
    fo_focus_type = 1,
    fo_focus_show_on = 2,
    fo_focus_hotspot = 3,
    fo_focus_falloff = 4,
    fo_focus_curve = 7,
};
// Attenuation_Params
enum AttenParam : ParamID {
    at_atten_on = 0,
    at_atten_type = 1,
    at_near_on = 2,
    at_near_show_on = 3,
    at_near_start = 4,
    at_near_end = 5,
    at_far_on = 6,
    at_far_show_on = 7,
    at_far_start = 8,
    at_far_end = 9,
    at_decay_on_old = 10,
    at_decay_type = 11,
    at_decay_show_on = 12,
    at_decay_start = 13,
    at_decay_scale = 14,
    at_atten_curve = 15,
    at_decay_mode = 16,
};
// Values of decay_mode.
enum DecayMode : int { decay_auto = 0, decay_on = 1, decay_off = 2 };
// Surfaces_Params
enum SurfaceParam : ParamID {
    sf_affect_diffuse_on = 0,
    sf_diffuse_level = 1,
    sf_affect_specular_on = 2,
    sf_specular_level = 3,
    sf_diffuse_contrast_on = 4,
    sf_diffuse_contrast_level = 5,
    sf_diffuse_softness_on = 6,
    sf_diffuse_softness_level = 7,
    sf_diffuse_curve_on = 8,
    sf_diffuse_curve = 9,
    sf_ambient_only_on = 10,
};
// Indirect_Params
enum IndirectParam : ParamID {
    in_level_on = 0,
    in_level = 1,
    in_tint_on = 2,
    in_tint = 3,
};
// Common_Photon_Params
enum ComPhotonParam : ParamID {
    cp_unnamed_on = 0,
    cp_active_photon_type = 1,
    cp_photon_focus_on = 2,
    cp_photon_focus_type = 3,
    cp_photon_focus_hotspot = 4,
    cp_photon_focus_falloff = 5,
    cp_photon_focus_curve = 6,
    cp_photon_focus_show_on = 7,
    cp_photon_fit_projector = 8,
};
// Global_Photon_Params and Caustic_Photon_Params, which share their ids.
enum PhotonParam : ParamID {
    ph_on = 0,
    ph_specify_on = 1,
    ph_count = 2,
    ph_pos_jitter_on = 4,
    ph_pos_jitter_amt = 5,
    ph_pos_pattern = 6,
    ph_pos_disc_map = 7,
    ph_uniform = 8,
    ph_dir_jitter_on = 9,
    ph_dir_jitter_amt = 10,
    ph_dir_pattern = 11,
    ph_dir_map = 12,
    ph_falloff_method = 14,
    ph_tweak_params = 15,
    ph_power = 16,
};
// Shadow_Params
enum ShadowParam : ParamID {
    sh_level_on = 0,
    sh_level = 1,
    sh_tint_on = 2,
    sh_tint_color = 3,
    sh_area_light_bias = 4,
    sh_plugin = 5,
    sh_tint_level = 6,
    sh_focus_on = 7,
    sh_focus_type = 8,
    sh_focus_hotspot = 9,
    sh_focus_falloff = 10,
    sh_focus_curve = 11,
    sh_focus_show_on = 12,
    sh_object_on = 13,
    sh_atmosphere_on = 14,
    sh_atmosphere_opacity_on = 15,
    sh_atmosphere_opacity_level = 16,
    sh_atmosphere_color_on = 17,
    sh_atmosphere_color_level = 18,
};
// Display_Params: four parameters per display item, four proxies of the active item, and the
// viewport settings.
enum DisplayParam : ParamID {
    dp_viewport_opacity = 1,
    dp_fov_solid_on = 3,
    dp_fov_color_source = 4,
    dp_fov_color = 5,
    dp_fov_selectable_on = 6,
    dp_near_solid_on = 7,
    dp_near_color_source = 8,
    dp_near_color = 9,
    dp_near_selectable_on = 10,
    dp_far_solid_on = 11,
    dp_far_color_source = 12,
    dp_far_color = 13,
    dp_far_selectable_on = 14,
    dp_decay_solid_on = 15,
    dp_decay_color_source = 16,
    dp_decay_color = 17,
    dp_decay_selectable_on = 18,
    dp_group_tv_parameters = 19,
    dp_phfocus_solid_on = 20,
    dp_phfocus_color_source = 21,
    dp_phfocus_color = 22,
    dp_phfocus_selectable_on = 23,
    dp_active_item = 24,
    dp_active_solid_on = 25,
    dp_active_color_source = 26,
    dp_active_color = 27,
    dp_active_selectable_on = 28,
    dp_sdfocus_solid_on = 29,
    dp_sdfocus_color_source = 30,
    dp_sdfocus_color = 31,
    dp_sdfocus_selectable_on = 32,
    dp_vp_illum_on = 33,
    dp_vp_illum_amt = 34,
};

// The display groups, in the order of display_active_item and kDisplayItemParams.
enum DisplayGroup : int {
    group_focus = 0,
    group_near_atten = 1,
    group_far_atten = 2,
    group_decay = 3,
    group_photon_focus = 4,
    group_shadow_focus = 5,
};

// The four parameters of each display item, by item (0 focus, 1 near and 2 far attenuation,
// 3 decay, 4 photon focus, 5 shadow focus).
struct DisplayItemParams {
    DisplayParam solid, selectable, colorSource, color;
};
inline constexpr int kNumDisplayGroups = 6;
extern const DisplayItemParams kDisplayItemParams[kNumDisplayGroups];

// Reference indices. Blocks 1 and 10 are the two whose reference differs from their id.
enum OLightRef : int {
    ref_base_old = 0,
    ref_common_photon = 1,
    ref_atten = 2,
    ref_focus = 3,
    ref_surfaces = 4,
    ref_indirect = 5,
    ref_shadow = 6,
    ref_global_photon = 7,
    ref_caustic_photon = 8,
    ref_display = 9,
    ref_area = 10,
    ref_base = 11,
    ref_common_color = 12,
    ref_ies_color = 13,
    ref_shadow_type = 30,
    ref_focus_curve = 31,
    ref_atten_curve = 32,
    ref_diffuse_curve = 33,
    ref_photon_focus_curve = 34,
    ref_shadow_focus_curve = 35,
    ref_hook = 36,
    kNumLightRefs = 37,
};

// The five curve caches, in the light's order (not the references' order).
enum CurveCache : int {
    cache_focus = 0,
    cache_atten = 1,
    cache_photon_focus = 2,
    cache_diffuse = 3,
    cache_shadow_focus = 4,
    kNumCurveCaches = 5,
};

// Samples per curve in a render record.
inline constexpr unsigned kCurveSamples = 8192;

// The samples of one curve that the render record reads; empty until a render fills it. The
// light's change handling marks it out of date (validity NEVER) when its curve control changes.
struct CurveSampleCache {
    CurveSampleCache() = default;
    CurveSampleCache(const CurveSampleCache&) = delete;
    CurveSampleCache& operator=(const CurveSampleCache&) = delete;
    ~CurveSampleCache() { delete[] samples; }

    // Keeps `wanted` samples of source: sample i is its value at t for x = i / (wanted - 1).
    // Answers 0 without a curve (the array freed) or without memory (no array, count 0), 1 when
    // the samples still hold for t and that curve, 2 after sampling again.
    int Update(TimeValue t, ICurve* source, unsigned wanted);

    float* samples = nullptr; // owned
    ICurve* curve = nullptr;  // the curve last sampled, not owned
    unsigned count = 0;
    Interval validity = NEVER;
};

// One shadow-type class that the shadow rollout offers.
struct ShadowTypeEntry {
    Class_ID id;
    char name[64]; // the class name, cut to 63 characters
};

// The host's message that an object's sub-animatables changed as the track view shows them (a new
// shadow type or curve, another grouping of the parameters), with the part mask it goes with.
constexpr RefMessage REFMSG_SUBANIM_LIST_CHANGED = 0xF8;
constexpr PartID PART_SUBANIM_LIST = 0x800037FF;
// The host's message, after REFMSG_CHANGE, that the light's type or target changed: what its
// nodes show of it is to be built again.
constexpr RefMessage REFMSG_LIGHT_SHAPE_CHANGED = 0x211;

// The light types that the default tables remember (0 to 4, those the `type` parameter admits).
inline constexpr int kNumDefaultTableTypes = 5;

// "\n\nEy Developer! ..." is written by the host light operations that do not suit this light.
extern const char* const kGenLightDeveloperNote;

class OLight : public IOsAreaLightObject {
public:
    OLight();
    ~OLight() override;

    // Host object.
    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return OLIGHT_CLASS_ID; }
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    void DeleteThis() override { delete this; }
    int NumSubs() override { return kNumLightRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override;
    int NumRefs() override { return kNumLightRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumParamBlocks() override { return kNumLightBlocks; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void EnumAuxFiles(AuxFileEnumerator& files, DWORD flags) override;
    const char* GetObjectName() override;
    void SetExtendedDisplay(int flags) override { extDispFlags = flags; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    Interval ObjectValidity(TimeValue t) override;
    using LightObject::CreateLightDesc;
    ObjLightDesc* CreateLightDesc(INode* node, BOOL forceShadowBuffer) override;

    // Host light operations (olight_hostops.cpp).
    void SetUseLight(int onOff) override;
    BOOL GetUseLight() override;
    void SetHotspot(TimeValue t, float f) override { SetFocusHotspot(f, t); }
    float GetHotspot(TimeValue t, Interval& valid) override { return GetFocusHotspot(t, valid); }
    void SetFallsize(TimeValue t, float f) override { SetFocusFalloff(f, t); }
    float GetFallsize(TimeValue t, Interval& valid) override { return GetFocusFalloff(t, valid); }
    void SetAtten(TimeValue t, int which, float f) override;
    float GetAtten(TimeValue t, int which, Interval& valid) override;
    void SetTDist(TimeValue t, float f) override { SetTargetDistance(f, t); }
    float GetTDist(TimeValue t, Interval& valid) override { return GetTargetDist(nullptr, t, valid); }
    void SetConeDisplay(int s, int notify) override;
    BOOL GetConeDisplay() override { return coneDisplay; }
    int GetShadowMethod() override { return 0; }
    void SetRGBColor(TimeValue t, Point3& rgb) override;
    Point3 GetRGBColor(TimeValue t, Interval& valid) override;
    void SetIntensity(TimeValue t, float f) override { SetMultiplier(f, t); }
    float GetIntensity(TimeValue t, Interval& valid) override { return GetMultiplier(t, valid); }
    float GetAspect(TimeValue, Interval&) override { return 1.0f; }
    void SetUseAtten(int s) override;
    BOOL GetUseAtten() override;
    void SetAttenDisplay(int s) override;
    BOOL GetAttenDisplay() override;
    int GetShadow() override;
    void SetShadow(int a) override;
    int GetShadowType() override { return -1; }
    void SetShadowType(int) override {}
    ExclList* GetExclList() override { return illumList.GetListPtr(); }
    BOOL Include() override { return FALSE; }
    void SetShadowGenerator(ShadowType* s) override { ChangeShadowType(0, s, TRUE, 0); }
    ShadowType* GetShadowGenerator() override;
    int GetUseGlobal() override { return 0; }
    int GetAbsMapBias() override { return 0; }
    int GetOvershoot() override { return 0; }
    int GetProjector() override { return 0; }
    Texmap* GetProjMap() override { return nullptr; }
    GenLight* NewLight(int type) override;
    int Type() override;
    void SetType(int) override {}
    BOOL IsSpot() override;
    BOOL IsDir() override;
    void SetSpotShape(int s) override;
    int GetSpotShape() override;
    void SetHSVColor(TimeValue t, Point3& hsv) override;
    Point3 GetHSVColor(TimeValue, Interval&) override { return Point3(0.0f, 0.0f, 0.0f); }
    void SetContrast(TimeValue t, float f) override;
    float GetContrast(TimeValue t, Interval& valid) override { return GetDiffuseContrastLevel(t, valid); }
    void SetUseAttenNear(int s) override;
    BOOL GetUseAttenNear() override;
    void SetAttenNearDisplay(int s) override;
    BOOL GetAttenNearDisplay() override;
    void SetOvershoot(int a) override;
    void SetDecayDistance(TimeValue t, float f) override;
    float GetDecayDistance(TimeValue t, Interval& valid) override;
    void SetShadowColor(TimeValue t, Point3& rgb) override;
    Point3 GetShadowColor(TimeValue t, Interval& valid) override;
    void SetShadowDensity(TimeValue t, float m) override;
    void SetAtmosphereShadows(TimeValue t, int onOff) override;
    int GetAtmosphereShadows(TimeValue t) override;

    // The host's viewport light state (olight_hostops.cpp); the decay bits only when the caller
    // sets extra to LIGHT_STATE_DECAY_REQUEST.
    RefResult EvalLightState(TimeValue t, Interval& valid, LightState* state) override;

    // The engine's light interface (olight_render.cpp; the mesh in olight_mesh.cpp).
    OsAreaLight* CreateOstrelAreaLight(OstrelManagement* management, TimeValue t) override;
    OLightDesc* CreateOLightDesc(INode* node, OstrelManagement* management, TimeValue t) override;
    void UpdateOstrelAreaLight(TimeValue t, OsAreaLight* record) override;
    int IsAreaLight(TimeValue t) override;
    int IsRenderable(TimeValue t) override;
    Mesh* GetRenderMesh(TimeValue t, Interval& valid, BOOL& needDelete) override;
    Color GetLightColor(TimeValue t, Interval& valid) override;
    float GetMultiplier(TimeValue t, Interval& valid) override;
    int GetProjectorOn(TimeValue t, Interval& valid) override;
    Texmap* GetProjectorMap() override;

    // Blocks.
    IParamBlock2* GetPhotonBlock(int i);
    IParamBlock2* Block(OLightBlockID id) { return GetParamBlock(id); }

    // The viewports (olight_viewport.cpp): one draw pass serves display, picking and the boxes.
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p,
                ViewExp* vpt) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    // The pass over every display item, in drawing order, which is also the picking priority; in
    // hit-test mode the result of the first item hit.
    int DisplayItems(LightDrawContext& dc);
    // Draws, picks or measures one mesh by the pass's mode.
    int DrawItemMesh(LightDrawContext& dc, Mesh* mesh);
    // The line from the light to its target; while displayed it also keeps target_distance in
    // step with the target.
    int DrawTargetLine(LightDrawContext& dc);
    // The node's object transform without its scale, scaled so that the icon keeps its size on
    // screen (in icon units without a view).
    void GetIconTM(TimeValue t, INode* node, ViewExp* vpt, Matrix3& tm);
    // The general rollout shows the target distance spinner (show) or the note that the distance
    // is ambiguous; nothing while it is not open.
    void ShowTargetDistance(BOOL show);

    // Viewport meshes of the display cache (olight_shapes.cpp, olight_cones.cpp); valid is the
    // validity of what the builder read.
    void BuildSpotIcon(Interval& valid, float falloffDegrees);
    void BuildRectShape(Interval& valid, TimeValue t);
    void BuildDiscShape(Interval& valid, TimeValue t);
    void BuildSphereShape(Interval& valid, TimeValue t);
    // Chooses the icon and builds the shape for the light type at t.
    void UpdateShapeMesh(Interval& valid, TimeValue t);
    // A focus cone of the given angle (degrees; a beam radius for a directional light) reaching
    // to distance.
    void BuildConeMesh(Interval& valid, float distance, TimeValue t, Mesh& mesh, float angle);
    // A range surface at radius, opened to halfAngle (radians; pi for a whole sphere).
    void BuildRangeMesh(Interval& valid, TimeValue t, Mesh& mesh, float radius, float halfAngle);

    // Interactive creation (olight_create.cpp): the one procedure every light is placed with.
    CreateMouseCallBack* GetCreateMouseCallBack() override;

    // Typed parameters (olight_params.cpp): getters read at t and narrow valid, setters write at t.
    BOOL GetEnabledOn(TimeValue t, Interval& valid);
    BOOL GetCastShadowsOn(TimeValue t, Interval& valid);
    BOOL GetIndirectIllumOn(TimeValue t, Interval& valid);
    BOOL GetRenderableOn(TimeValue t, Interval& valid);
    int GetLightType(TimeValue t, Interval& valid);
    int GetLightType(TimeValue t);
    BOOL GetPhotometricOn(TimeValue t, Interval& valid);
    BOOL GetTargetOn(TimeValue t, Interval& valid);
    BOOL GetExcludeLockOn(TimeValue t, Interval& valid);
    void SetEnabledOn(BOOL on, TimeValue t);
    void SetIndirectIllumOn(BOOL on, TimeValue t);
    void SetCastShadowsOn(BOOL on, TimeValue t);
    void SetLightType(int type, TimeValue t);
    void SetPhotometricOn(BOOL on, TimeValue t);
    void SetTargetOn(BOOL on, TimeValue t);
    // Writes only a real change (a relative 0.0001 or more; any non-zero value over 0), with the
    // macro recorder off, so that dragging a target records no script lines.
    void SetTargetDistance(float distance, TimeValue t);

    int GetProjectionType(TimeValue t, Interval& valid);
    BOOL GetProjectorAreaOn(TimeValue t, Interval& valid);
    float GetProjectorAreaAmt(TimeValue t, Interval& valid);
    int GetProjectorTypeDefault(int lightType, TimeValue t, Interval& valid);
    void SetLightColor(const Color& c, TimeValue t);
    void SetMultiplier(float m, TimeValue t);
    void SetProjectorOn(BOOL on, TimeValue t);
    void SetProjectorMap(Texmap* map, TimeValue t);
    void SetProjectionType(int type, TimeValue t);
    void SetProjectorAreaOn(BOOL on, TimeValue t);
    void SetProjectorAreaAmt(float amount, TimeValue t);
    void SetProjectorTypeDefault(int lightType, int type, TimeValue t);

    int GetSpectraType(TimeValue t, Interval& valid);
    float GetSpectraTemperature(TimeValue t, Interval& valid);
    int GetPowerUnit(TimeValue t, Interval& valid);
    BOOL GetPowerVisOn(TimeValue t, Interval& valid);
    float GetPowerVisDistance(TimeValue t, Interval& valid);
    int GetPowerDistriType(TimeValue t, Interval& valid);
    int GetDistributionDefault(int lightType, TimeValue t, Interval& valid);
    void SetSpectraType(int type, TimeValue t);
    void SetPowerUnit(int unit, TimeValue t);
    void SetPowerDistriType(int type, TimeValue t);
    void SetDistributionDefault(int lightType, int type, TimeValue t);

    float GetXScale(TimeValue t, Interval& valid);
    float GetYScale(TimeValue t, Interval& valid);
    float GetZScale(TimeValue t, Interval& valid);
    BOOL GetScaleLockOn(TimeValue t, Interval& valid);
    Point3 GetScaleAspect(TimeValue t, Interval& valid);
    void SetXScale(float s, TimeValue t);
    void SetYScale(float s, TimeValue t);
    void SetZScale(float s, TimeValue t);

    BOOL GetAttenOn(TimeValue t, Interval& valid);
    int GetAttenType(TimeValue t, Interval& valid);
    BOOL GetAttenNearOn(TimeValue t, Interval& valid);
    BOOL GetAttenNearShowOn(TimeValue t, Interval& valid);
    float GetAttenNearStart(TimeValue t, Interval& valid);
    float GetAttenNearEnd(TimeValue t, Interval& valid);
    BOOL GetAttenFarOn(TimeValue t, Interval& valid);
    BOOL GetAttenFarShowOn(TimeValue t, Interval& valid);
    float GetAttenFarStart(TimeValue t, Interval& valid);
    float GetAttenFarEnd(TimeValue t, Interval& valid);
    int GetDecayMode(TimeValue t, Interval& valid);
    BOOL GetDecayShowOn(TimeValue t, Interval& valid);
    int GetDecayType(TimeValue t, Interval& valid);
    float GetDecayStart(TimeValue t, Interval& valid);
    float GetDecayScale(TimeValue t, Interval& valid);
    void SetAttenNearOn(BOOL on, TimeValue t);
    void SetAttenNearShowOn(BOOL on, TimeValue t);
    void SetAttenNearStart(float d, TimeValue t);
    void SetAttenNearEnd(float d, TimeValue t);
    void SetAttenFarOn(BOOL on, TimeValue t);
    void SetAttenFarShowOn(BOOL on, TimeValue t);
    void SetAttenFarStart(float d, TimeValue t);
    void SetAttenFarEnd(float d, TimeValue t);
    void SetDecayMode(int mode, TimeValue t);

    BOOL GetFocusOn(TimeValue t, Interval& valid);
    int GetFocusType(TimeValue t, Interval& valid);
    BOOL GetFocusShowOn(TimeValue t, Interval& valid);
    float GetFocusHotspot(TimeValue t, Interval& valid);
    float GetFocusFalloff(TimeValue t, Interval& valid);
    void SetFocusOn(BOOL on, TimeValue t);
    void SetFocusHotspot(float f, TimeValue t);
    void SetFocusFalloff(float f, TimeValue t);

    BOOL GetAmbientOnlyOn(TimeValue t, Interval& valid);
    BOOL GetAffectDiffuseOn(TimeValue t, Interval& valid);
    BOOL GetAffectSpecularOn(TimeValue t, Interval& valid);
    BOOL GetDiffuseContrastOn(TimeValue t, Interval& valid);
    BOOL GetDiffuseSoftnessOn(TimeValue t, Interval& valid);
    BOOL GetDiffuseCurveOn(TimeValue t, Interval& valid);
    float GetDiffuseContrastLevel(TimeValue t, Interval& valid);
    float GetDiffuseSoftnessLevel(TimeValue t, Interval& valid);
    void SetDiffuseContrastLevel(float level, TimeValue t);

    int GetActivePhotonType(TimeValue t, Interval& valid);
    BOOL GetPhotonFocusOn(TimeValue t, Interval& valid);
    int GetPhotonFocusType(TimeValue t, Interval& valid);
    BOOL GetPhotonFocusShowOn(TimeValue t, Interval& valid);
    float GetPhotonFocusHotspot(TimeValue t, Interval& valid);
    float GetPhotonFocusFalloff(TimeValue t, Interval& valid);
    // The emission switch of photon block i (0 global, 1 caustic); 0 for any other i.
    BOOL GetPhotonOn(int i, TimeValue t, Interval& valid);
    void SetPhotonFocusOn(BOOL on, TimeValue t);
    void SetPhotonFocusHotspot(float f, TimeValue t);
    void SetPhotonFocusFalloff(float f, TimeValue t);

    BOOL GetShadowObjectOn(TimeValue t, Interval& valid);
    BOOL GetShadowAtmosphereOn(TimeValue t, Interval& valid);
    int GetShadowFocusType(TimeValue t, Interval& valid);
    BOOL GetShadowFocusOn(TimeValue t, Interval& valid);
    BOOL GetShadowFocusShowOn(TimeValue t, Interval& valid);
    float GetShadowFocusHotspot(TimeValue t, Interval& valid);
    float GetShadowFocusFalloff(TimeValue t, Interval& valid);
    void SetShadowFocusHotspot(float f, TimeValue t);
    void SetShadowFocusFalloff(float f, TimeValue t);

    // Display items by group (kDisplayItemParams).
    BOOL GetDisplaySolidOn(int group, TimeValue t, Interval& valid);
    BOOL GetDisplaySelectableOn(int group, TimeValue t, Interval& valid);
    int GetDisplayColorSource(int group, TimeValue t, Interval& valid);
    Color GetDisplayItemColor(int group, TimeValue t, Interval& valid);
    float GetDisplayViewportOpacity(TimeValue t, Interval& valid);
    float GetDisplayVPIllumAmt(TimeValue t, Interval& valid);
    BOOL GetDisplayVPIllumOn(TimeValue t, Interval& valid);

    // The curve controls of references 31 to 35.
    ICurveCtl* GetFocusCurveCtl() { return CurveCtl(ref_focus_curve); }
    ICurveCtl* GetAttenCurveCtl() { return CurveCtl(ref_atten_curve); }
    ICurveCtl* GetDiffuseCurveCtl() { return CurveCtl(ref_diffuse_curve); }
    ICurveCtl* GetPhotonFocusCurveCtl() { return CurveCtl(ref_photon_focus_curve); }
    ICurveCtl* GetShadowFocusCurveCtl() { return CurveCtl(ref_shadow_focus_curve); }
    void SetFocusCurveCtl(ICurveCtl* c) { ReplaceReference(ref_focus_curve, c); }
    void SetAttenCurveCtl(ICurveCtl* c) { ReplaceReference(ref_atten_curve, c); }
    void SetDiffuseCurveCtl(ICurveCtl* c) { ReplaceReference(ref_diffuse_curve, c); }
    void SetPhotonFocusCurveCtl(ICurveCtl* c) { ReplaceReference(ref_photon_focus_curve, c); }
    void SetShadowFocusCurveCtl(ICurveCtl* c) { ReplaceReference(ref_shadow_focus_curve, c); }

    // A new curve control for curve reference ref (31 to 35) with its title, preset and colour
    // (the display colour at t of the item the curve belongs to), kept as that reference;
    // nullptr for another reference (olight_curves.cpp).
    ICurveCtl* MakeCurveCtl(int ref, TimeValue t);
    // The pen of the curve's first control curve: the colour with its largest channel at 0.7
    // (black stays black), width 2, solid. Nothing without the curve.
    void UpdateCurveColors(int ref, const Color& c);
    // The colour of display item `item` of a display group at t: by the group's colour source
    // the group's default, the light colour or the custom colour, bright or dim by item (black
    // for a source or an item the group does not know).
    Color& GetDisplayColor(Color& out, int group, int item, TimeValue t);
    // The same for a given source and custom colour (a value being set, not yet stored).
    Color& GetDisplayColor(Color& out, int group, int item, int source, const Color& custom, TimeValue t);

    // Targets (olight_target.cpp). The distance to the target of node (nullptr: the owner node)
    // along the node's Z axis, in the node's units; target_distance when target_on is off or
    // the node has no target position, 0 without a node or with a Z axis of no length.
    float GetTargetDist(INode* node, TimeValue t, Interval& valid);
    // Makes (on) or removes the target nodes of every node that shows the light; nothing without
    // an owner node or when on is the state applied last.
    void SetTargetMode(int on, TimeValue t);
    // A loaded light's target nodes came with the scene: the state applied last is target_on.
    void TargetStateFromParams();

    // Both default tables: 5 entries, entry k the first type that light type k allows.
    void InitProjectorTypeDefaults();
    void InitDistributionDefaults();

    // Light-type rules (olight_types.cpp). A light type of -1 means this light's type at time 0.
    static int DefaultProjectionTypeOf(int position, int lightType);
    static int DefaultDistributionTypeOf(int position, int lightType);
    int DefaultProjectionType(int position, int lightType = -1);
    int DefaultDistributionType(int position, int lightType = -1);
    BOOL IsProjectionTypeAllowed(int projectionType, int lightType = -1);
    BOOL IsDistributionTypeAllowed(int distributionType, int lightType = -1);
    BOOL IsOmniType(TimeValue t);
    BOOL IsCircularShape(TimeValue t);
    BOOL HasPhotonPositionPattern(TimeValue t);
    BOOL HasPhotonDirectionPattern(TimeValue t);
    // Spinner limits of the three hotspot/falloff pairs in the open rollouts, the falloffs of
    // cone lights clamped to 180, and a stale display cache.
    void UpdateFocusLimits(TimeValue t);
    // The same for a light of the given type (a type being set, not yet stored).
    void UpdateFocusLimits(TimeValue t, int lightType);
    // A directional light that needs a focus region but has none switched on acts as if it had.
    BOOL IsProjectorFocusForced(TimeValue t);
    BOOL IsShadowFocusForced(TimeValue t);
    BOOL IsPhotonFocusForced(TimeValue t);
    BOOL AnyPhotonEmission(TimeValue t, Interval& valid);

    // Shadow types (olight_shadow.cpp).
    void BuildShadowTypeList(BOOL includeHidden, BOOL includeHostRaytrace);
    // The index of a class in the shadow-type list, or -1.
    int FindShadowTypeEntry(Class_ID id) const;
    // The one way to replace the shadow type; with hold the change is one undo step (or part of
    // the open one).
    void ChangeShadowType(int index, ShadowType* type, BOOL hold, TimeValue t);

    // Rollouts: swaps the colour and the photometry rollout while the light is edited.
    void SwitchColorRollout(BOOL photometric, TimeValue t);
    // The host's edit entry points (olight_edit.cpp): they build the light's rollouts in the
    // command panel, or point the ones kept from the previous light at this one, and remove them.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;

    // Takes the reader (nullptr for none), destroying the old one first.
    void SetPhotometryParser(LightPhotometryParserBase* parser);

    // Scene data (olight_io.cpp): the two lists, the version record and the reader. A load
    // registers the upgrade (olight_upgrade.cpp) unless this build saved the scene.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // Below format 3 the area block and the common photon block had each other's reference.
    int RemapRefOnLoad(int index) override;

    // Parameter 9 of IES_Color_Params, the colour of the chosen illuminant, from spectra_type and
    // spectra_temperature at time 0 (olight_spectrum.cpp; the chain is IlluminantDisplayColor of
    // spectrum.h). An entry outside the catalogue leaves it.
    void UpdateSpectrumColor();
    // The same from the given entry and temperature (a value being set, not yet stored).
    void UpdateSpectrumColor(int spectraType, float kelvin);

    // Photometry (olight_photometry.cpp). With a reader and the file distribution (power_distri_type
    // 3) at t: the reader's peak intensity in candela and its flux in lumens; otherwise 1 and the
    // 4 pi lumens of a uniform source of 1 candela.
    float GetCandela(TimeValue t);
    float GetLumens(TimeValue t);
    // Loads a photometric file into the light; 0, or the reader's error code (10 for a name that
    // does not end in ".IES"). On failure the light keeps its reader.
    int LoadPhotometryFile(CStr& path);
    // The reader's text of an error code (the light's reader, or one of its kind).
    const char* GetPhotometryError(int code);
    // The path of the light's reader; "" without one.
    const char* GetPhotometryFileName();

    // Fields, in the light's order.
    LightPhotometryParserBase* photometryParser = nullptr; // owned
    int loadedVersion = -1;                                // of the scene the light came from
    Tab<ShadowTypeEntry> shadowTypes;                      // offered by the shadow rollout
    int rebuilding = 0;                                    // the rollouts are being built
    int editing = 0;                                       // the light's parameters are edited
    int targetState = 0;
    int coneDisplay = 0;
    CurveSampleCache curveCaches[kNumCurveCaches];
    OsExcludeList illumList;  // script name "illum"
    OsExcludeList shadowList; // script name "shadow"
    ReferenceTarget* hook = nullptr;
    IParamBlock2* pblocks[kNumLightBlocks] = {}; // by reference index
    ReferenceTarget* curves[5] = {};             // references 31 to 35
    ReferenceTarget* shadowType = nullptr;       // reference 30
    OLightDisplayCache displayCache;
    int extDispFlags = 0;

private:
    void AddDecayState(TimeValue t, Interval& valid, BOOL photometric, LightState* state);
    ICurveCtl* CurveCtl(int ref);
    void DefineAliases();
    void InitLists();
    void ReactToBlockChange(IParamBlock2* block, ParamID id, TimeValue now);
    void ReactToCurveChange(int ref, TimeValue now);
    // The notification of the host's light changes: FOREVER, part 3, REFMSG_CHANGE, to all.
    void NotifyLightChange();
};

// The undo record of a shadow-type change. It keeps both types as references, so that they
// outlive the change while undo can still reach them.
class ShadTypeRestore : public RestoreObj, public ReferenceMaker {
public:
    ShadTypeRestore(OLight* light, int index, ReferenceTarget* oldType, ReferenceTarget* newType);
    ~ShadTypeRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    TSTR Description() override { return TSTR("Set Shadow Type"); }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? oldType : newType; }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;

    OLight* light;
    int index;
    ReferenceTarget* oldType = nullptr;
    ReferenceTarget* newType = nullptr;
};

class OLightClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    Class_ID ClassID() override { return OLIGHT_CLASS_ID; }
    const char* Category() override { return "Ostrel t/q"; }
    const char* GetInternalName() override { return "OstrelLight"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOLightDesc();
