// The guarded Set of the light's accessors, and the accessor objects.
#include "olight_accessors.h"

void OstrelAccessor_Base::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) {
    if (disabled) return;
    if (!reentrant) {
        // This very parameter is being set by its own handler for this light: let the write through
        // without running the handler again.
        for (int i = 0; i < ids.Count(); ++i)
            if (ids[i] == id && tabIndices[i] == tabIndex && owners[i] == owner) return;
    }
    int wideId = id;
    ids.Append(1, &wideId);
    tabIndices.Append(1, &tabIndex);
    owners.Append(1, &owner);
    SetParam(v, owner, id, tabIndex, t);
    ids.Delete(ids.Count() - 1, 1);
    tabIndices.Delete(tabIndices.Count() - 1, 1);
    owners.Delete(owners.Count() - 1, 1);
}

void PBAccessor_BaseParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_ComColorParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_IESColorParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_AreaParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_FocusParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_AttenParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_SurfaceParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_DisplayParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_ComPhotonParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_PhotonParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
void PBAccessor_ShadowParams::SetParam(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}

PBAccessor_BaseParams theBaseParamsAccessor;
PBAccessor_ComColorParams theComColorParamsAccessor;
PBAccessor_IESColorParams theIESColorParamsAccessor;
PBAccessor_AreaParams theAreaParamsAccessor;
PBAccessor_FocusParams theFocusParamsAccessor;
PBAccessor_AttenParams theAttenParamsAccessor;
PBAccessor_SurfaceParams theSurfaceParamsAccessor;
PBAccessor_DisplayParams theDisplayParamsAccessor;
PBAccessor_ComPhotonParams theComPhotonParamsAccessor;
PBAccessor_PhotonParams thePhotonParamsAccessor;
PBAccessor_ShadowParams theShadowParamsAccessor;
