// Script values, their heap, the script errors and the primitive registry.
#include "host/script.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include "host/interface.h"
#include "host/mtl.h"
#include "host/testing/script.h"
#include "host/node.h"

// Holds the script's values and the table of functions it can call by name. A value that is not
// permanent enters the heap as it is constructed and lives until ScriptCollect deletes the whole
// heap, so no pointer to such a value may be used after that. CallPrimitive looks a function up
// and hands it the raw argument array, which the function can split with PositionalCount and
// KeyArg. Failures travel as exceptions whose message is complete when they are thrown.
ValueClass Integer_class{"Integer"};
ValueClass Float_class{"Float"};
ValueClass String_class{"String"};
ValueClass Name_class{"Name"};
ValueClass Boolean_class{"Boolean"};
ValueClass Array_class{"Array"};
ValueClass Node_class{"Node"};
ValueClass Material_class{"Material"};
ValueClass Ok_class{"OkClass"};
ValueClass Undefined_class{"UndefinedClass"};
ValueClass KeyArg_class{"KeyArgMarker"};

namespace {

// A static inside the function exists from the first call on, so values made during static
// initialization find a ready heap.
std::vector<Value*>& Heap() {
    static std::vector<Value*> heap;
    return heap;
}

std::map<std::string, Primitive*>& Primitives() {
    static std::map<std::string, Primitive*> prims;
    return prims;
}

} // namespace

struct ScriptSingletons {
    Singleton okValue{&Ok_class, "OK"};
    Singleton undefinedValue{&Undefined_class, "undefined"};
    Boolean trueValue{true};
    Boolean falseValue{false};
    Singleton marker{&KeyArg_class, "keyArgMarker"};

    static ScriptSingletons& Get() {
        static ScriptSingletons s;
        return s;
    }
};

// The references bind through Get(), which constructs the singletons on first use.
Value& ok = ScriptSingletons::Get().okValue;
Value& undefined = ScriptSingletons::Get().undefinedValue;
Value& true_value = ScriptSingletons::Get().trueValue;
Value& false_value = ScriptSingletons::Get().falseValue;
Value& keyArgMarker = ScriptSingletons::Get().marker;

Value::Value(ValueClass* cls, bool permanent) : tag(cls) {
    if (!permanent) Heap().push_back(this);
}

Value::~Value() = default;

// The base conversions all throw; a value class overrides those it supports.
const char* Value::to_string() { throw TypeError("to_string", this, &String_class); }
int Value::to_int() { throw TypeError("to_int", this, &Integer_class); }
float Value::to_float() { throw TypeError("to_float", this, &Float_class); }
bool Value::to_bool() { throw TypeError("to_bool", this, &Boolean_class); }
INode* Value::to_node() { throw TypeError("to_node", this, &Node_class); }
Mtl* Value::to_mtl() { throw TypeError("to_mtl", this, &Material_class); }

void ScriptCollect() {
    std::vector<Value*> heap;
    // The swap empties the shared heap first, so a value registered while the deletes run cannot
    // change the vector being walked.
    heap.swap(Heap());
    for (Value* v : heap)
        delete v;
}

int ScriptHeapCount() { return int(Heap().size()); }

std::string Integer::Describe() { return std::to_string(value); }

std::string Float::Describe() {
    char text[32];
    snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string String::Describe() { return std::string("\"") + text.data() + "\""; }
std::string Name::Describe() { return std::string("#") + text.data(); }
std::string Boolean::Describe() { return value ? "true" : "false"; }

// Nested values describe themselves; an Integer 1 followed by a null item gives "#(1, undefined)".
std::string Array::Describe() {
    std::string s = "#(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        s += items[i] ? items[i]->Describe() : "undefined";
    }
    return s + ")";
}

// Keeps the node's handle, not its pointer, and looks the node up again on each use. A null node
// is stored as handle 0.
NodeValue::NodeValue(INode* n) : Value(&Node_class), handle_(n ? n->GetHandle() : 0) {}
INode* NodeValue::to_node() { return GetCOREInterface()->GetINodeByHandle(handle_); }
ReferenceTarget* NodeValue::to_reftarg() { return to_node(); }
std::string NodeValue::Describe() {
    INode* node = to_node();
    return std::string("$") + (node ? node->GetName() : "<deleted>");
}

ReferenceTarget* MtlValue::to_reftarg() { return mtl; }
std::string MtlValue::Describe() {
    return mtl ? std::string(mtl->GetName().data()) + ":Material" : "<no material>";
}

ArgCountError::ArgCountError(const char* fn, int exp, int got)
    : ScriptError(std::string("Argument count error: ") + (fn ? fn : "") + " wanted " + std::to_string(exp) +
                  ", got " + std::to_string(got)),
      function(fn), expected(exp), given(got) {}

TypeError::TypeError(const char* fn, Value* v, ValueClass* cls)
    : ScriptError(std::string("Type error: ") + (fn ? fn : "") + " needs a " + (cls ? cls->name : "value") +
                  ", got " + (v ? v->Describe() : "undefined")),
      function(fn), value(v), wanted(cls) {}

RuntimeError::RuntimeError(const char* message) : ScriptError(message ? message : "") {}

// A later primitive of the same name takes over the entry. The name's text must stay valid as long
// as the primitive, whose destructor reads it.
Primitive::Primitive(const char* n, PrimitiveFn f, short fl) : name(n), fn(f), flags(fl) {
    if (name) Primitives()[name] = this;
}

Primitive::~Primitive() {
    auto it = name ? Primitives().find(name) : Primitives().end();
    // Erases the entry only if it still points here, so destroying a replaced primitive leaves its
    // successor registered.
    if (it != Primitives().end() && it->second == this) Primitives().erase(it);
}

Primitive* FindPrimitive(const char* name) {
    if (!name) return nullptr;
    auto it = Primitives().find(name);
    return it == Primitives().end() ? nullptr : it->second;
}

Value* CallPrimitive(const char* name, Value** args, int count) {
    Primitive* p = FindPrimitive(name);
    if (!p || !p->fn) throw RuntimeError((std::string("No function named ") + (name ? name : "")).c_str());
    return p->fn(args, count);
}

// The marker is recognised by address. For {a, b, marker, #x, v} the count is 2; without a marker
// it is the full count.
int PositionalCount(Value** args, int count) {
    for (int i = 0; i < count; ++i)
        if (args[i] == &keyArgMarker) return i;
    return count;
}

// Reads name and value pairs after the marker. In {a, b, marker, #x, v} it starts at index 3, and
// asking for "X" returns v, as case is ignored. The first match wins, a name without a value after
// it is not considered, and null means not found.
Value* KeyArg(Value** args, int count, const char* name) {
    int i = PositionalCount(args, count) + 1;
    for (; i + 1 < count; i += 2) {
        Value* key = args[i];
        if (key && key->is_kind_of(&Name_class) && name && _stricmp(static_cast<Name*>(key)->text, name) == 0)
            return args[i + 1];
    }
    return nullptr;
}
