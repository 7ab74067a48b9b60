// Test control: drive the host's include/exclude dialog without waiting on its modal loop.
#pragma once

#include "host/nametab.h"

// Called once the dialog has initialised, inside its modal loop and on the same thread: the hook
// sends the dialog its messages (SendMessage runs them at once) and ends it, normally with a
// click on IDOK or IDCANCEL; a dialog the hook leaves open is cancelled when the hook returns.
typedef void (*ExclusionDialogHook)(HWND dialog, void* param);
// Installs a hook (nullptr removes it) and answers the previous one.
HOSTAPI ExclusionDialogHook SetExclusionDialogHook(ExclusionDialogHook hook, void* param);
