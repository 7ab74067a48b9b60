// Controllers: the keyframe controller, its scene data, the default controllers and animate mode.
//
// A keyframe controller's data (the payload of its object's data chunk), little-endian:
//   0x0001 value: u32 dimension (1 or 3), 3 x f32 the constant
//   0x0002 keys: u32 count, then per key i32 time and 3 x f32 value, times strictly increasing
// Loading refuses a missing value record, a record given twice or of another length than its
// contents, another dimension and any value that is not a finite float.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "host/control.h"
#include "host/debug.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/testing/animate.h"
#include "chunkio.h"

// Keys at times with linear interpolation between them; before the first and after the last key
// the value stays that of the key. Without keys it holds a constant.
class KeyframeControl : public Control {
public:
    // dimension 1 for float controllers, 3 for point and colour controllers.
    explicit KeyframeControl(int dimension);
    // Clears the shared link so that undo records outliving the controller do nothing.
    ~KeyframeControl() override;

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    BOOL IsKeyAtTime(TimeValue t, DWORD flags = 0) override;
    int NumKeys() override { return int(keys_.size()); }
    TimeValue GetKeyTime(int i) override;
    void Copy(Control* from) override;

private:
    struct Key {
        TimeValue t;
        Point3 v;
    };
    Point3 ValueAt(TimeValue t, Interval& valid) const;
    void SetKey(TimeValue t, const Point3& v);
    friend class KeyframeRestore;
    // Either 1 or 3. With 1, values still travel as a Point3 but just x counts, and callers' value
    // pointers are read and written as a single float.
    int dim_;
    // The value while there are no keys. It is saved even when keys exist, since Load insists on a
    // value chunk.
    Point3 constant_{0.0f, 0.0f, 0.0f};
    std::vector<Key> keys_; // by time
    // Undo records reach the controller through this; it is cleared when the controller goes.
    std::shared_ptr<KeyframeControl*> undoLink_;
};

constexpr Class_ID KEYFRAME_FLOAT_CLASS_ID{0x51a00c01, 0x6e3b0001};
constexpr Class_ID KEYFRAME_POINT3_CLASS_ID{0x51a00c01, 0x6e3b0003};

namespace {

// Changing these values breaks scenes saved earlier.
enum : USHORT { KEYCTRL_VALUE_CHUNK = 0x0001, KEYCTRL_KEYS_CHUNK = 0x0002 };

bool g_animate = false;
// Nesting depth of SuspendAnimate calls; animate mode counts as off while it is above zero.
int g_suspend = 0;

bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Point3 Lerp(const Point3& a, const Point3& b, double u) {
    return Point3(float(a.x + (b.x - a.x) * u), float(a.y + (b.y - a.y) * u), float(a.z + (b.z - a.z) * u));
}

template <int Dim> class KeyframeClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new KeyframeControl(Dim); }
    const char* ClassName() override { return Dim == 1 ? "Keyframe Float" : "Keyframe Point3"; }
    SClass_ID SuperClassID() override { return Dim == 1 ? CTRL_FLOAT_CLASS_ID : CTRL_POINT3_CLASS_ID; }
    Class_ID ClassID() override { return Dim == 1 ? KEYFRAME_FLOAT_CLASS_ID : KEYFRAME_POINT3_CLASS_ID; }
    const char* Category() override { return ""; }
};

KeyframeClassDesc<1> floatDesc;
KeyframeClassDesc<3> point3Desc;
// The descriptors are defined above these lines because statics in one source file are initialised
// in order, and AddClass already calls their virtual methods.
const bool floatRegistered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&floatDesc);
const bool point3Registered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&point3Desc);

} // namespace

Control::~Control() = default;

// Undo of a change of a keyframe controller: the constant and the keys from before and after.
class KeyframeRestore : public RestoreObj {
public:
    // Takes the state before the change, so SetValue has to create the record before it touches
    // the constant or the keys.
    explicit KeyframeRestore(KeyframeControl* c)
        : link_(c->undoLink_), beforeConstant_(c->constant_), beforeKeys_(c->keys_) {}
    void Restore(int isUndo) override {
        KeyframeControl* c = *link_;
        if (!c) return;
        // The state after the change is not known when the record is made, so it is captured here,
        // just before being overwritten. Redo depends on this and therefore has to follow a
        // Restore with isUndo set.
        if (isUndo) {
            afterConstant_ = c->constant_;
            afterKeys_ = c->keys_;
        }
        Put(c, beforeConstant_, beforeKeys_);
    }
    void Redo() override {
        if (KeyframeControl* c = *link_) Put(c, afterConstant_, afterKeys_);
    }
    TSTR Description() override { return TSTR("Controller keys"); }

private:
    // Assigns the members directly rather than through SetValue, which would put another record on
    // the hold, and then tells dependents to re-evaluate.
    static void Put(KeyframeControl* c, const Point3& constant,
                    const std::vector<KeyframeControl::Key>& keys) {
        c->constant_ = constant;
        c->keys_ = keys;
        c->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Shares the slot, not the controller: the record keeps the slot alive while the destructor of
    // the controller sets its content to null.
    std::shared_ptr<KeyframeControl*> link_;
    Point3 beforeConstant_, afterConstant_{0.0f, 0.0f, 0.0f};
    std::vector<KeyframeControl::Key> beforeKeys_, afterKeys_;
};

// A dimension other than 3 becomes 1. Each controller, clones included, gets a link slot of its
// own, so undo records of the original never reach a copy.
KeyframeControl::KeyframeControl(int dimension)
    : dim_(dimension == 3 ? 3 : 1), undoLink_(std::make_shared<KeyframeControl*>(this)) {}

KeyframeControl::~KeyframeControl() { *undoLink_ = nullptr; }

void KeyframeControl::GetClassName(TSTR& s) { s = dim_ == 1 ? "Keyframe Float" : "Keyframe Point3"; }
Class_ID KeyframeControl::ClassID() { return dim_ == 1 ? KEYFRAME_FLOAT_CLASS_ID : KEYFRAME_POINT3_CLASS_ID; }
SClass_ID KeyframeControl::SuperClassID() { return dim_ == 1 ? CTRL_FLOAT_CLASS_ID : CTRL_POINT3_CLASS_ID; }

// Narrows valid to the span over which the result holds. With no key or a single key the value
// never changes, so valid is left alone. With keys at 0 and 100, a time of -20 narrows it to
// everything up to 0, and 130 to everything from 100 on.
Point3 KeyframeControl::ValueAt(TimeValue t, Interval& valid) const {
    if (keys_.empty()) return constant_;
    if (keys_.size() == 1) return keys_.front().v;
    if (t <= keys_.front().t) {
        valid &= Interval(TIME_NegInfinity, keys_.front().t);
        return keys_.front().v;
    }
    if (t >= keys_.back().t) {
        valid &= Interval(keys_.back().t, TIME_PosInfinity);
        return keys_.back().v;
    }
    // The early returns leave t strictly between the first and last key, so a later key and one
    // before it both exist. Key times strictly increase, so the division below cannot be by zero.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](TimeValue v, const Key& k) { return v < k.t; });
    auto prev = next - 1;
    // Between keys the value is taken to change at each instant, so the result holds for t alone.
    valid &= Interval(t, t);
    // With keys 0 at time 0 and 10 at time 100, time 25 gives u = 0.25 and the value 2.5. The
    // division is done in double because integer division would yield 0.
    return Lerp(prev->v, next->v, double(t - prev->t) / double(next->t - prev->t));
}

// With CTRL_RELATIVE the caller's val is an input as well: the controller's value is added to what
// it already holds.
void KeyframeControl::GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) {
    Point3 v = ValueAt(t, valid);
    if (dim_ == 1) {
        float* f = static_cast<float*>(val);
        *f = method == CTRL_RELATIVE ? *f + v.x : v.x;
    } else {
        Point3* p = static_cast<Point3*>(val);
        *p = method == CTRL_RELATIVE ? *p + v : v;
    }
}

// Replaces the key at exactly t or inserts before the first later one. This keeps the times
// strictly increasing, which ValueAt needs and Load demands. It neither records undo nor notifies;
// SetValue does both.
void KeyframeControl::SetKey(TimeValue t, const Point3& v) {
    auto at =
        std::lower_bound(keys_.begin(), keys_.end(), t, [](const Key& k, TimeValue v) { return k.t < v; });
    if (at != keys_.end() && at->t == t)
        at->v = v;
    else
        keys_.insert(at, Key{t, v});
}

// Sets the value at t in one of four ways, depending on animate mode and the keys present.
// Relative input is first turned into an absolute value, so the branches below deal with absolute
// values alone.
void KeyframeControl::SetValue(TimeValue t, void* val, int, GetSetMethod method) {
    Point3 in = dim_ == 1 ? Point3(*static_cast<float*>(val), 0.0f, 0.0f) : *static_cast<Point3*>(val);
    Interval ignored = FOREVER;
    Point3 current = ValueAt(t, ignored);
    if (method == CTRL_RELATIVE) in = in + current;
    // Has to come before the first change, because the record copies the current constant and
    // keys.
    if (theHold.Holding()) theHold.Put(new KeyframeRestore(this));
    if (Animating()) {
        // The first key set away from time 0 also pins the old constant at 0. With constant 2,
        // setting 8 at time 50 gives keys 2 at 0 and 8 at 50; without the pin the lone key would
        // make the value 8 at all times.
        if (keys_.empty() && t != 0) SetKey(0, constant_);
        SetKey(t, in);
    } else if (keys_.empty()) {
        constant_ = in;
    } else if (IsKeyAtTime(t)) {
        SetKey(t, in);
    } else {
        // Outside animate mode, with keys but none at t, the whole curve is shifted so that it
        // passes through the new value. With keys 1 at 0 and 3 at 100, setting 5 at 50 finds 2
        // there, so both keys move by 3 to 4 and 6.
        Point3 d = in - current;
        for (Key& k : keys_)
            k.v = k.v + d;
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

BOOL KeyframeControl::IsKeyAtTime(TimeValue t, DWORD) {
    return std::any_of(keys_.begin(), keys_.end(), [t](const Key& k) { return k.t == t; });
}

// An index out of range gives 0, which is also a possible key time, so callers check NumKeys
// first.
TimeValue KeyframeControl::GetKeyTime(int i) { return i >= 0 && i < NumKeys() ? keys_[size_t(i)].t : 0; }

// A keyframe controller of the same dimension hands over its constant and keys. Another controller
// of the same superclass is sampled at time 0, and that value becomes the constant. A different
// superclass, null or the controller itself changes nothing and sends no notification.
void KeyframeControl::Copy(Control* from) {
    if (!from || from == this) return;
    if (auto* k = dynamic_cast<KeyframeControl*>(from); k && k->dim_ == dim_) {
        keys_ = k->keys_;
        constant_ = k->constant_;
    } else if (from->SuperClassID() == SuperClassID()) {
        Interval valid = FOREVER;
        Point3 v(0.0f, 0.0f, 0.0f);
        // The source writes one float or a whole Point3 depending on its superclass, so the
        // pointer passed has to match the dimension.
        if (dim_ == 1)
            from->GetValue(0, &v.x, valid);
        else
            from->GetValue(0, &v, valid);
        keys_.clear();
        constant_ = v;
    } else {
        return;
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle KeyframeControl::Clone(RemapDir& remap) {
    auto* copy = new KeyframeControl(dim_);
    copy->constant_ = constant_;
    copy->keys_ = keys_;
    BaseClone(this, copy, remap);
    return copy;
}

IOResult KeyframeControl::Save(ISave* isave) {
    IOResult res = IO_OK;
    // Remembers a failure without stopping, so that each BeginChunk still meets its EndChunk.
    auto keep = [&](IOResult r) {
        if (r != IO_OK) res = r;
    };
    isave->BeginChunk(KEYCTRL_VALUE_CHUNK);
    // The dimension goes first so that Load can reject data of the other controller type before
    // taking the constant, which is three floats in either case.
    keep(chunkio::Put(isave, uint32_t(dim_)));
    keep(chunkio::Put(isave, constant_));
    isave->EndChunk();
    isave->BeginChunk(KEYCTRL_KEYS_CHUNK);
    keep(chunkio::Put(isave, uint32_t(keys_.size())));
    for (const Key& k : keys_) {
        keep(chunkio::Put(isave, int32_t(k.t)));
        keep(chunkio::Put(isave, k.v));
    }
    isave->EndChunk();
    return res;
}

// Reads into locals and assigns them at the very end, so a refused load leaves the controller as
// it was. Chunks may come in either order, unknown ones are skipped, and a missing keys chunk
// means no keys.
IOResult KeyframeControl::Load(ILoad* iload) {
    Point3 constant = constant_;
    std::vector<Key> keys;
    bool haveValue = false, haveKeys = false;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        chunkio::Reader r(iload);
        bool ok = true;
        if (iload->CurChunkID() == KEYCTRL_VALUE_CHUNK) {
            uint32_t dim = 0;
            ok = !haveValue && r.Get(dim) && int(dim) == dim_ && r.Get(constant) && Finite(constant) &&
                 !r.Remaining();
            haveValue = true;
        } else if (iload->CurChunkID() == KEYCTRL_KEYS_CHUNK) {
            uint32_t count = 0;
            // A key takes 16 bytes, so two keys need exactly 32 bytes after the count. Dividing
            // what remains, instead of multiplying count, keeps a huge count from overflowing into
            // a match, and it also bounds the loop.
            ok = !haveKeys && r.Get(count) && r.Remaining() % 16 == 0 && count == r.Remaining() / 16;
            haveKeys = true;
            for (uint32_t i = 0; ok && i < count; ++i) {
                int32_t t = 0;
                Point3 v;
                // A time equal to or below the previous one is refused, since ValueAt searches the
                // keys by time and divides by the gaps between them.
                ok = r.Get(t) && r.Get(v) && Finite(v) && (keys.empty() || keys.back().t < t);
                if (ok) keys.push_back(Key{t, v});
            }
        }
        // Taken while the chunk is still open, because the message is printed after it has been
        // closed.
        USHORT id = iload->CurChunkID();
        if (iload->CloseChunk() != IO_OK || !ok) {
            DebugPrint("Keyframe controller not loaded: chunk 0x%04x does not read\n", unsigned(id));
            return IO_ERROR;
        }
    }
    if (res == IO_ERROR || !haveValue) {
        DebugPrint("Keyframe controller not loaded: %s\n",
                   res == IO_ERROR ? "a malformed chunk header" : "no value chunk");
        return IO_ERROR;
    }
    constant_ = constant;
    keys_ = std::move(keys);
    return IO_OK;
}

Control* NewDefaultFloatController() { return new KeyframeControl(1); }
Control* NewDefaultPoint3Controller() { return new KeyframeControl(3); }
Control* NewDefaultColorController() { return new KeyframeControl(3); }

void AnimateOn() { g_animate = true; }
void AnimateOff() { g_animate = false; }
// Suspension leaves g_animate untouched, so the mode comes back by itself once each suspend has
// been resumed. After two suspends and one resume it is still off.
BOOL Animating() { return g_animate && g_suspend == 0; }
void SuspendAnimate() { ++g_suspend; }
void ResumeAnimate() {
    // A resume without a matching suspend is ignored; a negative depth would keep animate mode
    // off.
    if (g_suspend > 0) --g_suspend;
}
