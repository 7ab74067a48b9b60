// The edit interface: the core interface, which the host makes an IObjParam.
#include "host/objparam.h"
#include "host/testing/cmdpanel.h"

ULONG IObjParam::GetEditFlags() { return editFlags_; }

IObjParam* CommandPanelObjParam() { return static_cast<IObjParam*>(GetCOREInterface()); }

void SetCommandPanelEditFlags(ULONG flags) { CommandPanelObjParam()->editFlags_ = flags; }
