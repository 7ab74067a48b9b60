// The accessor of the camera's block: it keeps the stored FOV, the shown FOV, the focal length
// and the film gate in step, turns target-distance writes into SetTDist, keeps the near clip and
// range distances at most the far ones, and shows the FOV's keys on the controls derived from it.
#pragma once

#include "host/iparamb2.h"

class OCam;

class OCamAccessor : public PBAccessor {
public:
    void Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t,
             Interval& valid) override;
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    BOOL KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};

extern OCamAccessor theOCamAccessor;

// Changes the camera makes to its own block: for the scope, the accessor's Set leaves every
// write alone (the caller keeps the parameters in step) and the macro recorder records none.
class CameraBlockWrites {
public:
    CameraBlockWrites();
    ~CameraBlockWrites();
    CameraBlockWrites(const CameraBlockWrites&) = delete;
    CameraBlockWrites& operator=(const CameraBlockWrites&) = delete;
    // True while any scope is open.
    static bool Open();
};

// Writes the camera's FOV at t as a change of fov_internal does: held within its limits, with
// the focal length and the shown FOV that follow, and the FOV's control shown again.
void StoreCameraFov(OCam* cam, TimeValue t, float fov);
