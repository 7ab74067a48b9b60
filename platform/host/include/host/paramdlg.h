// The dialogs that materials, maps and shaders show in the material editor: ParamDlg, which the
// editor keeps while the object is edited, and IAutoMParamDlg, the one a class descriptor builds
// from the automatic rollouts of the class's parameter blocks.
#pragma once

#include "host/hostapi.h"

class ParamDlg {
public:
    // The editor's time moved; the dialog shows the values at t.
    virtual void SetTime(TimeValue t) = 0;
    // Reads every value of the edited object into the controls again.
    virtual void ReloadDialog() = 0;
    // The editor is done with the dialog.
    virtual void DeleteThis() = 0;

protected:
    ~ParamDlg() = default;
};

class IAutoMParamDlg : public ParamDlg {
protected:
    ~IAutoMParamDlg() = default;
};
