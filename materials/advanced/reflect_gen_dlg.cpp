// The reflection generator's rollout "Advanced Reflection Params" (template 1066): its lists,
// its enabling rules and its static procedure.
#include "gen_dlg.h"

#include <iterator>
#include "ostrelmtl.h"
#include "rollout_ids.h"
#include "support/ocurvectl.h"

// Shows and enables the controls of the reflection settings according to the values in the block.
// The tables below tell the shared base class which buttons, lists and commands belong to this
// rollout. UpdateRollout reads the switches, reduces them to a set of state bits and lets a table
// of rules, each naming one control and the bit it needs, do the enabling. A new control therefore
// usually needs a rule and perhaps a table entry, but no new branch.
ReflectParamsDlgProc reflectParamsDlgProc;

namespace {

const GenParamsDlgProc::MapButton kButtons[] = {{IDC_REFL_FOCUS_MAP, 0}};

// The position of a string is the parameter value it stands for: the third decay entry, custom, is
// the value 2 that UpdateRollout tests. The number before the strings has to match their count.
const GenParamsDlgProc::ListItems kLists[] = {
    {IDC_REFL_SOURCE, reflection_source, 2, {IDS_SOURCE_ENV_MAPPED, IDS_SOURCE_RAY_TRACED}},
    {IDC_REFL_GLOSS_TYPE, refl_gloss_type, 2, {IDS_GLOSS_PHONG, IDS_GLOSS_ANGULAR}},
    {IDC_REFL_DECAY_TYPE, refl_decay_type, 3, {IDS_CURVE_LINEAR, IDS_CURVE_CUBIC, IDS_CURVE_CUSTOM}},
};

// Commands after which the rollout shows the new settings: the lists and the switches.
const int kRefreshIds[] = {IDC_REFL_SOURCE,   IDC_REFL_GLOSS_ON, IDC_REFL_GLOSS_TYPE,
                           IDC_REFL_ADAPT_ON, IDC_REFL_DECAY_ON, IDC_REFL_DECAY_TYPE};

// The counts 1, 3 and 6 are written by hand and must change together with the three tables.
const GenParamsDlgProc::Controls kControls = {
    kButtons, 1, kLists, 3, kRefreshIds, 6, IDC_REFL_EXCLUDE, IDC_REFL_CURVE, IDC_REFL_PREVIEW};

// The preview shows the three curves as a framed colour gradient.
constexpr DWORD kPreviewFlags = OGRAD_TINT | OGRAD_RGB | OGRAD_FRAME;
// Stops the build if the flag constants ever combine to another value.
static_assert(kPreviewFlags == 14);

} // namespace

ReflectParamsDlgProc::ReflectParamsDlgProc() : GenParamsDlgProcOf(kControls) {}

int ReflectParamsDlgProc::FirstMapIndex(OstrelMtl* owner) { return owner->GetReflectMapBase(); }

DWORD ReflectParamsDlgProc::PreviewFlags() { return kPreviewFlags; }

void ReflectParamsDlgProc::UpdateRollout(IParamMap2* map, TimeValue t, BOOL init) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    // Updates can arrive with no rollout window or no block; there is nothing to show then.
    if (!hRollout || !pb) return;
    const int source = pb->GetInt(reflection_source, t);
    const int glossOn = pb->GetInt(refl_gloss_on, t);
    const int adaptive = pb->GetInt(refl_gloss_adapt_on, t);
    const int decayOn = pb->GetInt(refl_decay_on, t);
    const int decayType = pb->GetInt(refl_decay_type, t);
    const bool traced = source == 1;
    const bool gloss = traced && glossOn;
    const bool decay = decayOn && traced;
    const bool curve = decay && decayType == 2;
    // The bits are nested: kCurve comes only with kDecay, and kDecay and kGloss only with kTraced.
    // For a ray traced source with gloss on, adaptive off and a custom decay, the state is
    // kTraced, kGloss, kDecay and kCurve, so the glossiness is enabled and the maximum error is
    // not. With an environment mapped source the state is 0 whatever the other switches say.
    unsigned state = 0;
    if (traced) state |= kTraced;
    if (gloss) state |= kGloss;
    if (gloss && adaptive) state |= kGlossAdaptive;
    if (decay) state |= kDecay;
    if (curve) state |= kCurve;

    if (init) FillLists(pb, t);
    UpdateExcludeList(traced);
    // The gloss-type list follows its parameter through the map, which would otherwise enable it
    // again whenever it shows the block's values.
    static const EnableRule kRules[] = {
        {kMapParam, refl_gloss_on, kTraced},
        {kWindow, IDC_REFL_GLOSS_GROUP, kTraced},
        {kWindow, IDC_REFL_ADAPT_GROUP, kGloss},
        {kMapParam, refl_gloss_type, kGloss},
        {kWindow, IDC_REFL_GLOSSINESS_LABEL, kGloss},
        {kWindow, IDC_REFL_FOCUS_LABEL, kGloss},
        {kWindow, IDC_REFL_SAMPLES_LABEL, kGloss},
        {kWindow, IDC_REFL_MAX_ERROR_LABEL, kGlossAdaptive},
        {kMapParam, refl_glossiness, kGloss},
        {kMapParam, refl_gloss_sample_rate, kGloss},
        {kMapParam, refl_focus_map_on, kGloss},
        {kMapParam, refl_focus_map_amt, kGloss},
        {kMapParam, refl_focus_map, kGloss},
        {kMapParam, refl_gloss_adapt_on, kGloss},
        {kMapParam, refl_gloss_max_error, kGlossAdaptive},
        {kCustButton, IDC_REFL_FOCUS_MAP, kGloss},
        {kMapParam, refl_decay_type, kDecay},
        {kMapParam, refl_decay_start, kDecay},
        {kMapParam, refl_decay_end, kDecay},
        {kMapParam, refl_decay_env_level, kDecay},
        {kMapParam, refl_decay_to_type, kDecay},
        {kMapParam, refl_decay_color, kDecay},
        {kWindow, IDC_REFL_TYPE_LABEL, kDecay},
        {kWindow, IDC_REFL_START_LABEL, kDecay},
        {kWindow, IDC_REFL_END_LABEL, kDecay},
        {kWindow, IDC_REFL_FADE_LABEL, kDecay},
    };
    // The gloss switch asks only for kTraced; if it asked for kGloss, it could not be turned on
    // again once off.
    ApplyRules(map, kRules, int(std::size(kRules)), state);
    UpdateMapButton(hRollout);
    // The two flags differ when the custom type is chosen but decay is off or the source is not
    // ray traced: the first is then true and the second false.
    ShowCurveControls(decayType == 2, curve, t);
}
