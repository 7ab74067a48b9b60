// Reading the chunks of the current level one by one (host sources only).
#pragma once

#include "host/ioapi.h"

// Opens each chunk of the current level in turn, lets read(id) read it and closes it. Stops at
// the first answer other than IO_OK and returns it; IO_ERROR for a malformed chunk header;
// IO_OK once every chunk was read.
template <class ReadFn> IOResult ReadEachChunk(ILoad* iload, ReadFn read) {
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = read(iload->CurChunkID());
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    return res == IO_ERROR ? IO_ERROR : IO_OK;
}
