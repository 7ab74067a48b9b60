// A scene that holds every kind of chunk the host writes: the scene's own records, a block with
// a parameter of every type, tables and references, keyframe controllers of both kinds with keys,
// a legacy block with a controller, a curve control, both coordinate generators, and a name list
// and a node list inside an object's data. Roots: the owner, none, and the curve control (which the block also holds).
#pragma once

#include <cstdint>
#include <vector>
#include "host/testing/scene.h"
#include "pb_fixture.h"

// Deletes loaded roots, also those that another root refers to: each goes once nothing refers
// to it any more.
void DeleteRoots(const std::vector<ReferenceTarget*>& roots);

class RichScene {
public:
    // Registers the classes and makes the nodes that the scene names; both stay while it lives.
    RichScene();
    RichScene(const RichScene&) = delete;
    RichScene& operator=(const RichScene&) = delete;
    ~RichScene();

    // The saved scene.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // The number of objects it holds.
    int Objects() const { return objects_; }

private:
    RegisteredClasses classes_;
    TestNodeScene nodes_;
    std::vector<uint8_t> bytes_;
    int objects_ = 0;
};
