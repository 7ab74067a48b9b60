// Drag and drop between the host's custom buttons. A button with a DADMgr can be dragged onto
// another such button: the source's manager names what is dragged, the target's manager accepts
// or refuses it and takes it.
#pragma once

#include "host/hostapi.h"

class ReferenceTarget;

// SlotOwner of a slot that belongs to a material or a map.
enum : int { OWNER_MTL_TEX = 2 };

class DADMgr {
public:
    virtual void* GetInterface(ULONG /*id*/) { return nullptr; }
    // The super class of what a drag from this window would carry; 0 when nothing can be dragged.
    virtual SClass_ID GetDragType(HWND /*hwnd*/, POINT /*p*/) { return 0; }
    // True when the dragged object is made for the drag rather than taken from a slot.
    virtual BOOL IsNew(HWND /*hwnd*/, POINT /*p*/, SClass_ID /*type*/) { return FALSE; }
    virtual BOOL OkToDrop(ReferenceTarget* /*dropThis*/, HWND /*hfrom*/, HWND /*hto*/, POINT /*p*/,
                          SClass_ID /*type*/, BOOL /*isNew*/ = FALSE) {
        return FALSE;
    }
    // The cursor shown over a target that accepts; nullptr keeps the host's arrow.
    virtual HCURSOR DropCursor(ReferenceTarget* /*dropThis*/, HWND /*hfrom*/, HWND /*hto*/, POINT /*p*/,
                               SClass_ID /*type*/, BOOL /*isNew*/ = FALSE) {
        return nullptr;
    }
    virtual int SlotOwner() { return OWNER_MTL_TEX; }
    // What sits in the slot under the window; nullptr when there is nothing to drag.
    virtual ReferenceTarget* GetInstance(HWND /*hwnd*/, POINT /*p*/, SClass_ID /*type*/) { return nullptr; }
    virtual void Drop(ReferenceTarget* /*dropThis*/, HWND /*hwnd*/, POINT /*p*/, SClass_ID /*type*/,
                      DADMgr* /*srcMgr*/ = nullptr, BOOL /*bSrcClone*/ = FALSE) {}

protected:
    ~DADMgr() = default;
};
