// Resource ids of the tall lock-bracket button's bitmaps. Every module whose dialogs use
// LockBracketImages includes lock_bracket.rc in its own resource script, so the bitmaps are its
// own under these ids.
#pragma once

#define IDB_LOCK_BRACKET 101      // four 16 x 48 images side by side: out, in, out disabled, in disabled
#define IDB_LOCK_BRACKET_MASK 102 // their mask: white where the button shows through
