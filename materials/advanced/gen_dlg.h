// The rollouts of the reflection and refraction generators. The host's parameter map builds each
// from the generator's block and keeps the bound controls in step; the user procedures here fill
// the lists, enable, disable, show and hide controls from the settings, run the map buttons (with
// drag and drop), the include/exclude-list button, the custom curve's window and the curve's
// gradient preview, and dress the absorptivity lock. One static object of each kind serves every
// rollout of that kind: it keeps the window and the generator of the rollout that sent the last
// message. User-interface thread only.
#pragma once

#include "host/dadmgr.h"
#include "host/iparamm2.h"
#include "refract_gen.h"

// What both procedures do alike; each kind gives its controls and its generator's parts.
class GenParamsDlgProc : public ParamMap2UserDlgProc, public DADMgr {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The procedure belongs to the module, not to a map.
    void DeleteThis() override {}
    // Another generator of the kind in the rollout: refreshed from its block's map.
    void SetThing(ReferenceTarget* m) override;

    // Drags carry texture maps; only a map goes onto a button of another window.
    SClass_ID GetDragType(HWND, POINT) override { return TEXMAP_CLASS_ID; }
    BOOL IsNew(HWND, POINT, SClass_ID) override { return FALSE; }
    BOOL OkToDrop(ReferenceTarget* dropThis, HWND hfrom, HWND hto, POINT p, SClass_ID type,
                  BOOL isNew = FALSE) override;
    int SlotOwner() override { return OWNER_MTL_TEX; }
    // The map of the rollout's map button hwnd, or nullptr.
    ReferenceTarget* GetInstance(HWND hwnd, POINT p, SClass_ID type) override;
    // The map becomes the button's (its switch follows through the block), then the buttons show
    // the maps again.
    void Drop(ReferenceTarget* dropThis, HWND hwnd, POINT p, SClass_ID type, DADMgr* srcMgr = nullptr,
              BOOL bSrcClone = FALSE) override;

    // Enables, disables, shows and hides the rollout's controls from the block of map at t; with
    // init the lists are filled first. Nothing without a rollout window, a map or its block.
    virtual void UpdateRollout(IParamMap2* map, TimeValue t, BOOL init) = 0;
    // The rollout of map as the one to work on, then its refresh at t (a reset generator).
    void Refresh(IParamMap2* map, TimeValue t);
    // The map buttons take this procedure as their drag-and-drop manager.
    void InitDADMgr(HWND hWnd);
    // Each map button shows its map's full name or "(None)".
    void UpdateMapButtons(HWND hWnd);

    HWND hRollout = nullptr;  // the rollout of the last message; none once it is destroyed
    MtlBase* thing = nullptr; // its generator

    // What each kind's rollout has: written as tables in its file.
    // A map button and the generator's sub-map it stands for.
    struct MapButton {
        int id;
        int subMap;
    };
    // A list of the rollout, its parameter and its items' string ids.
    struct ListItems {
        int id;
        ParamID param;
        int count;
        int items[3];
    };
    // Which of a rollout's states a rule follows.
    enum State : unsigned {
        kTraced = 1u << 0,
        kGloss = 1u << 1,
        kGlossAdaptive = 1u << 2,
        kDecay = 1u << 3,
        kCurve = 1u << 4,
        kAbsorb = 1u << 5,
        kChannels = 1u << 6,
        kAbsorptionEnd = 1u << 7,
        kDisperse = 1u << 8,
    };
    // How a rule switches its control: through the map (a parameter id), the window, or a host
    // button.
    enum RuleKind : int { kMapParam, kWindow, kCustButton };
    struct EnableRule {
        RuleKind kind;
        int id;
        State when;
    };
    struct Controls {
        const MapButton* buttons;
        int numButtons;
        const ListItems* lists;
        int numLists;
        const int* refreshIds; // commands after which the rollout is refreshed
        int numRefreshIds;
        int listButton;
        int curveButton;
        int preview;
    };

protected:
    explicit GenParamsDlgProc(const Controls& controls) : controls(controls) {}
    ~GenParamsDlgProc() = default;

    // Takes owner as the generator when it is of the kind; otherwise keeps the one there was.
    virtual bool TakeGenerator(ReferenceMaker* owner) = 0;
    virtual OstrelMtl* Owner() = 0;
    virtual HWND EditorWindow() = 0;
    virtual OsExcludeList* ExcludeList() = 0;
    // The owner's sub-texmap index of the generator's first map.
    virtual int FirstMapIndex(OstrelMtl* owner) = 0;
    virtual ICurveCtl* Curves() = 0;
    virtual ICurveCtl* MakeCurves(TimeValue t) = 0;
    // The gradient preview's painter flags and colour.
    virtual DWORD PreviewFlags() = 0;
    virtual Color PreviewColor(IParamBlock2* pb, TimeValue t) = 0;
    virtual void Destroyed() {}
    virtual void ColorChanged(int /*id*/) {}

    // The lists emptied, filled and set to their parameters at t.
    void FillLists(IParamBlock2* pb, TimeValue t);
    // The exclude list bound to the rollout and refreshed.
    void UpdateExcludeList(BOOL traced);
    // Every rule: on when the state holds.
    void ApplyRules(IParamMap2* map, const EnableRule* rules, int count, unsigned state);
    // The curve button and the preview shown for a custom curve; the curves made at once when
    // one is in use and the generator has none.
    void ShowCurveControls(BOOL customType, BOOL inUse, TimeValue t);
    void InvalidatePreview();

    const Controls& controls;

private:
    INT_PTR Command(IParamMap2* map, TimeValue t, int id, int code);
    // The sub-map of the rollout's map button hwnd, or -1.
    int SubMapOf(HWND hwnd);
    // Asks the editor to open sub-map subMap of the generator, through its owner.
    void PostMapButton(int subMap);
};

// What a procedure knows of its generator's class G.
template <class G> class GenParamsDlgProcOf : public GenParamsDlgProc {
public:
    G* Gen() { return static_cast<G*>(thing); }

protected:
    explicit GenParamsDlgProcOf(const Controls& c) : GenParamsDlgProc(c) {}
    bool TakeGenerator(ReferenceMaker* owner) override {
        auto* gen = dynamic_cast<G*>(owner);
        if (gen) thing = gen;
        return gen != nullptr;
    }
    OstrelMtl* Owner() override { return Gen()->owner; }
    HWND EditorWindow() override { return Gen()->hwMtlEdit; }
    OsExcludeList* ExcludeList() override { return &Gen()->excludeList; }
};

class ReflectParamsDlgProc : public GenParamsDlgProcOf<ReflectGen> {
public:
    ReflectParamsDlgProc();
    void UpdateRollout(IParamMap2* map, TimeValue t, BOOL init) override;
    // The focus map's button.
    void UpdateMapButton(HWND hWnd) { UpdateMapButtons(hWnd); }

protected:
    int FirstMapIndex(OstrelMtl* owner) override;
    ICurveCtl* Curves() override { return thing ? Gen()->decayCurves : nullptr; }
    ICurveCtl* MakeCurves(TimeValue t) override { return Gen()->CreateDecayCurves(t); }
    DWORD PreviewFlags() override;
    Color PreviewColor(IParamBlock2*, TimeValue) override { return Color(1.0f, 1.0f, 1.0f); }
};

class RefractParamsDlgProc : public GenParamsDlgProcOf<RefractGen> {
public:
    RefractParamsDlgProc();
    void UpdateRollout(IParamMap2* map, TimeValue t, BOOL init) override;

protected:
    int FirstMapIndex(OstrelMtl* owner) override;
    ICurveCtl* Curves() override { return thing ? Gen()->absorptionCurves : nullptr; }
    ICurveCtl* MakeCurves(TimeValue t) override { return Gen()->CreateAbsorptionCurves(t); }
    DWORD PreviewFlags() override;
    Color PreviewColor(IParamBlock2* pb, TimeValue t) override;
    // The lock's images go back.
    void Destroyed() override;
    // The absorption colour shows in the preview.
    void ColorChanged(int id) override;
};

// The procedures the generators' blocks name.
extern ReflectParamsDlgProc reflectParamsDlgProc;
extern RefractParamsDlgProc refractParamsDlgProc;
