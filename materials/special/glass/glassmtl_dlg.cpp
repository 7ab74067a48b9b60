// The glass material's rollout procedures: base options and surface deformation (nothing of their
// own), and the refraction and reflection rollouts with their lists, enabling rules, lock,
// include/exclude lists, custom curves and gradient previews.
#include "glassmtl_dlg.h"

#include <algorithm>
#include <iterator>
#include "host/curvectl.h"
#include "host/custcont.h"
#include "host/interface.h"
#include "materials/advanced/shared/lock_bracket.h"
#include "materials/special/glass/shared/rollout_rules.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// These four objects serve every glass material for the life of the module. The getters below hand
// out their addresses and DeleteThis frees nothing, so a caller must not delete them. The two that
// remember a material hold one at a time.
OsShdBaseParamsDlgProc baseDlgProc;
RefractParamsDlgProc refractDlgProc;
ReflectParamsDlgProc reflectDlgProc;
MiscParamsDlgProc miscDlgProc;

// The gradient previews' painter flags: the absorption colour tinted by the inverted curves, and
// the decay curves alone.
constexpr DWORD kAbsorptionPreview = 526;
constexpr DWORD kDecayPreview = 14;

// The order of the entries in these lists is part of the data: SelectCombo is given the stored
// parameter value. Source value 1 is ray traced, the second entry, and decay type 2 is the curve,
// the third, and the update methods below test for those same numbers. Reordering a list would
// make it disagree with saved materials.
const int kSourceItems[] = {IDS_SOURCE_ENVIRONMENT, IDS_SOURCE_RAY_TRACED};
const int kGlossItems[] = {IDS_GLOSS_PHONG, IDS_GLOSS_ANGULAR};
const int kSpectralItems[] = {IDS_SPECTRAL_CIE_D6500};
const int kAbsorptionItems[] = {IDS_ABSORB_LINEAR, IDS_ABSORB_EXPONENTIAL, IDS_ABSORB_CURVE};
const int kCompositorItems[] = {IDS_COMPOSITOR_BLEND, IDS_COMPOSITOR_ADDITIVE};
const int kDecayItems[] = {IDS_DECAY_LINEAR, IDS_DECAY_CUBIC, IDS_DECAY_CURVE_TYPE};

// One drop-down list: its control, its string ids and the parameter whose value picks the entry.
// The row points at the item array without copying it, so the array has to outlive the row.
struct ComboRow {
    int id;
    const int* items;
    int count;
    ParamID param;
};
// The count is deduced from the array, so it follows when an entry is added; kGlossItems gives 2.
template <size_t N> constexpr ComboRow Combo(int id, const int (&items)[N], ParamID param) {
    return {id, items, int(N), param};
}

const ComboRow kRefractionCombos[] = {
    Combo(IDC_REFR_SOURCE, kSourceItems, refraction_source),
    Combo(IDC_REFR_GLOSS_TYPE, kGlossItems, refr_gloss_type),
    Combo(IDC_REFR_ABSORPTION_TYPE, kAbsorptionItems, refr_absorption_type),
    Combo(IDC_REFR_SPECTRAL_TYPE, kSpectralItems, refr_spectral_type),
};
const ComboRow kReflectionCombos[] = {
    Combo(IDC_REFL_SOURCE, kSourceItems, reflection_source),
    Combo(IDC_REFL_COMPOSITOR, kCompositorItems, reflection_compositor),
    Combo(IDC_REFL_GLOSS_TYPE, kGlossItems, refl_gloss_type),
    Combo(IDC_REFL_DECAY_TYPE, kDecayItems, refl_decay_type),
};

// Runs once per dialog, at WM_INITDIALOG, and has to come before SelectCombos, which needs entries
// to choose from.
template <size_t N> void FillCombos(HWND hWnd, const ComboRow (&rows)[N]) {
    for (const ComboRow& row : rows)
        FillCombo(hWnd, row.id, row.items, row.count);
}
// Needs a block: both update methods return early without one before they get here. The values are
// read at t, so an animated choice shows its state at that time.
template <size_t N> void SelectCombos(HWND hWnd, IParamBlock2* pb, TimeValue t, const ComboRow (&rows)[N]) {
    for (const ComboRow& row : rows)
        SelectCombo(hWnd, row.id, pb->GetInt(row.param, t));
}

// Relies on the curve messages being numbered in one run, both ends included. A curve message
// outside that run would not refresh the preview.
bool IsCurveMessage(UINT msg) { return msg >= WM_CURVE_SELECT && msg <= WM_CURVE_POINT_DELETED; }

template <size_t N> bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Refraction: the switches its rules follow, and the rules. The lists bound to parameters go
// through the map, which would otherwise enable them again when it shows the block's values.
enum RefractState : unsigned {
    // Each bit is a condition already combined with the switches above it, so a rule needs to name
    // just one. kGlossAdaptive, for instance, implies kGloss, which implies kTraced.
    kTraced = 1u << 0,
    kEnv = 1u << 1,
    kGloss = 1u << 2,
    kGlossAdaptive = 1u << 3,
    kAbsorb = 1u << 4,
    kChannels = 1u << 5,
    kAbsorbEnd = 1u << 6,
    kCurve = 1u << 7,
    kDisperse = 1u << 8,
};
// P marks a row whose id is a block parameter, reached through the parameter map, and W a row
// whose id is a plain dialog control such as a label. The marker has to match the kind of id that
// follows it.
constexpr EnableRule::Kind P = EnableRule::kParam, W = EnableRule::kControl;

// clang-format off
const EnableRule kRefractionRules[] = {
    {P, refr_env_color, kEnv},          {P, refr_env_map, kEnv},
    {P, refr_env_map_on, kEnv},         {P, refr_env_map_amt, kEnv},
    {W, IDC_REFR_GLOSS_GROUP, kTraced}, {P, refr_gloss_on, kTraced},
    {P, refr_gloss_type, kGloss},       {W, IDC_REFR_GLOSSINESS_LABEL, kGloss},
    {W, IDC_REFR_ADAPTIVE_LABEL, kGloss}, {W, IDC_REFR_FOCUS_MAP_LABEL, kGloss},
    {W, IDC_REFR_SAMPLE_RATE_LABEL, kGloss}, {P, refr_glossiness, kGloss},
    {P, refr_gloss_sample_rate, kGloss}, {P, refr_focus_map_on, kGloss},
    {P, refr_focus_map_amt, kGloss},    {P, refr_focus_map, kGloss},
    {P, refr_gloss_adapt_on, kGloss},
    {W, IDC_REFR_MAX_ERROR_LABEL, kGlossAdaptive}, {P, refr_gloss_max_error, kGlossAdaptive},
    {W, IDC_REFR_ABSORPTION_GROUP, kTraced}, {P, refr_absorption_on, kTraced},
    {W, IDC_REFR_ABSORPTION_COLOR_LABEL, kAbsorb}, {W, IDC_REFR_ABSORPTION_TYPE_LABEL, kAbsorb},
    {P, refr_absorption_type, kAbsorb}, {W, IDC_REFR_START_LABEL, kAbsorb},
    {P, refr_absorption_start, kAbsorb},
    {W, IDC_REFR_RED_LABEL, kChannels}, {W, IDC_REFR_GREEN_LABEL, kChannels},
    {W, IDC_REFR_BLUE_LABEL, kChannels}, {P, refr_absorptivity_red, kChannels},
    {P, refr_absorptivity_green, kChannels}, {P, refr_absorptivity_blue, kChannels},
    {P, refr_absorptivity_lock, kChannels},
    {P, refr_absorption_end, kAbsorbEnd}, {W, IDC_REFR_END_LABEL, kAbsorbEnd},
    {P, refr_absorption_color, kAbsorb}, {P, refr_absorption_map_amt, kAbsorb},
    {P, refr_absorption_map, kAbsorb},  {P, refr_absorption_map_on, kAbsorb},
    {W, IDC_REFR_DISPERSION_GROUP, kTraced}, {P, refr_disperse_on, kTraced},
    {W, IDC_REFR_VARIANCE_LABEL, kDisperse}, {W, IDC_REFR_STEPS_LABEL, kDisperse},
    {W, IDC_REFR_SPECTRA_LABEL, kDisperse}, {P, refr_spectral_type, kDisperse},
    {P, refr_disperse_variance, kDisperse}, {P, refr_spectral_steps, kDisperse},
};
// clang-format on

// The commands after which the refraction rollout shows the new settings.
const int kRefractionRefresh[] = {IDC_REFR_ENV_ON,        IDC_REFR_SOURCE,         IDC_REFR_GLOSS_ON,
                                  IDC_REFR_GLOSS_TYPE,    IDC_REFR_DISPERSE_ON,    IDC_REFR_ABSORPTION_ON,
                                  IDC_REFR_SPECTRAL_TYPE, IDC_REFR_GLOSS_ADAPT_ON, IDC_REFR_ABSORPTION_TYPE};

// The bits for the reflection table. Both enumerations are unscoped in one namespace, hence the
// kRefl names where kEnv and kGloss are taken. The values overlap, too: bit 1 is kEnv for
// refraction and kFresnel here, so a state word may be used only with the table it was built for.
enum ReflectState : unsigned {
    kOn = 1u << 0,
    kFresnel = 1u << 1,
    kReflEnv = 1u << 2,
    kOnTraced = 1u << 3,
    kReflGloss = 1u << 4,
    kReflGlossAdaptive = 1u << 5,
    kDecay = 1u << 6,
    kDecayCurve = 1u << 7,
};

// clang-format off
const EnableRule kReflectionRules[] = {
    {P, refl_fresnel_on, kOn},          {W, IDC_REFL_MODE_LABEL, kOn},
    {P, reflection_source, kOn},        {W, IDC_REFL_COMPOSITOR_LABEL, kOn},
    {P, reflection_compositor, kOn},    {W, IDC_REFL_FILTER_LABEL, kOn},
    {P, refl_filter_color, kOn},        {P, refl_filter_map, kOn},
    {P, refl_filter_map_on, kOn},       {P, refl_filter_map_amt, kOn},
    {P, refl_env_on, kOn},
    {P, refl_ior_map, kFresnel},        {P, refl_ior_map_on, kFresnel},
    {P, refl_ior_map_amt, kFresnel},    {P, reflect_ior, kFresnel},
    {W, IDC_REFL_IOR_LABEL, kFresnel},
    {P, refl_env_color, kReflEnv},      {P, refl_env_map, kReflEnv},
    {P, refl_env_map_on, kReflEnv},     {P, refl_env_map_amt, kReflEnv},
    {P, refl_gloss_on, kOnTraced},      {W, IDC_REFL_GLOSS_GROUP, kOnTraced},
    {W, IDC_REFL_ADAPTIVE_LABEL, kReflGloss}, {P, refl_gloss_type, kReflGloss},
    {W, IDC_REFL_GLOSSINESS_LABEL, kReflGloss}, {W, IDC_REFL_FOCUS_MAP_LABEL, kReflGloss},
    {W, IDC_REFL_SAMPLE_RATE_LABEL, kReflGloss}, {P, refl_glossiness, kReflGloss},
    {P, refl_gloss_sample_rate, kReflGloss}, {P, refl_focus_map_on, kReflGloss},
    {P, refl_focus_map_amt, kReflGloss}, {P, refl_focus_map, kReflGloss},
    {P, refl_gloss_adapt_on, kReflGloss},
    {W, IDC_REFL_MAX_ERROR_LABEL, kReflGlossAdaptive}, {P, refl_gloss_max_error, kReflGlossAdaptive},
    {P, refl_decay_type, kDecay},       {P, refl_decay_to_type, kDecay},
    {P, refl_decay_start, kDecay},      {P, refl_decay_end, kDecay},
    {P, refl_decay_env_level, kDecay},  {P, refl_decay_color, kDecay},
    {W, IDC_REFL_DECAY_TYPE_LABEL, kDecay}, {W, IDC_REFL_START_LABEL, kDecay},
    {W, IDC_REFL_END_LABEL, kDecay},    {W, IDC_REFL_FADE_TO_LABEL, kDecay},
};
// clang-format on

const int kReflectionRefresh[] = {
    IDC_REFL_ENV_ON,         IDC_REFL_GLOSS_ON, IDC_REFL_GLOSS_TYPE, IDC_REFL_SOURCE, IDC_REFL_COMPOSITOR,
    IDC_REFL_GLOSS_ADAPT_ON, IDC_REFL_DECAY_ON, IDC_REFL_FRESNEL_ON, IDC_REFL_ON,     IDC_REFL_DECAY_TYPE};

// Gives the block's parameter map only while its rollout has a window, and null when the material,
// block, map or window is absent. Callers can therefore use the window handle of a non-null result
// without a further test.
IParamMap2* OpenMap(GlassMtl* mtl, GlassBlockID block) {
    IParamBlock2* pb = mtl ? mtl->GetParamBlockByID(block) : nullptr;
    IParamMap2* map = pb ? pb->GetMap() : nullptr;
    return map && map->GetHWnd() ? map : nullptr;
}

} // namespace

OsShdBaseParamsDlgProc* GetBaseParamsDlgProc() { return &baseDlgProc; }
RefractParamsDlgProc* GetRefractParamsDlgProc() { return &refractDlgProc; }
ReflectParamsDlgProc* GetReflectParamsDlgProc() { return &reflectDlgProc; }
MiscParamsDlgProc* GetMiscParamsDlgProc() { return &miscDlgProc; }

INT_PTR OsShdBaseParamsDlgProc::DlgProc(TimeValue, IParamMap2*, HWND, UINT msg, WPARAM, LPARAM) {
    // Claims the initialisation message and reports every other message as unhandled.
    return msg == WM_INITDIALOG;
}

INT_PTR MiscParamsDlgProc::DlgProc(TimeValue, IParamMap2*, HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// Refraction.

void RefractParamsDlgProc::SetThing(ReferenceTarget* m) {
    // A null or a material of another class leaves mtl null. OpenMap then returns null, nothing is
    // refreshed, and the message handler skips its work on the material.
    mtl = dynamic_cast<GlassMtl*>(m);
    if (IParamMap2* map = OpenMap(mtl, refraction_params))
        UpdateRefractionRollout(map->GetHWnd(), map, GetCOREInterface()->GetTime());
}

// Answers TRUE for the messages it has dealt with, even when there was no material to act on, and
// FALSE for the rest.
INT_PTR RefractParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                      LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // Paired with the TRUE call at WM_DESTROY: one of each for every dialog opened, so an
        // early return added between them must not skip either.
        LockBracketImages(FALSE);
        DressLockBracket(GetDlgItem(hWnd, IDC_REFR_ABSORPTIVITY_LOCK), GetString(IDS_ABSORPTIVITY_LOCK));
        // The lists are filled even without a material, so that a later SetThing finds entries to
        // select.
        FillCombos(hWnd, kRefractionCombos);
        // The material may not be known yet at this point; SetThing then does the first refresh
        // when it arrives.
        if (mtl) UpdateRefractionRollout(hWnd, map, t);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Only commands that can change a list or an enabling rule trigger the full refresh. A new
        // switch that a rule depends on has to be added to kRefractionRefresh, or its controls
        // stay as they were until the next refresh.
        if (Contains(kRefractionRefresh, id)) {
            UpdateRefractionRollout(hWnd, map, t);
            return TRUE;
        }
        if (id == IDC_REFR_EXCLUDE) {
            // The high word of wParam is the button's notification code, which the list itself
            // interprets.
            if (mtl) mtl->refractList.ProcessButtonMessage(HIWORD(wParam));
            return TRUE;
        }
        if (id == IDC_REFR_CURVE) {
            if (mtl) {
                // An existing curve is reused so that its edited points survive; one is made only
                // when the material has none.
                ICurveCtl* curve = mtl->AbsorptivityCurve();
                if (!curve) curve = MakeCurve(*mtl, kAbsorptivityCurveRef, IDS_ABSORPTIVITY_CURVE);
                ShowCurve(curve, hWnd);
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_DRAWITEM: {
        // The preview is painted with or without a material: the curve is then null, and without a
        // block the colour falls back to black.
        IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
        OGradCtl gradient(mtl ? mtl->AbsorptivityCurve() : nullptr);
        gradient.Paint(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), kAbsorptionPreview,
                       pb ? pb->GetColor(refr_absorption_color, t) : Color(0.0f, 0.0f, 0.0f));
        return TRUE;
    }
    // The absorption colour tints the preview, so a change to it has to repaint the gradient.
    // FALSE leaves the message unhandled, as this is a side effect and not the handling of the
    // colour itself.
    case CC_COLOR_CHANGE:
        if (LOWORD(wParam) == IDC_REFR_ABSORPTION_COLOR) InvalidatePreview(hWnd, IDC_REFR_GRADIENT);
        return FALSE;
    case WM_DESTROY:
        LockBracketImages(TRUE);
        // The curve was shown with this dialog's window handle, so it is hidden when that window
        // goes. The material keeps the curve and its points.
        if (mtl) HideCurve(mtl->AbsorptivityCurve());
        return FALSE;
    default:
        // The curve messages are a range and not a single value, so they are tested here instead
        // of under a case label.
        if (IsCurveMessage(msg)) {
            InvalidatePreview(hWnd, IDC_REFR_GRADIENT);
            return TRUE;
        }
        return FALSE;
    }
}

// Reads the switches at t, folds them into one state word, and from it sets the lists, the
// include/exclude controls, the enabling rules and the curve button with its preview. It changes
// no parameter; the one thing it may add to the material is a missing absorptivity curve.
void RefractParamsDlgProc::UpdateRefractionRollout(HWND hWnd, IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!mtl || !pb) return;
    const int type = pb->GetInt(refr_absorption_type, t);
    const bool traced = pb->GetInt(refraction_source, t) == 1;
    // The stored switch alone is not enough: with the environment as source, gloss counts as off
    // and its controls go grey, while the parameter keeps its value for a return to ray tracing.
    // Absorption and dispersion work the same way.
    const bool gloss = pb->GetInt(refr_gloss_on, t) && traced;
    const bool absorb = pb->GetInt(refr_absorption_on, t) && traced;
    const bool curve = absorb && type == kAbsorbCurve;
    unsigned state = 0;
    if (traced) state |= kTraced;
    if (pb->GetInt(refr_env_on, t)) state |= kEnv;
    if (gloss) state |= kGloss;
    if (gloss && pb->GetInt(refr_gloss_adapt_on, t)) state |= kGlossAdaptive;
    if (absorb) state |= kAbsorb;
    // The type decides which inputs matter. Linear uses the three channels and the end distance,
    // exponential the channels without an end, and the curve an end without the channels. Ray
    // traced linear absorption with every other switch off gives 1 + 16 + 32 + 64 = 113.
    if (absorb && type != kAbsorbCurve) state |= kChannels;
    if (absorb && (type == kAbsorbLinear || type == kAbsorbCurve)) state |= kAbsorbEnd;
    if (curve) state |= kCurve;
    if (pb->GetInt(refr_disperse_on, t) && traced) state |= kDisperse;

    SelectCombos(hWnd, pb, t, kRefractionCombos);
    mtl->refractList.InitUI(hWnd);
    mtl->refractList.UpdateUI(traced);
    ApplyEnableRules(hWnd, map, kRefractionRules, int(std::size(kRefractionRules)), state);
    // Choosing the curve type is enough to create the curve, so the preview has one to draw before
    // the curve button is ever pressed.
    if (curve && !mtl->AbsorptivityCurve()) MakeCurve(*mtl, kAbsorptivityCurveRef, IDS_ABSORPTIVITY_CURVE);
    // The first flag looks at the type alone, the second also needs absorption to be on and ray
    // traced. With the curve type chosen but absorption off they are true and false.
    ShowCurveButtons(hWnd, IDC_REFR_CURVE, IDC_REFR_GRADIENT, type == kAbsorbCurve, curve);
}

// Reflection.

void ReflectParamsDlgProc::SetThing(ReferenceTarget* m) {
    // Works as in the refraction procedure: any other class or null clears the remembered material
    // and refreshes nothing.
    mtl = dynamic_cast<GlassMtl*>(m);
    if (IParamMap2* map = OpenMap(mtl, reflection_params))
        UpdateReflectionRollout(map->GetHWnd(), map, GetCOREInterface()->GetTime());
}

INT_PTR ReflectParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                      LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        FillCombos(hWnd, kReflectionCombos);
        if (mtl) UpdateReflectionRollout(hWnd, map, t);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The same rule as for refraction: a switch that the state word depends on has to be
        // listed in kReflectionRefresh for its controls to follow it.
        if (Contains(kReflectionRefresh, id)) {
            UpdateReflectionRollout(hWnd, map, t);
            return TRUE;
        }
        if (id == IDC_REFL_EXCLUDE) {
            if (mtl) mtl->reflectList.ProcessButtonMessage(HIWORD(wParam));
            return TRUE;
        }
        if (id == IDC_REFL_CURVE) {
            if (mtl) {
                ICurveCtl* curve = mtl->DecayCurve();
                // Made on first use, and afterwards the material's own curve is shown again.
                if (!curve) curve = MakeCurve(*mtl, kDecayCurveRef, IDS_DECAY_CURVE);
                ShowCurve(curve, hWnd);
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_DRAWITEM: {
        // This preview takes no colour from the block: white is passed and the curve alone shapes
        // the picture.
        OGradCtl gradient(mtl ? mtl->DecayCurve() : nullptr);
        gradient.Paint(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), kDecayPreview, Color(1.0f, 1.0f, 1.0f));
        return TRUE;
    }
    case WM_DESTROY:
        if (mtl) HideCurve(mtl->DecayCurve());
        return FALSE;
    default:
        if (IsCurveMessage(msg)) {
            InvalidatePreview(hWnd, IDC_REFL_GRADIENT);
            return TRUE;
        }
        return FALSE;
    }
}

// The reflection counterpart of UpdateRefractionRollout: settings are read at t and turned into a
// state word that drives kReflectionRules.
void ReflectParamsDlgProc::UpdateReflectionRollout(HWND hWnd, IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!mtl || !pb) return;
    const bool traced = pb->GetInt(reflection_source, t) == 1;
    const bool on = pb->GetInt(refl_on, t) != 0;
    // Gloss needs three conditions at once. With reflection, ray tracing, Fresnel and gloss on and
    // the rest off, the state is 1 + 2 + 8 + 16 = 27, so the glossiness controls are enabled and
    // the maximum error is not.
    const bool gloss = on && traced && pb->GetInt(refl_gloss_on, t);
    const bool decay = pb->GetInt(refl_decay_on, t) && traced;
    const int type = pb->GetInt(refl_decay_type, t);
    // Type 2 is the third entry of kDecayItems, so this number and that list have to change
    // together.
    const bool curve = decay && type == 2;
    unsigned state = 0;
    if (on) state |= kOn;
    if (on && pb->GetInt(refl_fresnel_on, t)) state |= kFresnel;
    if (on && pb->GetInt(refl_env_on, t)) state |= kReflEnv;
    if (on && traced) state |= kOnTraced;
    if (gloss) state |= kReflGloss;
    if (gloss && pb->GetInt(refl_gloss_adapt_on, t)) state |= kReflGlossAdaptive;
    if (decay) state |= kDecay;
    if (curve) state |= kDecayCurve;

    SelectCombos(hWnd, pb, t, kReflectionCombos);
    mtl->reflectList.InitUI(hWnd);
    // The include/exclude list applies to traced rays, so its controls need both reflection and
    // ray tracing to be on.
    mtl->reflectList.UpdateUI(traced && on);
    ApplyEnableRules(hWnd, map, kReflectionRules, int(std::size(kReflectionRules)), state);
    ShowCurveButtons(hWnd, IDC_REFL_CURVE, IDC_REFL_GRADIENT, type == 2, curve);
    if (curve && !mtl->DecayCurve()) MakeCurve(*mtl, kDecayCurveRef, IDS_DECAY_CURVE);
}
