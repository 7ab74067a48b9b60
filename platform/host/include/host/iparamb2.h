// Parameter blocks: a static ParamBlockDesc2 describes one block of a class (its parameters,
// types, defaults, ranges, controls and accessors, written as the host's tag list), and every
// object of the class holds an IParamBlock2 made from it as one of its references. A block holds
// constant values, animation controllers, tables and references to maps, materials, nodes and
// other targets, answers typed GetValue/SetValue at a time, notifies its owner of each change,
// and saves and loads itself as an object of the scene.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>
#include "host/classdesc.h"
#include "host/color.h"
#include "host/point.h"
#include "host/ref.h"
#include "host/spintypes.h"

class Control;
class PBAccessor;
class ParamMap2UserDlgProc; // the user procedure of an automatic rollout (parameter maps)
class Texmap;
class Mtl;
class INode;
class IParamMap2;

typedef short ParamID;
typedef short MapID;

class ParamBlockUI;
class ParamBlockTesting;
namespace hostui {
class ParamMap;
}
namespace pb2 {
class BlockMaker;
class ValueRestore;
} // namespace pb2

// Parameter types. A table type is its element type plus TYPE_TAB.
enum ParamType2 : int {
    TYPE_FLOAT = 0,
    TYPE_INT = 1,
    TYPE_RGBA = 2, // a host colour (red, green, blue)
    TYPE_POINT3 = 3,
    TYPE_BOOL = 4,
    TYPE_PCNT_FRAC = 5, // a fraction that the user interface shows as a percentage
    TYPE_WORLD = 7,     // a length in world units
    TYPE_STRING = 9,
    TYPE_MTL = 12,
    TYPE_TEXMAP = 15,
    TYPE_INODE = 16,
    TYPE_REFTARG = 18,
    TYPE_TAB = 0x800,
    TYPE_FLOAT_TAB = TYPE_FLOAT + TYPE_TAB,
    TYPE_INT_TAB = TYPE_INT + TYPE_TAB,
    TYPE_RGBA_TAB = TYPE_RGBA + TYPE_TAB,
    TYPE_POINT3_TAB = TYPE_POINT3 + TYPE_TAB,
    TYPE_BOOL_TAB = TYPE_BOOL + TYPE_TAB,
    TYPE_PCNT_FRAC_TAB = TYPE_PCNT_FRAC + TYPE_TAB,
    TYPE_WORLD_TAB = TYPE_WORLD + TYPE_TAB,
    TYPE_STRING_TAB = TYPE_STRING + TYPE_TAB,
    TYPE_MTL_TAB = TYPE_MTL + TYPE_TAB,
    TYPE_TEXMAP_TAB = TYPE_TEXMAP + TYPE_TAB,
    TYPE_INODE_TAB = TYPE_INODE + TYPE_TAB,
    TYPE_REFTARG_TAB = TYPE_REFTARG + TYPE_TAB,
};

// Parameter flags.
enum : int {
    P_ANIMATABLE = 0x1,
    P_TRANSIENT = 0x2,     // not saved; the accessor's Get produces the value
    P_NO_INIT = 0x4,       // table entries start zeroed, not at the default; Reset leaves it
    P_COMPUTED_NAME = 0x8, // the accessor's GetLocalName names it
    P_INVISIBLE = 0x10,    // not shown as a sub-anim
    P_RESET_DEFAULT = 0x20,
    P_SUBANIM = 0x40,     // a reference parameter shown as a sub-anim
    P_OWNERS_REF = 0x200, // a reference parameter kept as the owner's reference p_refno
    P_READ_ONLY = 0x8000, // scripts and the user interface do not change it
};

// Block flags.
enum : int {
    P_AUTO_CONSTRUCT = 0x2, // ClassDesc2::MakeAutoParamBlocks makes it; the reference index follows
    P_AUTO_UI = 0x4, // an automatic rollout; dialog, title, flag mask, rollup flags and procedure follow
};

// Tags of a parameter record; each record and the whole table close with p_end.
enum ParamTags : int {
    p_default = 1,  // value
    p_range,        // low, high
    p_ui,           // control kind, then its arguments (see ControlType2)
    p_enable_ctrls, // count, parameter ids whose controls this switch enables
    p_enabled,      // BOOL: the control starts enabled
    p_accessor,     // PBAccessor*
    p_refno,        // the owner's reference of a P_OWNERS_REF parameter
    p_subtexno,     // the owner's sub-texmap index of a map parameter
    p_submtlno,     // the owner's sub-material index of a material parameter
    p_vals,         // one value per radio button
    p_end,
};

// Control kinds of p_ui and the arguments that follow each:
//   TYPE_SPINNER, edit type, edit id, spinner id, step (SPIN_AUTOSCALE for the automatic step)
//   TYPE_SINGLECHECKBOX / TYPE_CHECKBUTTON / TYPE_COLORSWATCH / TYPE_TEXMAPBUTTON /
//   TYPE_MTLBUTTON, control id
//   TYPE_INTLISTBOX, control id, item count, item string ids (0 items: the rollout fills it)
//   TYPE_RADIO, button count, button ids (values 0, 1, ... unless p_vals gives them)
enum ControlType2 : int {
    TYPE_NOCONTROL = 0,
    TYPE_SPINNER,
    TYPE_SINGLECHECKBOX,
    TYPE_CHECKBUTTON,
    TYPE_COLORSWATCH,
    TYPE_INTLISTBOX,
    TYPE_RADIO,
    TYPE_TEXMAPBUTTON,
    TYPE_MTLBUTTON,
};

// One parameter value as accessors see it: the field of the parameter's kind is used (f for
// float, percentage and world types, i for integers and switches, p for colours and points, r for
// maps, materials, nodes and reference targets, s for strings).
struct PB2Value {
    float f = 0.0f;
    int i = 0;
    Point3 p{0.0f, 0.0f, 0.0f};
    ReferenceTarget* r = nullptr;
    TSTR s;
};

// The definition of one parameter, as its descriptor record gives it.
struct ParamDef {
    ParamID ID = -1;
    TSTR int_name;
    ParamType2 type = TYPE_FLOAT;
    int tab_size = 0; // initial size of a table
    int flags = 0;
    int local_name = 0; // string id
    PB2Value def;
    bool has_range = false;
    PB2Value range_low, range_high;
    ControlType2 ctrl_type = TYPE_NOCONTROL;
    EditSpinnerType spin_type = EDITTYPE_FLOAT;
    std::vector<int> ctrl_IDs;
    float scale = 0.0f;            // spinner step
    std::vector<int> list_items;   // string ids of a list box's items
    std::vector<int> enable_ctrls; // parameter ids
    BOOL enabled = TRUE;
    std::vector<int> vals; // values of the radio buttons
    PBAccessor* accessor = nullptr;
    int ref_no = -1;
    int sub_texmap = -1;
    int sub_mtl = -1;

    int CtrlCount() const { return int(ctrl_IDs.size()); }
};

enum tab_changes { tab_insert, tab_append, tab_delete, tab_setcount };

// Hooks that a descriptor record attaches to a parameter. One static accessor usually serves
// every block of its descriptor; the owner argument tells the objects apart.
class HOSTAPI PBAccessor {
public:
    virtual ~PBAccessor();
    virtual void* GetInterface(ULONG /*id*/) { return nullptr; }
    // After the block has read the value (stored or animated) at t; may change it and validity.
    virtual void Get(PB2Value& /*v*/, ReferenceMaker* /*owner*/, ParamID /*id*/, int /*tabIndex*/,
                     TimeValue /*t*/, Interval& /*valid*/) {}
    // Before the block stores v; the block stores v as Set leaves it.
    virtual void Set(PB2Value& /*v*/, ReferenceMaker* /*owner*/, ParamID /*id*/, int /*tabIndex*/,
                     TimeValue /*t*/) {}
    // Asked for parameters without a controller of their own.
    virtual BOOL KeyFrameAtTime(ReferenceMaker* /*owner*/, ParamID /*id*/, int /*tabIndex*/,
                                TimeValue /*t*/) {
        return FALSE;
    }
    // The name of a P_COMPUTED_NAME parameter.
    virtual TSTR GetLocalName(ReferenceMaker* /*owner*/, ParamID /*id*/, int /*tabIndex*/) { return TSTR(); }
    // After a table changed size: count entries inserted, appended or deleted at tabIndex, or
    // the new count.
    virtual void TabChanged(tab_changes /*change*/, ReferenceMaker* /*owner*/, ParamID /*id*/,
                            int /*tabIndex*/, int /*count*/) {}
    virtual void DeleteThis() {}
};

namespace pb2detail {

// One argument of a descriptor's tag list, with the C++ type it was written with. A host reads
// the list by position, each slot at the width its parameter's type says, so the parser compares
// these kinds, never the values: an int where a float belongs is a fault, even an int 0.
struct TagArg {
    enum Kind : unsigned char {
        Int,     // int and anything narrower (bool, short, char, BOOL, enums)
        WideInt, // an integer wider than int
        Float,
        Double,
        Tag,
        Type,
        Control,
        EditType,
        String,
        Null,
        Desc,
        Accessor,
        DlgProc,
        Vector,  // Color or Point3: three floats
        Vector4, // AColor: four floats
    };
    Kind kind = Int;
    int i = 0;
    double d = 0.0;
    const char* s = nullptr;
    ClassDesc2* cd = nullptr;
    PBAccessor* accessor = nullptr;
    ParamMap2UserDlgProc* proc = nullptr;
    Point3 p{0.0f, 0.0f, 0.0f};
};

template <class> inline constexpr bool kUnsupported = false;

template <class A> TagArg MakeArg(A&& a) {
    using T = std::decay_t<A>;
    TagArg r;
    if constexpr (std::is_same_v<T, ParamTags>) {
        r.kind = TagArg::Tag;
        r.i = a;
    } else if constexpr (std::is_same_v<T, ParamType2>) {
        r.kind = TagArg::Type;
        r.i = a;
    } else if constexpr (std::is_same_v<T, ControlType2>) {
        r.kind = TagArg::Control;
        r.i = a;
    } else if constexpr (std::is_same_v<T, EditSpinnerType>) {
        r.kind = TagArg::EditType;
        r.i = a;
    } else if constexpr (std::is_same_v<T, float>) {
        r.kind = TagArg::Float;
        r.d = a;
    } else if constexpr (std::is_same_v<T, double>) {
        r.kind = TagArg::Double;
        r.d = a;
    } else if constexpr ((std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) <= sizeof(int)) {
        r.kind = TagArg::Int;
        r.i = int(a);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        r.kind = TagArg::WideInt;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        r.kind = TagArg::Null;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        r.kind = TagArg::String;
        r.s = a;
    } else if constexpr (std::is_same_v<T, Color>) {
        r.kind = TagArg::Vector;
        r.p = Point3(a.r, a.g, a.b);
    } else if constexpr (std::is_same_v<T, AColor>) {
        r.kind = TagArg::Vector4;
        r.p = Point3(a.r, a.g, a.b);
    } else if constexpr (std::is_same_v<T, Point3>) {
        r.kind = TagArg::Vector;
        r.p = a;
    } else if constexpr (std::is_convertible_v<T, ClassDesc2*>) {
        r.kind = TagArg::Desc;
        r.cd = a;
    } else if constexpr (std::is_convertible_v<T, PBAccessor*>) {
        r.kind = TagArg::Accessor;
        r.accessor = a;
    } else if constexpr (std::is_convertible_v<T, ParamMap2UserDlgProc*>) {
        r.kind = TagArg::DlgProc;
        r.proc = a;
    } else
        static_assert(kUnsupported<T>, "this type has no place in a parameter-block descriptor");
    return r;
}

} // namespace pb2detail

// The static descriptor of one parameter block, written in the host's tag-list form:
//   block id, internal name, local-name string id, owning ClassDesc2*, block flags,
//   [reference index]                                      with P_AUTO_CONSTRUCT
//   [dialog id, title string id, flag mask, rollup flags, user procedure or nullptr]  with P_AUTO_UI
//   then per parameter: id, internal name, type, [initial size for a table type], flags,
//   local-name string id, tags ..., p_end
//   and p_end after the last parameter.
// Every argument keeps its C++ type, and each slot takes one width only, as a host that reads
// the list by position does:
//   defaults and ranges of TYPE_FLOAT, TYPE_PCNT_FRAC, TYPE_WORLD (and their tables), and every
//     spinner step, whatever the parameter's type: a float or a double (0.0f, never 0)
//   defaults and ranges of TYPE_INT and TYPE_BOOL, and every id, count, flag, string id, index
//     and p_enabled: an int or narrower (TRUE, an enum), never a float nor a 64-bit integer
//   defaults of TYPE_RGBA and TYPE_POINT3: a Color or a Point3, never an AColor
//   defaults of TYPE_STRING and internal names: a text or nullptr
//   the owning class, accessors and user procedures: that pointer or nullptr, never 0
// A malformed list (a value of the wrong width, an unknown or misplaced tag, a duplicate parameter
// id, a missing p_end) is reported through DebugPrint when the descriptor is built, naming the
// parameter, the tag and what the slot takes; the parameters before the fault are kept.
class HOSTAPI ParamBlockDesc2 {
public:
    template <class First, class... Rest>
    requires(sizeof...(Rest) >= 4) explicit ParamBlockDesc2(First&& first, Rest&&... rest) {
        const pb2detail::TagArg args[] = {pb2detail::MakeArg(first), pb2detail::MakeArg(rest)...};
        Build(args, int(1 + sizeof...(Rest)));
    }
    ParamBlockDesc2(const ParamBlockDesc2&) = delete;
    ParamBlockDesc2& operator=(const ParamBlockDesc2&) = delete;
    ~ParamBlockDesc2();

    BlockID ID = -1;
    TSTR int_name;
    int local_name = 0;
    ClassDesc2* cd = nullptr;
    int flags = 0;
    int ref_no = -1;
    int dlg_template = 0;
    int title = 0;
    int flag_mask = 0;
    int rollup_flags = 0;
    ParamMap2UserDlgProc* dlgProc = nullptr;

    int Count() const { return int(defs_.size()); }
    int IDtoIndex(ParamID id) const;
    ParamID IndextoID(int i) const { return i >= 0 && i < Count() ? defs_[size_t(i)].ID : ParamID(-1); }
    // The definition of id; an empty definition (ID -1) for an unknown id.
    const ParamDef& GetParamDef(ParamID id) const;

    // Tells every bound user interface (the parameter maps) that parameter id (or all, -1) changed.
    void InvalidateUI(ParamID id = -1, int tabIndex = -1);
    // Whether the other descriptor has the same parameters (ids and types) on the same controls,
    // so that one parameter map can show a block of either.
    bool SameControls(const ParamBlockDesc2& other) const;

private:
    friend class IParamBlock2;
    friend class ParamBlockTesting;
    friend class hostui::ParamMap;
    const ParamDef& GetParamDefByIndex(int i) const;
    // Index of the parameter whose internal name is name (letter case ignored), or -1.
    int NameToIndex(const char* name) const;
    // The user interfaces that InvalidateUI tells; each registers once.
    void AddUI(ParamBlockUI* ui);
    void RemoveUI(ParamBlockUI* ui);
    void Build(const pb2detail::TagArg* args, int n);
    std::vector<ParamDef> defs_;
    std::vector<ParamBlockUI*> uis_;
};

// A second name of a parameter (entry), for scripts.
struct ParamAlias {
    TSTR alias;
    ParamID ID;
    int tab_index;
};

// One block of parameters of an object. Typed GetValue/SetValue address a parameter by id
// and, for tables, by entry; both answer FALSE for an unknown id, an entry outside the table or a
// value of another kind (numbers convert between float and integer types, colours and points
// into each other). GetValue narrows valid to the interval over which the value holds.
class HOSTAPI IParamBlock2 : public ReferenceTarget {
public:
    ~IParamBlock2() override;

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    TSTR SubAnimName(int i) override;
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    int RemapRefOnLoad(int iref) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    BlockID ID() const;
    ParamBlockDesc2* GetDesc() const { return desc_; }
    // The object whose reference this block is: the maker it was made for, or the dependent of
    // the descriptor's class; nullptr when none refers to it.
    ReferenceMaker* GetOwner() const;
    int NumParams() const;
    ParamID IndextoID(int i) const;
    int IDtoIndex(ParamID id) const;
    const ParamDef& GetParamDef(ParamID id) const;
    ParamType2 GetParameterType(ParamID id) const;
    TSTR GetLocalName() const;
    // The parameter's label; P_COMPUTED_NAME parameters are named by their accessor.
    TSTR GetLocalName(ParamID id, int tabIndex = -1) const;
    // The parameter (entry) whose change the block notified last; -1 before any.
    ParamID LastNotifyParamID() const { return lastId_; }
    ParamID LastNotifyParamID(int& tabIndex) const {
        tabIndex = lastTab_;
        return lastId_;
    }

    BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& valid, int tabIndex = 0);
    BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& valid, int tabIndex = 0);
    BOOL GetValue(ParamID id, TimeValue t, Point3& v, Interval& valid, int tabIndex = 0);
    BOOL GetValue(ParamID id, TimeValue t, Color& v, Interval& valid, int tabIndex = 0);
    BOOL GetValue(ParamID id, TimeValue t, TSTR& v, Interval& valid, int tabIndex = 0);
    BOOL GetValue(ParamID id, TimeValue t, ReferenceTarget*& v, Interval& valid, int tabIndex = 0);
    // Maps, materials and nodes; nullptr when the target is not one. A template only so that the
    // caller's complete type is used.
    template <class T>
    requires(std::is_same_v<T, Texmap> || std::is_same_v<T, Mtl> || std::is_same_v<T, INode>) BOOL
        GetValue(ParamID id, TimeValue t, T*& v, Interval& valid, int tabIndex = 0) {
        ReferenceTarget* r = nullptr;
        BOOL ok = GetValue(id, t, r, valid, tabIndex);
        v = dynamic_cast<T*>(r);
        return ok;
    }

    BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex = 0);
    BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex = 0);
    BOOL SetValue(ParamID id, TimeValue t, const Point3& v, int tabIndex = 0);
    BOOL SetValue(ParamID id, TimeValue t, const Color& v, int tabIndex = 0);
    BOOL SetValue(ParamID id, TimeValue t, const char* v, int tabIndex = 0);
    BOOL SetValue(ParamID id, TimeValue t, ReferenceTarget* v, int tabIndex = 0);
    template <class T>
    requires(std::is_base_of_v<ReferenceTarget, T> && !std::is_same_v<T, ReferenceTarget>) BOOL
        SetValue(ParamID id, TimeValue t, T* v, int tabIndex = 0) {
        return SetValue(id, t, static_cast<ReferenceTarget*>(v), tabIndex);
    }

    // Shorthands that ignore validity; 0, black or nullptr when the value cannot be read.
    float GetFloat(ParamID id, TimeValue t = 0, int tabIndex = 0);
    int GetInt(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Color GetColor(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Point3 GetPoint3(ParamID id, TimeValue t = 0, int tabIndex = 0);
    TSTR GetStr(ParamID id, TimeValue t = 0, int tabIndex = 0);
    ReferenceTarget* GetReferenceTarget(ParamID id, TimeValue t = 0, int tabIndex = 0);
    // Templates only so that the caller's complete Texmap, Mtl or INode type is used.
    template <class T = Texmap>
    requires std::is_same_v<T, Texmap> T* GetTexmap(ParamID id, TimeValue t = 0, int tabIndex = 0) {
        return dynamic_cast<T*>(GetReferenceTarget(id, t, tabIndex));
    }
    template <class T = Mtl>
    requires std::is_same_v<T, Mtl> T* GetMtl(ParamID id, TimeValue t = 0, int tabIndex = 0) {
        return dynamic_cast<T*>(GetReferenceTarget(id, t, tabIndex));
    }
    template <class T = INode>
    requires std::is_same_v<T, INode> T* GetINode(ParamID id, TimeValue t = 0, int tabIndex = 0) {
        return dynamic_cast<T*>(GetReferenceTarget(id, t, tabIndex));
    }

    // Tables; Count answers 0 and the others do nothing for a parameter that is not a table.
    int Count(ParamID id) const;
    // New entries take the default (zero with P_NO_INIT); removed entries drop their references.
    void SetCount(ParamID id, int n);
    // Appends num entries with the given values (defaults without); answers the first new index.
    int Append(ParamID id, int num);
    template <class V> int Append(ParamID id, int num, const V* values) {
        int first = Append(id, num);
        for (int k = 0; values && k < num; ++k)
            SetValue(id, 0, values[k], first + k);
        return first;
    }
    // Deletes num entries from start; answers the new count.
    int Delete(ParamID id, int start, int num);

    // Runs the accessor's Set with the current value (at the host's time) of the entry, or of
    // every entry for tabIndex -1; the value is not stored again.
    void CallSet(ParamID id, int tabIndex = -1);
    // Copies srcId of src into id: the value, or the controller itself (shared) when animated.
    BOOL Assign(ParamID id, IParamBlock2* src, ParamID srcId);

    Control* GetController(ParamID id, int tabIndex = 0);
    Control* GetControllerByIndex(int index, int tabIndex = 0);
    // Animates the parameter with control (nullptr makes it constant at its value at time 0);
    // with preserveFrame0Value the controller takes the parameter's value at time 0. FALSE when
    // the parameter cannot be animated or control holds another kind of value.
    BOOL SetController(ParamID id, int tabIndex, Control* control, BOOL preserveFrame0Value = TRUE);
    BOOL SetControllerByIndex(int index, int tabIndex, Control* control, BOOL preserveFrame0Value = TRUE);
    // The controller's key at t, or for a parameter without one its accessor's answer.
    BOOL KeyFrameAtTime(ParamID id, TimeValue t, int tabIndex = 0);

    // Back to the defaults: one parameter (every entry for tabIndex -1), all parameters, or only
    // those with P_RESET_DEFAULT. Controllers and references are dropped; P_NO_INIT parameters
    // are left alone.
    void Reset(ParamID id, int tabIndex = -1, BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);
    void ResetAll(BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);
    void ResetFlagged(BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);

    // The parameter map with that id that shows this block; nullptr when none.
    IParamMap2* GetMap(MapID map_id = 0) const;

    // Script aliases of this block; a new alias of an existing name replaces it.
    void DefineParamAlias(const char* alias, ParamID id, int tabIndex = -1);

private:
    friend class ParamBlockTesting;
    friend class hostui::ParamMap;
    friend class pb2::BlockMaker;
    friend class pb2::ValueRestore;
    // Blocks come from CreateParameterBlock2, or from the host when a scene is loaded.
    explicit IParamBlock2(ParamBlockDesc2* desc = nullptr, ReferenceMaker* owner = nullptr);
    // Maps register and unregister themselves (nullptr) here; a block that goes tells its maps.
    void SetMap(IParamMap2* map, MapID map_id = 0);
    // The alias of that name (letter case ignored), or nullptr.
    const ParamAlias* FindParamAlias(const char* alias) const;
    int ParamAliasCount() const { return int(aliases_.size()); }
    struct Slot {
        PB2Value value;
        Control* control = nullptr;
    };

    void InitDefaults();
    void InitSlot(int index, Slot& s) const;
    void RebuildRefMap();
    int RefIndex(int index, int entry) const;
    bool ValidEntry(int index, int& entry) const;
    bool Locate(ParamID id, int tabIndex, int& index, int& entry) const;
    BOOL ReadAs(ParamID id, int tabIndex, TimeValue t, int kind, PB2Value& out, Interval& valid);
    BOOL WriteAs(ParamID id, int tabIndex, TimeValue t, int kind, const PB2Value& in);
    BOOL Read(int index, int entry, TimeValue t, PB2Value& v, Interval& valid);
    BOOL Write(int index, int entry, TimeValue t, PB2Value v);
    BOOL Store(int index, int entry, TimeValue t, const PB2Value& v);
    BOOL SetControl(int index, int entry, Control* control, BOOL preserveFrame0Value);
    void ResetEntry(int index, int entry, BOOL callSetHandlers);
    void ResetParam(int index, int tabIndex, BOOL callSetHandlers);
    void ResizeTable(int index, int n);
    void NotifyChange(int index, int entry);
    void HoldValue(int index, int entry, const PB2Value& before);

    ParamBlockDesc2* desc_ = nullptr;
    ReferenceMaker* owner_ = nullptr;
    std::vector<std::vector<Slot>> slots_;    // by parameter index, one slot per table entry
    std::vector<std::pair<int, int>> refMap_; // reference index -> (parameter index, entry)
    std::vector<std::pair<int, int>> subMap_; // sub-anim index -> (parameter index, entry)
    std::vector<int> loadedRefs_;             // saved reference index -> current one, after Load
    bool loaded_ = false;
    std::vector<ParamAlias> aliases_;
    ParamID lastId_ = -1;
    int lastTab_ = -1;
    std::vector<std::pair<MapID, IParamMap2*>> maps_;
    // Undo records reach the block through this; it is cleared when the block goes.
    std::shared_ptr<IParamBlock2*> undoLink_;
};

// The super class and class of parameter blocks in the class directory and in scenes.
constexpr SClass_ID PARAMETER_BLOCK2_CLASS_ID = 0x8200;
constexpr Class_ID PARAMBLOCK2_CLASS_ID{0x2a6b7c01, 0x3e5d1f02};
