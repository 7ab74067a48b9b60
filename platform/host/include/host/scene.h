// Scene data: a set of objects and the references between them, saved and loaded as chunks.
//
//   0x5300 scene (sub-chunks)
//     0x5301 version: u32 1
//     0x5310 object, one per object in index order (sub-chunks)
//       0x5311 class: u32 super-class id, u32 class id part A, u32 class id part B
//       0x5312 data: whatever the object's Save writes
//       0x5313 references: u32 count, then an i32 object index per reference (-1 for none)
//     0x5320 roots: u32 count, then an i32 object index per root
//
// Loading creates every object through its class descriptor (loading true), runs each object's
// Load, then sets the saved references where each object's RemapRefOnLoad puts them (a maker
// before its targets), then runs the post-load callbacks, and last deletes the objects that
// nothing refers to any more and that are no root.
//
// A load is all or nothing. IO_ERROR, with the reason in error and the reason and the chunk in
// the debug output, for: a malformed chunk; a version other than 1, or none; an object record
// without or with two class records, data records or reference records; an unknown class, or
// one that creates no reference target; a Load that does not answer IO_OK; a record whose
// length does not match its count; a reference or root index outside the scene; a root listed
// twice; two saved references that RemapRefOnLoad puts into one slot; references that lead back
// to their maker; a reference its maker does not take (SetReference refusing a target of the
// wrong kind) or does not report back through GetReference in one of its slots; a parameter
// block that no object of its descriptor's class refers to while others do; an allocation that
// fails before the post-load callbacks run ("out of memory"). A failed load
// deletes every object it made (and the nodes made meanwhile) and every post-load callback
// unrun. The undo system holds nothing and animate mode is off while a scene loads.
//
// An object's Load reads only inside its data record: it cannot close that record (CloseChunk
// answers IO_ERROR there), and chunks it leaves open are closed for it. Saving refuses a root
// listed twice.
#pragma once

#include <vector>
#include "host/ioapi.h"
#include "host/ref.h"

enum : USHORT {
    SCENE_CHUNK = 0x5300,
    SCENE_VERSION_CHUNK = 0x5301,
    SCENE_OBJECT_CHUNK = 0x5310,
    SCENE_CLASS_CHUNK = 0x5311,
    SCENE_DATA_CHUNK = 0x5312,
    SCENE_REFS_CHUNK = 0x5313,
    SCENE_ROOTS_CHUNK = 0x5320,
};

// Saves the roots and everything they refer to.
HOSTAPI IOResult SaveScene(ISave* isave, const std::vector<ReferenceTarget*>& roots);
// Loads a scene; on failure nothing stays created and error (when given) says why.
HOSTAPI IOResult LoadScene(ChunkReader& iload, std::vector<ReferenceTarget*>& roots, TSTR* error = nullptr);

HOSTAPI IOResult SaveSceneFile(const char* path, const std::vector<ReferenceTarget*>& roots);
HOSTAPI IOResult LoadSceneFile(const char* path, std::vector<ReferenceTarget*>& roots, TSTR* error = nullptr);
