// Probes of a parameter block for the tests of accessors that change other parameters: a maker
// that hears each change with the macro recorder's state, and a stand-in for an open rollout
// that notes what it is told to show again.
#pragma once

#include <vector>
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/macrorec.h"
#include "host/testing/blockaccess.h"
#include "host/testing/refholder.h"

// Hears the block's changes: which parameter changed, and whether the macro recorder was on.
class BlockProbe : public TestRefHolder {
public:
    RefResult NotifyRefChanged(Interval i, RefTargetHandle t, PartID& p, RefMessage m) override {
        if (m == REFMSG_CHANGE)
            changes.push_back({static_cast<IParamBlock2*>(ref)->LastNotifyParamID(),
                               GetCOREInterface()->GetMacroRecorder()->Enabled() != 0});
        return TestRefHolder::NotifyRefChanged(i, t, p, m);
    }
    struct Change {
        ParamID id;
        bool recording;
        bool operator==(const Change& o) const { return id == o.id && recording == o.recording; }
    };
    std::vector<Change> changes;
};

// Stands in for the open rollout of the block: notes which parameters (and table entries) it is
// told to show again.
class InvalidationMap : public IParamMap2 {
public:
    explicit InvalidationMap(IParamBlock2* pb) : block(pb) { ParamBlockTesting::SetMap(*block, this); }
    ~InvalidationMap() { ParamBlockTesting::SetMap(*block, nullptr); }
    InvalidationMap(const InvalidationMap&) = delete;
    InvalidationMap& operator=(const InvalidationMap&) = delete;
    IParamBlock2* GetParamBlock() override { return block; }
    void SetParamBlock(IParamBlock2*) override {}
    MapID GetMapID() override { return 0; }
    HWND GetHWnd() override { return nullptr; }
    TimeValue GetTime() override { return 0; }
    void SetUserDlgProc(ParamMap2UserDlgProc*) override {}
    ParamMap2UserDlgProc* GetUserDlgProc() override { return nullptr; }
    void Invalidate() override {}
    void Invalidate(ParamID id, int tabIndex) override {
        invalidated.push_back(id);
        tabs.push_back(tabIndex);
    }
    void Enable(ParamID, BOOL, int) override {}
    void SetRange(ParamID, float, float, int) override {}

    IParamBlock2* block;
    std::vector<ParamID> invalidated;
    std::vector<int> tabs;
};
