// IObjParam: the host's interface as the command panel hands it to the object it edits
// (BaseObject::BeginEditParams and EndEditParams). It is the core interface itself; objects use it
// to add their rollouts and to reach the host while they are edited.
#pragma once

#include "host/interface.h"

// Flags of BeginEditParams and EndEditParams besides END_EDIT_REMOVEUI (host/iparamm2.h): the
// object is being created in the create panel, not modified.
enum : ULONG { BEGIN_EDIT_CREATE = 0x1 };

class HOSTAPI IObjParam : public Interface {
public:
    ~IObjParam() override;
    // The edit flags of the command panel's current state, as BeginEditParams receives them
    // (host/testing/cmdpanel.h sets them).
    virtual ULONG GetEditFlags();

private:
    friend HOSTAPI void SetCommandPanelEditFlags(ULONG flags);
    ULONG editFlags_ = 0;
};
