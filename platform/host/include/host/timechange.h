// Time-change callbacks: objects that show values of the scene time (a floating dialog's
// spinners, say) register one with the core interface and hear every change of the time.
#pragma once

#include "host/hostapi.h"

class TimeChangeCallback {
public:
    // The scene time is now t.
    virtual void TimeChanged(TimeValue t) = 0;

protected:
    ~TimeChangeCallback() = default;
};
