// The padlock buttons and their image list.
#include "materials/basic/shared/lock_buttons.h"

#include "host/custcont.h"
#include "materials/basic/shared/lock_image_ids.h"
#include "support/module.h"

HIMAGELIST hLockImages = nullptr;

namespace {

constexpr int kCellWidth = 16, kCellHeight = 15, kInitialCells = 2;

// The host button of a dialog's control for the length of one call.
class Button {
public:
    // Each object pairs one GetICustButton with one ReleaseICustButton; copying is deleted because
    // a copy would release the same button twice.
    Button(HWND dialog, int id) : button(GetICustButton(GetDlgItem(dialog, id))) {}
    ~Button() { ReleaseICustButton(button); }
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
    ICustButton* operator->() const { return button; }
    explicit operator bool() const { return button != nullptr; }

private:
    ICustButton* button;
};

} // namespace

void LoadLockImages() {
    static bool loaded = false;
    if (loaded) return;
    // Set before the loading starts, so a failed load is not tried again and hLockImages may stay
    // null.
    loaded = true;
    hLockImages = ImageList_Create(kCellWidth, kCellHeight, ILC_MASK, kInitialCells, 0);
    HBITMAP image = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_LOCK_IMAGES));
    HBITMAP mask = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_LOCK_IMAGES_MASK));
    if (hLockImages && image) ImageList_Add(hLockImages, image, mask);
    // ImageList_Add copies the pixels, so the bitmaps are no longer needed, whether or not they
    // were added.
    if (image) DeleteObject(image);
    if (mask) DeleteObject(mask);
}

void InitLockButton(HWND dialog, int id, BOOL on) {
    if (Button b{dialog, id}) {
        // The open padlock stands for the released button and the closed one for the pressed
        // button, and the disabled states repeat the same pair.
        b->SetImage(hLockImages, kLockOpenImage, kLockClosedImage, kLockOpenImage, kLockClosedImage, kCellWidth,
                    kCellHeight);
        b->SetType(CBT_CHECK);
    }
    SetLockButton(id, dialog, on);
}

void SetLockButton(int id, HWND dialog, BOOL on) {
    if (Button b{dialog, id}) b->SetCheck(on);
}

BOOL IsLockButtonOn(int id, HWND dialog) {
    Button b{dialog, id};
    // A control without a custom button reads as not locked.
    return b ? b->IsChecked() : FALSE;
}

void EnableCustButton(HWND dialog, int id, BOOL on) {
    if (Button b{dialog, id}) b->Enable(on);
}
