// The image list of the tall lock-bracket button: the lock between spinners whose values keep
// their ratio (the shadow type's scales, the glass material's absorptivities). One list serves
// every open dialog of the module, counted by its users; it belongs to the user-interface thread.
//
// A dialog takes a use when it opens (LockBracketImages(FALSE)), dresses its custom button with
// images 0 to 3 of hLockBracketImages (out, in, out disabled, in disabled; 16 by 48 pixels) and
// gives the use back when it is destroyed (LockBracketImages(TRUE)). The module's resource script
// includes lock_bracket.rc, which brings the bitmaps.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The list while any dialog uses it; NULL otherwise.
extern HIMAGELIST hLockBracketImages;

// release FALSE takes a use, and the first one makes the list from the module's bitmaps
// IDB_LOCK_BRACKET and IDB_LOCK_BRACKET_MASK; release TRUE gives a use back, and the last one
// destroys the list. A release with no use taken does nothing.
void LockBracketImages(BOOL release);

// Dresses the lock's custom button from the list taken: the highlight colour of a pressed-in
// check button (colour 4 of the colour manager), the tooltip text and images 0 to 3.
void DressLockBracket(HWND button, const char* tooltip);
