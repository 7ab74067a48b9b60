// The class descriptor of the advanced material, its two block descriptors and the accessor of
// its map parameters. The block descriptors name the class descriptor, so it is defined first.
#include "ostrelmtl.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The one instance of the class descriptor, with static lifetime. Both block descriptors below
// take its address and register themselves with it as they are constructed. Static objects of one
// source file are initialised in the order they are defined, so moving this below them would let
// them register with an object that is not yet constructed.
OstrelMtlClassDesc ostrelMtlDesc;

// Every map parameter: a new map switches its slot on, clearing it switches it off; then the
// open editor shows the change.
class BaseTexmapPBAccessor : public PBAccessor {
public:
    // The host calls this when a parameter that names the accessor is set. The id picks the map
    // slot, and v.r, the new map or null, decides the value of that slot's switch. The unnamed
    // index has no use here because the map parameters are single values, not tables.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) override {
        const OwnMapSlot* slot = FindOwnMapSlot(id);
        auto* mtl = dynamic_cast<OstrelMtl*>(owner);
        // An id without a slot, a null owner or an owner of another class ends the call before the
        // block or the editor is touched.
        if (!slot || !mtl) return;
        // A map in v.r writes 1 and null writes 0. Replacing one map with another therefore also
        // writes 1, even if the artist had switched the slot off. The switches in the table below
        // have no accessor of their own, so this write does not lead back into Set. They are not
        // animatable either, so the value is not keyed at t.
        if (mtl->pblock) mtl->pblock->SetValue(slot->on, t, v.r ? 1 : 0);
        // The reload follows the write so that the dialog reads the new switch. paramDlg is null
        // while no editor is open.
        if (mtl->paramDlg) mtl->paramDlg->ReloadDialog();
    }
};
// One object serves all seven map parameters. It holds no state, and Set tells them apart by id.
// The block descriptor keeps its address, so it has to live as long as that descriptor.
BaseTexmapPBAccessor baseTexmapAccessor;

// Turns a null from GetString into an empty string, so that ClassName and the CStr built in
// GetOwnerNotice get a valid pointer even when the text can't be found.
const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

} // namespace

// The way to the descriptor from other source files, since the object itself is local to this one;
// OstrelMtl::Reset goes through it to restore the parameter defaults. It points to a static
// object, so callers must not delete it.
ClassDesc2* GetOstrelMtlDesc() { return &ostrelMtlDesc; }

// The flag by which the host tells loading from fresh creation is ignored, so both get the same
// new object, which then belongs to the caller.
void* OstrelMtlClassDesc::Create(BOOL) { return new OstrelMtl; }

const char* OstrelMtlClassDesc::ClassName() { return Text(IDS_OSTRELMTL_NAME); }

// The host looks up the IDS_ names of the block parameters in this module's resources, so the
// handle must be that of the module holding them.
HINSTANCE OstrelMtlClassDesc::GetHInstance() { return hInstance; }

CStr OstrelMtlClassDesc::GetOwnerNotice() { return CStr(Text(IDS_OWNER_NOTICE)); }

// clang-format off
static ParamBlockDesc2 baseParamsDesc(
    omtl_base_params, "omtl_base_params", 0, &ostrelMtlDesc, P_AUTO_CONSTRUCT, kBaseBlockRef,
    // id                     internal name               type         flags         local name
    omtl_twosided_on,         "omtl_twosided_on",         TYPE_BOOL,   0,            IDS_TWOSIDED_ON,
        p_default, 0, p_end,
    omtl_facemap_on,          "omtl_facemap_on",          TYPE_BOOL,   0,            IDS_FACEMAP_ON,
        p_default, 0, p_end,
    omtl_faceted_on,          "omtl_faceted_on",          TYPE_BOOL,   0,            IDS_FACETED_ON,
        p_default, 0, p_end,
    omtl_opaque_alpha_on,     "omtl_opaque_alpha_on",     TYPE_BOOL,   0,            IDS_OPAQUE_ALPHA_ON,
        p_default, 0, p_end,
    omtl_transp_shadows_on,   "omtl_transp_shadows_on",   TYPE_BOOL,   0,            IDS_TRANSP_SHADOWS_ON,
        p_default, 1, p_end,
    omtl_Cs_color,            "omtl_Cs_color",            TYPE_RGBA,   P_ANIMATABLE, IDS_CS_COLOR,
        p_default, Color(0.5f, 0.5f, 0.5f), p_end,
    omtl_Cs_map,              "omtl_Cs_map",              TYPE_TEXMAP, P_OWNERS_REF, IDS_CS_MAP,
        p_refno, kCsMapRef, p_subtexno, map_cs, p_accessor, &baseTexmapAccessor, p_end,
    omtl_Cs_map_amt,          "omtl_Cs_map_amt",          TYPE_FLOAT,  P_ANIMATABLE, IDS_CS_MAP_AMT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    omtl_Cs_map_on,           "omtl_Cs_map_on",           TYPE_BOOL,   0,            IDS_CS_MAP_ON,
        p_default, 0, p_end,
    omtl_Os_color,            "omtl_Os_color",            TYPE_RGBA,   P_ANIMATABLE, IDS_OS_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    omtl_Os_map,              "omtl_Os_map",              TYPE_TEXMAP, P_OWNERS_REF, IDS_OS_MAP,
        p_refno, kOsMapRef, p_subtexno, map_os, p_accessor, &baseTexmapAccessor, p_end,
    omtl_Os_map_amt,          "omtl_Os_map_amt",          TYPE_FLOAT,  P_ANIMATABLE, IDS_OS_MAP_AMT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    omtl_use_Os_as_Tx_on,     "omtl_use_Os_as_Tx_on",     TYPE_BOOL,   0,            IDS_USE_OS_AS_TX,
        p_default, 0, p_end,
    omtl_Os_map_on,           "omtl_Os_map_on",           TYPE_BOOL,   0,            IDS_OS_MAP_ON,
        p_default, 0, p_end,
    omtl_xtra_light_color,    "omtl_xtra_light_color",    TYPE_RGBA,   P_ANIMATABLE, IDS_XTRA_LIGHT_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_end,
    omtl_xtra_light_map,      "omtl_xtra_light_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_XTRA_LIGHT_MAP,
        p_refno, kExtraLightMapRef, p_subtexno, map_extra_light, p_accessor, &baseTexmapAccessor, p_end,
    omtl_xtra_light_map_amt,  "omtl_xtra_light_map_amt",  TYPE_FLOAT,  P_ANIMATABLE, IDS_XTRA_LIGHT_MAP_AMT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    omtl_xtra_light_map_on,   "omtl_xtra_light_map_on",   TYPE_BOOL,   0,            IDS_XTRA_LIGHT_MAP_ON,
        p_default, 0, p_end,
    omtl_Ld_map,              "omtl_Ld_map",              TYPE_TEXMAP, P_OWNERS_REF, IDS_LD_MAP,
        p_refno, kDiffusionMapRef, p_subtexno, map_diffusion, p_accessor, &baseTexmapAccessor, p_end,
    omtl_Ld_map_amt,          "omtl_Ld_map_amt",          TYPE_FLOAT,  P_ANIMATABLE, IDS_LD_MAP_AMT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    omtl_Ld_map_on,           "omtl_Ld_map_on",           TYPE_BOOL,   0,            IDS_LD_MAP_ON,
        p_default, 0, p_end,
    omtl_bump_map,            "omtl_bump_map",            TYPE_TEXMAP, P_OWNERS_REF, IDS_BUMP_MAP,
        p_refno, kBumpMapRef, p_subtexno, map_bump, p_accessor, &baseTexmapAccessor, p_end,
    omtl_bump_map_amt,        "omtl_bump_map_amt",        TYPE_FLOAT,  P_ANIMATABLE, IDS_BUMP_MAP_AMT,
        p_default, 0.3f, p_range, -9.99f, 9.99f, p_end,
    omtl_bump_map_on,         "omtl_bump_map_on",         TYPE_BOOL,   0,            IDS_BUMP_MAP_ON,
        p_default, 0, p_end,
    omtl_disp_map,            "omtl_disp_map",            TYPE_TEXMAP, P_OWNERS_REF, IDS_DISP_MAP,
        p_refno, kDispMapRef, p_subtexno, map_disp, p_accessor, &baseTexmapAccessor, p_end,
    omtl_disp_map_amt,        "omtl_disp_map_amt",        TYPE_FLOAT,  P_ANIMATABLE, IDS_DISP_MAP_AMT,
        p_default, 1.0f, p_range, -9999.99f, 9999.99f, p_end,
    omtl_disp_map_on,         "omtl_disp_map_on",         TYPE_BOOL,   0,            IDS_DISP_MAP_ON,
        p_default, 0, p_end,
    omtl_env_map,             "omtl_env_map",             TYPE_TEXMAP, P_OWNERS_REF, IDS_ENV_MAP,
        p_refno, kEnvMapRef, p_subtexno, map_env, p_accessor, &baseTexmapAccessor, p_end,
    omtl_env_map_on,          "omtl_env_map_on",          TYPE_BOOL,   0,            IDS_ENV_MAP_ON,
        p_default, 0, p_end,
    p_end);

// OstrelMtl::ReadBlocks copies these two values into compAmount and compType. The type has no
// p_range, so the block itself does not limit it; after a load, OstrelMtlPLCB::proc turns 3 or
// more into 2, so a stored 4 becomes 2 and a stored 1 stays. The entries are variadic arguments
// that the compiler does not check: a TYPE_FLOAT default must be written 1.0f, not 1. Each entry
// closes with p_end, and one more p_end closes the list. Scene files store values by parameter id,
// so existing ids must keep their numbers.
static ParamBlockDesc2 highliteParamsDesc(
    omtl_highlite_params, "omtl_highlite_params", 0, &ostrelMtlDesc, P_AUTO_CONSTRUCT, kHighlightBlockRef,
    // id                     internal name               type         flags         local name
    omtl_bcomp_amt,           "omtl_bcomp_amt",           TYPE_FLOAT,  P_ANIMATABLE, IDS_COMP_AMT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    omtl_bcomp_type,          "omtl_bcomp_type",          TYPE_INT,    0,            IDS_COMP_TYPE,
        p_default, 2, p_end,
    p_end);
// clang-format on
