// "Volume": its descriptor, its two blocks, the object with its density map, and the rollout
// procedures. The shading is in volume_shade.cpp.
#include "volume.h"

#include "host/custcont.h"
#include "materials/advanced/shared/shader_clone.h"
#include "resource.h"
#include "shading.h"
#include "support/module.h"

namespace {

using VolumeDesc = LibShaderDescOf<Volume>;
// Both block descriptors below take this address while they are built, so it has to be defined
// before them in this file.
VolumeDesc volumeDesc(kShaderClasses[kVolumeRow]);

const MtlSwatchIds kSwatches = {IDC_VOLUME_CS, IDS_CAPTION_DIFFUSE, IDC_VOLUME_OS, IDC_VOLUME_OS_LABEL};

// Each row names the block that declares the parameter, the parameter and the member that receives
// it; the check boxes are read as ints as well. The block must match the declaration below:
// reflect_comp_mode and refraction_on sit in the surface block, the rest in the volume block.
const BlockCache<Volume, int> kIntCaches[] = {
    {shvolume_pb1, vol_reflect_comp_mode, &Volume::reflectCompMode},
    {shvolume_pb2, vol_volume_samples, &Volume::volumeSamples},
    {shvolume_pb2, vol_self_shadow_samples, &Volume::selfShadowSamples},
    {shvolume_pb2, vol_noise_type, &Volume::noiseType},
    {shvolume_pb2, vol_noise_invert_on, &Volume::noiseInvert},
    {shvolume_pb1, vol_refraction_on, &Volume::refractionOn},
    {shvolume_pb2, vol_scene_shadow_samples, &Volume::sceneShadowSamples},
};
// Many of these parameters are animatable, but the members hold one value per render set-up, the
// one at the time OnPreRender is given. A new float parameter needs a row here, or its member
// never follows the block. Only diffuse_blend comes from the surface block.
const BlockCache<Volume, float> kFloatCaches[] = {
    {shvolume_pb2, vol_volume_step_size, &Volume::stepSize},
    {shvolume_pb1, vol_diffuse_blend, &Volume::diffuseBlend},
    {shvolume_pb2, vol_volume_density, &Volume::density},
    {shvolume_pb2, vol_shadow_density, &Volume::shadowDensity},
    {shvolume_pb2, vol_self_shadow_bias, &Volume::selfShadowBias},
    {shvolume_pb2, vol_lambert_level, &Volume::lambertLevel},
    {shvolume_pb2, vol_grad_level, &Volume::gradLevel},
    {shvolume_pb2, vol_noise_size, &Volume::noiseSize},
    {shvolume_pb2, vol_noise_phase, &Volume::noisePhase},
    {shvolume_pb2, vol_noise_levels, &Volume::noiseLevels},
    {shvolume_pb2, vol_noise_low, &Volume::noiseLow},
    {shvolume_pb2, vol_noise_high, &Volume::noiseHigh},
    {shvolume_pb2, vol_volume_opacity, &Volume::volumeOpacity},
    {shvolume_pb2, vol_volume_cutoff_opacity, &Volume::cutoffOpacity},
    {shvolume_pb2, vol_in_self_illum, &Volume::inSelfIllum},
    {shvolume_pb2, vol_out_self_illum, &Volume::outSelfIllum},
    {shvolume_pb2, vol_scene_shadow_level, &Volume::sceneShadowLevel},
};

// The entries of the noise-type list, in the order of noise_type's values.
const int kNoiseTypeNames[] = {IDS_NOISE_NONE, IDS_NOISE_TURBULENCE, IDS_NOISE_CELLULAR};

} // namespace

// Hands out the address of the file's own descriptor, the same one GetDesc returns. Callers do not
// own it and must not delete it.
ClassDesc2* GetVolumeDesc() { return &volumeDesc; }

// clang-format off
static ParamBlockDesc2 volumeSurfaceBlock(
    shvolume_pb1, "shvolume_pb1", 0, &volumeDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, shvolume_pb1,
    IDD_VOLUME_SURFACE, IDS_VOLUME_SURFACE_TITLE, 0, 0, GetVolumeShdSurfaceDlgProc(),
    // id                      internal name          type            flags         local name
    vol_ambient_color,         "ambient_color",       TYPE_RGBA,      P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_AMBIENT, p_end,
    vol_luminosity_color,      "luminosity_color",    TYPE_RGBA,      P_ANIMATABLE, IDS_LUMINOSITY,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_LUMINOSITY, p_end,
    vol_Ka,                    "Ka",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KA_EDIT, IDC_VOLUME_KA_SPIN, 0.01f, p_end,
    vol_Kd,                    "Kd",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KD_EDIT, IDC_VOLUME_KD_SPIN, 0.01f, p_end,
    vol_diffuse_blend,         "diffuse_blend",       TYPE_FLOAT,     0,            IDS_DIFFUSE_BLEND,
        p_default, 0.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_DIFFUSE_BLEND_EDIT, IDC_VOLUME_DIFFUSE_BLEND_SPIN, 0.01f, p_end,
    vol_Kl,                    "Kl",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KL_EDIT, IDC_VOLUME_KL_SPIN, 0.01f, p_end,
    vol_reflect_comp_mode,     "reflect_comp_mode",   TYPE_INT,       0,            IDS_REFLECT_COMP_MODE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_RADIO, 2, IDC_VOLUME_BLEND, IDC_VOLUME_ADDITIVE, p_end,
    vol_reflect_color,         "reflect_color",       TYPE_RGBA,      P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_VOLUME_REFLECT, p_end,
    vol_Kr,                    "Kr",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KR,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_KR_EDIT, IDC_VOLUME_KR_SPIN, 0.01f, p_end,
    vol_ior_amount,            "ior_amount",          TYPE_FLOAT,     P_ANIMATABLE, IDS_IOR,
        p_default, 1.55f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_IOR_EDIT, IDC_VOLUME_IOR_SPIN, 0.1f, p_end,
    vol_refraction_on,         "refraction_on",       TYPE_BOOL,      0,            IDS_REFRACTION_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_VOLUME_REFRACTION, p_end,
    // The march weights inner_col by the density and outer_col by the rest; each label names
    // the other.
    vol_inner_col,             "inner_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_OUTER_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    vol_outer_col,             "outer_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_INNER_COLOR,
        p_default, Color(0.5f, 0.5f, 1.0f), p_end,
    vol_specular_col,          "specular_col",        TYPE_RGBA,      P_ANIMATABLE, IDS_SPECULAR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_end,
    vol_specular_level,        "specular_level",      TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_SPEC_LEVEL,
        p_default, 0.0f, p_range, 0.0f, 1e14f, p_end,
    vol_specular_gloss,        "specular_gloss",      TYPE_FLOAT,     P_ANIMATABLE, IDS_SPEC_GLOSS,
        p_default, 50.0f, p_range, 0.0f, 1e14f, p_end,
    p_end);

// The noise-type list is declared with 0 strings, because the rollout procedure fills it; the
// range 0 to 2 has to keep matching the three entries of kNoiseTypeNames. Both shadow sample
// counts and the volume sample count start at 2, so the user interface cannot hand the march
// fewer.
static ParamBlockDesc2 volumeBlock(
    shvolume_pb2, "shvolume_pb2", 0, &volumeDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, shvolume_pb2,
    IDD_VOLUME, IDS_VOLUME_TITLE, 0, 0, GetVolumeShdVolDlgProc(),
    // id                         internal name              type         flags         local name
    vol_volume_samples,           "volume_samples",          TYPE_INT,    P_ANIMATABLE, IDS_VOLUME_SAMPLES,
        p_default, 25, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SAMPLES_EDIT, IDC_VOLUME_SAMPLES_SPIN, 1.0f, p_end,
    vol_volume_density,           "volume_density",          TYPE_FLOAT,  P_ANIMATABLE, IDS_DENSITY,
        p_default, 0.1f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_DENSITY_EDIT, IDC_VOLUME_DENSITY_SPIN, 0.01f, p_end,
    vol_volume_opacity,           "volume_opacity",          TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_OPACITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_OPACITY_EDIT, IDC_VOLUME_OPACITY_SPIN, 0.01f, p_end,
    vol_volume_step_size,         "volume_step_size",        TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_STEP_SIZE,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_STEP_EDIT, IDC_VOLUME_STEP_SPIN, 0.01f, p_end,
    vol_volume_cutoff_opacity,    "volume_cutoff_opacity",   TYPE_FLOAT,  P_ANIMATABLE, IDS_VOLUME_CUTOFF,
        p_default, 0.95f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_CUTOFF_EDIT, IDC_VOLUME_CUTOFF_SPIN, 0.01f, p_end,
    vol_self_shadow_samples,      "self_shadow_samples",     TYPE_INT,    P_ANIMATABLE, IDS_SELF_SHADOW_SAMPLES,
        p_default, 6, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SHADOW_SAMPLES_EDIT, IDC_VOLUME_SHADOW_SAMPLES_SPIN, 1.0f, p_end,
    vol_self_shadow_bias,         "self_shadow_bias",        TYPE_FLOAT,  P_ANIMATABLE, IDS_SELF_SHADOW_BIAS,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_VOLUME_SHADOW_BIAS_EDIT, IDC_VOLUME_SHADOW_BIAS_SPIN, SPIN_AUTOSCALE, p_end,
    vol_shadow_density,           "shadow_density",          TYPE_FLOAT,  P_ANIMATABLE, IDS_SHADOW_DENSITY,
        p_default, 0.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_SHADOW_DENSITY_EDIT, IDC_VOLUME_SHADOW_DENSITY_SPIN, 0.01f, p_end,
    vol_noise_type,               "noise_type",              TYPE_INT,    0,            IDS_NOISE_TYPE,
        p_default, 1, p_range, 0, 2, p_ui, TYPE_INTLISTBOX, IDC_VOLUME_NOISE_TYPE, 0, p_end,
    vol_noise_size,               "noise_size",              TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_SIZE,
        p_default, 30.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_VOLUME_NOISE_SIZE_EDIT, IDC_VOLUME_NOISE_SIZE_SPIN, 0.01f, p_end,
    vol_noise_low,                "noise_low",               TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_LOW,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LOW_EDIT, IDC_VOLUME_LOW_SPIN, 0.01f, p_end,
    vol_noise_high,               "noise_high",              TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_HIGH,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_HIGH_EDIT, IDC_VOLUME_HIGH_SPIN, 0.01f, p_end,
    vol_noise_invert_on,          "noise_invert_on",         TYPE_BOOL,   0,            IDS_NOISE_INVERT,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_VOLUME_NOISE_INVERT, p_end,
    vol_noise_phase,              "noise_phase",             TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_PHASE,
        p_default, 0.0f, p_range, -9999999.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_PHASE_EDIT, IDC_VOLUME_PHASE_SPIN, 0.01f, p_end,
    vol_noise_levels,             "noise_levels",            TYPE_FLOAT,  P_ANIMATABLE, IDS_NOISE_LEVELS,
        p_default, 1.0f, p_range, 1.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LEVELS_EDIT, IDC_VOLUME_LEVELS_SPIN, 0.01f, p_end,
    vol_in_self_illum,            "in_self_illum",           TYPE_FLOAT,  P_ANIMATABLE, IDS_IN_SELF_ILLUM,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_IN_ILLUM_EDIT, IDC_VOLUME_IN_ILLUM_SPIN, 0.01f, p_end,
    vol_out_self_illum,           "out_self_illum",          TYPE_FLOAT,  P_ANIMATABLE, IDS_OUT_SELF_ILLUM,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_OUT_ILLUM_EDIT, IDC_VOLUME_OUT_ILLUM_SPIN, 0.01f, p_end,
    vol_lambert_level,            "lambert_level",           TYPE_FLOAT,  P_ANIMATABLE, IDS_LAMBERT_LEVEL,
        p_default, 0.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_LAMBERT_EDIT, IDC_VOLUME_LAMBERT_SPIN, 0.01f, p_end,
    vol_grad_level,               "grad_level",              TYPE_FLOAT,  P_ANIMATABLE, IDS_GRAD_EFFECT,
        p_default, 0.2f, p_range, -1.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_GRAD_EDIT, IDC_VOLUME_GRAD_SPIN, 0.01f, p_end,
    vol_scene_shadow_level,       "scene_shadow_level",      TYPE_FLOAT,  P_ANIMATABLE, IDS_SCENE_SHADOW_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_VOLUME_SCENE_SHADOW_EDIT, IDC_VOLUME_SCENE_SHADOW_SPIN, 0.01f, p_end,
    vol_scene_shadow_samples,     "scene_shadow_samples",    TYPE_INT,    P_ANIMATABLE, IDS_SCENE_SHADOW_SAMPLES,
        p_default, 15, p_range, 2, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_VOLUME_SCENE_SAMPLES_EDIT, IDC_VOLUME_SCENE_SAMPLES_SPIN, 1.0f, p_end,
    // Its button belongs to the rollout's own procedure.
    vol_density_map,              "density_map",             TYPE_TEXMAP, 0,            IDS_DENSITY_MAP,
        p_end,
    p_end);
// clang-format on

Volume::Volume() { MakeShaderBlocks(); }

ClassDesc2* Volume::GetDesc() { return &volumeDesc; }

const MtlSwatchIds& Volume::Swatches() { return kSwatches; }

// The switch is read from the block and not from refractionOn, since that member is only filled at
// render set-up and may lag behind the user's setting before then. Time 0 is enough because the
// parameter is not animatable. With refraction on, the class row's requirements are dropped; with
// it off, or without a block, they apply.
ULONG Volume::GetMtlRequirements() {
    IParamBlock2* pb = GetParamBlockByID(shvolume_pb1);
    return pb && pb->GetInt(vol_refraction_on, 0) ? 0 : Row().mtlRequirements;
}

// The ids go in by position: diffuse level, reflection level, reflection colour, refraction index.
// All are ParamIDs, so the compiler would not notice a changed order.
ULONG Volume::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    return TailSurfaceProps(p, photon, {vol_Kd, vol_Kr, vol_reflect_color, vol_ior_amount});
}

void Volume::OnPreRender(TimeValue t) {
    FillCaches(*this, kIntCaches, t);
    FillCaches(*this, kFloatCaches, t);
}

// ivalid remembers how long the last evaluation of the density map holds. If the map reports 0 to
// 10 at time 5, a call at 7 skips it and a call at 11 evaluates it again. Without a map the
// interval stays FOREVER.
void Volume::Update(TimeValue t, Interval& valid) {
    if (!ivalid.InInterval(t)) {
        // The map can only narrow the interval it is given, so it has to start from FOREVER;
        // starting from the old value would never let the validity grow again.
        ivalid = FOREVER;
        if (densityMap) densityMap->Update(t, ivalid);
    }
    // Done on the skipped path too, so the caller's interval is narrowed by the map's validity
    // whether or not the map was evaluated now.
    valid &= ivalid;
}

RefTargetHandle Volume::Clone(RemapDir& remap) {
    auto* copy = new Volume;
    // NEVER contains no time, so the copy's first Update evaluates its own map instead of trusting
    // an interval.
    copy->ivalid = NEVER;
    return CloneShaderReferences(this, copy, remap);
}

// The density map has a reference index of its own; all other indices, the blocks among them,
// belong to the base class.
RefTargetHandle Volume::GetReference(int i) {
    return i == kVolumeMapRef ? densityMap : LibBaseShader::GetReference(i);
}

// Called by the host's reference system, which does the bookkeeping around it. Code that changes
// the map goes through ReplaceReference, as SetSubTexmap does, because a direct call would leave
// the host's dependency records behind. A target that is not a Texmap, or null, leaves the slot
// empty.
void Volume::SetReference(int i, RefTargetHandle target) {
    if (i == kVolumeMapRef)
        densityMap = dynamic_cast<Texmap*>(target);
    else
        LibBaseShader::SetReference(i, target);
}

TSTR Volume::SubAnimName(int i) { return i == kVolumeMapRef ? TSTR("density map") : TSTR("pblock"); }

// The map is held twice, as the block's density_map parameter and as this shader's own reference,
// and both have to change together. Update and the rollout's button work from the reference, so it
// is replaced even when the block is absent. A null map empties the slot; any index but 0 is
// ignored.
void Volume::SetSubTexmap(int i, Texmap* m) {
    if (i != 0) return;
    if (IParamBlock2* pb = GetParamBlockByID(shvolume_pb2)) pb->SetValue(vol_density_map, 0, m);
    ReplaceReference(kVolumeMapRef, m);
}

// An index other than 0, or a string that cannot be loaded, gives an empty name, so TSTR is never
// built from a null pointer.
TSTR Volume::GetSubTexmapSlotName(int i) {
    const char* s = i == 0 ? GetString(IDS_DENSITY_MAP) : nullptr;
    return TSTR(s ? s : "");
}

// Goes from the block to its owner. The result is null before the first message, after DeleteThis,
// and when the owner is of another class, so each caller tests it.
Volume* VolumeShdVolDlgProc::Shader() const { return block ? dynamic_cast<Volume*>(block->GetOwner()) : nullptr; }

// One static procedure serves the rollout, so each message refreshes the remembered window and
// block; the drag-and-drop methods and Update, which are given no map, rely on them.
INT_PTR VolumeShdVolDlgProc::DlgProc(TimeValue, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    if (!hWnd || !map) return 0;
    rollout = hWnd;
    block = map->GetParamBlock();
    switch (msg) {
    case WM_INITDIALOG: {
        // Each button obtained with GetICustButton has to be released again. The button keeps the
        // drag-and-drop manager after that, which works because this procedure is a static object
        // that outlives the rollout.
        if (ICustButton* button = GetICustButton(GetDlgItem(hWnd, IDC_VOLUME_DENSITY_MAP))) {
            button->SetDADMgr(this);
            ReleaseICustButton(button);
        }
        // Needs rollout and block, which were set above the switch.
        ShowMapName();
        HWND list = GetDlgItem(hWnd, IDC_VOLUME_NOISE_TYPE);
        // Emptied first, so that another initialisation of the same list does not add the names
        // twice.
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        for (int id : kNoiseTypeNames) {
            const char* name = GetString(id);
            // The position in the list is the value of noise_type, so a name that fails to load
            // still adds an empty entry; skipping it would shift the later ones, and cellular
            // would move from 2 to 1.
            SendMessageA(list, CB_ADDSTRING, 0, LPARAM(name ? name : ""));
        }
        // Follows the filling, since an empty list has nothing to select. The default value 1
        // picks the second entry, turbulence.
        SendMessageA(list, CB_SETCURSEL, WPARAM(block ? block->GetInt(vol_noise_type, 0) : 0), 0);
        break;
    }
    case WM_COMMAND:
        // The low word of wParam is the control and the high word its notification, so other
        // notifications from the button are ignored. The click is passed to the material that
        // holds the shader; without a shader or a material it does nothing.
        if (LOWORD(wParam) == IDC_VOLUME_DENSITY_MAP && HIWORD(wParam) == BN_CLICKED) {
            Volume* shader = Shader();
            if (IOShaderBaseMtl* mtl = shader ? shader->GetMtl() : nullptr) mtl->PostMapUpdate(0, 0);
        }
        break;
    case WM_DESTROY:
        // The assignment above the switch has just stored this window again, so it is cleared
        // here, after it. Later calls of ShowMapName then find no window and return.
        rollout = nullptr;
        break;
    }
    return 0;
}

// Only forgets the window and the block. The object is a function's static and was not made with
// new, so it must not be deleted, and it is used again for the next rollout.
void VolumeShdVolDlgProc::DeleteThis() {
    rollout = nullptr;
    block = nullptr;
}

// A map set through the material's slots shows on the button too.
void VolumeShdVolDlgProc::Update(TimeValue) { ShowMapName(); }

// Shared by initialisation, Update and Drop. With the rollout closed there is no button, and it
// returns with nothing to release.
void VolumeShdVolDlgProc::ShowMapName() {
    ICustButton* button = rollout ? GetICustButton(GetDlgItem(rollout, IDC_VOLUME_DENSITY_MAP)) : nullptr;
    if (!button) return;
    Volume* shader = Shader();
    Texmap* map = shader ? shader->densityMap : nullptr;
    const char* none = GetString(IDS_MAP_NONE);
    // Shows the map's name, else the "none" string, else an empty text if that string is missing.
    // The name is a temporary that lives until the end of this statement, so its characters are
    // used within it.
    button->SetText(map ? map->GetFullName().data() : none ? none : "");
    ReleaseICustButton(button);
}

// Reports the texture map type even when the slot is empty; GetInstance then returns null.
SClass_ID VolumeShdVolDlgProc::GetDragType(HWND, POINT) { return TEXMAP_CLASS_ID; }

// Refuses a drop of the button onto itself and anything but a texture map.
BOOL VolumeShdVolDlgProc::OkToDrop(ReferenceTarget*, HWND hfrom, HWND hto, POINT, SClass_ID type, BOOL) {
    return hfrom != hto && type == TEXMAP_CLASS_ID;
}

// Hands over the map itself, not a copy, so whoever receives it shares it with this shader.
ReferenceTarget* VolumeShdVolDlgProc::GetInstance(HWND, POINT, SClass_ID) {
    Volume* shader = Shader();
    return shader ? shader->densityMap : nullptr;
}

void VolumeShdVolDlgProc::Drop(ReferenceTarget* dropThis, HWND, POINT, SClass_ID type, DADMgr*, BOOL) {
    Volume* shader = Shader();
    if (!shader || type != TEXMAP_CLASS_ID) return;
    // Goes through SetSubTexmap so that the block and the reference stay in step. A null object,
    // or one that is not a Texmap, empties the slot.
    shader->SetSubTexmap(0, dynamic_cast<Texmap*>(dropThis));
    ShowMapName();
}

// Called while volumeSurfaceBlock is being constructed at load time. A static inside the function
// is built on that first call, whereas a file-level object defined down here would not exist yet.
VolumeShdSurfaceDlgProc* GetVolumeShdSurfaceDlgProc() {
    static VolumeShdSurfaceDlgProc proc;
    return &proc;
}

// Built on first use for volumeBlock in the same way. The same object acts as the density button's
// drag-and-drop manager, so it has to keep its address while a rollout is open.
VolumeShdVolDlgProc* GetVolumeShdVolDlgProc() {
    static VolumeShdVolDlgProc proc;
    return &proc;
}
