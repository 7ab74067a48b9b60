// Upgrading legacy parameter blocks (host/iparamb.h) of older layouts to the current one, by the
// user ids of the layouts' entries: the functions, and the post-load callback that an owner
// registers in its Load.
#pragma once

#include "host/iparamb.h"
#include "host/ioapi.h"

// The index of the first entry of the layout with that id, or -1.
HOSTAPI int FindParamIndexByID(const ParamBlockEntry* desc, int count, DWORD id);

// Takes oldBlock (of the old layout) over into target (a new block of the new layout when none
// is given), with undo recording suspended: every parameter of the new layout whose id the old
// layout has is released in target, then takes the old parameter's state, type and value (an
// animated one shares the old controller, unless that would close a reference loop). Old
// parameters that the block lacks or holds with another type than the layout's are left out;
// the others of target keep their values. Answers target.
HOSTAPI IParamBlock* UpdateLegacyParamBlock(const ParamBlockEntry* oldDesc, int oldCount,
                                            IParamBlock* oldBlock, const ParamBlockEntry* newDesc,
                                            int newCount, DWORD newVersion, IParamBlock* target = nullptr);

// Registered by an owner's Load (before its chunks are read) for its block reference refIndex.
// At construction it clones the block the reference holds then (the owner's fresh block, with
// the owner's reset values). After the scene is loaded it leaves a block of the current
// layout and version there, deletes its clone when unused and deletes itself:
// - a loaded block of the current version and layout stays as loaded;
// - one of an older version of the table is upgraded into the clone;
// - one whose count or types do not match its version's layout is upgraded into the clone from
//   what does match, and a line goes to the debug output;
// - no block, another class or a version that neither the table nor the current layout has give
//   the clone itself (reset values), with a line on the debug output.
class HOSTAPI ParamBlockUpgradePLCB : public PostLoadCallback {
public:
    ParamBlockUpgradePLCB(const ParamBlockLayout* versions, int count, const ParamBlockLayout* current,
                          int refIndex, ReferenceMaker* owner);
    // Frees the clone of a callback that never ran (a load that failed).
    ~ParamBlockUpgradePLCB() override;
    ParamBlockUpgradePLCB(const ParamBlockUpgradePLCB&) = delete;
    ParamBlockUpgradePLCB& operator=(const ParamBlockUpgradePLCB&) = delete;

    void proc(ILoad* iload) override;
    int Priority() override { return 5; }

private:
    const ParamBlockLayout* FindLayout(DWORD version) const;
    IParamBlock* Upgrade(IParamBlock* loaded);

    const ParamBlockLayout* versions_;
    int count_;
    const ParamBlockLayout* current_;
    int refIndex_;
    ReferenceMaker* owner_;
    IParamBlock* clone_ = nullptr;
};
