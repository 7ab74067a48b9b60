// The objects of pb_fixture.h. The owner's class descriptor is defined before the block
// descriptor that names it.
#include "pb_fixture.h"

#include <cstdio>
#include "host/ioapi.h"
#include "host/testing/animate.h"

namespace {

// Makes Thing known to the class directory, which looks classes up by super class and class id
// together. Create ignores its loading flag, since a Thing is built the same way in both cases.
class ThingDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new Thing; }
    const char* ClassName() override { return "Thing"; }
    SClass_ID SuperClassID() override { return kThingSuper; }
    Class_ID ClassID() override { return kThingClass; }
    const char* Category() override { return ""; }
};
// RegisteredClasses hands the address of this object to the class directory, so it needs static
// storage to outlive the registrations.
ThingDesc thingDesc;

} // namespace

// Objects in one source file are initialised in the order of their definitions, so this one is
// complete when mainDesc's constructor receives its address.
TestOwnerDesc ownerDesc("Test Owner", kOwnerClass);
LogAccessor logAccessor;

// clang-format off
ParamBlockDesc2 mainDesc(
    0, "main", 0, &ownerDesc, P_AUTO_CONSTRUCT, TestOwner::kBlockRef,
    mp_float,     "float",     TYPE_FLOAT,           P_ANIMATABLE,                 0,
        p_default, 0.25f, p_range, 0.0f, 10.0f, p_end,
    mp_int,       "int",       TYPE_INT,             P_ANIMATABLE,                 0,
        p_default, 3, p_range, 0, 100, p_end,
    mp_bool,      "bool",      TYPE_BOOL,            0,                            0,
        p_default, TRUE, p_end,
    mp_color,     "color",     TYPE_RGBA,            P_ANIMATABLE,                 0,
        p_default, Color(0.1f, 0.2f, 0.3f), p_end,
    mp_point,     "point",     TYPE_POINT3,          P_RESET_DEFAULT,              0,
        p_default, Point3(-1.0f, -1.0f, -1.0f), p_end,
    mp_pcnt,      "pcnt",      TYPE_PCNT_FRAC,       0,                            0,
        p_default, 0.5f, p_end,
    mp_world,     "world",     TYPE_WORLD,           0,                            0,
        p_default, 100.0f, p_end,
    mp_string,    "string",    TYPE_STRING,          0,                            0,
        p_default, "hello", p_end,
    mp_map,       "map",       TYPE_TEXMAP,          P_SUBANIM,                    0,
        p_end,
    mp_owned,     "owned map", TYPE_TEXMAP,          P_OWNERS_REF,                 0,
        p_refno, TestOwner::kOwnedMapRef, p_subtexno, 0, p_end,
    mp_ref,       "ref",       TYPE_REFTARG,         0,                            0,
        p_end,
    mp_ints,      "ints",      TYPE_INT_TAB, 2,      0,                            0,
        p_default, 7, p_end,
    mp_floats,    "floats",    TYPE_FLOAT_TAB, 0,    P_ANIMATABLE,                 0,
        p_default, 1.5f, p_end,
    mp_refs,      "refs",      TYPE_REFTARG_TAB, 0,  P_COMPUTED_NAME | P_SUBANIM,  0,
        p_accessor, &logAccessor, p_end,
    mp_transient, "transient", TYPE_FLOAT,           P_TRANSIENT,                  0,
        p_accessor, &logAccessor, p_end,
    mp_clamped,   "clamped",   TYPE_INT,             P_RESET_DEFAULT,              0,
        p_default, 5, p_accessor, &logAccessor, p_end,
    p_end);
// clang-format on

RefTargetHandle Thing::Clone(RemapDir& remap) {
    auto* t = new Thing(tag);
    BaseClone(this, t, remap);
    return t;
}

// Writes the tag as raw bytes in one chunk. Load opens the first chunk without looking at its id
// and reads the same number of bytes, so the tag's chunk has to stay first.
IOResult Thing::Save(ISave* isave) {
    ULONG n = 0;
    isave->BeginChunk(1);
    IOResult r = isave->Write(&tag, sizeof tag, &n);
    isave->EndChunk();
    return r;
}

IOResult Thing::Load(ILoad* iload) {
    ULONG n = 0;
    if (iload->OpenChunk() != IO_OK) return IO_ERROR;
    IOResult r = iload->Read(&tag, sizeof tag, &n);
    // Runs after a failed read too, so that open and close stay paired; r carries the read's
    // result past it.
    iload->CloseChunk();
    return r;
}

// With loading set, the references are filled in afterwards from outside. Otherwise
// MakeAutoParamBlocks builds the block of mainDesc, which is marked P_AUTO_CONSTRUCT, and stores
// it in slot kBlockRef.
TestOwner::TestOwner(ClassDesc2* cd, bool loading) : cd_(cd) {
    if (!loading) cd->MakeAutoParamBlocks(this);
}

RefTargetHandle TestOwner::Clone(RemapDir& remap) {
    // Passing true for loading keeps the copy from making a default block that the loop below
    // would replace at once.
    auto* copy = new TestOwner(cd_, true);
    for (int i = 0; i < kNumRefs; ++i)
        copy->ReplaceReference(i, remap.CloneRef(refs_[i]));
    BaseClone(this, copy, remap);
    return copy;
}

// Logs each message with the parameter and table index it concerns. Both stay -1 when the sender
// is no parameter block; otherwise LastNotifyParamID returns the id and fills in h.tab.
RefResult TestOwner::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    Heard h{message, -1, -1};
    if (auto* b = dynamic_cast<IParamBlock2*>(hTarget)) h.id = b->LastNotifyParamID(h.tab);
    heard.push_back(h);
    return REF_SUCCEED;
}

// The transient parameter is computed as twice mp_float: the default 0.25 reads as 0.5. Handing
// valid on to the inner GetValue ties the result's validity to that of mp_float. For other ids v
// stays untouched.
void LogAccessor::Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t, Interval& valid) {
    auto* o = dynamic_cast<TestOwner*>(owner);
    if (id != mp_transient || !o) return;
    float f = 0.0f;
    o->Block()->GetValue(mp_float, t, f, valid);
    v.f = 2.0f * f;
}

// Logs the value as it came in, beside what the block still holds at that moment, and clamps
// afterwards. Setting mp_clamped to 15 over the default 5 logs 15 and 5, then passes 10 on; -4
// becomes 0.
void LogAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) {
    auto* o = dynamic_cast<TestOwner*>(owner);
    int stored = 0;
    if (o && id == mp_clamped) stored = o->Block()->GetInt(mp_clamped, t);
    sets.push_back({id, tabIndex, v.i, stored});
    if (id == mp_clamped) v.i = v.i < 0 ? 0 : v.i > 10 ? 10 : v.i;
}

// The transient has no keys of its own, so its key times are those of mp_float, from which Get
// computes it.
BOOL LogAccessor::KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto* o = dynamic_cast<TestOwner*>(owner);
    return o && id == mp_transient && o->Block()->KeyFrameAtTime(mp_float, t);
}

TSTR LogAccessor::GetLocalName(ReferenceMaker*, ParamID, int tabIndex) {
    TSTR s;
    s.printf("Item %d", tabIndex);
    return s;
}

void LogAccessor::TabChanged(tab_changes change, ReferenceMaker*, ParamID id, int tabIndex, int count) {
    char text[64];
    // Four ints of at most 11 characters, three separators and the terminator make 48, which fits
    // in text. Index 0 and count 2 end the entry with "@0+2".
    snprintf(text, sizeof text, "%d:%d@%d+%d", int(change), int(id), tabIndex, count);
    tabChanges.push_back(text);
}

// Each instance takes its own number, 1000 and then 1001, so the destructor's RemoveDll drops just
// the classes this instance added.
RegisteredClasses::RegisteredClasses(ClassDesc* owner) {
    static int next = 1000;
    dll_ = next++;
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    dir.AddClass(owner, dll_);
    dir.AddClass(&thingDesc, dll_);
}

RegisteredClasses::~RegisteredClasses() { GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(dll_); }

TestOwner* NewOwner() { return static_cast<TestOwner*>(ownerDesc.Create(FALSE)); }

// Every value differs from its default in mainDesc, so a value lost on the way shows up. The float
// and the colour are set at times 10 and 20 with animation on to get keys; mp_int is animatable
// too, so it has to wait until after AnimateOff to stay constant.
void SetPlainValues(IParamBlock2* pb) {
    AnimateOn();
    pb->SetValue(mp_float, 10, 8.25f);
    pb->SetValue(mp_color, 20, Color(0.9f, 0.8f, 0.7f));
    AnimateOff();
    pb->SetValue(mp_int, 0, 9);
    pb->SetValue(mp_bool, 0, FALSE);
    pb->SetValue(mp_point, 0, Point3(1.0f, 2.0f, 3.0f));
    pb->SetValue(mp_pcnt, 0, 0.125f);
    pb->SetValue(mp_world, 0, 12.5f);
    pb->SetValue(mp_string, 0, "saved text");
}
