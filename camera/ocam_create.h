// Creating cameras in the viewports: the free camera's creation procedure, and the target
// camera's creation manager, which the descriptor's BeginCreate runs as a command mode of its own.
#pragma once

#include "host/createcb.h"

class OCam;

class OCamCreateCallBack : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    OCam* camera = nullptr; // the camera being created
};

#include "host/cmdmode.h"
#include "host/ref.h"

class ClassDesc;
class INode;
class IObjParam;

// Makes target cameras: the first press makes a camera and its target at the point, a drag
// carries the target, the release completes both; a click without a drag makes a free camera.
// It refers to the camera node and the target node while it makes them, and forgets either when
// it is deleted.
class OCamCreationManager : public MouseCallBack, public ReferenceMaker {
public:
    void Begin(IObjParam* ip, ClassDesc* cd);
    void End();
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m) override;

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

    IObjParam* ip = nullptr;
    ClassDesc* cd = nullptr;
    INode* cameraNode = nullptr;
    INode* targetNode = nullptr;
    OCam* camera = nullptr;

private:
    void Place(ViewExp* vpt, IPoint2 m);
    void Complete(IPoint2 m);
    void AbortCreation();
    // Lets go of the nodes without deleting them.
    void Forget();

    IPoint2 pressed;
    bool holding = false; // the undo hold and the macro bracket are open
};

// The command mode of target-camera creation.
class OCamCreateMode : public CommandMode {
public:
    int Class() override { return CREATE_COMMAND; }
    int ID() override { return CID_USER; }
    MouseCallBack* MouseProc(int* numPoints) override;
    int KeptRollup() override { return CMDPANEL_ROLLUP_ID; }

    OCamCreationManager manager;
};

// The module's one creation mode.
OCamCreateMode* TheOCamCreateMode();
