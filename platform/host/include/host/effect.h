// Render effects: objects in the host's effects list that work on the rendered image.
#pragma once

#include "host/ref.h"

class Bitmap;
class CheckAbortCallback;
class EffectParamDlg;
class IRendParams;
class RenderGlobalContext;

constexpr SClass_ID RENDER_EFFECT_CLASS_ID = 0x1090;

// What every entry of the host's effects lists shares.
class HOSTAPI SpecialFX : public ReferenceTarget {
public:
    ~SpecialFX() override;
    // The name the list shows.
    virtual TSTR GetName() { return TSTR(); }
};

class HOSTAPI Effect : public SpecialFX {
public:
    ~Effect() override;
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    // The effect's rollout in the host's effects dialog; nullptr when it shows none.
    virtual EffectParamDlg* CreateParamDialog(IRendParams* /*ip*/) { return nullptr; }
    // The G-buffer channels that Apply reads.
    virtual DWORD GBufferChannelsRequired(TimeValue /*t*/) { return 0; }
    // Works on the rendered image bm of time t after the frame has rendered.
    virtual void Apply(TimeValue t, Bitmap* bm, RenderGlobalContext* gc, CheckAbortCallback* checkAbort) = 0;
};
