// The interface that the host hands to an object's edit entry points (BeginEditParams and
// EndEditParams) and that the engine's About rollout takes: the core interface with what the
// command panel knows about the edit under way.
#pragma once

#include "host/interface.h"

// Edit flags of BeginEditParams: the object is being created (without it, it is modified).
enum : ULONG { BEGIN_EDIT_CREATE = 0x1 };

class HOSTAPI IObjParam : public Interface {
public:
    // The edit flags of the command panel's current state, as BeginEditParams receives them
    // (host/testing/cmdpanel.h sets them).
    virtual ULONG GetEditFlags();

private:
    friend HOSTAPI void SetCommandPanelEditFlags(ULONG flags);
    ULONG editFlags_ = 0;
};
