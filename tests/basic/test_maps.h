// A texture map for the basic material's tests: clonable, saved with no data, loadable through
// the class directory (environment.cpp registers it), counting the ones alive and the rescales
// it gets, with an optional standard UV generator.
#pragma once

#include <memory>
#include <vector>
#include "host/testing/texmap.h"
#include "host/uvgen.h"
#include "host/testing/uvgen.h"

constexpr Class_ID kSlotMapClass(0x7e571001, 0x7e571002);

class SlotMap : public TestTexmap {
public:
    explicit SlotMap(bool withUVGen = false) {
        ++live;
        if (withUVGen) uvGen = std::make_unique<StdUVGen>();
    }
    ~SlotMap() override { --live; }
    Class_ID ClassID() override { return kSlotMapClass; }
    UVGen* GetTheUVGen() override { return uvGen.get(); }
    void RescaleWorldUnits(float f) override { scaled.push_back(f); }
    void Update(TimeValue, Interval& valid) override {
        ++updates;
        valid &= validity;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new SlotMap;
        copy->color = color;
        BaseClone(this, copy, remap);
        return copy;
    }

    std::unique_ptr<StdUVGen> uvGen;
    std::vector<float> scaled;
    Interval validity = FOREVER;
    int updates = 0;
    static inline int live = 0;
};
