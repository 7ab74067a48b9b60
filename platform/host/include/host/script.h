// The host's script layer as plug-ins see it: script values, primitives (native functions
// registered by name) and the script errors they throw.
//
// Values are collected, not deleted: every value made with new belongs to the script heap until
// the interpreter frees all of them at once between top-level calls. The singletons ok,
// undefined, true_value, false_value and keyArgMarker live for the process.
//
// Keyword arguments follow the positional ones: keyArgMarker, then (Name, value) pairs.
#pragma once

#include <exception>
#include <string>
#include <vector>
#include "host/hostapi.h"
#include "host/strings.h"

class INode;
class Mtl;
class ReferenceTarget;
class Value;

// The class of a script value, by which type checks are made.
struct ValueClass {
    const char* name;
};

HOSTAPI extern ValueClass Integer_class;
HOSTAPI extern ValueClass Float_class;
HOSTAPI extern ValueClass String_class;
HOSTAPI extern ValueClass Name_class;
HOSTAPI extern ValueClass Boolean_class;
HOSTAPI extern ValueClass Array_class;
HOSTAPI extern ValueClass Node_class;
HOSTAPI extern ValueClass Material_class;
HOSTAPI extern ValueClass Ok_class;
HOSTAPI extern ValueClass Undefined_class;
HOSTAPI extern ValueClass KeyArg_class;

class HOSTAPI Value {
public:
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    ValueClass* tag;
    bool is_kind_of(const ValueClass* c) const { return tag == c; }

    // The text of a String or Name; any other value throws TypeError.
    virtual const char* to_string();
    virtual int to_int();
    virtual float to_float();
    virtual bool to_bool();
    virtual INode* to_node();
    virtual Mtl* to_mtl();
    // The host object a value stands for, or nullptr.
    virtual ReferenceTarget* to_reftarg() { return nullptr; }
    // How the value prints: 5, 0.5, "text", #name, true, #(1, 2), $name, OK, undefined.
    virtual std::string Describe() = 0;

protected:
    // Values made with new join the script heap; permanent ones do not.
    explicit Value(ValueClass* cls, bool permanent = false);
    virtual ~Value();
    friend HOSTAPI void ScriptCollect();
};

class HOSTAPI Integer : public Value {
public:
    explicit Integer(int v) : Value(&Integer_class), value(v) {}
    int to_int() override { return value; }
    float to_float() override { return float(value); }
    std::string Describe() override;
    int value;
};

class HOSTAPI Float : public Value {
public:
    explicit Float(float v) : Value(&Float_class), value(v) {}
    int to_int() override { return int(value); }
    float to_float() override { return value; }
    std::string Describe() override;
    float value;
};

class HOSTAPI String : public Value {
public:
    explicit String(const char* s) : Value(&String_class), text(s) {}
    const char* to_string() override { return text; }
    std::string Describe() override;
    CStr text;
};

// A symbol, written #name in scripts; keyword names are Names.
class HOSTAPI Name : public Value {
public:
    explicit Name(const char* s) : Value(&Name_class), text(s) {}
    const char* to_string() override { return text; }
    std::string Describe() override;
    CStr text;
};

class HOSTAPI Boolean : public Value {
public:
    bool to_bool() override { return value; }
    std::string Describe() override;
    const bool value;

private:
    friend struct ScriptSingletons;
    explicit Boolean(bool v) : Value(&Boolean_class, true), value(v) {}
};

class HOSTAPI Array : public Value {
public:
    Array() : Value(&Array_class) {}
    int size() const { return int(items.size()); }
    Value* operator[](int i) const { return items[size_t(i)]; }
    Array* append(Value* v) {
        items.push_back(v);
        return this;
    }
    std::string Describe() override;
    std::vector<Value*> items;
};

// A scene node, held by its handle: once the node is deleted the value answers nullptr.
class HOSTAPI NodeValue : public Value {
public:
    explicit NodeValue(INode* n);
    INode* to_node() override;
    ReferenceTarget* to_reftarg() override;
    std::string Describe() override;

private:
    ULONG handle_;
};

class HOSTAPI MtlValue : public Value {
public:
    explicit MtlValue(Mtl* m) : Value(&Material_class), mtl(m) {}
    Mtl* to_mtl() override { return mtl; }
    ReferenceTarget* to_reftarg() override;
    std::string Describe() override;
    Mtl* mtl;
};

// The classes of ok, undefined and the keyword-argument marker: one value each.
class HOSTAPI Singleton : public Value {
public:
    std::string Describe() override { return text_; }

private:
    friend struct ScriptSingletons;
    Singleton(ValueClass* cls, const char* text) : Value(cls, true), text_(text) {}
    const char* text_;
};

HOSTAPI extern Value& ok;
HOSTAPI extern Value& undefined;
HOSTAPI extern Value& true_value;
HOSTAPI extern Value& false_value;
HOSTAPI extern Value& keyArgMarker;

// The script errors that primitives throw; Text() is what the listener prints.
class HOSTAPI ScriptError : public std::exception {
public:
    const char* what() const noexcept override { return text_.c_str(); }
    const char* Text() const { return text_.c_str(); }

protected:
    explicit ScriptError(std::string text) : text_(std::move(text)) {}

private:
    std::string text_;
};

// "Argument count error: <function> wanted <expected>, got <given>"
class HOSTAPI ArgCountError : public ScriptError {
public:
    ArgCountError(const char* function, int expected, int given);
    CStr function;
    int expected, given;
};

// "Type error: <function> needs a <class>, got <value>"
class HOSTAPI TypeError : public ScriptError {
public:
    TypeError(const char* function, Value* value, ValueClass* wanted);
    CStr function;
    Value* value;
    ValueClass* wanted;
};

// The message itself.
class HOSTAPI RuntimeError : public ScriptError {
public:
    explicit RuntimeError(const char* message);
};

typedef Value* (*PrimitiveFn)(Value** args, int count);

// A native script function, registered under its name while the object lives (modules make
// them as static objects, so they exist from load to unload).
class HOSTAPI Primitive {
public:
    Primitive(const char* name, PrimitiveFn fn, short flags = 0);
    ~Primitive();
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;

    const char* name;
    PrimitiveFn fn;
    short flags;
};

// Number of positional arguments: the index of the first keyArgMarker, or count.
HOSTAPI int PositionalCount(Value** args, int count);
// The value of keyword `name` (case-insensitive), or nullptr.
HOSTAPI Value* KeyArg(Value** args, int count, const char* name);
