// Saving and loading: the chunk writer ISave and the chunk reader ILoad, and post-load callbacks.
//
// Chunk format (all numbers little-endian):
//   chunk  = id:u16  word:u32  payload
//   word   = total size of the chunk in bytes, header included (at least 6), with the top bit
//            0x80000000 set when the payload is a sequence of chunks rather than raw data
// A chunk holds either raw data or sub-chunks, never both. A reader refuses a chunk whose size is
// below 6 or runs past its parent (or the end of the data) with IO_ERROR, and never reads
// beyond the chunk it is in.
#pragma once

#include <cstdint>
#include <vector>
#include "host/hostapi.h"

enum : int { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };

class ILoad;

// Runs once after a whole scene has loaded and its references are in place. Lower priorities
// run first; a callback may delete itself inside proc. Register callbacks made with new: the
// loader owns a callback until proc runs, and deletes it unrun when the load fails (its object
// is gone by then, so the destructor must not touch it).
class HOSTAPI PostLoadCallback {
public:
    virtual ~PostLoadCallback();
    virtual void proc(ILoad* iload) = 0;
    virtual int Priority() { return 5; }
};

class HOSTAPI ISave {
public:
    virtual ~ISave();
    virtual void BeginChunk(USHORT id) = 0;
    virtual void EndChunk() = 0;
    virtual IOResult Write(const void* buf, ULONG nbytes, ULONG* nwrit) = 0;
    // Writes the text and its terminator as the chunk's data.
    virtual IOResult WriteCString(const char* text);
};

class HOSTAPI ILoad {
public:
    virtual ~ILoad();
    // Enters the next chunk of the current level: IO_OK, IO_END when there is none, IO_ERROR for a
    // malformed header.
    virtual IOResult OpenChunk() = 0;
    virtual USHORT CurChunkID() = 0;
    // Payload size of the open chunk.
    virtual ULONG CurChunkLength() = 0;
    // Leaves the open chunk, skipping whatever of it was not read.
    virtual IOResult CloseChunk() = 0;
    // The id of the next chunk at the current level, or 0 when there is none.
    virtual USHORT PeekNextChunkID() = 0;
    // Reads nbytes of the open chunk's data; IO_ERROR when fewer remain (nread tells how many
    // were read).
    virtual IOResult Read(void* buf, ULONG nbytes, ULONG* nread) = 0;
    // Reads the chunk's data as a terminated text; buf points into the reader's storage, valid
    // until the next call.
    virtual IOResult ReadCStringChunk(char** buf) = 0;
    virtual void RegisterPostLoadCallback(PostLoadCallback* cb) = 0;
    // An object met data of an older form than it saves: the host warns that saving again
    // changes the file.
    virtual void SetObsolete() = 0;
};

// ISave into memory.
class HOSTAPI ChunkWriter : public ISave {
public:
    void BeginChunk(USHORT id) override;
    void EndChunk() override;
    IOResult Write(const void* buf, ULONG nbytes, ULONG* nwrit) override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool Balanced() const { return open_.empty(); }

private:
    struct Open {
        size_t at;
        bool hasData = false;
        bool hasChunks = false;
    };
    std::vector<uint8_t> bytes_;
    std::vector<Open> open_;
    bool failed_ = false;
};

// ILoad over bytes in memory, which it copies. Post-load callbacks are kept until
// RunPostLoadCallbacks; those that have not run when the reader goes are deleted unrun.
class HOSTAPI ChunkReader : public ILoad {
public:
    ChunkReader(const void* data, size_t size);
    ~ChunkReader() override;

    IOResult OpenChunk() override;
    USHORT CurChunkID() override;
    ULONG CurChunkLength() override;
    IOResult CloseChunk() override;
    USHORT PeekNextChunkID() override;
    IOResult Read(void* buf, ULONG nbytes, ULONG* nread) override;
    IOResult ReadCStringChunk(char** buf) override;
    void RegisterPostLoadCallback(PostLoadCallback* cb) override;
    void SetObsolete() override { obsolete_ = true; }
    bool IsObsolete() const { return obsolete_; }

    // Runs the registered callbacks by priority (registration order within one priority),
    // including callbacks that others register while they run.
    void RunPostLoadCallbacks();
    size_t PendingCallbacks() const { return callbacks_.size(); }
    // True once the reader is back at the top level with nothing left.
    bool AtEnd() const;
    // Number of open chunks.
    int Depth() const { return int(levels_.size()) - 1; }

private:
    struct Level {
        size_t begin, end; // payload range
        size_t pos;        // next unread byte or next chunk header
        USHORT id;
        bool container;
    };
    bool ParseHeader(size_t at, size_t limit, USHORT& id, size_t& size, bool& container) const;
    Level& Top() { return levels_.back(); }

    std::vector<uint8_t> data_;
    std::vector<Level> levels_;
    std::vector<char> text_;
    struct Pending {
        int priority;
        size_t seq;
        PostLoadCallback* cb;
    };
    std::vector<Pending> callbacks_;
    size_t seq_ = 0;
    bool obsolete_ = false;
};
