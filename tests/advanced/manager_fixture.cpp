#include "manager_fixture.h"

#include "host/interface.h"

namespace {

constexpr int kNamedModule = 1402;

} // namespace

void ManagerTest::SetUp() {
    MtlFixture::SetUp();
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (NamedShaderDesc* d : {&baseADesc, &baseAReorderedDesc, &baseBDesc, &baseCDesc, &checkedDesc, &fortyDesc,
                               &manyDesc, &highADesc, &highBDesc, &highA2Desc})
        dir.AddClass(d, kNamedModule);
}

void ManagerTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kNamedModule);
    MtlFixture::TearDown();
}

TexmapMgr* ManagerTest::Build(OMaxShaderBase* base, OMaxShaderBase* highlight) {
    if (base) mtl->ReplaceReference(kBaseShaderRef, base);
    if (highlight) mtl->ReplaceReference(kHighlightShaderRef, highlight);
    mgr = TexmapMgr::Create(mtl);
    mtl->ReplaceReference(kTexmapMgrRef, mgr);
    return mgr;
}

void ManagerTest::Swap(int which, OMaxShaderBase* shader, int mode) {
    mgr->SnapshotSlots(which, shader, mode);
    OMaxShaderBase* old = mtl->GetShader(which);
    if (old) old->noAutoDelete = 1;
    mtl->ReplaceReference(which == kBaseShader ? kBaseShaderRef : kHighlightShaderRef, shader);
    mgr->Rebuild(which, shader, mode);
    if (!old) return;
    old->noAutoDelete = 0;
    if (old->NumDependents() == 0) old->DeleteMe();
}

std::vector<std::string> ManagerTest::Names() {
    std::vector<std::string> names;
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
        auto* h = new TestRefHolder;
        h->ReplaceReference(0, s);
        holders.push_back(h);
    }
}

SlotWatch::~SlotWatch() {
    for (TestRefHolder* h : holders) {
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
    for (int a = 0; a < TexmapMgr::kRows; ++a)
        for (int b = a + 1; b < TexmapMgr::kRows; ++b)
            if (mgr->slots[a] && mgr->slots[a] == mgr->slots[b])
                shared.push_back(std::to_string(a) + "=" + std::to_string(b));
    return shared;
}
