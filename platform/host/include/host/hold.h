// Undo: theHold collects restore objects between Begin and Accept into one named undo step of the
// host's undo stack; Undo and Redo walk that stack.
#pragma once

#include <vector>
#include "host/hostapi.h"
#include "host/strings.h"

class UndoStack;
namespace hostui {
class ParamMap;
}

class HOSTAPI RestoreObj {
public:
    virtual ~RestoreObj();
    // Puts back the state from before the change (isUndo is false when a hold is cancelled).
    virtual void Restore(int isUndo) = 0;
    // Puts back the state from after the change.
    virtual void Redo() = 0;
    virtual int Size() { return 1; }
    // Called once when the step that holds this object is accepted.
    virtual void EndHold() {}
    virtual TSTR Description() { return TSTR("---"); }
};

class HOSTAPI Hold {
public:
    ~Hold();
    // Begin and Accept nest; the outermost Accept closes the step.
    void Begin();
    void Accept(const char* name);
    // Undoes what was put since the outermost Begin and drops it.
    void Cancel();
    // Undoes what was put so far without ending the hold.
    void Restore();
    // True while a step is open and holding is not suspended.
    int Holding() const;
    // Takes ownership; an object put while nothing is holding is deleted at once.
    void Put(RestoreObj* rob);
    void Suspend();
    void Resume();

private:
    friend class UndoStack;
    friend class hostui::ParamMap;
    int Level() const { return level_; }
    // The host's Edit > Undo and Redo.
    bool Undo();
    bool Redo();
    int UndoCount() const { return int(undo_.size()); }
    int RedoCount() const { return int(redo_.size()); }
    TSTR UndoName() const;
    void ClearUndo();

    struct Step {
        TSTR name;
        std::vector<RestoreObj*> objects;
    };
    static void Free(std::vector<RestoreObj*>& objects);
    std::vector<RestoreObj*> open_;
    std::vector<Step> undo_, redo_;
    int level_ = 0;
    int suspend_ = 0;
};

HOSTAPI extern Hold theHold;
