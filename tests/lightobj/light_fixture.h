// What the light tests share: a fixture that makes a light with the module's own resources, and a
// parameter map stand-in that records what the light asks of an open rollout.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/iparamm2.h"
#include "host/testing/blockaccess.h"
#include "light/olight.h"

// A light made through its class descriptor, deleted again after the test; the host's time,
// light-cone constraint, system unit, record of redraws and undo stack start from their
// defaults, and so does the photon child panel's photon type.
class LightTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The light's value of a block parameter at time 0.
    int Int(OLightBlockID block, ParamID id, int tabIndex = 0) {
        return light->Block(block)->GetInt(id, 0, tabIndex);
    }
    float Float(OLightBlockID block, ParamID id) { return light->Block(block)->GetFloat(id, 0); }
    void Set(OLightBlockID block, ParamID id, int v, int tabIndex = 0) {
        light->Block(block)->SetValue(id, 0, v, tabIndex);
    }
    void Set(OLightBlockID block, ParamID id, float v) { light->Block(block)->SetValue(id, 0, v); }

    OLight* light = nullptr;
};

// Stands in for the rollout of one block: registers itself as the block's map 0 and records the
// calls the light and its procedures make.
class RecordingMap : public IParamMap2 {
public:
    explicit RecordingMap(IParamBlock2* pb) : block(pb) {
        if (block) ParamBlockTesting::SetMap(*block, this);
    }
    ~RecordingMap() {
        if (block) ParamBlockTesting::SetMap(*block, nullptr);
    }
    RecordingMap(const RecordingMap&) = delete;
    RecordingMap& operator=(const RecordingMap&) = delete;

    struct Range {
        ParamID id;
        float low, high;
    };

    IParamBlock2* GetParamBlock() override { return block; }
    void SetParamBlock(IParamBlock2* pb) override {
        if (block) ParamBlockTesting::SetMap(*block, nullptr);
        block = pb;
        if (block) ParamBlockTesting::SetMap(*block, this);
        ++rebinds;
    }
    MapID GetMapID() override { return 0; }
    HWND GetHWnd() override { return nullptr; }
    TimeValue GetTime() override { return 0; }
    void SetUserDlgProc(ParamMap2UserDlgProc* p) override { proc = p; }
    ParamMap2UserDlgProc* GetUserDlgProc() override { return proc; }
    void Invalidate() override { ++wholeInvalidations; }
    void Invalidate(ParamID id, int) override { invalidated.push_back(id); }
    void Enable(ParamID, BOOL, int) override {}
    void SetRange(ParamID id, float low, float high, int) override { ranges.push_back({id, low, high}); }
    // The last range set for id; nullptr when none was.
    const Range* RangeOf(ParamID id) const {
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }

    IParamBlock2* block;
    ParamMap2UserDlgProc* proc = nullptr;
    int wholeInvalidations = 0;
    int rebinds = 0;
    std::vector<int> invalidated;
    std::vector<Range> ranges;
};

// Each coordinate of got within tolerance of want's.
void ExpectNear(const Point3& want, const Point3& got, float tolerance = 1e-4f);

// Collects the names an object reports as its auxiliary files.
std::vector<std::string> AuxFiles(Animatable* a, DWORD flags);
