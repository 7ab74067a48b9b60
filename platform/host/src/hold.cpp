// The undo machinery behind theHold.
#include "host/hold.h"

// Collects restore objects between Begin and the matching Accept or Cancel and turns each accepted
// group into one named undo step. Begin and Accept nest, and only the outermost Accept stores the
// step. Undo and Redo move steps between two stacks and refuse to run while a hold is open.
Hold theHold;

RestoreObj::~RestoreObj() = default;

// At process end the restore objects are left alone: their code may live in modules that are
// already unloaded.
Hold::~Hold() = default;

void Hold::Free(std::vector<RestoreObj*>& objects) {
    for (RestoreObj* r : objects)
        delete r;
    objects.clear();
}

void Hold::Begin() { ++level_; }

void Hold::Accept(const char* name) {
    if (level_ == 0) return;
    if (--level_ > 0) return;
    if (open_.empty()) return;
    for (RestoreObj* r : open_)
        r->EndHold();
    undo_.push_back({TSTR(name), std::move(open_)});
    open_.clear();
    // A new change makes the undone steps unreachable, so their objects are freed.
    for (Step& s : redo_)
        Free(s.objects);
    redo_.clear();
}

void Hold::Cancel() {
    Restore();
    level_ = 0;
}

void Hold::Restore() {
    // Suspended so that changes made by the restore objects are not recorded into open_ while it
    // is walked.
    ++suspend_;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        (*it)->Restore(FALSE);
    --suspend_;
    Free(open_);
}

int Hold::Holding() const { return level_ > 0 && suspend_ == 0; }

// Takes ownership in every case: an object that cannot be recorded is deleted at once, so the
// caller must not use it afterwards.
void Hold::Put(RestoreObj* rob) {
    if (!rob) return;
    if (!Holding()) {
        delete rob;
        return;
    }
    open_.push_back(rob);
}

void Hold::Suspend() { ++suspend_; }

void Hold::Resume() {
    if (suspend_ > 0) --suspend_;
}

bool Hold::Undo() {
    if (undo_.empty() || level_ > 0) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    ++suspend_;
    // Newest first, so that each object finds the state its change left behind; Redo walks
    // forwards.
    for (auto it = step.objects.rbegin(); it != step.objects.rend(); ++it)
        (*it)->Restore(TRUE);
    --suspend_;
    redo_.push_back(std::move(step));
    return true;
}

bool Hold::Redo() {
    if (redo_.empty() || level_ > 0) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    ++suspend_;
    for (RestoreObj* r : step.objects)
        r->Redo();
    --suspend_;
    undo_.push_back(std::move(step));
    return true;
}

TSTR Hold::UndoName() const { return undo_.empty() ? TSTR() : undo_.back().name; }

void Hold::ClearUndo() {
    for (Step& s : undo_)
        Free(s.objects);
    for (Step& s : redo_)
        Free(s.objects);
    undo_.clear();
    redo_.clear();
}
