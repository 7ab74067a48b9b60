// A small class for the parameter-map tests: an owner with one automatic-rollout block of every
// control kind (template IDD_PMAP of this folder) and one plain block for a child panel, an
// accessor that logs, a user procedure that records what it is told, and a fixture that shows
// the owner in a material editor.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/custcont.h"
#include "host/hold.h"
#include "host/iparamm2.h"
#include "host/testing/msgbox.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "resource.h"

// Parameter ids of block 0 ("pmap").
enum MapParam : ParamID {
    pm_float = 0,
    pm_int = 1, // the accessor rounds odd values down to even
    pm_pcnt = 2,
    pm_fixed = 3, // read-only
    pm_on = 4,    // enables the controls of pm_float and pm_color
    pm_lock = 5,
    pm_color = 6,
    pm_mode = 7,   // list with its items in the descriptor
    pm_filled = 8, // list that the user procedure fills
    pm_choice = 9, // radio buttons of values 10, 20, 30
    pm_map = 10,   // map button, sub-texmap 2
};

// Parameter ids of block 1 ("child").
enum ChildParam : ParamID { ch_on = 0 };

class MapOwner : public ReferenceTarget {
public:
    enum { kMainRef = 0, kChildRef = 1, kNumRefs = 2 };
    MapOwner();
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < kNumRefs ? refs_[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i >= 0 && i < kNumRefs) refs_[i] = t;
    }
    int NumParamBlocks() override { return kNumRefs; }
    IParamBlock2* GetParamBlock(int i) override;
    // The blocks tell their user interface of every change, as the host's objects do.
    RefResult NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) override;
    IParamBlock2* Main() { return GetParamBlock(kMainRef); }
    IParamBlock2* Child() { return GetParamBlock(kChildRef); }

private:
    RefTargetHandle refs_[kNumRefs] = {};
};

// Logs every Set; rounds pm_int down to an even number.
class LogAccessor : public PBAccessor {
public:
    struct Call {
        ParamID id;
        PB2Value v;
    };
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    std::vector<Call> calls;
};

// Records what the map tells it. Fills IDD_PMAP's IDC_FILLED list at WM_INITDIALOG and notes
// which value pm_filled and pm_mode held when their lists' selection changes reached it.
class RecordingProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override { ++deleted; }
    void SetThing(ReferenceTarget* m) override { things.push_back(m); }
    void Update(TimeValue t, Interval&, IParamMap2*) override { updates.push_back(t); }
    void SetParamBlock(IParamBlock2* pb) override { blocks.push_back(pb); }
    void Clear();

    std::vector<UINT> messages;
    int inits = 0, deleted = 0;
    std::vector<ReferenceTarget*> things;
    std::vector<TimeValue> updates;
    std::vector<IParamBlock2*> blocks;
    std::vector<int> filledSeen, modeSeen;
    bool takeMapButton = false; // answer TRUE for the map button's click
};

extern ClassDesc2& mapClassDesc;
extern ParamBlockDesc2 mainDesc, childDesc;
extern LogAccessor logAccessor;
extern RecordingProc userProc;

// Typing into a custom edit, as the user does, and pressing return.
void TypeInto(HWND edit, const char* text);
// A left click in the middle of a control.
void ClickCentre(HWND control);

// The owner's rollout in a material editor, made by the class descriptor.
class MapTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    // The material-editor dialog of owner_ (closed first when open).
    void Open();
    void Close();

    HWND Item(int id) const { return GetDlgItem(map_->GetHWnd(), id); }
    // What a control shows: an edit's text; "checked" or "unchecked" for a check box or radio
    // button; a custom button's text with " in" while pressed in; a swatch's colour as RRGGBB;
    // "sel n" for a list.
    std::string State(int id) const;
    // Typing into an edit and pressing return.
    void Type(int id, const char* text) const;
    void Choose(int listId, int item) const;
    void ClickButton(int id) const;
    std::vector<LogAccessor::Call> SetsOf(ParamID id) const;

protected:
    TestMtlEditor editor_;
    MapOwner* owner_ = nullptr;
    IAutoMParamDlg* dlg_ = nullptr;
    IParamMap2* map_ = nullptr;
};
