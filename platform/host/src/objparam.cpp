// The edit flags of the command panel's current state.
#include "host/objparam.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/dialogs.h"

ULONG IObjParam::GetEditFlags() { return editFlags_; }

void SetCommandPanelEditFlags(ULONG flags) { CommandPanelInterface()->editFlags_ = flags; }
