// The schematic view: a graph of the scene's animatables that objects add themselves to through
// Animatable::SvTraverseAnimGraph. The view's filter decides which kinds of object it shows; an
// object asks it with TestFilter before it adds its node.
#pragma once

#include <memory>
#include <vector>
#include "host/ref.h"

// Filter bits of the view.
enum : DWORD {
    SV_FILTER_MAPS = 0x2000, // texture maps and the objects that hold them
};

// One animatable in the view, with the nodes linked below it.
class HOSTAPI SchematicNode {
public:
    SchematicNode(Animatable* anim, Animatable* owner, int id) : anim_(anim), owner_(owner), id_(id) {}
    Animatable* GetAnim() const { return anim_; }
    // The object whose sub-animatable id it was when it was first added.
    Animatable* GetOwner() const { return owner_; }
    int GetID() const { return id_; }
    int NumChildren() const { return int(children_.size()); }
    SchematicNode* GetChild(int i) const { return children_[size_t(i)]; }
    void AddChild(SchematicNode* child);

private:
    Animatable* anim_;
    Animatable* owner_;
    int id_;
    std::vector<SchematicNode*> children_;
};

class HOSTAPI SchematicViewManager {
public:
    // filter: the filter bits the view shows.
    explicit SchematicViewManager(DWORD filter) : filter_(filter) {}
    SchematicViewManager(const SchematicViewManager&) = delete;
    SchematicViewManager& operator=(const SchematicViewManager&) = delete;
    ~SchematicViewManager();

    // True when the view shows objects of every bit of filter.
    bool TestFilter(DWORD filter) const { return (filter_ & filter) == filter; }
    // The node of anim, made when anim is not in the view yet (isNew tells which).
    SchematicNode* AddAnimatable(Animatable* anim, Animatable* owner, int id, bool& isNew);
    // Links child below parent (once).
    void AddReference(SchematicNode* parent, SchematicNode* child);
    // The node of anim, or nullptr.
    SchematicNode* FindNode(Animatable* anim) const;
    int NumNodes() const { return int(nodes_.size()); }
    SchematicNode* GetNode(int i) const { return nodes_[size_t(i)].get(); }

private:
    DWORD filter_;
    std::vector<std::unique_ptr<SchematicNode>> nodes_;
};
