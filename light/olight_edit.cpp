// Editing the light in the command panel: building, swapping and removing its rollouts.
#include "host/interface.h"
#include "host/objparam.h"
#include "olight_dlgprocs.h"
#include "resource.h"
#include "rollout_ids.h"
#include "support/module.h"
#include "support/ostrelengine.h"

namespace {

// The host interface of the current edit, as the edit entry points received it.
IObjParam* theEditObjParam = nullptr;

OLight_DlgProcBase* const kAllProcs[] = {
    &theBaseParamsDlgProc,     &theComColorParamsDlgProc,  &theIESColorParamsDlgProc,
    &theAreaParamsDlgProc,     &theAttenParamsDlgProc,     &theFocusParamsDlgProc,
    &theSurfaceParamsDlgProc,  &theIndirectParamsDlgProc,  &theComPhotonParamsDlgProc,
    &thePhotonParamsDlgProc,   &theShadowParamsDlgProc,    &theDisplayParamsDlgProc,
};

void PointProcsAt(OLight* light) {
    for (OLight_DlgProcBase* proc : kAllProcs) proc->SetThing(light);
}

// A rollout the light builds itself: kept from the previous light, it is pointed at this one.
void ShowOwnRollout(IParamMap2*& map, OLight_DlgProcBase& proc, OLight* light, OLightBlockID block,
                    int dialog, int title, IObjParam* ip) {
    IParamBlock2* pb = light->GetParamBlock(block);
    proc.SetThing(light);
    if (map) {
        // The map shows the block's values; the procedure's lists and enabling follow this light.
        map->SetParamBlock(pb);
        proc.UpdateUI(ip ? ip->GetTime() : 0, map, TRUE);
        return;
    }
    map = CreateCPParamMap2(0, pb, ip, hInstance, MAKEINTRESOURCEA(dialog), GetString(title), 0, &proc,
                            nullptr, ROLLUP_CAT_STANDARD);
}

void DestroyOwnMap(IParamMap2*& map) {
    if (map) DestroyCPParamMap2(map);
    map = nullptr;
}

void DestroyChildMap() {
    if (thePhotonParamsDlgProc.childMap) DestroyChildCPParamMap2(thePhotonParamsDlgProc.childMap);
    thePhotonParamsDlgProc.childMap = nullptr;
}

// The colour rollout, or the photometry rollout, below the general one.
void ShowColorRollout(OLight* light, BOOL photometric, IObjParam* ip) {
    if (photometric)
        ShowOwnRollout(theIESColorParamsDlgProc.map, theIESColorParamsDlgProc, light, blk_ies_color,
                       IDD_LIGHT_PHOTOMETRY, IDS_PHOTOMETRY_PROJECTOR, ip);
    else
        ShowOwnRollout(theComColorParamsDlgProc.map, theComColorParamsDlgProc, light, blk_common_color,
                       IDD_LIGHT_COLOR, IDS_COLOR_PROJECTOR, ip);
}

// The photon child panel inside "Photon Maps", at the top edge of its place holder.
void ShowPhotonChild(OLight* light, IObjParam* ip, TimeValue t) {
    Interval valid = FOREVER;
    int type = light->GetActivePhotonType(t, valid);
    IParamBlock2* pb = light->GetPhotonBlock(type);
    DlgProc_PhotonParams& proc = thePhotonParamsDlgProc;
    if (proc.childMap) {
        if (pb) proc.childMap->SetParamBlock(pb);
        return;
    }
    IParamBlock2* photonBlock = light->GetParamBlock(blk_common_photon);
    IParamMap2* parent = photonBlock ? photonBlock->GetMap(0) : nullptr;
    if (!parent || !pb) return;
    proc.childMap = CreateChildCPParamMap2(0, pb, ip, hInstance, parent, MAKEINTRESOURCEA(IDD_LIGHT_PHOTON_CHILD),
                                           "child_photon_map", &proc);
    proc.SetPhotonType(type, light);
    HWND rollout = parent->GetHWnd();
    HWND place = GetDlgItem(rollout, IDC_PHOTON_CHILD_PLACE);
    if (!proc.childMap || !place) return;
    RECT r;
    GetWindowRect(place, &r);
    MapWindowPoints(nullptr, rollout, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(proc.childMap->GetHWnd(), nullptr, 0, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Everything below the general rollout goes; the host-made rollouts with the remove-UI flag.
void RemoveRolloutsBelowGeneral(OLight* light, IObjParam* ip) {
    DestroyOwnMap(theComColorParamsDlgProc.map);
    DestroyOwnMap(theIESColorParamsDlgProc.map);
    DestroyChildMap();
    theShadowParamsDlgProc.CloseShadowGenDlg(light, 0);
    RemoveCreateAbout();
    GetOLightDesc()->EndEditParams(ip, light, END_EDIT_REMOVEUI, nullptr);
}

// The rollouts after the colour rollout: the host-made ones, the photon child panel, the shadow
// type's rollout and About, with the rollout states the user left.
void ShowRolloutsBelowColor(OLight* light, IObjParam* ip, ULONG flags, Animatable* prev, TimeValue t) {
    GetOLightDesc()->BeginEditParams(ip, light, flags, prev);
    PointProcsAt(light);
    light->rebuilding = 0;
    ShowPhotonChild(light, ip, t);
    theShadowParamsDlgProc.OpenShadowGenDlg(light, 0);
    AddCreateAbout(ip, GetOLightDesc());
    GetOLightDesc()->RestoreRolloutState();
}

} // namespace

void OLight::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    theEditObjParam = ip;
    theEditInterface = ip;
    TimeValue t = ip ? ip->GetTime() : 0;
    editing = 1;
    rebuilding = 1;

    ShowOwnRollout(theBaseParamsDlgProc.map, theBaseParamsDlgProc, this, blk_base, IDD_LIGHT_GENERAL,
                   IDS_GENERAL_OPTIONS, ip);

    Interval valid = FOREVER;
    BOOL photometric = GetPhotometricOn(t, valid);
    // Rollouts kept from a light in the other colour mode are rebuilt below the general rollout,
    // as a swap does: this light's photometric_on is never touched.
    IParamMap2* other = photometric ? theComColorParamsDlgProc.map : theIESColorParamsDlgProc.map;
    if (other) RemoveRolloutsBelowGeneral(this, ip);
    ShowColorRollout(this, photometric, ip);

    ShowRolloutsBelowColor(this, ip, flags, prev, t);
}

void OLight::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    if (flags & END_EDIT_REMOVEUI) {
        DestroyOwnMap(theBaseParamsDlgProc.map);
        DestroyOwnMap(theComColorParamsDlgProc.map);
        DestroyOwnMap(theIESColorParamsDlgProc.map);
        DestroyChildMap();
    }
    // The shadow type's rollout edits this light's shadow type: it never outlives the edit, even
    // when the other rollouts are kept for the next light.
    theShadowParamsDlgProc.CloseShadowGenDlg(this, 0);
    RemoveCreateAbout();
    GetOLightDesc()->EndEditParams(ip, this, flags, next);
    PointProcsAt(nullptr);
    theEditObjParam = nullptr;
    theEditInterface = nullptr;
    editing = 0;
}

void OLight::SwitchColorRollout(BOOL photometric, TimeValue t) {
    if (!editing || !theEditObjParam) return;
    IObjParam* ip = theEditObjParam;
    RemoveRolloutsBelowGeneral(this, ip);
    rebuilding = 1;
    ShowColorRollout(this, photometric, ip);
    // About comes back after the rebuilt rollouts, so the panel looks as a new edit leaves it.
    ShowRolloutsBelowColor(this, ip, ip->GetEditFlags(), nullptr, t);
}
