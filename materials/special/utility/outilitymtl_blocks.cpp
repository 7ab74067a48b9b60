// The class descriptor of the utility material, its two block descriptors and the accessor of
// its map and material parameters. The block descriptors name the class descriptor, so it is
// defined first.
#include "outilitymtl.h"
#include "outilitymtl_dlg.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The ParamBlockDesc2 constructor registers its block with the class descriptor it is given, and
// both block descriptors below pass this object. Namespace-scope objects of one source file are
// constructed in the order of their definitions, so this one is ready when theirs run. Below them,
// or in another source file, where the order is not fixed, it could be handed a block before its
// own constructor has run.
OUtilityMtlClassDesc utilityDesc;

// Every map and material parameter: a new value switches its slot on, clearing it switches it
// off; then the rollout of its block shows the change.
class MapPBAccessor : public PBAccessor {
public:
    // The parameter block calls this before it stores the value. v refers to the value about to be
    // stored, and it is read here but not altered. The unnamed int is the index into a tab
    // parameter; the parameters that use this accessor hold single values, so it is not needed.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) override;
};
// One object serves both blocks. It holds no state: the owner and id passed to Set tell which
// material and which slot are meant. The descriptors keep its address through p_accessor, so it
// must live as long as they do, which static storage provides.
MapPBAccessor mapAccessor;

} // namespace

// Repeated calls give the same static object, so a caller must not delete it. The object itself is
// hidden in the unnamed namespace, and other source files reach it through this function.
ClassDesc2* GetOUtilityMtlDesc() { return &utilityDesc; }

// The BOOL says whether the object is being created for loading from a file. It is ignored, so a
// material about to be loaded is built just like a new one. No pointer to it is kept here; it
// belongs to the caller.
void* OUtilityMtlClassDesc::Create(BOOL) { return new OUtilityMtl; }

HINSTANCE OUtilityMtlClassDesc::GetHInstance() { return hInstance; }

CStr OUtilityMtlClassDesc::GetOwnerNotice() { return CStr("Ostrel t/q utility material"); }

// Finds the block in which the id has a slot, writes that slot's switch, then refreshes the
// rollout if there is one. Picking a texture for ou_color_map, for example, arrives with a
// non-null v.r: the base block is tried first, the switch becomes 1 and the base rollout is
// updated. Clearing the button arrives with a null v.r and writes 0. The map itself is stored by
// the parameter block after this returns.
void MapPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    // The cast gives null for a null owner as well as for an object of another class, and in both
    // cases nothing is written.
    auto* mtl = dynamic_cast<OUtilityMtl*>(owner);
    if (!mtl) return;
    // Set receives an id but not the block it came from, so both blocks are tried, base first. An
    // id with a slot in each would be taken for the base one, so the ids of map and material
    // parameters must not clash between the two blocks.
    for (OUtilityBlockID block : {outility_base_params, gi_params}) {
        const OUtilitySlot* slot = FindUtilitySlot(block, id);
        IParamBlock2* pb = mtl->GetParamBlockByID(block);
        // For a GI parameter, missing in the base block is the normal case, so the loop goes on
        // rather than returning. A block that does not exist is passed over in the same way.
        if (!slot || !pb) continue;
        // Materials and texture maps both travel in v.r, the reference member of the value, so one
        // null test covers both types. Replacing one map by another also writes 1, which turns a
        // slot that the user had switched off on again. The switch parameters have no accessor of
        // their own, so this call does not come back into Set.
        pb->SetValue(slot->on, t, v.r ? 1 : 0);
        // The new value is not stored yet: the refresh counts it as set already.
        if (IParamMap2* map = pb->GetMap(0)) {
            // GetMap gives null while the block has no rollout on screen, and then the switch
            // alone is changed. For the base rollout, PendingSlot pairs the id with the incoming
            // pointer, because reading that id from the block at this point still yields the
            // previous map.
            if (block == outility_base_params)
                UpdateBaseRollout(map, t, PendingSlot{id, v.r});
            else
                UpdateGIRollout(map, t);
        }
        // The first block with a matching slot ends the search. If neither matches, the loop runs
        // out and nothing has changed.
        return;
    }
}

// clang-format off
static ParamBlockDesc2 baseParamsDesc(
    outility_base_params, "outility_base_params", IDS_BASIC_PARAMS, &utilityDesc,
    P_AUTO_CONSTRUCT | P_AUTO_UI, kBaseBlockRef,
    IDD_UTILITY_BASE, IDS_BASIC_PARAMS, 0, 0, &theUtilityParamsDlgProc,
    // id                  internal name          type         flags                        local name
    ou_two_sided,          "two_sided",           TYPE_BOOL,   0,                           IDS_TWO_SIDED,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_TWO_SIDED, p_end,
    ou_facemap,            "facemap",             TYPE_BOOL,   0,                           IDS_FACEMAP,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FACEMAP, p_end,
    ou_faceted,            "faceted",             TYPE_BOOL,   0,                           IDS_FACETED,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_FACETED, p_end,
    ou_sub_material_on,    "sub_material_on",     TYPE_BOOL,   0,                           IDS_SUB_MTL_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_SUB_MTL_ON, p_end,
    ou_sub_material,       "sub_material",        TYPE_MTL,    P_OWNERS_REF,                IDS_SUB_MTL,
        p_refno, kSubMtlRef, p_submtlno, sub_mtl, p_accessor, &mapAccessor,
        p_ui, TYPE_MTLBUTTON, IDC_SUB_MTL, p_end,
    ou_color,              "color",               TYPE_RGBA,   P_ANIMATABLE,                IDS_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_COLOR_SWATCH, p_end,
    ou_color_map_amt,      "color_map_amt",       TYPE_INT,    P_ANIMATABLE,                IDS_COLOR_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_COLOR_AMT_EDIT, IDC_COLOR_AMT_SPIN, 1.0f, p_end,
    ou_color_map,          "color_map",           TYPE_TEXMAP, P_OWNERS_REF,                IDS_COLOR_MAP,
        p_refno, kColorMapRef, p_subtexno, sub_color, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_COLOR_MAP, p_end,
    ou_color_map_on,       "color_map_on",        TYPE_BOOL,   0,                           IDS_COLOR_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_COLOR_MAP_ON, p_end,
    ou_trans_color,        "trans_color",         TYPE_RGBA,   P_ANIMATABLE,                IDS_TRANS_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_TRANS_SWATCH, p_end,
    ou_trans_map_amt,      "trans_map_amt",       TYPE_INT,    P_ANIMATABLE,                IDS_TRANS_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_TRANS_AMT_EDIT, IDC_TRANS_AMT_SPIN, 1.0f, p_end,
    ou_trans_map,          "trans_map",           TYPE_TEXMAP, P_OWNERS_REF,                IDS_TRANS_MAP,
        p_refno, kTransMapRef, p_subtexno, sub_trans, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_TRANS_MAP, p_end,
    ou_trans_map_on,       "trans_map_on",        TYPE_BOOL,   0,                           IDS_TRANS_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_TRANS_MAP_ON, p_end,
    ou_bump_map_amt,       "bump_map_amt",        TYPE_INT,    P_ANIMATABLE,                IDS_BUMP_MAP_AMT,
        p_default, 30, p_range, -999999, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_BUMP_AMT_EDIT, IDC_BUMP_AMT_SPIN, 1.0f, p_end,
    ou_bump_map,           "bump_map",            TYPE_TEXMAP, P_OWNERS_REF,                IDS_BUMP_MAP,
        p_refno, kBumpMapRef, p_subtexno, sub_bump, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_BUMP_MAP, p_end,
    ou_bump_map_on,        "bump_map_on",         TYPE_BOOL,   0,                           IDS_BUMP_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_BUMP_MAP_ON, p_end,
    ou_bump_shadows_on,    "bump_shadows_on",     TYPE_BOOL,   0,                           IDS_BUMP_SHADOWS_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_BUMP_SHADOWS_ON, p_end,
    ou_bump_shadows_amt,   "bump_shadows_amt",    TYPE_FLOAT,  P_ANIMATABLE,                IDS_BUMP_SHADOWS_AMT,
        p_default, 5.0f, p_range, -1e8f, 1e8f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BUMP_SHADOWS_EDIT, IDC_BUMP_SHADOWS_SPIN, SPIN_AUTOSCALE, p_end,
    ou_displace_map_amt,   "displace_map_amt",    TYPE_INT,    P_ANIMATABLE,                IDS_DISPLACE_MAP_AMT,
        p_default, 100, p_range, -999999, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_DISPLACE_AMT_EDIT, IDC_DISPLACE_AMT_SPIN, 1.0f, p_end,
    ou_displace_map,       "displace_map",        TYPE_TEXMAP, P_OWNERS_REF,                IDS_DISPLACE_MAP,
        p_refno, kDisplaceMapRef, p_subtexno, sub_displace, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_DISPLACE_MAP, p_end,
    ou_displace_map_on,    "displace_map_on",     TYPE_BOOL,   0,                           IDS_DISPLACE_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_DISPLACE_MAP_ON, p_end,
    p_end);

// Not named again after this: its constructor does the registering. The arguments are variadic, so
// the compiler does not check them. Each parameter needs its own p_end, the list needs a last one,
// and literals must fit the declared type: a TYPE_FLOAT range takes 0.0f, since a plain 0 would be
// read back as the wrong type. P_OWNERS_REF leaves the reference with the material at p_refno, so
// those numbers must be distinct across both blocks. Scene files identify parameters by id, so
// existing ids must keep their values. This rollout starts closed, the base one open.
static ParamBlockDesc2 giParamsDesc(
    gi_params, "gi_params", IDS_GI_PARAMS, &utilityDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kGIBlockRef,
    IDD_UTILITY_GI, IDS_GI_PARAMS, 0, APPENDROLL_CLOSED, &theUtilityGIParamsDlgProc,
    // id                    internal name             type         flags         local name
    gi_generate_on,          "gi_generate_on",         TYPE_BOOL,   0,            IDS_GI_GENERATE_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_GENERATE_ON, p_end,
    gi_gen_mtl_on,           "gi_gen_mtl_on",          TYPE_BOOL,   0,            IDS_GI_GEN_MTL_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_GEN_MTL_ON, p_end,
    gi_gen_mtl,              "gi_gen_mtl",             TYPE_MTL,    P_OWNERS_REF, IDS_GI_GEN_MTL,
        p_refno, kGenMtlRef, p_submtlno, sub_gen_mtl, p_accessor, &mapAccessor,
        p_ui, TYPE_MTLBUTTON, IDC_GI_GEN_MTL, p_end,
    gi_gen_filter_col,       "gi_gen_filter_col",      TYPE_RGBA,   P_ANIMATABLE, IDS_GI_GEN_FILTER_COL,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_GI_GEN_FILTER_SWATCH, p_end,
    gi_gen_filter_map_amt,   "gi_gen_filter_map_amt",  TYPE_INT,    P_ANIMATABLE, IDS_GI_GEN_FILTER_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_GEN_FILTER_AMT_EDIT, IDC_GI_GEN_FILTER_AMT_SPIN, 1.0f, p_end,
    gi_gen_filter_map,       "gi_gen_filter_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_GI_GEN_FILTER_MAP,
        p_refno, kGenFilterMapRef, p_subtexno, sub_gen_filter, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_GI_GEN_FILTER_MAP, p_end,
    gi_gen_filter_map_on,    "gi_gen_filter_map_on",   TYPE_BOOL,   0,            IDS_GI_GEN_FILTER_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_GEN_FILTER_MAP_ON, p_end,
    gi_gen_mult,             "gi_gen_mult",            TYPE_FLOAT,  P_ANIMATABLE, IDS_GI_GEN_MULT,
        p_default, 1.0f, p_range, 0.0f, 1e8f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GI_GEN_MULT_EDIT, IDC_GI_GEN_MULT_SPIN, 0.01f, p_end,
    gi_gen_mult_map_amt,     "gi_gen_mult_map_amt",    TYPE_INT,    P_ANIMATABLE, IDS_GI_GEN_MULT_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_GEN_MULT_AMT_EDIT, IDC_GI_GEN_MULT_AMT_SPIN, 1.0f, p_end,
    gi_gen_mult_map,         "gi_gen_mult_map",        TYPE_TEXMAP, P_OWNERS_REF, IDS_GI_GEN_MULT_MAP,
        p_refno, kGenMultMapRef, p_subtexno, sub_gen_mult, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_GI_GEN_MULT_MAP, p_end,
    gi_gen_mult_map_on,      "gi_gen_mult_map_on",     TYPE_BOOL,   0,            IDS_GI_GEN_MULT_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_GEN_MULT_MAP_ON, p_end,
    gi_receive_on,           "gi_receive_on",          TYPE_BOOL,   0,            IDS_GI_RECEIVE_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_RECEIVE_ON, p_end,
    gi_rcv_min_shade_on,     "gi_rcv_min_shade_on",    TYPE_BOOL,   0,            IDS_GI_RCV_MIN_SHADE_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_MIN_SHADE_ON, p_end,
    gi_rcv_minshade,         "gi_rcv_minshade",        TYPE_INT,    P_ANIMATABLE, IDS_GI_RCV_MIN_SHADE,
        p_default, -3, p_range, -4, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_MIN_SHADE_EDIT, IDC_GI_MIN_SHADE_SPIN, 1.0f, p_end,
    gi_rcv_local_rates_on,   "gi_rcv_local_rates_on",  TYPE_BOOL,   0,            IDS_GI_RCV_LOCAL_RATES_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_LOCAL_RATES_ON, p_end,
    gi_rcv_view_rate,        "gi_rcv_view_rate",       TYPE_INT,    P_ANIMATABLE, IDS_GI_RCV_VIEW_RATE,
        p_default, 15, p_range, 3, 500,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_VIEW_RATE_EDIT, IDC_GI_VIEW_RATE_SPIN, 1.0f, p_end,
    gi_rcv_sec_rate,         "gi_rcv_sec_rate",        TYPE_INT,    P_ANIMATABLE, IDS_GI_RCV_SEC_RATE,
        p_default, 5, p_range, 3, 200,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_SEC_RATE_EDIT, IDC_GI_SEC_RATE_SPIN, 1.0f, p_end,
    gi_rcv_filter_col,       "gi_rcv_filter_col",      TYPE_RGBA,   P_ANIMATABLE, IDS_GI_RCV_FILTER_COL,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_GI_RCV_FILTER_SWATCH, p_end,
    gi_rcv_filter_map_amt,   "gi_rcv_filter_map_amt",  TYPE_INT,    P_ANIMATABLE, IDS_GI_RCV_FILTER_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_RCV_FILTER_AMT_EDIT, IDC_GI_RCV_FILTER_AMT_SPIN, 1.0f, p_end,
    gi_rcv_filter_map,       "gi_rcv_filter_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_GI_RCV_FILTER_MAP,
        p_refno, kRcvFilterMapRef, p_subtexno, sub_rcv_filter, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_GI_RCV_FILTER_MAP, p_end,
    gi_rcv_filter_map_on,    "gi_rcv_filter_map_on",   TYPE_BOOL,   0,            IDS_GI_RCV_FILTER_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_RCV_FILTER_MAP_ON, p_end,
    gi_rcv_mult,             "gi_rcv_mult",            TYPE_FLOAT,  P_ANIMATABLE, IDS_GI_RCV_MULT,
        p_default, 1.0f, p_range, 0.0f, 1e8f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_GI_RCV_MULT_EDIT, IDC_GI_RCV_MULT_SPIN, 0.01f, p_end,
    gi_rcv_mult_map_amt,     "gi_rcv_mult_map_amt",    TYPE_INT,    P_ANIMATABLE, IDS_GI_RCV_MULT_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_GI_RCV_MULT_AMT_EDIT, IDC_GI_RCV_MULT_AMT_SPIN, 1.0f, p_end,
    gi_rcv_mult_map,         "gi_rcv_mult_map",        TYPE_TEXMAP, P_OWNERS_REF, IDS_GI_RCV_MULT_MAP,
        p_refno, kRcvMultMapRef, p_subtexno, sub_rcv_mult, p_accessor, &mapAccessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_GI_RCV_MULT_MAP, p_end,
    gi_rcv_mult_map_on,      "gi_rcv_mult_map_on",     TYPE_BOOL,   0,            IDS_GI_RCV_MULT_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_GI_RCV_MULT_MAP_ON, p_end,
    p_end);
// clang-format on
