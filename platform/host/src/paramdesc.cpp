// Parameter-block descriptors: reading the tag list, and the class descriptor's block list.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include "host/debug.h"
#include "host/testing/paramblock.h"
#include "paramkind.h"

using pb2::Kind;
using pb2::KindOf;
using pb2detail::TagArg;

namespace {

// Turns a flat list of typed arguments into a block descriptor's header and parameter definitions,
// and keeps the list of descriptors that belong to a class. ParamBlockDesc2::Build hands the
// arguments to a Parser, which writes straight into the descriptor and stops at the first fault;
// the text of that fault goes to a list shared by the whole process. Build then enters the
// descriptor in its class, and the destructor takes it out again. ClassDesc2 walks its descriptors
// in the order of entry to create, find and reset the blocks of an owner.
std::vector<std::string>& DescErrors() {
    static std::vector<std::string> errors;
    return errors;
}

bool SameName(const char* a, const char* b) { return a && b && _stricmp(a, b) == 0; }

// Controls that fit a parameter's kind.
bool ControlFits(ControlType2 c, int type) {
    Kind k = KindOf(type);
    switch (c) {
    case TYPE_SPINNER:
        return k == Kind::Float || k == Kind::Int;
    case TYPE_SINGLECHECKBOX:
    case TYPE_CHECKBUTTON:
        return k == Kind::Int;
    case TYPE_COLORSWATCH:
        return k == Kind::Vector;
    case TYPE_INTLISTBOX:
    case TYPE_RADIO:
        // TYPE_BOOL is of Kind::Int too, so the test is on the base type, which keeps it out of
        // lists and radio groups.
        return BaseType(type) == TYPE_INT;
    case TYPE_TEXMAPBUTTON:
        return BaseType(type) == TYPE_TEXMAP;
    case TYPE_MTLBUTTON:
        return BaseType(type) == TYPE_MTL;
    default:
        return false;
    }
}

// What a slot of the list takes.
enum class Slot { Int, Float, Vector, Text };

const char* SlotName(Slot slot) {
    switch (slot) {
    case Slot::Int:
        return "an int";
    case Slot::Float:
        return "a float";
    case Slot::Vector:
        return "a Color or Point3";
    default:
        return "a text";
    }
}

bool SlotTakes(Slot slot, TagArg::Kind k) {
    switch (slot) {
    case Slot::Int:
        return k == TagArg::Int;
    case Slot::Float:
        // A float travels through a list as a double does.
        return k == TagArg::Float || k == TagArg::Double;
    case Slot::Vector:
        return k == TagArg::Vector;
    default:
        return k == TagArg::String || k == TagArg::Null;
    }
}

const char* KindName(TagArg::Kind k) {
    // Indexed by the value of TagArg::Kind, so the order must follow that enum, and a kind added
    // in its middle needs its name at the same place here.
    static const char* const names[] = {
        "an int",
        "an integer wider than int",
        "a float",
        "a double",
        "a tag",
        "a parameter type",
        "a control kind",
        "an edit type",
        "a text",
        "nullptr",
        "a ClassDesc2*",
        "a PBAccessor*",
        "a ParamMap2UserDlgProc*",
        "a Color or Point3",
        "an AColor",
    };
    return k < std::size(names) ? names[k] : "an unknown argument";
}

// Looks the name up by base type and adds the table mark afterwards: TYPE_INT with TYPE_TAB gives
// "TYPE_INT_TAB". A type without a name comes out as its whole number.
std::string TypeName(int type) {
    static const struct {
        ParamType2 type;
        const char* name;
    } names[] = {
        {TYPE_FLOAT, "TYPE_FLOAT"},   {TYPE_INT, "TYPE_INT"},       {TYPE_RGBA, "TYPE_RGBA"},
        {TYPE_POINT3, "TYPE_POINT3"}, {TYPE_BOOL, "TYPE_BOOL"},     {TYPE_PCNT_FRAC, "TYPE_PCNT_FRAC"},
        {TYPE_WORLD, "TYPE_WORLD"},   {TYPE_STRING, "TYPE_STRING"}, {TYPE_MTL, "TYPE_MTL"},
        {TYPE_TEXMAP, "TYPE_TEXMAP"}, {TYPE_INODE, "TYPE_INODE"},   {TYPE_REFTARG, "TYPE_REFTARG"},
    };
    for (const auto& n : names)
        if (n.type == BaseType(type)) return std::string(n.name) + (IsTabType(type) ? "_TAB" : "");
    return "type " + std::to_string(type);
}

// Reads one descriptor's arguments; the first fault ends the reading.
class Parser {
public:
    Parser(ParamBlockDesc2& d, std::vector<ParamDef>& defs, const TagArg* a, int n)
        : d_(d), defs_(defs), a_(a), n_(n) {}

    // The list is a header, then parameters that each close with p_end, then one more p_end. A
    // p_end met where a parameter id is due is therefore the closing one.
    void Run() {
        if (!Header()) return;
        for (;;) {
            const TagArg* next = Peek();
            if (!next) return (void)Fail("the list ends without the closing p_end");
            if (next->kind == TagArg::Tag && next->i == p_end) {
                ++pos_;
                break;
            }
            if (!Param()) {
                // param_ points at a local of Param that is gone by now; a later Fail would read
                // through it.
                param_ = nullptr;
                return;
            }
        }
        if (pos_ < n_) Fail("arguments follow the closing p_end");
    }

    const std::string& Error() const { return error_; }

private:
    const TagArg* Peek() const { return pos_ < n_ ? &a_[pos_] : nullptr; }
    const TagArg* Next() { return pos_ < n_ ? &a_[pos_++] : nullptr; }

    // The fault, with the parameter it belongs to (id, and name and type once they are read) and
    // the position of the argument that ended the reading.
    bool Fail(const std::string& what) {
        // The first fault stands. Callers may call Fail again on their way out, as Param does with
        // "bad table size" after Int has reported a wrong argument, and the more exact text is
        // kept.
        if (!error_.empty()) return false;
        // Next has already stepped past the argument it returned, so the number counts from one: a
        // fault in the very first argument says argument 1.
        error_ = what + " (argument " + std::to_string(pos_) + ")";
        if (param_) {
            std::string who = "parameter " + std::to_string(param_->ID);
            if (nameRead_) who += " \"" + std::string(param_->int_name.data()) + "\"";
            if (typeRead_) who += " (" + TypeName(param_->type) + ")";
            error_ = who + ": " + error_;
        }
        return false;
    }
    bool Mismatch(const char* what, const char* expected, const TagArg* got) {
        return Fail(std::string(what) + ": expected " + expected + ", got " +
                    (got ? KindName(got->kind) : "the end of the list"));
    }

    // The next argument when it fits slot; what names the slot in the error text.
    const TagArg* Take(Slot slot, const char* what) {
        const TagArg* a = Next();
        if (a && SlotTakes(slot, a->kind)) return a;
        Mismatch(what, SlotName(slot), a);
        return nullptr;
    }
    bool Int(int& v, const char* what) {
        const TagArg* a = Take(Slot::Int, what);
        if (a) v = a->i;
        return a != nullptr;
    }
    bool Float(float& v, const char* what) {
        const TagArg* a = Take(Slot::Float, what);
        if (a) v = float(a->d);
        return a != nullptr;
    }
    bool Text(TSTR& v, const char* what) {
        const TagArg* a = Take(Slot::Text, what);
        if (a) v = a->kind == TagArg::String ? a->s : "";
        return a != nullptr;
    }
    // kind says which member of TagArg holds the pointer and field names that member, so the two
    // arguments must belong together. nullptr is accepted too and clears v.
    template <class P> bool Pointer(P*& v, TagArg::Kind kind, P* TagArg::*field, const char* what) {
        const TagArg* a = Next();
        if (a && a->kind == kind)
            v = a->*field;
        else if (a && a->kind == TagArg::Null)
            v = nullptr;
        else
            return Mismatch(what, (std::string(KindName(kind)) + " or nullptr").c_str(), a);
        return true;
    }
    // A value of the parameter's type into the field that type uses.
    bool Value(PB2Value& v, const char* what) {
        // The type decides the field, so param_ must have its type by the time a tag with a value
        // is read. Table types go by their element: a TYPE_FLOAT table takes one float.
        switch (KindOf(param_->type)) {
        case Kind::Float:
            return Float(v.f, what);
        case Kind::Int:
            return Int(v.i, what);
        case Kind::Vector:
            if (const TagArg* a = Take(Slot::Vector, what)) {
                v.p = a->p;
                return true;
            }
            return false;
        case Kind::String:
            return Text(v.s, what);
        default:
            return Fail(std::string("a reference parameter takes no ") + what);
        }
    }

    // The flags decide how long the header is. With P_AUTO_CONSTRUCT a reference index follows
    // them, with P_AUTO_UI four integers and the dialog procedure; with neither, the next argument
    // is already the first parameter id or the closing p_end.
    bool Header() {
        int id = 0;
        if (!Int(id, "block id") || !Text(d_.int_name, "block name") ||
            !Int(d_.local_name, "block local name"))
            return false;
        d_.ID = BlockID(id);
        // Stored before the flags are read, so Build can enter the descriptor in its class even
        // when a later argument is at fault.
        if (!Pointer(d_.cd, TagArg::Desc, &TagArg::cd, "owning class")) return false;
        if (!Int(d_.flags, "block flags")) return false;
        if ((d_.flags & P_AUTO_CONSTRUCT) && !Int(d_.ref_no, "reference index")) return false;
        if (d_.flags & P_AUTO_UI) {
            if (!Int(d_.dlg_template, "dialog template") || !Int(d_.title, "title string") ||
                !Int(d_.flag_mask, "flag mask") || !Int(d_.rollup_flags, "rollup flags"))
                return false;
            if (!Pointer(d_.dlgProc, TagArg::DlgProc, &TagArg::proc, "dialog procedure")) return false;
        }
        return true;
    }

    bool Param() {
        // The definition is built in a local and joins defs_ after its last check, so a parameter
        // that fails leaves no half-read entry behind.
        ParamDef def;
        int id = 0;
        if (!Int(id, "parameter id")) return false;
        def.ID = ParamID(id);
        param_ = &def;
        for (const ParamDef& other : defs_)
            if (other.ID == def.ID) return Fail("duplicate parameter id");
        if (!Text(def.int_name, "internal name")) return false;
        nameRead_ = true;
        const TagArg* type = Next();
        if (!type || type->kind != TagArg::Type) return Mismatch("type", "a parameter type", type);
        if (KindOf(type->i) == Kind::Unknown || (type->i & ~(TYPE_TAB | 0xff)) != 0)
            return Fail("type: expected a parameter type, got " + TypeName(type->i));
        def.type = ParamType2(type->i);
        typeRead_ = true;
        // A table type alone has a size argument, and zero is a valid size. If the argument is no
        // int, the text from Int stands; a negative size gets the one below.
        if (IsTabType(def.type) && (!Int(def.tab_size, "table size") || def.tab_size < 0))
            return Fail("bad table size");
        if (!Int(def.flags, "flags") || !Int(def.local_name, "local name")) return false;
        // Until a default says otherwise a parameter starts at zero, black, "" or nothing.
        for (;;) {
            const TagArg* tag = Next();
            if (!tag) return Fail("the parameter ends without p_end");
            if (tag->kind != TagArg::Tag) return Mismatch("tag", "a tag or p_end", tag);
            if (tag->i == p_end) break;
            if (!Tag(ParamTags(tag->i), def)) return false;
        }
        // The flags are checked after the tags, since the p_accessor and p_refno they depend on
        // may come last.
        if (!Check(def)) return false;
        defs_.push_back(def);
        param_ = nullptr;
        // Otherwise a fault early in the next parameter would print a name and type that it has
        // not read.
        nameRead_ = typeRead_ = false;
        return true;
    }

    bool Tag(ParamTags tag, ParamDef& def) {
        switch (tag) {
        case p_default:
            return Value(def.def, "p_default");
        case p_range: {
            Kind k = KindOf(def.type);
            if (k != Kind::Float && k != Kind::Int) return Fail("p_range on a parameter that has no range");
            def.has_range = true;
            return Value(def.range_low, "p_range low") && Value(def.range_high, "p_range high");
        }
        case p_ui:
            return Ui(def);
        case p_enable_ctrls: {
            int count = 0;
            if (!Int(count, "p_enable_ctrls count")) return false;
            // Tested before the resize, where a negative count would turn into a huge size_t. A
            // list of 2, 5, 7 gives the ids 5 and 7; a count of 0 gives none.
            if (count < 0) return Fail("bad p_enable_ctrls count");
            def.enable_ctrls.resize(size_t(count));
            for (int& v : def.enable_ctrls)
                if (!Int(v, "p_enable_ctrls parameter id")) return false;
            return true;
        }
        case p_enabled:
            return Int(def.enabled, "p_enabled");
        case p_accessor:
            return Pointer(def.accessor, TagArg::Accessor, &TagArg::accessor, "p_accessor");
        case p_refno:
            return Int(def.ref_no, "p_refno");
        case p_subtexno:
            if (BaseType(def.type) != TYPE_TEXMAP) return Fail("p_subtexno on a parameter that is no map");
            return Int(def.sub_texmap, "p_subtexno");
        case p_submtlno:
            if (BaseType(def.type) != TYPE_MTL) return Fail("p_submtlno on a parameter that is no material");
            return Int(def.sub_mtl, "p_submtlno");
        case p_vals:
            // p_vals has no count of its own: it takes as many values as the radio group has
            // buttons, which is why p_ui must come first. They replace the 0, 1, 2 and so on that
            // Ui has put there.
            if (def.ctrl_type != TYPE_RADIO) return Fail("p_vals without radio buttons");
            def.vals.resize(def.ctrl_IDs.size());
            for (int& v : def.vals)
                if (!Int(v, "p_vals value")) return false;
            return true;
        default:
            return Fail("unknown tag");
        }
    }

    bool Ui(ParamDef& def) {
        const TagArg* c = Next();
        if (!c || c->kind != TagArg::Control) return Mismatch("p_ui", "a control kind", c);
        def.ctrl_type = ControlType2(c->i);
        if (!ControlFits(def.ctrl_type, def.type)) return Fail("the control does not fit the parameter type");
        auto ids = [&](int count) {
            def.ctrl_IDs.resize(size_t(count));
            for (int& v : def.ctrl_IDs)
                if (!Int(v, "p_ui control id")) return false;
            return true;
        };
        switch (def.ctrl_type) {
        // A spinner takes an edit type, the id of the edit field, the id of the spinner and a
        // step. ParamMap::Bind relies on that order of the two ids.
        case TYPE_SPINNER: {
            const TagArg* e = Next();
            if (!e || e->kind != TagArg::EditType) return Mismatch("p_ui spinner", "an edit type", e);
            def.spin_type = EditSpinnerType(e->i);
            // The step is the spinner's scale, a float for integer parameters too.
            return ids(2) && Float(def.scale, "p_ui spinner step");
        }
        case TYPE_INTLISTBOX: {
            int count = 0;
            // The item strings are resource ids, turned into text when the dialog is bound. With a
            // count of 0 the list box keeps its own content.
            if (!ids(1) || !Int(count, "p_ui list item count")) return false;
            if (count < 0) return Fail("bad list item count");
            def.list_items.resize(size_t(count));
            for (int& v : def.list_items)
                if (!Int(v, "p_ui list item string")) return false;
            return true;
        }
        case TYPE_RADIO: {
            int count = 0;
            if (!Int(count, "p_ui radio button count")) return false;
            if (count <= 0) return Fail("bad radio button count");
            if (!ids(count)) return false;
            // Each button stands for its position until p_vals says otherwise: three buttons give
            // 0, 1, 2. vals has the size of ctrl_IDs, and ParamMap relies on that when it indexes
            // both with one number.
            def.vals.resize(size_t(count));
            for (int k = 0; k < count; ++k)
                def.vals[size_t(k)] = k;
            return true;
        }
        default:
            return ids(1);
        }
    }

    bool Check(const ParamDef& def) {
        Kind k = KindOf(def.type);
        if ((def.flags & P_ANIMATABLE) && !pb2::IsNumeric(k))
            return Fail("P_ANIMATABLE on a parameter that cannot be animated");
        if (def.flags & P_OWNERS_REF) {
            if (k != Kind::Ref) return Fail("P_OWNERS_REF on a parameter that is no reference");
            if (def.ref_no < 0) return Fail("P_OWNERS_REF without p_refno");
        }
        if ((def.flags & P_COMPUTED_NAME) && !def.accessor)
            return Fail("P_COMPUTED_NAME without an accessor");
        return true;
    }

    ParamBlockDesc2& d_;
    std::vector<ParamDef>& defs_;
    const TagArg* a_;
    int n_;
    int pos_ = 0;
    ParamDef* param_ = nullptr;
    bool nameRead_ = false, typeRead_ = false; // of the parameter being read
    std::string error_;
};

// The lookups answer with this definition for an id or index that does not exist, so they can
// return a reference in any case. Its type of -1 is no parameter type and has Kind::Unknown.
const ParamDef& NoParam() {
    static const ParamDef none = [] {
        ParamDef d;
        d.type = ParamType2(-1);
        return d;
    }();
    return none;
}

} // namespace

PBAccessor::~PBAccessor() = default;
ParamBlockUI::~ParamBlockUI() = default;

// A fault does not undo the work: the parameters read before it stay in the descriptor and, if the
// class was read, the descriptor is entered in it. Whoever needs to know looks at
// ParamBlockDescErrors.
void ParamBlockDesc2::Build(const TagArg* args, int n) {
    Parser p(*this, defs_, args, n);
    p.Run();
    if (!p.Error().empty()) {
        std::string text = "ParamBlockDesc2 \"" + std::string(int_name.data()) + "\" (block " +
                           std::to_string(ID) + "): " + p.Error();
        DescErrors().push_back(text);
        DebugPrint("%s\n", text.c_str());
    }
    if (cd) cd->AddParamBlockDesc(this);
}

ParamBlockDesc2::~ParamBlockDesc2() {
    // Undoes the entry made by Build, so the class keeps no pointer to a dead descriptor.
    if (cd) cd->RemoveParamBlockDesc(this);
}

int ParamBlockDesc2::IDtoIndex(ParamID id) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].ID == id) return int(i);
    return -1;
}

const ParamDef& ParamBlockDesc2::GetParamDef(ParamID id) const { return GetParamDefByIndex(IDtoIndex(id)); }

const ParamDef& ParamBlockDesc2::GetParamDefByIndex(int i) const {
    return i >= 0 && i < Count() ? defs_[size_t(i)] : NoParam();
}

int ParamBlockDesc2::NameToIndex(const char* name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (!defs_[i].int_name.isNull() && SameName(defs_[i].int_name, name)) return int(i);
    return -1;
}

TSTR pb2::StringText(const ParamBlockDesc2& d, int id) {
    HINSTANCE module = d.cd ? d.cd->HInstance() : nullptr;
    char buf[512];
    if (!module || LoadStringA(module, UINT(id), buf, sizeof buf) <= 0) return TSTR();
    return TSTR(buf);
}

void ParamBlockDesc2::InvalidateUI(ParamID id, int tabIndex) {
    std::vector<ParamBlockUI*> uis = uis_; // a user interface may go away while it redraws
    // Walks the copy but asks uis_ before each call: a user interface removed by an earlier redraw
    // is still in the copy, and its pointer must not be followed.
    for (ParamBlockUI* ui : uis)
        if (std::find(uis_.begin(), uis_.end(), ui) != uis_.end()) ui->InvalidateUI(id, tabIndex);
}

void ParamBlockDesc2::AddUI(ParamBlockUI* ui) {
    if (ui && std::find(uis_.begin(), uis_.end(), ui) == uis_.end()) uis_.push_back(ui);
}

void ParamBlockDesc2::RemoveUI(ParamBlockUI* ui) {
    // Removing one that is not listed does nothing, which ParamMap counts on: both its Destroy and
    // its destructor call this.
    uis_.erase(std::remove(uis_.begin(), uis_.end(), ui), uis_.end());
}

std::vector<std::string> ParamBlockDescErrors() { return DescErrors(); }

// Keeps the first from entries. With five errors, 3 leaves the three oldest and 0 empties the
// list; 5 or more changes nothing.
void ClearParamBlockDescErrors(size_t from) {
    std::vector<std::string>& errors = DescErrors();
    if (from < errors.size()) errors.resize(from);
}

// ClassDesc2's block list.

ParamBlockDesc2* ClassDesc2::GetParamBlockDesc(int i) const {
    return i >= 0 && i < NumParamBlockDescs() ? pbDescs_[size_t(i)] : nullptr;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByID(BlockID id) const {
    for (ParamBlockDesc2* d : pbDescs_)
        if (d->ID == id) return d;
    return nullptr;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByName(const char* name) const {
    for (ParamBlockDesc2* d : pbDescs_)
        if (SameName(d->int_name, name)) return d;
    return nullptr;
}

void ClassDesc2::AddParamBlockDesc(ParamBlockDesc2* pbd) {
    // Null is refused here, so the loops over pbDescs_ follow its pointers without a test. The
    // order of entry is the order in which blocks and automatic maps are made.
    if (pbd && std::find(pbDescs_.begin(), pbDescs_.end(), pbd) == pbDescs_.end()) pbDescs_.push_back(pbd);
}

void ClassDesc2::RemoveParamBlockDesc(ParamBlockDesc2* pbd) {
    pbDescs_.erase(std::remove(pbDescs_.begin(), pbDescs_.end(), pbd), pbDescs_.end());
}

void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner) {
    if (!owner) return;
    for (ParamBlockDesc2* d : pbDescs_) {
        if (!(d->flags & P_AUTO_CONSTRUCT)) continue;
        IParamBlock2* block = CreateParameterBlock2(d, owner);
        // The owner takes the block by accepting the reference. If it refuses, nothing holds the
        // block, so it is deleted here.
        if (owner->ReplaceReference(d->ref_no, block) != REF_SUCCEED) {
            DebugPrint("ParamBlockDesc2 \"%s\": the owner refuses reference %d for its block\n",
                       d->int_name.data(), d->ref_no);
            block->DeleteMe();
        }
    }
}

namespace {
// Both ids are compared before the cast, because a reference of the owner can be any kind of
// object.
IParamBlock2* AsBlock(Animatable* a) {
    return a && a->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID && a->ClassID() == PARAMBLOCK2_CLASS_ID
               ? static_cast<IParamBlock2*>(a)
               : nullptr;
}
} // namespace

IParamBlock2* pb2::FindBlock(ReferenceMaker* owner, ParamBlockDesc2* d) {
    if (!owner || !d) return nullptr;
    if (d->flags & P_AUTO_CONSTRUCT) {
        // The reference index is a shortcut: the object there must be a block of this very
        // descriptor, or else the search goes on through the owner's blocks.
        IParamBlock2* b = AsBlock(owner->GetReference(d->ref_no));
        if (b && b->GetDesc() == d) return b;
    }
    for (int i = 0; i < owner->NumParamBlocks(); ++i) {
        IParamBlock2* b = owner->GetParamBlock(i);
        if (b && b->GetDesc() == d) return b;
    }
    return nullptr;
}

void ClassDesc2::Reset(ReferenceMaker* owner, BOOL updateUI, BOOL callSetHandlers) {
    if (!owner) return;
    for (ParamBlockDesc2* d : pbDescs_)
        if (IParamBlock2* b = pb2::FindBlock(owner, d)) b->ResetAll(updateUI, callSetHandlers);
}

// Compares what a dialog's bindings depend on: ids, types, controls and their lists. Names,
// defaults, flags and ranges may differ. ParamMap uses this to decide whether a block of another
// descriptor can go into its open dialog.
bool ParamBlockDesc2::SameControls(const ParamBlockDesc2& other) const {
    if (other.Count() != Count()) return false;
    for (size_t i = 0; i < defs_.size(); ++i) {
        const ParamDef& a = defs_[i];
        const ParamDef& b = other.defs_[i];
        if (a.ID != b.ID || a.type != b.type || a.ctrl_type != b.ctrl_type || a.ctrl_IDs != b.ctrl_IDs ||
            a.list_items != b.list_items || a.enable_ctrls != b.enable_ctrls || a.vals != b.vals)
            return false;
    }
    return true;
}
