// The lens contract between a camera, its lens plug-in and the engine. ILensBase is the scene
// object a camera holds as its lens: it keeps the lens's own settings and, as its second base,
// answers the engine's lens interface (support/lens_shader.h). IOCam is how the engine reaches a
// camera's lens.
#pragma once

#include "host/camera.h"
#include "host/classdesc.h"
#include "host/ref.h"
#include "support/lens_shader.h"

// Super class and category of every lens plug-in class, the engine's own lenses included.
constexpr SClass_ID LENS_CLASS_ID = 0x200;
inline constexpr const char* kLensCategory = "Ostrel Lens Plugin";

class ILensBase : public ReferenceTarget, public OstrelLensShader {
public:
    ~ILensBase() override = default;
    // Both copies: the host's (a new plug-in) and the engine's (a new projection).
    using OstrelLensShader::Clone;
    using ReferenceTarget::Clone;

    // The plug-in's identity is its descriptor's.
    void GetClassName(TSTR& s) override { s = GetLensClassDesc()->ClassName(); }
    Class_ID ClassID() override { return GetLensClassDesc()->ClassID(); }
    SClass_ID SuperClassID() override { return GetLensClassDesc()->SuperClassID(); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    // Pulls the plug-in's settings and the camera's FOV at t into the projection, narrowing
    // valid by what it read.
    virtual void Update(TimeValue t, Interval& valid) = 0;
    // Whether the lens has a floating settings dialog, which OpenDialog opens and CloseDialog
    // closes.
    virtual BOOL HasDialog() { return FALSE; }
    virtual void OpenDialog() {}
    virtual void CloseDialog() {}
    virtual ClassDesc* GetLensClassDesc() = 0;
    // TRUE when a camera with this lens becomes orthographic.
    virtual BOOL IsOrthographic() { return FALSE; }
    // The camera that owns the lens (nullptr: none).
    virtual void SetCamera(GenCamera* camera) = 0;
};

class IOCam {
public:
    // The camera's lens plug-in, or nullptr when it has none.
    virtual ILensBase* GetLens() = 0;

protected:
    ~IOCam() = default;
};
