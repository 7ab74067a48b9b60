// Padlock buttons: host custom check buttons that show a closed padlock while pressed in
// (locked) and an open one while out. Any dialog of a module can use them; the module's resource
// script includes lock_images.rc. Everything here belongs to the user-interface thread.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The padlock image list of the module (16 x 15 cells: 0 and 1 brackets, 2 the closed padlock, 3
// the open one); NULL until LoadLockImages made it.
extern HIMAGELIST hLockImages;

enum : int { kLockClosedImage = 2, kLockOpenImage = 3 };

// Makes the image list from the module's bitmaps on its first call; later calls do nothing. The
// list is kept for the module's life.
void LoadLockImages();

// Dresses control id of dialog as a padlock check button (the images of LoadLockImages) and sets
// it to on.
void InitLockButton(HWND dialog, int id, BOOL on);
void SetLockButton(int id, HWND dialog, BOOL on);
BOOL IsLockButtonOn(int id, HWND dialog);
// Enables or disables a host custom button of the dialog.
void EnableCustButton(HWND dialog, int id, BOOL on);
