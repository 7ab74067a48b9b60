// The chrome material's rollout procedures, the refresh of the chrome rollout as tables of the
// switches that govern its controls, and the chrome block's accessor.
#include "chromemtl_dlg.h"

#include <algorithm>
#include <iterator>
#include "host/curvectl.h"
#include "host/interface.h"
#include "materials/special/glass/shared/rollout_rules.h"
#include "materials/special/glass/shared/surface.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// The decay preview's gradient flags, the engine's own.
constexpr DWORD kDecayGradientFlags = 14;

// The switches of the chrome rollout, as bits of its state.
enum ChromeState : unsigned {
    kTraced = 0x1,     // reflection_type not 0
    kLocalEnv = 0x2,   // local_environment_on
    kGloss = 0x4,      // gloss_on, traced
    kGlossAdapt = 0x8, // ... and gloss_adapt_on
    kDecay = 0x10,     // decay_on, traced
    kCurve = 0x20,     // ... and decay type 2
};

constexpr EnableRule::Kind P = EnableRule::kParam;
constexpr EnableRule::Kind C = EnableRule::kControl;
// clang-format off
const EnableRule kChromeRules[] = {
    {P, environment_color,     kLocalEnv},   {P, environment_map,      kLocalEnv},
    {P, environment_map_on,    kLocalEnv},   {P, environment_map_amt,  kLocalEnv},
    {C, IDC_GLOSS_GROUP,       kTraced},     {P, gloss_on,             kTraced},
    {P, gloss_type,            kGloss},      {C, IDC_GLOSSINESS_LABEL, kGloss},
    {C, IDC_FOCUS_MAP_LABEL,   kGloss},      {C, IDC_SAMPLE_RATE_LABEL, kGloss},
    {C, IDC_ADAPTIVE_LABEL,    kGloss},      {P, glossiness,           kGloss},
    {P, gloss_sample_rate,     kGloss},      {P, focus_map_on,         kGloss},
    {P, focus_map_amt,         kGloss},      {P, focus_map,            kGloss},
    {P, gloss_adapt_on,        kGloss},
    {P, gloss_max_error,       kGlossAdapt}, {C, IDC_MAX_ERROR_LABEL,  kGlossAdapt},
    {P, decay_type,            kDecay},      {P, decay_to_type,        kDecay},
    {P, decay_start,           kDecay},      {P, decay_end,            kDecay},
    {P, decay_color,           kDecay},      {P, decay_env_level,      kDecay},
    {C, IDC_DECAY_TYPE_LABEL,  kDecay},      {C, IDC_DECAY_START_LABEL, kDecay},
    {C, IDC_DECAY_END_LABEL,   kDecay},      {C, IDC_DECAY_FADE_LABEL, kDecay},
};
// clang-format on

// The combo boxes, each with its parameter and its entries in the order of their values.
const int kTypeEntries[] = {IDS_TYPE_ENVIRONMENT, IDS_TYPE_RAY_TRACED};
// An entry's position is its parameter value, since UpdateChromeRollout hands the stored value
// straight to SelectCombo: decay type 2 selects the third entry, the curve. A new entry belongs at
// the end, or values already saved would select other entries.
const int kGlossEntries[] = {IDS_GLOSS_PHONG, IDS_GLOSS_ANGULAR};
const int kDecayEntries[] = {IDS_DECAY_LINEAR, IDS_DECAY_CUBIC, IDS_DECAY_CURVE_TYPE};
struct ComboRow {
    int control;
    ParamID param;
    const int* entries;
    int count;
};
const ComboRow kCombos[] = {
    {IDC_REFLECTION_TYPE, reflection_type, kTypeEntries, int(std::size(kTypeEntries))},
    {IDC_GLOSS_TYPE, gloss_type, kGlossEntries, int(std::size(kGlossEntries))},
    {IDC_DECAY_TYPE, decay_type, kDecayEntries, int(std::size(kDecayEntries))},
};

// The controls whose commands refresh the rollout.
const int kRefreshCommands[] = {IDC_LOCAL_ENV_ON,   IDC_GLOSS_TYPE, IDC_GLOSS_ON,  IDC_REFLECTION_TYPE,
                                IDC_GLOSS_ADAPT_ON, IDC_DECAY_ON,   IDC_DECAY_TYPE};

ChromeParamsDlgProc theChromeParamsDlgProc;
OsShdBaseParamsDlgProc theBaseParamsDlgProc;
ChromePhongDlgProc theChromePhongDlgProc;
MapPBAccessor theMapPBAccessor;

TimeValue Now() { return GetCOREInterface()->GetTime(); }

// The material's decay curve, made on first need.
ICurveCtl* DecayCurveOf(ChromeMtl* mtl) {
    ICurveCtl* curve = mtl->DecayCurve();
    return curve ? curve : MakeCurve(*mtl, kDecayCurveRef, IDS_DECAY_CURVE);
}

bool IsRefreshCommand(int id) {
    return std::find(std::begin(kRefreshCommands), std::end(kRefreshCommands), id) !=
           std::end(kRefreshCommands);
}

} // namespace

ChromeParamsDlgProc* GetChromeParamsDlgProc() { return &theChromeParamsDlgProc; }
OsShdBaseParamsDlgProc* GetOsShdBaseParamsDlgProc() { return &theBaseParamsDlgProc; }
ChromePhongDlgProc* GetChromePhongDlgProc() { return &theChromePhongDlgProc; }
MapPBAccessor* GetMapPBAccessor() { return &theMapPBAccessor; }

// Works out the state bits from the block at t, then applies them to the combo boxes, the exclude
// list, the enable rules and the curve buttons. Without a material, window or block it leaves the
// controls as they are.
void UpdateChromeRollout(ChromeMtl* mtl, HWND hWnd, IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!mtl || !hWnd || !pb) return;
    // The curve type is kept apart from kCurve: with decay switched off and type 2 chosen,
    // customCurve is true while kCurve stays clear, and ShowCurveButtons gets both answers.
    const bool customCurve = pb->GetInt(decay_type, t) == kDecayCurve;
    // The dependent bits test the bit they hang on, so the order of these lines matters. Ray
    // traced with gloss on, adaptation off and decay on with type 2 gives 0x1 + 0x4 + 0x10 + 0x20
    // = 0x35; with the environment type only kLocalEnv can be set, whatever the other switches
    // hold.
    unsigned state = 0;
    if (pb->GetInt(reflection_type, t) != kReflectEnvironment) state |= kTraced;
    if (pb->GetInt(local_environment_on, t)) state |= kLocalEnv;
    if ((state & kTraced) && pb->GetInt(gloss_on, t)) state |= kGloss;
    if ((state & kGloss) && pb->GetInt(gloss_adapt_on, t)) state |= kGlossAdapt;
    if ((state & kTraced) && pb->GetInt(decay_on, t)) state |= kDecay;
    if ((state & kDecay) && customCurve) state |= kCurve;

    for (const ComboRow& c : kCombos)
        SelectCombo(hWnd, c.control, pb->GetInt(c.param, t));
    mtl->reflectList.InitUI(hWnd);
    mtl->reflectList.UpdateUI(state & kTraced ? 1 : 0);
    ApplyEnableRules(hWnd, map, kChromeRules, int(std::size(kChromeRules)), state);
    ShowCurveButtons(hWnd, IDC_DECAY_CURVE_BUTTON, IDC_DECAY_GRADIENT, customCurve, (state & kCurve) != 0);
    // A curve is made only when it is in effect, so opening the rollout of a material with another
    // decay type does not give it one.
    if (state & kCurve) DecayCurveOf(mtl);
    // The preview shows the curve as it is now, one made just above included.
    InvalidatePreview(hWnd, IDC_DECAY_GRADIENT);
}

void RefreshChromeRollout(ChromeMtl* mtl, TimeValue t) {
    ChromeParamsDlgProc& proc = theChromeParamsDlgProc;
    // The one procedure object may have no open rollout or may show another chrome material; then
    // nothing is refreshed here.
    if (mtl && proc.mtl == mtl && proc.rollout && IsWindow(proc.rollout))
        UpdateChromeRollout(mtl, proc.rollout, proc.pmap, t);
}

INT_PTR ChromeParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                     LPARAM lParam) {
    // Window and map are noted on every message, because SetThing and Update are called without
    // them and need them to reach the controls.
    rollout = hWnd;
    pmap = map;
    switch (msg) {
    case WM_INITDIALOG:
        // The entries must be in before the refresh, which selects among them. If the material is
        // not set yet, SetThing does the refresh once it arrives.
        for (const ComboRow& c : kCombos)
            FillCombo(hWnd, c.control, c.entries, c.count);
        if (mtl) UpdateChromeRollout(mtl, hWnd, map, t);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The notification code in HIWORD(wParam) is not looked at here: any command from a listed
        // control rebuilds the whole state, as one switch can affect several groups.
        if (IsRefreshCommand(id)) {
            UpdateChromeRollout(mtl, hWnd, map, t);
            return TRUE;
        }
        if (id == IDC_EXCLUDE) {
            if (mtl) mtl->reflectList.ProcessButtonMessage(HIWORD(wParam));
            return TRUE;
        }
        if (id == IDC_DECAY_CURVE_BUTTON) {
            if (mtl) ShowCurve(DecayCurveOf(mtl), hWnd);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!dis || dis->CtlID != IDC_DECAY_GRADIENT) return FALSE;
        // Painting asks for the curve without making one, so drawing alone gives the material no
        // curve; until one exists the preview is painted from null.
        OGradCtl(mtl ? mtl->DecayCurve() : nullptr).Paint(*dis, kDecayGradientFlags, Color(1.0f, 1.0f, 1.0f));
        return TRUE;
    }
    case WM_CURVE_SELECT:
    case WM_CURVE_POINT_CHANGED:
    case WM_CURVE_TANGENT_CHANGED:
    case WM_CURVE_POINT_DELETED:
        InvalidatePreview(hWnd, IDC_DECAY_GRADIENT);
        return TRUE;
    case WM_DESTROY:
        // The handles are cleared after the message is handled, since the top of this procedure
        // has just set them again; from then on SetThing and Update find no window and skip the
        // refresh.
        if (mtl) HideCurve(mtl->DecayCurve());
        rollout = nullptr;
        pmap = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void ChromeParamsDlgProc::SetThing(ReferenceTarget* m) {
    // An object of another class, or null, gives a null material, and the refresh then returns at
    // once.
    mtl = dynamic_cast<ChromeMtl*>(m);
    if (rollout && IsWindow(rollout)) UpdateChromeRollout(mtl, rollout, pmap, Now());
}

void ChromeParamsDlgProc::Update(TimeValue t) {
    if (rollout && IsWindow(rollout)) UpdateChromeRollout(mtl, rollout, pmap, t);
}

void ChromePhongDlgProc::SetThing(ReferenceTarget*) {
    // The argument is unused: the values come from the block the parameter map holds now, so the
    // map must already point at the new material's block.
    IParamBlock2* pb = pmap ? pmap->GetParamBlock() : nullptr;
    if (!pb || !rollout || !IsWindow(rollout)) return;
    const TimeValue t = Now();
    SendDlgItemMessageA(rollout, IDC_HL_TYPE, CB_SETCURSEL, WPARAM(pb->GetInt(highlight_type, t)), 0);
    Update(t);
}

void MapPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    IParamBlock2* pb = owner ? owner->GetParamBlockByID(chrome_params) : nullptr;
    if (!pb) return;
    for (const ChromeSlot& s : kChromeSlots) {
        // Parameter ids are unique only within a block, so the slot's block is tested along with
        // its map id.
        if (s.block != chrome_params || s.map != id) continue;
        if (id == environment_map && v.r) UseAsEnvironment(dynamic_cast<Texmap*>(v.r));
        FollowMap(pb, s.on, v.r, t);
        return;
    }
    if (id == decay_start || id == decay_end) KeepStartBeforeEnd(pb, id, decay_start, decay_end, v.f, t);
}
