// Materials, texture maps and the shade-context members that evaluate maps.
#include "host/mtl.h"

#include "chunkloop.h"
#include "host/ioapi.h"

// Keeps what materials and maps have in common, a name, an id and flags, through assignment,
// cloning and chunked save and load, and evaluates environment maps by swapping the view direction
// in the shade context.
ISubMap::~ISubMap() = default;
MtlBase::~MtlBase() = default;
Mtl::~Mtl() = default;
Texmap::~Texmap() = default;
ShadeContext::~ShadeContext() = default;
RenderGlobalContext::~RenderGlobalContext() = default;

// Copies only these three members; the reference side of the object is left to the clone code.
MtlBase& MtlBase::operator=(const MtlBase& from) {
    name_ = from.name_;
    gbufID = from.gbufID;
    mtlFlags_ = from.mtlFlags_;
    return *this;
}

TSTR MtlBase::GetFullName() {
    TSTR className;
    GetClassName(className);
    // A named item reads like "Oak (Wood)"; an unnamed one shows just its class name.
    if (name_.isNull()) return className;
    return name_ + TSTR(" (") + className + TSTR(")");
}

void MtlBase::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) {
    ReferenceTarget::BaseClone(from, to, remap);
    auto* source = dynamic_cast<MtlBase*>(from);
    auto* copy = dynamic_cast<MtlBase*>(to);
    // The casts give null for objects of another kind, which then skip the copy.
    if (source && copy && source != copy) *copy = *source;
}

IOResult MtlBase::Save(ISave* isave) {
    ULONG n;
    isave->BeginChunk(MTLBASE_NAME_CHUNK);
    IOResult res = isave->WriteCString(name_);
    // The chunk is closed before the result is tested, so a failed write still leaves begin and
    // end paired.
    isave->EndChunk();
    if (res != IO_OK) return res;
    isave->BeginChunk(MTLBASE_GBUFID_CHUNK);
    res = isave->Write(&gbufID, sizeof gbufID, &n);
    isave->EndChunk();
    return res;
}

IOResult MtlBase::Load(ILoad* iload) {
    // Values are read into locals and stored only after every chunk succeeds, so a failed load
    // changes nothing. A missing chunk keeps the current value.
    TSTR name = name_;
    ULONG id = gbufID;
    IOResult res = ReadEachChunk(iload, [&](USHORT chunk) -> IOResult {
        ULONG n;
        char* text = nullptr;
        switch (chunk) {
        case MTLBASE_NAME_CHUNK: {
            IOResult r = iload->ReadCStringChunk(&text);
            if (r == IO_OK) name = text;
            return r;
        }
        case MTLBASE_GBUFID_CHUNK:
            return iload->Read(&id, sizeof id, &n);
        default:
            return IO_OK;
        }
    });
    if (res != IO_OK) return res;
    name_ = name;
    gbufID = id;
    return IO_OK;
}

AColor ShadeContext::EvalEnvironMap(Texmap* map, Point3 view) {
    if (!map) return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    Point3 saved = V();
    // The map sees the given direction as the view only during this evaluation; the old one must
    // return, since the caller goes on shading with the same context.
    SetView(view);
    AColor c = map->EvalColor(*this);
    SetView(saved);
    return c;
}

AColor RenderGlobalContext::EvalGlobalEnvironMap(ShadeContext& sc, Ray& r, BOOL) {
    if (!envMap) return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    return sc.EvalEnvironMap(envMap, r.dir);
}
