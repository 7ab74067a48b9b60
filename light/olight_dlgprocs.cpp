// The refresh chain of the light's rollout procedures, the photon child panel's block choice and
// the shadow type's rollout.
#include "olight_dlgprocs.h"

// Refreshes run from the light to its parameter block, then to the map showing that block, and end
// in UpdateUI, which does nothing in the base. SetThing picks the light that Update(t) starts
// from; the cast relies on both IDs matching, and anything else, null included, leaves no light.
void OLight_DlgProcBase::SetThing(ReferenceTarget* m) {
    light = m && m->ClassID() == OLIGHT_CLASS_ID && m->SuperClassID() == LIGHT_CLASS_ID
                ? static_cast<OLight*>(m)
                : nullptr;
}

void OLight_DlgProcBase::Update(TimeValue t, Interval&, IParamMap2* map) { UpdateUI(t, map, FALSE); }

void OLight_DlgProcBase::Update(TimeValue t) {
    if (light) UpdateLightUI(t, light, FALSE);
}

IParamBlock2* OLight_DlgProcBase::GetBlock(OLight* l) { return l ? l->GetParamBlock(block) : nullptr; }

void OLight_DlgProcBase::UpdateUI(TimeValue, IParamMap2*, int) {}

void OLight_DlgProcBase::UpdateBlockUI(TimeValue t, IParamBlock2* pb, int init) {
    IParamMap2* map = pb ? pb->GetMap(0) : nullptr;
    // A map can be switched to another block, as SetPhotonType does, and must not be refreshed on
    // behalf of the old one.
    if (map && map->GetParamBlock() == pb) UpdateUI(t, map, init);
}

void OLight_DlgProcBase::UpdateLightUI(TimeValue t, OLight* l, int init) {
    if (!l) return;
    IParamBlock2* pb = GetBlock(l);
    // A rollout that shows another light is left alone.
    if (pb && pb->GetOwner() == l) UpdateBlockUI(t, pb, init);
}

void OLight_DlgProcBase::InvalidateLightParam(OLight* l, ParamID id) {
    InvalidateBlockParam(GetBlock(l), id);
}

void OLight_DlgProcBase::InvalidateBlockParam(IParamBlock2* pb, ParamID id) {
    if (pb) InvalidateMapParam(pb->GetMap(0), id);
}

void OLight_DlgProcBase::InvalidateMapParam(IParamMap2* map, ParamID id) {
    if (!map) return;
    // Compared as 16 bits, so an ID of -1 also selects the whole map.
    if (USHORT(id) == 0xFFFF)
        map->Invalidate();
    else
        map->Invalidate(id, 0);
}

void DlgProc_PhotonParams::SetPhotonType(int type, OLight* l) {
    photonType = type;
    IParamBlock2* pb = l ? l->GetPhotonBlock(type) : nullptr;
    // Without a block for this type the panel keeps its previous one, though photonType has
    // already changed.
    if (childMap && pb) childMap->SetParamBlock(pb);
}

void DlgProc_ShadowParams::OpenShadowGenDlg(OLight* l, TimeValue t) {
    // An open rollout blocks a second, which would overwrite the only pointer CloseShadowGenDlg
    // can delete.
    if (!l || !l->editing || l->rebuilding || shadowDlg) return;
    // Area lights make their shadows themselves; their shadow type shows no rollout.
    Interval valid = FOREVER;
    if (l->IsAreaLight(t) || !l->GetCastShadowsOn(t, valid)) return;
    if (ShadowType* type = l->GetShadowGenerator()) shadowDlg = type->CreateShadowParamDlg(theEditInterface);
}

void DlgProc_ShadowParams::CloseShadowGenDlg(OLight*, TimeValue) {
    if (shadowDlg) shadowDlg->DeleteThis();
    // Cleared so that a repeated close does nothing and the next open is not refused.
    shadowDlg = nullptr;
}

// These objects outlive any one light, so state such as shadowDlg persists until reset.
DlgProc_BaseParams theBaseParamsDlgProc;
DlgProc_ComColorParams theComColorParamsDlgProc;
DlgProc_IESColorParams theIESColorParamsDlgProc;
DlgProc_AreaParams theAreaParamsDlgProc;
DlgProc_AttenParams theAttenParamsDlgProc;
DlgProc_FocusParams theFocusParamsDlgProc;
DlgProc_SurfaceParams theSurfaceParamsDlgProc;
DlgProc_IndirectParams theIndirectParamsDlgProc;
DlgProc_ComPhotonParams theComPhotonParamsDlgProc;
DlgProc_PhotonParams thePhotonParamsDlgProc;
DlgProc_ShadowParams theShadowParamsDlgProc;
DlgProc_DisplayParams theDisplayParamsDlgProc;

Interface* theEditInterface = nullptr;
