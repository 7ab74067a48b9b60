// Test access to the host's undo stack: the user's Edit > Undo and Redo, and what the stack holds.
#pragma once

#include "host/hold.h"

class UndoStack {
public:
    // Edit > Undo and Redo; false when there is nothing to undo or redo.
    static bool Undo() { return theHold.Undo(); }
    static bool Redo() { return theHold.Redo(); }
    static int UndoCount() { return theHold.UndoCount(); }
    static int RedoCount() { return theHold.RedoCount(); }
    // The name of the step Undo would undo next; empty when there is none.
    static TSTR UndoName() { return theHold.UndoName(); }
    // Forgets every step, as a new scene does.
    static void Clear() { theHold.ClearUndo(); }
    // How deeply the open Begin calls nest.
    static int Level() { return theHold.Level(); }
};
