/*
 * Sets up a material with chosen shaders and a manager, takes it through shader changes, and loads
 * managers from chunk bytes built by hand. Build and LoadManager both store their manager in mgr
 * and in the material's manager reference; Swap, Names, GiveMaps and MapsOfRows use mgr without a
 * check, so one of the two must run first. ManagerChunks makes the bytes that LoadManager reads.
 * SlotWatch and the free functions look at slots from outside, so a test can compare rows before
 * and after a change.
 */
#include "manager_fixture.h"

#include "host/interface.h"
#include "host/testing/chunkbytes.h"
#include "materials/advanced/chunks.h"

namespace {

constexpr int kNamedModule = 1402;

} // namespace

void ManagerTest::SetUp() {
    MtlFixture::SetUp();
    KeepOnlyBlocks(mtl); // each test gives the material the shaders it needs
    // The class directory belongs to the host interface and not to the fixture, so what is added
    // here has to be taken out again in TearDown, which does so by module number.
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (NamedShaderDesc* d : {&baseADesc, &baseAReorderedDesc, &baseBDesc, &baseCDesc, &checkedDesc,
                               &fortyDesc, &manyDesc, &highADesc, &highBDesc, &highA2Desc})
        dir.AddClass(d, kNamedModule);
}

void ManagerTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kNamedModule);
    MtlFixture::TearDown();
}

TexmapMgr* ManagerTest::Build(OMaxShaderBase* base, OMaxShaderBase* highlight) {
    // A null shader leaves the material's reference as it is; it does not clear it.
    if (base) mtl->ReplaceReference(kBaseShaderRef, base);
    if (highlight) mtl->ReplaceReference(kHighlightShaderRef, highlight);
    mgr = TexmapMgr::Create(mtl);
    mtl->ReplaceReference(kTexmapMgrRef, mgr);
    return mgr;
}

void ManagerTest::Swap(int which, OMaxShaderBase* shader, int mode) {
    // The snapshot has to come first, while the old shader is still the material's.
    mgr->SnapshotSlots(which, shader, mode);
    OMaxShaderBase* old = mtl->GetShader(which);
    // Replacing the reference may drop the last one to old. The flag keeps it from being deleted
    // then, as old is still used after the rebuild.
    if (old) old->noAutoDelete = 1;
    mtl->ReplaceReference(which == kBaseShader ? kBaseShaderRef : kHighlightShaderRef, shader);
    mgr->Rebuild(which, shader, mode);
    if (!old) return;
    old->noAutoDelete = 0;
    // Clearing the flag deletes nothing by itself, so a shader without dependents is deleted by
    // hand; one that something else still refers to stays.
    if (old->NumDependents() == 0) old->DeleteMe();
}

std::vector<std::string> ManagerTest::Names() {
    std::vector<std::string> names;
    // The bound takes in one row past the shaders' rows: 3 base and 2 highlight rows give six
    // names, rows 0 to 5.
    for (int r = 0; r < mgr->NumBaseRows() + mgr->NumHighlightRows() + 1; ++r)
        names.push_back(mgr->GetRowName(r).data());
    return names;
}

void ManagerTest::GiveMaps() {
    for (int r = 0; r < TexmapMgr::kRows; ++r) {
        if (!mgr->slots[r]) continue;
        maps[r] = new TestTexmap;
        mgr->SetTexmap(r, maps[r]);
    }
}

std::vector<Texmap*> ManagerTest::MapsOfRows(int count) {
    std::vector<Texmap*> m;
    for (int r = 0; r < count; ++r)
        m.push_back(mgr->GetTexmap(r));
    return m;
}

SlotWatch::SlotWatch(const std::vector<TexmapSlot*>& slots) {
    for (TexmapSlot* s : slots) {
        // One holder per entry, in the order given, so that Alive takes the same index as the
        // vector.
        auto* h = new TestRefHolder;
        h->ReplaceReference(0, s);
        holders.push_back(h);
    }
}

SlotWatch::~SlotWatch() {
    for (TestRefHolder* h : holders) {
        // The reference goes before the holder does, or the slot would keep a dependent that no
        // longer exists.
        h->DeleteReference(0);
        delete h;
    }
}

std::vector<TexmapSlot*> SlotsOf(TexmapMgr* mgr, int count) {
    std::vector<TexmapSlot*> s;
    for (int r = 0; r < count; ++r)
        s.push_back(mgr->slots[r]);
    return s;
}

std::vector<std::string> SharedRows(TexmapMgr* mgr) {
    std::vector<std::string> shared;
    // With b above a each pair is listed once, and empty rows do not count as shared. A slot at
    // rows 2, 5 and 9 gives "2=5", "2=9" and "5=9".
    for (int a = 0; a < TexmapMgr::kRows; ++a)
        for (int b = a + 1; b < TexmapMgr::kRows; ++b)
            if (mgr->slots[a] && mgr->slots[a] == mgr->slots[b])
                shared.push_back(std::to_string(a) + "=" + std::to_string(b));
    return shared;
}

TexmapMgr* ManagerTest::LoadManager(const std::vector<uint8_t>& chunks,
                                    const std::vector<TexmapSlot*>& rows) {
    auto* loaded = static_cast<TexmapMgr*>(GetTexmapMgrDesc()->Create(TRUE));
    ChunkReader reader(chunks.data(), chunks.size());
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed load is recorded
    // and the steps below still run.
    EXPECT_EQ(loaded->Load(&reader), IO_OK);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) loaded->ReplaceReference(int(i), rows[i]);
    mgr = loaded;
    mtl->ReplaceReference(kTexmapMgrRef, loaded);
    return loaded;
}

std::vector<uint8_t> ManagerChunks(int baseRows, int highlightRows, const std::vector<int>& ids,
                                   bool counts) {
    std::vector<uint8_t> types, params, shaders;
    // Each array chunk has an entry for every one of the kRows rows. Ids {2, 0} give the parameter
    // ids 2, 0, -1, -1 and so on; ids beyond kRows are ignored.
    for (int r = 0; r < TexmapMgr::kRows; ++r) {
        for (uint8_t b : U32Bytes(uint32_t(ROW_NONE)))
            types.push_back(b);
        for (uint8_t b : U32Bytes(uint32_t(size_t(r) < ids.size() ? ids[size_t(r)] : -1)))
            params.push_back(b);
        for (uint8_t b : U32Bytes(uint32_t(-1)))
            shaders.push_back(b);
    }
    std::vector<uint8_t> bytes = Concat({ChunkBytes(TEXMAPMGR_VERSION_CHUNK, U32Bytes(256), false),
                                         ChunkBytes(TEXMAPMGR_VERSION2_CHUNK, U32Bytes(256), false)});
    // Without counts the two chunks are absent, not zero, and baseRows and highlightRows go
    // unused.
    if (counts)
        bytes =
            Concat({bytes, ChunkBytes(TEXMAPMGR_BASE_ROWS_CHUNK, U32Bytes(uint32_t(baseRows)), false),
                    ChunkBytes(TEXMAPMGR_HIGHLIGHT_ROWS_CHUNK, U32Bytes(uint32_t(highlightRows)), false)});
    return Concat({bytes, ChunkBytes(TEXMAPMGR_ROW_TYPES_CHUNK, types, false),
                   ChunkBytes(TEXMAPMGR_PARAM_IDS_CHUNK, params, false),
                   ChunkBytes(TEXMAPMGR_SHADER_INDEX_CHUNK, shaders, false)});
}

TexmapSlot* SlotWith(Texmap* map) {
    TexmapSlot* s = TexmapSlot::Create(nullptr);
    s->SetTexmap(map);
    return s;
}
