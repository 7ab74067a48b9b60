// The scene of rich_scene.h.
#include "rich_scene.h"

#include <gtest/gtest.h>

#include "host/curvectl.h"
#include "host/iparamb.h"
#include "host/nametab.h"
#include "host/scene.h"
#include "host/testing/leaks.h"
#include "host/testing/animate.h"
#include "host/testing/uvgen.h"

namespace {

// Builds one owner with a richly filled parameter block, saves it to bytes and deletes it again,
// so that tests can load the scene from those bytes. The constructor registers the Lists class and
// makes the nodes first, because the objects built afterwards use them. Live objects are counted
// around the build, which gives the number of objects and shows that deletion leaves none behind.
// DeleteRoots is the counterpart for roots that were loaded.
constexpr SClass_ID kListsSuper = 0x7703;
constexpr Class_ID kListsClass(0x1111000b, 0x2222000c);
enum : USHORT { kNamesChunk = 0x0100, kNodesChunk = 0x0101 };

// An object whose data is a name list and a node list.
class Lists : public ReferenceTarget {
public:
    Class_ID ClassID() override { return kListsClass; }
    SClass_ID SuperClassID() override { return kListsSuper; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Lists;
        copy->names = names;
        copy->nodes = nodes;
        // The lists are copied by hand; BaseClone then handles what the base class keeps.
        BaseClone(this, copy, remap);
        return copy;
    }
    // Both chunks are written even if the first list fails, so every BeginChunk has its EndChunk.
    // The first error is the one returned.
    IOResult Save(ISave* isave) override {
        isave->BeginChunk(kNamesChunk);
        IOResult a = names.Save(isave);
        isave->EndChunk();
        isave->BeginChunk(kNodesChunk);
        IOResult b = nodes.Save(isave);
        isave->EndChunk();
        return a != IO_OK ? a : b;
    }
    IOResult Load(ILoad* iload) override {
        IOResult res;
        // Chunks may come in either order, and one with another id is opened and closed without
        // being read. Running out of chunks ends the loop as success; only IO_ERROR is passed on
        // as failure.
        while ((res = iload->OpenChunk()) == IO_OK) {
            IOResult r = IO_OK;
            if (iload->CurChunkID() == kNamesChunk) r = names.Load(iload);
            if (iload->CurChunkID() == kNodesChunk) r = nodes.Load(iload);
            // Closes the chunk before a failed load returns, so opens and closes stay paired.
            iload->CloseChunk();
            if (r != IO_OK) return r;
        }
        return res == IO_ERROR ? IO_ERROR : IO_OK;
    }
    NameTab names;
    ExclList nodes;
};

class ListsDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new Lists; }
    const char* ClassName() override { return "Lists"; }
    SClass_ID SuperClassID() override { return kListsSuper; }
    Class_ID ClassID() override { return kListsClass; }
    const char* Category() override { return ""; }
} listsDesc;

// The constructor adds the class under this number and the destructor removes it by the same
// number.
constexpr int kListsDll = 3000;

// A legacy block: an animated float and a constant colour.
const ParamBlockEntry kLegacyLayout[] = {
    {TYPE_FLOAT, nullptr, TRUE, 1},
    {TYPE_RGBA, nullptr, TRUE, 2},
};

} // namespace

void DeleteRoots(const std::vector<ReferenceTarget*>& roots) {
    class Holder : public ReferenceMaker {
    public:
        explicit Holder(const std::vector<ReferenceTarget*>& roots) : refs(roots) {}
        int NumRefs() override { return int(refs.size()); }
        RefTargetHandle GetReference(int i) override { return refs[size_t(i)]; }
        void SetReference(int i, RefTargetHandle t) override { refs[size_t(i)] = t; }
        RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
            return REF_SUCCEED;
        }
        std::vector<ReferenceTarget*> refs;
    };
    // The slots start as null so that ReplaceReference makes a real reference for each root; roots
    // put straight into the vector would be stored without one.
    auto* holder = new Holder(std::vector<ReferenceTarget*>(roots.size(), nullptr));
    for (size_t i = 0; i < roots.size(); ++i)
        holder->ReplaceReference(int(i), roots[i]);
    // Deleting the holder drops its references, so a root that another root still uses outlives
    // the holder's own reference to it.
    holder->DeleteMe();
}

RichScene::RichScene() {
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(&listsDesc, kListsDll);
    INode* box = nodes_.Add("Box01");
    INode* sphere = nodes_.Add("Sphere01");
    // Taken after the nodes are made, so they are not part of the object count.
    int before = LiveAnimatables();
    TestOwner* owner = NewOwner();
    IParamBlock2* pb = owner->Block();
    SetPlainValues(pb);
    // This one object goes into mp_map here and into entry 2 of mp_refs below, so the scene holds
    // an object with two references from the same block.
    auto* shared = new Thing(11);
    pb->SetValue(mp_map, 0, shared);

    auto* lists = new Lists;
    lists->names.AddName("Light01");
    lists->names.SetFlag(NT_INCLUDE);
    lists->nodes.AddNode(box);
    lists->nodes.AddNode(sphere);
    pb->SetValue(mp_owned, 0, lists);

    ICurveCtl* curves = NewCurveControl();
    curves->SetNumCurves(2);
    curves->SetTitle("Falloff");
    curves->SetXRange(0.0f, 2.0f);
    CurvePoint middle{Point2(1.0f, 0.25f)};
    // Curve 1 is the second of the two, so the count has to be set before this.
    curves->GetControlCurve(1)->Insert(middle);
    pb->SetValue(mp_ref, 0, curves);

    const int ints[] = {1, 2, 3};
    // Emptying the table first makes the result exactly 1, 2, 3, whatever it held by default.
    pb->SetCount(mp_ints, 0);
    pb->Append(mp_ints, 3, ints);
    pb->SetCount(mp_floats, 2);
    // Animation is on just for this call, so entry 1 gets a key of 3.0 at time 10 while the later
    // values at time 0 stay constants.
    AnimateOn();
    pb->SetValue(mp_floats, 10, 3.0f, 1);
    AnimateOff();
    auto* uv = static_cast<StdUVGen*>(GetNewDefaultUVGen());
    uv->SetUScl(2.0f, 0);
    uv->SetCoordMapping(1);
    uv->SetSlotType(1);
    auto* xyz = static_cast<StdXYZGen*>(GetNewDefaultXYZGen());
    xyz->SetTiling(Point3(1.0f, 2.0f, 3.0f));
    IParamBlock* legacy = CreateParameterBlock(kLegacyLayout, 2, 4);
    // Set while animation is off, so the colour stays constant; the float at index 0 then gets a
    // key of 2.5 at time 10.
    legacy->SetValue(1, 0, Color(0.25f, 0.5f, 0.75f));
    AnimateOn();
    legacy->SetValue(0, 10, 2.5f);
    AnimateOff();
    // The table needs its four entries before SetValue can fill indices 0 to 3.
    pb->SetCount(mp_refs, 4);
    pb->SetValue(mp_refs, 0, uv, 0);
    pb->SetValue(mp_refs, 0, xyz, 1);
    pb->SetValue(mp_refs, 0, shared, 2);
    pb->SetValue(mp_refs, 0, legacy, 3);

    // Counted while everything is still alive, and controllers made by the keyed values are
    // included.
    objects_ = LiveAnimatables() - before;
    ChunkWriter w;
    // The roots include an empty one and the curve control, which is also reachable through
    // mp_ref.
    EXPECT_EQ(IO_OK, SaveScene(&w, {owner, nullptr, curves}));
    bytes_ = w.Bytes();
    owner->DeleteMe();
    // Deleting the owner must take everything it refers to along, the curve control included, so
    // the count returns to its starting value.
    EXPECT_EQ(before, LiveAnimatables());
}

RichScene::~RichScene() { GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kListsDll); }
