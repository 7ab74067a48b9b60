/*
 * Makes scene files as older versions of the light would have left them, and loads them. A light
 * is saved through the host, its scene bytes are parsed into a tree of chunks, the light's own
 * data is replaced and the tree is written out again. The chunk builders supply that replacement
 * data, including records of unusual length. The light's class must be registered while a scene is
 * loaded, which the scoped class registration takes care of.
 */
#include "light_scene.h"

#include <algorithm>
#include <cstring>
#include "host/interface.h"
#include "host/nametab.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "ostrelcore/testing.h"

namespace {

constexpr int kSceneDll = 931;

// One chunk of a scene, raw data or sub-chunks.
struct Chunk {
    USHORT id = 0;
    bool container = false;
    std::vector<uint8_t> data;
    std::vector<Chunk> kids;
};

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A chunk starts with a two-byte id and a four-byte word whose top bit marks a container. The
// other 31 bits give the size including these six bytes, so 12 bytes of data make a size of 18.
// Containers are parsed again within their own range. Sizes are taken as they stand, so the input
// must be well formed.
std::vector<Chunk> Parse(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
    std::vector<Chunk> chunks;
    while (begin + 6 <= end) {
        Chunk c;
        c.id = USHORT(bytes[begin] | bytes[begin + 1] << 8);
        uint32_t word = U32At(bytes, begin + 2);
        c.container = (word & 0x80000000u) != 0;
        size_t size = word & 0x7fffffffu;
        if (c.container)
            c.kids = Parse(bytes, begin + 6, begin + size);
        else
            c.data.assign(bytes.begin() + long(begin + 6), bytes.begin() + long(begin + size));
        chunks.push_back(std::move(c));
        begin += size;
    }
    return chunks;
}

// Sizes are worked out anew from the contents, so a chunk can be replaced by a longer or shorter
// one and its parents still fit.
std::vector<uint8_t> Bytes(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> all;
    for (const Chunk& c : chunks) {
        std::vector<uint8_t> b = ChunkBytes(c.id, c.container ? Bytes(c.kids) : c.data, c.container);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

Chunk* Find(std::vector<Chunk>& chunks, USHORT id) {
    for (Chunk& c : chunks)
        if (c.id == id) return &c;
    return nullptr;
}

// The class chunk holds three four-byte numbers; the last two are the parts of the class id, and
// the first is not looked at.
bool IsLight(Chunk& object) {
    Chunk* cls = Find(object.kids, SCENE_CLASS_CHUNK);
    return cls && cls->data.size() == 12 && U32At(cls->data, 4) == OLIGHT_CLASS_ID.PartA() &&
           U32At(cls->data, 8) == OLIGHT_CLASS_ID.PartB();
}

} // namespace

LightSceneClasses::LightSceneClasses() : shadowDesc(Class_ID(0x7e570131, 1), "Old Scene Shadows") {
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    dir.AddClass(GetOLightDesc(), kSceneDll);
    dir.AddClass(&shadowDesc, kSceneDll);
}

// Both classes were added under one DLL number, so a single call removes them.
LightSceneClasses::~LightSceneClasses() { GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kSceneDll); }

EngineVersionText::EngineVersionText(const char* text) { ostrel_testing::SetVersionString(text); }
EngineVersionText::~EngineVersionText() { ostrel_testing::SetVersionString(nullptr); }

std::vector<uint8_t> EmptyListChunk(USHORT id) {
    ChunkWriter w;
    w.BeginChunk(id);
    ExclList().Save(&w);
    w.EndChunk();
    return w.Bytes();
}

// The full record is 80 bytes of zero-padded text and a four-byte version, 84 in all. A smaller
// size cuts it from the end, a larger one adds zeros.
std::vector<uint8_t> VersionChunk(const std::string& text, int32_t version, size_t size) {
    std::vector<uint8_t> record(80, 0);
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 80), record.begin());
    std::vector<uint8_t> v = U32Bytes(uint32_t(version));
    record.insert(record.end(), v.begin(), v.end());
    record.resize(size);
    return ChunkBytes(0x1002, record, false);
}

std::vector<uint8_t> FormatChunk(const std::string& format, size_t size) {
    std::vector<uint8_t> record = U32Bytes(256);
    std::vector<uint8_t> name(8, 0);
    std::copy_n(format.begin(), std::min<size_t>(format.size(), 8), name.begin());
    record.insert(record.end(), name.begin(), name.end());
    record.resize(size);
    return ChunkBytes(0x1003, record, false);
}

std::vector<uint8_t> LightData(const std::string& text, int32_t version) {
    return Concat({EmptyListChunk(0x1000), EmptyListChunk(0x1001), VersionChunk(text, version)});
}

std::vector<uint8_t> SaveLightScene(OLight* light) {
    ChunkWriter w;
    if (SaveScene(&w, {light}) != IO_OK) return {};
    return w.Bytes();
}

std::vector<uint8_t> WithLightData(const std::vector<uint8_t>& scene, const std::vector<uint8_t>& data,
                                   bool oldOrder) {
    std::vector<Chunk> top = Parse(scene, 0, scene.size());
    Chunk* root = Find(top, SCENE_CHUNK);
    if (!root) return {};
    for (Chunk& object : root->kids) {
        if (object.id != SCENE_OBJECT_CHUNK || !IsLight(object)) continue;
        Chunk* record = Find(object.kids, SCENE_DATA_CHUNK);
        if (record) {
            // Without data the chunk becomes an empty raw chunk, not a container without children.
            record->container = !data.empty();
            record->data.clear();
            record->kids = Parse(data, 0, data.size());
        }
        Chunk* refs = Find(object.kids, SCENE_REFS_CHUNK);
        // The references are four bytes each after a leading four, so eleven of them need 48
        // bytes. Shorter lists are left as they are.
        if (oldOrder && refs && refs->data.size() >= 4 + 4 * 11)
            for (size_t k = 0; k < 4; ++k)
                std::swap(refs->data[4 + 4 * ref_common_photon + k], refs->data[4 + 4 * ref_area + k]);
    }
    return Bytes(top);
}

OLight* LoadLightScene(const std::vector<uint8_t>& scene, std::string* error) {
    ChunkReader r(scene.data(), scene.size());
    std::vector<ReferenceTarget*> roots;
    TSTR reason;
    // Exactly one root is expected. A single root that is not a light also gives nullptr, but
    // leaves the error text untouched.
    if (LoadScene(r, roots, &reason) != IO_OK || roots.size() != 1) {
        if (error) *error = reason.data();
        return nullptr;
    }
    return dynamic_cast<OLight*>(roots[0]);
}
