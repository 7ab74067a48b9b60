// The glass material's rollout procedures (the highlight's is shared/highlight.h) and its
// parameter accessors. One procedure object per block serves every glass material of the module;
// the refraction and reflection procedures remember the material being edited. User-interface
// thread only.
#pragma once

#include "glassmtl.h"

// Base options and surface deformation: nothing beyond the parameter map's own work.
class OsShdBaseParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
};

class MiscParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
};

// Refraction: the lists, the absorptivity lock, the include/exclude list, the absorptivity curve
// with its preview, and the enabling rules.
class RefractParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override { mtl = nullptr; }
    // Remembers the material and refreshes its open rollout at the current time.
    void SetThing(ReferenceTarget* m) override;
    // Enables, disables, shows and hides the controls from the block at t; nothing without a
    // remembered material or a block.
    void UpdateRefractionRollout(HWND hWnd, IParamMap2* map, TimeValue t);

    GlassMtl* mtl = nullptr;
};

// Reflection: the same for the reflection half with the decay curve.
class ReflectParamsDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override { mtl = nullptr; }
    void SetThing(ReferenceTarget* m) override;
    void UpdateReflectionRollout(HWND hWnd, IParamMap2* map, TimeValue t);

    GlassMtl* mtl = nullptr;
};

OsShdBaseParamsDlgProc* GetBaseParamsDlgProc();
RefractParamsDlgProc* GetRefractParamsDlgProc();
ReflectParamsDlgProc* GetReflectParamsDlgProc();
MiscParamsDlgProc* GetMiscParamsDlgProc();

// The refraction block's accessor: map switches that follow their maps (and the environment
// map's coordinates), the absorptivity lock, the spectral-step grid, start before end.
class RefrPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
// The reflection block's: its four maps' switches, decay start before end.
class ReflMapsPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
// The surface deformation block's: the bump and displacement switches.
class MiscMapsPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};

RefrPBAccessor* GetRefrPBAccessor();
ReflMapsPBAccessor* GetReflMapsPBAccessor();
MiscMapsPBAccessor* GetMiscMapsPBAccessor();

// The nearest multiple of 3 (a remainder of 1 down, 2 up) within [3, 81].
int SpectralStepsOnGrid(int steps);
