// The toon material's paint and ink rollout procedures and their refreshes: which controls each
// rollout enables, as tables of the states that govern them.
#include "ostreltoon_dlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include "host/custcont.h"
#include "materials/basic/shared/lock_buttons.h"
#include "ostreltoon.h"
#include "resource.h"

namespace {

// What enables a control of the paint rollout.
enum PaintRule : int {
    kPassThrough,  // paint type 1
    kGooch,        // paint type 2
    kPainting,     // paint type 2 or 3
    kUnlocked,     // painting with the paint lock off
    kLocked,       // painting with the paint lock on
    kMultilevel,   // paint type 3
    kSpecular,     // painting with "Specular Color On"
    kGoochShadows, // paint type 2 with "Receive Shadows"
    kNumPaintRules,
};

// What enables a control of the ink rollout.
enum InkRule : int {
    kInkOn,     // "Ink On" checked
    kInkActive, // ... and one of the four ink kinds checked
    kInkWidth,  // ... and the width map on and set
    kNumInkRules,
};

// A parameter's controls (through the map) or a control of the template that no parameter owns.
struct EnableRow {
    int rule;
    bool param;
    int id;
};

// clang-format off
const EnableRow kPaintRows[] = {
    {kPassThrough,  true,  otoon_mtl},
    {kGooch,        true,  otoon_gooch_b},                 {kGooch,      true,  otoon_gooch_y},
    {kGooch,        false, IDC_GOOCH_B_LABEL},             {kGooch,      false, IDC_GOOCH_Y_LABEL},
    {kPainting,     true,  otoon_paint_lock_on},           {kPainting,   true,  otoon_paint_lit_color},
    {kPainting,     true,  otoon_paint_lit_color_map},     {kPainting,   true,  otoon_paint_lit_color_mapamt},
    {kPainting,     true,  otoon_paint_lit_color_mapon},   {kPainting,   false, IDC_LIT_LABEL},
    {kUnlocked,     true,  otoon_paint_shad_color},        {kUnlocked,   true,  otoon_paint_shad_color_map},
    {kUnlocked,     true,  otoon_paint_shad_color_mapamt}, {kUnlocked,   true,  otoon_paint_shad_color_mapon},
    {kUnlocked,     false, IDC_SHADE_LABEL},
    {kLocked,       true,  otoon_paint_shade_amt},
    {kMultilevel,   true,  otoon_paint_levels},            {kMultilevel, false, IDC_LEVELS_LABEL},
    {kPainting,     true,  otoon_paint_spec_color_on},     {kPainting,   false, IDC_SPEC_GROUP},
    {kSpecular,     true,  otoon_paint_spec_color},        {kSpecular,   true,  otoon_paint_spec_color_map},
    {kSpecular,     true,  otoon_paint_spec_color_mapamt}, {kSpecular,   true,  otoon_paint_spec_color_mapon},
    {kSpecular,     true,  otoon_paint_spec_gloss},
    {kSpecular,     false, IDC_SPEC_COLOR_LABEL},          {kSpecular,   false, IDC_GLOSS_LABEL},
    {kPainting,     true,  otoon_gooch_allow_shadow},
    {kGoochShadows, true,  otoon_gooch_blend_shadow},
};

const EnableRow kInkRows[] = {
    {kInkOn,     true,  otoon_matid_ink_on},      {kInkOn,     true,  otoon_smoothing_ink_on},
    {kInkOn,     true,  otoon_outline_ink_on},    {kInkOn,     true,  otoon_overlap_ink_on},
    {kInkOn,     false, IDC_INK_TYPES_GROUP},
    {kInkActive, true,  otoon_ink_quality},       {kInkActive, true,  otoon_ink_min_width},
    {kInkActive, true,  otoon_ink_width_map},     {kInkActive, true,  otoon_ink_width_mapon},
    {kInkActive, true,  otoon_ink_color},         {kInkActive, true,  otoon_ink_color_map},
    {kInkActive, true,  otoon_ink_color_mapamt},  {kInkActive, true,  otoon_ink_color_mapon},
    {kInkActive, true,  otoon_ink_overlap_bias},
    {kInkActive, false, IDC_INK_SAMPLING_LABEL},  {kInkActive, false, IDC_INK_WIDTH_LABEL},
    {kInkActive, false, IDC_INK_MIN_LABEL},       {kInkActive, false, IDC_INK_COLOR_LABEL},
    {kInkActive, false, IDC_INK_SAMPLES},         {kInkActive, false, IDC_INK_OVERLAP_LABEL},
    {kInkWidth,  true,  otoon_ink_max_width},     {kInkWidth,  false, IDC_INK_MAX_LABEL},
};
// clang-format on

// The four ink kinds' check boxes, which "active" reads.
const int kInkKindBoxes[] = {IDC_MATID_INK, IDC_SMOOTHING_INK, IDC_OUTLINE_INK, IDC_OVERLAP_INK};
// The controls whose commands refresh the ink rollout: the width and colour maps, the width map's
// switch, "Ink On", and the ink kinds, on which "active" depends.
const int kInkCommands[] = {IDC_INK_WIDTH_MAP, IDC_INK_WIDTH_MAP_ON, IDC_INK_COLOR_MAP, IDC_INK_ON,
                            IDC_MATID_INK,     IDC_SMOOTHING_INK,    IDC_OUTLINE_INK,   IDC_OVERLAP_INK};
// The controls whose commands refresh the paint rollout (besides the combo box and the padlock).
const int kPaintCommands[] = {IDC_RECEIVE_SHADOWS, IDC_SPEC_ON, IDC_PAINT_MTL};

template <size_t N> bool Listed(const int (&ids)[N], int id) { return std::find(ids, ids + N, id) != ids + N; }

template <size_t N, size_t R> void Apply(IParamMap2* map, HWND rollout, const EnableRow (&rows)[N], const bool (&on)[R]) {
    for (const EnableRow& row : rows) {
        if (row.param)
            map->Enable(ParamID(row.id), on[row.rule]);
        else
            EnableWindow(GetDlgItem(rollout, row.id), on[row.rule]);
    }
}

bool Checked(HWND rollout, int id) { return IsDlgButtonChecked(rollout, id) == BST_CHECKED; }

// The lit swatch's colour times amount / 100, each channel truncated, on the shade swatch.
void ShowLockedShade(HWND rollout, float amount) {
    IColorSwatch* lit = GetIColorSwatch(GetDlgItem(rollout, IDC_LIT_COLOR));
    IColorSwatch* shade = GetIColorSwatch(GetDlgItem(rollout, IDC_SHADE_COLOR));
    if (lit && shade) {
        const COLORREF c = lit->GetColor();
        auto scaled = [&](BYTE channel) { return BYTE(int(float(channel) * amount / 100.0f)); };
        shade->SetColor(RGB(scaled(GetRValue(c)), scaled(GetGValue(c)), scaled(GetBValue(c))), FALSE);
    }
    ReleaseIColorSwatch(lit);
    ReleaseIColorSwatch(shade);
}

} // namespace

PaintDlgProc thePaintDlgProc;
InkDlgProc theInkDlgProc;

void ToonRolloutProc::Remember(IParamMap2* m, HWND hWnd, UINT msg) {
    const bool going = msg == WM_DESTROY || msg == WM_NCDESTROY;
    map = going ? nullptr : m;
    hwnd = going ? nullptr : hWnd;
}

PaintDlgProc::PaintDlgProc() : ToonRolloutProc(UpdatePaintRollout) {}

InkDlgProc::InkDlgProc() : ToonRolloutProc(UpdateInkRollout) {}

int InkSampleCount(int quality) {
    int n = 0;
    for (int i = -quality; i <= quality; ++i)
        for (int j = -quality; j <= quality; ++j)
            if (i * i + j * j <= quality * quality) ++n;
    return n;
}

void UpdatePaintRollout(IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    HWND rollout = map ? map->GetHWnd() : nullptr;
    if (!pb || !rollout) return;
    const int type = pb->GetInt(otoon_paint_type, t);
    const bool lock = pb->GetInt(otoon_paint_lock_on, t) != 0;

    HWND combo = GetDlgItem(rollout, IDC_PAINT_TYPE);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int k = 0; k < kNumPaintTypes; ++k)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetPaintTypeName(k).data()));
    SendMessageA(combo, CB_SETCURSEL, type >= 0 && type < kNumPaintTypes ? WPARAM(type) : WPARAM(-1), 0);

    bool on[kNumPaintRules] = {};
    const bool painting = type == kPaintGooch || type == kPaintMultilevel;
    on[kPassThrough] = type == kPaintPassThrough;
    on[kGooch] = type == kPaintGooch;
    on[kPainting] = painting;
    on[kUnlocked] = painting && !lock;
    on[kLocked] = painting && lock;
    on[kMultilevel] = type == kPaintMultilevel;
    on[kSpecular] = painting && pb->GetInt(otoon_paint_spec_color_on, t);
    on[kGoochShadows] = type == kPaintGooch && pb->GetInt(otoon_gooch_allow_shadow, t);
    Apply(map, rollout, kPaintRows, on);

    InitLockButton(rollout, IDC_PAINT_LOCK, lock);
    // The lock is read from the block: the cache may not have seen a lock switched a moment ago.
    if (lock) ShowLockedShade(rollout, std::clamp(pb->GetFloat(otoon_paint_shade_amt, t), 0.0f, 100.0f));
}

void UpdateInkRollout(IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    HWND rollout = map ? map->GetHWnd() : nullptr;
    if (!pb || !rollout) return;
    bool on[kNumInkRules] = {};
    on[kInkOn] = Checked(rollout, IDC_INK_ON);
    on[kInkActive] = on[kInkOn] && std::any_of(std::begin(kInkKindBoxes), std::end(kInkKindBoxes),
                                               [&](int id) { return Checked(rollout, id); });
    on[kInkWidth] = on[kInkActive] && Checked(rollout, IDC_INK_WIDTH_MAP_ON) &&
                    pb->GetReferenceTarget(otoon_ink_width_map, t) != nullptr;
    Apply(map, rollout, kInkRows, on);

    char text[32];
    snprintf(text, sizeof text, "%d samples", InkSampleCount(pb->GetInt(otoon_ink_quality, t)));
    SetDlgItemTextA(rollout, IDC_INK_SAMPLES, text);
}

INT_PTR PaintDlgProc::DlgProc(TimeValue t, IParamMap2* m, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    Remember(m, hWnd, msg);
    IParamBlock2* pb = m ? m->GetParamBlock() : nullptr;
    switch (msg) {
    case WM_INITDIALOG:
        UpdatePaintRollout(m, t);
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDC_PAINT_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT sel = SendMessageA(GetDlgItem(hWnd, IDC_PAINT_TYPE), CB_GETCURSEL, 0, 0);
            if (pb && sel >= 0 && sel != pb->GetInt(otoon_paint_type, t)) pb->SetValue(otoon_paint_type, t, int(sel));
            UpdatePaintRollout(m, t);
        } else if (id == IDC_PAINT_LOCK) {
            if (pb) {
                pb->SetValue(otoon_paint_lock_on, t, IsLockButtonOn(IDC_PAINT_LOCK, hWnd) ? 1 : 0);
                const Color lit = pb->GetColor(otoon_paint_lit_color, t);
                pb->SetValue(otoon_paint_shad_color, t, lit * (pb->GetFloat(otoon_paint_shade_amt, t) / 100.0f));
            }
            UpdatePaintRollout(m, t);
        } else if (Listed(kPaintCommands, id)) {
            UpdatePaintRollout(m, t);
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

INT_PTR InkDlgProc::DlgProc(TimeValue t, IParamMap2* m, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    Remember(m, hWnd, msg);
    switch (msg) {
    case WM_INITDIALOG:
        UpdateInkRollout(m, t);
        break;
    case WM_COMMAND:
        if (Listed(kInkCommands, LOWORD(wParam))) UpdateInkRollout(m, t);
        break;
    case CC_SPINNER_CHANGE:
        if (LOWORD(wParam) == IDC_INK_QUALITY_SPIN) UpdateInkRollout(m, t);
        break;
    default:
        break;
    }
    return FALSE;
}
