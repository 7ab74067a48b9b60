// What the texture-map manager's tests share: a material with chosen shaders and a new manager,
// the material's side of a shader change, and probes that follow slots and their maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "fixtures.h"
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "materials/advanced/texmap_mgr.h"
#include "named_shaders.h"

class ManagerTest : public MtlFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The material takes base and highlight (either may be nullptr), then a new manager.
    TexmapMgr* Build(OMaxShaderBase* base, OMaxShaderBase* highlight);
    // What the material does around a change of its shader `which`: snapshot, the reference
    // replaced while the old shader is kept alive, rebuild, then the old shader let go of.
    void Swap(int which, OMaxShaderBase* shader, int mode = REBUILD_KEEP_BY_NAME);
    // The names of the rows below N1 + N2 + 1.
    std::vector<std::string> Names();
    // A map of its own in every row that has a slot, kept in maps[row].
    void GiveMaps();
    // The maps of rows 0 .. count-1 (nullptr where a row has none).
    std::vector<Texmap*> MapsOfRows(int count);
    // A manager as a scene brings it: made by the host while loading, its chunks read, its
    // saved slots back as references 0 .. (nullptr: none); then the material takes it.
    TexmapMgr* LoadManager(const std::vector<uint8_t>& chunks, const std::vector<TexmapSlot*>& rows);

    TexmapMgr* mgr = nullptr;
    Texmap* maps[TexmapMgr::kRows] = {};
};

// Holds a reference to each slot it is given and hears when one is deleted.
class SlotWatch {
public:
    explicit SlotWatch(const std::vector<TexmapSlot*>& slots);
    ~SlotWatch();
    SlotWatch(const SlotWatch&) = delete;
    SlotWatch& operator=(const SlotWatch&) = delete;
    // Whether slot i still exists.
    bool Alive(size_t i) const { return holders[i]->ref != nullptr; }

private:
    std::vector<TestRefHolder*> holders;
};

// The manager's chunks as Save writes them: the row counts (left out with counts false) and
// the parameter ids of the first rows (-1 for the rest).
std::vector<uint8_t> ManagerChunks(int baseRows, int highlightRows, const std::vector<int>& ids,
                                   bool counts = true);
// A new slot without owner holding map.
TexmapSlot* SlotWith(Texmap* map);
// The slots the manager holds at rows 0 .. count-1.
std::vector<TexmapSlot*> SlotsOf(TexmapMgr* mgr, int count);
// Rows that hold one slot together, as "a=b".
std::vector<std::string> SharedRows(TexmapMgr* mgr);
