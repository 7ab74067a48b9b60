// The module's two class descriptors, defined first because the tables below name the
// material's, then the legacy block's parameter table with the current and the old layouts, and
// the accessors that the table drives.
#include <cmath>
#include "raymtl.h"
#include "raymtl_params.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Describes the Texmaps class to the host. The one instance sits in this unnamed namespace, so
// code elsewhere reaches it only through GetTexmapsDesc().
class TexmapsClassDesc : public ClassDesc {
public:
    // Zero keeps the class out of the lists a user picks plug-ins from; the host can still create
    // it by its class ID.
    int IsPublic() override { return 0; }
    // The BOOL argument is ignored, so a loading object starts out the same as a new one. The
    // caller receives a heap object that this descriptor keeps no pointer to.
    void* Create(BOOL) override { return new Texmaps; }
    const char* ClassName() override {
        // GetString may give null for a string it can't supply, and callers expect a usable C
        // string, so null becomes an empty name.
        const char* s = GetString(IDS_TEXMAPS);
        return s ? s : "";
    }
    SClass_ID SuperClassID() override { return TEXMAPS_SUPER_CLASS_ID; }
    Class_ID ClassID() override { return TEXMAPS_CLASS_ID; }
    const char* Category() override { return ""; }
};

// Both descriptors have static storage and live as long as the module. The getters below hand out
// their addresses, so callers must not delete them.
RayMtlClassDesc rayMtlDesc;
TexmapsClassDesc texmapsDesc;

} // namespace

// Each call returns the same pointer, so the descriptor can be compared by address as well as by
// class ID.
ClassDesc* GetRayMtlDesc() { return &rayMtlDesc; }
ClassDesc* GetTexmapsDesc() { return &texmapsDesc; }
Class_ID GetRayMtlClassID() { return RAYMTL_CLASS_ID; }

// As with Texmaps, the BOOL is ignored and each call makes a separate material.
void* RayMtlClassDesc::Create(BOOL) { return new RayMtl; }

const char* RayMtlClassDesc::ClassName() {
    const char* s = GetString(IDS_CLASS_NAME);
    return s ? s : "";
}

CStr RayMtlClassDesc::GetOwnerNotice() { return RayText(IDS_NOTICE); }

namespace {

// Marks rows that carry no reset value. Nearly all of them also lack kHasSetter, so ResetValues
// skips them before looking at the kind; id_antialias_adaptive (51) has a setter, so there the
// kind itself is what decides.
constexpr RayParamReset kNoReset{};
// The three helpers pair a value with its kind. The kind picks the SetParam overload in
// ResetValues, so it has to suit the row's type: Float for TYPE_FLOAT, Int for TYPE_INT and
// TYPE_BOOL, Color for TYPE_RGBA.
RayParamReset ResetFloat(float v) { return {RayParamReset::Float, v, Color()}; }
// The integer travels in the float member and is cast back in ResetValues. Small values survive
// exactly, as 32 becomes 32.0f and then 32 again; beyond 2^24 a float can no longer hold each
// integer.
RayParamReset ResetInt(int v) { return {RayParamReset::Int, float(v), Color()}; }
// Components are on a 0 to 1 scale, so 0.5 in all three is mid grey. The float member is unused
// for this kind and set to zero.
RayParamReset ResetColor(float r, float g, float b) { return {RayParamReset::Color, 0.0f, Color(r, g, b)}; }

// One row per parameter of the current layout, in index order (RayParam). Names are the string
// IDS_PARAM_NAME_BASE + index.
// clang-format off
const RayParamRow kParams[kRayParamCount] = {
    // id                          type        anim.  dimension     reset value                   accessor
    {id_ambient,                  TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 0
    {id_ambient_amount,           TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.0f),             kHasSetter | kCached}, // 1
    {id_ambient_color_on,         TYPE_BOOL,  FALSE, DIM_PERCENT,  ResetInt(1),                  kHasSetter | kCached}, // 2
    {id_diffuse,                  TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.5f, 0.5f, 0.5f), kHasSetter | kCached | kSetterNotifies}, // 3
    {id_reflect,                  TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 4
    {id_reflect_amount,           TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.0f),             kHasSetter | kCached}, // 5
    {id_reflect_color_on,         TYPE_INT,   FALSE, DIM_PERCENT,  ResetInt(1),                  kHasSetter | kCached}, // 6
    {id_luminosity,               TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 7
    {id_self_illum_amount,        TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.0f),             kHasSetter | kCached}, // 8
    {id_luminosity_color_on,      TYPE_BOOL,  FALSE, DIM_PERCENT,  ResetInt(1),                  kHasSetter | kCached}, // 9
    {id_transparency,             TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 10
    {id_transparency_amount,      TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.0f),             kHasSetter | kCached}, // 11
    {id_transparency_color_on,    TYPE_BOOL,  FALSE, DIM_PERCENT,  ResetInt(1),                  kHasSetter | kCached}, // 12
    {id_ior,                      TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(1.55f),            kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 13
    {id_specular,                 TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(1.0f, 1.0f, 1.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 14
    {id_glossiness,               TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.4f),             kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 15
    {id_specular_level,           TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.5f),             kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 16
    {id_soften,                   TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.1f),             kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 17
    {id_extra_lighting,           TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 18
    {id_translucency,             TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterNotifies}, // 19
    {id_fluorescence,             TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 20
    {id_fluorescence_bias,        TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(0.7f),             kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 21
    {id_wire_size,                TYPE_FLOAT, TRUE,  DIM_PERCENT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 22
    {id_density_color,            TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(1.0f, 1.0f, 1.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 23
    {id_density_on,               TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 24
    {id_density_start,            TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 25
    {id_density_end,              TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(25.0f),            kHasSetter | kCached | kSetterCaches}, // 26
    {id_density_amount,           TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 27
    {id_density_color_copy,       TYPE_RGBA,  FALSE, DIM_COLOR255, kNoReset,                     kCached}, // 28
    {id_fog_color,                TYPE_RGBA,  TRUE,  DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches | kSetterNotifies}, // 29
    {id_fog_on,                   TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 30
    {id_fog_start,                TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 31
    {id_fog_end,                  TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(25.0f),            kHasSetter | kCached | kSetterCaches}, // 32
    {id_fog_amount,               TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 33
    {id_fog_color_copy,           TYPE_RGBA,  FALSE, DIM_COLOR255, kNoReset,                     kCached}, // 34
    {id_reflection_type,          TYPE_INT,   TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 35
    {id_reflection_gain,          TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.5f),             kHasSetter | kCached | kSetterCaches}, // 36
    {id_raytrace_reflections,     TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 37
    {id_old_raytrace_reflections, TYPE_BOOL,  FALSE, DIM_DEFAULT,  kNoReset,                     0}, // 38
    {id_raytrace_refractions,     TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 39
    {id_old_raytrace_refractions, TYPE_BOOL,  FALSE, DIM_DEFAULT,  kNoReset,                     0}, // 40
    {id_reflect_falloff_mode,     TYPE_INT,   TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 41
    {id_reflect_falloff_end,      TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(100.0f),           kHasSetter | kCached | kSetterCaches}, // 42
    {id_refract_falloff_mode,     TYPE_INT,   TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 43
    {id_refract_falloff_end,      TYPE_FLOAT, TRUE,  DIM_WORLD,    ResetFloat(100.0f),           kHasSetter | kCached | kSetterCaches}, // 44
    {id_old_reflect_falloff_on,   TYPE_BOOL,  FALSE, DIM_DEFAULT,  kNoReset,                     0}, // 45
    {id_old_reflect_falloff_dist, TYPE_FLOAT, FALSE, DIM_WORLD,    kNoReset,                     0}, // 46
    {id_old_refract_falloff_on,   TYPE_BOOL,  FALSE, DIM_DEFAULT,  kNoReset,                     0}, // 47
    {id_old_refract_falloff_dist, TYPE_FLOAT, FALSE, DIM_WORLD,    kNoReset,                     0}, // 48
    {id_bump_map_effect,          TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 49
    {id_antialias_override,       TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 50
    {id_antialias_adaptive,       TYPE_BOOL,  TRUE,  DIM_DEFAULT,  kNoReset,                     kHasSetter | kCached | kSetterCaches}, // 51
    {id_min_rays,                 TYPE_INT,   TRUE,  DIM_DEFAULT,  ResetInt(4),                  kHasSetter | kCached | kSetterCaches}, // 52
    {id_max_rays,                 TYPE_INT,   TRUE,  DIM_DEFAULT,  ResetInt(32),                 kHasSetter | kCached | kSetterCaches}, // 53
    {id_antialias_threshold,      TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.1f),             kHasSetter | kCached | kSetterCaches}, // 54
    {id_blur_offset,              TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 55
    {id_blur_aspect,              TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 56
    {id_defocus,                  TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 57
    {id_defocus_aspect,           TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 58
    {id_blur_map_on,              TYPE_BOOL,  FALSE, DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 59
    {id_defocus_map_on,           TYPE_BOOL,  FALSE, DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 60
    {id_raytracer_on,             TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 61
    {id_opt_antialias,            TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 62
    {id_opt_self_reflect,         TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 63
    {id_opt_atmospherics,         TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 64
    {id_opt_mtl_ids,              TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 65
    {id_opt_objects_in_glass,     TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 66
    {id_opt_atmos_in_glass,       TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 67
    {id_opt_density_fog,          TYPE_BOOL,  TRUE,  DIM_DEFAULT,  ResetInt(1),                  kHasSetter | kCached | kSetterCaches}, // 68
    {id_atten_start,              TYPE_FLOAT, FALSE, DIM_WORLD,    ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 69
    {id_atten_exponent,           TYPE_FLOAT, FALSE, DIM_DEFAULT,  ResetFloat(2.0f),             kHasSetter | kCached | kSetterCaches}, // 70
    {id_atten_near,               TYPE_FLOAT, FALSE, DIM_WORLD,    ResetFloat(1.0f),             kHasSetter | kCached | kSetterCaches}, // 71
    {id_atten_control1,           TYPE_FLOAT, FALSE, DIM_DEFAULT,  ResetFloat(0.6666f),          kHasSetter | kCached | kSetterCaches}, // 72
    {id_atten_control2,           TYPE_FLOAT, FALSE, DIM_DEFAULT,  ResetFloat(0.3333f),          kHasSetter | kCached | kSetterCaches}, // 73
    {id_atten_far,                TYPE_FLOAT, FALSE, DIM_WORLD,    ResetFloat(0.0f),             kHasSetter | kCached | kSetterCaches}, // 74
    {id_atten_color_mode,         TYPE_INT,   FALSE, DIM_DEFAULT,  ResetInt(0),                  kHasSetter | kCached | kSetterCaches}, // 75
    {id_atten_color,              TYPE_RGBA,  FALSE, DIM_COLOR255, ResetColor(0.0f, 0.0f, 0.0f), kHasSetter | kCached | kSetterCaches}, // 76
    {id_bounce,                   TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(1.0f),             0}, // 77
    {id_static_friction,          TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.0f),             0}, // 78
    {id_sliding_friction,         TYPE_FLOAT, TRUE,  DIM_DEFAULT,  ResetFloat(0.0f),             0}, // 79

};
// clang-format on

// The layouts. The current one follows the table; version 10 is it without the amounts and
// colour switches (ids 88-95), version 9 version 10 without ids 85-87; versions 0-8 are the first
// entries of list A, whose entry i has id i.
template <int N> struct Layout {
    // Only the first count entries are filled in; readers must stop at count, not at N.
    ParamBlockEntry entries[N];
    int count = 0;
    // Appends one entry and leaves its second field null. The entry's position becomes the
    // parameter's index in a block of that layout, while the id names the parameter across
    // layouts.
    void Add(ParamType2 type, BOOL animatable, DWORD id) {
        // An entry beyond N is dropped without any error, so N has to be raised by hand when a
        // layout grows.
        if (count < N) entries[count++] = {type, nullptr, animatable, id};
    }
};

// Copies type, animatable flag and id from each table row in order, so entry i describes RayParam
// i. The SetParam overloads index the block and kParams with the same number and depend on this.
Layout<kRayParamCount> MakeCurrent() {
    Layout<kRayParamCount> l;
    for (const RayParamRow& row : kParams)
        l.Add(row.type, row.animatable, row.id);
    return l;
}

// Copies a layout minus the ids from first to last, both included. N is given by the caller and M
// is deduced from the argument. Filtering goes by id because the removed rows are scattered
// through the table; the ids in between must therefore be consecutive numbers. The survivors keep
// their order but move up: id_diffuse has index 3 in the current layout and index 1 in version 10,
// since rows 1 and 2 are gone.
template <int N, int M> Layout<N> Without(const Layout<M>& from, DWORD first, DWORD last) {
    Layout<N> l;
    for (int i = 0; i < from.count; ++i)
        if (from.entries[i].id < first || from.entries[i].id > last)
            l.Add(from.entries[i].type, from.entries[i].animatable, from.entries[i].id);
    return l;
}

// A list A entry stores no id because its position is its id. Inserting, removing or reordering
// entries would renumber the parameters of versions 0 to 8, so the list has to stay as it is.
struct ListAEntry {
    ParamType2 type;
    BOOL animatable;
};
// clang-format off
const ListAEntry kListA[] = {
    {TYPE_RGBA,  TRUE}, // 0
    {TYPE_RGBA,  TRUE}, // 1
    {TYPE_RGBA,  TRUE}, // 2
    {TYPE_FLOAT, TRUE}, // 3
    {TYPE_FLOAT, TRUE}, // 4
    {TYPE_RGBA,  TRUE}, // 5
    {TYPE_FLOAT, TRUE}, // 6
    {TYPE_FLOAT, TRUE}, // 7
    {TYPE_RGBA,  TRUE}, // 8
    {TYPE_FLOAT, TRUE}, // 9
    {TYPE_FLOAT, TRUE}, // 10
    {TYPE_FLOAT, TRUE}, // 11
    {TYPE_FLOAT, TRUE}, // 12
    {TYPE_FLOAT, TRUE}, // 13
    {TYPE_FLOAT, TRUE}, // 14
    {TYPE_FLOAT, TRUE}, // 15
    {TYPE_RGBA,  TRUE}, // 16
    {TYPE_RGBA,  TRUE}, // 17
    {TYPE_RGBA,  TRUE}, // 18
    {TYPE_RGBA,  TRUE}, // 19
    {TYPE_RGBA,  TRUE}, // 20
    {TYPE_RGBA,  TRUE}, // 21
    {TYPE_RGBA,  TRUE}, // 22
    {TYPE_RGBA,  TRUE}, // 23
    {TYPE_FLOAT, TRUE}, // 24
    {TYPE_FLOAT, TRUE}, // 25
    {TYPE_BOOL,  FALSE}, // 26
    {TYPE_BOOL,  FALSE}, // 27
    {TYPE_INT,   TRUE}, // 28
    {TYPE_INT,   TRUE}, // 29
    {TYPE_FLOAT, TRUE}, // 30
    {TYPE_FLOAT, TRUE}, // 31
    {TYPE_FLOAT, TRUE}, // 32
    {TYPE_FLOAT, TRUE}, // 33
    {TYPE_FLOAT, TRUE}, // 34
    {TYPE_BOOL,  FALSE}, // 35
    {TYPE_BOOL,  FALSE}, // 36
    {TYPE_BOOL,  TRUE}, // 37
    {TYPE_BOOL,  TRUE}, // 38
    {TYPE_BOOL,  TRUE}, // 39
    {TYPE_BOOL,  TRUE}, // 40
    {TYPE_BOOL,  TRUE}, // 41
    {TYPE_BOOL,  TRUE}, // 42
    {TYPE_BOOL,  TRUE}, // 43
    {TYPE_BOOL,  FALSE}, // 44
    {TYPE_BOOL,  FALSE}, // 45
    {TYPE_BOOL,  FALSE}, // 46
    {TYPE_FLOAT, TRUE}, // 47
    {TYPE_BOOL,  FALSE}, // 48
    {TYPE_FLOAT, TRUE}, // 49
    {TYPE_INT,   FALSE}, // 50
    {TYPE_FLOAT, TRUE}, // 51
    {TYPE_FLOAT, TRUE}, // 52
    {TYPE_FLOAT, TRUE}, // 53
    {TYPE_FLOAT, TRUE}, // 54
    {TYPE_FLOAT, TRUE}, // 55
    {TYPE_FLOAT, TRUE}, // 56
    {TYPE_FLOAT, TRUE}, // 57
    {TYPE_INT,   FALSE}, // 58
    {TYPE_RGBA,  TRUE}, // 59
    {TYPE_BOOL,  FALSE}, // 60
    {TYPE_FLOAT, TRUE}, // 61
    {TYPE_FLOAT, TRUE}, // 62
    {TYPE_FLOAT, TRUE}, // 63
    {TYPE_RGBA,  TRUE}, // 64
    {TYPE_BOOL,  FALSE}, // 65
    {TYPE_BOOL,  FALSE}, // 66
    {TYPE_FLOAT, TRUE}, // 67
    {TYPE_FLOAT, TRUE}, // 68
    {TYPE_FLOAT, TRUE}, // 69
    {TYPE_RGBA,  TRUE}, // 70
    {TYPE_BOOL,  FALSE}, // 71
    {TYPE_BOOL,  FALSE}, // 72
    {TYPE_FLOAT, TRUE}, // 73
    {TYPE_BOOL,  TRUE}, // 74
    {TYPE_FLOAT, TRUE}, // 75
    {TYPE_BOOL,  FALSE}, // 76
    {TYPE_FLOAT, FALSE}, // 77
    {TYPE_RGBA,  TRUE}, // 78
    {TYPE_BOOL,  FALSE}, // 79
    {TYPE_BOOL,  TRUE}, // 80
    {TYPE_BOOL,  TRUE}, // 81
    {TYPE_INT,   FALSE}, // 82
    {TYPE_FLOAT, TRUE}, // 83
};
// clang-format on
constexpr int kListACount = int(sizeof kListA / sizeof kListA[0]);

// Turns list A into block entries, writing each position out as an explicit id from 0 to 83. The
// capacity comes from the array itself, so nothing is dropped here.
Layout<kListACount> MakeListA() {
    Layout<kListACount> l;
    for (int i = 0; i < kListACount; ++i)
        l.Add(kListA[i].type, kListA[i].animatable, DWORD(i));
    return l;
}

// These four objects are built at start-up, in the order they are written. Each reads what stands
// above it: kParams feeds kCurrent, kCurrent feeds kVersion10, and that feeds kVersion9. Moving
// one above its source would make it copy a layout that is still empty.
const Layout<kRayParamCount> kCurrent = MakeCurrent();
// The table has 80 rows, and the range takes out 8 of them (1, 2, 5, 6, 8, 9, 11 and 12), which
// leaves 72. Because this is derived from the current table, a row added there would also turn up
// in this old layout unless its id is filtered out too.
const Layout<72> kVersion10 = Without<72>(kCurrent, id_ambient_amount, id_transparency_color_on);
// Starts from version 10, not from the current layout, so the amounts and colour switches are
// already gone. Three more ids leave 72 - 3 = 69 entries.
const Layout<69> kVersion9 = Without<69>(kVersion10, id_reflection_type, id_bump_map_effect);
const Layout<kListACount> kListALayout = MakeListA();

} // namespace

// Holds a pointer into kCurrent, not a copy, and kCurrent.count is read when this is initialised.
// It must stay below the definition of kCurrent.
const ParamBlockLayout kRayCurrentLayout = {kCurrent.entries, kCurrent.count, kRayBlockVersion};
// Each row gives entries, count and version, with the row for version v at index v. Versions 0 to
// 8 share one array and differ only in how much of its front they use: version 0 takes ids 0 to 7,
// version 5 takes ids 0 to 13, and version 8 takes all 84. Versions 1 and 2, 3 and 4, and 6 and 7
// have equal counts and differ in version number alone.
const ParamBlockLayout kRayOldLayouts[kRayOldLayoutCount] = {
    {kListALayout.entries, 8, 0},
    {kListALayout.entries, 9, 1},
    {kListALayout.entries, 9, 2},
    {kListALayout.entries, 10, 3},
    {kListALayout.entries, 10, 4},
    {kListALayout.entries, 14, 5},
    {kListALayout.entries, 15, 6},
    {kListALayout.entries, 15, 7},
    {kListALayout.entries, 84, 8},
    {kVersion9.entries, kVersion9.count, 9},
    {kVersion10.entries, kVersion10.count, 10},
};

// There is no range check here, unlike in the two functions below, so the index must lie between 0
// and kRayParamCount - 1. The reference points into the static table and stays valid.
const RayParamRow& RayParamInfo(int index) { return kParams[index]; }

// The name is found by adding the index to a base resource ID, so the string IDs must run in the
// same order as the table. Moving a row without its string would give parameters each other's
// names.
TSTR RayParamName(int index) {
    // Version-8 blocks have indices past the current table, so an index out of range is answered
    // with an empty name and not looked up as some unrelated string.
    if (index < 0 || index >= kRayParamCount) return TSTR();
    return RayText(IDS_PARAM_NAME_BASE + index);
}

// Both range tests come before the table is read. An index below kRayParamCount is answered from
// the current table, whatever layout the block has.
ParamDimension* RayParamDimension(int index) {
    // Indices past the current layout belong to version-8 blocks, whose extra parameters are
    // amounts.
    if (index >= kRayParamCount) return PercentDimension();
    // A negative index has no row to read, so it gets the neutral dimension.
    if (index < 0) return DefaultDimension();
    switch (kParams[index].dim) {
    case DIM_COLOR255:
        return Color255Dimension();
    case DIM_PERCENT:
        return PercentDimension();
    case DIM_WORLD:
        return WorldDimension();
    // DIM_DEFAULT has no case of its own and lands here.
    default:
        return DefaultDimension();
    }
}

// Accessors.

void RayMtl::AfterSet(RayParam index) {
    // Runs last in each SetParam, once the block and, where flagged, the cache hold the new value.
    // Rows without kSetterNotifies change silently, for example id_fog_on.
    if (kParams[index].flags & kSetterNotifies) NotifyChanged();
}

// The three overloads differ only in value type and in the cache array they write. The compiler
// chooses by the argument, not by the row, so the caller has to pass the type the row declares: an
// int literal for a float parameter would go to the int version and fill cache.flag instead of
// cache.value.
void RayMtl::SetParam(RayParam index, float v, TimeValue t) {
    // Rows without kHasSetter, such as id_density_color_copy, can't be written this way. With no
    // parameter block the call does nothing at all: no cache write and no notification. The index
    // is not range checked.
    if (!(kParams[index].flags & kHasSetter) || !pblock) return;
    pblock->SetValue(index, t, v);
    // Rows without kSetterCaches, such as id_ambient_amount, change only in the block, so the
    // cache entry keeps its earlier value after the call. Where the flag is set, v is stored
    // whatever the time t is.
    if (kParams[index].flags & kSetterCaches) cache.value[index] = v;
    AfterSet(index);
}

// Serves both TYPE_INT and TYPE_BOOL rows. None of those has kSetterNotifies in the table, so
// setting a switch or a count sends no notification from here.
void RayMtl::SetParam(RayParam index, int v, TimeValue t) {
    if (!(kParams[index].flags & kHasSetter) || !pblock) return;
    pblock->SetValue(index, t, v);
    if (kParams[index].flags & kSetterCaches) cache.flag[index] = v;
    AfterSet(index);
}

void RayMtl::SetParam(RayParam index, Color v, TimeValue t) {
    if (!(kParams[index].flags & kHasSetter) || !pblock) return;
    pblock->SetValue(index, t, v);
    // The diffuse and translucency rows notify but lack kSetterCaches, so listeners are told of
    // the change while cache.color still holds the previous colour for those two.
    if (kParams[index].flags & kSetterCaches) cache.color[index] = v;
    AfterSet(index);
}

// Use this to change glossiness, not SetParam with pb_glossiness, which leaves cache.phongExp at
// the exponent of the old value.
void RayMtl::SetShininess(float v, TimeValue t) {
    SetParam(pb_glossiness, v, t);
    // The exponent doubles with each 0.1 of glossiness: 0 gives 1, 0.4 gives 2^4 = 16 and 1 gives
    // 1024. ResetValues uses the same formula, so the two have to be changed together.
    cache.phongExp = std::pow(2.0f, 10.0f * v);
}

// Reads the parameter block itself and not the cache, so it gives the value at time t. The block
// narrows valid to the span over which that value holds, which lets a caller gather one interval
// over several reads.
float RayMtl::BlockFloat(RayParam index, TimeValue t, Interval& valid) {
    float v = 0.0f;
    // Without a block the result is 0 and valid is left as the caller passed it.
    if (pblock) pblock->GetValue(index, t, v, valid);
    return v;
}

// The integer counterpart of BlockFloat, also used for BOOL parameters, with the same result of 0
// and an untouched interval when there is no block.
int RayMtl::BlockInt(RayParam index, TimeValue t, Interval& valid) {
    int v = 0;
    if (pblock) pblock->GetValue(index, t, v, valid);
    return v;
}

// The reset values of the table, through the accessors.
void RayMtl::ResetValues() {
    for (int i = 0; i < kRayParamCount; ++i) {
        const RayParamRow& row = kParams[i];
        // SetParam would refuse these rows anyway; skipping them here keeps the switch to rows
        // that can be written.
        if (!(row.flags & kHasSetter)) continue;
        // The choice goes by the kind of the reset value, not by the row's type, so INT and BOOL
        // rows share one case.
        switch (row.reset.kind) {
        case RayParamReset::Float:
            // All resets are written at time 0. Since they go through SetParam, each row with
            // kSetterNotifies sends its own notification during the loop.
            SetParam(RayParam(i), row.reset.value, 0);
            break;
        case RayParamReset::Int:
            // Casts back the integer that ResetInt stored as a float; the explicit int also
            // selects the overload that writes cache.flag.
            SetParam(RayParam(i), int(row.reset.value), 0);
            break;
        case RayParamReset::Color:
            SetParam(RayParam(i), row.reset.color, 0);
            break;
        // A row with a setter but no reset value keeps what the block already holds.
        default:
            break;
        }
    }
    // The loop sets glossiness through plain SetParam, which doesn't touch the exponent, so it is
    // worked out here. The glossiness row has kSetterCaches, so the cache already holds the reset
    // value 0.4 and the result is 16. Without a block nothing was reset, and the exponent follows
    // the glossiness still in the cache.
    cache.phongExp = std::pow(2.0f, 10.0f * cache.value[pb_glossiness]);
}
