// How the parameter-block code groups the parameter types: which field of PB2Value holds a
// value, which parameters can be animated and which hold references of the block.
#pragma once

#include <cmath>
#include "host/control.h"
#include "host/iparamb2.h"
#include "host/testing/blockaccess.h"

constexpr ParamType2 BaseType(int type) { return ParamType2(type & ~TYPE_TAB); }
constexpr bool IsTabType(int type) { return (type & TYPE_TAB) != 0; }

namespace pb2 {

// The string-table text of a string id from the descriptor's class module ("" when missing).
TSTR StringText(const ParamBlockDesc2& d, int id);

enum class Kind { Float, Int, Vector, String, Ref, Unknown };

inline Kind KindOf(int type) {
    switch (BaseType(type)) {
    case TYPE_FLOAT:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
        return Kind::Float;
    case TYPE_INT:
    case TYPE_BOOL:
        return Kind::Int;
    case TYPE_RGBA:
    case TYPE_POINT3:
        return Kind::Vector;
    case TYPE_STRING:
        return Kind::String;
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_INODE:
    case TYPE_REFTARG:
        return Kind::Ref;
    default:
        return Kind::Unknown;
    }
}

inline bool IsNumeric(Kind k) { return k == Kind::Float || k == Kind::Int || k == Kind::Vector; }

// The value of a controller at t into the field of kind k of v (p for vectors, i for integers,
// f for floats), narrowing valid; and a value of that field into the controller at t.
template <class V> void ReadControl(Control* c, Kind k, TimeValue t, V& v, Interval& valid) {
    if (k == Kind::Vector) {
        c->GetValue(t, &v.p, valid);
        return;
    }
    float f = 0.0f;
    c->GetValue(t, &f, valid);
    if (k == Kind::Int)
        v.i = int(std::lround(f));
    else
        v.f = f;
}

template <class V> void WriteControl(Control* c, Kind k, TimeValue t, const V& v) {
    if (k == Kind::Vector) {
        Point3 p = v.p;
        c->SetValue(t, &p);
    } else {
        float f = k == Kind::Int ? float(v.i) : v.f;
        c->SetValue(t, &f);
    }
}

// Animatable parameters hold a controller reference; transient ones are never animated.
inline bool IsAnimated(const ParamDef& d) {
    return (d.flags & P_ANIMATABLE) && !(d.flags & P_TRANSIENT) && IsNumeric(KindOf(d.type));
}

// Reference parameters are references of the block unless the owner keeps them or they are
// transient (their value is produced, never kept).
inline bool IsOwnRef(const ParamDef& d) {
    return KindOf(d.type) == Kind::Ref && !(d.flags & (P_OWNERS_REF | P_TRANSIENT));
}

inline bool HoldsRef(const ParamDef& d) { return IsAnimated(d) || IsOwnRef(d); }

// The block of descriptor d that owner keeps (its P_AUTO_CONSTRUCT reference, else one of its
// parameter blocks); nullptr when it has none.
IParamBlock2* FindBlock(ReferenceMaker* owner, ParamBlockDesc2* d);

inline bool IsSubAnim(const ParamDef& d) {
    if (d.flags & P_INVISIBLE) return false;
    return IsAnimated(d) || (IsOwnRef(d) && (d.flags & P_SUBANIM));
}

} // namespace pb2
