// The refraction generator's rollout "Advanced Refraction Params" (template 1067): its lists,
// its enabling rules, the absorptivity lock and its static procedure.
#include "gen_dlg.h"

#include <iterator>
#include "materials/advanced/shared/lock_bracket.h"
#include "ostrelmtl.h"
#include "rollout_ids.h"
#include "support/module.h"
#include "support/ocurvectl.h"

// The constructor takes kControls, which is defined further down. That table and the arrays it
// points to must therefore stay compile-time constants: an initialiser that had to run at start-up
// would come after this constructor.
RefractParamsDlgProc refractParamsDlgProc;

namespace {

// The second value is the map's place in the generator's own sub-map order: 0 the focus map, 1 the
// absorption map.
const GenParamsDlgProc::MapButton kButtons[] = {{IDC_REFR_FOCUS_MAP, 0}, {IDC_REFR_ABSORPTION_MAP, 1}};

// clang-format off
const GenParamsDlgProc::ListItems kLists[] = {
    {IDC_REFR_SOURCE,          refraction_source,    2, {IDS_SOURCE_ENV_MAPPED, IDS_SOURCE_RAY_TRACED}},
    {IDC_REFR_GLOSS_TYPE,      refr_gloss_type,      2, {IDS_GLOSS_PHONG, IDS_GLOSS_ANGULAR}},
    {IDC_REFR_ABSORPTION_TYPE, refr_absorption_type, 3, {IDS_CURVE_LINEAR, IDS_CURVE_EXPONENTIAL, IDS_CURVE_CUSTOM}},
    {IDC_REFR_SPECTRAL_TYPE,   refr_spectral_type,   1, {IDS_SPECTRA_CIE_D6500}},
};
// clang-format on

// Commands after which the rollout shows the new settings: the lists and the switches.
const int kRefreshIds[] = {IDC_REFR_SOURCE,      IDC_REFR_GLOSS_ON,      IDC_REFR_GLOSS_TYPE,
                           IDC_REFR_ADAPT_ON,    IDC_REFR_ABSORPTION_ON, IDC_REFR_ABSORPTION_TYPE,
                           IDC_REFR_DISPERSE_ON, IDC_REFR_SPECTRAL_TYPE};

// The counts 2, 4 and 8 are written by hand and have to equal the lengths of kButtons, kLists and
// kRefreshIds. Change them together with the arrays, since a pointer alone doesn't carry its
// length.
const GenParamsDlgProc::Controls kControls = {
    kButtons, 2, kLists, 4, kRefreshIds, 8, IDC_REFR_EXCLUDE, IDC_REFR_CURVE, IDC_REFR_PREVIEW};

// The preview shows how much is left after absorption: the absorption colour tinted by the
// inverted curves, framed.
constexpr DWORD kPreviewFlags = OGRAD_TINT | OGRAD_RGB | OGRAD_FRAME | OGRAD_INVERT;
// Pins the combined value, so a flag changed in its own header stops the build here instead of
// altering the preview.
static_assert(kPreviewFlags == 526);

// Absorption types.
enum : int { kAbsorbLinear = 0, kAbsorbExponential = 1, kAbsorbCustom = 2 };

} // namespace

RefractParamsDlgProc::RefractParamsDlgProc() : GenParamsDlgProcOf(kControls) {}

// The owner is asked without a test, so it must not be null.
int RefractParamsDlgProc::FirstMapIndex(OstrelMtl* owner) { return owner->GetRefractMapBase(); }

DWORD RefractParamsDlgProc::PreviewFlags() { return kPreviewFlags; }

// Reads the block at t and not the generator's cached colour, so the preview doesn't depend on an
// earlier Update of the generator.
Color RefractParamsDlgProc::PreviewColor(IParamBlock2* pb, TimeValue t) {
    return pb->GetColor(refr_absorption_color, t);
}

// Counterpart of the LockBracketImages(FALSE) that UpdateRollout makes when init is set.
void RefractParamsDlgProc::Destroyed() { LockBracketImages(TRUE); }

void RefractParamsDlgProc::ColorChanged(int id) {
    // Of the rollout's colours only the absorption colour enters the preview, so a change of
    // another one leaves it alone.
    if (id == IDC_REFR_ABSORPTION_COLOR) InvalidatePreview();
}

// Reads the switches once at t, folds them into state bits and lets a table of rules turn those
// bits into enabled or disabled controls. A new dependency usually needs a bit here and rows in
// the table, not code for a single control.
void RefractParamsDlgProc::UpdateRollout(IParamMap2* map, TimeValue t, BOOL init) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!hRollout || !pb) return;
    const int source = pb->GetInt(refraction_source, t);
    const int glossOn = pb->GetInt(refr_gloss_on, t);
    const int adaptive = pb->GetInt(refr_gloss_adapt_on, t);
    const int absorptionOn = pb->GetInt(refr_absorption_on, t);
    const int absorptionType = pb->GetInt(refr_absorption_type, t);
    const int disperseOn = pb->GetInt(refr_disperse_on, t);
    // Ray tracing gates glossiness, absorption and dispersion alike. With source 0, absorption on
    // and type 2, the flags absorb, channels and curve are all false, and state holds
    // kAbsorptionEnd alone.
    const bool traced = source == 1;
    const bool gloss = traced && glossOn;
    const bool absorb = absorptionOn && traced;
    const bool disperse = disperseOn && traced;
    const bool curve = absorb && absorptionType == kAbsorbCustom;
    // The three absorptivities serve the linear and exponential types, the curve the custom one.
    // So channels and curve are never both true, and both are false while absorb is.
    const bool channels = absorb && !curve;
    // The end of a linear or custom absorption is shown whatever else holds.
    const bool end = absorptionType == kAbsorbLinear || absorptionType == kAbsorbCustom;
    // For example, source 1 with glossiness on, adaptive off, absorption on with type 1 and
    // dispersion off gives kTraced, kGloss, kAbsorb and kChannels. Type 1 leaves kAbsorptionEnd
    // out.
    unsigned state = 0;
    if (traced) state |= kTraced;
    if (gloss) state |= kGloss;
    // The adaptive switch keeps its stored value while glossiness is off, so the bit needs both.
    if (gloss && adaptive) state |= kGlossAdaptive;
    if (absorb) state |= kAbsorb;
    if (channels) state |= kChannels;
    if (end) state |= kAbsorptionEnd;
    if (disperse) state |= kDisperse;
    if (curve) state |= kCurve;

    // Set-up for a newly shown rollout, done before the rules below set the state of the controls.
    // Later refreshes skip it and only apply the rules again.
    if (init) {
        LockBracketImages(FALSE);
        DressLockBracket(GetDlgItem(hRollout, IDC_REFR_LOCK), GetString(IDS_ABSORPTIVITY_LOCK));
        FillLists(pb, t);
    }
    UpdateExcludeList(traced);
    // The lists bound to parameters follow them through the map, which would otherwise enable
    // them again whenever it shows the block's values.
    static const EnableRule kRules[] = {
        {kWindow, IDC_REFR_GLOSS_GROUP, kTraced},
        {kMapParam, refr_gloss_on, kTraced},
        {kMapParam, refr_gloss_type, kGloss},
        {kWindow, IDC_REFR_GLOSSINESS_LABEL, kGloss},
        {kWindow, IDC_REFR_FOCUS_LABEL, kGloss},
        {kWindow, IDC_REFR_SAMPLES_LABEL, kGloss},
        {kWindow, IDC_REFR_ADAPT_GROUP, kGloss},
        {kWindow, IDC_REFR_MAX_ERROR_LABEL, kGlossAdaptive},
        {kMapParam, refr_glossiness, kGloss},
        {kMapParam, refr_gloss_sample_rate, kGloss},
        {kMapParam, refr_focus_map_on, kGloss},
        {kMapParam, refr_focus_map_amt, kGloss},
        {kMapParam, refr_focus_map, kGloss},
        {kMapParam, refr_gloss_adapt_on, kGloss},
        {kMapParam, refr_gloss_max_error, kGlossAdaptive},
        {kWindow, IDC_REFR_ABSORPTION_GROUP, kTraced},
        {kMapParam, refr_absorption_on, kTraced},
        {kWindow, IDC_REFR_COLOR_LABEL, kAbsorb},
        {kWindow, IDC_REFR_TYPE_LABEL, kAbsorb},
        {kMapParam, refr_absorption_type, kAbsorb},
        {kWindow, IDC_REFR_RED_LABEL, kChannels},
        {kWindow, IDC_REFR_GREEN_LABEL, kChannels},
        {kWindow, IDC_REFR_BLUE_LABEL, kChannels},
        {kWindow, IDC_REFR_START_LABEL, kAbsorb},
        {kMapParam, refr_absorptivity_red, kChannels},
        {kMapParam, refr_absorptivity_green, kChannels},
        {kMapParam, refr_absorptivity_blue, kChannels},
        {kMapParam, refr_absorptivity_lock, kChannels},
        {kMapParam, refr_absorption_start, kAbsorb},
        {kMapParam, refr_absorption_end, kAbsorptionEnd},
        {kWindow, IDC_REFR_END_LABEL, kAbsorptionEnd},
        {kMapParam, refr_absorption_color, kAbsorb},
        {kMapParam, refr_absorption_map_amt, kAbsorb},
        {kMapParam, refr_absorption_map, kAbsorb},
        {kMapParam, refr_absorption_map_on, kAbsorb},
        {kWindow, IDC_REFR_DISPERSION_GROUP, kTraced},
        {kMapParam, refr_disperse_on, kTraced},
        {kWindow, IDC_REFR_VARIANCE_LABEL, kDisperse},
        {kWindow, IDC_REFR_STEPS_LABEL, kDisperse},
        {kWindow, IDC_REFR_SPECTRA_LABEL, kDisperse},
        {kMapParam, refr_spectral_type, kDisperse},
        {kMapParam, refr_disperse_variance, kDisperse},
        {kMapParam, refr_spectral_steps, kDisperse},
        {kCustButton, IDC_REFR_FOCUS_MAP, kGloss},
        {kCustButton, IDC_REFR_ABSORPTION_MAP, kAbsorb},
    };
    // Each row names a target and the bit it depends on; the maximum error, for one, needs
    // kGlossAdaptive. The table is constant and shared by all calls, so only state differs between
    // them, and std::size keeps the count right when rows are added.
    ApplyRules(map, kRules, int(std::size(kRules)), state);
    // The two flags differ when the type is custom but absorption is not in effect: type 2 with
    // source 0 passes true and false.
    ShowCurveControls(absorptionType == kAbsorbCustom, curve, t);
    UpdateMapButtons(hRollout);
}
