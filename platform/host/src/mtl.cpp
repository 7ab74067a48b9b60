// Materials, texture maps and the shade-context members that evaluate maps.
#include "host/mtl.h"

#include "host/ioapi.h"

ISubMap::~ISubMap() = default;
MtlBase::~MtlBase() = default;
Mtl::~Mtl() = default;
Texmap::~Texmap() = default;
ShadeContext::~ShadeContext() = default;
RenderGlobalContext::~RenderGlobalContext() = default;

MtlBase& MtlBase::operator=(const MtlBase& from) {
    name_ = from.name_;
    gbufID = from.gbufID;
    return *this;
}

IOResult MtlBase::Save(ISave* isave) {
    ULONG n;
    isave->BeginChunk(MTLBASE_NAME_CHUNK);
    IOResult res = isave->WriteCString(name_);
    isave->EndChunk();
    if (res != IO_OK) return res;
    isave->BeginChunk(MTLBASE_GBUFID_CHUNK);
    res = isave->Write(&gbufID, sizeof gbufID, &n);
    isave->EndChunk();
    return res;
}

IOResult MtlBase::Load(ILoad* iload) {
    TSTR name = name_;
    ULONG id = gbufID;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        switch (iload->CurChunkID()) {
        case MTLBASE_NAME_CHUNK: {
            char* text = nullptr;
            r = iload->ReadCStringChunk(&text);
            if (r == IO_OK) name = text;
            break;
        }
        case MTLBASE_GBUFID_CHUNK: {
            ULONG n;
            r = iload->Read(&id, sizeof id, &n);
            break;
        }
        default:
            break;
        }
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    if (res == IO_ERROR) return IO_ERROR;
    name_ = name;
    gbufID = id;
    return IO_OK;
}

AColor ShadeContext::EvalEnvironMap(Texmap* map, Point3 view) {
    if (!map) return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    Point3 saved = V();
    SetView(view);
    AColor c = map->EvalColor(*this);
    SetView(saved);
    return c;
}

AColor RenderGlobalContext::EvalGlobalEnvironMap(ShadeContext& sc, Ray& r, BOOL) {
    if (!envMap) return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    return sc.EvalEnvironMap(envMap, r.dir);
}
