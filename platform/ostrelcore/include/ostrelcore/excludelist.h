// The engine stand-in behind support/osexcludelist.h: how its include/exclude list works.
//
// - Init stores the ids, the list type, the partner and the texts. InitUI binds the rollout
//   window; UpdateUI(enable) enables the list button and sets its text (the include text for an
//   include list, else the exclude text), and enables the indicator control while the list is
//   enabled and holds nodes.
// - ProcessButtonMessage(BN_CLICKED) opens the host's include/exclude dialog on the list (with
//   the illumination and shadow choice for list types 2 and 3), refreshes the button and answers
//   1 when the user accepted; any other notification answers 0.
// - Save and Load write and read the host list's chunks (host/nametab.h) inside the owner's
//   chunk. Assignment copies the nodes, the list flags and the enabled flag, not what Init set.
// - Script list modes: OTMSX_NODES (an array of nodes) and OTMSX_NAMES (an array of node names),
//   chosen by the keyword argument mode: (0 or #nodes, 1 or #names); anything else is the default.
#pragma once

#include "support/osexcludelist.h"
