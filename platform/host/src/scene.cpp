// Saving and loading object graphs in the scene format of host/scene.h.
#include "host/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include "host/interface.h"

namespace {

constexpr uint32_t kSceneVersion = 1;

IOResult Write32(ISave* s, uint32_t v) {
    ULONG n;
    return s->Write(&v, 4, &n);
}

IOResult Read32(ILoad* l, uint32_t& v) {
    ULONG n;
    return l->Read(&v, 4, &n);
}

// Collects the objects reachable from the roots, each once, parents before children.
void Collect(ReferenceTarget* t, std::vector<ReferenceTarget*>& all, std::map<ReferenceTarget*, int>& index) {
    if (!t || index.count(t)) return;
    index[t] = int(all.size());
    all.push_back(t);
    for (int i = 0; i < t->NumRefs(); ++i)
        Collect(t->GetReference(i), all, index);
}

struct Loaded {
    ReferenceTarget* object = nullptr;
    std::vector<int32_t> refs;
};

// One reference to each loaded object while the post-load callbacks run.
class LoadHold : public ReferenceMaker {
public:
    void Add(ReferenceTarget* t) {
        refs_.push_back(nullptr);
        ReplaceReference(int(refs_.size()) - 1, t);
    }
    // Lets go of everything: objects that nobody else refers to are deleted, roots are kept.
    void Release(const std::vector<ReferenceTarget*>& roots) {
        for (size_t i = 0; i < refs_.size(); ++i) {
            bool root = std::find(roots.begin(), roots.end(), refs_[i]) != roots.end();
            ReplaceReference(int(i), nullptr, !root);
        }
    }
    int NumRefs() override { return int(refs_.size()); }
    RefTargetHandle GetReference(int i) override { return refs_[size_t(i)]; }
    void SetReference(int i, RefTargetHandle t) override { refs_[size_t(i)] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

private:
    std::vector<RefTargetHandle> refs_;
};

IOResult Fail(TSTR* error, const char* text) {
    if (error) *error = text;
    return IO_ERROR;
}

IOResult LoadObject(ChunkReader& r, Loaded& out, TSTR* error) {
    bool haveClass = false;
    IOResult res;
    while ((res = r.OpenChunk()) == IO_OK) {
        switch (r.CurChunkID()) {
        case SCENE_CLASS_CHUNK: {
            uint32_t sc, a, b;
            if (Read32(&r, sc) != IO_OK || Read32(&r, a) != IO_OK || Read32(&r, b) != IO_OK)
                return Fail(error, "short class record");
            ClassDesc* cd = GetCOREInterface()->GetDllDir().ClassDir().FindClass(sc, Class_ID(a, b));
            if (!cd) {
                char text[96];
                snprintf(text, sizeof text, "unknown class (0x%08lx, 0x%08lx) of super class 0x%lx",
                         (unsigned long)a, (unsigned long)b, (unsigned long)sc);
                return Fail(error, text);
            }
            auto* anim = static_cast<Animatable*>(cd->Create(TRUE));
            out.object = anim && anim->IsRefTarget() ? static_cast<ReferenceTarget*>(anim) : nullptr;
            if (!out.object) return Fail(error, "class created no reference target");
            haveClass = true;
            break;
        }
        case SCENE_DATA_CHUNK: {
            if (!haveClass) return Fail(error, "object data before its class");
            int depth = r.Depth();
            IOResult lr = out.object->Load(&r);
            while (r.Depth() > depth)
                r.CloseChunk();
            if (lr != IO_OK) return Fail(error, "object failed to load");
            break;
        }
        case SCENE_REFS_CHUNK: {
            uint32_t n;
            if (Read32(&r, n) != IO_OK || n > r.CurChunkLength() / 4)
                return Fail(error, "bad reference record");
            out.refs.resize(n);
            for (auto& v : out.refs)
                if (Read32(&r, reinterpret_cast<uint32_t&>(v)) != IO_OK)
                    return Fail(error, "short reference record");
            break;
        }
        default:
            break; // unknown chunks are skipped
        }
        r.CloseChunk();
    }
    if (res == IO_ERROR) return Fail(error, "malformed object chunk");
    return haveClass ? IO_OK : Fail(error, "object without a class");
}

} // namespace

IOResult SaveScene(ISave* isave, const std::vector<ReferenceTarget*>& roots) {
    std::vector<ReferenceTarget*> all;
    std::map<ReferenceTarget*, int> index;
    for (ReferenceTarget* r : roots)
        Collect(r, all, index);

    IOResult res = IO_OK;
    auto keep = [&](IOResult r) {
        if (r != IO_OK) res = r;
    };
    isave->BeginChunk(SCENE_CHUNK);
    isave->BeginChunk(SCENE_VERSION_CHUNK);
    keep(Write32(isave, kSceneVersion));
    isave->EndChunk();
    for (ReferenceTarget* t : all) {
        isave->BeginChunk(SCENE_OBJECT_CHUNK);
        isave->BeginChunk(SCENE_CLASS_CHUNK);
        Class_ID id = t->ClassID();
        keep(Write32(isave, t->SuperClassID()));
        keep(Write32(isave, id.PartA()));
        keep(Write32(isave, id.PartB()));
        isave->EndChunk();
        isave->BeginChunk(SCENE_DATA_CHUNK);
        keep(t->Save(isave));
        isave->EndChunk();
        isave->BeginChunk(SCENE_REFS_CHUNK);
        keep(Write32(isave, uint32_t(t->NumRefs())));
        for (int i = 0; i < t->NumRefs(); ++i) {
            ReferenceTarget* ref = t->GetReference(i);
            keep(Write32(isave, uint32_t(ref ? index[ref] : -1)));
        }
        isave->EndChunk();
        isave->EndChunk();
    }
    isave->BeginChunk(SCENE_ROOTS_CHUNK);
    keep(Write32(isave, uint32_t(roots.size())));
    for (ReferenceTarget* r : roots)
        keep(Write32(isave, uint32_t(r ? index[r] : -1)));
    isave->EndChunk();
    isave->EndChunk();
    return res;
}

IOResult LoadScene(ChunkReader& r, std::vector<ReferenceTarget*>& roots, TSTR* error) {
    roots.clear();
    std::vector<Loaded> objects;
    std::vector<int32_t> rootIndex;
    auto discard = [&](IOResult res) {
        for (Loaded& l : objects)
            if (l.object) l.object->DeleteMe();
        return res;
    };

    if (r.OpenChunk() != IO_OK || r.CurChunkID() != SCENE_CHUNK) return Fail(error, "not a scene");
    bool haveVersion = false;
    IOResult res;
    while ((res = r.OpenChunk()) == IO_OK) {
        switch (r.CurChunkID()) {
        case SCENE_VERSION_CHUNK: {
            uint32_t v;
            if (Read32(&r, v) != IO_OK || v != kSceneVersion)
                return discard(Fail(error, "unsupported scene version"));
            haveVersion = true;
            break;
        }
        case SCENE_OBJECT_CHUNK: {
            objects.emplace_back();
            if (LoadObject(r, objects.back(), error) != IO_OK) return discard(IO_ERROR);
            break;
        }
        case SCENE_ROOTS_CHUNK: {
            uint32_t n;
            if (Read32(&r, n) != IO_OK || n > r.CurChunkLength() / 4)
                return discard(Fail(error, "bad root record"));
            rootIndex.resize(n);
            for (auto& v : rootIndex)
                if (Read32(&r, reinterpret_cast<uint32_t&>(v)) != IO_OK)
                    return discard(Fail(error, "short root record"));
            break;
        }
        default:
            break;
        }
        r.CloseChunk();
    }
    if (res == IO_ERROR) return discard(Fail(error, "malformed scene chunk"));
    r.CloseChunk();
    if (!haveVersion) return discard(Fail(error, "scene without a version"));

    auto valid = [&](int32_t i) { return i >= 0 && size_t(i) < objects.size(); };
    for (Loaded& l : objects)
        for (int32_t i : l.refs)
            if (i != -1 && !valid(i)) return discard(Fail(error, "reference to a missing object"));
    for (int32_t i : rootIndex)
        if (i != -1 && !valid(i)) return discard(Fail(error, "root is a missing object"));

    for (Loaded& l : objects) {
        for (size_t i = 0; i < l.refs.size(); ++i) {
            int to = l.object->RemapRefOnLoad(int(i));
            if (to < 0 || to >= l.object->NumRefs()) continue;
            l.object->ReplaceReference(to, l.refs[i] < 0 ? nullptr : objects[size_t(l.refs[i])].object);
        }
    }
    for (int32_t i : rootIndex)
        roots.push_back(i < 0 ? nullptr : objects[size_t(i)].object);
    // The callbacks may replace loaded objects (an upgrade, say), which then go as soon as nothing
    // refers to them; held here, every loaded object lives until they are done. Letting go
    // afterwards deletes whatever belongs to nobody, also objects whose only references were
    // dropped on the way in (RemapRefOnLoad); the roots stay.
    LoadHold hold;
    for (Loaded& l : objects)
        hold.Add(l.object);
    r.RunPostLoadCallbacks();
    hold.Release(roots);
    return IO_OK;
}

IOResult SaveSceneFile(const char* path, const std::vector<ReferenceTarget*>& roots) {
    ChunkWriter w;
    if (SaveScene(&w, roots) != IO_OK) return IO_ERROR;
    FILE* f = fopen(path, "wb");
    if (!f) return IO_ERROR;
    size_t n = fwrite(w.Bytes().data(), 1, w.Bytes().size(), f);
    bool ok = fclose(f) == 0 && n == w.Bytes().size();
    return ok ? IO_OK : IO_ERROR;
}

IOResult LoadSceneFile(const char* path, std::vector<ReferenceTarget*>& roots, TSTR* error) {
    FILE* f = fopen(path, "rb");
    if (!f) return Fail(error, "cannot open the file");
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    ChunkReader r(bytes.data(), bytes.size());
    return LoadScene(r, roots, error);
}
