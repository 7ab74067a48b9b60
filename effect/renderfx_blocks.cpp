// The class descriptor of the render effect and its seven block descriptors. The descriptors
// name the class descriptor, so it is defined first, in this file.
#include "renderfx.h"
#include "resource.h"
#include "support/module.h"

namespace {
// The one instance of the class descriptor, which has internal linkage, so other files can reach
// it only through GetOstrelRendFXDesc. All seven block descriptors take its address while they are
// being constructed. Objects with static storage in one source file are constructed in the order
// of their definitions, so this one is complete by the time the first block descriptor uses it.
// That order is not guaranteed between source files: a block descriptor moved to another file
// could be constructed before this object.
ostrelRendFXClassDesc renderFXDesc;
} // namespace

// Hands out the address of the static object, so each call gives the same pointer, it stays good
// until the module's statics are destroyed, and a caller must not delete it. The block descriptors
// below are also built during static initialization, so code that needs them through this pointer
// has to run after that, not from the constructor of a static object in another file.
ClassDesc2* GetOstrelRendFXDesc() { return &renderFXDesc; }

// The loading flag is ignored: an effect made for a scene being read and one made fresh start out
// the same, and whatever a saved scene changes has to come later, through Load and SetReference.
// The object comes from plain new to match DeleteThis, which uses plain delete, so the two must
// change together. The pointer goes out as void*, which drops its type. If a second base class
// were put before Effect, a caller that casts the void* straight to Effect would get a wrong
// address.
void* ostrelRendFXClassDesc::Create(BOOL) { return new ostrelRendFX; }

// The display name, taken from the string resources so that it can be translated. It is separate
// from InternalName, which is a fixed literal in the class and stays the same in each language.
// The result is never null, so callers can use it as a C string without a test.
const char* ostrelRendFXClassDesc::ClassName() {
    // The pointer is fetched once and kept, so the null test and the returned value concern the
    // same string. The text is not copied here, so it lasts only as long as the storage that
    // GetString returns.
    const char* s = GetString(IDS_DESC_CLASS_NAME);
    // A string that can't be found gives an empty name instead of a null pointer. The literal has
    // static storage, so returning its address is valid after the function ends.
    return s ? s : "";
}

// The module whose resources hold the IDS_ strings that the block descriptors name; the host needs
// this handle to turn those ids into text. The global is read at each call and not stored when the
// descriptor is constructed, because static construction can come before the module's start-up
// code has set it.
HINSTANCE ostrelRendFXClassDesc::HInstance() { return hInstance; }

// clang-format off
static ParamBlockDesc2 samplingDesc(
    fx_sampling, "Ostrel: Sampling", IDS_SAMPLING_PARAMS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_sampling_ref,
    // id                         internal name                type        flags         local name
    smp_antialiasing_on,          "antialiasing ON",           TYPE_BOOL,  P_ANIMATABLE, IDS_SMP_ANTIALIASING_ON,
        p_default, TRUE, p_end,
    smp_show_adaptive_on,         "show adaptive ON",          TYPE_BOOL,  P_ANIMATABLE, IDS_SMP_SHOW_ADAPTIVE_ON,
        p_default, FALSE, p_end,
    smp_show_adaptive_color,      "show adaptive color",       TYPE_RGBA,  P_ANIMATABLE, IDS_SMP_SHOW_ADAPTIVE_COLOR,
        p_default, Color(1.0f, 1.0f, 0.0f), p_end,
    smp_shade_scanline_on,        "shade scanline ON",         TYPE_BOOL,  P_ANIMATABLE, IDS_SMP_SHADE_SCANLINE_ON,
        p_default, TRUE, p_end,
    smp_clear_vfb_on,             "clear vfb ON",              TYPE_BOOL,  P_ANIMATABLE, IDS_SMP_CLEAR_VFB_ON,
        p_default, FALSE, p_end,
    smp_vfb_color,                "vfb color",                 TYPE_RGBA,  P_ANIMATABLE, IDS_SMP_VFB_COLOR,
        p_default, Color(0.5f, 0.5f, 0.5f), p_end,
    smp_min_samples,              "min samples",               TYPE_INT,   P_ANIMATABLE, IDS_SMP_MIN_SAMPLES,
        p_default, 0, p_range, 0, 255, p_end,
    smp_max_samples,              "max samples",               TYPE_INT,   P_ANIMATABLE, IDS_SMP_MAX_SAMPLES,
        p_default, 0, p_range, 0, 255, p_end,
    smp_blur,                     "blur",                      TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_BLUR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    smp_search_radius,            "search radius",             TYPE_INT,   P_ANIMATABLE, IDS_SMP_SEARCH_RADIUS,
        p_default, 1, p_range, 1, 16, p_end,
    smp_low_contrast,             "low contrast",              TYPE_RGBA,  P_ANIMATABLE, IDS_SMP_LOW_CONTRAST,
        p_default, Color(0.1f, 0.1f, 0.1f), p_end,
    smp_high_contrast,            "high contrast",             TYPE_RGBA,  P_ANIMATABLE, IDS_SMP_HIGH_CONTRAST,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    smp_dof_on,                   "dof ON",                    TYPE_BOOL,  P_ANIMATABLE, IDS_SMP_DOF_ON,
        p_default, FALSE, p_end,
    smp_dof_min_samples,          "dof min samples",           TYPE_INT,   P_ANIMATABLE, IDS_SMP_DOF_MIN_SAMPLES,
        p_default, 2, p_range, 2, 255, p_end,
    smp_dof_max_samples,          "dof max samples",           TYPE_INT,   P_ANIMATABLE, IDS_SMP_DOF_MAX_SAMPLES,
        p_default, 2, p_range, 2, 255, p_end,
    smp_jitter_amt,               "jitter_amt",                TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_JITTER_AMT,
        p_default, 0.5f, p_range, 0.0f, 9999999.0f, p_end,
    smp_focal_blur,               "focal_blur",                TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_FOCAL_BLUR,
        p_default, 0.01f, p_range, 0.0f, 9999999.0f, p_end,
    smp_distance1,                "distance1",                 TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_DISTANCE1,
        p_default, 200.0f, p_range, 0.0f, 100000000.0f, p_end,
    smp_distance2,                "distance2",                 TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_DISTANCE2,
        p_default, 300.0f, p_range, 0.0f, 100000000.0f, p_end,
    smp_bokeh_type,               "bokeh_type",                TYPE_INT,   0,            IDS_SMP_BOKEH_TYPE,
        p_default, 0, p_end,
    smp_bokeh_exponent,           "bokeh_exponent",            TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_BOKEH_EXPONENT,
        p_default, 3.0f, p_range, 1.0f, 100000000.0f, p_end,
    smp_exposure,                 "exposure",                  TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_EXPOSURE,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    smp_gamma,                    "gamma",                     TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_GAMMA,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    smp_black_point,              "black_point",               TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_BLACK_POINT,
        p_default, 0.0f, p_range, 0.0f, 9999999.0f, p_end,
    smp_white_point,              "white_point",               TYPE_FLOAT, P_ANIMATABLE, IDS_SMP_WHITE_POINT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    p_end);

// After the block's own header, each parameter runs from its id to its own p_end, and the last
// p_end closes the block; a missing one would make the next parameter read as options of the one
// before. Parameters are identified by id, not by position: the priority map has id 9 but stands
// between ids 3 and 5, so rows may be moved while ids may not. Bucket order and size have flags 0,
// so they can't be animated, and they have no range. The thread count starts at 2 and can't go
// below 1.
static ParamBlockDesc2 bucketingDesc(
    fx_bucketing, "Ostrel: Bucketing", IDS_BUCKETING_PARAMS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_bucketing_ref,
    // id                         internal name                type        flags         local name
    bkt_bucket_order,             "bucket order",              TYPE_INT,   0,            IDS_BKT_BUCKET_ORDER,
        p_default, 0, p_end,
    bkt_reverse_order,            "reverse order",             TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_REVERSE_ORDER,
        p_default, FALSE, p_end,
    bkt_use_ray_buffer,           "use ray buffer",            TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_USE_RAY_BUFFER,
        p_default, FALSE, p_end,
    bkt_bucket_size,              "bucket size",               TYPE_INT,   0,            IDS_BKT_BUCKET_SIZE,
        p_default, 0, p_end,
    bkt_progress_line,            "progress line",             TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_PROGRESS_LINE,
        p_default, TRUE, p_end,
    bkt_bucket_priority_map,      "bucket priority map",       TYPE_TEXMAP,0,            IDS_BKT_BUCKET_PRIORITY_MAP,
        p_end,
    bkt_multithreading_on,        "multithreading on",         TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_MULTITHREADING_ON,
        p_default, TRUE, p_end,
    bkt_low_priority_thread,      "low priority thread",       TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_LOW_PRIORITY_THREAD,
        p_default, FALSE, p_end,
    bkt_use_all_procs,            "use all procs",             TYPE_BOOL,  P_ANIMATABLE, IDS_BKT_USE_ALL_PROCS,
        p_default, TRUE, p_end,
    bkt_num_threads,              "num threads",               TYPE_INT,   P_ANIMATABLE, IDS_BKT_NUM_THREADS,
        p_default, 2, p_range, 1, 9999999, p_end,
    p_end);

// The default total depth of 11 equals the reflection default of 3 plus the refraction default of
// 8, so a change to one of these defaults breaks that sum. The reflection, refraction and total
// limits each have a colour, a map and a switch for both. The colour switches start FALSE and the
// map switches TRUE, but the maps have no default, so a switch that is on does not mean that a map
// is set, and readers must expect none. The separate max depth color, id 5, belongs to none of
// these three groups.
static ParamBlockDesc2 rayServerDesc(
    fx_ray_server, "Ostrel: Ray Server", IDS_RAY_SERVER_PARAMS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_ray_server_ref,
    // id                         internal name                type        flags         local name
    ray_max_ref_depth,            "max ref depth",             TYPE_INT,   P_ANIMATABLE, IDS_RAY_MAX_REF_DEPTH,
        p_default, 3, p_range, 0, 999999, p_end,
    ray_max_tra_depth,            "max tra depth",             TYPE_INT,   P_ANIMATABLE, IDS_RAY_MAX_TRA_DEPTH,
        p_default, 8, p_range, 0, 999999, p_end,
    ray_max_depth,                "max depth",                 TYPE_INT,   P_ANIMATABLE, IDS_RAY_MAX_DEPTH,
        p_default, 11, p_range, 0, 999999, p_end,
    ray_max_depth_thresh,         "max depth thresh",          TYPE_FLOAT, P_ANIMATABLE, IDS_RAY_MAX_DEPTH_THRESH,
        p_default, 0.1f, p_range, 0.0f, 9999999.0f, p_end,
    ray_use_refl_depth_color,     "use refl depth color",      TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_REFL_DEPTH_COLOR,
        p_default, FALSE, p_end,
    ray_use_refr_depth_color,     "use refr depth color",      TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_REFR_DEPTH_COLOR,
        p_default, FALSE, p_end,
    ray_use_total_depth_color,    "use total depth color",     TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_TOTAL_DEPTH_COLOR,
        p_default, FALSE, p_end,
    ray_max_refl_depth_color,     "max refl depth color",      TYPE_RGBA,  P_ANIMATABLE, IDS_RAY_MAX_REFL_DEPTH_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_end,
    ray_max_refr_depth_color,     "max refr depth color",      TYPE_RGBA,  P_ANIMATABLE, IDS_RAY_MAX_REFR_DEPTH_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_end,
    ray_max_total_depth_color,    "max total depth color",     TYPE_RGBA,  P_ANIMATABLE, IDS_RAY_MAX_TOTAL_DEPTH_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_end,
    ray_use_refl_depth_map,       "use refl depth map",        TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_REFL_DEPTH_MAP,
        p_default, TRUE, p_end,
    ray_use_refr_depth_map,       "use refr depth map",        TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_REFR_DEPTH_MAP,
        p_default, TRUE, p_end,
    ray_use_total_depth_map,      "use total depth map",       TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_USE_TOTAL_DEPTH_MAP,
        p_default, TRUE, p_end,
    ray_max_refl_depth_map,       "max refl depth map",        TYPE_TEXMAP,0,            IDS_RAY_MAX_REFL_DEPTH_MAP,
        p_end,
    ray_max_refr_depth_map,       "max refr depth map",        TYPE_TEXMAP,0,            IDS_RAY_MAX_REFR_DEPTH_MAP,
        p_end,
    ray_max_total_depth_map,      "max total depth map",       TYPE_TEXMAP,0,            IDS_RAY_MAX_TOTAL_DEPTH_MAP,
        p_end,
    ray_ray_secondary_on,         "ray secondary on",          TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_SECONDARY_ON,
        p_default, TRUE, p_end,
    ray_ray_reflection_on,        "ray reflection on",         TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_REFLECTION_ON,
        p_default, TRUE, p_end,
    ray_ray_refraction_on,        "ray refraction on",         TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_REFRACTION_ON,
        p_default, TRUE, p_end,
    ray_ray_self_reflect_on,      "ray self reflect on",       TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_SELF_REFLECT_ON,
        p_default, TRUE, p_end,
    ray_ray_sec_atmos_on,         "ray sec atmos on",          TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_SEC_ATMOS_ON,
        p_default, TRUE, p_end,
    ray_ray_sec_mat_ids_on,       "ray sec mat ids on",        TYPE_BOOL,  P_ANIMATABLE, IDS_RAY_RAY_SEC_MAT_IDS_ON,
        p_default, TRUE, p_end,
    ray_ray_accelerator,          "ray accelerator",           TYPE_INT,   0,            IDS_RAY_RAY_ACCELERATOR,
        p_default, 1, p_end,
    ray_max_depth_color,          "max depth color",           TYPE_RGBA,  P_ANIMATABLE, IDS_RAY_MAX_DEPTH_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_end,
    p_end);

// System Options and About hold the same single parameter under the same block id.
static ParamBlockDesc2 systemOptionsDesc(
    fx_system_options, "Ostrel: System Options", IDS_SYSTEM_OPTIONS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_system_options_ref,
    // id                         internal name                type        flags         local name
    sys_dummy_param1,             "dummy param1",              TYPE_INT,   0,            IDS_SYS_DUMMY_PARAM1,
        p_default, 0, p_end,
    p_end);

// This block reuses the parameter id and the string id of System Options, so only the reference
// tells the two apart: System Options is reference 4 and so block index 3, About is reference 5
// and so index 4. About is the one block whose id differs from its index; the others match, as
// with Luma Server, id 5 at index 5. Code that must reach About has to go by index or reference,
// since id 3 also names System Options.
static ParamBlockDesc2 aboutDesc(
    fx_about, "Ostrel: About", IDS_ABOUT, &renderFXDesc, P_AUTO_CONSTRUCT, fx_about_ref,
    // id                         internal name                type        flags         local name
    sys_dummy_param1,             "dummy param1",              TYPE_INT,   0,            IDS_SYS_DUMMY_PARAM1,
        p_default, 0, p_end,
    p_end);

// The indirect switches start like the direct ones, with point, area and geom TRUE and sky FALSE,
// but flux_indirlt_on itself is FALSE, so setting that one flag gives the same pattern as direct
// light. Attenuation is off too, though its automatic mode is preset to TRUE with a factor of 4,
// which can't go below 1. The start and end distances, 20 and 100, have separate ranges from 0, so
// the block does not keep start below end. The two adapt levels are held between 0 and 1. The sky
// map switch is on although no map is set by default.
static ParamBlockDesc2 lumaServerDesc(
    fx_luma_server, "Ostrel: Luma Server Params", IDS_LUMA_SERVER_PARAMS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_luma_server_ref,
    // id                         internal name                type        flags         local name
    lum_flux_dirlt_on,            "flux_dirlt_on",             TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_DIRLT_ON,
        p_default, TRUE, p_end,
    lum_flux_dirlt_point_on,      "flux_dirlt_point_on",       TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_DIRLT_POINT_ON,
        p_default, TRUE, p_end,
    lum_flux_dirlt_area_on,       "flux_dirlt_area_on",        TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_DIRLT_AREA_ON,
        p_default, TRUE, p_end,
    lum_flux_dirlt_geom_on,       "flux_dirlt_geom_on",        TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_DIRLT_GEOM_ON,
        p_default, TRUE, p_end,
    lum_flux_dirlt_sky_on,        "flux_dirlt_sky_on",         TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_DIRLT_SKY_ON,
        p_default, FALSE, p_end,
    lum_flux_indirlt_on,          "flux_indirlt_on",           TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_INDIRLT_ON,
        p_default, FALSE, p_end,
    lum_flux_indirlt_point_on,    "flux_indirlt_point_on",     TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_INDIRLT_POINT_ON,
        p_default, TRUE, p_end,
    lum_flux_indirlt_area_on,     "flux_indirlt_area_on",      TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_INDIRLT_AREA_ON,
        p_default, TRUE, p_end,
    lum_flux_indirlt_geom_on,     "flux_indirlt_geom_on",      TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_INDIRLT_GEOM_ON,
        p_default, TRUE, p_end,
    lum_flux_indirlt_sky_on,      "flux_indirlt_sky_on",       TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_INDIRLT_SKY_ON,
        p_default, FALSE, p_end,
    lum_flux_gi_sampler,          "flux_gi_sampler",           TYPE_INT,   0,            IDS_LUM_FLUX_GI_SAMPLER,
        p_default, 1, p_end,
    lum_flux_gi_rate,             "flux_gi_rate",              TYPE_INT,   P_ANIMATABLE, IDS_LUM_FLUX_GI_RATE,
        p_default, 3, p_range, 1, 100, p_end,
    lum_flux_gi_depth,            "flux_gi_depth",             TYPE_INT,   P_ANIMATABLE, IDS_LUM_FLUX_GI_DEPTH,
        p_default, 1, p_range, 1, 999999, p_end,
    lum_flux_gi_xtra_smps,        "flux_gi_xtra_smps",         TYPE_INT,   P_ANIMATABLE, IDS_LUM_FLUX_GI_XTRA_SMPS,
        p_default, 0, p_range, 0, 9999999, p_end,
    lum_flux_gi_jitter,           "flux_gi_jitter",            TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_JITTER,
        p_default, 0.4f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_illum_adapt_level,   "flux_illum_adapt_level",    TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_ILLUM_ADAPT_LEVEL,
        p_default, 0.5f, p_range, 0.0f, 1.0f, p_end,
    lum_flux_difcol_adapt_level,  "flux_difcol_adapt_level",   TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_DIFCOL_ADAPT_LEVEL,
        p_default, 0.5f, p_range, 0.0f, 1.0f, p_end,
    lum_flux_skylt_color,         "flux_skylt_color",          TYPE_RGBA,  P_ANIMATABLE, IDS_LUM_FLUX_SKYLT_COLOR,
        p_default, Color(0.6f, 0.7f, 0.85f), p_end,
    lum_flux_skylt_mult,          "flux_skylt_mult",           TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_SKYLT_MULT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_skylt_map,           "flux_skylt_map",            TYPE_TEXMAP,0,            IDS_LUM_FLUX_SKYLT_MAP,
        p_end,
    lum_flux_skylt_map_on,        "flux_skylt_map_on",         TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_SKYLT_MAP_ON,
        p_default, TRUE, p_end,
    lum_flux_gi_fltr_dif_col,     "flux_gi_fltr_dif_col",      TYPE_RGBA,  P_ANIMATABLE, IDS_LUM_FLUX_GI_FLTR_DIF_COL,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    lum_flux_gi_fltr_dif_mult,    "flux_gi_fltr_dif_mult",     TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_FLTR_DIF_MULT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_gi_fltr_spc_col,     "flux_gi_fltr_spc_col",      TYPE_RGBA,  P_ANIMATABLE, IDS_LUM_FLUX_GI_FLTR_SPC_COL,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    lum_flux_gi_fltr_spc_mult,    "flux_gi_fltr_spc_mult",     TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_FLTR_SPC_MULT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_gi_atten_on,         "flux_gi_atten_on",          TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_GI_ATTEN_ON,
        p_default, FALSE, p_end,
    lum_flux_gi_auto_atten_on,    "flux_gi_auto_atten_on",     TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_GI_AUTO_ATTEN_ON,
        p_default, TRUE, p_end,
    lum_flux_gi_auto_atten_factor,"flux_gi_auto_atten_factor", TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_AUTO_ATTEN_FACTOR,
        p_default, 4.0f, p_range, 1.0f, 9999999.0f, p_end,
    lum_flux_gi_atten_start,      "flux_gi_atten_start",       TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_ATTEN_START,
        p_default, 20.0f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_gi_atten_end,        "flux_gi_atten_end",         TYPE_FLOAT, P_ANIMATABLE, IDS_LUM_FLUX_GI_ATTEN_END,
        p_default, 100.0f, p_range, 0.0f, 9999999.0f, p_end,
    lum_flux_gi_caustics_on,      "flux_gi_caustics_on",       TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_GI_CAUSTICS_ON,
        p_default, TRUE, p_end,
    lum_flux_gi_volumetrics_on,   "flux_gi_volumetrics_on",    TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_GI_VOLUMETRICS_ON,
        p_default, TRUE, p_end,
    lum_flux_mtl_mode,            "flux_mtl_mode",             TYPE_INT,   0,            IDS_LUM_FLUX_MTL_MODE,
        p_default, 0, p_end,
    lum_flux_mtl_start_depth,     "flux_mtl_start_depth",      TYPE_INT,   P_ANIMATABLE, IDS_LUM_FLUX_MTL_START_DEPTH,
        p_default, 1, p_range, 1, 999999, p_end,
    lum_flux_eval_diffuse_map_on, "flux_eval_diffuse_map_on",  TYPE_BOOL,  P_ANIMATABLE, IDS_LUM_FLUX_EVAL_DIFFUSE_MAP_ON,
        p_default, TRUE, p_end,
    p_end);

// The altitude is the only parameter in these blocks whose range goes below zero, so a ground
// under the origin can be stored. The material and the height map have no default and start unset,
// and they can't be animated. This is the last block, reference 7 and index 6, which fills the
// pblocks array exactly. An eighth block would need kNumBlocks raised to 8 and kNumRefs to 9, as
// well as a new reference number. The next free parameter id here is 4, since ids 0 to 3 are taken
// though listed as 0, 3, 1, 2.
static ParamBlockDesc2 csgServerDesc(
    fx_csg_server, "Ostrel: CSG Server", IDS_CSG_SERVER_PARAMS, &renderFXDesc, P_AUTO_CONSTRUCT, fx_csg_server_ref,
    // id                         internal name                type        flags         local name
    csg_auto_ground_on,           "auto ground on",            TYPE_BOOL,  P_ANIMATABLE, IDS_CSG_AUTO_GROUND_ON,
        p_default, FALSE, p_end,
    csg_ground_altitude,          "ground altitude",           TYPE_FLOAT, P_ANIMATABLE, IDS_CSG_GROUND_ALTITUDE,
        p_default, 0.0f, p_range, -1e14f, 1e14f, p_end,
    csg_ground_material,          "ground material",           TYPE_MTL,   0,            IDS_CSG_GROUND_MATERIAL,
        p_end,
    csg_ground_height_map,        "ground height map",         TYPE_TEXMAP,0,            IDS_CSG_GROUND_HEIGHT_MAP,
        p_end,
    p_end);
// clang-format on
