// Texture maps dragged between the map buttons of a material-editor dialog.
#include "host/texdadmgr.h"

// Map buttons are matched to sub-map slots of the object the dialog edits: Slots finds that
// object, SlotOf turns a window into a slot index, and dragging or dropping is refused where there
// is no slot.
ISubMap* TexDADMgr::Slots() {
    ReferenceTarget* thing = dlg ? dlg->GetThing() : nullptr;
    return thing ? dynamic_cast<ISubMap*>(thing) : nullptr;
}

int TexDADMgr::SlotOf(HWND hwnd) {
    ISubMap* slots = Slots();
    if (!slots || !hwnd) return -1;
    int slot = dlg->FindSubTexFromHWND(hwnd);
    // An index outside the object's sub-maps is also answered as -1.
    return slot >= 0 && slot < slots->NumSubTexmaps() ? slot : -1;
}

SClass_ID TexDADMgr::GetDragType(HWND hwnd, POINT p) {
    return GetInstance(hwnd, p, TEXMAP_CLASS_ID) ? TEXMAP_CLASS_ID : 0;
}

ReferenceTarget* TexDADMgr::GetInstance(HWND hwnd, POINT, SClass_ID type) {
    if (type != TEXMAP_CLASS_ID) return nullptr;
    int slot = SlotOf(hwnd);
    return slot < 0 ? nullptr : Slots()->GetSubTexmap(slot);
}

BOOL TexDADMgr::OkToDrop(ReferenceTarget* dropThis, HWND hfrom, HWND hto, POINT, SClass_ID type, BOOL) {
    if (hfrom == hto || type != TEXMAP_CLASS_ID || !dynamic_cast<Texmap*>(dropThis)) return FALSE;
    if (SlotOf(hto) < 0) return FALSE;
    // The edited object may not become its own sub-map.
    return dropThis != dlg->GetThing();
}

void TexDADMgr::Drop(ReferenceTarget* dropThis, HWND hwnd, POINT, SClass_ID type, DADMgr*, BOOL) {
    auto* map = dynamic_cast<Texmap*>(dropThis);
    int slot = SlotOf(hwnd);
    // Repeats the checks, so Drop does not depend on an earlier OkToDrop.
    if (type != TEXMAP_CLASS_ID || !map || slot < 0 || dropThis == dlg->GetThing()) return;
    Slots()->SetSubTexmap(slot, map);
}
