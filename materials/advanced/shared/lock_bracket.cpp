// The shared image list of the tall lock-bracket button.
#include "materials/advanced/shared/lock_bracket.h"

#include "host/custcont.h"
#include "host/uicolors.h"
#include "materials/advanced/shared/lock_bracket_ids.h"
#include "support/module.h"

// Shares one image list among the dialogs that show the lock button, created for the first user
// and destroyed with the last. A dialog must take its use before it dresses a button, because
// DressLockBracket passes on whatever handle is current, and it must give back exactly one use for
// each one taken.
HIMAGELIST hLockBracketImages = nullptr;

namespace {
int lockBracketUses = 0;

// Each image is 16 by 48 pixels; the list has room for the four of the bitmap.
constexpr int kImageWidth = 16, kImageHeight = 48, kImages = 4;
enum LockImage : int { kLockOut = 0, kLockIn = 1, kLockOutDisabled = 2, kLockInDisabled = 3 };
constexpr int kLockHighlightColor = 4;
} // namespace

void LockBracketImages(BOOL release) {
    if (release) {
        if (lockBracketUses == 0) return;
        if (--lockBracketUses == 0 && hLockBracketImages) {
            ImageList_Destroy(hLockBracketImages);
            hLockBracketImages = nullptr;
        }
        return;
    }
    // The use is counted even if creating the list fails below, so each taker still owes one
    // release.
    if (lockBracketUses++ > 0) return;
    hLockBracketImages = ImageList_Create(kImageWidth, kImageHeight, ILC_MASK, kImages, 0);
    HBITMAP images = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_LOCK_BRACKET));
    HBITMAP mask = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_LOCK_BRACKET_MASK));
    if (hLockBracketImages && images) ImageList_Add(hLockBracketImages, images, mask);
    // ImageList_Add copies the pixels, so both bitmaps can be deleted here whether or not they
    // were added.
    if (images) DeleteObject(images);
    if (mask) DeleteObject(mask);
}

void DressLockBracket(HWND lock, const char* tooltip) {
    ICustButton* button = GetICustButton(lock);
    if (!button) return;
    button->SetHighlightColor(GetColorManager()->GetColor(kLockHighlightColor));
    button->SetTooltip(TRUE, tooltip ? tooltip : "");
    button->SetImage(hLockBracketImages, kLockOut, kLockIn, kLockOutDisabled, kLockInDisabled, kImageWidth,
                     kImageHeight);
    // Pairs with GetICustButton above; a return added in between would have to release the button
    // too.
    ReleaseICustButton(button);
}
