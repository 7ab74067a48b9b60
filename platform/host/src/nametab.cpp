// Name lists and node lists, with the chunk format of host/nametab.h.
#include "host/nametab.h"

#include <algorithm>
#include <cstring>
#include "chunkloop.h"
#include "host/interface.h"
#include "host/node.h"

namespace {

// Stores flags and names as chunks shared by two kinds of list. NameTab holds the names
// themselves, while ExclList holds node handles and converts them to names on saving and back on
// loading. Both go through SaveList and LoadList.
IOResult SaveList(ISave* isave, ULONG flags, const std::vector<CStr>& names) {
    ULONG n;
    isave->BeginChunk(NAMETAB_FLAGS_CHUNK);
    IOResult res = isave->Write(&flags, sizeof flags, &n);
    isave->EndChunk();
    for (const CStr& name : names) {
        // The first failure stops further names, after its chunk has been closed.
        if (res != IO_OK) break;
        isave->BeginChunk(NAMETAB_NAME_CHUNK);
        res = isave->WriteCString(name);
        isave->EndChunk();
    }
    return res;
}

// Reads flags and names; touches nothing of the caller's unless everything reads.
IOResult LoadList(ILoad* iload, ULONG& flags, std::vector<CStr>& names) {
    ULONG f = flags;
    std::vector<CStr> read;
    IOResult res = ReadEachChunk(iload, [&](USHORT chunk) -> IOResult {
        ULONG n;
        char* text = nullptr;
        switch (chunk) {
        case NAMETAB_FLAGS_CHUNK:
            // A flags chunk of another size fails the whole load, rather than leaving the flags
            // partly read.
            if (iload->CurChunkLength() != sizeof f) return IO_ERROR;
            return iload->Read(&f, sizeof f, &n);
        case NAMETAB_NAME_CHUNK: {
            IOResult r = iload->ReadCStringChunk(&text);
            if (r == IO_OK) read.emplace_back(text);
            return r;
        }
        // Unknown chunks are passed over without failing the load.
        default:
            return IO_OK;
        }
    });
    if (res != IO_OK) return res;
    flags = f;
    names = std::move(read);
    return IO_OK;
}

} // namespace

// Duplicates are accepted; FindName then returns the first of them.
int NameTab::AddName(const char* name) {
    names_.emplace_back(name);
    return Count() - 1;
}

int NameTab::FindName(const char* name) const {
    for (int i = 0; i < Count(); ++i)
        if (name && names_[size_t(i)] == name) return i;
    return -1;
}

void NameTab::RemoveName(int i) {
    if (i >= 0 && i < Count()) names_.erase(names_.begin() + i);
}

// Growing appends empty names, shrinking drops names from the end, and a negative size empties the
// list.
void NameTab::SetSize(int n) { names_.resize(n < 0 ? 0 : size_t(n)); }

IOResult NameTab::Save(ISave* isave) { return SaveList(isave, flags_, names_); }

IOResult NameTab::Load(ILoad* iload) { return LoadList(iload, flags_, names_); }

INode* ExclList::operator[](int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return GetCOREInterface()->GetINodeByHandle(handles_[size_t(i)]);
}

int ExclList::AddNode(INode* node) {
    if (!node) return -1;
    // A node is listed once: adding it again returns its existing index and leaves the order
    // alone.
    int at = FindNode(node);
    if (at >= 0) return at;
    handles_.push_back(node->GetHandle());
    return Count() - 1;
}

int ExclList::FindNode(INode* node) const {
    if (!node) return -1;
    auto it = std::find(handles_.begin(), handles_.end(), node->GetHandle());
    return it == handles_.end() ? -1 : int(it - handles_.begin());
}

void ExclList::RemoveNode(int i) {
    if (i >= 0 && i < Count()) handles_.erase(handles_.begin() + i);
}

IOResult ExclList::Save(ISave* isave) {
    std::vector<CStr> names;
    for (int i = 0; i < Count(); ++i)
        if (INode* n = (*this)[i]) names.emplace_back(n->GetName());
    return SaveList(isave, flags_, names);
}

IOResult ExclList::Load(ILoad* iload) {
    ULONG flags = flags_;
    std::vector<CStr> names;
    IOResult res = LoadList(iload, flags, names);
    if (res != IO_OK) return res;
    // The old handles go only after the whole list has been read, so a failed read keeps them.
    handles_.clear();
    flags_ = flags;
    // The nodes must already be in the scene, because names that find none are dropped. Equal
    // names find the same node, which AddNode lists once, so indices can differ from those at
    // saving.
    for (const CStr& name : names)
        if (INode* n = GetCOREInterface()->GetINodeByName(name)) AddNode(n);
    return IO_OK;
}
