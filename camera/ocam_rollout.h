// The procedure of the camera's rollout: the camera type and lens lists, the lens settings, the
// FOV-type fly-off, the script button, and loading or resetting the body mesh. One procedure
// serves the rollout of every camera; it finds the camera through the map's block.
#pragma once

#include "host/iparamm2.h"

class OCam;

class OCamDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The module keeps the one procedure.
    void DeleteThis() override {}
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    // A rollout kept for the next camera shows that camera's settings.
    void SetParamBlock(IParamBlock2* pb) override;

    // Shows the camera's FOV type, camera type and lens, and locks what creation mode locks.
    void Refresh(IParamMap2* map);
};

extern OCamDlgProc theOCamDlgProc;

// The camera whose block the map shows, or nullptr.
OCam* RolloutCamera(IParamMap2* map);
