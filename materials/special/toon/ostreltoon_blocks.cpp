// The class descriptor of the toon material, its four block descriptors and the paint block's
// accessor. The block descriptors name the class descriptor, so it is defined first; they are
// built in the order of the material editor's rollouts: shader, paint, ink, advanced.
#include "ostreltoon.h"
#include "ostreltoon_dlg.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The one class descriptor of the toon material, with static storage. All four block descriptors
// below are given its address, and GetOstrelToonDesc hands the same address to its callers, so the
// class and its blocks meet in this object. Statics of one source file are built in the order they
// are written, so this object is complete before the first block descriptor's constructor runs
// with its address. Moving a block descriptor above it, or into another source file, would give up
// that order: the language sets none between the dynamically built statics of different files.
OstrelToonClassDesc toonDesc;

// Keeps the shade colour at the lit colour times the shade amount while the paint lock is on.
// It serves otoon_mtl, otoon_paint_lit_color and otoon_paint_shade_amt; only a new lit colour
// moves anything.
class PaintPBAccessor : public PBAccessor {
public:
    // v comes in by reference, but the override only reads it, so the value being set goes on as
    // the caller gave it; the one effect is a second write, to the shade colour. Nothing but Set
    // is overridden, so this class adds no step to reading the three parameters. tabIndex goes
    // unused because none of them is declared as a table.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
// One object serves three parameters of every toon material. It can be shared because it has no
// fields: the material concerned arrives as owner on each call. A field added to the class would
// be common to all materials, so anything kept per material belongs in OstrelToon. The paint block
// descriptor takes this object's address, so it has to live as long as that descriptor does, which
// static storage gives it.
PaintPBAccessor paintAccessor;

// The lit colour's default; the shade colour's is 0.7 of it, as the lock keeps it at the default
// shade amount of 70.
const Color kLitDefault(0.439216f, 0.858824f, 0.858824f);
// Worked out by hand from the colour above: 0.439216 * 0.7 = 0.307451 and 0.858824 * 0.7 =
// 0.601177. These are literals, so a new lit default or a new default shade amount has to be
// carried over here too. Otherwise a fresh material would start with its lock on but its shade
// colour off the locked value, and the colour would jump the first time the lit colour is set.
const Color kShadeDefault(0.307451f, 0.601177f, 0.601177f);

} // namespace

// A copy of the default, not of any material's current lit colour, so editing a material does not
// change it. The extern declaration in the header gives this const external linkage; without it, a
// const at namespace scope would be private to this file. It has to stay below kLitDefault,
// because the copy needs that colour to be built first.
const Color kNoEdgeColor = kLitDefault;

// toonDesc has internal linkage, so other files get at it through this function. Each call returns
// the same static object; the caller does not own it and must not delete it.
ClassDesc2* GetOstrelToonDesc() { return &toonDesc; }

// The loading flag is ignored, so a material about to be read from a scene is built exactly like a
// new one and starts from the same constructor state. The object comes from plain new, which
// matches the delete this in OstrelToon::DeleteThis. If one of the two moves to another allocator,
// the other has to follow.
void* OstrelToonClassDesc::Create(BOOL) { return new OstrelToon; }

// A buffer of its own: the module's string buffer is overwritten by the next text it loads.
const char* OstrelToonClassDesc::ClassName() {
    // Static, because the pointer returned below must outlive the call; a local array would be
    // gone by the time the caller reads the name. The buffer is filled again on each call with the
    // same string id, so an earlier pointer still points at the class name afterwards.
    static char name[64];
    // A failed load gives an empty string, so the caller gets a valid pointer either way and needs
    // no null check. sizeof name is the full 64 bytes only because name is an array in this scope;
    // if it became a pointer, the same expression would pass the size of the pointer as the
    // buffer's length.
    return LoadModuleString(hInstance, IDS_CLASS_NAME, name, sizeof name) ? name : "";
}

// The same handle that ClassName loads its text with, so the host is pointed at the module that
// holds the class name. The IDS_, IDD_ and IDC_ numbers in the block descriptors below are
// resource ids as well, and such numbers mean something only together with the module they were
// compiled into.
HINSTANCE OstrelToonClassDesc::GetHInstance() { return hInstance; }

// A fixed text, unlike the class name: it does not come from the string resources, so a translated
// resource file leaves it as it is.
CStr OstrelToonClassDesc::GetOwnerNotice() { return CStr("Ostrel t/q toon material"); }

// The lock is read from the block at t: the cache may not have seen a lock switched a moment ago.
void PaintPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    // The sub-material and the shade amount share this accessor but stop here. Moving the shade
    // amount from 70 to 50 therefore leaves the shade colour as it is, and the 50 takes effect
    // when the lit colour is next set. The test also guards the use of v further down: v.p holds a
    // colour only for a colour parameter, while for otoon_mtl the value is a material.
    if (id != otoon_paint_lit_color) return;
    // The cast gives null both for a null owner and for an owner of another class, and the next
    // line turns either case into a null block. One test further on then covers them all.
    auto* toon = dynamic_cast<OstrelToon*>(owner);
    // Block indexes pblocks by block id, and those pointers start out as null in the class. A lit
    // colour set while the material has no paint block yet is therefore a normal case, and it must
    // not be followed through the pointer.
    IParamBlock2* pb = toon ? toon->Block(paint_params) : nullptr;
    // The order of the two tests matters: the null test ends the expression before GetInt would be
    // called on a missing block. With the lock off, the shade colour keeps whatever value it was
    // given and the two colours are independent. The lock's default is 1, so a new material
    // follows the lit colour until the user unlocks it.
    if (!pb || !pb->GetInt(otoon_paint_lock_on, t)) return;
    // A percentage, declared with the range 0 to 100. The parameter is animatable, so it is read
    // at t, the time the lit colour is being set for; a read at another time could scale the
    // colour by the amount of a different frame.
    float amount = pb->GetFloat(otoon_paint_shade_amt, t);
    // The colour is taken from v, not from the block, so the result does not depend on whether the
    // block already holds the new value. For a lit colour of (1.0, 0.5, 0.2) and an amount of 70
    // the factor is 0.7 and the shade colour becomes (0.7, 0.35, 0.14); 0 gives black and 100
    // gives the lit colour itself. A shade colour picked by hand is overwritten while the lock is
    // on. otoon_paint_shad_color has no accessor, so this write does not lead back into Set.
    pb->SetValue(otoon_paint_shad_color, t, Color(v.p) * (amount / 100.0f));
}

// clang-format off
static ParamBlockDesc2 shaderParamsDesc(
    shader_params, "shader_params", IDS_SHADER_PARAMS, &toonDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlockRef,
    IDD_SHADER_PARAMS, IDS_SHADER_PARAMS, 0, APPENDROLL_CLOSED, nullptr,
    // id                    internal name              type         flags         local name
    otoon_twosided_on,       "otoon_twosided_on",       TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_twosided_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_TWOSIDED, p_end,
    otoon_facemap_on,        "otoon_facemap_on",        TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_facemap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_FACEMAP, p_end,
    otoon_faceted_on,        "otoon_faceted_on",        TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_faceted_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_FACETED, p_end,
    otoon_fog_bg,            "otoon_fog_bg",            TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_fog_bg,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_FOG_BG, p_end,
    otoon_opaque_alpha_on,   "otoon_opaque_alpha_on",   TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_opaque_alpha_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_OPAQUE_ALPHA, p_end,
    otoon_bump_map,          "otoon_bump_map",          TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_bump_map,
        p_refno, kBumpMapRef, p_subtexno, sub_bump, p_ui, TYPE_TEXMAPBUTTON, IDC_SHD_BUMP_MAP, p_end,
    otoon_bump_mapon,        "otoon_bump_mapon",        TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_bump_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_BUMP_MAP_ON, p_end,
    otoon_bump_mapamt,       "otoon_bump_mapamt",       TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_bump_mapamt,
        p_default, 30.0f, p_range, -99999.0f, 99999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHD_BUMP_AMT_EDIT, IDC_SHD_BUMP_AMT_SPIN, 0.1f, p_end,
    otoon_dsp_map,           "otoon_dsp_map",           TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_dsp_map,
        p_refno, kDisplaceMapRef, p_subtexno, sub_displace, p_ui, TYPE_TEXMAPBUTTON, IDC_SHD_DSP_MAP, p_end,
    otoon_dsp_mapon,         "otoon_dsp_mapon",         TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_dsp_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHD_DSP_MAP_ON, p_end,
    otoon_dsp_mapamt,        "otoon_dsp_mapamt",        TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_dsp_mapamt,
        p_default, 100.0f, p_range, -99999.0f, 99999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHD_DSP_AMT_EDIT, IDC_SHD_DSP_AMT_SPIN, 0.1f, p_end,
    p_end);

// The arguments form one flat list: each parameter's entry closes with its own p_end and the last
// p_end closes the block. A P_OWNERS_REF entry keeps its target in the material's references, so
// its p_refno and p_subtexno must agree with ToonRef and ToonSubMap; the lit colour map, for one,
// is reference 9 and sub-map 4. Names are found at IDS_PARAM_NAME plus the parameter id, so the
// string table follows the ids. Gloss runs from 0 to 100, which the cache turns into an exponent
// of 2^(gloss / 10): 32 at the default of 50, 1 to 1024 over the range.
static ParamBlockDesc2 paintParamsDesc(
    paint_params, "paint_params", IDS_PAINT_PARAMS, &toonDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kPaintBlockRef,
    IDD_PAINT_PARAMS, IDS_PAINT_PARAMS, 0, 0, &thePaintDlgProc,
    // id                            internal name                      type         flags         local name
    otoon_mtl,                       "otoon_mtl",                       TYPE_MTL,    P_OWNERS_REF, IDS_PARAM_NAME + otoon_mtl,
        p_refno, kSubMtlRef, p_submtlno, 0, p_accessor, &paintAccessor, p_ui, TYPE_MTLBUTTON, IDC_PAINT_MTL, p_end,
    otoon_gooch_cs_color,            "otoon_gooch_cs_color",            TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_cs_color,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    otoon_gooch_spec_color,          "otoon_gooch_spec_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_spec_color,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    otoon_gooch_alpha,               "otoon_gooch_alpha",               TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_alpha,
        p_default, 0.75f, p_range, 0.0f, 1000.0f, p_end,
    otoon_gooch_beta,                "otoon_gooch_beta",                TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_beta,
        p_default, 0.75f, p_range, 0.0f, 1000.0f, p_end,
    otoon_gooch_b,                   "otoon_gooch_b",                   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_b,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GOOCH_B_EDIT, IDC_GOOCH_B_SPIN, 0.1f, p_end,
    otoon_gooch_y,                   "otoon_gooch_y",                   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_gooch_y,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GOOCH_Y_EDIT, IDC_GOOCH_Y_SPIN, 0.1f, p_end,
    otoon_gooch_allow_shadow,        "otoon_gooch_allow_shadow",        TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_gooch_allow_shadow,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_RECEIVE_SHADOWS, p_end,
    otoon_gooch_blend_shadow,        "otoon_gooch_blend_shadow",        TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_gooch_blend_shadow,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_BLEND_SHADOWS, p_end,
    otoon_paint_type,                "otoon_paint_type",                TYPE_INT,    0,            IDS_PARAM_NAME + otoon_paint_type,
        p_default, int(kPaintGooch), p_end,
    otoon_paint_lock_on,             "otoon_paint_lock_on",             TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_paint_lock_on,
        p_default, 1, p_ui, TYPE_CHECKBUTTON, IDC_PAINT_LOCK, p_end,
    otoon_paint_lit_color,           "otoon_paint_lit_color",           TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_lit_color,
        p_default, kLitDefault, p_accessor, &paintAccessor, p_ui, TYPE_COLORSWATCH, IDC_LIT_COLOR, p_end,
    otoon_paint_lit_color_map,       "otoon_paint_lit_color_map",       TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_paint_lit_color_map,
        p_refno, kLitColorMapRef, p_subtexno, sub_lit_color, p_ui, TYPE_TEXMAPBUTTON, IDC_LIT_MAP, p_end,
    otoon_paint_lit_color_mapamt,    "otoon_paint_lit_color_mapamt",    TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_lit_color_mapamt,
        p_default, 100.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_LIT_AMT_EDIT, IDC_LIT_AMT_SPIN, 0.1f, p_end,
    otoon_paint_lit_color_mapon,     "otoon_paint_lit_color_mapon",     TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_paint_lit_color_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_LIT_MAP_ON, p_end,
    otoon_paint_shad_color,          "otoon_paint_shad_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_shad_color,
        p_default, kShadeDefault, p_ui, TYPE_COLORSWATCH, IDC_SHADE_COLOR, p_end,
    otoon_paint_shad_color_map,      "otoon_paint_shad_color_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_paint_shad_color_map,
        p_refno, kShadeColorMapRef, p_subtexno, sub_shade_color, p_ui, TYPE_TEXMAPBUTTON, IDC_SHADE_MAP, p_end,
    otoon_paint_shad_color_mapamt,   "otoon_paint_shad_color_mapamt",   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_shad_color_mapamt,
        p_default, 100.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHADE_MAP_AMT_EDIT, IDC_SHADE_MAP_AMT_SPIN, 0.1f, p_end,
    otoon_paint_shad_color_mapon,    "otoon_paint_shad_color_mapon",    TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_paint_shad_color_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SHADE_MAP_ON, p_end,
    otoon_paint_shade_amt,           "otoon_paint_shade_amt",           TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_shade_amt,
        p_default, 70.0f, p_range, 0.0f, 100.0f, p_accessor, &paintAccessor,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SHADE_AMT_EDIT, IDC_SHADE_AMT_SPIN, 0.1f, p_end,
    otoon_paint_levels,              "otoon_paint_levels",              TYPE_INT,    0,            IDS_PARAM_NAME + otoon_paint_levels,
        p_default, 2, p_range, 1, 255,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_LEVELS_EDIT, IDC_LEVELS_SPIN, 0.1f, p_end,
    otoon_paint_spec_color_on,       "otoon_paint_spec_color_on",       TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_paint_spec_color_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SPEC_ON, p_end,
    otoon_paint_spec_color,          "otoon_paint_spec_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_spec_color,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_SPEC_COLOR, p_end,
    otoon_paint_spec_color_map,      "otoon_paint_spec_color_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_paint_spec_color_map,
        p_refno, kSpecColorMapRef, p_subtexno, sub_spec_color, p_ui, TYPE_TEXMAPBUTTON, IDC_SPEC_MAP, p_end,
    otoon_paint_spec_color_mapamt,   "otoon_paint_spec_color_mapamt",   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_spec_color_mapamt,
        p_default, 100.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_SPEC_AMT_EDIT, IDC_SPEC_AMT_SPIN, 0.1f, p_end,
    otoon_paint_spec_color_mapon,    "otoon_paint_spec_color_mapon",    TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_paint_spec_color_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SPEC_MAP_ON, p_end,
    otoon_paint_spec_gloss,          "otoon_paint_spec_gloss",          TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_paint_spec_gloss,
        p_default, 50.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GLOSS_EDIT, IDC_GLOSS_SPIN, 0.1f, p_end,
    p_end);

// Entries are listed in an order of their own, otoon_ink_on (106) first; code looks parameters up
// by id, so the position carries no meaning. The ids of the last four switches do:
// ToonParams::StandardInkOn subtracts 112 to index a four-element array, so outline ink, 114, is
// element 2, and the four must stay consecutive. The width limits and the overlap bias have a
// range of plus or minus 1e30, in effect no limit, and nothing here ties the minimum width to the
// maximum. The width map has a switch but no amount, so it counts in full.
static ParamBlockDesc2 inkParamsDesc(
    ink_params, "ink_params", IDS_INK_PARAMS, &toonDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kInkBlockRef,
    IDD_INK_PARAMS, IDS_INK_PARAMS, 0, 0, &theInkDlgProc,
    // id                     internal name               type         flags         local name
    otoon_ink_on,             "otoon_ink_on",             TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_ink_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_INK_ON, p_end,
    otoon_ink_quality,        "otoon_ink_quality",        TYPE_INT,    P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_quality,
        p_default, 1, p_range, 1, 7,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_INK_QUALITY_EDIT, IDC_INK_QUALITY_SPIN, 0.1f, p_end,
    otoon_ink_min_width,      "otoon_ink_min_width",      TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_min_width,
        p_default, 2.5f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_INK_MIN_EDIT, IDC_INK_MIN_SPIN, 0.1f, p_end,
    otoon_ink_max_width,      "otoon_ink_max_width",      TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_max_width,
        p_default, 5.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_INK_MAX_EDIT, IDC_INK_MAX_SPIN, 0.1f, p_end,
    otoon_ink_width_map,      "otoon_ink_width_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_ink_width_map,
        p_refno, kInkWidthMapRef, p_subtexno, sub_ink_width, p_ui, TYPE_TEXMAPBUTTON, IDC_INK_WIDTH_MAP, p_end,
    otoon_ink_width_mapon,    "otoon_ink_width_mapon",    TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_ink_width_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_INK_WIDTH_MAP_ON, p_end,
    otoon_ink_color,          "otoon_ink_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_color,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_INK_COLOR, p_end,
    otoon_ink_color_map,      "otoon_ink_color_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_PARAM_NAME + otoon_ink_color_map,
        p_refno, kInkColorMapRef, p_subtexno, sub_ink_color, p_ui, TYPE_TEXMAPBUTTON, IDC_INK_COLOR_MAP, p_end,
    otoon_ink_color_mapamt,   "otoon_ink_color_mapamt",   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_color_mapamt,
        p_default, 100.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_INK_COLOR_AMT_EDIT, IDC_INK_COLOR_AMT_SPIN, 0.1f, p_end,
    otoon_ink_color_mapon,    "otoon_ink_color_mapon",    TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_ink_color_mapon,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_INK_COLOR_MAP_ON, p_end,
    otoon_ink_overlap_bias,   "otoon_ink_overlap_bias",   TYPE_FLOAT,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_ink_overlap_bias,
        p_default, 10.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_INK_OVERLAP_EDIT, IDC_INK_OVERLAP_SPIN, 0.1f, p_end,
    otoon_matid_ink_on,       "otoon_matid_ink_on",       TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_matid_ink_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_MATID_INK, p_end,
    otoon_smoothing_ink_on,   "otoon_smoothing_ink_on",   TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_smoothing_ink_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_SMOOTHING_INK, p_end,
    otoon_outline_ink_on,     "otoon_outline_ink_on",     TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_outline_ink_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_OUTLINE_INK, p_end,
    otoon_overlap_ink_on,     "otoon_overlap_ink_on",     TYPE_BOOL,   0,            IDS_PARAM_NAME + otoon_overlap_ink_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_OVERLAP_INK, p_end,
    p_end);

// Two master switches, both off by default, decide whether this block's biases and edge switches
// replace the ink block's. The biases start at 10, like otoon_ink_overlap_bias. By default the
// overlap, thin and background kinds are on, the underlap and thick kinds off. ToonParams indexes
// its arrays by id minus 307 for the switches and minus 323 for the colours, so both runs must
// stay unbroken: 322 is element 15 of 16 and 337 is element 14 of 15. An edge kind's colour id is
// its switch id plus 16, as with self overlap, 307 and 323.
static ParamBlockDesc2 advancedParamsDesc(
    advanced_params, "advanced_params", IDS_ADVANCED_PARAMS, &toonDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kAdvancedBlockRef,
    IDD_ADVANCED_PARAMS, IDS_ADVANCED_PARAMS, 0, APPENDROLL_CLOSED, nullptr,
    // id                              internal name                        type        flags         local name
    otoon_adv_bias_overload_on,        "otoon_adv_bias_overload_on",        TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_bias_overload_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_BIAS_OVERLOAD_ON, p_end,
    otoon_adv_self_overlap_bias,       "otoon_adv_self_overlap_bias",       TYPE_FLOAT, P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_self_overlap_bias,
        p_default, 10.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ADV_SELF_OVERLAP_BIAS_EDIT, IDC_ADV_SELF_OVERLAP_BIAS_SPIN, 0.1f, p_end,
    otoon_adv_self_underlap_bias,      "otoon_adv_self_underlap_bias",      TYPE_FLOAT, P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_self_underlap_bias,
        p_default, 10.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ADV_SELF_UNDERLAP_BIAS_EDIT, IDC_ADV_SELF_UNDERLAP_BIAS_SPIN, 0.1f, p_end,
    otoon_adv_foreign_overlap_bias,    "otoon_adv_foreign_overlap_bias",    TYPE_FLOAT, P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign_overlap_bias,
        p_default, 10.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ADV_FOREIGN_OVERLAP_BIAS_EDIT, IDC_ADV_FOREIGN_OVERLAP_BIAS_SPIN, 0.1f, p_end,
    otoon_adv_foreign_underlap_bias,   "otoon_adv_foreign_underlap_bias",   TYPE_FLOAT, P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign_underlap_bias,
        p_default, 10.0f, p_range, -1e30f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ADV_FOREIGN_UNDERLAP_BIAS_EDIT, IDC_ADV_FOREIGN_UNDERLAP_BIAS_SPIN, 0.1f, p_end,
    otoon_adv_ink_toggles_on,          "otoon_adv_ink_toggles_on",          TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_ink_toggles_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_INK_TOGGLES_ON, p_end,
    otoon_adv_self_overlap_on,         "otoon_adv_self_overlap_on",         TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_self_overlap_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_SELF_OVERLAP_ON, p_end,
    otoon_adv_foreign1_overlap_on,     "otoon_adv_foreign1_overlap_on",     TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign1_overlap_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN1_OVERLAP_ON, p_end,
    otoon_adv_foreign2_overlap_on,     "otoon_adv_foreign2_overlap_on",     TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign2_overlap_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN2_OVERLAP_ON, p_end,
    otoon_adv_foreign3_overlap_on,     "otoon_adv_foreign3_overlap_on",     TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign3_overlap_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN3_OVERLAP_ON, p_end,
    otoon_adv_foreign4_overlap_on,     "otoon_adv_foreign4_overlap_on",     TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign4_overlap_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN4_OVERLAP_ON, p_end,
    otoon_adv_self_underlap_on,        "otoon_adv_self_underlap_on",        TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_self_underlap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_SELF_UNDERLAP_ON, p_end,
    otoon_adv_foreign1_underlap_on,    "otoon_adv_foreign1_underlap_on",    TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign1_underlap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN1_UNDERLAP_ON, p_end,
    otoon_adv_foreign2_underlap_on,    "otoon_adv_foreign2_underlap_on",    TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign2_underlap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN2_UNDERLAP_ON, p_end,
    otoon_adv_foreign3_underlap_on,    "otoon_adv_foreign3_underlap_on",    TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign3_underlap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN3_UNDERLAP_ON, p_end,
    otoon_adv_foreign4_underlap_on,    "otoon_adv_foreign4_underlap_on",    TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_foreign4_underlap_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_FOREIGN4_UNDERLAP_ON, p_end,
    otoon_adv_smoothing_thick_on,      "otoon_adv_smoothing_thick_on",      TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_smoothing_thick_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_SMOOTHING_THICK_ON, p_end,
    otoon_adv_smoothing_thin_on,       "otoon_adv_smoothing_thin_on",       TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_smoothing_thin_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_SMOOTHING_THIN_ON, p_end,
    otoon_adv_matid_thick_on,          "otoon_adv_matid_thick_on",          TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_matid_thick_on,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_MATID_THICK_ON, p_end,
    otoon_adv_matid_thin_on,           "otoon_adv_matid_thin_on",           TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_matid_thin_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_MATID_THIN_ON, p_end,
    otoon_adv_background_on,           "otoon_adv_background_on",           TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_background_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_BACKGROUND_ON, p_end,
    otoon_adv_use_debug_colors_on,     "otoon_adv_use_debug_colors_on",     TYPE_BOOL,  0,            IDS_PARAM_NAME + otoon_adv_use_debug_colors_on,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_ADV_DEBUG_COLORS_ON, p_end,
    otoon_adv_self_overlap_col,        "otoon_adv_self_overlap_col",        TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_self_overlap_col,
        p_default, Color(1.0f, 1.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_SELF_OVERLAP_COL, p_end,
    otoon_adv_foreign1_overlap_col,    "otoon_adv_foreign1_overlap_col",    TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign1_overlap_col,
        p_default, Color(0.137255f, 0.556863f, 0.419608f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN1_OVERLAP_COL, p_end,
    otoon_adv_foreign2_overlap_col,    "otoon_adv_foreign2_overlap_col",    TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign2_overlap_col,
        p_default, Color(0.847059f, 0.847059f, 0.74902f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN2_OVERLAP_COL, p_end,
    otoon_adv_foreign3_overlap_col,    "otoon_adv_foreign3_overlap_col",    TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign3_overlap_col,
        p_default, Color(0.917647f, 0.678431f, 0.917647f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN3_OVERLAP_COL, p_end,
    otoon_adv_foreign4_overlap_col,    "otoon_adv_foreign4_overlap_col",    TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign4_overlap_col,
        p_default, Color(1.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN4_OVERLAP_COL, p_end,
    otoon_adv_self_underlap_col,       "otoon_adv_self_underlap_col",       TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_self_underlap_col,
        p_default, Color(0.0f, 1.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_SELF_UNDERLAP_COL, p_end,
    otoon_adv_foreign1_underlap_col,   "otoon_adv_foreign1_underlap_col",   TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign1_underlap_col,
        p_default, Color(1.0f, 0.5f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN1_UNDERLAP_COL, p_end,
    otoon_adv_foreign2_underlap_col,   "otoon_adv_foreign2_underlap_col",   TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign2_underlap_col,
        p_default, Color(0.3f, 0.3f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN2_UNDERLAP_COL, p_end,
    otoon_adv_foreign3_underlap_col,   "otoon_adv_foreign3_underlap_col",   TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign3_underlap_col,
        p_default, Color(0.85f, 0.53f, 0.1f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN3_UNDERLAP_COL, p_end,
    otoon_adv_foreign4_underlap_col,   "otoon_adv_foreign4_underlap_col",   TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_foreign4_underlap_col,
        p_default, Color(0.87f, 0.58f, 0.98f), p_ui, TYPE_COLORSWATCH, IDC_ADV_FOREIGN4_UNDERLAP_COL, p_end,
    otoon_adv_smoothing_thick_col,     "otoon_adv_smoothing_thick_col",     TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_smoothing_thick_col,
        p_default, Color(0.752941f, 0.752941f, 0.752941f), p_ui, TYPE_COLORSWATCH, IDC_ADV_SMOOTHING_THICK_COL, p_end,
    otoon_adv_smoothing_thin_col,      "otoon_adv_smoothing_thin_col",      TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_smoothing_thin_col,
        p_default, Color(0.0f, 0.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_SMOOTHING_THIN_COL, p_end,
    otoon_adv_matid_thick_col,         "otoon_adv_matid_thick_col",         TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_matid_thick_col,
        p_default, Color(1.0f, 0.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_MATID_THICK_COL, p_end,
    otoon_adv_matid_thin_col,          "otoon_adv_matid_thin_col",          TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_matid_thin_col,
        p_default, Color(0.309804f, 0.184314f, 0.309804f), p_ui, TYPE_COLORSWATCH, IDC_ADV_MATID_THIN_COL, p_end,
    otoon_adv_background_col,          "otoon_adv_background_col",          TYPE_RGBA,  P_ANIMATABLE, IDS_PARAM_NAME + otoon_adv_background_col,
        p_default, Color(0.5f, 0.25f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_ADV_BACKGROUND_COL, p_end,
    p_end);
// clang-format on
