// The host's core interface, reached through GetCOREInterface().
#pragma once

#include "host/classdesc.h"

class HOSTAPI Interface {
public:
    virtual ~Interface();
    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE);
    // A new instance of the class from the class directory, or nullptr for an unknown class.
    virtual void* CreateInstance(SClass_ID superID, Class_ID classID);
    virtual DllDir& GetDllDir();

private:
    TimeValue time_ = 0;
    DllDir dlls_;
};

HOSTAPI Interface* GetCOREInterface();
