// The light's parameter accessors: one static object per class, shared by every light (the owner
// argument tells the lights apart). They all derive from OstrelAccessor_Base, whose Set keeps a
// handler from running again for a parameter it is already setting on the same light.
#pragma once

#include "host/iparamb2.h"
#include "host/tab.h"

class OstrelAccessor_Base : public PBAccessor {
public:
    ~OstrelAccessor_Base() override = default;

    void* GetInterface(ULONG) override { return nullptr; }
    void Get(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue, Interval&) override {}
    // Runs SetParam unless the accessor is disabled or, without reentrance, SetParam already runs
    // for the same parameter, entry and owner.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    BOOL KeyFrameAtTime(ReferenceMaker*, ParamID, int, TimeValue) override { return FALSE; }
    TSTR GetLocalName(ReferenceMaker*, ParamID, int) override { return TSTR(); }
    void TabChanged(tab_changes, ReferenceMaker*, ParamID, int, int) override {}
    void DeleteThis() override {}

    virtual void Disable() { disabled = 1; }
    virtual void Enable() { disabled = 0; }
    virtual BOOL IsDisabled() { return disabled != 0; }
    virtual BOOL IsEnabled() { return disabled == 0; }
    virtual BOOL SetReentrant(BOOL on) {
        reentrant = BYTE(on ? 1 : 0);
        return on;
    }
    virtual BOOL IsReentrant() { return reentrant != 0; }
    // The handler of each accessor class; the block stores v as the handler leaves it.
    virtual void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) = 0;

private:
    BYTE disabled = 0;
    BYTE reentrant = 0;
    // The Set calls in progress.
    Tab<int> ids;
    Tab<int> tabIndices;
    Tab<ReferenceMaker*> owners;
};

// Keeps an accessor switched off while it lives, and leaves it as it found it.
class AccessorOff {
public:
    explicit AccessorOff(OstrelAccessor_Base& accessor) : accessor(accessor), wasOff(accessor.IsDisabled()) {
        accessor.Disable();
    }
    ~AccessorOff() {
        if (!wasOff) accessor.Enable();
    }
    AccessorOff(const AccessorOff&) = delete;
    AccessorOff& operator=(const AccessorOff&) = delete;

private:
    OstrelAccessor_Base& accessor;
    bool wasOff;
};

// One accessor class per block that has dependent parameters (the indirect block has none). Each
// handler does nothing for an owner that is no light; writes it makes to other parameters record
// no script lines.

// Base_Params
class PBAccessor_BaseParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_BaseParams theBaseParamsAccessor;

// Common_Color_Params
class PBAccessor_ComColorParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_ComColorParams theComColorParamsAccessor;

// IES_Color_Params: parameters 0 to 6 mirror Common_Color_Params (the power in the chosen unit).
class PBAccessor_IESColorParams : public OstrelAccessor_Base {
public:
    void Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t,
             Interval& valid) override;
    BOOL KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_IESColorParams theIESColorParamsAccessor;

// Area_Light_Params
class PBAccessor_AreaParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;

    // Set while the handler moves the locked scales; the handler does nothing meanwhile.
    static BOOL updating;
};
extern PBAccessor_AreaParams theAreaParamsAccessor;

// Focus_Params
class PBAccessor_FocusParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_FocusParams theFocusParamsAccessor;

// Attenuation_Params
class PBAccessor_AttenParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_AttenParams theAttenParamsAccessor;

// Surfaces_Params
class PBAccessor_SurfaceParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_SurfaceParams theSurfaceParamsAccessor;

// Display_Params
class PBAccessor_DisplayParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_DisplayParams theDisplayParamsAccessor;

// Common_Photon_Params
class PBAccessor_ComPhotonParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_ComPhotonParams theComPhotonParamsAccessor;

// Global_Photon_Params and Caustic_Photon_Params
class PBAccessor_PhotonParams : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_PhotonParams thePhotonParamsAccessor;

// Shadow_Params
class PBAccessor_ShadowParams : public OstrelAccessor_Base {
public:
    // "Shadow plugin <entry>" for the entries of the old shadow table.
    TSTR GetLocalName(ReferenceMaker* owner, ParamID id, int tabIndex) override;
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern PBAccessor_ShadowParams theShadowParamsAccessor;
