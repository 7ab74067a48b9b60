// Lists of scene nodes with include/exclude flags: NameTab keeps node names, ExclList the nodes
// themselves (by handle, so a node deleted meanwhile reads as nullptr instead of dangling).
//
// Both save the same chunks inside whatever chunk the caller has open:
//   0x0010 flags: u32
//   0x0011 one chunk per entry, in list order: the node name and its terminator
// An ExclList saves the names of its nodes that still exist; loading resolves each name through
// Interface::GetINodeByName and drops names that no node has. A load that meets a malformed or
// short chunk answers IO_ERROR and leaves the list as it was.
#pragma once

#include <vector>
#include "host/exclusion_ids.h"
#include "host/ioapi.h"
#include "host/strings.h"

class INode;

// Flags of a list.
enum : ULONG {
    NT_INCLUDE = 0x1,           // the list includes its nodes (otherwise it excludes them)
    NT_AFFECT_ILLUM = 0x2,      // the list applies to illumination
    NT_AFFECT_SHADOWCAST = 0x4, // the list applies to shadow casting
};
// The flags of a new list: an exclude list for illumination and shadow casting.
constexpr ULONG NT_DEFAULT_FLAGS = NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST;

enum : USHORT { NAMETAB_FLAGS_CHUNK = 0x0010, NAMETAB_NAME_CHUNK = 0x0011 };

class HOSTAPI NameTab {
public:
    int Count() const { return int(names_.size()); }
    const char* operator[](int i) const { return names_[size_t(i)]; }
    // Appends a name and answers its index.
    int AddName(const char* name);
    // Index of the name (exact compare), or -1.
    int FindName(const char* name) const;
    void RemoveName(int i);
    void SetSize(int n);
    void ZeroCount() { names_.clear(); }

    void SetFlag(ULONG f, BOOL on = TRUE) { flags_ = on ? (flags_ | f) : (flags_ & ~f); }
    BOOL TestFlag(ULONG f) const { return (flags_ & f) != 0; }
    ULONG Flags() const { return flags_; }

    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

private:
    std::vector<CStr> names_;
    ULONG flags_ = NT_DEFAULT_FLAGS;
};

class HOSTAPI ExclList {
public:
    int Count() const { return int(handles_.size()); }
    // Node i, or nullptr when it was deleted since it was added.
    INode* operator[](int i) const;
    // Appends the node unless it is already listed; answers its index (-1 for nullptr).
    int AddNode(INode* node);
    // Index of the node, or -1.
    int FindNode(INode* node) const;
    void RemoveNode(int i);
    void RemoveAllNodes() { handles_.clear(); }

    void SetFlag(ULONG f, BOOL on = TRUE) { flags_ = on ? (flags_ | f) : (flags_ & ~f); }
    BOOL TestFlag(ULONG f) const { return (flags_ & f) != 0; }
    ULONG Flags() const { return flags_; }
    void SetFlags(ULONG f) { flags_ = f; }

    bool operator==(const ExclList& b) const { return flags_ == b.flags_ && handles_ == b.handles_; }

    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

private:
    std::vector<ULONG> handles_;
    ULONG flags_ = NT_DEFAULT_FLAGS;
};

// The host's include/exclude dialog over the nodes of the scene: the user moves nodes between
// the scene list and the list, picks include or exclude and, with doShadows, whether the list
// applies to illumination, shadow casting or both. OK writes the choice into `list` and answers
// IDOK; Cancel leaves the list untouched and answers IDCANCEL. Modal; tests drive it through the
// hook of host/testing/excldlg.h. Its control ids are in host/exclusion_ids.h.
HOSTAPI INT_PTR DoExclusionListDialog(HWND parent, ExclList* list, BOOL doShadows,
                                      const char* caption = nullptr);
