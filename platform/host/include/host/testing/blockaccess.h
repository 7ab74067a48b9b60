// Test access to what the host keeps to itself about parameter blocks: making a block by hand,
// the user interfaces a descriptor tells of changes (the parameter maps are such interfaces),
// descriptor names and a block's script aliases as the host's script layer looks them up.
#pragma once

#include "host/iparamb2.h"

// A block of the descriptor for owner, at its defaults. The owner still has to make it one of
// its references.
HOSTAPI IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* owner);

// What a descriptor tells a user interface bound to it when values of one of its blocks changed:
// id -1 means every parameter, tabIndex -1 every entry.
class HOSTAPI ParamBlockUI {
public:
    virtual ~ParamBlockUI();
    virtual void InvalidateUI(ParamID id, int tabIndex) = 0;
};

class ParamBlockTesting {
public:
    // Registers ui once with the descriptor's InvalidateUI; RemoveUI lets it go.
    static void AddUI(ParamBlockDesc2& desc, ParamBlockUI* ui) { desc.AddUI(ui); }
    static void RemoveUI(ParamBlockDesc2& desc, ParamBlockUI* ui) { desc.RemoveUI(ui); }
    // Index of the parameter whose internal name is name (letter case ignored), or -1.
    static int NameToIndex(const ParamBlockDesc2& desc, const char* name) { return desc.NameToIndex(name); }
    // The block's alias of that name (letter case ignored), or nullptr; the number of aliases.
    static const ParamAlias* FindParamAlias(const IParamBlock2& pb, const char* alias) {
        return pb.FindParamAlias(alias);
    }
    static int ParamAliasCount(const IParamBlock2& pb) { return pb.ParamAliasCount(); }
    // Registers map as the block's map of that id (nullptr: none), as a parameter map does when it
    // shows the block; for stand-ins of a module's rollouts.
    static void SetMap(IParamBlock2& pb, IParamMap2* map, MapID id = 0) { pb.SetMap(map, id); }
};
