// "Skin": its rollout procedure, which adds to the base shaders' its two check buttons and the
// controls that its switches enable.
#include "resource.h"
#include "skin.h"

namespace {

// The switches a parameter's controls need on.
struct EnableRule {
    ParamID id;
    bool subdermal, deepScattering, localSettings;
};

// clang-format off
const EnableRule kEnableRules[] = {
    // id                        subdermal deep   local
    {skin_subdermal_color,       true,     false, false},
    {skin_subdermal_intensity,   true,     false, false},
    {skin_cs_blend,              true,     false, false},
    {skin_illum_samples,         true,     false, false},
    {skin_illum_radius,          true,     false, false},
    {skin_sss_depth,             false,    true,  false},
    {skin_sss_intensity,         false,    true,  false},
    {skin_sss_local_settings,    false,    true,  false},
    {skin_sss_sample_rate,       false,    true,  true},
};
// clang-format on

// The controls whose command may change what is enabled: the two check buttons and the local
// settings check box.
const int kSwitchControls[] = {IDC_SKIN_SUBDERMAL_ON, IDC_SKIN_SSS_ON, IDC_SKIN_SSS_LOCAL};
const int kCheckButtons[] = {IDC_SKIN_SUBDERMAL_ON, IDC_SKIN_SSS_ON};

bool IsSwitchControl(int id) {
    for (int c : kSwitchControls)
        if (c == id) return true;
    return false;
}

} // namespace

SkinShdDlgProc* GetSkinShdDlgProc() {
    static SkinShdDlgProc proc;
    return &proc;
}

INT_PTR SkinShdDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                LPARAM lParam) {
    LibShaderDlgProc::DlgProc(t, map, hWnd, msg, wParam, lParam);
    if (!hWnd || !map) return 0;
    if (msg == WM_INITDIALOG) {
        MakeHighlightedCheckButtons(hWnd, kCheckButtons);
        EnableControls(map, t);
    } else if (msg == WM_COMMAND && IsSwitchControl(LOWORD(wParam))) {
        EnableControls(map, t);
    }
    return 0;
}

void SkinShdDlgProc::Update(TimeValue t) {
    LibShaderDlgProc::Update(t);
    if (pmap) EnableControls(pmap, t);
}

void SkinShdDlgProc::EnableControls(IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map->GetParamBlock();
    if (!pb) return;
    const bool subdermal = pb->GetInt(skin_subdermal_on, t) != 0;
    const bool deep = pb->GetInt(skin_sss_on, t) != 0;
    const bool local = pb->GetInt(skin_sss_local_settings, t) != 0;
    for (const EnableRule& r : kEnableRules) {
        bool on = (!r.subdermal || subdermal) && (!r.deepScattering || deep) && (!r.localSettings || local);
        map->Enable(r.id, on);
    }
}
