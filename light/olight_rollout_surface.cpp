// "Affect Surfaces": the diffuse and specular switches under "Ambient Only", and the diffuse
// transition with its preview: the transition curve while it is used, else the transition that
// contrast and soft edge make.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"
#include "support/ocurvectl.h"

// Greys the rollout's controls from the switches in its parameter block and paints the transition
// preview as a gradient. On a draw message the block's values are read into a
// DiffuseTransitionSettings, whose address travels through the gradient control as a long and
// comes back to DiffuseTransitionPreview. With the curve switch on, the preview is painted by the
// shared curve helper under ref_diffuse_curve instead.
static_assert(sizeof(long) >= sizeof(const DiffuseTransitionSettings*), "the preview's user value holds a pointer");

// Soft edge runs before contrast, and the order matters to the result. Both leave x = 1 at 1,
// contrast because b = 1 - a. With k = 0.5 and x = 0.5 soft edge gives 0.5 * 0.25 * 1.5 + 0.25 =
// 0.4375, which contrast then takes as its x.
float DiffuseTransitionPreview(float x, long settings) {
    const auto* s = reinterpret_cast<const DiffuseTransitionSettings*>(settings);
    if (!s || s->curveOn) return x;
    // x' = k x^2 (2 - x) + (1 - k) x
    if (s->softnessOn) x = s->k * x * x * (2.0f - x) + (1.0f - s->k) * x;
    // x' = x / (a x + b)
    if (s->contrastOn) x = x / (s->a * x + s->b);
    return x;
}

DiffuseTransitionSettings DiffuseTransitionSettings::FromBlock(IParamBlock2* pb, TimeValue t) {
    DiffuseTransitionSettings s;
    s.curveOn = pb->GetInt(sf_diffuse_curve_on, t);
    s.softnessOn = pb->GetInt(sf_diffuse_softness_on, t);
    s.contrastOn = pb->GetInt(sf_diffuse_contrast_on, t);
    s.k = pb->GetFloat(sf_diffuse_softness_level, t) * 0.01f;
    // g is what contrast returns for x = 0.5. Level 0 gives g = 0.5, a = 0, b = 1, which changes
    // nothing; level 51 gives g = 0.75, a = 0.667, b = 0.333, so 0.5 becomes 0.5 / 0.667 = 0.75.
    s.g = pb->GetFloat(sf_diffuse_contrast_level, t) / 204.0f + 0.5f;
    s.a = 2.0f - 1.0f / s.g;
    s.b = 1.0f - s.a;
    return s;
}

namespace {
const RolloutCurve kDiffuseCurve = {ref_diffuse_curve, IDC_DIFFUSE_CURVE_EDIT, IDC_DIFFUSE_CURVE_PREVIEW};
constexpr DWORD kPreviewFlags = OGRAD_MONO | OGRAD_TINT;

void PaintTransition(IParamBlock2* pb, OLight* l, TimeValue t, DRAWITEMSTRUCT& item) {
    if (!pb || pb->GetInt(sf_diffuse_curve_on, t)) {
        PaintCurvePreview(l, ref_diffuse_curve, item);
        return;
    }
    DiffuseTransitionSettings settings = DiffuseTransitionSettings::FromBlock(pb, t);
    // The gradient gets the address of a local, so Paint must run before this function returns.
    OGradCtl gradient(&DiffuseTransitionPreview, reinterpret_cast<long>(&settings));
    gradient.Paint(item, kPreviewFlags, Color(1.0f, 1.0f, 1.0f));
}
} // namespace

void DlgProc_SurfaceParams::UpdateUI(TimeValue t, IParamMap2* map, int) {
    if (!map) return;
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!RolloutLight(map) || !hWnd || !pb) return;
    BOOL ambient = pb->GetInt(sf_ambient_only_on, t);
    // Ambient masks each switch below, so the stored values survive while their controls are
    // greyed.
    BOOL diffuse = pb->GetInt(sf_affect_diffuse_on, t) && !ambient;
    BOOL curve = pb->GetInt(sf_diffuse_curve_on, t) && !ambient;
    BOOL contrast = pb->GetInt(sf_diffuse_contrast_on, t) && !ambient;
    BOOL soft = pb->GetInt(sf_diffuse_softness_on, t) && !ambient;

    map->Enable(sf_affect_diffuse_on, !ambient);
    map->Enable(sf_affect_specular_on, !ambient);
    EnableControl(hWnd, IDC_DIFFUSE_TRANSITION, diffuse);
    map->Enable(sf_diffuse_contrast_on, diffuse && !curve);
    map->Enable(sf_diffuse_softness_on, diffuse && !curve);
    map->Enable(sf_diffuse_contrast_level, diffuse && contrast && !curve);
    map->Enable(sf_diffuse_softness_level, diffuse && soft && !curve);
    // Depends on diffuse alone, so that a curve in use can still be switched off.
    map->Enable(sf_diffuse_curve_on, diffuse);
    EnableControl(hWnd, IDC_DIFFUSE_CURVE_EDIT, diffuse && curve);
}

INT_PTR DlgProc_SurfaceParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                        LPARAM lParam) {
    OLight* l = RolloutLight(map);
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_DRAWITEM:
        PaintTransition(map ? map->GetParamBlock() : nullptr, l, t, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDC_DIFFUSE_CURVE_EDIT || HIWORD(wParam) != BN_CLICKED) return FALSE;
        OpenCurveEditor(l, ref_diffuse_curve, hWnd, t);
        return TRUE;
    case WM_DESTROY:
        // Like the other curve rollouts: an editor left open would edit a light nobody shows.
        HideCurveWindow(l, ref_diffuse_curve);
        return FALSE;
    default:
        if (!IsCurveChangeMessage(msg)) return FALSE;
        RepaintCurvePreview(hWnd, kDiffuseCurve.preview);
        return TRUE;
    }
}
