// Test control: a maker with one reference that records the messages it hears.
#pragma once

#include <vector>
#include "host/ref.h"

class TestRefHolder : public ReferenceMaker {
public:
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return ref; }
    void SetReference(int, RefTargetHandle t) override { ref = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
        messages.push_back(m);
        return REF_SUCCEED;
    }
    bool Heard(RefMessage m) const {
        for (RefMessage x : messages)
            if (x == m) return true;
        return false;
    }

    RefTargetHandle ref = nullptr;
    std::vector<RefMessage> messages;
};
