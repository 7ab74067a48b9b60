// The class descriptor of the chrome material and its three block descriptors. The block
// descriptors name the class descriptor, so it is defined first.
#include "chromemtl.h"
#include "chromemtl_dlg.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The one descriptor of the material class. Objects at namespace scope in one file are built from
// top to bottom and torn down in reverse, so this one is complete before the three block
// descriptors receive its address and is still there while they are destroyed. A block descriptor
// moved above it would be handed an object not yet constructed.
ChromeMtlClassDesc chromeDesc;

} // namespace

// chromeDesc is local to this file, so other files reach it through here. The pointer is never
// null, is the same at each call and is not the caller's to delete. The constructor, Reset and the
// identity queries of ChromeMtl go through it, which keeps the class id, the super class id and
// the name in one place.
ClassDesc2* GetChromeMtlDesc() { return &chromeDesc; }

// The loading flag is ignored: a material made for loading gets the same automatic blocks, default
// values and hook from its constructor as a new one, so it is fully set up before anything is read
// into it. The object comes from plain new and passes to the caller; ChromeMtl::DeleteThis depends
// on that, since it ends in delete this.
void* ChromeMtlClassDesc::Create(BOOL) { return new ChromeMtl; }

const char* ChromeMtlClassDesc::ClassName() {
    // A literal has static storage, so the returned pointer stays valid while the module is loaded
    // and the caller frees nothing. GetInternalName in the header returns the same text from a
    // literal of its own; a change to one leaves the other as it was.
    static const char* const kName = "Ostrel Chrome";
    return kName;
}

// The handle is read from the module's global at each call and not stored in the descriptor, so it
// does not matter whether the global was set before chromeDesc was built. The string and dialog
// ids in the block descriptors belong to the module it names.
HINSTANCE ChromeMtlClassDesc::GetHInstance() { return hInstance; }

CStr ChromeMtlClassDesc::GetOwnerNotice() { return CStr("Ostrel t/q chrome material"); }

// clang-format off
static ParamBlockDesc2 chromeParamsDesc(
    chrome_params, "chrome_params", IDS_CHROME_PARAMS, &chromeDesc,
    P_AUTO_CONSTRUCT | P_AUTO_UI, kChromeBlockRef,
    IDD_CHROME_PARAMS, IDS_CHROME_PARAMS, 0, 0, GetChromeParamsDlgProc(),
    // id                   internal name            type         flags         local name
    reflection_type,        "reflection_type",       TYPE_INT,    0,            IDS_CHROME_PARAM + reflection_type,
        p_default, int(kReflectTraced), p_range, 0, 99999999, p_ui, TYPE_INTLISTBOX, IDC_REFLECTION_TYPE, 0, p_end,
    filter_color,           "filter_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_CHROME_PARAM + filter_color,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_FILTER_COLOR, p_end,
    filter_map_amt,         "filter_map_amt",        TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + filter_map_amt,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_FILTER_AMT_EDIT, IDC_FILTER_AMT_SPIN, 1.0f, p_end,
    filter_map,             "filter_map",            TYPE_TEXMAP, P_OWNERS_REF, IDS_CHROME_PARAM + filter_map,
        p_refno, kFilterMapRef, p_subtexno, sub_filter, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_TEXMAPBUTTON, IDC_FILTER_MAP, p_end,
    filter_map_on,          "filter_map_on",         TYPE_BOOL,   0,            IDS_CHROME_PARAM + filter_map_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FILTER_MAP_ON, p_end,
    local_environment_on,   "local_environment_on",  TYPE_BOOL,   0,            IDS_CHROME_PARAM + local_environment_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_LOCAL_ENV_ON, p_end,
    environment_color,      "environment_color",     TYPE_RGBA,   P_ANIMATABLE, IDS_CHROME_PARAM + environment_color,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ENV_COLOR, p_end,
    environment_map_amt,    "environment_map_amt",   TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + environment_map_amt,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_ENV_AMT_EDIT, IDC_ENV_AMT_SPIN, 1.0f, p_end,
    environment_map,        "environment_map",       TYPE_TEXMAP, P_OWNERS_REF, IDS_CHROME_PARAM + environment_map,
        p_refno, kEnvironmentMapRef, p_subtexno, sub_environment, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_TEXMAPBUTTON, IDC_ENV_MAP, p_end,
    environment_map_on,     "environment_map_on",    TYPE_BOOL,   0,            IDS_CHROME_PARAM + environment_map_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ENV_MAP_ON, p_end,
    gloss_on,               "gloss_on",              TYPE_BOOL,   P_ANIMATABLE, IDS_CHROME_PARAM + gloss_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GLOSS_ON, p_end,
    gloss_type,             "gloss_type",            TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + gloss_type,
        p_default, int(kGlossAngular), p_range, 0, 2, p_ui, TYPE_INTLISTBOX, IDC_GLOSS_TYPE, 0, p_end,
    glossiness,             "glossiness",            TYPE_FLOAT,  P_ANIMATABLE, IDS_CHROME_PARAM + glossiness,
        p_default, 80.0f, p_range, 1.0f, 100000000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOSSINESS_EDIT, IDC_GLOSSINESS_SPIN, 1.0f, p_end,
    gloss_sample_rate,      "gloss_sample_rate",     TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + gloss_sample_rate,
        p_default, 10, p_range, 1, 32,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GLOSS_RATE_EDIT, IDC_GLOSS_RATE_SPIN, 0.01f, p_end,
    gloss_adapt_on,         "gloss_adapt_on",        TYPE_BOOL,   P_ANIMATABLE, IDS_CHROME_PARAM + gloss_adapt_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_GLOSS_ADAPT_ON, p_end,
    gloss_max_error,        "gloss_max_error",       TYPE_FLOAT,  P_ANIMATABLE, IDS_CHROME_PARAM + gloss_max_error,
        p_default, 0.01f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOSS_ERROR_EDIT, IDC_GLOSS_ERROR_SPIN, 0.001f, p_end,
    focus_map_amt,          "focus_map_amt",         TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + focus_map_amt,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_FOCUS_AMT_EDIT, IDC_FOCUS_AMT_SPIN, 1.0f, p_end,
    focus_map,              "focus_map",             TYPE_TEXMAP, P_OWNERS_REF, IDS_CHROME_PARAM + focus_map,
        p_refno, kFocusMapRef, p_subtexno, sub_gloss, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_TEXMAPBUTTON, IDC_FOCUS_MAP, p_end,
    focus_map_on,           "focus_map_on",          TYPE_BOOL,   0,            IDS_CHROME_PARAM + focus_map_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FOCUS_MAP_ON, p_end,
    decay_on,               "decay_on",              TYPE_BOOL,   0,            IDS_CHROME_PARAM + decay_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_DECAY_ON, p_end,
    decay_type,             "decay_type",            TYPE_INT,    0,            IDS_CHROME_PARAM + decay_type,
        p_default, int(kDecayLinear), p_range, 0, 3, p_ui, TYPE_INTLISTBOX, IDC_DECAY_TYPE, 0, p_end,
    decay_start,            "decay_start",           TYPE_FLOAT,  P_ANIMATABLE, IDS_CHROME_PARAM + decay_start,
        p_default, 0.0f, p_range, 0.0f, 100000000.0f, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_DECAY_START_EDIT, IDC_DECAY_START_SPIN, SPIN_AUTOSCALE, p_end,
    decay_end,              "decay_end",             TYPE_FLOAT,  P_ANIMATABLE, IDS_CHROME_PARAM + decay_end,
        p_default, 100.0f, p_range, 0.0f, 100000000.0f, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_DECAY_END_EDIT, IDC_DECAY_END_SPIN, SPIN_AUTOSCALE, p_end,
    decay_to_type,          "decay_to_type",         TYPE_INT,    0,            IDS_CHROME_PARAM + decay_to_type,
        p_default, 1, p_range, 0, 2, p_ui, TYPE_RADIO, 2, IDC_DECAY_TO_COLOR, IDC_DECAY_TO_ENV, p_end,
    decay_color,            "decay_color",           TYPE_RGBA,   P_ANIMATABLE, IDS_CHROME_PARAM + decay_color,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_DECAY_COLOR, p_end,
    decay_env_level,        "decay_env_level",       TYPE_FLOAT,  P_ANIMATABLE, IDS_CHROME_PARAM + decay_env_level,
        p_default, 1.0f, p_range, 0.0f, 100000000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_DECAY_LEVEL_EDIT, IDC_DECAY_LEVEL_SPIN, 0.01f, p_end,
    bump_map_amt,           "bump_map_amt",          TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + bump_map_amt,
        p_default, 30, p_range, -999999, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_BUMP_AMT_EDIT, IDC_BUMP_AMT_SPIN, 1.0f, p_end,
    bump_map,               "bump_map",              TYPE_TEXMAP, P_OWNERS_REF, IDS_CHROME_PARAM + bump_map,
        p_refno, kBumpMapRef, p_subtexno, sub_bump, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_TEXMAPBUTTON, IDC_BUMP_MAP, p_end,
    bump_map_on,            "bump_map_on",           TYPE_BOOL,   0,            IDS_CHROME_PARAM + bump_map_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_BUMP_MAP_ON, p_end,
    displace_map_amt,       "displace_map_amt",      TYPE_INT,    P_ANIMATABLE, IDS_CHROME_PARAM + displace_map_amt,
        p_default, 100, p_range, -999999, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_DISPLACE_AMT_EDIT, IDC_DISPLACE_AMT_SPIN, 1.0f, p_end,
    displace_map,           "displace_map",          TYPE_TEXMAP, P_OWNERS_REF, IDS_CHROME_PARAM + displace_map,
        p_refno, kDisplaceMapRef, p_subtexno, sub_displace, p_accessor, GetMapPBAccessor(),
        p_ui, TYPE_TEXMAPBUTTON, IDC_DISPLACE_MAP, p_end,
    displace_map_on,        "displace_map_on",       TYPE_BOOL,   0,            IDS_CHROME_PARAM + displace_map_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_DISPLACE_MAP_ON, p_end,
    p_end);

// P_AUTO_CONSTRUCT has MakeAutoParamBlocks create this block and put it at reference 2; P_AUTO_UI
// gives it a rollout, which starts closed, unlike the chrome block's. The argument list is
// variadic, so the compiler checks neither types nor order: each parameter ends with its own p_end
// and one more closes the list. Names are found by adding the id to a base, so faceted, id 3, uses
// IDS_BASE_PARAM + 3 although it is listed third. Listing order is therefore free, but the ids are
// not. Only gen_caustics starts switched on.
static ParamBlockDesc2 baseParamsDesc(
    os_shader_base_params, "os_shader_base_params", IDS_BASE_PARAMS, &chromeDesc,
    P_AUTO_CONSTRUCT | P_AUTO_UI, kBaseBlockRef,
    IDD_BASE_PARAMS, IDS_BASE_PARAMS, 0, APPENDROLL_CLOSED, GetOsShdBaseParamsDlgProc(),
    // id             internal name       type       flags  local name
    two_sided,        "two_sided",        TYPE_BOOL, 0,     IDS_BASE_PARAM + two_sided,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_TWO_SIDED, p_end,
    facemap,          "facemap",          TYPE_BOOL, 0,     IDS_BASE_PARAM + facemap,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FACEMAP, p_end,
    faceted,          "faceted",          TYPE_BOOL, 0,     IDS_BASE_PARAM + faceted,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FACETED, p_end,
    gen_caustics,     "gen_caustics",     TYPE_BOOL, 0,     IDS_BASE_PARAM + gen_caustics,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_GEN_CAUSTICS, p_end,
    p_end);
// clang-format on

// The shared highlight block, shown with the chrome material's own procedure.
struct ChromeHighlightParamsDesc : HighlightParamsDesc {
    // The base class builds the whole descriptor from the place it is given: block id 2 at
    // reference 8, its maps at references 9 to 11 and sub-maps 5 to 7. Those numbers have to agree
    // with the last three rows of kChromeSlots, which GetSubTexmap and SetSubTexmap use to find
    // the same maps.
    ChromeHighlightParamsDesc() : HighlightParamsDesc(&chromeDesc, kChromeHighlightPlace) {
        // The base constructor has finished by now, so desc exists and only its dialog procedure
        // is exchanged. Parameters, ids and defaults stay those of the shared block. The change is
        // made during construction, before a rollout can be opened with the procedure set by the
        // base.
        desc.dlgProc = GetChromePhongDlgProc();
    }
};
// Nothing uses this object by name; constructing it is what ties the highlight block to
// chromeDesc, so that MakeAutoParamBlocks and CreateParamDlgs can find it. It needs static
// lifetime, because the blocks made from it keep referring to their descriptor. Being defined
// last, it joins after the chrome and base blocks.
static ChromeHighlightParamsDesc highlightParamsDesc;
