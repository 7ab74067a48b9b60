// Test access to the host's schematic view: the view over a filter, its nodes and their links.
#pragma once

#include <memory>
#include <vector>
#include "host/schematic.h"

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

class HOSTAPI SchematicView : public SchematicViewManager {
public:
    // filter: the filter bits the view shows.
    explicit SchematicView(DWORD filter) : filter_(filter) {}
    SchematicView(const SchematicView&) = delete;
    SchematicView& operator=(const SchematicView&) = delete;
    ~SchematicView() override;

    bool TestFilter(DWORD filter) override { return (filter_ & filter) == filter; }
    SchematicNode* AddAnimatable(Animatable* anim, Animatable* owner, int id, bool& isNew) override;
    void AddReference(SchematicNode* parent, SchematicNode* child) override;
    // The node of anim, or nullptr.
    SchematicNode* FindNode(Animatable* anim) const;
    int NumNodes() const { return int(nodes_.size()); }
    SchematicNode* GetNode(int i) const { return nodes_[size_t(i)].get(); }

private:
    DWORD filter_;
    std::vector<std::unique_ptr<SchematicNode>> nodes_;
};
