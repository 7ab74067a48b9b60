// Resource ids of the padlock buttons' bitmaps. Every module whose dialogs use LoadLockImages
// includes lock_images.rc in its own resource script, so the bitmaps are its own under these ids.
#pragma once

#define IDB_LOCK_IMAGES 122      // four 16 x 15 cells: two brackets, the closed and the open padlock
#define IDB_LOCK_IMAGES_MASK 123 // their mask: white where the button shows through
