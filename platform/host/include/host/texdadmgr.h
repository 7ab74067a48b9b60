// Drag and drop of texture maps between the map buttons of one material-editor dialog: the
// manager is bound to a ParamDlg, asks it which sub-texmap a button stands for
// (FindSubTexFromHWND) and gets and sets that sub-texmap of the dialog's thing. Give one manager
// to every map button of the dialog (ICustButton::SetDADMgr).
#pragma once

#include "host/dadmgr.h"
#include "host/mtl.h"

class HOSTAPI TexDADMgr : public DADMgr {
public:
    explicit TexDADMgr(ParamDlg* dlg = nullptr) : dlg(dlg) {}
    void Init(ParamDlg* d) { dlg = d; }

    // Texture maps (TEXMAP_CLASS_ID) from a button whose slot holds one; 0 otherwise.
    SClass_ID GetDragType(HWND hwnd, POINT p) override;
    // A texture map onto another button of a slot, never onto the button it came from, nor
    // the dialog's thing into its own slot.
    BOOL OkToDrop(ReferenceTarget* dropThis, HWND hfrom, HWND hto, POINT p, SClass_ID type,
                  BOOL isNew = FALSE) override;
    int SlotOwner() override { return OWNER_MTL_TEX; }
    // The map in the button's slot, or nullptr.
    ReferenceTarget* GetInstance(HWND hwnd, POINT p, SClass_ID type) override;
    // Puts the map into the button's slot.
    void Drop(ReferenceTarget* dropThis, HWND hwnd, POINT p, SClass_ID type, DADMgr* srcMgr = nullptr,
              BOOL bSrcClone = FALSE) override;

private:
    // The slots of the dialog's thing, and the slot of a button; -1 when there is none.
    ISubMap* Slots();
    int SlotOf(HWND hwnd);

    ParamDlg* dlg;
};
