// "Photometry / Projector": the illuminant spectrum, the power with its unit and visualisation,
// the power distribution with the loading of photometric files, and the projector mirrored from
// the colour block.
#include <cstdio>
#include <cstring>
#include "host/control.h"
#include "host/custcont.h"
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "photometry_dialog.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {

// Connects the spectrum, power, distribution and projector controls to the light. UpdateUI fills
// the lists on init and then selects entries and enables controls from the light's current values;
// DlgProc turns list choices into changes on the light, each inside a hold. The distribution list
// holds only the types that the light type allows, so its positions must be translated to types
// and back. Loading a file ends in a full UpdateUI, and the tooltips ask DlgProc for their text
// when they are shown.
constexpr int kNumSpectra = 27;
constexpr int kSpectraFirstBlock = 9; // entries 0 to 8 from one string range, the rest from another
// This and kUnitLux are positions in the name tables below, IDS_PD_FILE and IDS_PU_LX, so the
// tables and the constants must change together.
constexpr int kFileDistribution = 3;
constexpr int kUnitLux = 3;
constexpr int kFileEntrySize = 2048; // the file entry's text, with its end
constexpr int kLoadIconEnabled = 5;
constexpr int kLoadIconDisabled = 6;

const int kUnitNames[] = {IDS_PU_NONE, IDS_PU_LM, IDS_PU_CD, IDS_PU_LX};
const int kDistributionNames[] = {IDS_PD_DEFAULT, IDS_PD_UNIFORM, IDS_PD_DIFFUSE, IDS_PD_FILE};

// Maps a spectrum number to its string across the two ranges: 8 gives IDS_SPECTRA_FIRST + 8, and 9
// gives IDS_SPECTRA_SECOND + 0.
int SpectrumName(int type) {
    return type < kSpectraFirstBlock ? IDS_SPECTRA_FIRST + type : IDS_SPECTRA_SECOND + type - kSpectraFirstBlock;
}

// "File [name.ext]" for the light's file, the plain entry without one.
void FileEntryText(OLight* l, char* out, size_t size) {
    const char* path = l->GetPhotometryFileName();
    if (!path || !*path) {
        snprintf(out, size, "%s", GetString(IDS_PD_FILE));
        return;
    }
    char name[_MAX_FNAME] = "", ext[_MAX_EXT] = "";
    // Drive and folder are not wanted, and _splitpath_s accepts a null buffer only together with
    // size 0. A path ending in \lamps\spot.ies becomes "File [spot.ies]".
    _splitpath_s(path, nullptr, 0, nullptr, 0, name, sizeof name, ext, sizeof ext);
    snprintf(out, size, "File [%s%s]", name, ext);
}

void FillDistributionList(HWND list, OLight* l, int lightType) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // The rule gives the type at position i for this light type, and a negative result ends the
    // list. Position and type can therefore differ.
    for (int i = 0, type; (type = OLight::DefaultDistributionTypeOf(i, lightType)) >= 0; ++i) {
        if (type >= int(std::size(kDistributionNames))) continue;
        char text[kFileEntrySize];
        // The file entry carries the name of the loaded file, so the list has to be filled again
        // after a load.
        if (type == kFileDistribution)
            FileEntryText(l, text, sizeof text);
        else
            snprintf(text, sizeof text, "%s", GetString(kDistributionNames[type]));
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void DressLoadButton(HWND hWnd) {
    ICustButton* load = GetICustButton(GetDlgItem(hWnd, IDC_LOAD_PHOTOMETRY));
    if (!load) return;
    load->SetTooltip(TRUE, GetString(IDS_LOAD_PHOTOMETRY_TIP));
    // The enabled picture serves both the released and the pressed state, and the disabled one
    // does the same for a greyed button.
    load->SetImage(CurrentLightRolloutImages().icons, kLoadIconEnabled, kLoadIconEnabled, kLoadIconDisabled,
                   kLoadIconDisabled, 16, 16);
    ReleaseICustButton(load);
}

// The text the tooltip shows for the distribution list.
char theTipText[kFileEntrySize];

} // namespace

void DlgProc_IESColorParams::Update(TimeValue t, Interval& valid, IParamMap2* map) {
    if (OLight* l = RolloutLight(map)) {
        // The values read here are dropped. The calls are made for the caller's valid interval,
        // which UpdateUI does not touch because it works with an interval of its own.
        l->GetMultiplier(t, valid);
        l->GetProjectorAreaAmt(t, valid);
        if (IParamBlock2* colour = l->GetParamBlock(blk_common_color)) {
            Point3 c;
            colour->GetValue(cc_color, t, c, valid);
        }
    }
    UpdateUI(t, map, FALSE);
}

void DlgProc_IESColorParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    if (!l || !hWnd) return;
    Interval valid = FOREVER;
    // The projection and distribution lists depend on the light type, and they are filled only
    // when init is set.
    int lightType = l->GetLightType(t);
    if (init) {
        DressLoadButton(hWnd);
        FillProjectionList(hWnd, lightType);
        HWND spectra = GetDlgItem(hWnd, IDC_SPECTRA_TYPE);
        SendMessageA(spectra, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < kNumSpectra; ++i)
            SendMessageA(spectra, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetString(SpectrumName(i))));
        FillDropList(GetDlgItem(hWnd, IDC_POWER_UNIT), kUnitNames, int(std::size(kUnitNames)));
        FillDistributionList(GetDlgItem(hWnd, IDC_POWER_DISTRI), l, lightType);
    }
    int unit = l->GetPowerUnit(t, valid);
    int distribution = l->GetPowerDistriType(t, valid);
    SendDlgItemMessageA(hWnd, IDC_POWER_UNIT, CB_SETCURSEL, WPARAM(unit), 0);
    // The unit above is its own list position, but a distribution type is not: RuleListPosition
    // looks up where the type stands in the list for this light type.
    SendDlgItemMessageA(hWnd, IDC_POWER_DISTRI, CB_SETCURSEL,
                        WPARAM(RuleListPosition(&OLight::DefaultDistributionTypeOf, lightType, distribution)), 0);

    if (ICustButton* load = GetICustButton(GetDlgItem(hWnd, IDC_LOAD_PHOTOMETRY))) {
        load->Enable(distribution == kFileDistribution);
        ReleaseICustButton(load);
    }
    // Lux is light received at a distance, so the distance stays editable for that unit even when
    // the visualisation is off.
    map->Enable(ies_power_vis_distance, l->GetPowerVisOn(t, valid) || unit == kUnitLux);

    ShowProjectionList(hWnd, l, t);
    BOOL possible = AreaFactorPossible(l, t);
    map->Enable(ies_projector_area_on, possible);
    // The amount needs both the possibility and the switch, while the switch itself needs only the
    // possibility.
    map->Enable(ies_projector_area_amt, possible && l->GetProjectorAreaOn(t, valid));

    int spectrum = l->GetSpectraType(t, valid);
    SendDlgItemMessageA(hWnd, IDC_SPECTRA_TYPE, CB_SETCURSEL, WPARAM(spectrum), 0);
    // Only the daylight series and the black body take a temperature.
    BOOL temperature = spectrum == 3 || spectrum == 8;
    map->Enable(ies_spectra_temperature, temperature);
    EnableControl(hWnd, IDC_SPECTRA_TEMP_LABEL, temperature);
}

void DlgProc_IESColorParams::CreateTooltips(HWND hWnd) {
    // The dialog owns this window, so Windows destroys it together with the dialog. That is why
    // DlgProc only clears the pointer on WM_DESTROY.
    tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, hWnd, nullptr, hInstance, nullptr);
    if (!tooltip) return;
    for (int id : {IDC_SPECTRA_TYPE, IDC_POWER_DISTRI}) {
        TOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        // The tooltip watches the lists' mouse messages itself; RelayMouseMessage serves other callers.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hWnd;
        // With TTF_IDISHWND the id is the list's window handle. WM_NOTIFY compares against that
        // handle to find out which list is asking.
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hWnd, id));
        // The text is not stored in the tooltip but requested from the dialog with
        // TTN_GETDISPINFO, so it follows the light's current settings.
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void DlgProc_IESColorParams::RelayMouseMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!tooltip) return;
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // TTM_RELAYEVENT expects a whole MSG; the time and the screen point are left at zero.
        MSG m = {hWnd, msg, wParam, lParam, 0, {}};
        SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        break;
    }
    default:
        break;
    }
}

// Lets the user pick a file, loads it into the light, applies the dialog's options and rebuilds
// the rollout. A cancelled dialog returns before anything on the light changes. A failed load
// shows a message and then carries on with the options and the refresh.
void DlgProc_IESColorParams::LoadFile(IParamMap2* map, HWND hWnd, TimeValue t) {
    OLight* l = RolloutLight(map);
    if (!l) return;
    CStr path;
    PhotometryFileOptions& options = thePhotometryFileOptions;
    // A file source, when one is set, is passed on to the picker; otherwise the shorter call is
    // used.
    BOOL picked = fileSource ? PickPhotometryFile(path, &options, *fileSource) : PickPhotometryFile(path, &options);
    if (!picked) return;
    // Zero means success; any other value is the code that GetPhotometryError explains. The
    // details may be null, which the text below turns into an empty string.
    if (int err = l->LoadPhotometryFile(path)) {
        const char* details = l->GetPhotometryError(err);
        std::string text = "An error occured while loading file:\n";
        text += path.data();
        text += "\n\nError Details:\n";
        text += details ? details : "";
        MessageBoxA(hWnd, text.c_str(), "oLight: Error while loading IES file", MB_ICONSTOP | MB_OK);
    }
    // The options hold whether or not the file could be read.
    SuspendAnimate();
    if (options.setPhysicalPower) {
        l->SetMultiplier(1.0f, 0);
        // The numbers are positions in kUnitNames: 1 is lumen and 2 is candela. Both setters write
        // at time 0, not at t.
        l->SetPowerUnit(options.unitLumens ? 1 : 2, 0);
    }
    if (options.setAutoDecay) l->SetDecayMode(0, 0);
    // Balances SuspendAnimate, so no early return may be placed between the two.
    ResumeAnimate();
    // Init is TRUE so that the distribution list is filled again and its file entry shows the
    // current name.
    UpdateUI(t, map, TRUE);
}

INT_PTR DlgProc_IESColorParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                        LPARAM lParam) {
    OLight* l = RolloutLight(map);
    switch (msg) {
    case WM_INITDIALOG:
    case WM_DESTROY: {
        INT_PTR answer = FALSE;
        ImageRolloutLifetime(*this, t, map, msg, answer);
        // The tooltip window goes with the rollout it belongs to.
        if (msg == WM_INITDIALOG)
            CreateTooltips(hWnd);
        else
            tooltip = nullptr;
        return answer;
    }
    case WM_NOTIFY: {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // Each WM_NOTIFY structure begins with an NMHDR, so the code can be checked first; the
        // other fields have this layout only for TTN_GETDISPINFO.
        if (info->hdr.code != TTN_GETDISPINFOA || !l) return FALSE;
        Interval valid = FOREVER;
        HWND tool = reinterpret_cast<HWND>(info->hdr.idFrom);
        if (tool == GetDlgItem(hWnd, IDC_SPECTRA_TYPE)) {
            int spectrum = l->GetSpectraType(t, valid);
            info->hinst = hInstance;
            // Given a module and a string id, the tooltip loads the text itself: spectrum 3 uses
            // IDS_SPECTRA_TIP_FIRST + 3.
            info->lpszText = MAKEINTRESOURCEA(IDS_SPECTRA_TIP_FIRST + spectrum);
        } else if (tool == GetDlgItem(hWnd, IDC_POWER_DISTRI)) {
            int distribution = l->GetPowerDistriType(t, valid);
            const char* path = l->GetPhotometryFileName();
            // A file distribution shows the full path, or a hint when no file is set. For the
            // others the mask with 3 keeps the index inside the four names.
            if (distribution == kFileDistribution)
                snprintf(theTipText, sizeof theTipText, "%s", path && *path ? path : GetString(IDS_PD_NO_FILE_TIP));
            else
                snprintf(theTipText, sizeof theTipText, "%s", GetString(kDistributionNames[distribution & 3]));
            // A null module marks lpszText as a plain pointer. The tooltip reads it after this
            // handler has returned, so the buffer must not be a local one.
            info->hinst = nullptr;
            info->lpszText = theTipText;
        }
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        bool changed = HIWORD(wParam) == CBN_SELCHANGE;
        if (id == IDC_PROJECTION_TYPE && changed && l) {
            ChangeProjectionType(GetDlgItem(hWnd, id), l, t);
        } else if (id == IDC_SPECTRA_TYPE && changed && l) {
            // The list was filled in spectrum order, so the position is the spectrum number
            // itself.
            int entry = int(SendDlgItemMessageA(hWnd, id, CB_GETCURSEL, 0, 0));
            if (entry >= 0) {
                RolloutHold hold(IDS_SPECTRA_TYPE_CHANGE);
                l->SetSpectraType(entry, t);
            }
            // A tip may be on screen while the choice changes. Setting the callback text again
            // makes the tooltip ask for the new spectrum's text.
            if (tooltip) {
                TOOLINFOA tool = {};
                tool.cbSize = sizeof tool;
                tool.hwnd = hWnd;
                tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hWnd, id));
                tool.lpszText = LPSTR_TEXTCALLBACKA;
                SendMessageA(tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
            }
        } else if (id == IDC_POWER_UNIT && changed && l) {
            int entry = int(SendDlgItemMessageA(hWnd, id, CB_GETCURSEL, 0, 0));
            if (entry >= 0) {
                RolloutHold hold(IDS_POWER_UNIT_CHANGE);
                l->SetPowerUnit(entry, t);
            }
        } else if (id == IDC_POWER_DISTRI && changed && l) {
            int entry = int(SendDlgItemMessageA(hWnd, id, CB_GETCURSEL, 0, 0));
            // Turns the list position back into a type with the same rule that filled the list.
            int type = OLight::DefaultDistributionTypeOf(entry, l->GetLightType(t));
            // The entry is -1 without a selection, and the type is negative beyond the end of the
            // rule; neither may be stored.
            if (entry >= 0 && type >= 0) {
                {
                    // The inner block ends the hold before LoadFile can open its dialog.
                    RolloutHold hold(IDS_POWER_DISTRI_CHANGE);
                    l->SetPowerDistriType(type, t);
                }
                const char* path = l->GetPhotometryFileName();
                // Choosing the file distribution without a file asks for one at once. If the user
                // cancels, the new distribution type stays set.
                if (type == kFileDistribution && !(path && *path)) LoadFile(map, hWnd, t);
            }
        } else if (id == IDC_LOAD_PHOTOMETRY) {
            LoadFile(map, hWnd, t);
        } else if (id == IDC_POWER_WIZARD) {
            MessageBoxA(hWnd, "once implemented, this button will bring extensive Light power calculation wizard dialog",
                        "Not implemented yet!", MB_OK);
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}
