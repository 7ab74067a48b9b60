// The hidden render effect ostrelRendFX: it carries seven parameter blocks whose parameters name the
// renderer's global options, so that scenes and scripts can hold, animate and save them; it does
// nothing to the image.
#pragma once

#include "host/effect.h"
#include "host/iparamb2.h"

// Block ids, and the effect's references that hold the blocks (reference 0 is never set; block
// index = reference - 1). The System Options and About blocks share id 3; id 4 is unused.
// Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum RenderFXBlockID : BlockID {
    fx_sampling = 0,
    fx_bucketing = 1,
    fx_ray_server = 2,
    fx_system_options = 3,
    fx_about = 3,
    fx_luma_server = 5,
    fx_csg_server = 6,
};
enum RenderFXRef : int {
    fx_sampling_ref = 1,
    fx_bucketing_ref = 2,
    fx_ray_server_ref = 3,
    fx_system_options_ref = 4,
    fx_about_ref = 5,
    fx_luma_server_ref = 6,
    fx_csg_server_ref = 7,
};

// Ostrel: Sampling
enum SamplingParam : ParamID {
    smp_distance1 = 0,
    smp_blur = 1,
    smp_min_samples = 2,
    smp_max_samples = 3,
    smp_low_contrast = 4,
    smp_jitter_amt = 5,
    smp_distance2 = 7,
    smp_focal_blur = 8,
    smp_dof_on = 9,
    smp_search_radius = 10,
    smp_antialiasing_on = 11,
    smp_show_adaptive_on = 12,
    smp_show_adaptive_color = 13,
    smp_shade_scanline_on = 14,
    smp_clear_vfb_on = 15,
    smp_vfb_color = 16,
    smp_dof_min_samples = 17,
    smp_dof_max_samples = 18,
    smp_exposure = 19,
    smp_gamma = 20,
    smp_white_point = 21,
    smp_black_point = 22,
    smp_bokeh_type = 23,
    smp_bokeh_exponent = 24,
    smp_high_contrast = 25,
};
// Ostrel: Bucketing
enum BucketingParam : ParamID {
    bkt_bucket_order = 0,
    bkt_bucket_size = 1,
    bkt_reverse_order = 2,
    bkt_progress_line = 3,
    bkt_use_ray_buffer = 4,
    bkt_multithreading_on = 5,
    bkt_low_priority_thread = 6,
    bkt_use_all_procs = 7,
    bkt_num_threads = 8,
    bkt_bucket_priority_map = 9,
};
// Ostrel: Ray Server
enum RayServerParam : ParamID {
    ray_max_ref_depth = 0,
    ray_max_tra_depth = 1,
    ray_max_depth = 2,
    ray_max_depth_thresh = 3,
    ray_max_depth_color = 5,
    ray_ray_accelerator = 6,
    ray_use_refl_depth_color = 7,
    ray_use_refr_depth_color = 8,
    ray_use_total_depth_color = 9,
    ray_max_refl_depth_color = 10,
    ray_max_refr_depth_color = 11,
    ray_max_total_depth_color = 12,
    ray_use_refl_depth_map = 13,
    ray_use_refr_depth_map = 14,
    ray_use_total_depth_map = 15,
    ray_max_refl_depth_map = 16,
    ray_max_refr_depth_map = 17,
    ray_max_total_depth_map = 18,
    ray_ray_secondary_on = 19,
    ray_ray_reflection_on = 20,
    ray_ray_refraction_on = 21,
    ray_ray_self_reflect_on = 22,
    ray_ray_sec_atmos_on = 23,
    ray_ray_sec_mat_ids_on = 24,
};
// Ostrel: System Options and Ostrel: About
enum SystemParam : ParamID {
    sys_dummy_param1 = 0,
};
// Ostrel: Luma Server Params
enum LumaServerParam : ParamID {
    lum_flux_dirlt_on = 0,
    lum_flux_dirlt_point_on = 1,
    lum_flux_dirlt_area_on = 2,
    lum_flux_dirlt_geom_on = 3,
    lum_flux_dirlt_sky_on = 4,
    lum_flux_indirlt_on = 5,
    lum_flux_indirlt_point_on = 6,
    lum_flux_indirlt_area_on = 7,
    lum_flux_indirlt_geom_on = 8,
    lum_flux_indirlt_sky_on = 9,
    lum_flux_skylt_color = 10,
    lum_flux_skylt_mult = 11,
    lum_flux_gi_rate = 12,
    lum_flux_gi_depth = 13,
    lum_flux_gi_xtra_smps = 14,
    lum_flux_gi_jitter = 15,
    lum_flux_gi_fltr_dif_col = 16,
    lum_flux_gi_fltr_dif_mult = 17,
    lum_flux_gi_fltr_spc_col = 18,
    lum_flux_gi_fltr_spc_mult = 19,
    lum_flux_gi_atten_on = 20,
    lum_flux_gi_auto_atten_on = 21,
    lum_flux_gi_auto_atten_factor = 22,
    lum_flux_gi_atten_start = 23,
    lum_flux_gi_atten_end = 24,
    lum_flux_gi_sampler = 25,
    lum_flux_gi_caustics_on = 26,
    lum_flux_gi_volumetrics_on = 27,
    lum_flux_skylt_map = 28,
    lum_flux_skylt_map_on = 29,
    lum_flux_mtl_mode = 30,
    lum_flux_mtl_start_depth = 31,
    lum_flux_eval_diffuse_map_on = 32,
    lum_flux_illum_adapt_level = 33,
    lum_flux_difcol_adapt_level = 34,
};
// Ostrel: CSG Server
enum CsgServerParam : ParamID {
    csg_auto_ground_on = 0,
    csg_ground_material = 1,
    csg_ground_height_map = 2,
    csg_ground_altitude = 3,
};
constexpr Class_ID OSTREL_RENDFX_CLASS_ID(0x709a1e02, 0x5c4c5d6f);

// Reference 0 is never set; references 1 to 7 hold the blocks, which are also sub-anims and
// parameter blocks 0 to 6 in that order.
class ostrelRendFX : public Effect {
public:
    enum { kNumBlocks = 7, kNumRefs = 8 };

    ostrelRendFX();

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return OSTREL_RENDFX_CLASS_ID; }
    void DeleteThis() override { delete this; }
    TSTR GetName() override;

    int NumSubs() override { return kNumBlocks; }
    Animatable* SubAnim(int i) override;
    TSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return kNumBlocks; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    IOResult Load(ILoad* iload) override;

    EffectParamDlg* CreateParamDialog(IRendParams* ip) override;
    DWORD GBufferChannelsRequired(TimeValue /*t*/) override { return 0; }
    void Apply(TimeValue t, Bitmap* bm, RenderGlobalContext* gc, CheckAbortCallback* checkAbort) override;

private:
    IParamBlock2* pblocks[kNumBlocks] = {};
};

class ostrelRendFXClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    Class_ID ClassID() override { return OSTREL_RENDFX_CLASS_ID; }
    const char* Category() override { return ""; }
    const char* InternalName() override { return "Ostrel: Test Effect"; }
    HINSTANCE HInstance() override;
};

ClassDesc2* GetOstrelRendFXDesc();
