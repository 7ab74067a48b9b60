// Cameras: CameraObject (an object that a view or a render can look through, describing itself
// by a CameraState) and GenCamera, the host's generic camera with its type, cone, horizon and
// enable switches.
//
// As with the other scene objects, every operation has a neutral default (0, FALSE, nullptr or no
// action), so that a plug-in answers what it supports and keeps the host's answer for the rest.
#pragma once

#include "host/object.h"

class Control;

constexpr SClass_ID CAMERA_CLASS_ID = 0x20;

// Which clipping plane GetClipDist and SetClipDist address.
enum : int { CAM_HITHER_CLIP = 1, CAM_YON_CLIP = 2 };
// Which environment range GetEnvRange and SetEnvRange address.
enum : int { ENV_NEAR_RANGE = 0, ENV_FAR_RANGE = 1 };

// What a camera looks like at one time, as EvalCameraState fills it.
class CameraState {
public:
    BOOL isOrtho = FALSE;
    float fov = 0.0f;   // horizontal, radians
    float tdist = 0.0f; // target distance
    BOOL horzLine = FALSE;
    int manualClip = 0;
    float hither = 0.0f, yon = 0.0f; // near and far clipping distances
    float nearRange = 0.0f, farRange = 0.0f;
};

class HOSTAPI CameraObject : public Object {
public:
    ~CameraObject() override;
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }

    // The camera at t into cs, narrowing valid; REF_FAIL when the camera gives no state.
    virtual RefResult EvalCameraState(TimeValue /*t*/, Interval& /*valid*/, CameraState* /*cs*/) {
        return REF_FAIL;
    }
    virtual void SetOrtho(BOOL /*b*/) {}
    virtual BOOL IsOrtho() { return FALSE; }
    // The horizontal field of view in radians.
    virtual void SetFOV(TimeValue /*t*/, float /*f*/) {}
    virtual float GetFOV(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetTDist(TimeValue /*t*/, float /*f*/) {}
    virtual float GetTDist(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual int GetManualClip() { return 0; }
    virtual void SetManualClip(int /*onOff*/) {}
    // which: CAM_HITHER_CLIP or CAM_YON_CLIP.
    virtual float GetClipDist(TimeValue /*t*/, int /*which*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetClipDist(TimeValue /*t*/, int /*which*/, float /*f*/) {}
    // which: ENV_NEAR_RANGE or ENV_FAR_RANGE.
    virtual void SetEnvRange(TimeValue /*t*/, int /*which*/, float /*f*/) {}
    virtual float GetEnvRange(TimeValue /*t*/, int /*which*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetEnvDisplay(BOOL /*b*/, int /*notify*/ = TRUE) {}
    virtual BOOL GetEnvDisplay() { return FALSE; }
    // The render settings' aperture width changed.
    virtual void RenderApertureChanged(TimeValue /*t*/) {}
    // The host asks the camera to measure its target distance for node at t.
    virtual void UpdateTargDistance(TimeValue /*t*/, INode* /*node*/) {}
    // Which angle the user edits the field of view as: 0 horizontal, 1 vertical, 2 diagonal.
    virtual void SetFOVType(int /*ft*/) {}
    virtual int GetFOVType() { return 0; }
};

// Camera types of GenCamera::Type.
enum : int { FREE_CAMERA = 0, TARGETED_CAMERA = 1, PARALLEL_CAMERA = 2 };

class HOSTAPI GenCamera : public CameraObject {
public:
    ~GenCamera() override;
    // A new camera of the same class, of the given type.
    virtual GenCamera* NewCamera(int /*type*/) { return nullptr; }
    virtual void SetConeState(int /*s*/) {}
    virtual int GetConeState() { return 0; }
    virtual void SetHorzLineState(int /*s*/) {}
    virtual int GetHorzLineState() { return 0; }
    // The host switches a camera on once it is complete.
    virtual void Enable(int /*enab*/) {}
    // A controller that drives the field of view; FALSE when the camera takes none.
    virtual BOOL SetFOVControl(Control* /*c*/) { return FALSE; }
    virtual Control* GetFOVControl() { return nullptr; }
    virtual int Type() { return FREE_CAMERA; }
    virtual void SetType(int /*tp*/) {}
};
