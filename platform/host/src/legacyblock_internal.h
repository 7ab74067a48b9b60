// What the legacy block's source files share (host sources only): the value kinds of its
// parameter types, controller fitting and the access the host's own code has to a block.
#pragma once

#include "host/control.h"
#include "host/iparamb.h"
#include "paramkind.h"

namespace pb1 {

using pb2::Kind;

// The kind of value of a legacy parameter type; Unknown for the types the block has not.
inline Kind KindOfLegacy(int type) {
    bool legacy = type == TYPE_FLOAT || type == TYPE_INT || type == TYPE_BOOL || type == TYPE_RGBA ||
                  type == TYPE_POINT3;
    return legacy ? pb2::KindOf(type) : Kind::Unknown;
}

// A controller that can animate a parameter of that type.
inline bool ControlFits(int type, Control* c) {
    Kind k = KindOfLegacy(type);
    if (!c || k == Kind::Unknown) return false;
    return c->SuperClassID() == (k == Kind::Vector ? CTRL_POINT3_CLASS_ID : CTRL_FLOAT_CLASS_ID);
}

} // namespace pb1

class LegacyParamBlockAccess {
public:
    using Param = IParamBlock::Param;
    static std::vector<Param>& Params(IParamBlock* pb) { return pb->params_; }
    static void SetVersion(IParamBlock* pb, DWORD version) { pb->version_ = version; }
    static std::shared_ptr<IParamBlock*> UndoLink(IParamBlock* pb) { return pb->undoLink_; }
};
