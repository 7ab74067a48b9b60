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
// Load, then sets the saved references where each object's RemapRefOnLoad puts them, then runs
// the post-load callbacks, and last deletes the objects that nothing refers to any more.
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
