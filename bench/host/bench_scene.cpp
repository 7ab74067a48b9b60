// Scene loading, cloning and deletion of the shapes that must cost time in proportion to their
// size: chains of objects saved from the first down and from the last up, and a block whose table
// holds a reference in every entry. Items per second that stay flat from the small to the large
// size show the work per link or entry does not grow with the scene.
#include <benchmark/benchmark.h>

#include "host/classdesc.h"
#include "host/interface.h"
#include "host/iparamb2.h"
#include "host/scene.h"
#include "tests/host/scene_bytes.h"

namespace {

using namespace scenebytes;
using scenebytes::Object; // not the host's object class

constexpr SClass_ID kLinkSuper = 0xb000;
constexpr Class_ID kLinkClass(0x0be0c001, 0x0be0c002);
constexpr Class_ID kTableClass(0x0be0c003, 0x0be0c004);
constexpr ParamID kTable = 0;

// An object with one reference.
class Link : public ReferenceTarget {
public:
    Class_ID ClassID() override { return kLinkClass; }
    SClass_ID SuperClassID() override { return kLinkSuper; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return next; }
    void SetReference(int, RefTargetHandle t) override { next = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Link;
        copy->ReplaceReference(0, remap.CloneRef(next));
        BaseClone(this, copy, remap);
        return copy;
    }
    RefTargetHandle next = nullptr;
};

class LinkDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new Link; }
    const char* ClassName() override { return "Link"; }
    SClass_ID SuperClassID() override { return kLinkSuper; }
    Class_ID ClassID() override { return kLinkClass; }
    const char* Category() override { return ""; }
} linkDesc;

// An object whose only reference is its block of one table of references.
class TableOwner : public ReferenceTarget {
public:
    Class_ID ClassID() override { return kTableClass; }
    SClass_ID SuperClassID() override { return kLinkSuper; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle t) override { block = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle block = nullptr;
};

class TableDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new TableOwner; }
    const char* ClassName() override { return "Table Owner"; }
    SClass_ID SuperClassID() override { return kLinkSuper; }
    Class_ID ClassID() override { return kTableClass; }
    const char* Category() override { return ""; }
} tableDesc;

// clang-format off
ParamBlockDesc2 tableBlock(
    0, "table", 0, &tableDesc, P_AUTO_CONSTRUCT, 0,
    kTable, "targets", TYPE_REFTARG_TAB, 0, 0, 0, p_end,
    p_end);
// clang-format on

const bool registered = [] {
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    return dir.AddClass(&linkDesc) && dir.AddClass(&tableDesc);
}();

// Links, each referring to the next one (saved first to last) or to the one before it.
Bytes Chain(int n, bool fromTheFirst) {
    std::vector<Bytes> objects;
    for (int i = 0; i < n; ++i) {
        int32_t next = fromTheFirst ? i + 1 : i - 1;
        objects.push_back(Object(kLinkSuper, kLinkClass, {}, {next >= 0 && next < n ? next : -1}));
    }
    return Scene(objects, {fromTheFirst ? 0 : n - 1});
}

// A table owner whose block holds n references, all to one link.
Bytes WideBlock(int n) {
    std::vector<std::pair<ParamID, int32_t>> entries;
    for (int e = 0; e < n; ++e)
        entries.push_back({kTable, e});
    return Scene(
        {Object(kLinkSuper, kTableClass, {}, {1}),
         Object(PARAMETER_BLOCK2_CLASS_ID, PARAMBLOCK2_CLASS_ID,
                {BlockHeader(0, kLinkSuper, kTableClass), BlockName("table"),
                 BlockParam(kTable, TYPE_REFTARG_TAB, uint32_t(n), Bytes(size_t(n), 0)), BlockRefs(entries)},
                std::vector<int32_t>(size_t(n), 2)),
         Object(kLinkSuper, kLinkClass, {}, {-1})},
        {0});
}

ReferenceTarget* Load(const Bytes& bytes, benchmark::State& state) {
    ChunkReader r(bytes.data(), bytes.size());
    std::vector<ReferenceTarget*> roots;
    if (LoadScene(r, roots) != IO_OK || roots.empty() || !roots[0]) {
        state.SkipWithError("the scene did not load");
        return nullptr;
    }
    return roots[0];
}

// Load and delete, per link.
void BM_LoadChain(benchmark::State& state, bool fromTheFirst) {
    Bytes bytes = Chain(int(state.range(0)), fromTheFirst);
    for (auto _ : state)
        if (ReferenceTarget* root = Load(bytes, state)) root->DeleteMe();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_LoadChain, FromTheFirst, true)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadChain, FromTheLast, false)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Clone and delete the clone, per link.
void BM_CloneChain(benchmark::State& state) {
    Bytes bytes = Chain(int(state.range(0)), true);
    ReferenceTarget* root = Load(bytes, state);
    for (auto _ : state)
        if (ReferenceTarget* copy = CloneRefHierarchy(root)) copy->DeleteMe();
    if (root) root->DeleteMe();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CloneChain)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Load and delete, per table entry.
void BM_LoadWideBlock(benchmark::State& state) {
    Bytes bytes = WideBlock(int(state.range(0)));
    for (auto _ : state)
        if (ReferenceTarget* root = Load(bytes, state)) root->DeleteMe();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadWideBlock)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
