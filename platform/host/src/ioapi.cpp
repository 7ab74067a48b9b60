// The chunk writer and reader of the scene format documented in host/ioapi.h.
#include "host/ioapi.h"

#include <algorithm>
#include <cstring>

namespace {
// Writes and reads a tree of chunks in memory, each with a six-byte header: a 16-bit id, then a
// 32-bit size that counts the header and whose top bit marks a container. ChunkWriter keeps a
// stack of open chunks and fills in a size when its chunk ends. ChunkReader keeps a stack of
// levels, each bounded by its parent, and runs the post-load callbacks on request.
constexpr size_t kHeader = 6;
constexpr uint32_t kContainerBit = 0x80000000u;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
} // namespace

PostLoadCallback::~PostLoadCallback() = default;
ISave::~ISave() = default;
ILoad::~ILoad() = default;

IOResult ISave::WriteCString(const char* text) {
    ULONG n = 0;
    // A null text is written like an empty one, as a single zero byte.
    const char* t = text ? text : "";
    return Write(t, ULONG(strlen(t) + 1), &n);
}

void ChunkWriter::BeginChunk(USHORT id) {
    if (!open_.empty()) {
        // A chunk that already holds data cannot take a sub-chunk. The failure sticks, so every
        // later Write returns IO_ERROR.
        if (open_.back().hasData) failed_ = true;
        open_.back().hasChunks = true;
    }
    // The start is kept as an offset, since bytes_ may move when it grows.
    open_.push_back({bytes_.size()});
    bytes_.resize(bytes_.size() + kHeader);
    Put16(bytes_, open_.back().at, id);
}

void ChunkWriter::EndChunk() {
    if (open_.empty()) return;
    Open c = open_.back();
    open_.pop_back();
    uint32_t size = uint32_t(bytes_.size() - c.at);
    // Four data bytes give a size of 10; a container with just that chunk has 16 and stores
    // 0x80000010.
    Put32(bytes_, c.at + 2, size | (c.hasChunks ? kContainerBit : 0));
}

IOResult ChunkWriter::Write(const void* buf, ULONG nbytes, ULONG* nwrit) {
    if (nwrit) *nwrit = 0;
    // Data belongs inside a chunk, and a chunk holds data or sub-chunks, not both.
    if (open_.empty() || open_.back().hasChunks || failed_) return IO_ERROR;
    open_.back().hasData = true;
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    bytes_.insert(bytes_.end(), p, p + nbytes);
    if (nwrit) *nwrit = nbytes;
    return IO_OK;
}

ChunkReader::ChunkReader(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {
    // The bottom level stands for the whole buffer as a container without a header. It is never
    // closed, so Top() always has a level to return.
    levels_.push_back({0, size, 0, 0, true});
}

// Callbacks that never ran belong to a load that did not finish.
ChunkReader::~ChunkReader() {
    for (Pending& p : callbacks_)
        delete p.cb;
}

bool ChunkReader::ParseHeader(size_t at, size_t limit, USHORT& id, size_t& size, bool& container) const {
    // The order matters: with at beyond limit, the unsigned subtraction would wrap to a huge
    // value.
    if (at > limit || limit - at < kHeader) return false;
    id = USHORT(data_[at] | (data_[at + 1] << 8));
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= uint32_t(data_[at + 2 + size_t(i)]) << (8 * i);
    container = (word & kContainerBit) != 0;
    size = word & ~kContainerBit;
    // A size below the header's would make the content length wrap, and one beyond limit would
    // reach outside the parent.
    return size >= kHeader && size <= limit - at;
}

IOResult ChunkReader::OpenChunk() {
    Level& top = Top();
    if (!top.container || top.pos >= top.end) return IO_END;
    USHORT id;
    size_t size;
    bool container;
    if (!ParseHeader(top.pos, top.end, id, size, container)) return IO_ERROR;
    size_t begin = top.pos + kHeader;
    // The parent moves past the whole chunk on opening, so CloseChunk just drops the level and
    // unread content is skipped.
    top.pos += size;
    levels_.push_back({begin, begin + size - kHeader, begin, id, container});
    return IO_OK;
}

USHORT ChunkReader::CurChunkID() { return levels_.size() > 1 ? Top().id : 0; }

ULONG ChunkReader::CurChunkLength() { return levels_.size() > 1 ? ULONG(Top().end - Top().begin) : 0; }

IOResult ChunkReader::CloseChunk() {
    if (levels_.size() <= 1) return IO_ERROR;
    levels_.pop_back();
    return IO_OK;
}

USHORT ChunkReader::PeekNextChunkID() {
    Level& top = Top();
    if (!top.container) return 0;
    USHORT id;
    size_t size;
    bool container;
    return ParseHeader(top.pos, top.end, id, size, container) ? id : 0;
}

IOResult ChunkReader::Read(void* buf, ULONG nbytes, ULONG* nread) {
    if (nread) *nread = 0;
    Level& top = Top();
    if (levels_.size() <= 1 || top.container) return IO_ERROR;
    size_t left = top.end - top.pos;
    // A request beyond the chunk's end copies what is left, reports that count in nread and
    // returns IO_ERROR.
    size_t n = std::min<size_t>(left, nbytes);
    if (n) memcpy(buf, data_.data() + top.pos, n);
    top.pos += n;
    if (nread) *nread = ULONG(n);
    return n == nbytes ? IO_OK : IO_ERROR;
}

IOResult ChunkReader::ReadCStringChunk(char** buf) {
    Level& top = Top();
    if (levels_.size() <= 1 || top.container) return IO_ERROR;
    // The text lives in the reader's own buffer, so the pointer handed out holds only until the
    // next call.
    text_.assign(data_.begin() + std::ptrdiff_t(top.pos), data_.begin() + std::ptrdiff_t(top.end));
    top.pos = top.end;
    // A text without its terminator is cut at the chunk's end rather than read past it.
    if (text_.empty() || text_.back() != '\0') text_.push_back('\0');
    *buf = text_.data();
    return IO_OK;
}

void ChunkReader::RegisterPostLoadCallback(PostLoadCallback* cb) {
    if (cb) callbacks_.push_back({cb->Priority(), seq_++, cb});
}

void ChunkReader::RunPostLoadCallbacks() {
    // The minimum is searched anew each round because a callback may register others. Lower
    // priorities run first, equal ones in order of registration.
    while (!callbacks_.empty()) {
        auto next =
            std::min_element(callbacks_.begin(), callbacks_.end(), [](const Pending& a, const Pending& b) {
                return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
            });
        PostLoadCallback* cb = next->cb;
        // Removed before it runs, so that the destructor cannot delete it again.
        callbacks_.erase(next);
        cb->proc(this); // may delete itself
    }
}

bool ChunkReader::AtEnd() const { return levels_.size() == 1 && levels_[0].pos >= levels_[0].end; }
