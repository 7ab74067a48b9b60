// The host's legacy parameter block IParamBlock: a numbered list of colour, float, int, bool and
// point parameters laid out by a static array of entries, without internal names. Parameters are
// addressed by index; each entry carries a user id by which an owner matches the parameters of an
// older layout to the current one (host/paramupgrade.h). A block names its sub-animatables and
// gives their dimensions by asking its owner (messages REFMSG_GET_PARAM_NAME and _DIM), keeps
// undo records, keys animatable parameters in animate mode, and saves itself self-described.
//
// A block's data (the payload of its object's data chunk), little-endian:
//   0x0001 header: u32 version, u32 parameter count
//   0x0010 parameter, one per parameter in index order: i32 type, u8 animatable, u8 animated,
//          u16 0, then the constant (the value at time 0 for an animated one): f32 (float) |
//          i32 (int, bool) | 3 x f32 (colour, point)
// The controllers of animated parameters are the block's references (reference i is
// parameter i's), which the scene saves and reconnects.
#pragma once

#include <memory>
#include <vector>
#include "host/color.h"
#include "host/iparamb2.h"
#include "host/point.h"
#include "host/ref.h"

class Control;

// One parameter of a layout: its type (TYPE_FLOAT, TYPE_INT, TYPE_RGBA, TYPE_POINT3 or
// TYPE_BOOL), a user type (unused), whether it can be animated, and its user id.
struct ParamBlockEntry {
    ParamType2 type;
    void* user;
    BOOL animatable;
    DWORD id;
};

// One version of a layout: its entries, their count and the version number.
struct ParamBlockLayout {
    const ParamBlockEntry* desc;
    int count;
    DWORD version;
};

// How a parameter's value is shown: a factor between the stored value and the shown one.
class HOSTAPI ParamDimension {
public:
    enum Kind { Default, Color255, Percent, World };
    explicit ParamDimension(Kind kind, float scale) : kind_(kind), scale_(scale) {}
    Kind DimensionKind() const { return kind_; }
    // The shown value of a stored one, and back.
    float Convert(float value) const { return value * scale_; }
    float Unconvert(float value) const { return value / scale_; }

private:
    Kind kind_;
    float scale_;
};

// The host's dimensions: as stored, colour channels 0-255, percent, and lengths in world units.
HOSTAPI ParamDimension* DefaultDimension();
HOSTAPI ParamDimension* Color255Dimension();
HOSTAPI ParamDimension* PercentDimension();
HOSTAPI ParamDimension* WorldDimension();

// Messages a legacy block sends its owner; the part argument points at the record, which the
// owner fills. An owner that answers leaves the name empty or the dimension default.
constexpr RefMessage REFMSG_GET_PARAM_NAME = 0xFB;
constexpr RefMessage REFMSG_GET_PARAM_DIM = 0xFC;
struct ParamNameRequest {
    int index;
    TSTR name;
};
struct ParamDimRequest {
    int index;
    ParamDimension* dim;
};

constexpr SClass_ID PARAMETER_BLOCK_CLASS_ID = 0x8100;
constexpr Class_ID PARAMBLOCK_CLASS_ID{0x2a6b7c03, 0x3e5d1f04};

class HOSTAPI IParamBlock : public ReferenceTarget {
public:
    // Blocks come from CreateParameterBlock, or empty from the host when a scene is loaded.
    IParamBlock();
    ~IParamBlock() override;

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return PARAMBLOCK_CLASS_ID; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK_CLASS_ID; }
    int NumSubs() override { return NumParams(); }
    Animatable* SubAnim(int i) override;
    // The owner's answer to REFMSG_GET_PARAM_NAME for index i.
    TSTR SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum; }
    int NumRefs() override { return NumParams(); }
    RefTargetHandle GetReference(int i) override;
    // Reference i is parameter i's controller; a target that is no controller of the parameter's
    // kind is not kept.
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    IOResult Save(ISave* isave) override;
    // Reads the whole block before it changes anything: a short or malformed chunk answers
    // IO_ERROR and leaves the block as it was.
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    DWORD GetVersion() const { return version_; }
    int NumParams() const { return int(params_.size()); }
    // The parameter's type (TYPE_FLOAT ...); -1 for an index outside the block.
    int GetParameterType(int i) const;
    BOOL IsAnimatable(int i) const;
    // The owner's answer to REFMSG_GET_PARAM_DIM for index i (the default dimension without one).
    ParamDimension* GetParamDimension(int i);

    // Typed access by index. Numbers convert between float and integer types, colours and points
    // into each other; other kinds and indices outside the block answer FALSE. GetValue narrows
    // ivalid to the interval over which the value holds.
    BOOL GetValue(int i, TimeValue t, float& v, Interval& ivalid);
    BOOL GetValue(int i, TimeValue t, int& v, Interval& ivalid);
    BOOL GetValue(int i, TimeValue t, Point3& v, Interval& ivalid);
    BOOL GetValue(int i, TimeValue t, Color& v, Interval& ivalid);
    // Sets the value at t: an undo record while theHold holds, a key for an animatable
    // parameter in animate mode (it gets a controller of the host's default kind), then
    // REFMSG_CHANGE to the block's dependents.
    BOOL SetValue(int i, TimeValue t, float v);
    BOOL SetValue(int i, TimeValue t, int v);
    BOOL SetValue(int i, TimeValue t, const Point3& v);
    BOOL SetValue(int i, TimeValue t, const Color& v);
    // As SetValue, but the dependents hear nothing of it (an owner's own bookkeeping).
    BOOL SetValueQuietly(int i, TimeValue t, float v);
    BOOL SetValueQuietly(int i, TimeValue t, int v);
    BOOL SetValueQuietly(int i, TimeValue t, const Point3& v);
    BOOL SetValueQuietly(int i, TimeValue t, const Color& v);

    Control* GetController(int i);
    // Animates parameter i with control, which keeps its own values (nullptr makes the parameter
    // constant at its value at time 0). FALSE for a parameter that cannot be animated, a
    // controller of another kind or one that would close a reference loop.
    BOOL SetController(int i, Control* control);
    // TRUE when parameter i has a key at t.
    BOOL KeyFrameAtTime(int i, TimeValue t);

private:
    // The host's own code: undo records, creation, saving and the upgrade.
    friend class LegacyParamBlockAccess;
    struct Param {
        int type = TYPE_FLOAT;
        bool animatable = false;
        float f = 0.0f;
        int i = 0;
        Point3 p{0.0f, 0.0f, 0.0f};
        Control* control = nullptr;
    };
    bool Valid(int i) const { return i >= 0 && i < NumParams(); }
    BOOL Read(int i, TimeValue t, int kind, Param& out, Interval& ivalid);
    BOOL Write(int i, TimeValue t, int kind, const Param& in, bool notify);

    DWORD version_ = 0;
    std::vector<Param> params_;
    int quiet_ = 0; // >0 while a quiet write runs: controller changes stop here
    // Undo records reach the block through this; it is cleared when the block goes.
    std::shared_ptr<IParamBlock*> undoLink_;
};

// A block of the layout, every parameter constant at zero (black, 0, FALSE).
HOSTAPI IParamBlock* CreateParameterBlock(const ParamBlockEntry* desc, int count, DWORD version);
