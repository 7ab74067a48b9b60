// Parameter blocks: values, controllers, references, tables, resets and aliases.
#include <cmath>
#include <cstring>
#include "host/control.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/testing/animate.h"
#include "paramkind.h"

using pb2::Kind;
using pb2::KindOf;
using pb2::ReadControl;
using pb2::WriteControl;

namespace {

// lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float f) { return int(std::lround(f)); }

// Vectors need a point controller and the other kinds a float one, so an integer parameter is
// driven by a float controller. Null does not fit.
bool ControlFits(const ParamDef& d, Control* c) {
    SClass_ID want = KindOf(d.type) == Kind::Vector ? CTRL_POINT3_CLASS_ID : CTRL_FLOAT_CLASS_ID;
    return c && c->SuperClassID() == want;
}

// Converts between the numeric kinds that share a field meaning; false for the rest.
bool Convert(const PB2Value& in, Kind from, Kind to, PB2Value& out) {
    // The whole value is copied first, so in and out may be the same object, as they are in the
    // probe calls below. The fields of other kinds come along unchanged.
    out = in;
    if (from == to) return true;
    if (from == Kind::Float && to == Kind::Int)
        out.i = Round(in.f);
    else if (from == Kind::Int && to == Kind::Float)
        out.f = float(in.i);
    else
        return false;
    return true;
}

// Keeps animate mode off for the block's own housekeeping writes.
struct NoAnimate {
    // Tied to a scope, so that an early return resumes animate mode too.
    NoAnimate() { SuspendAnimate(); }
    ~NoAnimate() { ResumeAnimate(); }
};

// Setting up a controller that is about to take a parameter over: its first value is no change
// of the parameter, so nothing of it is undone.
struct ControllerSetup : NoAnimate {
    // The base class suspends animate mode first, then the hold is suspended; the destructors undo
    // this in reverse order.
    ControllerSetup() { theHold.Suspend(); }
    ~ControllerSetup() { theHold.Resume(); }
};

bool SameValue(Kind k, const PB2Value& a, const PB2Value& b) {
    switch (k) {
    case Kind::Float:
        return a.f == b.f;
    case Kind::Int:
        return a.i == b.i;
    case Kind::Vector:
        return a.p == b.p;
    case Kind::String:
        return a.s == b.s;
    default:
        // References and unknown kinds count as different, so a caller treats them as changed.
        return false;
    }
}

} // namespace

namespace pb2 {

// Undo of a stored value (not of a controller, which keeps its own records, nor of a reference).
// Undo and redo tell the block's user interface themselves, so that the controls follow whatever
// the owner does with the change notice.
class ValueRestore : public RestoreObj {
public:
    // The link is shared with the block, which sets it to null when it goes, so a record may
    // outlive its block. after_ starts as a copy of before_ until an undo reads the real value.
    ValueRestore(std::shared_ptr<IParamBlock2*> link, int index, int entry, const PB2Value& before)
        : link_(std::move(link)), index_(index), entry_(entry), before_(before), after_(before) {}

    void Restore(int isUndo) override {
        // The value to redo is read from the slot just before the old one goes back. With a zero
        // flag it is not read.
        if (isUndo) Take(after_);
        Put(before_);
    }
    void Redo() override { Put(after_); }
    TSTR Description() override { return TSTR("Parameter value"); }

private:
    IParamBlock2* Block(int& entry) const {
        IParamBlock2* pb = *link_;
        entry = entry_;
        // A table may have shrunk since the record was made; then the record does nothing.
        return pb && pb->ValidEntry(index_, entry) ? pb : nullptr;
    }
    void Take(PB2Value& v) const {
        int entry;
        if (IParamBlock2* pb = Block(entry)) v = pb->slots_[size_t(index_)][size_t(entry)].value;
    }
    void Put(const PB2Value& v) const {
        int entry;
        IParamBlock2* pb = Block(entry);
        if (!pb) return;
        PB2Value& held = pb->slots_[size_t(index_)][size_t(entry)].value;
        // Copied field by field to leave out r: reference pointers change through the reference
        // calls, not through this record.
        held.f = v.f;
        held.i = v.i;
        held.p = v.p;
        held.s = v.s;
        pb->NotifyChange(index_, entry);
        if (pb->desc_) pb->desc_->InvalidateUI(pb->desc_->IndextoID(index_), entry);
    }

    std::shared_ptr<IParamBlock2*> link_;
    int index_, entry_;
    PB2Value before_, after_;
};

} // namespace pb2

// Blocks are tried in order and the first match wins; empty places are skipped.
IParamBlock2* Animatable::GetParamBlockByID(BlockID id) {
    for (int i = 0; i < NumParamBlocks(); ++i) {
        IParamBlock2* b = GetParamBlock(i);
        if (b && b->ID() == id) return b;
    }
    return nullptr;
}

class pb2::BlockMaker {
public:
    static IParamBlock2* Make(ParamBlockDesc2* desc, ReferenceMaker* owner) {
        return new IParamBlock2(desc, owner);
    }
};

IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* owner) {
    return pb2::BlockMaker::Make(pdesc, owner);
}

// Without a descriptor the block has no slots, and the query methods below answer with -1, 0 or
// empty values.
IParamBlock2::IParamBlock2(ParamBlockDesc2* desc, ReferenceMaker* owner)
    : desc_(desc), owner_(owner), undoLink_(std::make_shared<IParamBlock2*>(this)) {
    if (desc_) InitDefaults();
}

// Clearing the link tells the undo records that share it that the block is gone.
IParamBlock2::~IParamBlock2() {
    *undoLink_ = nullptr;
    // Maps that show the block let go of it (each unregisters itself, so work on a copy).
    auto maps = maps_;
    for (auto& [id, map] : maps)
        if (map->GetParamBlock() == this) map->SetParamBlock(nullptr);
}

IParamMap2* IParamBlock2::GetMap(MapID map_id) const {
    for (auto& [id, map] : maps_)
        if (id == map_id) return map;
    return nullptr;
}

// An id is held at most once: a map given for a known id replaces the old one, and null removes
// the entry.
void IParamBlock2::SetMap(IParamMap2* map, MapID map_id) {
    for (auto it = maps_.begin(); it != maps_.end(); ++it) {
        if (it->first != map_id) continue;
        if (map)
            it->second = map;
        else
            maps_.erase(it);
        // Returning at once matters, since the iterator is no longer valid after erase().
        return;
    }
    if (map) maps_.emplace_back(map_id, map);
}

// Has to be called with the old value before the slot is overwritten; with no hold open it does
// nothing.
void IParamBlock2::HoldValue(int index, int entry, const PB2Value& before) {
    if (theHold.Holding()) theHold.Put(new pb2::ValueRestore(undoLink_, index, entry, before));
}

void IParamBlock2::GetClassName(TSTR& s) { s = "ParamBlock2"; }
Class_ID IParamBlock2::ClassID() { return PARAMBLOCK2_CLASS_ID; }
SClass_ID IParamBlock2::SuperClassID() { return PARAMETER_BLOCK2_CLASS_ID; }

// A default never brings a reference pointer with it, because references are set through
// ReplaceReference(). With P_NO_INIT the slot keeps the value of a fresh Slot.
void IParamBlock2::InitSlot(int index, Slot& s) const {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    s = Slot();
    if (!(d.flags & P_NO_INIT)) s.value = d.def;
    s.value.r = nullptr;
}

void IParamBlock2::InitDefaults() {
    slots_.assign(size_t(desc_->Count()), {});
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& d = desc_->GetParamDefByIndex(i);
        // A table starts with tab_size entries, and a plain parameter has one slot, entry 0.
        slots_[size_t(i)].resize(IsTabType(d.type) ? size_t(d.tab_size) : 1);
        for (Slot& s : slots_[size_t(i)])
            InitSlot(i, s);
    }
    // Runs last because the maps are built from the final slot counts.
    RebuildRefMap();
}

// Reference and sub-anim numbers are positions in these lists, ordered by parameter and then by
// entry. So a table that changes size shifts the numbers behind it: where two table entries and a
// plain parameter hold references 0, 1 and 2, dropping one table entry turns the 2 into a 1.
void IParamBlock2::RebuildRefMap() {
    refMap_.clear();
    subMap_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const ParamDef& d = desc_->GetParamDefByIndex(int(i));
        for (size_t e = 0; e < slots_[i].size(); ++e) {
            if (pb2::HoldsRef(d)) refMap_.emplace_back(int(i), int(e));
            if (pb2::IsSubAnim(d)) subMap_.emplace_back(int(i), int(e));
        }
    }
}

// Gives -1 for an entry that holds no reference.
int IParamBlock2::RefIndex(int index, int entry) const {
    for (size_t i = 0; i < refMap_.size(); ++i)
        if (refMap_[i].first == index && refMap_[i].second == entry) return int(i);
    return -1;
}

// entry is changed in place: for a plain parameter a tab index of 3 or -1 becomes 0, while for a
// table it has to lie within the current size. Callers must go on with the changed entry.
bool IParamBlock2::ValidEntry(int index, int& entry) const {
    if (index < 0 || size_t(index) >= slots_.size()) return false;
    if (!IsTabType(desc_->GetParamDefByIndex(index).type)) entry = 0; // plain parameters ignore it
    return entry >= 0 && size_t(entry) < slots_[size_t(index)].size();
}

// References, sub-anims, ownership.

int IParamBlock2::NumRefs() { return int(refMap_.size()); }

RefTargetHandle IParamBlock2::GetReference(int i) {
    if (i < 0 || size_t(i) >= refMap_.size()) return nullptr;
    auto [index, entry] = refMap_[size_t(i)];
    Slot& s = slots_[size_t(index)][size_t(entry)];
    // A reference slot has either the target of a reference parameter or the controller of an
    // animatable one, depending on the definition.
    return pb2::IsOwnRef(desc_->GetParamDefByIndex(index)) ? s.value.r : s.control;
}

void IParamBlock2::SetReference(int i, RefTargetHandle target) {
    if (i < 0 || size_t(i) >= refMap_.size()) return;
    auto [index, entry] = refMap_[size_t(i)];
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    Slot& s = slots_[size_t(index)][size_t(entry)];
    if (pb2::IsOwnRef(d)) {
        s.value.r = target;
    } else {
        // A loaded reference of another kind than the parameter's is not used as its controller.
        auto* c = dynamic_cast<Control*>(target);
        s.control = ControlFits(d, c) ? c : nullptr;
    }
}

int IParamBlock2::NumSubs() { return int(subMap_.size()); }

// Numbered by subMap_, which may differ from the reference numbers of refMap_.
Animatable* IParamBlock2::SubAnim(int i) {
    if (i < 0 || size_t(i) >= subMap_.size()) return nullptr;
    auto [index, entry] = subMap_[size_t(i)];
    Slot& s = slots_[size_t(index)][size_t(entry)];
    return pb2::IsOwnRef(desc_->GetParamDefByIndex(index)) ? static_cast<Animatable*>(s.value.r) : s.control;
}

TSTR IParamBlock2::SubAnimName(int i) {
    if (i < 0 || size_t(i) >= subMap_.size()) return TSTR();
    auto [index, entry] = subMap_[size_t(i)];
    return GetLocalName(desc_->IndextoID(index), entry);
}

RefResult IParamBlock2::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    for (size_t i = 0; i < refMap_.size(); ++i) {
        if (GetReference(int(i)) != hTarget) continue;
        auto [index, entry] = refMap_[i];
        // Keeps the parameter and entry the message came from, as NotifyChange() does for the
        // block's own changes.
        lastId_ = desc_->IndextoID(index);
        lastTab_ = entry;
        Slot& s = slots_[size_t(index)][size_t(entry)];
        // A controller that goes away leaves its value at time 0 behind as the constant.
        if (message == REFMSG_TARGET_DELETED && s.control == hTarget) {
            // The value has to be read while the controller is still in the slot.
            Interval valid = FOREVER;
            ReadControl(s.control, KindOf(desc_->GetParamDefByIndex(index).type), 0, s.value, valid);
        }
        break;
    }
    return REF_SUCCEED;
}

// Looks among the dependents and does not simply return owner_, which is compared but not
// followed, so an owner that has gone does no harm. If it is not found, the first dependent with
// the class that the descriptor names is taken, and failing that the result is null.
ReferenceMaker* IParamBlock2::GetOwner() const {
    ReferenceMaker* byClass = nullptr;
    ClassDesc2* cd = desc_ ? desc_->cd : nullptr;
    for (int i = 0; i < NumDependents(); ++i) {
        ReferenceMaker* m = GetDependent(i);
        if (m == owner_) return m;
        if (!byClass && cd && m->ClassID() == cd->ClassID() && m->SuperClassID() == cd->SuperClassID())
            byClass = m;
    }
    return byClass;
}

// Definitions.

BlockID IParamBlock2::ID() const { return desc_ ? desc_->ID : BlockID(-1); }
int IParamBlock2::NumParams() const { return desc_ ? desc_->Count() : 0; }
ParamID IParamBlock2::IndextoID(int i) const { return desc_ ? desc_->IndextoID(i) : ParamID(-1); }
int IParamBlock2::IDtoIndex(ParamID id) const { return desc_ ? desc_->IDtoIndex(id) : -1; }

const ParamDef& IParamBlock2::GetParamDef(ParamID id) const {
    // Without a descriptor callers still get a reference to a real definition, one whose type is
    // -1.
    static const ParamDef none = [] {
        ParamDef d;
        d.type = ParamType2(-1);
        return d;
    }();
    return desc_ ? desc_->GetParamDef(id) : none;
}

ParamType2 IParamBlock2::GetParameterType(ParamID id) const { return GetParamDef(id).type; }

TSTR IParamBlock2::GetLocalName() const {
    return desc_ ? pb2::StringText(*desc_, desc_->local_name) : TSTR();
}

TSTR IParamBlock2::GetLocalName(ParamID id, int tabIndex) const {
    const ParamDef& d = GetParamDef(id);
    if (d.ID < 0) return TSTR();
    // Computed names come from the accessor, which gets the owner and the entry and so can name
    // table entries separately.
    if ((d.flags & P_COMPUTED_NAME) && d.accessor) return d.accessor->GetLocalName(GetOwner(), id, tabIndex);
    return pb2::StringText(*desc_, d.local_name);
}

// Reading and writing one entry.

BOOL IParamBlock2::Read(int index, int entry, TimeValue t, PB2Value& v, Interval& valid) {
    // Index and entry must have been checked before. The value is built in layers: the stored
    // constant, then the owner's reference or the controller's value over it, and the accessor's
    // Get last.
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    Slot& s = slots_[size_t(index)][size_t(entry)];
    v = s.value;
    if (d.flags & P_OWNERS_REF) {
        // Such a reference lives with the owner, one slot per table entry counted from ref_no.
        // With ref_no = 4, entry 2 is the owner's reference 6.
        ReferenceMaker* owner = GetOwner();
        v.r = owner ? owner->GetReference(d.ref_no + entry) : nullptr;
    } else if (s.control) {
        ReadControl(s.control, KindOf(d.type), t, v, valid);
    }
    if (d.accessor) d.accessor->Get(v, GetOwner(), d.ID, entry, t, valid);
    return TRUE;
}

BOOL IParamBlock2::Write(int index, int entry, TimeValue t, PB2Value v) {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    if (d.accessor) {
        // v is this method's own copy, so the accessor can change it before it is stored.
        d.accessor->Set(v, GetOwner(), d.ID, entry, t);
        if (!ValidEntry(index, entry)) return FALSE; // the accessor shrank the table
    }
    return Store(index, entry, t, v);
}

void IParamBlock2::NotifyChange(int index, int entry) {
    // Set before the dependents are told, so that one that asks during the message learns which
    // parameter changed. The table methods pass -1 as the entry for the table as a whole.
    lastId_ = desc_->IndextoID(index);
    lastTab_ = entry;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Stores without calling the accessor; Write() is the way that calls it. References, strings and
// numbers take separate paths, and a number goes to its controller when it has one.
BOOL IParamBlock2::Store(int index, int entry, TimeValue t, const PB2Value& v) {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    Slot& s = slots_[size_t(index)][size_t(entry)];
    Kind k = KindOf(d.type);
    if (k == Kind::Ref) {
        if (d.flags & P_OWNERS_REF) {
            ReferenceMaker* owner = GetOwner();
            // The owner makes the reference itself, so a refusal on its side makes the whole write
            // fail.
            if (!owner || owner->ReplaceReference(d.ref_no + entry, v.r) != REF_SUCCEED) return FALSE;
        } else if (!(d.flags & P_TRANSIENT)) {
            // A transient reference is not stored here, though the change is still announced.
            if (ReplaceReference(RefIndex(index, entry), v.r) != REF_SUCCEED) return FALSE;
        }
        NotifyChange(index, entry);
        return TRUE;
    }
    if (k == Kind::String) {
        // Writing the same string again makes no undo record, but the dependents are told all the
        // same.
        if (!SameValue(k, s.value, v)) HoldValue(index, entry, s.value);
        s.value.s = v.s;
        NotifyChange(index, entry);
        return TRUE;
    }
    // With a constant of 10 and animate mode on, setting 20 at time 160 makes a controller that
    // holds 10 at time 0 and then receives 20 at time 160 in the branch below.
    if (!s.control && pb2::IsAnimated(d) && Animating()) {
        // The first key in animate mode: a new controller that starts from the constant.
        Control* c = k == Kind::Vector ? NewDefaultPoint3Controller() : NewDefaultFloatController();
        {
            // Without this scope the starting value would be written in animate mode and recorded
            // for undo.
            ControllerSetup quiet;
            WriteControl(c, k, 0, s.value);
        }
        // A successful replacement reaches SetReference(), which fills s.control; the test that
        // follows relies on it. A refused controller has no user and is deleted.
        if (ReplaceReference(RefIndex(index, entry), c) != REF_SUCCEED) {
            c->DeleteMe();
            return FALSE;
        }
    }
    if (s.control) {
        // The controller notifies its dependents; this block passes that on with the id.
        lastId_ = d.ID;
        lastTab_ = entry;
        // No HoldValue() on this path, since the stored constant does not change.
        WriteControl(s.control, k, t, v);
        return TRUE;
    }
    if (!SameValue(k, s.value, v)) HoldValue(index, entry, s.value);
    if (k == Kind::Vector)
        s.value.p = v.p;
    else if (k == Kind::Int)
        s.value.i = v.i;
    else
        s.value.f = v.f;
    NotifyChange(index, entry);
    return TRUE;
}

// Typed access.

bool IParamBlock2::Locate(ParamID id, int tabIndex, int& index, int& entry) const {
    // An unknown id gives index -1, which ValidEntry() turns down.
    index = IDtoIndex(id);
    entry = tabIndex;
    return ValidEntry(index, entry);
}

// Typed access goes through one kind of value: the caller's, converted to and from the
// parameter's own where the kinds allow it.

BOOL IParamBlock2::ReadAs(ParamID id, int tabIndex, TimeValue t, int kind, PB2Value& out, Interval& valid) {
    int index, entry;
    if (!Locate(id, tabIndex, index, entry)) return FALSE;
    Kind own = KindOf(desc_->GetParamDefByIndex(index).type);
    // The kinds are checked on an empty value before anything is read, so a request of the wrong
    // kind neither calls the accessor nor narrows valid.
    PB2Value probe;
    if (!Convert(probe, own, Kind(kind), probe)) return FALSE;
    PB2Value v;
    Read(index, entry, t, v, valid);
    // A float parameter read as an integer is rounded: 2.6 comes out as 3.
    return Convert(v, own, Kind(kind), out);
}

BOOL IParamBlock2::WriteAs(ParamID id, int tabIndex, TimeValue t, int kind, const PB2Value& in) {
    int index, entry;
    if (!Locate(id, tabIndex, index, entry)) return FALSE;
    Kind own = KindOf(desc_->GetParamDefByIndex(index).type);
    PB2Value v;
    // Converted before Write(), so the accessor sees the parameter's own kind: an integer 3
    // reaches a float parameter as 3.0.
    if (!Convert(in, Kind(kind), own, v)) return FALSE;
    return Write(index, entry, t, v);
}

// On FALSE out keeps the caller's value. valid is narrowed and not set, so the caller starts it
// off, as the GetFloat() family does with FOREVER.
BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, float& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::Float), v, valid)) return FALSE;
    out = v.f;
    return TRUE;
}

BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, int& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::Int), v, valid)) return FALSE;
    out = v.i;
    return TRUE;
}

BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, Point3& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::Vector), v, valid)) return FALSE;
    out = v.p;
    return TRUE;
}

// Colours and points are both the vector kind, so either can be read from the same parameter.
BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, Color& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::Vector), v, valid)) return FALSE;
    out = Color(v.p.x, v.p.y, v.p.z);
    return TRUE;
}

BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, TSTR& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::String), v, valid)) return FALSE;
    out = v.s;
    return TRUE;
}

BOOL IParamBlock2::GetValue(ParamID id, TimeValue t, ReferenceTarget*& out, Interval& valid, int tabIndex) {
    PB2Value v;
    if (!ReadAs(id, tabIndex, t, int(Kind::Ref), v, valid)) return FALSE;
    out = v.r;
    return TRUE;
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, float f, int tabIndex) {
    PB2Value v;
    v.f = f;
    return WriteAs(id, tabIndex, t, int(Kind::Float), v);
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, int i, int tabIndex) {
    PB2Value v;
    v.i = i;
    return WriteAs(id, tabIndex, t, int(Kind::Int), v);
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, const Point3& p, int tabIndex) {
    PB2Value v;
    v.p = p;
    return WriteAs(id, tabIndex, t, int(Kind::Vector), v);
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, const Color& c, int tabIndex) {
    return SetValue(id, t, Point3(c.r, c.g, c.b), tabIndex);
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, const char* s, int tabIndex) {
    PB2Value v;
    v.s = s;
    return WriteAs(id, tabIndex, t, int(Kind::String), v);
}

BOOL IParamBlock2::SetValue(ParamID id, TimeValue t, ReferenceTarget* r, int tabIndex) {
    PB2Value v;
    v.r = r;
    return WriteAs(id, tabIndex, t, int(Kind::Ref), v);
}

float IParamBlock2::GetFloat(ParamID id, TimeValue t, int tabIndex) {
    float v = 0.0f;
    Interval valid = FOREVER;
    // A failed read gives 0, which looks the same as a stored 0; GetValue() tells the two apart.
    return GetValue(id, t, v, valid, tabIndex) ? v : 0.0f;
}

int IParamBlock2::GetInt(ParamID id, TimeValue t, int tabIndex) {
    int v = 0;
    Interval valid = FOREVER;
    return GetValue(id, t, v, valid, tabIndex) ? v : 0;
}

Point3 IParamBlock2::GetPoint3(ParamID id, TimeValue t, int tabIndex) {
    Point3 v(0.0f, 0.0f, 0.0f);
    Interval valid = FOREVER;
    return GetValue(id, t, v, valid, tabIndex) ? v : Point3(0.0f, 0.0f, 0.0f);
}

Color IParamBlock2::GetColor(ParamID id, TimeValue t, int tabIndex) {
    Point3 p = GetPoint3(id, t, tabIndex);
    return Color(p.x, p.y, p.z);
}

TSTR IParamBlock2::GetStr(ParamID id, TimeValue t, int tabIndex) {
    TSTR v;
    Interval valid = FOREVER;
    return GetValue(id, t, v, valid, tabIndex) ? v : TSTR();
}

ReferenceTarget* IParamBlock2::GetReferenceTarget(ParamID id, TimeValue t, int tabIndex) {
    ReferenceTarget* v = nullptr;
    Interval valid = FOREVER;
    // Null stands both for an empty reference and for a failed read.
    return GetValue(id, t, v, valid, tabIndex) ? v : nullptr;
}

// Tables.

int IParamBlock2::Count(ParamID id) const {
    int index = IDtoIndex(id);
    // A plain parameter counts 0 and not 1, the same as an unknown id.
    if (index < 0 || !IsTabType(desc_->GetParamDefByIndex(index).type)) return 0;
    return int(slots_[size_t(index)].size());
}

void IParamBlock2::ResizeTable(int index, int n) {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    std::vector<Slot>& entries = slots_[size_t(index)];
    int old = int(entries.size());
    // Entries that go let go of their references first, last entry first so that the
    // reference indices stay put until the map is rebuilt.
    for (int e = old - 1; e >= n; --e) {
        // These references sit in the owner's slots, so the owner has to drop them.
        if (d.flags & P_OWNERS_REF) {
            if (ReferenceMaker* owner = GetOwner()) owner->DeleteReference(d.ref_no + e);
        } else if (int ri = RefIndex(index, e); ri >= 0) {
            DeleteReference(ri);
        }
    }
    entries.resize(size_t(n < 0 ? 0 : n));
    // Entries added at the end start from the parameter's default.
    for (int e = old; e < n; ++e)
        InitSlot(index, entries[size_t(e)]);
    // Comes after the resize; until then refMap_ describes the old size, which the loop above
    // needs.
    RebuildRefMap();
}

void IParamBlock2::SetCount(ParamID id, int n) {
    int index = IDtoIndex(id);
    if (index < 0 || !IsTabType(desc_->GetParamDefByIndex(index).type)) return;
    // A negative count empties the table.
    if (n < 0) n = 0;
    ResizeTable(index, n);
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    // The accessor is told once the table has its new size and before the dependents hear of it.
    if (d.accessor) d.accessor->TabChanged(tab_setcount, GetOwner(), id, 0, n);
    NotifyChange(index, -1);
}

// Returns the index of the first new entry: appending 2 to a table of 3 returns 3, and the new
// entries are 3 and 4. A count of 0 or less adds nothing and returns the present size; a parameter
// that is not a table gives -1.
int IParamBlock2::Append(ParamID id, int num) {
    int index = IDtoIndex(id);
    if (index < 0 || !IsTabType(desc_->GetParamDefByIndex(index).type)) return -1;
    int first = int(slots_[size_t(index)].size());
    if (num <= 0) return first;
    ResizeTable(index, first + num);
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    if (d.accessor) d.accessor->TabChanged(tab_append, GetOwner(), id, first, num);
    NotifyChange(index, -1);
    return first;
}

// Returns the number of entries left. The range is cut at the end of the table: with 5 entries,
// start 3 and num 10, two go and the result is 3. A start outside the table changes nothing.
int IParamBlock2::Delete(ParamID id, int start, int num) {
    int index = IDtoIndex(id);
    if (index < 0 || !IsTabType(desc_->GetParamDefByIndex(index).type)) return 0;
    std::vector<Slot>& entries = slots_[size_t(index)];
    int count = int(entries.size());
    if (start < 0 || start >= count || num <= 0) return count;
    if (num > count - start) num = count - start;
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    // The references go before the entries are erased, as RefIndex() looks them up by their old
    // positions, and last first so that the lower numbers stay put.
    for (int e = start + num - 1; e >= start; --e)
        if (int ri = RefIndex(index, e); ri >= 0) DeleteReference(ri);
    entries.erase(entries.begin() + start, entries.begin() + start + num);
    RebuildRefMap();
    if (d.accessor) d.accessor->TabChanged(tab_delete, GetOwner(), id, start, num);
    NotifyChange(index, -1);
    return int(entries.size());
}

// Accessors, controllers, keys.

void IParamBlock2::CallSet(ParamID id, int tabIndex) {
    int index = IDtoIndex(id);
    if (index < 0) return;
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    if (!d.accessor) return;
    // Hands the present values to the accessor's Set; what it changes in its copy is not written
    // back to the slot.
    TimeValue now = GetCOREInterface()->GetTime();
    int first = tabIndex, last = tabIndex;
    // -1 stands for every entry of a table; for a plain parameter ValidEntry() turns it into entry
    // 0.
    if (tabIndex == -1 && IsTabType(d.type)) {
        first = 0;
        last = int(slots_[size_t(index)].size()) - 1;
    }
    for (int e = first; e <= last; ++e) {
        int entry = e;
        // Checked in each round, because a Set call may shrink the table while the loop runs.
        if (!ValidEntry(index, entry)) continue;
        PB2Value v;
        Interval valid = FOREVER;
        Read(index, entry, now, v, valid);
        d.accessor->Set(v, GetOwner(), id, entry, now);
    }
}

BOOL IParamBlock2::Assign(ParamID id, IParamBlock2* src, ParamID srcId) {
    int di = IDtoIndex(id);
    int si = src ? src->IDtoIndex(srcId) : -1;
    if (di < 0 || si < 0) return FALSE;
    const ParamDef& dd = desc_->GetParamDefByIndex(di);
    const ParamDef& sd = src->desc_->GetParamDefByIndex(si);
    Kind dk = KindOf(dd.type), sk = KindOf(sd.type);
    PB2Value probe;
    // A table goes to a table and a plain parameter to a plain one; their kinds must agree or be
    // float and integer.
    if (IsTabType(dd.type) != IsTabType(sd.type) || (dk != sk && !Convert(probe, sk, dk, probe)))
        return FALSE;
    // With animate mode on, Store() would turn the copied constants into keyed controllers.
    NoAnimate quiet;
    if (IsTabType(dd.type)) ResizeTable(di, int(src->slots_[size_t(si)].size()));
    for (size_t e = 0; e < slots_[size_t(di)].size(); ++e) {
        Control* c = src->slots_[size_t(si)][e].control;
        if (c && pb2::IsAnimated(dd) && ControlFits(dd, c)) {
            // The controller itself is passed on and not a copy, so both parameters then follow
            // the same one.
            SetControl(di, int(e), c, FALSE);
            continue;
        }
        // The old controller has to go first, or Store() would write into it instead of into the
        // constant.
        if (slots_[size_t(di)][e].control) SetControl(di, int(e), nullptr, FALSE);
        PB2Value v, out;
        Interval valid = FOREVER;
        // A source whose controller cannot be taken over is copied as its value at time 0. The
        // source accessor's Get has its say here, but the target's Set is not called.
        src->Read(si, int(e), 0, v, valid);
        Convert(v, sk, dk, out);
        Store(di, int(e), 0, out);
    }
    return TRUE;
}

Control* IParamBlock2::GetController(ParamID id, int tabIndex) {
    return GetControllerByIndex(IDtoIndex(id), tabIndex);
}

// Null for an entry without a controller as well as for one that does not exist.
Control* IParamBlock2::GetControllerByIndex(int index, int tabIndex) {
    int entry = tabIndex;
    if (!ValidEntry(index, entry)) return nullptr;
    return slots_[size_t(index)][size_t(entry)].control;
}

BOOL IParamBlock2::SetController(ParamID id, int tabIndex, Control* control, BOOL preserveFrame0Value) {
    return SetControllerByIndex(IDtoIndex(id), tabIndex, control, preserveFrame0Value);
}

BOOL IParamBlock2::SetControllerByIndex(int index, int tabIndex, Control* control, BOOL preserveFrame0Value) {
    int entry = tabIndex;
    if (!ValidEntry(index, entry)) return FALSE;
    return SetControl(index, entry, control, preserveFrame0Value);
}

// A null control removes the present one. Parameters that cannot be animated and controllers of
// the wrong superclass are refused before anything changes.
BOOL IParamBlock2::SetControl(int index, int entry, Control* control, BOOL preserveFrame0Value) {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    if (!pb2::IsAnimated(d) || (control && !ControlFits(d, control))) return FALSE;
    Slot& s = slots_[size_t(index)][size_t(entry)];
    Kind k = KindOf(d.type);
    // The new controller is given the value the parameter has at time 0, taken from the old
    // controller if there is one, so that the parameter does not jump there.
    if (control && preserveFrame0Value) {
        PB2Value current = s.value;
        Interval valid = FOREVER;
        if (s.control) ReadControl(s.control, k, 0, current, valid);
        // Writing the starting value into the incoming controller is setup and not a user's
        // change, so it makes neither keys nor undo records.
        ControllerSetup quiet;
        WriteControl(control, k, 0, current);
    }
    // Removing a controller leaves its value at time 0 as the constant. This has to come before
    // ReplaceReference(), which clears s.control.
    if (!control && s.control) {
        Interval valid = FOREVER;
        ReadControl(s.control, k, 0, s.value, valid);
    }
    if (ReplaceReference(RefIndex(index, entry), control) != REF_SUCCEED) return FALSE;
    NotifyChange(index, entry);
    return TRUE;
}

BOOL IParamBlock2::KeyFrameAtTime(ParamID id, TimeValue t, int tabIndex) {
    int index = IDtoIndex(id);
    int entry = tabIndex;
    if (!ValidEntry(index, entry)) return FALSE;
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    // A controller decides alone; the accessor is asked only for an entry without one, and without
    // either there is no key.
    if (Control* c = slots_[size_t(index)][size_t(entry)].control) return c->IsKeyAtTime(t);
    return d.accessor ? d.accessor->KeyFrameAtTime(GetOwner(), id, entry, t) : FALSE;
}

// Resets.

void IParamBlock2::ResetEntry(int index, int entry, BOOL callSetHandlers) {
    Slot& s = slots_[size_t(index)][size_t(entry)];
    // With the controller gone the default lands in the constant and not in a key, and animate
    // mode is kept off below so that Store() does not make a new controller.
    if (s.control) DeleteReference(RefIndex(index, entry));
    PB2Value v = desc_->GetParamDefByIndex(index).def;
    // For a reference parameter this makes the reset clear the reference.
    v.r = nullptr;
    NoAnimate quiet;
    if (callSetHandlers)
        Write(index, entry, 0, v);
    else
        Store(index, entry, 0, v);
}

void IParamBlock2::ResetParam(int index, int tabIndex, BOOL callSetHandlers) {
    const ParamDef& d = desc_->GetParamDefByIndex(index);
    // These parameters took no default at the start, and a reset leaves them alone too.
    if (d.flags & P_NO_INIT) return;
    if (IsTabType(d.type) && tabIndex == -1) {
        // The table goes back to its default size first. Each entry is checked again before its
        // reset, because a set handler may shrink the table.
        ResizeTable(index, d.tab_size);
        for (int e = 0; e < d.tab_size; ++e)
            if (ValidEntry(index, e)) ResetEntry(index, e, callSetHandlers);
        return;
    }
    int entry = tabIndex;
    // A plain parameter is reset with tab index -1 as well, since ValidEntry() makes that 0;
    // ResetAll() and ResetFlagged() rely on it.
    if (ValidEntry(index, entry)) ResetEntry(index, entry, callSetHandlers);
}

void IParamBlock2::Reset(ParamID id, int tabIndex, BOOL updateUI, BOOL callSetHandlers) {
    int index = IDtoIndex(id);
    if (index < 0) return;
    ResetParam(index, tabIndex, callSetHandlers);
    // The user interface is refreshed after the values have changed, so it reads the new ones.
    if (updateUI) desc_->InvalidateUI(id, tabIndex);
}

void IParamBlock2::ResetAll(BOOL updateUI, BOOL callSetHandlers) {
    // NumParams() is 0 without a descriptor, so the loop does not run for such a block.
    for (int i = 0; i < NumParams(); ++i)
        ResetParam(i, -1, callSetHandlers);
    if (updateUI && desc_) desc_->InvalidateUI();
}

void IParamBlock2::ResetFlagged(BOOL updateUI, BOOL callSetHandlers) {
    for (int i = 0; i < NumParams(); ++i)
        if (desc_->GetParamDefByIndex(i).flags & P_RESET_DEFAULT) ResetParam(i, -1, callSetHandlers);
    if (updateUI && desc_) desc_->InvalidateUI();
}

// Aliases.

void IParamBlock2::DefineParamAlias(const char* alias, ParamID id, int tabIndex) {
    if (!alias || !*alias) return;
    for (ParamAlias& a : aliases_) {
        // Names are compared without regard to case, and a known alias is pointed at the new
        // parameter, so an alias stands for one parameter at a time.
        if (_stricmp(a.alias, alias) == 0) {
            a.ID = id;
            a.tab_index = tabIndex;
            return;
        }
    }
    aliases_.push_back({TSTR(alias), id, tabIndex});
}

// The result points into aliases_, so do not keep it across a call of DefineParamAlias().
const ParamAlias* IParamBlock2::FindParamAlias(const char* alias) const {
    if (!alias) return nullptr;
    for (const ParamAlias& a : aliases_)
        if (_stricmp(a.alias, alias) == 0) return &a;
    return nullptr;
}
