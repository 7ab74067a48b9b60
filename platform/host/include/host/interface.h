// The host's core interface, reached through GetCOREInterface().
#pragma once

#include "host/classdesc.h"

class INode;

class HOSTAPI Interface {
public:
    virtual ~Interface();
    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE);
    // A new instance of the class from the class directory, or nullptr for an unknown class.
    virtual void* CreateInstance(SClass_ID superID, Class_ID classID);
    virtual DllDir& GetDllDir();
    // The scene's node tree (host/node.h).
    virtual INode* GetRootNode();
    virtual INode* GetINodeByName(const char* name);
    virtual INode* GetINodeByHandle(ULONG handle);
    // A new node with that name under the root node.
    virtual INode* CreateNode(const char* name);

private:
    TimeValue time_ = 0;
    DllDir dlls_;
};

HOSTAPI Interface* GetCOREInterface();
