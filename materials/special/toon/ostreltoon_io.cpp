// The toon material's one chunk: the host material base. The blocks, maps, sub-material and hook
// are saved by the host as references; there is no version and nothing to upgrade.
#include "chunks.h"
#include "host/ioapi.h"
#include "ostreltoon.h"

IOResult OstrelToon::Save(ISave* isave) {
    isave->BeginChunk(TOON_BASE_CHUNK);
    IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    return res;
}

// Other chunks are skipped. The first error ends the load and is the answer, and the material
// keeps the name and G-buffer id it had.
IOResult OstrelToon::Load(ILoad* iload) {
    const TSTR name = GetName();
    const ULONG id = gbufID;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        if (iload->CurChunkID() == TOON_BASE_CHUNK) r = MtlBase::Load(iload);
        iload->CloseChunk();
        if (r != IO_OK) {
            res = r;
            break;
        }
    }
    ivalid = NEVER;
    if (res == IO_END) return IO_OK;
    SetName(name);
    gbufID = id;
    return res;
}
