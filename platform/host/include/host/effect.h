// Render effects: objects in the host's effects list that work on the rendered image.
#pragma once

#include "host/ref.h"
#include "host/rollup.h"

class Bitmap;
class CheckAbortCallback;
class RenderGlobalContext;

constexpr SClass_ID RENDER_EFFECT_CLASS_ID = 0x1090;

// What the host's render-effects dialog offers the effect it shows: the dialog's time and the
// pages of its rollup window.
class IRendParams {
public:
    virtual TimeValue GetTime() = 0;
    // Adds a page and answers its dialog, which has had its WM_INITDIALOG (with param) when this
    // returns.
    virtual HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                               LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) = 0;
    virtual void DeleteRollupPage(HWND hRollup) = 0;

protected:
    ~IRendParams() = default;
};

// The rollouts that an effect hands to the render-effects dialog. The dialog keeps them while
// effects of the class are selected and frees them with DeleteThis.
class EffectParamDlg {
public:
    virtual Class_ID ClassID() = 0;
    // Shows another effect of the class in the same rollouts.
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    // The dialog's time changed.
    virtual void SetTime(TimeValue t) = 0;
    // Removes the rollouts and frees the object.
    virtual void DeleteThis() = 0;

protected:
    ~EffectParamDlg() = default;
};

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
    // The effect's rollouts in the host's render-effects dialog; nullptr when it shows none.
    virtual EffectParamDlg* CreateParamDialog(IRendParams* /*ip*/) { return nullptr; }
    // The G-buffer channels that Apply reads.
    virtual DWORD GBufferChannelsRequired(TimeValue /*t*/) { return 0; }
    // Works on the rendered image bm of time t after the frame has rendered.
    virtual void Apply(TimeValue t, Bitmap* bm, RenderGlobalContext* gc, CheckAbortCallback* checkAbort) = 0;
};
