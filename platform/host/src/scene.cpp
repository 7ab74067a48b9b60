// Saving and loading object graphs in the scene format of host/scene.h.
#include "host/scene.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <new>
#include <queue>
#include <unordered_map>
#include "host/control.h"
#include "host/debug.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/iparamb2.h"
#include "nodes_internal.h"
#include "targetholder.h"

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

// Reads the open chunk as a u32 count and that many i32 values, nothing more and nothing less.
bool ReadIndexList(ILoad* l, std::vector<int32_t>& values) {
    uint32_t n = 0;
    ULONG length = l->CurChunkLength();
    if (length < 4 || (length - 4) % 4 != 0 || Read32(l, n) != IO_OK || n != (length - 4) / 4) return false;
    values.resize(n);
    for (int32_t& v : values)
        if (Read32(l, reinterpret_cast<uint32_t&>(v)) != IO_OK) return false;
    return true;
}

// The objects reachable from the roots, each once, every object before those it refers to
// (first seen, first listed).
void Collect(const std::vector<ReferenceTarget*>& roots, std::vector<ReferenceTarget*>& all,
             std::unordered_map<ReferenceTarget*, int>& index) {
    std::vector<std::pair<ReferenceTarget*, int>> path;
    auto visit = [&](ReferenceTarget* t) {
        if (!t || index.count(t)) return;
        index[t] = int(all.size());
        all.push_back(t);
        path.push_back({t, 0});
    };
    for (ReferenceTarget* root : roots) {
        visit(root);
        while (!path.empty()) {
            auto& [t, next] = path.back();
            if (next >= t->NumRefs()) {
                path.pop_back();
                continue;
            }
            visit(t->GetReference(next++));
        }
    }
}

// What an object's Load may read: the chunks inside its data chunk, never the data chunk itself
// or what lies beyond it. Post-load callbacks go to the load's own queue.
class ObjectLoad : public ILoad {
public:
    ObjectLoad(ChunkReader& reader, ChunkReader& callbacks) : r_(reader), callbacks_(callbacks) {}
    // The data chunk just opened is the floor.
    void Enter() { floor_ = r_.Depth(); }

    IOResult OpenChunk() override { return r_.OpenChunk(); }
    USHORT CurChunkID() override { return r_.CurChunkID(); }
    ULONG CurChunkLength() override { return r_.CurChunkLength(); }
    IOResult CloseChunk() override { return r_.Depth() > floor_ ? r_.CloseChunk() : IO_ERROR; }
    USHORT PeekNextChunkID() override { return r_.PeekNextChunkID(); }
    IOResult Read(void* buf, ULONG nbytes, ULONG* nread) override { return r_.Read(buf, nbytes, nread); }
    IOResult ReadCStringChunk(char** buf) override { return r_.ReadCStringChunk(buf); }
    void RegisterPostLoadCallback(PostLoadCallback* cb) override { callbacks_.RegisterPostLoadCallback(cb); }
    void SetObsolete() override { r_.SetObsolete(); }

private:
    ChunkReader& r_;
    ChunkReader& callbacks_;
    int floor_ = 0;
};

// One load of a scene: everything it makes is held until the scene is known to be whole, so
// that a failure at any point can delete all of it and nothing else.
class SceneLoader {
public:
    SceneLoader(ChunkReader& r, TSTR* error)
        : r_(r), error_(error), callbacks_(nullptr, 0), load_(r, callbacks_) {}

    IOResult Load(std::vector<ReferenceTarget*>& roots) {
        // Loading is no edit: nothing of it is undone, and no value set on the way becomes a key.
        theHold.Suspend();
        SuspendAnimate();
        ULONG firstNode = NextNodeHandle();
        IOResult res = IO_ERROR;
        try {
            res = ReadScene();
            if (res == IO_OK) res = CheckIndices();
            if (res == IO_OK) res = Link();
            if (res == IO_OK) res = CheckLinks();
        } catch (const std::bad_alloc&) {
            // Counts are checked against what the file holds, but a large file may still ask for
            // more than there is: the scene does not load, and the rest goes as on any failure.
            res = Fail(SCENE_CHUNK, -1, "out of memory");
        }
        if (res == IO_OK) {
            callbacks_.RunPostLoadCallbacks();
            // A callback that met data of an older form says so to its own reader.
            if (callbacks_.IsObsolete()) r_.SetObsolete();
            Finish(roots);
        } else {
            Discard(firstNode);
        }
        ResumeAnimate();
        theHold.Resume();
        return res;
    }

private:
    struct Saved {
        Class_ID classID;
        SClass_ID superID = 0;
        bool haveData = false;
        bool haveRefs = false;
        std::vector<int32_t> refs;                  // object index per saved reference, -1 for none
        std::vector<std::pair<int, int32_t>> links; // (slot, object index) of the references kept
    };

    // Says why the load fails and where: the reason into the caller's error, the reason, chunk
    // and object to the debug output.
    IOResult Fail(USHORT chunk, int object, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        va_list args;
        va_start(args, format);
        TSTR reason;
        reason.vprintf(format, args);
        va_end(args);
        if (error_) *error_ = reason;
        if (object >= 0)
            DebugPrint("Scene not loaded: %s (chunk 0x%04x of object %d)\n", reason.data(), unsigned(chunk),
                       object);
        else
            DebugPrint("Scene not loaded: %s (chunk 0x%04x)\n", reason.data(), unsigned(chunk));
        return IO_ERROR;
    }

    ReferenceTarget* Object(int i) const { return objects_.Held(i); }
    int Count() const { return int(saved_.size()); }

    IOResult ReadScene() {
        if (r_.OpenChunk() != IO_OK || r_.CurChunkID() != SCENE_CHUNK)
            return Fail(SCENE_CHUNK, -1, "not a scene");
        bool haveVersion = false, haveRoots = false;
        IOResult res;
        while ((res = r_.OpenChunk()) == IO_OK) {
            IOResult step = IO_OK;
            switch (r_.CurChunkID()) {
            case SCENE_VERSION_CHUNK: {
                uint32_t v = 0;
                if (haveVersion) {
                    step = Fail(SCENE_VERSION_CHUNK, -1, "two version records");
                } else if (r_.CurChunkLength() != 4 || Read32(&r_, v) != IO_OK || v != kSceneVersion) {
                    step = Fail(SCENE_VERSION_CHUNK, -1, "unsupported scene version");
                }
                haveVersion = true;
                break;
            }
            case SCENE_OBJECT_CHUNK:
                step = ReadObject();
                break;
            case SCENE_ROOTS_CHUNK:
                if (haveRoots)
                    step = Fail(SCENE_ROOTS_CHUNK, -1, "two root records");
                else if (!ReadIndexList(&r_, rootIndex_))
                    step = Fail(SCENE_ROOTS_CHUNK, -1, "bad root record");
                haveRoots = true;
                break;
            default:
                break; // unknown chunks are skipped
            }
            r_.CloseChunk();
            if (step != IO_OK) return step;
        }
        if (res == IO_ERROR) return Fail(SCENE_CHUNK, -1, "malformed scene chunk");
        r_.CloseChunk();
        if (!haveVersion) return Fail(SCENE_VERSION_CHUNK, -1, "scene without a version");
        if (!haveRoots) return Fail(SCENE_ROOTS_CHUNK, -1, "scene without roots");
        return IO_OK;
    }

    // The open object chunk: its class, its data and its references, each exactly once.
    IOResult ReadObject() {
        int index = Count();
        saved_.emplace_back();
        bool haveClass = false;
        IOResult res;
        while ((res = r_.OpenChunk()) == IO_OK) {
            IOResult step = IO_OK;
            switch (r_.CurChunkID()) {
            case SCENE_CLASS_CHUNK:
                step = haveClass ? Fail(SCENE_CLASS_CHUNK, index, "two class records") : Create(index);
                haveClass = true;
                break;
            case SCENE_DATA_CHUNK:
                step = !haveClass ? Fail(SCENE_DATA_CHUNK, index, "object data before its class")
                                  : LoadData(index);
                break;
            case SCENE_REFS_CHUNK: {
                Saved& s = saved_[size_t(index)];
                if (s.haveRefs)
                    step = Fail(SCENE_REFS_CHUNK, index, "two reference records");
                else if (!ReadIndexList(&r_, s.refs))
                    step = Fail(SCENE_REFS_CHUNK, index, "bad reference record");
                s.haveRefs = true;
                break;
            }
            default:
                break;
            }
            r_.CloseChunk();
            if (step != IO_OK) return step;
        }
        if (res == IO_ERROR) return Fail(SCENE_OBJECT_CHUNK, index, "malformed object chunk");
        if (!haveClass) return Fail(SCENE_OBJECT_CHUNK, index, "object without a class");
        // An object that never read its data is not the object that was saved.
        if (!saved_[size_t(index)].haveData) return Fail(SCENE_OBJECT_CHUNK, index, "object without data");
        return IO_OK;
    }

    IOResult Create(int index) {
        uint32_t sc = 0, a = 0, b = 0;
        if (r_.CurChunkLength() != 12 || Read32(&r_, sc) != IO_OK || Read32(&r_, a) != IO_OK ||
            Read32(&r_, b) != IO_OK)
            return Fail(SCENE_CLASS_CHUNK, index, "bad class record");
        Saved& s = saved_[size_t(index)];
        s.superID = sc;
        s.classID = Class_ID(a, b);
        ClassDesc* cd = GetCOREInterface()->GetDllDir().ClassDir().FindClass(sc, s.classID);
        if (!cd)
            return Fail(SCENE_CLASS_CHUNK, index, "unknown class (0x%08lx, 0x%08lx) of super class 0x%lx",
                        (unsigned long)a, (unsigned long)b, (unsigned long)sc);
        auto* anim = static_cast<Animatable*>(cd->Create(TRUE));
        if (anim && !anim->IsRefTarget()) {
            if (anim->IsRefMaker())
                static_cast<ReferenceMaker*>(anim)->DeleteMe();
            else
                anim->DeleteThis();
            anim = nullptr;
        }
        if (!anim) return Fail(SCENE_CLASS_CHUNK, index, "class created no reference target");
        auto* object = static_cast<ReferenceTarget*>(anim);
        if (objects_.Hold(object) != index) {
            object->DeleteMe();
            return Fail(SCENE_CLASS_CHUNK, index, "class created an object the scene cannot hold");
        }
        return IO_OK;
    }

    IOResult LoadData(int index) {
        Saved& s = saved_[size_t(index)];
        if (s.haveData) return Fail(SCENE_DATA_CHUNK, index, "two data records");
        s.haveData = true;
        ReferenceTarget* object = Object(index);
        if (!object) return Fail(SCENE_DATA_CHUNK, index, "object deleted while it loaded");
        int depth = r_.Depth();
        load_.Enter();
        IOResult res = object->Load(&load_);
        while (r_.Depth() > depth)
            r_.CloseChunk();
        if (res != IO_OK)
            return Fail(SCENE_DATA_CHUNK, index, "object of class (0x%08lx, 0x%08lx) failed to load its data",
                        (unsigned long)s.classID.PartA(), (unsigned long)s.classID.PartB());
        return IO_OK;
    }

    // Every saved index names an object of the scene, and no object is a root twice.
    IOResult CheckIndices() {
        for (int k = 0; k < Count(); ++k) {
            const std::vector<int32_t>& refs = saved_[size_t(k)].refs;
            for (size_t i = 0; i < refs.size(); ++i)
                if (refs[i] < -1 || refs[i] >= Count())
                    return Fail(SCENE_REFS_CHUNK, k, "reference %d is object %ld, the scene holds %d", int(i),
                                long(refs[i]), Count());
        }
        std::vector<bool> isRoot(size_t(Count()), false);
        for (size_t i = 0; i < rootIndex_.size(); ++i) {
            int32_t v = rootIndex_[i];
            if (v < -1 || v >= Count())
                return Fail(SCENE_ROOTS_CHUNK, -1, "root %d is object %ld, the scene holds %d", int(i),
                            long(v), Count());
            if (v >= 0 && isRoot[size_t(v)])
                return Fail(SCENE_ROOTS_CHUNK, -1, "object %ld is a root twice", long(v));
            if (v >= 0) isRoot[size_t(v)] = true;
        }
        return IO_OK;
    }

    // Puts each saved reference where its maker says, every maker before its targets, so that the
    // loop check of a link never walks what lies below the target.
    IOResult Link() {
        std::vector<int> incoming(size_t(Count()), 0);
        for (int k = 0; k < Count(); ++k) {
            Saved& s = saved_[size_t(k)];
            ReferenceTarget* maker = Object(k);
            if (!maker) return Fail(SCENE_OBJECT_CHUNK, k, "object deleted while the scene loaded");
            int slots = maker->NumRefs();
            std::vector<int> from(size_t(slots > 0 ? slots : 0), -1);
            for (size_t i = 0; i < s.refs.size(); ++i) {
                int to = maker->RemapRefOnLoad(int(i));
                if (to < 0 || to >= slots) continue; // a reference the class no longer has
                if (from[size_t(to)] >= 0)
                    return Fail(SCENE_REFS_CHUNK, k, "references %d and %d both go to slot %d",
                                from[size_t(to)], int(i), to);
                from[size_t(to)] = int(i);
                s.links.emplace_back(to, s.refs[i]);
                if (s.refs[i] >= 0) ++incoming[size_t(s.refs[i])];
            }
        }
        // Makers first, the lowest index first among those that are free.
        std::priority_queue<int, std::vector<int>, std::greater<int>> free;
        for (int k = 0; k < Count(); ++k)
            if (incoming[size_t(k)] == 0) free.push(k);
        std::vector<int> order;
        while (!free.empty()) {
            int k = free.top();
            free.pop();
            order.push_back(k);
            for (auto [slot, t] : saved_[size_t(k)].links)
                if (t >= 0 && --incoming[size_t(t)] == 0) free.push(t);
        }
        if (int(order.size()) < Count()) {
            int k = 0;
            while (incoming[size_t(k)] == 0)
                ++k;
            return Fail(SCENE_REFS_CHUNK, k, "the references of object %d lead back to it", k);
        }
        for (int k : order) {
            ReferenceTarget* maker = Object(k);
            for (auto [slot, t] : saved_[size_t(k)].links)
                if (maker->ReplaceReference(slot, t < 0 ? nullptr : Object(t)) != REF_SUCCEED)
                    return Fail(SCENE_REFS_CHUNK, k, "slot %d refuses object %ld", slot, long(t));
        }
        return IO_OK;
    }

    // Each maker holds what was linked to it (one that refuses a target of the wrong kind, such
    // as a block where a controller belongs, keeps nothing), and each block has an owner of its
    // own class among the objects that refer to it.
    IOResult CheckLinks() {
        std::unordered_map<ReferenceTarget*, int> indexOf;
        for (int k = 0; k < Count(); ++k)
            indexOf[Object(k)] = k;
        for (int k = 0; k < Count(); ++k) {
            ReferenceTarget* maker = Object(k);
            if (!maker) return Fail(SCENE_OBJECT_CHUNK, k, "object deleted while the scene loaded");
            std::unordered_map<ReferenceTarget*, int> held;
            for (int i = 0; i < maker->NumRefs(); ++i)
                if (ReferenceTarget* t = maker->GetReference(i)) ++held[t];
            for (auto [slot, t] : saved_[size_t(k)].links) {
                if (t < 0) continue;
                int& n = held[Object(t)];
                if (n == 0)
                    return Fail(SCENE_REFS_CHUNK, k,
                                "object %ld of class (0x%08lx, 0x%08lx) does not belong in slot %d", long(t),
                                (unsigned long)saved_[size_t(t)].classID.PartA(),
                                (unsigned long)saved_[size_t(t)].classID.PartB(), slot);
                --n;
            }
        }
        for (int k = 0; k < Count(); ++k) {
            auto* block = dynamic_cast<IParamBlock2*>(Object(k));
            if (!block || block->NumDependents() < 2 || block->GetOwner()) continue;
            int by = -1;
            for (int i = 0; i < block->NumDependents() && by < 0; ++i) {
                auto* d = block->GetDependent(i);
                auto it = d->IsRefTarget() ? indexOf.find(static_cast<ReferenceTarget*>(d)) : indexOf.end();
                if (it != indexOf.end()) by = it->second;
            }
            return Fail(SCENE_REFS_CHUNK, by,
                        "block %d belongs to another class than the object that refers to it", k);
        }
        return IO_OK;
    }

    // The scene is whole: objects that nothing refers to and that are no root go (their only
    // references were dropped on the way in), and the roots are the caller's.
    void Finish(std::vector<ReferenceTarget*>& roots) {
        std::vector<bool> isRoot(size_t(Count()), false);
        for (int32_t v : rootIndex_)
            if (v >= 0) isRoot[size_t(v)] = true;
        std::vector<ReferenceTarget*> orphans;
        for (int k = 0; k < Count(); ++k)
            if (ReferenceTarget* t = Object(k); t && !isRoot[size_t(k)] && t->NumDependents() == 1)
                orphans.push_back(t);
        for (int k = Count(); k-- > 0;)
            if (!isRoot[size_t(k)]) objects_.Release(k);
        // An orphan's deletion takes whatever only it referred to, but never a root: those are held
        // until the end.
        for (ReferenceTarget* t : orphans)
            t->DeleteMe();
        for (int32_t v : rootIndex_)
            roots.push_back(v < 0 ? nullptr : Object(v));
        for (int k = Count(); k-- > 0;)
            if (isRoot[size_t(k)]) objects_.Release(k);
    }

    // Deletes everything the load made, last made first, each while those before it are still
    // held, so that no deletion takes another object of the scene along.
    void Discard(ULONG firstNode) {
        for (int k = objects_.Count(); k-- > 0;) {
            ReferenceTarget* t = Object(k);
            objects_.Release(k);
            if (t) t->DeleteMe();
        }
        DeleteNodesFrom(firstNode);
    }

    ChunkReader& r_;
    TSTR* error_;
    ChunkReader callbacks_; // the queue of post-load callbacks; deletes them unrun on failure
    ObjectLoad load_;
    TargetHolder objects_; // by object index
    std::vector<Saved> saved_;
    std::vector<int32_t> rootIndex_;
};

} // namespace

IOResult SaveScene(ISave* isave, const std::vector<ReferenceTarget*>& roots) {
    std::vector<ReferenceTarget*> all;
    std::unordered_map<ReferenceTarget*, int> index;
    Collect(roots, all, index);
    // A root listed twice would come back as two roots that one deletion frees.
    std::unordered_map<ReferenceTarget*, int> rootCount;
    for (ReferenceTarget* r : roots)
        if (r && ++rootCount[r] > 1) return IO_ERROR;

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
    SceneLoader loader(r, error);
    return loader.Load(roots);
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
    roots.clear();
    FILE* f = fopen(path, "rb");
    if (!f) {
        if (error) *error = "cannot open the file";
        return IO_ERROR;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    ChunkReader r(bytes.data(), bytes.size());
    return LoadScene(r, roots, error);
}
