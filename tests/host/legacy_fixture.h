// Objects for the legacy parameter-block tests: a five-parameter layout of every type and an
// owner that holds one block, names and dimensions its parameters and records what it hears.
#pragma once

#include <vector>
#include "host/control.h"
#include "host/iparamb.h"
#include "host/testing/animate.h"

// Supplies a block layout in which each enum value is the index of its entry, so the two must keep
// the same order. LegacyOwner takes its block as reference 0, logs every message before acting on
// it, and answers the name and dimension requests itself. Count then tells a test how often one
// message arrived.
enum LegacyTestParam { lp_float, lp_int, lp_color, lp_bool, lp_point, lp_count };

// clang-format off
inline const ParamBlockEntry kLegacyLayout[lp_count] = {
    {TYPE_FLOAT,  nullptr, TRUE,  10},
    {TYPE_INT,    nullptr, FALSE, 11},
    {TYPE_RGBA,   nullptr, TRUE,  12},
    {TYPE_BOOL,   nullptr, TRUE,  13},
    {TYPE_POINT3, nullptr, TRUE,  14},
};
// clang-format on

class LegacyOwner : public ReferenceTarget {
public:
    // The default argument is evaluated at each call, so every owner made without a block gets a
    // new one. ReplaceReference, unlike a plain assignment to block, makes the owner a dependent
    // that hears the block's messages.
    explicit LegacyOwner(IParamBlock* pb = CreateParameterBlock(kLegacyLayout, lp_count, 3)) {
        ReplaceReference(0, pb);
    }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // A null target, or one that is not a parameter block, leaves block null.
    void SetReference(int, RefTargetHandle t) override { block = dynamic_cast<IParamBlock*>(t); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override {
        heard.push_back(message);
        if (message == REFMSG_GET_PARAM_NAME) {
            // For this message part carries the address of a request to fill in; index 2 gets the
            // name "Param 2".
            auto* request = reinterpret_cast<ParamNameRequest*>(part);
            request->name.printf("Param %d", request->index);
            return REF_STOP;
        }
        if (message == REFMSG_GET_PARAM_DIM) {
            auto* request = reinterpret_cast<ParamDimRequest*>(part);
            // Other parameters leave dim as the caller set it.
            if (request->index == lp_color) request->dim = Color255Dimension();
            return REF_STOP;
        }
        return REF_SUCCEED;
    }
    int Count(RefMessage m) const {
        int n = 0;
        for (RefMessage x : heard)
            n += x == m;
        return n;
    }

    IParamBlock* block = nullptr;
    std::vector<RefMessage> heard;
};
